/*
 * Shows message boxes through an installed backend or a built-in scripted one. The scripted one
 * records each call and answers from a queue, falling back to the default button when the queue is
 * empty. The button set and the default follow from the flags. The overloads differ only in
 * whether text and caption also carry a screen (UTF-8) form beside the ANSI bytes.
 */
#include "platform/dialogs/message_box.h"

#include "platform/text/codepage.h"

namespace plat {

namespace {

struct MessageBoxState {
    ScriptedMessageBoxes scripted;
    MessageBoxBackend* backend = nullptr;
};

MessageBoxState& state()
{
    static MessageBoxState s;
    return s;
}

}  // namespace

std::vector<int> message_box_buttons(unsigned flags)
{
    // The type bits pick the buttons; an unknown type gives OK alone.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {ID_OK, ID_CANCEL};
    case MB_ABORTRETRYIGNORE: return {ID_ABORT, ID_RETRY, ID_IGNORE};
    case MB_YESNOCANCEL: return {ID_YES, ID_NO, ID_CANCEL};
    case MB_YESNO: return {ID_YES, ID_NO};
    case MB_RETRYCANCEL: return {ID_RETRY, ID_CANCEL};
    default: return {ID_OK};
    }
}

int message_box_default_answer(unsigned flags)
{
    auto buttons = message_box_buttons(flags);
    // The default-button bits shifted down give a 0-based index. An index past the set picks the
    // first button, so MB_YESNO with index 2 gives ID_YES.
    size_t index = (flags & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int ScriptedMessageBoxes::show(const MessageBoxCall& call)
{
    calls_.push_back(call);
    if (answers_.empty())
        return message_box_default_answer(call.flags);
    int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedMessageBoxes::reset()
{
    answers_.clear();
    calls_.clear();
}

// The screen form wins; otherwise the Windows-1252 bytes are converted.
std::string MessageBoxCall::shown_text() const { return screen_text.empty() ? cp1252_to_utf8(text) : screen_text; }

std::string MessageBoxCall::shown_caption() const
{
    return screen_caption.empty() ? cp1252_to_utf8(caption) : screen_caption;
}

namespace {

int show(const MessageBoxCall& call)
{
    auto& s = state();
    return s.backend ? s.backend->show(call) : s.scripted.show(call);
}

}  // namespace

int message_box(std::uint32_t owner, std::string_view text, std::string_view caption, unsigned flags)
{
    // Screen fields stay empty here, so shown_text and shown_caption convert the bytes.
    return show(MessageBoxCall{owner, std::string(text), std::string(caption), flags, {}, {}});
}

int message_box(std::uint32_t owner, const ScreenText& text, std::string_view caption, unsigned flags)
{
    return show(MessageBoxCall{owner, text.ansi(), std::string(caption), flags, text.utf8(), {}});
}

int message_box(std::uint32_t owner, const ScreenText& text, const ScreenText& caption, unsigned flags)
{
    return show(MessageBoxCall{owner, text.ansi(), caption.ansi(), flags, text.utf8(), caption.utf8()});
}

ScriptedMessageBoxes& scripted_message_boxes()
{
    return state().scripted;
}

void set_message_box_backend(MessageBoxBackend* backend)
{
    state().backend = backend;
}

}  // namespace plat
