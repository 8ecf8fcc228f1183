#include "platform/ipc/shared_memory.h"

#include "platform/ipc/session_scope.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

bool fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

std::string SharedMemory::system_name(std::string_view name)
{
    // The user id in the name keeps users apart and the session's scope their sessions (session_scope.h);
    // characters a POSIX name cannot hold become '_'.
    std::string out =
        "/qx." + std::to_string(static_cast<unsigned long>(geteuid())) + "." + session_scope() + ".";
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        out += (c == '/' || u < 0x20 || u >= 0x7F) ? '_' : c;
    }
    if (out.size() > 250)
        out.resize(250);
    return out;
}

std::unique_ptr<SharedMemory> SharedMemory::open(std::string_view name, std::size_t size, std::string* error)
{
    if (size == 0) {
        errno = EINVAL;
        fail(error, "empty shared memory");
        return nullptr;
    }
    std::unique_ptr<SharedMemory> area;
    struct stat st{};
    // A holder that is closing removes the name while it holds the exclusive lock; whoever waited for the
    // lock meanwhile holds a removed area and opens the name again.
    for (int attempt = 0; attempt < 8 && !area; ++attempt) {
        area.reset(new SharedMemory);
        area->system_name_ = system_name(name);
        const int fd = shm_open(area->system_name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            fail(error, "shm_open " + area->system_name_);
            return nullptr;
        }
        area->fd_ = fd;
        if (fstat(fd, &st) != 0) {
            fail(error, "fstat");
            return nullptr;
        }
        if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
            errno = EACCES;
            fail(error, "shared memory " + area->system_name_ + " is not the user's own");
            return nullptr;
        }
        // Every holder keeps a shared lock. Getting the exclusive lock means nobody holds the area: it is
        // new, or a dead process left it behind; either way it starts zero-filled.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            area->created_ = true;
            if (ftruncate(fd, 0) != 0) {
                fail(error, "ftruncate");
                return nullptr;
            }
            flock(fd, LOCK_SH);
        } else if (flock(fd, LOCK_SH) != 0) {
            fail(error, "flock");
            return nullptr;
        }
        const int again = shm_open(area->system_name_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        struct stat now{};
        const bool same = again >= 0 && fstat(again, &now) == 0 && now.st_ino == st.st_ino;
        if (again >= 0)
            close(again);
        if (!same) {
            close(area->fd_);
            area->fd_ = -1;
            area.reset();
        }
    }
    if (!area) {
        errno = EAGAIN;
        fail(error, "shared memory kept vanishing");
        return nullptr;
    }
    const int fd = area->fd_;
    if (fstat(fd, &st) != 0) {
        fail(error, "fstat");
        return nullptr;
    }
    if (static_cast<std::size_t>(st.st_size) < size && ftruncate(fd, static_cast<off_t>(size)) != 0) {
        fail(error, "ftruncate");
        return nullptr;
    }
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        fail(error, "mmap");
        return nullptr;
    }
    area->data_ = static_cast<unsigned char*>(p);
    area->size_ = size;
    return area;
}

SharedMemory::~SharedMemory()
{
    if (data_)
        munmap(data_, size_);
    if (fd_ >= 0) {
        // The last holder removes the name, so the next start begins with a fresh area.
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
            shm_unlink(system_name_.c_str());
        close(fd_);
    }
}

}  // namespace plat
