#pragma once
// An X11 session of the test's own: an Xvfb server on a display number it chose itself (never a person's
// display), openbox as the window manager, the text client (tests/tools/text_client) in a process of its own,
// and the real quillex with an installation made for the test. Every wait is on a condition (a line from a
// child, an X property) with a generous limit, so a loaded machine only makes it slower.
#include "support/child_process.h"
#include "support/temp_installation.h"


#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;  // Xlib's, kept out of the tests' own headers (its macros clash with gtest's)

namespace qxtest {

class X11Session {
public:
    X11Session();
    ~X11Session();

    // Each step reports why it failed in `error`.
    bool start_server(std::string& error);
    // The screen's size for the next `start_server` (1280x800 unless set).
    void set_screen_size(int width, int height) { screen_size_ = std::to_string(width) + "x" + std::to_string(height); }
    bool start_window_manager(std::string& error);
    // Gives the server another keyboard layout (setxkbmap), as a person switching layouts does.
    bool set_layout(const std::string& layout, const std::string& variant, std::string& error);
    // Makes another group of the server's keymap the active one (a layout switch within "us,de").
    void lock_group(int group);
    // Whether another client (quillex) grabs the key of `keysym` in the active group with exactly these modifiers
    // (Shift, Control, Alt keysyms) on the root window: the test's own grab of it is then refused.
    bool key_grabbed_elsewhere(unsigned long keysym, const std::vector<unsigned long>& modifiers);
    // Waits for a line of quillex's standard error starting with `prefix`, among the lines not read yet; the line
    // in `line`.
    bool wait_quillex_line(const std::string& prefix, std::string& line,
                           std::chrono::seconds limit = std::chrono::seconds(60));
    // Starts the text client; its X window id. Without a window manager it waits only for the window.
    bool start_client(const std::string& title, unsigned long& window, std::string& error);
    // Starts a second text client from a copy of its program named `program` (so its executable and its window
    // class differ from the first one's); its X window id.
    bool start_other_client(const std::string& program, const std::string& title, unsigned long& window,
                            std::string& error);
    // The four names of the client context as another program reads them: top executable and class, focus
    // executable and class (one per line); empty when no quillex holds the map.
    std::string client_context();
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Writes a glossary of `pairs` (short form, expansion; Windows-1252) in the installation; its path.
    std::string write_glossary(const std::string& name, const Pairs& pairs, const Pairs& words = {});
    // Writes a setting of the data root's UserPref.ini or the program folder's TechPref.ini before the start.
    void user_pref(const std::string& section, const std::string& key, const std::string& value);
    void tech_pref(const std::string& section, const std::string& key, const std::string& value);
    // A setting of the main settings file, which `start_quillex` writes ([Special Keys] and the like).
    // A second key of a section joins the first (the program reads the first section of a name only).
    void main_pref(const std::string& section, const std::string& key, const std::string& value)
    {
        const std::string header = "[" + section + "]\r\n";
        const auto at = main_settings_.find(header);
        if (at == std::string::npos)
            main_settings_ += header + key + "=" + value + "\r\n";
        else
            main_settings_.insert(at + header.size(), key + "=" + value + "\r\n");
    }
    // The singles glossary quillex starts with (a glossary's path).
    void set_singles(const std::string& path) { singles_ = path; }
    // Starts quillex with these glossaries active (the current one named) and waits until its main window is up.
    bool start_quillex(const std::vector<std::string>& glossaries, const std::string& current, std::string& error);
    // The same with one glossary "General" of `pairs`.
    bool start_quillex(const Pairs& pairs, std::string& error);
    // Sets (or, empty, removes) a variable of the environment quillex and the clients start with.
    void set_environment(const std::string& name, const std::string& value) { extra_environment_[name] = value; }
    // quillex's main window, the one in front when it had started (its full-screen editor, unless it starts in
    // the lower layout).
    unsigned long quillex_window() const { return quillex_window_; }
    // quillex's process id (-1 before it started).
    int quillex_pid() const { return quillex_.pid(); }
    // Makes the window the active one and waits until quillex has taken it as its foreground.
    bool activate(unsigned long window, std::string& error);
    // Arguments of quillex's command line for the next `start_quillex` ("/W": the lower layout).
    void set_quillex_arguments(const std::vector<std::string>& args) { quillex_args_ = args; }
    // Starts quillex once more, as a person does from a terminal while it runs, and waits until that start has
    // ended: its exit status (-1 when it did not end within the limit), and what it wrote to its standard error.
    int start_quillex_again(std::chrono::seconds limit = std::chrono::seconds(60), std::string* said = nullptr);
    // Minimises a window as a person does (ICCCM WM_CHANGE_STATE to the window manager) and waits until the
    // window manager shows it minimised.
    bool minimise(unsigned long window, std::string& error);
    // Whether the window manager shows the window minimised (_NET_WM_STATE_HIDDEN).
    bool minimised(unsigned long window);
    // Whether the window manager stacks `upper` above `lower` (_NET_CLIENT_LIST_STACKING; false while either is
    // missing from it).
    bool stacked_above(unsigned long upper, unsigned long lower);
    // The window manager's active window (0: none).
    unsigned long active_window();
    // The window manager's client of this title (WM_NAME), 0 when it lists none.
    unsigned long window_titled(const std::string& title);
    // The same for the first client whose title begins with `prefix` ("Glossary Viewer - ...").
    unsigned long window_titled_from(const std::string& prefix);
    // Whether a pop-up (a menu: an unmanaged top-level window) is on the screen now.
    bool popup_shown();
    // Waits until a pop-up is on the screen.
    bool wait_popup(std::chrono::seconds limit = std::chrono::seconds(30));
    // Waits until `check` holds, looking again every little while; false at the limit.
    bool wait_until(const std::function<bool()>& check, std::chrono::seconds limit = std::chrono::seconds(60));
    // Saves the whole screen as a PNG file; false when it cannot be read or written.
    bool save_screen(const std::string& path);

