#include "platform/files/private_files.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace plat {

namespace {

// The names the signal handler removes. It may only look at what it finds complete: a slot's name is written
// before the slot is marked used, and a slot is marked free before its name is written again.
struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX];
};
constexpr int kSlots = 32;
Slot slots[kSlots];
std::mutex slots_lock;

// The signals from outside the process whose default action ends it: any of them may come while a run's files are
// put in place. (A fault of the process's own, such as SIGSEGV, ends it at once whatever is held.)
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                  SIGPROF, SIGPIPE,   SIGIO,   SIGPWR,  SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGSYS,
                                  SIGTRAP, SIGABRT};

// Every ending signal, the real-time ones (all of which end a process by default) too.
template <typename Each>
void for_each_ending_signal(Each each)
{
    for (const int signal : kEndingSignals)
        each(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        each(signal);
}

// A name too long for a slot, or more files at once than there are slots, goes unregistered: such a file is
// still removed on every other way out, and by a later process after a signal.
int register_name(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    const std::lock_guard<std::mutex> guard(slots_lock);
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].used.load(std::memory_order_acquire))
            continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].used.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

void unregister_name(int& slot)
{
    if (slot < 0)
        return;
    const std::lock_guard<std::mutex> guard(slots_lock);
    slots[slot].used.store(false, std::memory_order_release);
    slot = -1;
}

extern "C" void remove_on_signal(int signal)
{
    const int saved = errno;
    for (Slot& slot : slots)
        if (slot.used.load(std::memory_order_acquire))
            ::unlink(slot.path);
    errno = saved;
    // The handler was reset on entry: once it returns, the signal does what it would have done.
    ::raise(signal);
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool letter_or_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The process number a private file's name carries, or 0 when the name is none of them.
pid_t owner_of(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    constexpr std::size_t kUnique = 6;
    constexpr std::size_t kMostDigits = 9;  // process numbers stay below 2^22
    if (name.size() < prefix.size() + 1 + 1 + kUnique + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t tilde = name.size() - kUnique - 1;
    if (name[tilde] != '~')
        return 0;
    for (const char c : name.substr(tilde + 1))
        if (!letter_or_digit(c))
            return 0;
    const std::string_view digits = name.substr(0, tilde);
    if (!all_digits(digits) || digits.size() > kMostDigits)
        return 0;
    return static_cast<pid_t>(std::strtol(std::string(digits).c_str(), nullptr, 10));
}

bool process_gone(pid_t pid)
{
    // A process of another user answers EPERM: it runs.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A file system shared between hosts: a lock taken on another host may not show here, and no process number of
// another host can be looked up from here.
bool shared_between_hosts(int folder)
{
    struct statfs fs {};
    if (::fstatfs(folder, &fs) != 0)
        return true;  // what cannot be told is treated as the riskier case
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
    case 0x6B414653UL:  // kAFS
    case 0x73757245UL:  // Coda
    case 0x01021997UL:  // 9P
    case 0x564CUL:      // NCP
    case 0x01161970UL:  // GFS2
    case 0x7461636FUL:  // OCFS2
    case 0x0BD00BD0UL:  // Lustre
    case 0x47504653UL:  // GPFS
        return true;
    default:
        return false;
    }
}

}  // namespace

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t set;
    sigemptyset(&set);
    for_each_ending_signal([&set](int signal) { sigaddset(&set, signal); });
    const int saved = errno;
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
    errno = saved;
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    const int saved = errno;
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    errno = saved;
}

PrivateFile::~PrivateFile()
{
    remove();
}

bool PrivateFile::create(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    remove();
    std::string name = folder;
    if (!name.empty() && name.back() != '/')
        name += '/';
    name += prefix;
    name += std::to_string(::getpid());
    name += "~XXXXXX";
    name += suffix;
    const EndingSignalsHeld held;
    const int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file just made: nobody else can hold it yet.
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    path_ = std::move(name);
    slot_ = register_name(path_);
    return true;
}

bool PrivateFile::close()
{
    if (fd_ < 0)
        return true;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return closed;
}

void PrivateFile::keep()
{
    const int saved = errno;
    close();
    unregister_name(slot_);
    path_.clear();
    errno = saved;
}

void PrivateFile::remove()
{
    const int saved = errno;
    close();
    if (!path_.empty())
        ::unlink(path_.c_str());
    unregister_name(slot_);
    path_.clear();
    errno = saved;
}

void remove_abandoned_files(const std::string& folder, std::string_view prefix, std::string_view suffix)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const int at = ::dirfd(dir);
    const int saved = errno;
    if (shared_between_hosts(at)) {
        ::closedir(dir);
        errno = saved;
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = owner_of(entry->d_name, prefix, suffix);
        if (owner <= 0 || owner == ::getpid() || !process_gone(owner))
            continue;
        // Only a regular file is opened: a device or a FIFO named like a leftover is never touched.
        struct stat looked {};
        if (::fstatat(at, entry->d_name, &looked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(looked.st_mode))
            continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked, it is still being written (by a process this one cannot see); and the name must still be the
        // file that was looked at.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
    errno = saved;
}

void remove_private_files_on_signals()
{
    for_each_ending_signal([](int signal) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL)
            return;  // a signal the process ignores, or handles itself, stays so
        struct sigaction action {};
        action.sa_handler = remove_on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    });
}

void fail_writes_past_file_size_limit()
{
    // At its default SIGXFSZ ends the process in the middle of a write, with no word of why; ignored, the write
    // fails with EFBIG and the program says so, its files kept.
    struct sigaction before {};
    if (::sigaction(SIGXFSZ, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace plat
