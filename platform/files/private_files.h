#pragma once
// Temporary files that belong to one process: made under a name nobody else takes, gone on every way out of the
// process that can be caught, and found and removed by a later process when the one that made them was killed.
//
// Contract:
// - `PrivateFile::create(folder, prefix, suffix)` makes "<folder>/<prefix><pid>~XXXXXX<suffix>" exclusively
//   (mkstemp: the six characters are letters and digits), mode 0600, and holds an exclusive lock (flock) on it
//   while its descriptor is open. The file is removed by `remove()` and by the destructor; `keep()` forgets it
//   (it was renamed away, so its name is no longer this process's). `close()` ends the descriptor and the lock
//   only. False (errno set) when the file cannot be made; an empty folder is the current one.
// - While a private file exists it is registered: after `remove_private_files_on_signals()` a SIGINT, SIGTERM,
//   SIGHUP or SIGQUIT that ends the process removes every registered file first, then ends the process as the
//   signal would have. (A signal that arrives while a file is made waits until the file is registered.)
// - `remove_abandoned_files(folder, prefix, suffix)` removes the files of that folder named as above whose process
//   is gone - no process of that number exists here - and that nobody holds locked. Any other file, a file of
//   this process or of a process that still runs, or one whose name merely looks alike, is left alone. A file
//   named after a process number that a later process took is left too: such a file is kept rather than risked.
// - None of these throw.
#include <string>
#include <string_view>

namespace plat {

class PrivateFile {
public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    bool create(const std::string& folder, std::string_view prefix, std::string_view suffix = {});
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool close();
    void keep();
    void remove();

private:
    int fd_ = -1;
    std::string path_;
    int slot_ = -1;  // where the signal handler finds its name
};

void remove_abandoned_files(const std::string& folder, std::string_view prefix, std::string_view suffix = {});
void remove_private_files_on_signals();

}  // namespace plat
