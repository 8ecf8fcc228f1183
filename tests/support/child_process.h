#pragma once
// A child process of a test with its standard output or error read line by line, every wait bounded by a
// deadline; the X11 session's server, window manager, clients and programs, and the Importer's display test.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace qxtest {

// The milliseconds left until `deadline` (0 once it has passed), as poll takes them.
int remaining_ms(std::chrono::steady_clock::time_point deadline);

// A child process with its standard output or error read line by line.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `argv` with the environment changed by `env` (an empty value removes the variable); `read_stderr`
    // picks the stream that is read (the other one is left to the test's own). With `log_path` the stream goes
    // to that file (appended) and is read from there: a child that writes a great deal never waits for the test,
    // and its whole output is kept.
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               bool read_stderr, const std::string& log_path = {});
    // The next line, waiting until `deadline`; false at the deadline or when the stream ended.
    bool next_line(std::string& line, std::chrono::steady_clock::time_point deadline);
    // Reads lines until one starts with `prefix` (answered in `line`).
    bool wait_line(const std::string& prefix, std::string& line, std::chrono::seconds limit);
    // Sets how much the pipe of the stream read holds (no less than what it holds now): a child that writes more
    // than that before the test reads it waits in its write.
    void set_pipe_size(int bytes);
    void stop();
    // Waits for the child to end; its exit status (-1 when it did not exit normally).
    int wait_exit();
    int pid() const { return pid_; }
    // Every line read so far (for the failure messages).
    const std::string& transcript() const { return transcript_; }

private:
    int pid_ = -1;
    int fd_ = -1;
    bool file_ = false;  // the stream is read from a file, not a pipe
    std::string buffer_;
    std::string transcript_;
};

}  // namespace qxtest
