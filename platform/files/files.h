#pragma once
// Paths and files as the programs see them.
//
// Contract:
// - The code builds paths with '/'. On Linux a '\' is an ordinary character of a name: a path a person gives (the
//   command line, a file dialog) is used as given. A path stored by the programs on the other system (a
//   settings file, a glossary's lines) may use '\' as its separator: `to_native_path` turns every '\' into '/',
//   and `stored_path` does so only when the path as written names nothing (so a file whose name holds a '\'
//   is still found).
// - `program_folder()` is the folder of the running program file, without a trailing '/' (the root stays "/").
//   The environment value QX_PROGRAM_DIR, when set, names it instead (tests and the build tree use it).
// - `set_command_line` is called once by each program entry with main's arguments; `command_line_args()` then
//   gives the arguments after the program name (empty before the call).
// - `replace_file_atomically` writes the bytes to a file beside the target and renames it over the target, so a
//   crash leaves either the old or the new file, never half of one. A target that exists and is read-only (no
//   owner write bit) is left untouched and the call fails, as it would on Windows. The file keeps its mode. A
//   target that is a symbolic link stays one: the file at the end of its links is the one written and renamed
//   over (in its own folder), so the link names the new bytes. A target that exists and is no regular file (a
//   FIFO, a device, a socket; a folder) is refused and never opened: `last_write_error` is kNotRegularFile
//   (EISDIR for a folder). The file written first has a short name of its own in the target's folder, so any
//   name the folder takes can be written: ".qx~", the process number, "~" and six letters and digits, a private
//   file of the process (private_files.h), removed on every way out that can be caught; such files that a killed
//   process left in the target's folder are removed by the next replacement there.
// - A `FileReplacement` is the same replacement in steps, for a caller that learns the bytes only after it must
//   know that the target can be replaced, or that puts several files in place only once all are written:
//   `open` refuses what replace_file_atomically refuses and makes the new file beside the target, `write`
//   writes the bytes and flushes them to the disk, `put_in_place` renames the file over the target, and
//   `commit` is the two. One that is never put in place (or whose steps fail) leaves the target untouched and its
//   own file gone. `target()` is the file that is replaced (the end of the target's links), once open.
//   A file that matters only while the programs run (emptied at each start) may skip the flush: the rename is
//   as atomic for every reader, and nobody waits for the disk.
// - None of these throw.
#include "platform/files/private_files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

std::string to_native_path(std::string_view path);
std::string stored_path(std::string_view path);

std::string program_folder();
void set_command_line(int argc, const char* const* argv);
void set_command_line(std::vector<std::string> args);
const std::vector<std::string>& command_line_args();

bool file_exists(const std::string& path);       // a regular file (or a link to one)
bool folder_exists(const std::string& path);     // a folder (or a link to one)
bool is_read_only(const std::string& path);      // exists and has no owner write bit, or cannot be written
// Size in bytes; nullopt when the file cannot be read.
std::optional<std::uint64_t> file_size(const std::string& path);
// Whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& path);
// The same into memory the caller provides, which need not be cleared first: `room(bytes, used)` gives room for
// at least `bytes` bytes whose first `used` hold the bytes of the earlier room (called once for a file that does
// not grow meanwhile). The number of bytes read; nullopt when the file cannot be read.
using File_Room = std::function<char*(std::size_t bytes, std::size_t used)>;
std::optional<std::size_t> read_whole_file(const std::string& path, const File_Room& room);
enum class Flush { to_disk, skipped };
bool replace_file_atomically(const std::string& path, std::string_view bytes, Flush flush = Flush::to_disk);
// Why the last replacement of this thread that failed did so (an errno value, or kNotRegularFile; 0 after one that
// succeeded), and that reason as a person reads it ("the disk is full", "the name is too long", ...).
constexpr int kNotRegularFile = -1;
int last_write_error();
std::string write_error_text(int error);
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool open(const std::string& path);
    // False when not open, or when the bytes did not reach the target; a replacement commits once.
    bool commit(std::string_view bytes, Flush flush = Flush::to_disk);
    // The steps of commit: false when not open (or already written), or when the bytes did not reach the disk.
    bool write(std::string_view bytes, Flush flush = Flush::to_disk);
    // False when the bytes were not written first, or when the rename failed (the target then keeps its bytes).
    bool put_in_place();
    const std::string& target() const { return target_; }

private:
    void abandon();

    std::string target_;
    PrivateFile written_;  // the file beside the target
    bool ready_ = false;   // written and closed, waiting for its rename
    unsigned mode_ = 0;
};
// Creates the folder and its parents; true when it exists afterwards.
bool make_folders(const std::string& path);

}  // namespace plat
