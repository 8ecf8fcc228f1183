#pragma once
// Message boxes: one service, two backends.
//
// Contract:
// - `message_box(owner, text, caption, flags)` shows a box and returns the button pressed (ID_OK, ID_CANCEL,
//   ID_YES ...). `flags` combine one button set (MB_OK ... MB_RETRYCANCEL), one icon, one default button and
//   modality bits, with the values of the design. Text and caption are Windows-1252 bytes; "\n" or "\r\n" breaks
//   a line. `owner` is a window handle or 0.
// - A box that names files takes its text (and caption) as a `ScreenText` (platform/text/screen_text.h): the call
//   records the Windows-1252 text as `text` and the text the screen shows, each name as it is written, as
//   `screen_text` (UTF-8; empty for a box given Windows-1252 only). `screen_caption` likewise.
// - The default backend is the scripted one (tests get it without doing anything): it records every call and
//   answers from a queue of answers pushed in advance; with the queue empty it answers the box's default button
//   (the first button, or the one MB_DEFBUTTON2/3 names), as pressing Enter would.
// - The programs install the Qt backend at start (platform/qt/message_box_qt.h). `set_message_box_backend`
//   with nullptr goes back to the scripted one. Boxes are shown from the main thread.
#include "platform/text/screen_text.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Button sets.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement.
constexpr unsigned MB_APPLMODAL = 0x0000;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

// Results.
constexpr int ID_OK = 1;
constexpr int ID_CANCEL = 2;
constexpr int ID_ABORT = 3;
constexpr int ID_RETRY = 4;
constexpr int ID_IGNORE = 5;
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;

struct MessageBoxCall {
    std::uint32_t owner = 0;
    std::string text;
    std::string caption;
    unsigned flags = 0;
    std::string screen_text;
    std::string screen_caption;

    // The text and caption as the screen shows them (UTF-8).
    std::string shown_text() const;
    std::string shown_caption() const;
};

// The buttons of a flag set in display order, and the one Enter presses.
std::vector<int> message_box_buttons(unsigned flags);
int message_box_default_answer(unsigned flags);

class MessageBoxBackend {
public:
    virtual ~MessageBoxBackend() = default;
    virtual int show(const MessageBoxCall& call) = 0;
};

class ScriptedMessageBoxes : public MessageBoxBackend {
public:
    int show(const MessageBoxCall& call) override;

    void push_answer(int answer) { answers_.push_back(answer); }
    const std::vector<MessageBoxCall>& calls() const { return calls_; }
    // Forgets recorded calls and queued answers.
    void reset();

private:
    std::deque<int> answers_;
    std::vector<MessageBoxCall> calls_;
};

int message_box(std::uint32_t owner, std::string_view text, std::string_view caption, unsigned flags);
int message_box(std::uint32_t owner, const ScreenText& text, std::string_view caption, unsigned flags);
int message_box(std::uint32_t owner, const ScreenText& text, const ScreenText& caption, unsigned flags);

// The scripted backend (always exists; the default).
ScriptedMessageBoxes& scripted_message_boxes();
// Installs a backend (not owned; it must outlive its use); nullptr restores the scripted one.
void set_message_box_backend(MessageBoxBackend* backend);

}  // namespace plat
