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
// - A command that uses the clipboard for its own work (it has the client's text copied there and reads it)
//   keeps what the person had first and puts it back when that work is done (`KeptClipboard`): the person's
//   copy is theirs, and a command that borrowed the clipboard returns it. `KeptClipboard::take` takes every
//   format the clipboard holds: the layer's contents and, through the backend, the system clipboard whole (the
//   Qt backend: each MIME type its owner offers with its bytes, whichever program owns it, as far as that program
//   answers); an empty clipboard is kept as empty. `put_back` makes the clipboard hold that again and tells the
//   change listeners. `clipboard_now` is what the clipboard holds now (read from the system): a command notes it
//   once its own copy is there and puts back only when nothing else was copied since
//   (`put_back_unless_changed`), so that what the person copies meanwhile is never overwritten by their older
//   copy. Neither works while the clipboard is open.
// - Clipboard calls come from the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

constexpr unsigned CF_TEXT = 1;
constexpr unsigned CF_UNICODETEXT = 13;
constexpr const char* kRichTextFormatName = "Rich Text Format";

using ClipboardContents = std::map<unsigned, std::string>;
// The system clipboard whole: each format by the name its owner gives it (a MIME type), with its bytes.
using SystemClipboard = std::vector<std::pair<std::string, std::string>>;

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

// Answers the listener's id, for its removal.
int add_clipboard_listener(std::function<void()> listener);
void remove_clipboard_listener(int id);
int clipboard_listener_count();
// Calls every listener (backends; the close of a changing session calls it itself).
void notify_clipboard_changed();

ClipboardContents clipboard_now();

class KeptClipboard {
public:
    static KeptClipboard take();
    void put_back() const;
    // Puts back when the clipboard still holds `own` (what the command's own copy left there); true when it did.
    bool put_back_unless_changed(const ClipboardContents& own) const;

private:
    ClipboardContents contents_;
    std::optional<SystemClipboard> whole_;
};

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // Called by open_clipboard: may replace `contents` with what the system holds.
    virtual void load(ClipboardContents& contents) = 0;
    // Called by close_clipboard when the session changed the contents.
    virtual void publish(const ClipboardContents& contents) = 0;
    // The system clipboard whole, or nothing when the backend can tell no more than `load` does.
    virtual std::optional<SystemClipboard> take_whole() { return std::nullopt; }
    // Makes the system clipboard hold exactly these formats (none: empty).
    virtual void put_whole(const SystemClipboard& formats) {}
};
// Not owned; nullptr goes back to the in-memory clipboard.
void set_clipboard_backend(ClipboardBackend* backend);

}  // namespace plat
