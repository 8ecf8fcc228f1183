#include "platform/files/locked_files.h"

#include "platform/files/descriptor_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::string folder_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new name is only durable once its folder's entry is on the disk too.
void sync_folder(const std::string& path)
{
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Where the folder takes no hard links: the name made exclusively and written, and removed again when the
// writing fails, so no half file stays.
CreateResult create_exclusively(const std::string& path, std::string_view bytes, mode_t mask)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666 & ~mask);
    if (fd < 0)
        return errno == EEXIST ? CreateResult::Exists : CreateResult::Failed;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        return CreateResult::Created;
    ::unlink(path.c_str());
    return CreateResult::Failed;
}

}  // namespace

std::string lock_file_path(const std::string& path)
{
    return path + ".lock";
}

namespace {

// Waits for the exclusive lock of an open file; -1 (the file closed) when it cannot be had.
int locked_or_closed(int fd)
{
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace

FileLock::FileLock(const std::string& path)
{
    if (path.empty())
        return;
    fd_ = locked_or_closed(::open(lock_file_path(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the last descriptor ends the lock
}

FolderLock::FolderLock(const std::string& folder)
{
    fd_ = locked_or_closed(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool append_text_record(const std::string& path, std::string_view first_line, std::string_view record)
{
    if (path.empty())
        return false;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // A new file appears with its first line and the record at once, never empty or half-written.
        std::string bytes(first_line);
        bytes += record;
        const CreateResult made = create_new_file(path, bytes);
        if (made != CreateResult::Exists)
            return made == CreateResult::Created;
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const off_t old_size = st.st_size;

    std::string bytes;
    bytes.reserve(record.size() + 2);
    if (old_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, old_size - 1) != 1) {
            ::close(fd);
            return false;
        }
        if (last != '\n')
            bytes += "\r\n";
    }
    bytes += record;

    bool ok = ::lseek(fd, old_size, SEEK_SET) == old_size && write_all(fd, bytes) && ::fsync(fd) == 0;
    if (!ok && ::ftruncate(fd, old_size) == 0)
        ::fsync(fd);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

CreateResult create_new_file(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return CreateResult::Failed;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0)
        return CreateResult::Exists;
    std::string tmp = path + ".~XXXXXX";
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return CreateResult::Failed;
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = write_all(fd, bytes) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    CreateResult result = CreateResult::Failed;
    bool linkable = true;
    if (ok) {
        // link() refuses an existing name, so a file that appeared meanwhile is never replaced.
        if (::link(tmp.c_str(), path.c_str()) == 0)
            result = CreateResult::Created;
        else if (errno == EEXIST)
            result = CreateResult::Exists;
        else
            linkable = errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP;
    }
    ::unlink(tmp.c_str());
    if (!linkable)
        result = create_exclusively(path, bytes, mask);
    if (result == CreateResult::Created)
        sync_folder(path);
    return result;
}

}  // namespace plat
