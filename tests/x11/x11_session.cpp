/*
 * Drives one X server session for the tests: Xvfb, openbox, the text client, outside programs and
 * quillex are started as child processes with one shared environment, and the test acts on the
 * server through its own Xlib connection, dpy_. Keys and clicks go out through XTEST, either on
 * the core XTEST keyboard or on a "person" master device added through XInput 2. Waits either read
 * root-window properties such as _NET_ACTIVE_WINDOW and _NET_CLIENT_LIST, or read the children's
 * output lines against a deadline. Every quillex line read is kept in quillex_lines_ so later
 * waits can count holds, pastes and hot keys, and the client's TEXT, KEY and FOCUS reports are
 * folded into client_text_, client_keys_ and client_focused_. start_server must run first, since
 * nearly every other method uses dpy_ and name_.
 */
#include "x11/x11_session.h"

#include "platform/x11/x11_windows.h"

// Qt before Xlib, whose macros clash with Qt's names.
#include <QImage>
#include <QString>

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qxtest {

namespace {

using Clock = std::chrono::steady_clock;

// Turns the client's hex report into bytes, one byte per pair of hex digits: "4869" gives "Hi". A
// lone last digit is skipped by the i + 1 < size test, and std::stoi throws std::invalid_argument
// on a pair that is not hex.
std::string hex_decode(const std::string& hex)
{
    // "-" is the report of no text at all, which has no digit pairs to decode.
    if (hex == "-")
        return {};
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

}  // namespace

// built_ is the folder of the built quillex, fixed at build time through QX_TEST_PROGRAM_DIR. The
// runtime folder is made private (0700) because it becomes every child's XDG_RUNTIME_DIR, and the
// installation is pointed at the built libraries.
X11Session::X11Session() : built_(QX_TEST_PROGRAM_DIR)
{
    ::chmod(runtime_.str().c_str(), 0700);
    installation_.use_built_libraries(built_);
}

// The order matters: quillex and the clients stop first, then the person devices are closed while
// the connection still lives, then the window manager and the connection, and the X server goes
// last, so nothing still talks to a server that has gone.
X11Session::~X11Session()
{
    quillex_.stop();
    client_.stop();
    outside_.stop();
    other_client_.stop();
    // person_device_ and person_pointer_device_ are XDevice handles from XOpenDevice, kept untyped
    // here; closing them needs dpy_, so this comes before XCloseDisplay.
    if (person_device_ && dpy_)
        XCloseDevice(dpy_, static_cast<XDevice*>(person_device_));
    if (person_pointer_device_ && dpy_)
        XCloseDevice(dpy_, static_cast<XDevice*>(person_pointer_device_));
    window_manager_.stop();
    if (dpy_)
        XCloseDisplay(dpy_);
    server_.stop();
}

// Builds the environment each child gets: the session's display, Qt on xcb with WAYLAND_DISPLAY
// emptied so no toolkit goes to a Wayland server, the XDG folders inside the test installation,
// and quillex's trace level, 1 unless QX_TEST_X11_TRACE is set.
std::map<std::string, std::string> X11Session::environment() const
{
    std::map<std::string, std::string> env = {{"DISPLAY", name_},
                                              {"QT_QPA_PLATFORM", "xcb"},
                                              {"WAYLAND_DISPLAY", ""},
                                              {"XDG_RUNTIME_DIR", runtime_.str()},
                                              {"XDG_CONFIG_HOME", installation_.dir().file("config")},
                                              {"QX_PROGRAM_DIR", installation_.program_folder()},
                                              // QX_TEST_X11_TRACE=2 asks quillex for every key (when looking into a
                                              // failure; long expansions then fill the pipe, which the tests read
                                              // only on failure, unless QX_TEST_X11_LOG names a file for it).
                                              {"QX_X11_TRACE", std::getenv("QX_TEST_X11_TRACE")
                                                                   ? std::getenv("QX_TEST_X11_TRACE")
                                                                   : "1"}};
    // Entries of extra_environment_ replace the defaults of the same name or add new ones; they
    // apply only to children started after they are set.
    for (const auto& [name, value] : extra_environment_)
        env[name] = value;
    return env;
}

// Starts Xvfb at the session's screen size with 24-bit depth and no TCP listener, then opens the
// test's own connection. dpy_ and name_ come only from here.
bool X11Session::start_server(std::string& error)
{
    // The server picks a free display number itself and writes it on its standard output once it listens.
    if (!server_.start({"Xvfb", "-displayfd", "1", "-screen", "0", screen_size_ + "x24", "-nolisten", "tcp"}, {}, false)) {
        error = "Xvfb cannot be started (scripts/setup.sh installs the xvfb package)";
        return false;
    }
    std::string line;
    // Waits up to 60 s for the display number Xvfb writes on its standard output; a line "3" gives
    // name_ ":3". An empty line counts as no report.
    if (!server_.next_line(line, Clock::now() + std::chrono::seconds(60)) || line.empty()) {
        error = "Xvfb did not report its display";
        return false;
    }
    name_ = ":" + line;
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) {
        error = "the test cannot open " + name_;
        return false;
    }
    // With PropertyChangeMask on the root, every change of a root property, such as the active
    // window or the client list, arrives as an event, and wait_property wakes on it instead of
    // sleeping out its poll.
    XSelectInput(dpy_, DefaultRootWindow(dpy_), PropertyChangeMask);
    return true;
}

// Waits until ok accepts the values of property atom_name on window w, or until limit passes. The
// check comes before any wait, so a condition that already holds returns true at once.
bool X11Session::wait_property(unsigned long w, const char* atom_name,
                               const std::function<bool(const std::vector<unsigned long>&)>& ok,
                               std::chrono::seconds limit)
{
    const Atom atom = XInternAtom(dpy_, atom_name, False);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (ok(plat::x11::property_values(dpy_, w, atom)))
            return true;
        // Wait for the next property change on the root window (or give the window a moment through a poll).
        while (!XPending(dpy_)) {
            // A poll waits at most 200 ms. Changes on a window other than the root bring no events
            // (only the root's PropertyChangeMask is selected), so such a window is read again at
            // least five times a second.
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            if (Clock::now() >= deadline)
                return false;
            ::poll(&p, 1, std::min(remaining_ms(deadline), 200));
            // Something arrived on the connection: the loop stops waiting so the events can be
            // drained and the property read again.
            if (p.revents)
                break;
            if (w != DefaultRootWindow(dpy_))
                break;  // another window's properties are not watched: look again
        }
        // The drained events are thrown away. They only mean "look again", and the property itself
        // is then read fresh, so no change is missed even when several arrive together.
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
        }
        if (Clock::now() >= deadline)
            return false;
    }
}

// Starts openbox without session management and waits up to 60 s for _NET_SUPPORTING_WM_CHECK on
// the root, which an EWMH window manager sets once it manages the screen. managed_ then makes
// start_text_client wait until the window manager lists each new client window.
bool X11Session::start_window_manager(std::string& error)
{
    if (!window_manager_.start({"openbox", "--sm-disable"}, {{"DISPLAY", name_}}, true)) {
        error = "openbox cannot be started (scripts/setup.sh installs it)";
        return false;
    }
    if (!wait_property(DefaultRootWindow(dpy_), "_NET_SUPPORTING_WM_CHECK",
                       [](const std::vector<unsigned long>& v) { return !v.empty(); }, std::chrono::seconds(60))) {
        error = "openbox did not come up";
        return false;
    }
    managed_ = true;
    return true;
}

// Runs setxkbmap on this display and succeeds only when it exits with status 0. keycode_of reads
// the keyboard map again on every call, so keys typed afterwards follow the new layout.
bool X11Session::set_layout(const std::string& layout, const std::string& variant, std::string& error)
{
    Child setxkbmap;
    if (!setxkbmap.start({"setxkbmap", "-display", name_, layout, variant}, {}, true) || setxkbmap.wait_exit() != 0) {
        error = "setxkbmap " + layout + " " + variant + " failed (scripts/setup.sh installs x11-xkb-utils)";
        return false;
    }
    return true;
}

