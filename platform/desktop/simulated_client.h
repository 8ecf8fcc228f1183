#pragma once
// The simulated client: another program's text box, for tests that type into it through the input layer and
// read back what a person would see.
//
// Contract:
// - Construction makes a program (process, thread, top-level window and a focus window, see ProgramSpec)
//   whose focus window is a one-line-per-CR-LF text box; `activate` brings it to the foreground with the
//   focus on the text box. The destructor ends the program's thread.
// - Keys (WM_KEYDOWN/WM_SYSKEYDOWN/WM_KEYUP/WM_SYSKEYUP) are handled as an edit control does, reading the
//   thread's own key state: characters through the active keyboard layout with the box's own dead-key slot,
//   Backspace, Delete, Tab, Enter (CR LF), Left/Right/Home/End (with Shift extending the selection,
//   with Ctrl by words, so Ctrl+Shift+Left selects the previous word), Ctrl+A/C/X/V, Shift+Insert,
//   Ctrl+Insert, and Alt with numeric-pad digits (a leading 0 gives the Windows-1252 code, otherwise the
//   OEM code page 437). The marker key (252) does nothing. Typed text replaces the selection.
// - Posted messages: WM_CHAR (the character; 8 Backspace, 13 Enter, 9 Tab, other control characters
//   ignored), WM_COPY, WM_CUT, WM_PASTE, WM_CLEAR, and WM_COMMAND with the copy, paste and select-all ids
//   (sent to either window).
// - The clipboard is the platform's (CF_TEXT); when it cannot be opened, copy and paste do nothing.
// - `messages()` lists every message the box and its top-level window received, in order.
#include "platform/desktop/desktop.h"

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

class SimulatedClient {
public:
    struct Options {
        ProgramSpec program;
        std::uint32_t copy_command_id = 769;
        std::uint32_t paste_command_id = 770;
        std::uint32_t select_all_command_id = 25;
    };
    // A console window: "cmd.exe", class "ConsoleWindowClass", the top-level window holds the focus.
    static Options console();

    SimulatedClient();
    explicit SimulatedClient(Options options);
    ~SimulatedClient();
    SimulatedClient(const SimulatedClient&) = delete;
    SimulatedClient& operator=(const SimulatedClient&) = delete;

    void activate();

    Hwnd top() const { return program_.top; }
    Hwnd edit() const { return program_.focus ? program_.focus : program_.top; }
    ThreadId thread() const { return program_.thread; }
    ProcessId process() const { return program_.process; }

    const std::string& text() const { return text_; }
    std::size_t caret() const { return caret_; }
    std::string selected_text() const;
    void set_text(std::string text);
    const std::vector<Message>& messages() const { return messages_; }

private:
    LResult handle(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam);
    void key_down(int vk);
    void key_up(int vk);
    void on_char(unsigned char c);
    void insert(const std::string& s);
    void erase_selection();
    void move_caret(std::size_t to, bool extend);
    std::size_t word_left(std::size_t from) const;
    std::size_t word_right(std::size_t from) const;
    void copy();
    void paste();
    void command(std::uint32_t id);

    Options options_;
    ProgramWindow program_;
    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
    unsigned char dead_ = 0;
    std::string numpad_;  // digits typed with Alt held
    std::vector<Message> messages_;
};

}  // namespace plat
