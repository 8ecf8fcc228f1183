#pragma once
// Starting another program by its exact path, with an argument vector of our making: no shell, no PATH search
// for the file itself, so what runs is the file that was checked, and nothing in a path can become a command.
//
// Contract:
// - `start_program(argv)` runs the file argv[0] with argv as its arguments (argv[0] included, as the program
//   sees it). The program is not waited for: it runs detached, in a session of its own, and no child is left
//   for this process to reap.
// - The answer tells whether the file really began to run: an exec that fails (no such file, no execute
//   permission, not an executable format) is reported through a close-on-exec pipe, with its errno. An empty
//   argv fails with EINVAL.
// - `find_on_path(name)` is the executable file a bare name stands for on PATH (default
//   "/usr/local/bin:/usr/bin:/bin"; an empty entry is the current folder), or "" when there is none. A name
//   with a '/' is taken as a path and answered when it is an executable file.
// - With `exit_status` the program's exit status can be had when it ends, still without a child to reap: a
//   watcher process of its own waits for it and writes the status into a pipe whose reading end (non-blocking,
//   close-on-exec) `*exit_status` is; `read_exit_status` polls it. A program ended by a signal gives 128 + the
//   signal's number; a watcher that died first gives -1.
// - Safe from any thread; nothing but exec, fork, waitpid, write and _exit runs in the children after the fork.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct StartResult {
    bool started = false;
    int error = 0;  // errno of the failed fork or exec
};

StartResult start_program(const std::vector<std::string>& argv, int* exit_status = nullptr);
// Whether the program of an `exit_status` pipe has ended; its status in `status`. The pipe is closed then.
bool read_exit_status(int fd, int& status);

bool is_executable_file(const std::string& path);
std::string find_on_path(std::string_view name);

}  // namespace plat