// Starts the test's own text client, built next to quillex, and records its window as
// client_window_.
bool X11Session::start_client(const std::string& title, unsigned long& window, std::string& error)
{
    return start_text_client(client_, built_ + "/../tests/text_client", title, window, error);
}

// Copies the text client into the runtime folder under the name program and starts that copy, so
// the second client runs with a program name the test chooses. Its reports go to other_client_ and
// never reach client_text_.
bool X11Session::start_other_client(const std::string& program, const std::string& title, unsigned long& window,
                                    std::string& error)
{
    const std::string copy = runtime_.str() + "/" + program;
    {
        std::ifstream in(built_ + "/../tests/text_client", std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        // rdbuf copies the whole file. Both streams close at the end of this block, before chmod
        // makes the copy executable.
        out << in.rdbuf();
    }
    ::chmod(copy.c_str(), 0700);
    return start_text_client(other_client_, copy, title, window, error);
}

// Starts a text client and waits for its "READY <window id in hex>" line. When a window manager
// runs, it then waits until _NET_CLIENT_LIST lists that window, asking for a map once more after 2
// s if the window is still unmapped.
bool X11Session::start_text_client(Child& child, const std::string& program, const std::string& title,
                                   unsigned long& window, std::string& error)
{
    if (!child.start({program, title}, environment(), false)) {
        error = "the text client cannot be started";
        return false;
    }
    // The client reports its whole text after every change, and the test reads those reports only when it waits
    // for them: a pipe of the default size fills while the program reworks a long text, and the client, stuck in
    // its write, takes no key (a copy asked for then arrives only after the program stopped waiting for it).
    child.set_pipe_size(1 << 20);
    std::string line;
    if (!child.wait_line("READY ", line, std::chrono::seconds(60))) {
        error = "the text client did not show its window";
        return false;
    }
    // The text after the six characters of "READY " is the window id in hex: "READY 1a00007" gives
    // 0x1a00007.
    window = std::stoul(line.substr(6), nullptr, 16);
    // Only the main client's window is remembered; activate compares against it before it waits
    // for the client's focus.
    if (&child == &client_)
        client_window_ = window;
    // Without a window manager nothing keeps _NET_CLIENT_LIST, so the window id from READY is
    // enough.
    if (!managed_)
        return true;
    auto listed = [window](const std::vector<unsigned long>& v) {
        return std::find(v.begin(), v.end(), window) != v.end();
    };
    // openbox, just started, can leave a first map request unanswered (about one start in twelve here): the
    // window stays unmapped and unlisted. The request is made again, as a client does that maps its window anew.
    if (!wait_property(DefaultRootWindow(dpy_), "_NET_CLIENT_LIST", listed, std::chrono::seconds(2))) {
        // A map request is made again only when the window is still unmapped. A mapped but
        // unlisted window is left to the second, longer wait.
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy_, window, &a) && a.map_state == IsUnmapped) {
            XMapWindow(dpy_, window);
            XFlush(dpy_);
        }
    }
    // This second wait gives the window manager up to 60 s more, counting from the repeated map
    // request.
    if (!wait_property(DefaultRootWindow(dpy_), "_NET_CLIENT_LIST", listed, std::chrono::seconds(60))) {
        XWindowAttributes a{};
        const bool known = XGetWindowAttributes(dpy_, window, &a);
        // The error tells whether the window is gone, unmapped or mapped, and whether openbox's
        // process still exists; kill with signal 0 only checks that the process is there.
        error = std::string("the window manager did not list the text client (its window ") +
                (!known ? "gone" : a.map_state == IsUnmapped ? "unmapped" : "mapped") + ", openbox " +
                (::kill(window_manager_.pid(), 0) == 0 ? "running" : "gone") + ")";
        return false;
    }
    return true;
}

// Writes a glossary file: a header, the [Words] pairs, the [Phrases] pairs and [end], with one
// tab-separated short form and expansion per CR LF line. For example, {"ty", "thank you"} among
// the phrases gives "ty\tthank you\r\n". Returns the file's path, which start_quillex lists among
// the active glossaries.
std::string X11Session::write_glossary(const std::string& name, const Pairs& pairs, const Pairs& words)
{
    std::string glossary = "[Glossary " + name + "]\r\n[Words]\r\n";
    for (const auto& [s, e] : words)
        glossary += s + "\t" + e + "\r\n";
    glossary += "[Phrases]\r\n";
    for (const auto& [s, e] : pairs)
        glossary += s + "\t" + e + "\r\n";
    glossary += "[end]\r\n";
    return installation_.dir().write("data/Glossary/" + name + ".glo", glossary);
}

namespace {

// Appends one key under a new section header to the ini file at path, keeping what the file
// already holds. Two calls for the same section write that header twice, once before each key.
void append_setting(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value)
{
    std::string text = read_file(path);
    text += "[" + section + "]\r\n" + key + "=" + value + "\r\n";
    // Binary mode keeps the CR LF line ends exactly as built.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

// Appends a setting to UserPref.ini under the installation's data root. It must come before
// quillex starts to be in the file when quillex starts.
void X11Session::user_pref(const std::string& section, const std::string& key, const std::string& value)
{
    append_setting(installation_.data_root() + "/Settings/UserPref.ini", section, key, value);
}

// Appends a setting to TechPref.ini in the program folder. The outside tests use it to set the
// editors' CopyPasteLevel before quillex starts.
void X11Session::tech_pref(const std::string& section, const std::string& key, const std::string& value)
{
    append_setting(installation_.program_folder() + "/TechPref.ini", section, key, value);
}

// Writes the pairs as the one glossary "General", makes it current, and starts quillex with it.
bool X11Session::start_quillex(const Pairs& pairs, std::string& error)
{
    return start_quillex({write_glossary("General", pairs)}, "General", error);
}

// Writes Quillex.ini under the config folder that XDG_CONFIG_HOME points every child at, then
// starts quillex. It succeeds only after two of quillex's lines have arrived: that its X11 driver
// watches the desktop, and that a window of its own came to the front.
bool X11Session::start_quillex(const std::vector<std::string>& glossaries, const std::string& current,
                               std::string& error)
{
    // quillex's program directory is the installation's data root. Each glossary path gets a
    // numbered key in the order given: ActiveGlossary0, ActiveGlossary1 and so on.
    std::string ini = "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n[Active Glossaries]\r\n";
    for (std::size_t i = 0; i < glossaries.size(); ++i)
        ini += "ActiveGlossary" + std::to_string(i) + "=" + glossaries[i] + "\r\n";
    ini += "Current=" + current + "\r\n";
    // Singles and main_settings_ go into the file as they stand when this runs, so settings meant
    // for this start must be made before the call.
    if (!singles_.empty())
        ini += "Singles=" + singles_ + "\r\n";
    ini += main_settings_;
    installation_.dir().write("config/quillex/Quillex.ini", ini);
    std::vector<std::string> argv{built_ + "/quillex"};
    argv.insert(argv.end(), quillex_args_.begin(), quillex_args_.end());
    // QX_TEST_X11_LOG keeps quillex's whole output in a file (appended), read from there.
    const char* log = std::getenv("QX_TEST_X11_LOG");
    // An empty log name is passed when QX_TEST_X11_LOG is unset.
    if (!quillex_.start(argv, environment(), true, log ? log : "")) {
        error = "quillex cannot be started";
        return false;
    }
    std::string line;
    if (!quillex_.wait_line("quillex: watching the X11 desktop", line, std::chrono::seconds(60))) {
        error = "quillex did not start its X11 driver: " + line;
        return false;
    }
    // Its main window coming to the front is the last step of its start.
    if (!quillex_.wait_line("x11: foreground ", line, std::chrono::seconds(60))) {
        error = "quillex's own window never came to the front; it wrote:\n" + quillex_.transcript();
        return false;
    }
    // The window id is read from the "0x" onward: "x11: foreground 0x2600003" gives 0x2600003. It
    // becomes quillex_window_, which quillex_window() answers.
    quillex_window_ = std::stoul(line.substr(line.find("0x")), nullptr, 16);
    return true;
}

// Sends an EWMH client message about window to the root window, where the window manager listens
// through SubstructureRedirect. first and second fill the first two data words, and the flush
// sends it at once.
void X11Session::ask_window_manager(unsigned long window, const char* type, long first, long second)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy_, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = first;
    e.xclient.data.l[1] = second;
    XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy_);
}

