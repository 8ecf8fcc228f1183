/*
 * POSIX helpers for glossary files. Every path has its backslashes turned into slashes before a
 * system call. Reads take only regular files, and take them whole. Writes go to a temporary file
 * beside the target, which is then renamed over it. FileDescriptor closes its descriptor when it
 * leaves scope, unless release handed the descriptor out first.
 */
#include "core/glossary_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

std::string with_slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked, so the loop goes on from where it stopped; an EINTR is
// retried and any other error gives false.
bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileReadStatus read_regular_file(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (path.empty())
        return FileReadStatus::cannot_open;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never come.
    FileDescriptor fd(::open(with_slashes(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        return FileReadStatus::cannot_open;
    struct stat st {};
    // fstat checks the descriptor already opened, so the test applies to the very file being read;
    // directories, FIFOs and devices are all refused as cannot_open.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return FileReadStatus::cannot_open;
    // The size is only a hint: a file that grows or shrinks while we read is read to wherever it ends.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A read error mid-file returns no partial bytes.
            bytes.clear();
            return FileReadStatus::read_error;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return FileReadStatus::ok;
}

bool write_file_atomically(const std::string& path, const std::string& bytes)
{
    const std::string target = with_slashes(path);
    if (target.empty())
        return false;
    // The temporary file sits in the target's folder so that rename stays within one file system;
    // mkstemp replaces the XXXXXX and creates the file.
    std::string temp = target + ".~qxtmp.XXXXXX";
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0)
        return false;
    // An existing target keeps its permission bits. A new file gets 0666 minus the umask, e.g.
    // 0644 under umask 022; umask can only be read by setting it, so the old value is put back at
    // once.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // fsync comes before the rename, so the contents are on disk before the name points to them.
    bool ok = ::fchmod(fd.get(), mode) == 0 && write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // release keeps the destructor from closing the descriptor a second time, and a failing close
    // counts as a failed write.
    ok = (::close(fd.release()) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

// A path that cannot be stat'ed, such as a file not yet created, counts as writable. A file with
// no write bits at all is read-only; otherwise access decides for the current user.
bool is_read_only_file(const std::string& path)
{
    struct stat st {};
    if (::stat(with_slashes(path).c_str(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(with_slashes(path).c_str(), W_OK) != 0;
}

bool is_regular_file(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(with_slashes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// weakly_canonical resolves what exists of the path. On an error the path is only made absolute
// and normalised lexically, e.g. "a/./b/../c" becomes the current folder plus "/a/c".
std::string canonical_path(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(with_slashes(path), ec);
    if (ec)
        return std::filesystem::absolute(with_slashes(path), ec).lexically_normal().string();
    return p.string();
}

bool same_file_path(const std::string& a, const std::string& b)
{
    return a == b || canonical_path(a) == canonical_path(b);
}

// Only a dot in the last name part counts: "dir.v1/file" with ".txt" gives "dir.v1/file.txt", and
// "a/b.gls" gives "a/b.txt".
std::string replace_extension(const std::string& path, const std::string& extension)
{
    size_t name_start = path.find_last_of("/\\");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < name_start)
        return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace qx
