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
// - While a private file exists it is registered: after `remove_private_files_on_signals()` any signal from
//   outside whose default action ends the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE,
//   the real-time signals and the like) and that the process neither ignores nor handles removes every
//   registered file first, then ends the process as the signal would have. (A signal that arrives while a file is made waits until the file is registered.)
// - `remove_abandoned_files(folder, prefix, suffix)` removes the regular files of that folder named as above whose
//   process is gone - no process of that number exists here - and that nobody holds locked. Any other file, a
//   file of this process or of a process that still runs, or one whose name merely looks alike, is left alone. A
//   file named after a process number that a later process took is left too: such a file is kept rather than
//   risked. So is every file whose lock cannot be tested: one this process may not lock, and every file of a
//   folder on a file system shared between hosts (NFS, SMB, FUSE and the like), where another host's process and
//   its lock may not show here.
// - While an `EndingSignalsHeld` lives, every one of those signals waits on this thread; one that came
//   meanwhile is handled when it goes. For steps that must all be done or none, such as putting a run's files in
//   place.
// - `fail_writes_past_file_size_limit()` ignores SIGXFSZ (unless the process handles it), so a write past the
//   file-size limit (ulimit -f) fails with EFBIG instead of ending the process.
// - None of these throw.
#include <csignal>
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

class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t old_;
};

void remove_abandoned_files(const std::string& folder, std::string_view prefix, std::string_view suffix = {});
void remove_private_files_on_signals();
void fail_writes_past_file_size_limit();

}  // namespace plat