// Asks the window manager to make window active, and waits up to 60 s until quillex writes that
// the window is its foreground. Without a quillex it waits until the window manager reports the
// window active.
bool X11Session::activate(unsigned long window, std::string& error)
{
    // As a pager does for the person (source indication 2). openbox now and then lets such a request go
    // unanswered while the window is new; a person would click again, and so the request is made again while the
    // window manager has not made the window active. Once it has, quillex alone must follow.
    char expected[64];
    std::snprintf(expected, sizeof expected, "x11: foreground 0x%lx", window);
    std::string line;
    int asked = 0;
    bool followed = false;
    for (const auto deadline = Clock::now() + std::chrono::seconds(60); !followed && Clock::now() < deadline;) {
        // The request goes out on the first round and again whenever the window manager's active
        // window is still another one. Each round then waits 2 s, so at most about 30 requests are
        // made.
        if (asked == 0 || active_window() != window) {
            ask_window_manager(window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
            ++asked;
        }
        // Without quillex the window manager's word is all there is.
        followed = quillex_.pid() > 0 ? quillex_.wait_line(expected, line, std::chrono::seconds(2))
                                      : wait_active(window, std::chrono::seconds(2));
    }
    if (!followed) {
        char state[160];
        std::snprintf(state, sizeof state, "; the window manager's active window is 0x%lx after %d request(s)",
                      active_window(), asked);
        error = std::string("quillex never took the window as its foreground (") + expected + ")" + state +
                "; it wrote:\n" + quillex_.transcript();
        return false;
    }
    if (window != client_window_)
        return true;
    // The client's editor takes keys through its input method only once it has the focus: what it said so far is
    // read first, then its focus is waited for.
    while (client_.next_line(line, Clock::now()))
        take_client_line(line);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // client_focused_ follows the latest FOCUS line: "FOCUS 1" sets it and any other FOCUS line
    // clears it.
    while (!client_focused_ && client_.next_line(line, deadline))
        take_client_line(line);
    if (!client_focused_) {
        error = "the text client's editor never got the focus; it wrote:\n" + client_.transcript();
        return false;
    }
    return true;
}

// Each key goes through XTEST: the core one (the server's own XTEST keyboard) or the person's.
unsigned X11Session::keycode_of(unsigned long keysym, bool& shifted)
{
    // Looks through every keycode at level 0 first and then at level 1, in the core keyboard's
    // current XKB group, so a key that gives the keysym unshifted wins over one that needs Shift.
    // shifted tells the caller whether Shift must be held.
    XkbStateRec state{};
    XkbGetState(dpy_, XkbUseCoreKbd, &state);
    int min = 0, max = 0;
    XDisplayKeycodes(dpy_, &min, &max);
    for (int level = 0; level < 2; ++level) {
        for (int kc = min; kc <= max; ++kc) {
            if (XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(kc), state.group, level) == keysym) {
                shifted = level == 1;
                return static_cast<unsigned>(kc);
            }
        }
    }
    // A keysym on no key of the current group falls back to XKeysymToKeycode, which gives 0 when
    // no key of the keyboard map has it; shifted is then false.
    shifted = false;
    return XKeysymToKeycode(dpy_, keysym);
}

// Locks the core keyboard into XKB group group. The XSync makes the change happen before the next
// keycode_of reads the group.
void X11Session::lock_group(int group)
{
    XkbLockGroup(dpy_, XkbUseCoreKbd, static_cast<unsigned>(group));
    XSync(dpy_, False);
}

namespace {

// Set by note_grab_error during key_grabbed_elsewhere's trial grab. It is a global because an Xlib
// error handler gets no user data.
int g_grab_error = 0;

int note_grab_error(Display*, XErrorEvent* e)
{
    g_grab_error = e->error_code;
    return 0;
}

}  // namespace

// Tells whether another client already holds a passive grab of keysym with these modifiers:
// XGrabKey on the root then fails with BadAccess. The keycode is found through keycode_of, so it
// follows the current layout.
bool X11Session::key_grabbed_elsewhere(unsigned long keysym, const std::vector<unsigned long>& modifiers)
{
    bool shifted = false;
    const int kc = static_cast<int>(keycode_of(keysym, shifted));
    // Only Shift, Control and Alt (as Mod1) are turned into mask bits; any other keysym in
    // modifiers adds nothing.
    unsigned mask = 0;
    for (unsigned long m : modifiers) {
        if (m == XK_Shift_L || m == XK_Shift_R)
            mask |= ShiftMask;
        else if (m == XK_Control_L || m == XK_Control_R)
            mask |= ControlMask;
        else if (m == XK_Alt_L || m == XK_Alt_R)
            mask |= Mod1Mask;
    }
    const Window root = DefaultRootWindow(dpy_);
    // The first XSync hands errors of earlier requests to the old handler. The second makes the
    // grab's own error arrive while note_grab_error is installed.
    XSync(dpy_, False);
    g_grab_error = 0;
    const auto previous = XSetErrorHandler(note_grab_error);
    XGrabKey(dpy_, kc, mask, root, True, GrabModeAsync, GrabModeAsync);
    XSync(dpy_, False);
    XSetErrorHandler(previous);
    const bool taken = g_grab_error == BadAccess;
    // The trial grab succeeded, so it is released at once, leaving the key grabbed by nobody, as
    // it was.
    if (!taken) {
        XUngrabKey(dpy_, kc, mask, root);
        XSync(dpy_, False);
    }
    return taken;
}

