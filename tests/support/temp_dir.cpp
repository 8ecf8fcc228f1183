/*
 * Test scratch resources, each undone by its destructor: a uniquely named folder deleted with all
 * it holds, a folder closed to new files, a lowered limit on file size with SIGXFSZ ignored, and
 * an environment variable set for a while. Each constructor records in flags what it managed to
 * change, and its destructor undoes only that. A failure to change something is reported through
 * those flags rather than thrown.
 */
#include "support/temp_dir.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qxtest {

TempDir::TempDir(const std::string& suffix)
{
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "qxtest.XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    if (!suffix.empty()) {
        // The unique name made, it takes its ending.
        std::filesystem::path named = tmpl + suffix;
        std::filesystem::rename(path_, named);
        path_ = named;
    }
}

TempDir::~TempDir()
{
    // The error_code overloads keep the destructor from throwing; a failed step stops the walk or
    // leaves files behind.
    std::error_code ec;
    // Tests may leave read-only files behind; make them writable so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& relative, const std::string& bytes) const
{
    auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

namespace {

// Sets or clears the immutable flag of a folder; false where the file system or the user cannot.
bool set_immutable(const std::string& folder, bool on)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // Reading the flags first means only the immutable bit changes. If that read fails, the write
    // is skipped by the && that follows.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

}  // namespace

ClosedFolder::ClosedFolder(const std::string& folder) : folder_(folder)
{
    // An ordinary user is stopped by mode 0555 (read and enter, no write). The superuser is not,
    // so it needs the immutable flag, which fails where the file system lacks it.
    if (::geteuid() != 0) {
        closed_ = ::chmod(folder.c_str(), 0555) == 0;
        return;
    }
    immutable_ = set_immutable(folder, true);
    closed_ = immutable_;
}

ClosedFolder::~ClosedFolder()
{
    // The destructor reverses only the step the constructor took. A chmod close is reopened as
    // 0755, whatever the mode was before.
    if (immutable_)
        set_immutable(folder_, false);
    else if (closed_)
        ::chmod(folder_.c_str(), 0755);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    before_ = limit.rlim_cur;
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the test
    // process. The old handler is kept for the destructor.
    signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the hard limit still allows raising it back.
    limit.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit {};
    if (set_ && ::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = before_;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (signal_before_)
        std::signal(SIGXFSZ, signal_before_);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // For a missing file the stream yields no bytes, so the result is empty.
    ss << in.rdbuf();
    return ss.str();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name)
{
    // getenv's pointer can be invalidated by setenv, so the old value is copied first.
    if (const char* old = std::getenv(name)) {
        had_old_ = true;
        old_ = old;
    }
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv()
{
    // A variable that had no value is removed rather than set empty.
    if (had_old_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}  // namespace qxtest
