#include "platform/files/files.h"

#include "platform/files/descriptor_io.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

struct CommandLineState {
    std::mutex lock;
    std::vector<std::string> args;
};

CommandLineState& command_line_state()
{
    static CommandLineState state;
    return state;
}

// Opens a regular file for reading only; -1 when it cannot be opened or is no regular file. Opened without
// waiting, so that a FIFO (whose plain open waits for a writer that may never come) is refused at once.
int open_for_reading(const std::string& path, struct stat& st)
{
    if (path.empty())
        return -1;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, O_RDONLY) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The name of every file written beside a target before it is renamed over it.
constexpr const char* kReplacementPrefix = ".qx~";

// Why the last write of this thread failed (an errno value), 0 after one that succeeded.
thread_local int last_write_error_value = 0;

bool write_failed(int error)
{
    last_write_error_value = error;
    return false;
}

}  // namespace

std::string to_native_path(std::string_view path)
{
    std::string out(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string stored_path(std::string_view path)
{
    std::string as_written(path);
    struct stat st {};
    if (as_written.find('\\') == std::string::npos || ::lstat(as_written.c_str(), &st) == 0)
        return as_written;
    return to_native_path(path);
}

std::string program_folder()
{
    std::string folder;
    if (const char* over = std::getenv("QX_PROGRAM_DIR"); over && *over) {
        folder = over;
    } else {
        char buf[PATH_MAX];
        ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0)
            return ".";
        folder.assign(buf, static_cast<size_t>(n));
        auto slash = folder.rfind('/');
        folder.erase(slash == std::string::npos ? 0 : slash);
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        folder = "/";
    return folder;
}

void set_command_line(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    set_command_line(std::move(args));
}

void set_command_line(std::vector<std::string> args)
{
    auto& s = command_line_state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.args = std::move(args);
}

const std::vector<std::string>& command_line_args()
{
    return command_line_state().args;
}

bool file_exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folder_exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_read_only(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    // The owner write bit plays the part of the read-only attribute; root passes access() regardless of it.
    return (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::optional<std::uint64_t> file_size(const std::string& path)
{
    struct stat st {};
    int fd = open_for_reading(path, st);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<std::size_t> read_whole_file(const std::string& path, const File_Room& room)
{
    struct stat st {};
    int fd = open_for_reading(path, st);
    if (fd < 0)
        return std::nullopt;
    // One byte beyond the size the file reports, so that reading the whole file in one go also finds its end
    // without asking for more room. A file that grows meanwhile, or whose size is unknown (such as those under
    // /proc, which report none), is read on in doubling steps to its end.
    std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096;
    char* at = room(size, 0);
    std::size_t used = 0;
    for (;;) {
        if (used == size) {
            size *= 2;
            at = room(size, used);
        }
        ssize_t n = ::read(fd, at + used, size - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    return used;
}

std::optional<std::string> read_whole_file(const std::string& path)
{
    std::string out;
    const auto used = read_whole_file(path, [&out](std::size_t bytes, std::size_t) {
        out.resize(bytes);
        return out.data();
    });
    if (!used)
        return std::nullopt;
    out.resize(*used);
    return out;
}

namespace {

// The file a path names at the end of its chain of symbolic links (the path itself when it is no link), also
// when the last link points at a file that does not exist yet. Empty for a chain that loops or cannot be read.
std::string final_link_target(std::string path)
{
    // As many links as the kernel itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) > target.size())
            return {};
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (target.empty() || target[0] == '/' || slash == std::string::npos)
            path = target;
        else
            path = path.substr(0, slash + 1) + target;
    }
    return {};
}

}  // namespace

bool replace_file_atomically(const std::string& named, std::string_view bytes, Flush flush)
{
    FileReplacement replacement;
    return replacement.open(named) && replacement.commit(bytes, flush);
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::open(const std::string& named)
{
    abandon();
    // A link stays a link: the file it names is the one replaced, beside itself.
    const std::string path = final_link_target(named);
    if (path.empty())
        return write_failed(ELOOP);
    mode_t mode = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        // A FIFO, a device or a socket is no file to replace: renamed over, it would be gone for its users.
        if (S_ISDIR(st.st_mode))
            return write_failed(EISDIR);
        if (!S_ISREG(st.st_mode))
            return write_failed(kNotRegularFile);
        if (is_read_only(path))
            return write_failed(EACCES);
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // A short name of its own beside the target: the target's name and a suffix could pass the longest name a
    // folder takes where the target's own name does not.
    const std::size_t slash = path.rfind('/');
    if (path.size() - (slash == std::string::npos ? 0 : slash + 1) > NAME_MAX)
        return write_failed(ENAMETOOLONG);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // What a killed writer left here goes before a file of this one is added.
    remove_abandoned_files(folder, kReplacementPrefix);
    if (!written_.create(folder, kReplacementPrefix))
        return write_failed(errno);
    target_ = path;
    mode_ = mode;
    last_write_error_value = 0;
    return true;
}

bool FileReplacement::commit(std::string_view bytes, Flush flush)
{
    return write(bytes, flush) && put_in_place();
}

bool FileReplacement::write(std::string_view bytes, Flush flush)
{
    if (written_.fd() < 0)
        return false;
    const int fd = written_.fd();
    bool ok = write_all(fd, bytes) && ::fchmod(fd, static_cast<mode_t>(mode_)) == 0 &&
              (flush == Flush::skipped || ::fsync(fd) == 0);
    int error = ok ? 0 : errno;
    if (!written_.close() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        abandon();
        return write_failed(error);
    }
    ready_ = true;
    return true;
}

bool FileReplacement::put_in_place()
{
    if (!ready_)
        return false;
    ready_ = false;
    if (::rename(written_.path().c_str(), target_.c_str()) == 0) {
        written_.keep();
        last_write_error_value = 0;
        return true;
    }
    const int error = errno;
    abandon();
    return write_failed(error);
}

int last_write_error()
{
    return last_write_error_value;
}

std::string write_error_text(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "the disk is full";
    case ENAMETOOLONG:
        return "the name is too long";
    case EACCES:
    case EPERM:
        return "there is no permission to write it";
    case EROFS:
        return "the file system is read-only";
    case ENOENT:
    case ENOTDIR:
        return "its folder does not exist";
    case EISDIR:
        return "a folder has that name";
    case ELOOP:
        return "its symbolic links loop";
    case kNotRegularFile:
        return "it is no regular file (a FIFO, a device or a socket)";
    case 0:
        return "the reason is unknown";
    default:
        break;
    }
    return std::strerror(error);
}

void FileReplacement::abandon()
{
    written_.remove();
    ready_ = false;
}

bool make_folders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (!partial.empty() && !folder_exists(partial) && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return folder_exists(path);
}

}  // namespace plat
