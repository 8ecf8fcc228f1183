/*
 * Spawns the api_client program found beside the running test executable, with the map name
 * followed by the steps as its arguments, and reads its standard output back through a pipe. The
 * read loop runs plat::process_pending before every 1 ms poll, so the window messages the client
 * sends keep being answered while its output piles up. Once the output ends, the child is reaped
 * and the output is split into `lines`.
 */
#pragma once
// Runs tests/tools/api_client as another process against this one: its steps send the API window messages, so
// this process serves its own queue (which answers those sends) until the client ends.
#include "platform/window/message_queue.h"

#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qxtest {

struct ApiClientRun {
    int exit_code = -1;
    std::vector<std::string> lines;  // one per answer
};

inline ApiClientRun run_api_client(const std::string& map_name, const std::vector<std::string>& steps)
{
    ApiClientRun run;
    // /proc/self/exe is the test binary itself, so api_client must sit in the same directory as
    // it.
    const std::string program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/api_client";
    std::vector<std::string> args{program, map_name};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    // Without a pipe nothing is started: exit_code stays -1 and `lines` stays empty.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end so that read returns 0 once the child closes its
    // output; holding it open would keep the loop below running forever.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    const int out = fds[0];
    std::string output;
    for (bool open = true; open;) {
        plat::process_pending();
        pollfd p{out, POLLIN, 0};
        // The 1 ms timeout bounds how long queued messages wait between process_pending calls; a
        // read of 0 (end) or -1 (error) ends the loop.
        if (poll(&p, 1, 1) > 0) {
            char buffer[512];
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n > 0)
                output.append(buffer, static_cast<size_t>(n));
            else
                open = false;
        }
    }
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal reports -1, the same as a failed start.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        run.lines.push_back(line);
    return run;
}

}  // namespace qxtest