// Reads quillex's lines until one starts with prefix or limit passes. Every line read, matching or
// not, is kept.
bool X11Session::wait_quillex_line(const std::string& prefix, std::string& line, std::chrono::seconds limit)
{
    // Every line is kept, so that `wait_output_over` sees the holds and pastes among them.
    const auto deadline = Clock::now() + limit;
    while (quillex_.next_line(line, deadline)) {
        quillex_lines_.push_back(line);
        if (line.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// Takes every line already waiting into quillex_lines_ and returns their count, a mark after which
// wait_output_over counts the hot keys.
std::size_t X11Session::quillex_mark()
{
    quillex_output();
    return quillex_lines_.size();
}

// Waits until quillex's outputs are over: each "holding" line is matched by a "hold released",
// each paste that made keys wait was fetched or never sent, and then quillex stays silent for a
// while. Holds and pastes are counted over all kept lines, so one begun before mark counts too;
// hot-key lines count only from mark.
bool X11Session::wait_output_over(std::size_t mark, std::size_t hot_keys, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    auto starts = [](const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; };
    std::string line;
    for (;;) {
        std::size_t answered = 0;
        long holds = 0, pastes = 0;
        for (std::size_t i = 0; i < quillex_lines_.size(); ++i) {
            const std::string& l = quillex_lines_[i];
            if (i >= mark && starts(l, "x11: hot key "))
                ++answered;
            // Each starts() gives 0 or 1, so a line adds 1, subtracts 1 or leaves the count alone.
            // Two "holding" lines and one "hold released" leave holds at 1, and the output is not
            // over.
            holds += starts(l, "x11: holding ") - starts(l, "x11: hold released");
            pastes += starts(l, "x11: the keys after a paste wait") - starts(l, "x11: the paste was fetched") -
                      starts(l, "x11: the paste was never sent");
        }
        const bool over = holds <= 0 && pastes <= 0;
        // Over, and nothing more said for a moment: the last key's own output, if any, would have begun. A Return
        // that reached quillex with a modifier of the output's still down was no hot key, and said nothing: a
        // longer silence stands for it.
        const int quiet_ms = answered >= hot_keys ? kQuietMs : 6 * kQuietMs;
        // While something is still held, the wait for the next line runs to the deadline. Once
        // over, it waits only the quiet time, and any line in that time starts the count again.
        const auto look = over ? std::min(Clock::now() + std::chrono::milliseconds(quiet_ms), deadline) : deadline;
        // No line before look: that is true after a silence with everything over, and false when
        // the deadline passes with a hold or a paste still open.
        if (!quillex_.next_line(line, look))
            return over;
        quillex_lines_.push_back(line);
    }
}

// One key down or up on the chosen keyboard. Shift is never added, even when keycode_of finds the
// keysym only at level 1.
void X11Session::key_on(bool person, unsigned long keysym, bool down)
{
    bool shifted = false;
    send_key(person, keycode_of(keysym, shifted), down);
}

// Sends the key up and then down again on the person's keyboard. The release is not flushed, so
// both go out to the server in one write.
void X11Session::person_key_again(unsigned long keysym)
{
    bool shifted = false;
    const unsigned kc = keycode_of(keysym, shifted);
    send_key(true, kc, false, false);
    send_key(true, kc, true);
}

// For the person, a device event on person_device_, which is the person's XTEST keyboard after
// add_person or the server's own keyboard after type_on_core_keyboard. Otherwise an event on the
// core XTEST keyboard. With flush false the event waits in Xlib's buffer for the next flushed
// request.
void X11Session::send_key(bool person, unsigned keycode, bool down, bool flush)
{
    const auto kc = static_cast<KeyCode>(keycode);
    if (person)
        XTestFakeDeviceKeyEvent(dpy_, static_cast<XDevice*>(person_device_), kc, down ? True : False, nullptr, 0,
                                CurrentTime);
    else
        XTestFakeKeyEvent(dpy_, kc, down ? True : False, CurrentTime);
    if (flush)
        XFlush(dpy_);
}

// The keycodes are looked up (round trips) before the first key goes out, and the key goes down and up in one
// write.
void X11Session::press_on(bool person, unsigned long keysym, const std::vector<unsigned long>& modifiers)
{
    // Modifiers go down in the order given and come up in reverse. The key's own level is not
    // applied, so a keysym that needs Shift must have XK_Shift_L among the modifiers.
    bool shifted = false;
    std::vector<unsigned> held;
    for (unsigned long m : modifiers)
        held.push_back(keycode_of(m, shifted));
    const unsigned kc = keycode_of(keysym, shifted);
    for (unsigned m : held)
        send_key(person, m, true);
    send_key(person, kc, true, false);
    send_key(person, kc, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        send_key(person, *it, false);
}

// The keycodes are looked up first (each look a round trip), so that the keys go out in one burst, as fast as a
// program types, or paced by round trips alone.
void X11Session::type_on(bool person, const std::string& text, int round_trips)
{
    // Shift's keycode is found once. With the layout's Shift key, keycode_of gives shifted false,
    // which unused takes.
    bool unused = false;
    const unsigned shift = keycode_of(XK_Shift_L, unused);
    std::vector<std::pair<unsigned, bool>> keys;
    for (unsigned char c : text) {
        // '\n' becomes Return. Every other byte is taken as a keysym of its own value, which for
        // printable ASCII is that character's keysym. Each byte of a UTF-8 sequence is looked up
        // on its own.
        const unsigned long keysym = c == '\n' ? XK_Return : c;
        bool shifted = false;
        const unsigned kc = keycode_of(keysym, shifted);
        keys.emplace_back(kc, shifted);
    }
    // Shift goes around each key that needs it, and nothing is held over two keys. After each key,
    // round_trips XSync calls space the keys by that many server round trips; 0 sends the whole
    // text in one burst.
    for (const auto& [kc, shifted] : keys) {
        if (shifted)
            send_key(person, shift, true);
        send_key(person, kc, true, false);
        send_key(person, kc, false);
        if (shifted)
            send_key(person, shift, false);
        for (int i = 0; i < round_trips; ++i)
            XSync(dpy_, False);
    }
}

// Starts argv with the session's environment and waits until _NET_CLIENT_LIST lists a window whose
// WM_CLASS class is window_class; window then holds that window. The wait uses wait_until's
// default limit.
bool X11Session::start_outside(const std::vector<std::string>& argv, const std::string& window_class,
                               unsigned long& window, std::string& error)
{
    if (!outside_.start(argv, environment(), true)) {
        error = argv.front() + " cannot be started (scripts/setup.sh installs it)";
        return false;
    }
    window = 0;
    auto of_class = [&](const std::vector<unsigned long>& list) {
        for (unsigned long w : list) {
            XClassHint hint{};
            if (!XGetClassHint(dpy_, w, &hint))
                continue;
            // res_name and res_class are freed after the comparison, whether it matched or not.
            const bool found = hint.res_class && window_class == hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (found) {
                window = w;
                return true;
            }
        }
        return false;
    };
    // Looked at again now and then, not only as the list changes: a program can set its window's class once
    // the window is listed (LibreOffice names its document window's kind late).
    const Atom client_list = XInternAtom(dpy_, "_NET_CLIENT_LIST", False);
    if (!wait_until([&] { return of_class(plat::x11::property_values(dpy_, DefaultRootWindow(dpy_), client_list)); })) {
        error = "the window manager never listed a window of " + argv.front();
        return false;
    }
    return true;
}

// Waits until the root's _NET_ACTIVE_WINDOW names window. An empty property never matches.
bool X11Session::wait_active(unsigned long window, std::chrono::seconds limit)
{
    return wait_property(
        DefaultRootWindow(dpy_), "_NET_ACTIVE_WINDOW",
        [&](const std::vector<unsigned long>& v) { return !v.empty() && v.front() == window; }, limit);
}

// Waits until the active window's WM_NAME equals title. An active window of 0, or one with no
// name, does not match.
bool X11Session::wait_active_titled(const std::string& title, std::chrono::seconds limit)
{
    auto titled = [&](const std::vector<unsigned long>& v) {
        char* name = nullptr;
        if (v.empty() || !v.front() || !XFetchName(dpy_, v.front(), &name) || !name)
            return false;
        const bool same = title == name;
        XFree(name);
        return same;
    };
    return wait_property(DefaultRootWindow(dpy_), "_NET_ACTIVE_WINDOW", titled, limit);
}

namespace {

// Waits until the child has ended (without a busy look); false at the limit. Its exit status in `status`
// (-1 when a signal ended it).
bool wait_ended(Child& child, std::chrono::seconds limit, int* status = nullptr)
{
    // pidfd_open gives a descriptor that becomes readable once the process has ended, so poll
    // sleeps until then. When no descriptor can be had, the answer is false at once.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child.pid(), 0));
    if (pidfd < 0)
        return false;
    pollfd p{pidfd, POLLIN, 0};
    // limit is turned into milliseconds for poll: 10 s gives 10000. A poll that is interrupted or
    // times out counts as not ended.
    const bool ended = ::poll(&p, 1, static_cast<int>(limit.count() * 1000)) == 1;
    ::close(pidfd);
    if (ended) {
        // wait_exit reaps the ended child, so it leaves no zombie behind.
        const int code = child.wait_exit();
        if (status)
            *status = code;
    }
    return ended;
}

}  // namespace

// Starts one more quillex in the same environment and returns its exit status. The answer is -1
// when it cannot start or is still running after limit, in which case it is killed and reaped.
int X11Session::start_quillex_again(std::chrono::seconds limit, std::string* said)
{
    Child again;
    if (!again.start({built_ + "/quillex"}, environment(), true))
        return -1;
    int status = -1;
    if (!wait_ended(again, limit, &status)) {
        ::kill(again.pid(), SIGKILL);
        again.wait_exit();
        return -1;
    }
    // Its lines are gathered into said only after it has ended; each line gets up to 5 s, and the
    // gathering stops at the first line that does not come in time.
    if (said) {
        std::string line;
        while (again.next_line(line, std::chrono::steady_clock::now() + std::chrono::seconds(5)))
            *said += line + "\n";
    }
    return status;
}

// Asks for the window to be minimised with the ICCCM WM_CHANGE_STATE message and IconicState, then
// waits until its _NET_WM_STATE holds _NET_WM_STATE_HIDDEN.
bool X11Session::minimise(unsigned long window, std::string& error)
{
    ask_window_manager(window, "WM_CHANGE_STATE", IconicState);
    if (!wait_until([&] { return minimised(window); })) {
        error = "the window manager never minimised the window";
        return false;
    }
    return true;
}

// True only while the window's _NET_WM_STATE list holds _NET_WM_STATE_HIDDEN.
bool X11Session::minimised(unsigned long window)
{
    const Atom hidden = XInternAtom(dpy_, "_NET_WM_STATE_HIDDEN", False);
    const auto states = plat::x11::property_values(dpy_, window, XInternAtom(dpy_, "_NET_WM_STATE", False));
    return std::find(states.begin(), states.end(), hidden) != states.end();
}

// _NET_CLIENT_LIST_STACKING lists windows from bottom to top, so a later place means higher up.
// The answer is false when either window is not in the list.
bool X11Session::stacked_above(unsigned long upper, unsigned long lower)
{
    const auto order = plat::x11::property_values(dpy_, DefaultRootWindow(dpy_),
                                                  XInternAtom(dpy_, "_NET_CLIENT_LIST_STACKING", False));
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

// The window manager's current active window, or 0 when the root has no such property.
unsigned long X11Session::active_window()
{
    const auto v = plat::x11::property_values(dpy_, DefaultRootWindow(dpy_),
                                              XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", False));
    return v.empty() ? 0 : v.front();
}

// The first listed window whose WM_NAME equals title exactly, or 0.
unsigned long X11Session::window_titled(const std::string& title) { return titled(title, false); }

// The first listed window whose WM_NAME begins with prefix, or 0.
unsigned long X11Session::window_titled_from(const std::string& prefix) { return titled(prefix, true); }

namespace {

// A window can go between a list's reading and the look at it (a box or a menu closed meanwhile): its error is
// no failure of the test's, and Xlib's own handler would end the test program.
class WindowsMayGo {
public:
    // The XSync before the swap hands errors of earlier requests to the previous handler. The
    // handler installed here ignores every X error that arrives while the guard lives.
    explicit WindowsMayGo(Display* dpy) : dpy_(dpy)
    {
        XSync(dpy_, False);
        previous_ = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    // This XSync makes the errors of requests made within the scope arrive while they are still
    // ignored, before the previous handler comes back.
    ~WindowsMayGo()
    {
        XSync(dpy_, False);
        XSetErrorHandler(previous_);
    }
    // Copying is refused, so only one guard swaps the handlers back when it is destroyed.
    WindowsMayGo(const WindowsMayGo&) = delete;
    WindowsMayGo& operator=(const WindowsMayGo&) = delete;

private:
    Display* dpy_;
    XErrorHandler previous_ = nullptr;
};

}  // namespace

// Walks _NET_CLIENT_LIST in its order and returns the first window whose WM_NAME matches; 0 when
// none does or the list is empty. Windows with no name are passed over.
unsigned long X11Session::titled(const std::string& title, bool prefix)
{
    const WindowsMayGo may_go(dpy_);
    unsigned long found = 0;
    for (unsigned long w : plat::x11::property_values(dpy_, DefaultRootWindow(dpy_),
                                                       XInternAtom(dpy_, "_NET_CLIENT_LIST", False))) {
        char* name = nullptr;
        if (!XFetchName(dpy_, w, &name) || !name)
            continue;
        // rfind(title, 0) == 0 is a starts-with test: "Select a Text file" matches the prefix
        // "Select".
        const bool same = prefix ? std::string(name).rfind(title, 0) == 0 : title == name;
        XFree(name);
        if (same) {
            found = w;
            break;
        }
    }
    return found;
}

// Looks among the root's direct children for a viewable override-redirect window wider and taller
// than 20 pixels, the kind a menu or pop-up shows; the window manager's frames are not
// override-redirect. The search stops at the first one found.
bool X11Session::popup_shown()
{
    // A menu that closes meanwhile is gone before its attributes are read: that error only says it is not shown.
    const WindowsMayGo may_go(dpy_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes a{};
        shown = XGetWindowAttributes(dpy_, children[i], &a) && a.override_redirect && a.map_state == IsViewable &&
                a.width > 20 && a.height > 20;
    }
    // XQueryTree allocates the list of children, and XFree releases it.
    if (children)
        XFree(children);
    return shown;
}

// Waits until popup_shown sees a pop-up or limit passes.
bool X11Session::wait_popup(std::chrono::seconds limit)
{
    return wait_until([&] { return popup_shown(); }, limit);
}

// Checks every 50 ms, draining the connection's events in between so its queue does not grow while
// nobody reads it. The check comes before the deadline test, so a condition true at the last look
// still gives true.
bool X11Session::wait_until(const std::function<bool()>& check, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!check()) {
        if (Clock::now() >= deadline)
            return false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The strip counts as docked when its height is at most 300, its left edge lies within 8 pixels of
// the client's, and its top is at or below the client's bottom. A client at y 100 and 500 high
// needs the strip at y 600 or lower. x, y, width and height keep the strip's last rectangle even
// when the wait fails.
bool X11Session::wait_docked_below(unsigned long strip, unsigned long client, int& x, int& y, int& width,
                                   int& height, std::chrono::seconds limit)
{
    int cx = 0, cy = 0, cw = 0, ch = 0;
    return wait_until(
        [&] {
            return window_rect(strip, x, y, width, height) && window_rect(client, cx, cy, cw, ch) && height <= 300 &&
                   std::abs(x - cx) <= 8 && y >= cy + ch;
        },
        limit);
}

// Copies the whole screen into a QImage pixel by pixel and saves it as PNG. The lower 24 bits of
// each pixel are used as its colour, which suits the 24-bit screen start_server asks for; false
// when the root cannot be read.
bool X11Session::save_screen(const std::string& path)
{
    const Window root = DefaultRootWindow(dpy_);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy_, root, &a))
        return false;
    XImage* image = XGetImage(dpy_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    QImage shot(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shot.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return shot.save(QString::fromStdString(path), "PNG");
}

// Waits for the outside program to end, up to limit.
bool X11Session::wait_outside_exit(std::chrono::seconds limit)
{
    return wait_ended(outside_, limit);
}

// Sends signal_number to quillex and waits up to limit for it to end; false when it is still
// running then.
bool X11Session::end_quillex(int signal_number, std::chrono::seconds limit)
{
    ::kill(quillex_.pid(), signal_number);
    return wait_ended(quillex_, limit);
}

// Asks the window manager to close window through _NET_CLOSE_WINDOW. What the program does then is
// up to the program.
void X11Session::close_window(unsigned long window)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(dpy_, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // asked for by a pager or a person's tool
    XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy_);
}

// status is -1 until quillex has ended, and stays -1 when a signal ended it.
bool X11Session::wait_quillex_exit(int& status, std::chrono::seconds limit)
{
    status = -1;
    return wait_ended(quillex_, limit, &status);
}

bool X11Session::end_server(std::chrono::seconds limit)
{
    // The test's own connection goes first, so that nothing of the test touches the server as it goes.
    if (dpy_)
        XCloseDisplay(dpy_);
    // dpy_ is cleared so the destructor does not close the connection a second time.
    dpy_ = nullptr;
    ::kill(server_.pid(), SIGTERM);
    return wait_ended(server_, limit);
}

// Types text as a person would, pace_ms apart, optionally with rollover, a random spread added to
// each pause, and Shift pressed ahead of a shifted key. Some control bytes stand for keys: '\n' is
// Return, '\r' keypad Enter, '\b' BackSpace, 0x01 Shift+BackSpace, 0x03 Ctrl+BackSpace, 0x04
// Alt+BackSpace, 0x18 Ctrl+A, 0x1e Escape and 0x1f Caps Lock. 0x1c presses Ctrl and 0x1d releases
// it, so it is held over the keys typed in between.
void X11Session::type_paced(bool person, const std::string& text, int pace_ms, bool rollover, int spread_ms,
                            bool shift_ahead)
{
    bool unused = false;
    const unsigned shift = keycode_of(XK_Shift_L, unused);
    const unsigned ctrl = keycode_of(XK_Control_L, unused);
    const unsigned alt = keycode_of(XK_Alt_L, unused);
    // keys, held_with and ctrl_alone run in parallel, with one entry for each byte of text.
    std::vector<std::pair<unsigned, bool>> keys;
    std::vector<unsigned> held_with;  // a Ctrl or an Alt around the key
    std::vector<int> ctrl_alone;  // 1: Ctrl goes down here, 2: Ctrl comes up here
    for (unsigned char c : text) {
        if (c == '\x1c' || c == '\x1d') {
            keys.emplace_back(ctrl, false);
            held_with.push_back(0);
            ctrl_alone.push_back(c == '\x1c' ? 1 : 2);
            continue;
        }
        ctrl_alone.push_back(0);
        const unsigned long keysym = c == '\n'   ? XK_Return
                                     : c == '\r' ? XK_KP_Enter
                                     : c == '\b' || c == '\x01' || c == '\x03' || c == '\x04' ? XK_BackSpace
                                     : c == '\x18'                                           ? XK_a
                                     : c == '\x1e'                                           ? XK_Escape
                                     : c == '\x1f'                                           ? XK_Caps_Lock
                                                                                         : c;
        bool shifted = false;
        const unsigned kc = keycode_of(keysym, shifted);
        // 0x01 is BackSpace forced to take Shift, though BackSpace is found at level 0.
        shifted = shifted || c == '\x01';
        keys.emplace_back(kc, shifted);
        held_with.push_back(c == '\x03' || c == '\x18' ? ctrl : c == '\x04' ? alt : 0);
    }
    unsigned up_next = 0;  // the key still down (rollover)
    bool shift_down = false;  // pressed ahead of its key
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& [kc, shifted] = keys[i];
        // A Ctrl press or release first lets the rolled-over key up, so only Ctrl changes at that
        // moment.
        if (ctrl_alone[i]) {
            // Held over the keys between its press and its release, each at the pace.
            if (up_next)
                send_key(person, up_next, false);
            up_next = 0;
            send_key(person, kc, ctrl_alone[i] == 1);
            XSync(dpy_, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(pace_ms));
            continue;
        }
        // A shifted key and the one after it are not rolled over (the Shift would shift both).
        if (up_next && (shifted || kc == up_next)) {
            send_key(person, up_next, false);
            up_next = 0;
        }
        const unsigned with = held_with[i];
        // A key held with Ctrl or Alt lets the previous key up first, so the modifier applies to
        // that key alone.
        if (with && up_next) {
            send_key(person, up_next, false);
            up_next = 0;
        }
        if (with)
            send_key(person, with, true);
        // shift_down means Shift already went down during the pause after the previous key, so it
        // is not pressed again.
        if (shifted && !shift_down)
            send_key(person, shift, true);
        shift_down = false;
        send_key(person, kc, true);
        // In rollover the new key goes down before the previous comes up: for "ab", a goes down,
        // then after the pause b goes down and a comes up, and b comes up only after the next key
        // or at the end.
        if (up_next)
            send_key(person, up_next, false);
        up_next = 0;
        // Only keys with neither Shift nor Ctrl or Alt are left down for rollover; every other key
        // comes up at once, with its modifiers after it.
        if (rollover && !shifted && !with) {
            up_next = kc;
        } else {
            send_key(person, kc, false);
            if (shifted)
                send_key(person, shift, false);
            if (with)
                send_key(person, with, false);
        }
        // With shift_ahead, Shift goes down during the pause before a shifted key, but only when
        // no key is left down for rollover.
        if (shift_ahead && !up_next && i + 1 < keys.size() && keys[i + 1].second) {
            send_key(person, shift, true);
            shift_down = true;
        }
        int pause = pace_ms;
        if (spread_ms > 0) {
            // A linear congruential step. pace_random_ lives on in the session, so the spread goes
            // on from call to call; each pause is pace_ms plus 0 to spread_ms, so with pace 20 and
            // spread 10 it runs from 20 to 30 ms.
            pace_random_ = pace_random_ * 1664525u + 1013904223u;
            pause += static_cast<int>((pace_random_ >> 8) % static_cast<std::uint32_t>(spread_ms + 1));
        }
        // The pause begins once the server has taken the key: on a loaded machine the server would otherwise read
        // keys sent apart in one go and stamp them with one millisecond, which no typist's keys share (a client
        // can take the second of two such presses of one key for the server's repeat and drop it).
        XSync(dpy_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    // The last rolled-over key comes up at the end, with no pause after it.
    if (up_next)
        send_key(person, up_next, false);
}

// Turns the server's key auto-repeat on or off for the whole keyboard; the XSync makes the change
// happen before the next key goes out.
void X11Session::auto_repeat(bool on)
{
    XKeyboardControl control{};
    control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
    XChangeKeyboardControl(dpy_, KBAutoRepeatMode, &control);
    XSync(dpy_, False);
}

// Tries an active grab of the whole keyboard on the root. The answer is true only for GrabSuccess,
// which another client's active keyboard grab prevents, and a successful grab is released at once.
bool X11Session::keyboard_grabbable()
{
    const int status = XGrabKeyboard(dpy_, DefaultRootWindow(dpy_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (status == GrabSuccess)
        XUngrabKeyboard(dpy_, CurrentTime);
    XSync(dpy_, False);
    return status == GrabSuccess;
}

// Clicks 20 pixels in from the window's bottom-right corner.
void X11Session::click_in(unsigned long window)
{
    XWindowAttributes a{};
    XGetWindowAttributes(dpy_, window, &a);
    click_at(window, a.width - 20, a.height - 20);
}

// Turns window coordinates into root coordinates, moves the core pointer there (screen -1 is the
// pointer's current screen) and presses and releases button, all in one flush.
void X11Session::click_at(unsigned long window, int at_x, int at_y, unsigned button)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), at_x, at_y, &x, &y, &child);
    XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
    XFlush(dpy_);
}

// x and y are the root coordinates of the window's own origin, inside any window manager frame;
// width and height are the window's own, without the frame. The answer is false when the window
// cannot be read.
bool X11Session::window_rect(unsigned long window, int& x, int& y, int& width, int& height)
{
    XWindowAttributes a{};
    Window child = 0;
    if (!XGetWindowAttributes(dpy_, window, &a) ||
        !XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child))
        return false;
    width = a.width;
    height = a.height;
    return true;
}

// Adds a master keyboard and pointer named "person" through XInput 2. The server names the new
// devices "person keyboard" and "person pointer", with "person XTEST keyboard" and "person XTEST
// pointer" attached to them, and the devices are found by those names. The person's keys then go
// through its own XTEST keyboard, apart from the core keyboard's state.
bool X11Session::add_person(unsigned long window, std::string& error)
{
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = const_cast<char*>("person");
    add.send_core = True;
    add.enable = True;
    XIChangeHierarchy(dpy_, reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(dpy_, False);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(dpy_, XIAllDevices, &count);
    int keyboard = 0, typing = 0, pointing = 0;
    for (int i = 0; i < count; ++i) {
        const std::string name = devices[i].name;
        if (name == "person keyboard")
            keyboard = devices[i].deviceid;
        else if (name == "person XTEST keyboard")
            typing = devices[i].deviceid;
        else if (name == "person pointer")
            person_master_pointer_ = devices[i].deviceid;
        else if (name == "person XTEST pointer")
            pointing = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    if (!keyboard || !typing || !pointing || !person_master_pointer_) {
        error = "the server made no person keyboard and pointer (XInput 2)";
        return false;
    }
    // person_keyboard_ is the person's XTEST keyboard. It is opened as an XInput 1 device because
    // XTestFakeDeviceKeyEvent takes one.
    person_keyboard_ = typing;
    person_device_ = XOpenDevice(dpy_, static_cast<XID>(typing));
    person_pointer_device_ = XOpenDevice(dpy_, static_cast<XID>(pointing));
    if (!person_device_ || !person_pointer_device_) {
        error = "the person's XTEST keyboard or pointer cannot be opened";
        return false;
    }
    // The person's master keyboard gets its own focus on window, apart from the core keyboard's
    // focus.
    XISetFocus(dpy_, keyboard, window, CurrentTime);
    XSync(dpy_, False);
    return true;
}

// Points person_device_ at a keyboard attached to the virtual core keyboard whose name holds no
// "XTEST", so later "person" keys come from the core master's own keyboard rather than its XTEST
// one.
bool X11Session::type_on_core_keyboard(std::string& error)
{
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(dpy_, XIAllDevices, &count);
    int core_keyboard = 0, keyboard = 0;
    for (int i = 0; i < count; ++i) {
        if (std::string(devices[i].name) == "Virtual core keyboard")
            core_keyboard = devices[i].deviceid;
    }
    // The first pass finds the core master's id, which this pass needs. When several keyboards
    // fit, the last one listed is taken.
    for (int i = 0; i < count; ++i) {
        const std::string name = devices[i].name;
        if (devices[i].use == XISlaveKeyboard && devices[i].attachment == core_keyboard &&
            name.find("XTEST") == std::string::npos)
            keyboard = devices[i].deviceid;
    }
    XIFreeDeviceInfo(devices);
    if (!keyboard) {
        error = "the server has no keyboard of its own besides its XTEST keyboard";
        return false;
    }
    // An earlier person device is closed first, so its handle is not lost.
    if (person_device_)
        XCloseDevice(dpy_, static_cast<XDevice*>(person_device_));
    person_device_ = XOpenDevice(dpy_, static_cast<XID>(keyboard));
    person_keyboard_ = keyboard;
    if (!person_device_) {
        error = "the server's keyboard cannot be opened";
        return false;
    }
    return true;
}

// Moves the person's pointer to root position x, y as an absolute motion, first axis 0, and waits
// until the server has taken it.
void X11Session::person_move(int x, int y)
{
    int axes[2] = {x, y};
    XTestFakeDeviceMotionEvent(dpy_, static_cast<XDevice*>(person_pointer_device_), False, 0, axes, 2, CurrentTime);
    XSync(dpy_, False);
}

// Asks for window to move and waits until its origin reaches at least x and y. Only the top-left
// corner is checked; false when limit passes first.
bool X11Session::move_window(unsigned long window, int x, int y, std::chrono::seconds limit)
{
    XMoveWindow(dpy_, window, x, y);
    XFlush(dpy_);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        int at_x = 0, at_y = 0;
        Window child = 0;
        XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &at_x, &at_y, &child);
        if (at_x >= x && at_y >= y)  // the frame's border and title bar may lie between
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// True when the two windows' rectangles, in root coordinates, do not overlap. Touching edges count
// as apart: a window at x 0 and 100 wide, and another at x 100, are apart.
bool X11Session::windows_apart(unsigned long a, unsigned long b)
{
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    auto box = [&](unsigned long w) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(dpy_, w, &attributes);
        Box r;
        Window child = 0;
        XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &r.x, &r.y, &child);
        r.w = attributes.width;
        r.h = attributes.height;
        return r;
    };
    const Box p = box(a), q = box(b);
    return p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
}

// Moves the person's pointer to the window position and clicks its button 1, all in one flush.
void X11Session::person_click_at(unsigned long window, int at_x, int at_y)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), at_x, at_y, &x, &y, &child);
    person_move(x, y);
    auto* pointer = static_cast<XDevice*>(person_pointer_device_);
    XTestFakeDeviceButtonEvent(dpy_, pointer, 1, True, nullptr, 0, CurrentTime);
    XTestFakeDeviceButtonEvent(dpy_, pointer, 1, False, nullptr, 0, CurrentTime);
    XFlush(dpy_);
}

// The person master pointer's root position, or -1, -1 when it cannot be queried. XIQueryPointer
// allocates buttons.mask, which is freed here.
void X11Session::person_pointer(int& x, int& y)
{
    Window root = 0, child = 0;
    double rx = 0, ry = 0, wx = 0, wy = 0;
    XIButtonState buttons{};
    XIModifierState modifiers{};
    XIGroupState group{};
    x = y = -1;
    if (XIQueryPointer(dpy_, person_master_pointer_, DefaultRootWindow(dpy_), &root, &child, &rx, &ry, &wx, &wy,
                       &buttons, &modifiers, &group)) {
        x = static_cast<int>(rx);
        y = static_cast<int>(ry);
    }
    if (buttons.mask)
        XFree(buttons.mask);
}

// True while a modifier key is down; other keys are ignored.
bool X11Session::modifier_down()
{
    return key_down(false);
}

// Names of the keys down at the server for failure messages, from keycodes 8 to 255. Names come
// from group 0, level 0, and a key with no symbol shows as "#" followed by its keycode.
std::string X11Session::keys_down()
{
    char keys[32];
    XQueryKeymap(dpy_, keys);
    std::string names;
    for (int kc = 8; kc < 256; ++kc) {
        // Keycode kc is bit kc % 8 of byte kc / 8: keycode 50 is bit 2 of byte 6.
        if (!(keys[kc / 8] & (1 << (kc % 8))))
            continue;
        const KeySym sym = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(kc), 0, 0);
        const char* name = sym ? XKeysymToString(sym) : nullptr;
        names += (names.empty() ? "" : " ") + (name ? std::string(name) : "#" + std::to_string(kc));
    }
    return names;
}

// With all, any key down in the core keymap counts. Without it, only keycodes in the core modifier
// map count. In both cases, the modifier state of every master keyboard counts as well.
bool X11Session::key_down(bool all)
{
    char keys[32];
    XQueryKeymap(dpy_, keys);
    bool down = false;
    // Keys of no symbol too: quillex's marker and fence keys go down and up at once.
    for (int kc = 8; all && kc < 256; ++kc) {
        if (keys[kc / 8] & (1 << (kc % 8)))
            down = true;
    }
    XModifierKeymap* map = XGetModifierMapping(dpy_);
    // modifiermap holds 8 rows of max_keypermod keycodes, one row per modifier; a 0 is an empty
    // slot.
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
        const KeyCode kc = map->modifiermap[i];
        if (kc && (keys[kc / 8] & (1 << (kc % 8))))
            down = true;
    }
    XFreeModifiermap(map);
    // Each master keyboard keeps its own state (the person's among them).
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(dpy_, XIAllMasterDevices, &count);
    for (int i = 0; i < count; ++i) {
        if (devices[i].use != XIMasterPointer)
            continue;
        Window root = 0, child = 0;
        double rx = 0, ry = 0, wx = 0, wy = 0;
        XIButtonState buttons{};
        XIModifierState modifiers{};
        XIGroupState group{};
        if (XIQueryPointer(dpy_, devices[i].deviceid, DefaultRootWindow(dpy_), &root, &child, &rx, &ry, &wx, &wy,
                           &buttons, &modifiers, &group)) {
            // Only the base state's Shift, Control, Mod1 and Mod4 count; Lock and Mod2, Mod3 and
            // Mod5 are left out.
            if (modifiers.base & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask))
                down = true;
        }
        if (buttons.mask)
            XFree(buttons.mask);
    }
    XIFreeDeviceInfo(devices);
    return down;
}