    // Starts a program nobody here wrote (xterm, an editor) with the session's environment, and waits until the
    // window manager lists a window of `window_class` (its WM_CLASS class); its X window id.
    bool start_outside(const std::vector<std::string>& argv, const std::string& window_class, unsigned long& window,
                       std::string& error);
    // Waits until the window manager's active window is `window`.
    bool wait_active(unsigned long window, std::chrono::seconds limit = std::chrono::seconds(60));
    // Waits until the window manager's active window has this title (WM_NAME).
    bool wait_active_titled(const std::string& title, std::chrono::seconds limit = std::chrono::seconds(60));
    // The process of the program started by `start_outside`.
    int outside_pid() const { return outside_.pid(); }
    // Waits until the program started by `start_outside` has ended; false at the limit.
    bool wait_outside_exit(std::chrono::seconds limit = std::chrono::seconds(60));
    // Sends quillex the signal and waits until it has ended; false at the limit.
    bool end_quillex(int signal_number, std::chrono::seconds limit = std::chrono::seconds(60));
    // Asks the window manager to close the window, as Alt+F4 or the title bar's close button does.
    void close_window(unsigned long window);
    // Waits until quillex has ended; its exit status in `status` (-1 when it did not exit, a signal ended it).
    bool wait_quillex_exit(int& status, std::chrono::seconds limit = std::chrono::seconds(60));
    // Ends the X server as a logout or a crash of the display server does (SIGTERM), and waits until it has gone.
    bool end_server(std::chrono::seconds limit = std::chrono::seconds(60));
    // Types text at a typist's pace: each key pressed `pace_ms` after the last, on the server's own XTEST keyboard
    // (as xdotool types) or the person's. With `rollover` each key goes down before the last one comes up, as a
    // quick typist's do. "\n" is Return, "\r" the keypad's Enter, "\b" BackSpace, "\x01" Shift+BackSpace, "\x03" Ctrl+BackSpace,
    // "\x04" Alt+BackSpace, "\x18" Ctrl+A, "\x1c" Ctrl down and "\x1d" Ctrl up (held over the keys between),
    // "\x1e" Escape, "\x1f" CapsLock. With a `spread`, each pause is longer by up to that many milliseconds, drawn
    // at random (a person's uneven pace, an auto-typer's bursts).
    // With `shift_ahead` the Shift of a shifted key goes down as the key before it comes up, before the pause.
    void type_paced(bool person, const std::string& text, int pace_ms, bool rollover, int spread_ms = 0,
                    bool shift_ahead = false);
    // Whether another client can grab the keyboard now (no client holds it).
    bool keyboard_grabbable();

