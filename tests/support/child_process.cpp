/*
 * Implements Child. start spawns argv with a merged environment and connects the chosen stream
 * either to a pipe or to an appended log file. next_line cuts complete lines out of a buffer,
 * reading more until a deadline, and wait_line filters those lines by prefix. wait_exit reaps the
 * child normally, while stop, also run by the destructor, kills it and reaps it.
 */
#include "support/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qxtest {

using Clock = std::chrono::steady_clock;

// Clamping to 0 matters because poll treats a negative timeout as "wait forever"; a passed
// deadline must make poll return at once.
int remaining_ms(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

Child::~Child()
{
    stop();
}

bool Child::start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                  bool read_stderr, const std::string& log_path)
{
    int fds[2];
    file_ = !log_path.empty();
    if (file_) {
        // Two descriptors on one file: the child writes through fds[1], and the test reads through
        // fds[0] with its own offset.
        fds[1] = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        fds[0] = fds[1] < 0 ? -1 : ::open(log_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fds[0] < 0) {
            if (fds[1] >= 0)
                ::close(fds[1]);
            return false;
        }
        ::lseek(fds[0], 0, SEEK_END);  // what earlier children wrote there is not this one's
    } else if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    // The test's own environment comes first and `env` overrides it; for example {"A":"1","B":""}
    // sets A to 1 and removes B. Entries without '=' are dropped.
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            merged[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
        if (v.empty())
            merged.erase(k);
        else
            merged[k] = v;
    }
    std::vector<std::string> env_strings;
    // Built from a std::map, so the child's environment is sorted by name.
    for (const auto& [k, v] : merged)
        env_strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (auto& s : env_strings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (auto& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], read_stderr ? 2 : 1);
    pid_t pid = -1;
    // posix_spawnp looks args[0] up in PATH; argv must not be empty.
    const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // On failure pid_ and fd_ keep their previous values.
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    pid_ = pid;
    fd_ = fds[0];
    return true;
}

// Lines already buffered are returned even after the stream has closed. A last piece with no
// newline is never returned. The transcript stops growing once it reaches 20000 characters.
bool Child::next_line(std::string& line, Clock::time_point deadline)
{
    for (;;) {
        const auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (transcript_.size() < 20000)
                transcript_ += line + "\n";
            return true;
        }
        if (fd_ < 0)
            return false;
        // At the file's end read returns 0 without the stream having ended, so the loop sleeps up
        // to 5 ms (poll with no descriptors) and reads again.
        if (file_) {
            // A file always reads as ready: its end is looked at again until the deadline.
            char chunk[65536];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(n));
                continue;
            }
            if (remaining_ms(deadline) == 0)
                return false;
            ::poll(nullptr, 0, std::min(remaining_ms(deadline), 5));
            continue;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, remaining_ms(deadline));
        // An interrupted poll is retried with the time still left.
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout leaves fd_ open, so a later call can still read what arrives.
        if (ready <= 0)
            return false;
        char chunk[65536];
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        // At end of stream or on a read error the descriptor is closed; the loop then drains what
        // is left in the buffer and returns false.
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            continue;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

// One deadline covers the whole search; lines that do not match are discarded, though they still
// go to the transcript.
bool Child::wait_line(const std::string& prefix, std::string& line, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (next_line(line, deadline)) {
        if (line.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

int Child::wait_exit()
{
    int status = 0;
    // -1 also when the child was never started or has already been reaped.
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
        return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Child::set_pipe_size(int bytes)
{
    // F_SETPIPE_SZ applies only to a pipe, and a refusal is ignored.
    if (fd_ >= 0 && !file_)
        ::fcntl(fd_, F_SETPIPE_SZ, bytes);
}

// Killing and then reaping leaves no zombie; a second call does nothing.
void Child::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace qxtest
