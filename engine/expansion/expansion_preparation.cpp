/*
 * Turns the long form of a glossary entry into the text to send, and leaves the result in the
 * keystroke's ExpansionState. The kind comes from the prefix of the long form. Next_Command then
 * walks the units of the text: it replaces the date and time commands with texts from the
 * DateTexts routines, and in command text it acts on the engine's own commands. Those commands set
 * flags, push or pop the resume stack, or fill the pick record. A trailing '_' or '|' finally
 * becomes a flag. The date routines live in one shared record, set once through Set_Date_Texts and
 * read on every expansion.
 */
#include "engine/expansion/expansion_preparation.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "core/text/text_tests.h"
#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"
#include "engine/expansion/resume_stack.h"

#include <charconv>
#include <cstdint>

namespace qx {

namespace {

struct PreparationState {
    DateTexts dates;
};

// A function-local static, shared by Set_Date_Texts, reset_date_texts and append_date_or_time; it
// starts with no routines, so nothing is inserted until texts are set.
PreparationState& state()
{
    static PreparationState s;
    return s;
}

// The date and time commands work in every kind of text; the engine's own commands only in command text,
// where a brace is known to mean a command.
bool handled_here(int code, ExpansionKind kind)
{
    switch (code) {
    case kCmdLongDate:
    case kCmdShortDate:
    case kCmdLongTime:
    case kCmdShortTime:
        return true;
    case kCmdCancelResume:
    case kCmdNoCapitalization:
    case kCmdNoSpacing:
    case kCmdPickList:
    case kCmdResume:
    case kCmdStop:
        return kind == kCommandExpansion;
    default:
        return false;
    }
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// A date command's argument in days; 0 without one or when it is no whole number.
long long day_offset(const CommandRecord& record)
{
    if (!record.has_argument)
        return 0;
    std::string_view a = record.argument;
    while (!a.empty() && is_blank(a.front()))
        a.remove_prefix(1);
    while (!a.empty() && is_blank(a.back()))
        a.remove_suffix(1);
    // from_chars does not take a leading '+', so a lone '+' is dropped, but not in "+-3", which
    // then fails to parse and gives 0.
    if (a.size() > 1 && a.front() == '+' && a[1] != '-')
        a.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(a.data(), a.data() + a.size(), value);
    // Any leftover character, an empty argument or a value outside int32_t gives 0: " +7 " yields
    // 7, while "7d" or "99999999999" yield 0.
    if (a.empty() || error != std::errc() || end != a.data() + a.size())
        return 0;
    return value;
}

void append_text(std::string& out, const char* text)
{
    if (text != nullptr)
        out += text;
}

void append_date_or_time(int code, const CommandRecord& record, std::string& out)
{
    const DateTexts& dates = state().dates;
    switch (code) {
    case kCmdLongDate:
        if (dates.long_date)
            append_text(out, dates.long_date(day_offset(record)));
        break;
    case kCmdShortDate:
        if (dates.short_date)
            append_text(out, dates.short_date(day_offset(record)));
        break;
    case kCmdLongTime:
        if (dates.long_time)
            append_text(out, dates.long_time());
        break;
    case kCmdShortTime:
        if (dates.short_time)
            append_text(out, dates.short_time());
        break;
    default:
        break;
    }
}

// A text that is about to be followed by command text must become command text itself.
void wrap_as_command(ExpansionState& st)
{
    // A text that is already command text keeps its text unchanged; only its kind is set.
    if (st.kind == kPlainExpansion)
        st.text = "{PlayText}" + st.text + "{/PlayText}";
    else if (st.kind == kRichExpansion)
        st.text = "{PasteRichText}" + st.text + "{/PasteRichText}";
    st.kind = kCommandExpansion;
}

}  // namespace

void Set_Date_Texts(DateTexts texts)
{
    state().dates = std::move(texts);
}

void reset_date_texts()
{
    state() = PreparationState{};
}

ExpansionKind Expansion_Kind_Of(std::string_view long_form, std::string_view* text)
{
    *text = long_form;
    if (starts_with_nocase(long_form, kCommandPrefix)) {
        text->remove_prefix(kCommandPrefix.size());
        return kCommandExpansion;
    }
    return starts_with_nocase(long_form, kRtfPrefix) ? kRichExpansion : kPlainExpansion;
}

void Expand_Date_Commands(std::string_view text, glossaryT* glossary, bool resume, ExpansionState& st)
{
    CommandRecord record;
    std::size_t position = 0;
    std::size_t copied = 0;  // what lies before this is in the prepared text or was replaced
    for (;;) {
        const std::size_t unit_start = position;
        if (!Next_Command(text, position, record))
            break;
        const int code = record.pairs[0].code;
        // A unit not handled here is skipped without moving `copied`, so it later goes out
        // verbatim inside the copied span.
        if (!handled_here(code, st.kind))
            continue;
        // The text before a handled unit is flushed first, and `copied` then moves past the unit,
        // so the tag itself never appears in the output.
        st.text.append(text.substr(copied, unit_start - copied));
        copied = position;
        const std::string_view rest = text.substr(position);
        switch (code) {
        case kCmdNoCapitalization:
            st.no_capitalization = true;
            break;
        case kCmdNoSpacing:
            st.no_spacing = true;
            break;
        case kCmdCancelResume:
            Clear_Resume();
            break;
        case kCmdStop:
            // Everything after Stop waits on the stack, and the return also skips the trailing
            // continuation below, so the expansion ends at the tag.
            Push_Resume(rest, glossary, resume);
            return;
        case kCmdResume:
            // The stored continuation takes the place of whatever follows the tag.
            if (std::optional<ResumeEntry> entry = Pop_Resume())
                Expand_Date_Commands(entry->text, entry->glossary, entry->resume, st);
            // The text after the Resume tag is dropped; the popped continuation, expanded in turn,
            // is all that follows.
            return;
        case kCmdPickList: {
            PickRecord& pick = st.update.pick;
            st.update.kind = kUpdatePickList;
            pick.parameter = record.pairs[0].parameter;
            pick.text = record.argument;
            pick.source = text;
            pick.position = unit_start;
            pick.glossary = glossary;
            // Only a choice that has a continuation to take up may pop one: without its own entry on the
            // stack it would take up an older, unrelated one.
            pick.resume = Push_Resume(rest, glossary, resume);
            // Returning here leaves the rest of the text unsent until a choice is made from the
            // pick list.
            return;
        }
        default:
            append_date_or_time(code, record, st.text);
            break;
        }
    }
    st.text.append(text.substr(copied));

    // A popped continuation whose own `resume` is set may pop the next one in turn, so waiting
    // continuations can chain.
    if (resume && !resume_stack().empty()) {
        const std::optional<ResumeEntry> entry = Pop_Resume();
        wrap_as_command(st);
        Expand_Date_Commands(entry->text, entry->glossary, entry->resume, st);
    }
}

void Prepare_Expansion(const pairT& entry, glossaryT* glossary, bool resume, int current_word_length,
                       ExpansionState& st)
{
    std::string_view text;
    st.kind = Expansion_Kind_Of(entry.long_form, &text);
    st.short_form_length = current_word_length;
    st.text.clear();
    Expand_Date_Commands(text, glossary, resume, st);
    Pilcrow_To_Cr(st.text);
    // Rich texts and empty texts return unchanged, so '_' and '|' act only at the end of plain or
    // command text.
    if (st.kind == kRichExpansion || st.text.empty())
        return;

    const char last = st.text.back();
    // For "Yours truly:_" the '_' goes, no_spacing is set, and the ':' now at the end also sets
    // no_capitalization; "etc_" sets only no_spacing.
    if (last == '_') {
        st.text.pop_back();
        st.no_spacing = true;
        if (!st.text.empty()) {
            const char now_last = st.text.back();
            if (now_last == '.' || now_last == ':' || now_last == '?' || now_last == '!' || now_last == '\t' ||
                now_last == '\r')
                st.no_capitalization = true;
        }
    } else if (last == '|') {
        st.text.pop_back();
        st.no_capitalization = true;
    }
}

void Apply_Typed_Case(std::string& text, std::string_view typed_short_form, bool caps_lock)
{
    if (text.empty())
        return;
    // CapsLock or a capitals short form makes every character upper, so short form "TY" with text
    // "thank you" gives "THANK YOU", while "Ty" gives "Thank you".
    if (caps_lock || Is_All_Caps_Word(typed_short_form)) {
        for (char& c : text)
            c = static_cast<char>(upper_char(static_cast<unsigned char>(c)));
        return;
    }
    if (!typed_short_form.empty() && is_upper_letter(static_cast<unsigned char>(typed_short_form.front())))
        text.front() = static_cast<char>(upper_char(static_cast<unsigned char>(text.front())));
}

}  // namespace qx
