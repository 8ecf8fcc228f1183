#pragma once
// The clipboard: formats by number, open/empty/set/get/close as the programs use them.
//
// Contract:
// - Formats: CF_TEXT (1) for Windows-1252 text with CR LF line ends; CF_UNICODETEXT (13) for the same as the
//   system's text (UTF-8, CR LF), which holds what Windows-1252 cannot. Asked for while only CF_TEXT is there, it
//   is CF_TEXT converted; `register_clipboard_format(name)` gives the
//   number of a named format (the same number for the same name, without regard to case), e.g. "Rich Text Format".
//   Data are bytes, stored as given (no terminator is added or needed).
// - `open_clipboard` fails while the clipboard is already open or while a test has made it busy
//   (`set_clipboard_busy`). `empty_clipboard`, `set_clipboard_data` and `get_clipboard_data` work only while open;
//   `close_clipboard` ends the session.
// - The contents live in the layer (the in-memory backend: tests read and write them directly through
//   `clipboard_snapshot`). The programs install the Qt backend (platform/qt/clipboard_qt.h): opening takes the
//   system clipboard's text and rich text in, closing after a change hands the contents to the system clipboard.
// - Change listeners stand for the clipboard-viewer chain: each is called after a session that changed the
//   contents closes, and when the Qt backend sees the system clipboard change (another program copied). A
//   listener may open the clipboard, and add or remove listeners, while it is called.
// - Clipboard calls come from the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace plat {

constexpr unsigned CF_TEXT = 1;
constexpr unsigned CF_UNICODETEXT = 13;
constexpr const char* kRichTextFormatName = "Rich Text Format";

using ClipboardContents = std::map<unsigned, std::string>;

unsigned register_clipboard_format(const std::string& name);

bool open_clipboard(std::uint32_t owner);
bool empty_clipboard();
bool set_clipboard_data(unsigned format, std::string data);
std::optional<std::string> get_clipboard_data(unsigned format);
bool is_clipboard_format_available(unsigned format);
// The number of formats the clipboard holds; the clipboard need not be open (the system's contents are read).
int count_clipboard_formats();
void close_clipboard();
bool clipboard_is_open();

// Test hooks: make opening fail; read or replace the contents without opening.
void set_clipboard_busy(bool busy);
ClipboardContents clipboard_snapshot();
void set_clipboard_snapshot(ClipboardContents contents);

// How many changes of the clipboard's contents the program has seen: each session that changed them, each change
// a backend announced (`notify_clipboard_changed`), and each change by another program that the desktop driver
// saw (`note_clipboard_changed_elsewhere`, which calls no listener). The same number before and after another
// program was asked to copy means its copy never arrived. `clipboard_changes_seen` is false where other
// programs' changes cannot be seen (the driver says so): the number then counts the program's own alone.
std::uint64_t clipboard_changes();
void note_clipboard_changed_elsewhere();
bool clipboard_changes_seen();
void set_clipboard_changes_seen(bool seen);

// Answers the listener's id, for its removal.
int add_clipboard_listener(std::function<void()> listener);
void remove_clipboard_listener(int id);
int clipboard_listener_count();
// Calls every listener (backends; the close of a changing session calls it itself).
void notify_clipboard_changed();

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Called by open_clipboard: may replace `contents` with what the system holds.
    virtual void load(ClipboardContents& contents) = 0;
    // Called by close_clipboard when the session changed the contents.
    virtual void publish(const ClipboardContents& contents) = 0;
};
// Not owned; nullptr goes back to the in-memory clipboard.
void set_clipboard_backend(ClipboardBackend* backend);

}  // namespace plat