bool X11Session::wait_no_modifier_down(std::chrono::seconds limit)
{
    return wait_keys(false, limit);
}

bool X11Session::wait_no_key_down(std::chrono::seconds limit)
{
    return wait_keys(true, limit);
}

// Selects raw key presses and releases from every device on the root, so any key change anywhere
// wakes the loop. key_down is then asked again after each wake, until nothing is down or limit
// passes. The selection stays in place after this returns.
bool X11Session::wait_keys(bool all, std::chrono::seconds limit)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllDevices, sizeof bits, bits};
    XISelectEvents(dpy_, DefaultRootWindow(dpy_), &mask, 1);
    XSync(dpy_, False);
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (!key_down(all))
            return true;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        // false when the deadline passes with no event and a key still down.
        if (!XPending(dpy_) && ::poll(&p, 1, remaining_ms(deadline)) <= 0)
            return false;
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
        }
    }
}

// True when a KEY line with exactly this combination has been taken from the client so far.
bool X11Session::client_got_key(const std::string& combination) const
{
    return std::find(client_keys_.begin(), client_keys_.end(), combination) != client_keys_.end();
}

// The client's keys without those whose last '+'-separated part is a bare modifier:
// "Control+Shift" is left out, "Control+a" is kept.
std::vector<std::string> X11Session::client_keys() const
{
    std::vector<std::string> keys;
    for (const std::string& k : client_keys_) {
        const std::string last = k.substr(k.rfind('+') == std::string::npos ? 0 : k.rfind('+') + 1);
        if (last != "Control" && last != "Shift" && last != "Alt" && last != "Meta")
            keys.push_back(k);
    }
    return keys;
}

