#pragma once
// Preparation of an expansion: the long form of the chosen entry becomes the text to send. Its kind is read from
// its prefix, the date and time commands are replaced by today's texts, the engine's own commands of command
// text act (stop here and resume later, pick lists, the spacing and capital switches), line breaks become CR,
// and a final '_' or '|' asks for no automatic space or capital after the expansion.
//
// Everything lands in the keystroke's ExpansionState; nothing here sends output or touches a window.
#include "engine/expansion/expansion_state.h"

#include <functional>
#include <string>
#include <string_view>

namespace qx {

class glossaryT;
struct pairT;

// The date and time texts in the user's formats. The program hands them over at start (they belong to the
// glossary tools, which the engine does not link). A routine that is missing, or answers nullptr, inserts
// nothing.
struct DateTexts {
    std::function<const char*(long long day_offset)> short_date;
    std::function<const char*(long long day_offset)> long_date;
    std::function<const char*()> short_time;  // without seconds
    std::function<const char*()> long_time;   // with seconds
};
void Set_Date_Texts(DateTexts texts);
// Back to none (tests start here).
void reset_date_texts();

// The kind of a long form (kCommandPrefix or kRtfPrefix, compared without case), and in `text` what is
// sent: a command text without its prefix, any other the whole long form.
ExpansionKind Expansion_Kind_Of(std::string_view long_form, std::string_view* text);

// Fills the prepared text, its kind, the short-form length (the current word's) and the NoSpacing and
// NoCapitalization flags, and the pick record when the text shows a pick list. The entry must be stored in a
// glossary of the store (or otherwise outlive its place on the resume stack): continuations point into it.
void Prepare_Expansion(const pairT& entry, glossaryT* glossary, bool resume, int current_word_length,
                       ExpansionState& state);

// Appends `text` to the prepared text with the date and time commands replaced, and in command text acts on
// CancelResume, NoCapitalization, NoSpacing, PickList, QuickPick, Resume and Stop. Every other unit is kept as
// written. With `resume` set, a continuation waiting on the stack is appended after the text (a plain or rich
// text is first wrapped so that it goes out as a command of command text).
void Expand_Date_Commands(std::string_view text, glossaryT* glossary, bool resume, ExpansionState& state);

// The case of the typed short form carried over to the text of a plain or command expansion: all capitals
// when the short form is a capitals word or CapsLock is on, else a capital first character when the short
// form begins with one.
void Apply_Typed_Case(std::string& text, std::string_view typed_short_form, bool caps_lock);

}  // namespace qx