    // Types ASCII text as a person would (XTEST, key by key, Shift where the key needs it).
    void type(const std::string& text) { type_on(false, text); }
    // Presses and releases the key of a key symbol, with the modifiers' key symbols held around it.
    void press(unsigned long keysym, const std::vector<unsigned long>& modifiers = {})
    {
        press_on(false, keysym, modifiers);
    }
    // Clicks the left button near the bottom right corner of the window (past the end of a text).
    void click_in(unsigned long window);
    // Clicks a button (1 the left one, 3 the right one) at a point of the window.
    void click_at(unsigned long window, int x, int y, unsigned button = 1);
    // The window's place on the screen and its size; false when it is gone.
    bool window_rect(unsigned long window, int& x, int& y, int& width, int& height);
    // Waits until quillex's strip `strip` stands docked below `client` (its left edge at the client's, just below
    // it); the strip's place and size. False at the limit.
    bool wait_docked_below(unsigned long strip, unsigned long client, int& x, int& y, int& width, int& height,
                           std::chrono::seconds limit = std::chrono::seconds(60));
    // Holds a key down or lets it go (a modifier held across other keys).
    void key(unsigned long keysym, bool down) { key_on(false, keysym, down); }
    // A key by its keycode, down or up, on the server's own XTEST keyboard or the person's, written at once.
    void keycode_key(bool person, unsigned keycode, bool down) { send_key(person, keycode, down); }
    // The keycode of a key symbol in the active group.
    unsigned keycode(unsigned long keysym)
    {
        bool shifted = false;
        return keycode_of(keysym, shifted);
    }
    // Turns the server's repeat of held keys on or off, for every keyboard (a key held for as long as a test
    // waits would otherwise be repeated on a slow machine).
    void auto_repeat(bool on);
    // A second master keyboard and pointer ("person"), whose XTEST keyboard types into `window` from then on:
    // the test's stand-in for a person's own keyboard, which quillex holds during an output.
    bool add_person(unsigned long window, std::string& error);
    // The person types from now on on the server's own keyboard device (Xvfb's, a slave of the server's master
    // keyboard as a physical keyboard is, typed through XTEST), beside the XTEST keyboard quillex types on.
    bool type_on_core_keyboard(std::string& error);
    // The device id of the person's keyboard (their XTEST keyboard), once added.
    int person_keyboard() const { return person_keyboard_; }
    // The same as `type`, `press` and `key`, on the person's keyboard.
    void person_type(const std::string& text) { type_on(true, text); }
    // Types on the person's keyboard at a steady pace: after each key, `round_trips` round trips to the server.
    void person_type_steadily(const std::string& text, int round_trips) { type_on(true, text, round_trips); }
    void person_press(unsigned long keysym, const std::vector<unsigned long>& modifiers = {})
    {
        press_on(true, keysym, modifiers);
    }
    void person_key(unsigned long keysym, bool down) { key_on(true, keysym, down); }
    // Lets go of a key the person holds and presses it again in one write: the server takes both before any
    // other client's request, as a typist's key pressed again a fraction of a millisecond after its release.
    void person_key_again(unsigned long keysym);
    // Moves the person's pointer (through its XTEST pointer) to a point of the screen.
    void person_move(int x, int y);
    // Moves a top-level window (through the window manager) and waits until it has moved; false at the limit.
    bool move_window(unsigned long window, int x, int y, std::chrono::seconds limit = std::chrono::seconds(20));
    // Whether the two windows share no point of the screen (a click in one cannot land in the other).
    bool windows_apart(unsigned long a, unsigned long b);
    // Clicks the left button of the person's pointer at a point of the window.
    void person_click_at(unsigned long window, int x, int y);
    // Where the person's pointer is now.
    void person_pointer(int& x, int& y);
    // Whether any modifier is down on the server: in its key map, or in any master keyboard's state.
    bool modifier_down();
    // Waits until no modifier is down (each key any keyboard presses or lets go looks again); false at the limit.
    bool wait_no_modifier_down(std::chrono::seconds limit = std::chrono::seconds(60));
    // The same for every key: none down in the server's key map, no modifier in any master keyboard's state.
    bool wait_no_key_down(std::chrono::seconds limit = std::chrono::seconds(60));
    // The names of the keys down in the server's key map (for failure messages).
    std::string keys_down();
    // Whether the client reported the key combination (Qt's portable text, "Ctrl+1") since it started.
    bool client_got_key(const std::string& combination) const;
    // The key combinations the client reported so far, lone modifiers left out ("Ctrl+1", not "Ctrl+Control").
    std::vector<std::string> client_keys() const;
    // Waits until the client reports the key combination (Qt's portable text, "Ctrl+A").
    bool wait_client_key(const std::string& combination, std::chrono::seconds limit = std::chrono::seconds(60));
    // The clipboard's text (UTF-8) as its owner hands it over; empty when none comes within the limit.
    std::string clipboard_text(std::chrono::seconds limit = std::chrono::seconds(20));
    // The second text client's text (UTF-8), as it last reported it.
    std::string other_client_text();
    // Waits until the client's text is `expected` (UTF-8); answers the last text it reported.
    std::string wait_text(const std::string& expected, std::chrono::seconds limit = std::chrono::seconds(60));
    // Waits until the client's text (UTF-8) satisfies `done`; answers the last text it reported.
    std::string wait_text_until(const std::function<bool(const std::string&)>& done,
                                std::chrono::seconds limit = std::chrono::seconds(60));