// Runs the context reader with the session's environment and returns all its lines. The answer is
// empty when it cannot start or exits with a status other than 0.
std::string X11Session::client_context()
{
    Child reader;
    // The reader opens the map of this session's quillex: its runtime folder and display name the map.
    if (!reader.start({built_ + "/../tests/client_context_reader", "Loomcraft.QX700.CLIENTCTXT.Map"}, environment(),
                      false))
        return {};
    std::string out, line;
    while (reader.next_line(line, Clock::now() + std::chrono::seconds(60)))
        out += line + "\n";
    return reader.wait_exit() == 0 ? out : std::string();
}

// Takes every line already waiting into quillex_lines_, so later counts miss none, and returns
// quillex's transcript with the client's after it, for failure messages.
std::string X11Session::quillex_output()
{
    std::string line;
    while (quillex_.next_line(line, Clock::now()))
        quillex_lines_.push_back(line);
    return quillex_.transcript() + "client:\n" + client_.transcript();
}

// Shrinks quillex's output pipe to 4096 bytes, so that quillex soon stops on a full pipe, or gives
// it 1 MiB again.
void X11Session::choke_quillex_output(bool choked)
{
    if (choked)
        quillex_output();  // a pipe that holds more than the new size cannot shrink
    quillex_.set_pipe_size(choked ? 4096 : 1 << 20);
}

