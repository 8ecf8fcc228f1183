#include "platform/ipc/instance_guard.h"

#include "platform/ipc/session_scope.h"
#include "platform/window/remote_window.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

std::string instance_guard_path(const std::string& name)
{
    const std::string folder = remote_runtime_folder();
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos)
        return {};
    return folder + "/qxguard-" + session_display() + "-" + name;
}

std::unique_ptr<InstanceGuard> InstanceGuard::take(const std::string& name)
{
    std::unique_ptr<InstanceGuard> guard(new InstanceGuard);
    const std::string path = instance_guard_path(name);
    if (path.empty())
        return guard;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return guard;
    struct stat st{};
    // A file that is not the user's own plain file could be someone else's trap; treat it as no guard.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return guard;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        guard->fd_ = fd;
        return guard;
    }
    guard->taken_elsewhere_ = errno == EWOULDBLOCK;
    ::close(fd);
    return guard;
}

InstanceGuard::~InstanceGuard()
{
    // The file stays: removing it while another process opens it would let two holders lock two files.
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace plat