    // Choked, quillex's standard error holds little until the test reads it (`quillex_output` does): with every
    // key traced, quillex's main thread soon stands still in its write, as a busy one does. Unchoked, it holds
    // plenty again.
    void choke_quillex_output(bool choked);
    // What quillex wrote on standard error so far (for failure messages).
    std::string quillex_output();
    // Where quillex's lines stand now (what it wrote so far, read): the start of what `wait_output_over` looks at.
    std::size_t quillex_mark();
    // Waits until quillex holds no device and waits for no paste to be fetched, and then says nothing more for a
    // moment (longer until it has answered `hot_keys` presses of its hot keys, Returns, since `mark`): the keys
    // typed so far have been read and their output is over. False at the limit.
    bool wait_output_over(std::size_t mark, std::size_t hot_keys, std::chrono::seconds limit = std::chrono::seconds(60));
    // The lines of quillex's that `quillex_output` has read, in full (the transcript keeps only the first ones).
    const std::vector<std::string>& quillex_lines() const { return quillex_lines_; }
    // The next line quillex writes, waiting no later than `deadline` (kept with the lines read).
    bool next_quillex_line(std::string& line, std::chrono::steady_clock::time_point deadline);
    // Waits until quillex has written `count` lines that begin with `prefix` since it started (its trace).
    bool wait_quillex_lines(const std::string& prefix, std::size_t count,
                            std::chrono::seconds limit = std::chrono::seconds(60));

    Display* display() const { return dpy_; }
    const std::string& display_name() const { return name_; }
    // The environment the session's programs start with (its display, runtime folder, configuration).
    std::map<std::string, std::string> child_environment() const { return environment(); }
    const TempInstallation& installation() const { return installation_; }

private:
    // Sends the window manager a client message about the window (the root window's redirect).
    void ask_window_manager(unsigned long window, const char* type, long first, long second = 0);
    unsigned long titled(const std::string& title, bool prefix);
    void key_on(bool person, unsigned long keysym, bool down);
    // `flush`: written to the server at once (a key's press waits for its release, so that a starved test never
    // leaves a key down long enough for the server to repeat it).
    void send_key(bool person, unsigned keycode, bool down, bool flush = true);
    // A line the text client wrote: its text, a Ctrl key it got, its focus.
    void take_client_line(const std::string& line);
    bool wait_keys(bool all, std::chrono::seconds limit);
    bool key_down(bool all);
    void press_on(bool person, unsigned long keysym, const std::vector<unsigned long>& modifiers);
    void type_on(bool person, const std::string& text, int round_trips = 0);
    // The key of a key symbol in the active group, and whether it needs Shift there.
    unsigned keycode_of(unsigned long keysym, bool& shifted);
    bool wait_property(unsigned long w, const char* atom, const std::function<bool(const std::vector<unsigned long>&)>& ok,
                       std::chrono::seconds limit);
    std::map<std::string, std::string> environment() const;
    bool start_text_client(Child& child, const std::string& program, const std::string& title, unsigned long& window,
                           std::string& error);

    std::string built_;  // the build's program folder (the installation points QX_PROGRAM_DIR at its own)
    TempInstallation installation_;
    TempDir runtime_;
    std::string name_;
    std::string screen_size_ = "1280x800";
    Display* dpy_ = nullptr;
    Child server_;
    Child window_manager_;
    Child client_;
    Child other_client_;
    Child outside_;
    bool managed_ = false;  // a window manager runs
    std::map<std::string, std::string> extra_environment_;
    std::string main_settings_;  // sections added to the main settings file
    std::string singles_;
    Child quillex_;
    std::vector<std::string> quillex_args_;
    unsigned long quillex_window_ = 0;
    void* person_device_ = nullptr;  // the person's XTEST keyboard, opened (XDevice)
    void* person_pointer_device_ = nullptr;  // the person's XTEST pointer, opened (XDevice)
    int person_master_pointer_ = 0;
    int person_keyboard_ = 0;
    std::vector<std::string> quillex_lines_;
    std::string client_text_;
    std::string other_client_text_;
    unsigned long client_window_ = 0;
    bool client_focused_ = false;  // the client's editor has the keyboard focus, as it last said
    std::vector<std::string> client_keys_;
    std::uint32_t pace_random_ = 53;
    static constexpr int kQuietMs = 500;  // how long quillex says nothing once its output looks over  // the pauses' spread, the same from run to run
};

}  // namespace qxtest
