/*
 * Keeps the clipboard as one process-wide record: a map from format number to bytes, the
 * registered format names, an optional backend, the listeners, and the open, busy and changed
 * flags. A session runs open_clipboard, which loads from the backend, then empty, set and get,
 * then close_clipboard. Closing publishes to the backend and notifies listeners only when the
 * session changed something. Reads outside a session reload from the backend first. KeptClipboard
 * saves the contents, plus the backend's whole system clipboard when it offers one, and later
 * restores them.
 */
#include "platform/clipboard/clipboard.h"

#include "platform/text/codepage.h"

#include <vector>

namespace plat {

namespace {

struct ClipboardState {
    ClipboardContents contents;
    // The first name registered is 0xC000, the second 0xC001; names are never removed.
    std::vector<std::string> format_names;  // index i is format 0xC000 + i
    ClipboardBackend* backend = nullptr;
    bool open = false;
    bool busy = false;
    bool changed = false;
    std::map<int, std::function<void()>> listeners;
    int next_listener = 1;
};

ClipboardState& state()
{
    static ClipboardState s;
    return s;
}

// Only ASCII A-Z are folded (plus 32); every other byte must match exactly.
bool same_name(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

unsigned register_clipboard_format(const std::string& name)
{
    // 0 for an empty name, a number that set_clipboard_data refuses.
    if (name.empty())
        return 0;
    auto& names = state().format_names;
    for (size_t i = 0; i < names.size(); ++i)
        if (same_name(names[i], name))
            return 0xC000u + static_cast<unsigned>(i);
    names.push_back(name);
    return 0xC000u + static_cast<unsigned>(names.size() - 1);
}

bool open_clipboard(std::uint32_t)
{
    auto& s = state();
    if (s.open || s.busy)
        return false;
    s.open = true;
    // Cleared on open, so close publishes and notifies only for changes made in this session.
    s.changed = false;
    if (s.backend)
        s.backend->load(s.contents);
    return true;
}

int count_clipboard_formats()
{
    auto& s = state();
    // Inside a session the answer counts the session's own contents, including unpublished edits;
    // only outside does it reload.
    if (!s.open && s.backend)
        s.backend->load(s.contents);
    return static_cast<int>(s.contents.size());
}

bool empty_clipboard()
{
    auto& s = state();
    if (!s.open)
        return false;
    s.contents.clear();
    s.changed = true;
    return true;
}

bool set_clipboard_data(unsigned format, std::string data)
{
    auto& s = state();
    if (!s.open || format == 0)
        return false;
    s.contents[format] = std::move(data);
    s.changed = true;
    return true;
}

std::optional<std::string> get_clipboard_data(unsigned format)
{
    auto& s = state();
    if (!s.open)
        return std::nullopt;
    auto it = s.contents.find(format);
    if (it != s.contents.end())
        return it->second;
    // An exact format is served first; only a missing CF_UNICODETEXT falls back to CF_TEXT
    // converted from Windows-1252.
    if (format == CF_UNICODETEXT)
        if (auto text = s.contents.find(CF_TEXT); text != s.contents.end())
            return cp1252_to_utf8(text->second);
    return std::nullopt;
}

bool is_clipboard_format_available(unsigned format)
{
    auto& s = state();
    if (!s.open && s.backend)
        s.backend->load(s.contents);
    return s.contents.count(format) != 0;
}

void close_clipboard()
{
    auto& s = state();
    if (!s.open)
        return;
    s.open = false;
    // The flags are settled before the listeners run, so a listener may open the clipboard again.
    const bool changed = s.changed;
    if (changed && s.backend)
        s.backend->publish(s.contents);
    s.changed = false;
    if (changed)
        notify_clipboard_changed();
}

int add_clipboard_listener(std::function<void()> listener)
{
    auto& s = state();
    const int id = s.next_listener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void remove_clipboard_listener(int id)
{
    state().listeners.erase(id);
}

int clipboard_listener_count()
{
    return static_cast<int>(state().listeners.size());
}

void notify_clipboard_changed()
{
    // A copy: listeners come and go while they are called.
    const auto listeners = state().listeners;
    // A listener removed by an earlier one in this round is skipped.
    for (const auto& [id, listener] : listeners)
        if (state().listeners.count(id))
            listener();
}

bool clipboard_is_open()
{
    return state().open;
}

void set_clipboard_busy(bool busy)
{
    state().busy = busy;
}

ClipboardContents clipboard_snapshot()
{
    return state().contents;
}

void set_clipboard_snapshot(ClipboardContents contents)
{
    state().contents = std::move(contents);
}

void set_clipboard_backend(ClipboardBackend* backend)
{
    state().backend = backend;
}

ClipboardContents clipboard_now()
{
    auto& s = state();
    if (!s.open && s.backend)
        s.backend->load(s.contents);
    return s.contents;
}

KeptClipboard KeptClipboard::take()
{
    KeptClipboard kept;
    kept.contents_ = clipboard_now();
    // The whole system clipboard is taken only outside a session, and only when a backend is set.
    if (auto& s = state(); !s.open && s.backend)
        kept.whole_ = s.backend->take_whole();
    return kept;
}

void KeptClipboard::put_back() const
{
    auto& s = state();
    if (s.open)
        return;
    s.contents = contents_;
    if (s.backend) {
        // The whole copy takes precedence because it holds every MIME type; without it only the
        // layer's formats are published.
        if (whole_)
            s.backend->put_whole(*whole_);
        else
            s.backend->publish(contents_);
    }
    notify_clipboard_changed();
}

bool KeptClipboard::put_back_unless_changed(const ClipboardContents& own) const
{
    // clipboard_now reloads from the backend, so a copy made by another program counts as a
    // change.
    if (clipboard_now() != own)
        return false;
    put_back();
    return true;
}

}  // namespace plat
