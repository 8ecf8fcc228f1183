/*
 * Runs the Importer binary as a child process through posix_spawn. start puts the program path
 * first in argv, sends the child's standard output to /dev/null and its standard error into a
 * pipe. finish reads that pipe to its end, closes it, then waits for the child and turns its
 * status into an exit code. run is simply start followed by finish. finish sets both fields of a
 * Running to -1, so a second call returns an empty Outcome.
 */
#include "importer_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qxtest {

// The runtime folder is made owner-only, the permissions XDG_RUNTIME_DIR is expected to have.
ImporterProcessTest::ImporterProcessTest()
{
    ::chmod(runtime_.str().c_str(), 0700);
}

Outcome ImporterProcessTest::run(std::vector<std::string> args) const
{
    Running running = start(std::move(args));
    return finish(running);
}

Running ImporterProcessTest::start(std::vector<std::string> args) const
{
    args.insert(args.begin(), importer_);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipe_fds[2];
    // When the pipe cannot be made, the empty Running has pid and fd -1, so finish returns code -1
    // with nothing said.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The dup2 copy on descriptor 2 drops O_CLOEXEC, so the child keeps exactly that one writer.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
    Running running;
    const int spawned = posix_spawn(&running.pid, importer_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0)
        running.pid = -1;
    running.said_fd = pipe_fds[0];
    return running;
}

Outcome ImporterProcessTest::finish(Running& running)
{
    Outcome outcome;
    char buffer[4096];
    for (ssize_t n; running.said_fd >= 0 && (n = ::read(running.said_fd, buffer, sizeof buffer)) > 0;)
        outcome.said.append(buffer, static_cast<std::size_t>(n));
    if (running.said_fd >= 0)
        ::close(running.said_fd);
    running.said_fd = -1;
    if (running.pid <= 0)
        return outcome;
    int status = 0;
    ::waitpid(running.pid, &status, 0);
    running.pid = -1;
    // A child ended by a signal rather than by exit gives code -1.
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

}  // namespace qxtest
