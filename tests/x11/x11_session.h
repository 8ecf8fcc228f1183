#pragma once
// An X11 session of the test's own: an Xvfb server on a display number it chose itself (never a person's
// display), openbox as the window manager, the text client (tests/tools/text_client) in a process of its own,
// and the real quillex with an installation made for the test. Every wait is on a condition (a line from a
// child, an X property) with a generous limit, so a loaded machine only makes it slower.
#include "support/temp_installation.h"


#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;  // Xlib's, kept out of the tests' own headers (its macros clash with gtest's)

namespace qxtest {

// A child process with its standard output or error read line by line.
class Child {
public:
    Child() = default;
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Starts `argv` with the environment changed by `env` (an empty value removes the variable); `read_stderr`
    // picks the stream that is read (the other one is left to the test's own).
    bool start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               bool read_stderr);
    // The next line, waiting until `deadline`; false at the deadline or when the stream ended.
    bool next_line(std::string& line, std::chrono::steady_clock::time_point deadline);
    // Reads lines until one starts with `prefix` (answered in `line`).
    bool wait_line(const std::string& prefix, std::string& line, std::chrono::seconds limit);
    void stop();
    int pid() const { return pid_; }
    // Every line read so far (for the failure messages).
    const std::string& transcript() const { return transcript_; }

private:
    int pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    std::string transcript_;
};

class X11Session {
public:
    X11Session();
    ~X11Session();

    // Each step reports why it failed in `error`.
    bool start_server(std::string& error);
    bool start_window_manager(std::string& error);
    // Starts the text client; its X window id.
    bool start_client(const std::string& title, unsigned long& window, std::string& error);
    // Writes a glossary of `pairs` (short form, expansion) as the one active glossary and starts quillex; waits
    // until its main window is up.
    bool start_quillex(const std::vector<std::pair<std::string, std::string>>& pairs, std::string& error);
    // Makes the window the active one and waits until quillex has taken it as its foreground.
    bool activate(unsigned long window, std::string& error);

    // Types ASCII text as a person would (XTEST, key by key, Shift where the key needs it).
    void type(const std::string& text);
    // Presses and releases the key of a key symbol, with the modifiers' key symbols held around it.
    void press(unsigned long keysym, const std::vector<unsigned long>& modifiers = {});
    // Waits until the client's text is `expected` (UTF-8); answers the last text it reported.
    std::string wait_text(const std::string& expected, std::chrono::seconds limit = std::chrono::seconds(60));

    // What quillex wrote on standard error so far (for failure messages).
    std::string quillex_output();

    Display* display() const { return dpy_; }
    const std::string& display_name() const { return name_; }
    const TempInstallation& installation() const { return installation_; }

private:
    bool wait_property(unsigned long w, const char* atom, const std::function<bool(const std::vector<unsigned long>&)>& ok,
                       std::chrono::seconds limit);
    std::map<std::string, std::string> environment() const;

    std::string built_;  // the build's program folder (before the installation points QX_PROGRAM_DIR at its own)
    TempInstallation installation_;
    TempDir runtime_;
    std::string name_;
    Display* dpy_ = nullptr;
    Child server_;
    Child window_manager_;
    Child client_;
    Child quillex_;
    std::string client_text_;
};

}  // namespace qxtest