// TEXT replaces the client's whole text with its decoded bytes; KEY adds a combination; FOCUS sets
// the focus flag. Other lines are ignored.
void X11Session::take_client_line(const std::string& line)
{
    if (line.rfind("TEXT ", 0) == 0)
        client_text_ = hex_decode(line.substr(5));
    else if (line.rfind("KEY ", 0) == 0)
        client_keys_.push_back(line.substr(4));
    else if (line.rfind("FOCUS ", 0) == 0)
        client_focused_ = line == "FOCUS 1";
}

// Asks the CLIPBOARD owner for UTF8_STRING, delivered into a property on a 1 by 1 window made for
// this, and waits up to limit for SelectionNotify. A property of None (no owner, or a refusal) or
// a timeout gives an empty text.
std::string X11Session::clipboard_text(std::chrono::seconds limit)
{
    const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(dpy_, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
    const Atom into = XInternAtom(dpy_, "QX_TEST_CLIPBOARD", False);
    XConvertSelection(dpy_, clipboard, utf8, into, w, CurrentTime);
    XFlush(dpy_);
    const auto deadline = Clock::now() + limit;
    std::string text;
    for (;;) {
        XEvent e;
        if (XCheckTypedWindowEvent(dpy_, w, SelectionNotify, &e)) {
            if (e.xselection.property == None)
                break;
            Atom type = 0;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy_, w, into, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success &&
                data) {
                // The property is deleted as it is read, because the delete argument is True. Up
                // to 1 << 24 four-byte units are read in one go.
                text.assign(reinterpret_cast<const char*>(data), count);
                XFree(data);
            }
            break;
        }
        if (Clock::now() >= deadline)
            break;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        ::poll(&p, 1, std::min(remaining_ms(deadline), 100));
        // XPending reads what has arrived into Xlib's queue, so XCheckTypedWindowEvent finds the
        // reply on the next round.
        XPending(dpy_);
    }
    XDestroyWindow(dpy_, w);
    XFlush(dpy_);
    return text;
}

