/*
 * Starts a program detached through a double fork. The first child opens a new session, forks
 * again and exits at once, so the caller's waitpid returns promptly. The grandchild either execs
 * the program itself or, when an exit status is wanted, forks the program and waits for it, then
 * writes its status into a pipe. A close-on-exec report pipe tells the caller whether the exec or
 * the second fork failed. read_exit_status polls the status pipe, and find_on_path resolves a bare
 * name against PATH.
 */
#include "platform/process/start_program.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {

namespace {

// Passes over -1 quietly, so cleanup can hand it pipe ends that were never opened.
void close_quietly(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// Reads the errno that a failed exec wrote; 0 when the pipe closed empty (the exec went through).
int read_exec_error(int fd)
{
    int error = 0;
    char* out = reinterpret_cast<char*>(&error);
    std::size_t got = 0;
    while (got < sizeof error) {
        const ssize_t n = ::read(fd, out + got, sizeof error - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // A short read, an end of file or an error all count as 0, that is, success.
    return got == sizeof error ? error : 0;
}

}  // namespace

StartResult start_program(const std::vector<std::string>& argv, int* exit_status)
{
    if (exit_status)
        *exit_status = -1;
    if (argv.empty() || argv[0].empty())
        return {false, EINVAL};
    // Everything the child needs is made before the fork.
    std::vector<char*> args;
    // The pointers borrow argv's strings; the const_cast only meets execv's parameter type.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int report[2];
    // With close-on-exec, a successful exec drops the program's copy of the write end, so the
    // caller's read ends with nothing.
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {false, errno};
    int status_pipe[2] = {-1, -1};
    // Without exit_status both ends stay -1, and the children test that to choose whether to
    // watch.
    if (exit_status && ::pipe2(status_pipe, O_CLOEXEC) != 0) {
        const int error = errno;
        close_quietly(report[0]);
        close_quietly(report[1]);
        return {false, error};
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        for (int fd : {report[0], report[1], status_pipe[0], status_pipe[1]})
            close_quietly(fd);
        return {false, error};
    }
    if (child == 0) {
        // The middle process ends at once, so the program is nobody's child to reap.
        ::close(report[0]);
        close_quietly(status_pipe[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // Asked for its exit status, the grandchild watches: the program is its child, and it writes the
            // status once the program ends.
            pid_t program = 0;
            // Without a status pipe, program stays 0 and the grandchild itself becomes the
            // program.
            if (status_pipe[1] >= 0)
                program = ::fork();
            if (program == 0) {
                ::execv(args[0], args.data());
                const int error = errno;
                // Only the errno goes back to the caller; 127 is the exit code of the process
                // whose exec failed.
                ssize_t ignored = ::write(report[1], &error, sizeof error);
                (void)ignored;
                ::_exit(127);
            }
            ::close(report[1]);
            int status = 0;
            // Retries on EINTR, and is skipped when the fork failed.
            while (program > 0 && ::waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
            // A program killed by signal 15 gives 143; a failed fork gives -1.
            const int code = program < 0 ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            ssize_t ignored = ::write(status_pipe[1], &code, sizeof code);
            (void)ignored;
            ::_exit(0);
        }
        // A failed second fork is reported like a failed exec, with its errno.
        if (grandchild < 0) {
            const int error = errno;
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
        }
        ::_exit(0);
    }
    ::close(report[1]);
    close_quietly(status_pipe[1]);
    int status = 0;
    // Reaps the middle process, which exits right after its fork, so this wait is short.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes empty when the exec succeeds (close-on-exec) and carries errno when it fails.
    const int error = read_exec_error(report[0]);
    ::close(report[0]);
    // The status pipe goes to the caller only when the program started; otherwise it is closed
    // here.
    if (exit_status) {
        if (error == 0) {
            ::fcntl(status_pipe[0], F_SETFL, ::fcntl(status_pipe[0], F_GETFL) | O_NONBLOCK);
            *exit_status = status_pipe[0];
        } else {
            ::close(status_pipe[0]);
        }
    }
    return {error == 0, error};
}

bool read_exit_status(int fd, int& status)
{
    int code = 0;
    const ssize_t n = ::read(fd, &code, sizeof code);
    // Nothing has been written yet, so the descriptor stays open for another poll.
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return false;
    // Anything else ends the wait. A whole int is the status, while an end of file or an error
    // gives -1, and the descriptor is closed either way.
    status = n == static_cast<ssize_t>(sizeof code) ? code : -1;
    ::close(fd);
    return true;
}

bool is_executable_file(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, and access checks execute permission for the process's real
    // ids.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string find_on_path(std::string_view name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string_view::npos)
        return is_executable_file(std::string(name)) ? std::string(name) : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        // Entries are tried in order: with PATH "/bin::/usr/bin" the candidates are /bin/name,
        // ./name and /usr/bin/name.
        const std::size_t colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        if (dir.empty())
            dir = ".";
        const std::string candidate = dir + "/" + std::string(name);
        if (is_executable_file(candidate))
            return candidate;
        // The last entry has no colon after it; once it fails, the search ends with an empty
        // answer.
        if (colon == std::string_view::npos)
            return {};
        dirs.remove_prefix(colon + 1);
    }
}

}  // namespace plat
