/*
 * Simulates a one-box text editor inside another program's window. The constructor routes the
 * messages of both windows through handle, which logs each one and dispatches keys, characters,
 * clipboard and command messages. The text lives in text_, and the selection is the span between
 * caret_ and anchor_. Every edit goes through insert and erase_selection, which leave caret and
 * anchor at one position. Ordinary keys are translated through the active keyboard layout into
 * on_char, while Alt+numpad digits collect in numpad_ until Alt is released.
 */
#include "platform/desktop/simulated_client.h"

#include "platform/clipboard/clipboard.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/keyboard_state.h"
#include "platform/text/oem_codepage.h"

#include <algorithm>

namespace plat {
namespace {

// A negative key state means the key is down (high bit set).
bool held(int vk)
{
    return get_key_state(vk) < 0;
}

// These are the word separators for Ctrl+Left/Right, so a line break also ends a word.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

SimulatedClient::Options SimulatedClient::console()
{
    Options o;
    o.program.exe_path = "C:\\Windows\\System32\\cmd.exe";
    o.program.top_class = "ConsoleWindowClass";
    o.program.title = "Command Prompt";
    // With no focus class the top-level window takes the keys, and edit() falls back to top() when
    // there is no focus window.
    o.program.focus_class.clear();
    return o;
}

SimulatedClient::SimulatedClient() : SimulatedClient(Options{}) {}

SimulatedClient::SimulatedClient(Options options) : options_(std::move(options))
{
    // One lambda serves both windows, so both feed one log and one text state. It captures this,
    // which is why the class cannot be copied.
    auto proc = [this](Hwnd h, MessageId m, WParam w, LParam l) { return handle(h, m, w, l); };
    program_ = create_program_window(options_.program, proc, proc);
}

SimulatedClient::~SimulatedClient()
{
    // The thread's window procedures point at this object, so the thread is ended here.
    end_thread(program_.thread);
}

void SimulatedClient::activate()
{
    set_foreground_window(program_.top);
    set_focus(edit());
}

std::string SimulatedClient::selected_text() const
{
    // The caret may sit on either side of the anchor: caret 2 and anchor 5 give the same three
    // characters as caret 5 and anchor 2.
    const auto [from, to] = std::minmax(caret_, anchor_);
    return text_.substr(from, to - from);
}

void SimulatedClient::set_text(std::string text)
{
    text_ = std::move(text);
    // The caret goes to the end with no selection, so typing appends.
    caret_ = anchor_ = text_.size();
}

LResult SimulatedClient::handle(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam)
{
    // These two are answered before logging, so messages() never lists them.
    if (message == WM_CREATE || message == WM_DESTROY)
        return 0;
    // Every other message is logged, including ones the switch ignores.
    messages_.push_back(Message{hwnd, message, wparam, lparam, 0, {}, program_.thread});
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key_down(static_cast<int>(wparam & 0xFF)); return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: key_up(static_cast<int>(wparam & 0xFF)); return 0;
    case WM_CHAR: on_char(static_cast<unsigned char>(wparam & 0xFF)); return 0;
    case WM_COPY: copy(); return 0;
    case WM_CUT: copy(); erase_selection(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR: erase_selection(); return 0;
    case WM_COMMAND: command(loword(wparam)); return 0;
    default: return 0;
    }
}

// The low byte of wparam is the virtual key.
void SimulatedClient::key_down(int vk)
{
    if (vk == kVkMarker)
        return;
    const bool shift = held(kVkShift);
    const bool ctrl = held(kVkControl);
    const bool alt = held(kVkAlt);
    // Alt alone only collects numpad digits. Ctrl+Alt (AltGr) falls through to translation so its
    // characters still type.
    if (alt && !ctrl) {
        if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9)
            numpad_ += static_cast<char>('0' + vk - kVkNumpad0);
        return;  // menu accelerators: nothing in a text box
    }
    switch (vk) {
    case kVkLeft:
        // Plain Left stops at 0. With Shift the anchor stays, so the selection grows.
        move_caret(ctrl ? word_left(caret_) : (caret_ > 0 ? caret_ - 1 : 0), shift);
        return;
    case kVkRight:
        move_caret(ctrl ? word_right(caret_) : std::min(text_.size(), caret_ + 1), shift);
        return;
    case kVkHome: move_caret(0, shift); return;
    case kVkEnd: move_caret(text_.size(), shift); return;
    case kVkDelete:
        // With no selection, Delete selects the one byte after the caret and erases it; at the end
        // of the text nothing is erased.
        if (caret_ == anchor_ && caret_ < text_.size())
            anchor_ = caret_ + 1;
        erase_selection();
        return;
    case kVkInsert:
        // Shift is tested first, so Ctrl+Shift+Insert pastes.
        if (shift)
            paste();
        else if (ctrl)
            copy();
        return;
    default: break;
    }
    // Only Ctrl without Alt reaches here. Any Ctrl key not listed types nothing.
    if (ctrl && !alt) {
        switch (vk) {
        // Ctrl+A goes through command, so it fails if the select-all id is 0.
        case 'A': command(options_.select_all_command_id); return;
        case 'C': copy(); return;
        case 'X': copy(); erase_selection(); return;
        case 'V': paste(); return;
        default: return;
        }
    }
    std::uint8_t state[256];
    get_keyboard_state(state);
    char out[2];
    // dead_ is the box's dead-key slot. Each byte produced (out holds two) is handled like a
    // WM_CHAR.
    const int n = active_keyboard_layout().translate(static_cast<unsigned>(vk), 0, state, out, dead_);
    for (int i = 0; i < n; ++i)
        on_char(static_cast<unsigned char>(out[i]));
}

void SimulatedClient::key_up(int vk)
{
    // Only the Alt release ends a numpad entry.
    if (vk != kVkAlt || numpad_.empty())
        return;
    // "0233" gives byte 233 as is, while "130" goes through oem_to_char. Larger numbers wrap:
    // "300" gives 44. A result of 0 inserts nothing.
    const int code = std::stoi(numpad_) % 256;
    const bool ansi = numpad_[0] == '0';
    numpad_.clear();
    if (code == 0)
        return;
    const auto byte = static_cast<unsigned char>(code);
    insert(std::string(1, static_cast<char>(ansi ? byte : oem_to_char(byte))));
}

void SimulatedClient::on_char(unsigned char c)
{
    switch (c) {
    case 0x08:
        if (caret_ == anchor_ && caret_ > 0) {
            // Backspace right after CR LF removes both bytes: in "ab\r\n" with caret 4 the anchor
            // becomes 2.
            const bool pair = caret_ >= 2 && text_.compare(caret_ - 2, 2, "\r\n") == 0;
            anchor_ = caret_ - (pair ? 2 : 1);
        }
        erase_selection();
        return;
    case 0x0D: insert("\r\n"); return;
    case 0x09: insert("\t"); return;
    default:
        // Other control characters and DEL are ignored.
        if (c >= 0x20 && c != 0x7F)
            insert(std::string(1, static_cast<char>(c)));
        return;
    }
}

void SimulatedClient::insert(const std::string& s)
{
    // Typed text replaces the selection and leaves the caret after it, with nothing selected.
    erase_selection();
    text_.insert(caret_, s);
    caret_ += s.size();
    anchor_ = caret_;
}

void SimulatedClient::erase_selection()
{
    const auto [from, to] = std::minmax(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
}

void SimulatedClient::move_caret(std::size_t to, bool extend)
{
    caret_ = to;
    if (!extend)
        anchor_ = to;
}

std::size_t SimulatedClient::word_left(std::size_t from) const
{
    // Spaces are skipped first, then the word: in "foo bar" caret 7 goes to 4, and in "foo " caret
    // 4 goes to 0.
    while (from > 0 && is_space(text_[from - 1]))
        --from;
    while (from > 0 && !is_space(text_[from - 1]))
        --from;
    return from;
}

std::size_t SimulatedClient::word_right(std::size_t from) const
{
    // Moves to the start of the next word: "foo bar" from 0 goes to 4.
    while (from < text_.size() && !is_space(text_[from]))
        ++from;
    while (from < text_.size() && is_space(text_[from]))
        ++from;
    return from;
}

void SimulatedClient::copy()
{
    // An empty selection leaves the clipboard untouched.
    if (caret_ == anchor_ || !open_clipboard(edit()))
        return;
    empty_clipboard();
    set_clipboard_data(CF_TEXT, selected_text());
    close_clipboard();
}

void SimulatedClient::paste()
{
    if (!open_clipboard(edit()))
        return;
    const auto data = get_clipboard_data(CF_TEXT);
    // The clipboard is closed before inserting. Without CF_TEXT data nothing changes.
    close_clipboard();
    if (!data)
        return;
    // CF_TEXT ends at its first zero byte.
    insert(data->substr(0, data->find('\0')));
}

void SimulatedClient::command(std::uint32_t id)
{
    // Id 0 is ignored, so an option set to 0 disables that command.
    if (id == 0)
        return;
    if (id == options_.select_all_command_id) {
        // Select all puts the anchor at 0 and the caret at the end.
        anchor_ = 0;
        caret_ = text_.size();
    } else if (id == options_.copy_command_id) {
        copy();
    } else if (id == options_.paste_command_id) {
        paste();
    }
}

}  // namespace plat