// The second client's latest TEXT report, taken from lines already waiting. Its other lines are
// dropped.
std::string X11Session::other_client_text()
{
    std::string line;
    while (other_client_.next_line(line, Clock::now())) {
        if (line.rfind("TEXT ", 0) == 0)
            other_client_text_ = hex_decode(line.substr(5));
    }
    return other_client_text_;
}

// Reads client lines until a KEY line with combination has arrived or limit passes. Lines of other
// kinds are taken on the way.
bool X11Session::wait_client_key(const std::string& combination, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::string line;
    while (!client_got_key(combination) && client_.next_line(line, deadline))
        take_client_line(line);
    return client_got_key(combination);
}

std::string X11Session::wait_text(const std::string& expected, std::chrono::seconds limit)
{
    return wait_text_until([&expected](const std::string& text) { return text == expected; }, limit);
}

// Returns the client's last text even when done never held, so the caller compares it and can show
// it. A done that already holds returns at once.
std::string X11Session::wait_text_until(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    std::string line;
    while (!done(client_text_) && client_.next_line(line, deadline))
        take_client_line(line);
    return client_text_;
}

// Reads one quillex line and keeps it, so it counts for later waits.
bool X11Session::next_quillex_line(std::string& line, Clock::time_point deadline)
{
    if (!quillex_.next_line(line, deadline))
        return false;
    quillex_lines_.push_back(line);
    return true;
}

// Counts matching lines over all kept lines, including those kept before this call: with one
// matching line already kept, a count of 2 waits for one more.
bool X11Session::wait_quillex_lines(const std::string& prefix, std::size_t count, std::chrono::seconds limit)
{
    auto seen = [&] {
        return static_cast<std::size_t>(std::count_if(quillex_lines_.begin(), quillex_lines_.end(),
                                                      [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    };
    const auto deadline = Clock::now() + limit;
    std::string line;
    while (seen() < count && quillex_.next_line(line, deadline))
        quillex_lines_.push_back(line);
    return seen() >= count;
}

}  // namespace qxtest
