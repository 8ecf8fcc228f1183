/*
 * Checks the texts of a new glossary entry and builds the forms to store. Collect_Entry_Texts cuts
 * and lowers the short form, then applies each glossary kind's rules for one-letter short forms.
 * It then builds the long and display forms (from RTF when the entry is formatted), checks them
 * and formats the glossary line. Each refusal shows a message through `box` and returns false. It
 * may clear in.formatted when the user agrees to drop formatting.
 */
#include "glossary_tools/edits/entry_collect.h"

#include "core/glossary/glossary.h"
#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_line.h"
#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "platform/dialogs/message_box.h"

#include <algorithm>

namespace qx {

std::string Breaks_To_Pilcrows(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // CR and LF are replaced one by one, so CR LF becomes two pilcrows.
    for (char c : text) {
        if (c == '\n' || c == '\r')
            out += kPilcrow;
        else
            out += c;
    }
    return out;
}

namespace {

std::string lower_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(lower_char(static_cast<unsigned char>(c)));
    return out;
}

bool typo_known(const glossaryT* typos, const std::string& short_form)
{
    if (!typos || !typos->phrases)
        return false;
    const phraseCollectionT& phrases = *typos->phrases;
    int32_t index = 0;
    // Only an index inside the collection whose short form matches exactly counts. A missing
    // glossary or phrase collection gives false.
    phrases.Search(short_form, {}, -1, &index);
    return index >= 0 && index < phrases.Count() && phrases[index].short_form == short_form;
}

}  // namespace

bool Collect_Entry_Texts(EntryTexts& in, CollectedEntry& out, const EntryBox& box)
{
    auto refuse = [&](unsigned id) {
        box(id, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    };
    // The short form is cut to kMaxShortForm bytes before it is lowered.
    out.short_form = lower_text(std::string_view(in.short_text).substr(0, kMaxShortForm));
    if (!Is_Valid_List_Name(out.short_form))
        return refuse(entry_str::kInvalidShortForm);
    // The typo glossary expands a mistyped word to one correction only.
    if (in.kind == kTypoGlossary && in.check_typo && typo_known(in.typos, out.short_form))
        return refuse(entry_str::kTypoDuplicate);

    const std::string& long_text = in.long_text;
    if (out.short_form.size() == 1) {
        if (in.kind == kPickListGlossary)
            return refuse(entry_str::kPickListTwoLetters);
        if (in.kind == kShortsGlossary)
            return refuse(entry_str::kShortsTwoLetters);
        if (in.kind == kGeneralGlossary) {
            if (in.command)
                return refuse(entry_str::kCommandsNeedTwoLetters);
            const std::string_view display = std::string_view(in.display_text).substr(0, kMaxDisplayForm);
            // A typed display text must begin with the long text, ignoring case; with long text
            // "cat", display "Catalog" passes and "dog" is refused.
            if (!display.empty() && !same_text_no_case(display.substr(0, long_text.size()), long_text))
                return refuse(entry_str::kDisplayMustStart);
            if (in.formatted) {
                // Any answer but Yes returns false without a further message; Yes goes on
                // unformatted.
                if (box(entry_str::kFormattingNeedsTwoLetters, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::ID_YES)
                    return false;
                in.formatted = false;
            }
            // A one-letter short form must appear somewhere in the long text, compared after
            // folding.
            const unsigned char letter = fold_char(static_cast<unsigned char>(out.short_form[0]));
            const bool found = std::any_of(long_text.begin(), long_text.end(), [&](char c) {
                return fold_char(static_cast<unsigned char>(c)) == letter;
            });
            if (!found)
                return refuse(entry_str::kSingleLetterNotInEntry);
            // This is only a notice; the entry is still accepted.
            if (static_cast<int>(long_text.size()) < in.word_letters)
                box(entry_str::kWordNotLoadedNotice, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        }
    } else if (in.kind == kSinglesGlossary) {
        // Short forms of two or more letters are refused in the singles glossary.
        return refuse(entry_str::kSinglesOneLetter);
    }

    if (in.formatted) {
        // With no RTF callback the long form is empty, and the blank check below refuses it.
        out.long_form = in.rtf ? in.rtf() : std::string();
        Strip_Cr_Lf(out.long_form);
        constexpr std::string_view kParEnd = " \\par }";
        // A trailing " \par }" becomes "}", so "{\rtf1 x \par }" is stored as "{\rtf1 x}".
        if (out.long_form.size() >= kParEnd.size() &&
            out.long_form.compare(out.long_form.size() - kParEnd.size(), kParEnd.size(), kParEnd) == 0)
            out.long_form.replace(out.long_form.size() - kParEnd.size(), kParEnd.size(), "}");
        if (!in.display_text.empty()) {
            out.display_form = in.display_text.substr(0, kMaxDisplayForm);
        } else {
            // The text shown stops before a closing display tag the entry's text may hold, which would end the
            // display form early in the glossary line.
            std::string shown = Breaks_To_Pilcrows(long_text).substr(0, kMaxDisplayForm - 2);
            shown = shown.substr(0, shown.find(kDisplayCloseTag));
            // The cut above, at kMaxDisplayForm - 2, leaves room for the two chevrons.
            out.display_form = std::string(1, static_cast<char>(kLeftChevron)) + shown +
                               std::string(1, static_cast<char>(kRightChevron));
        }
    } else {
        // Unformatted entries store their breaks as pilcrows and take the display text as typed,
        // cut to kMaxDisplayForm.
        out.long_form = Breaks_To_Pilcrows(long_text);
        out.display_form = in.display_text.substr(0, kMaxDisplayForm);
    }
    // A typed display form holding the closing tag would end early in the line and leave the rest to the long form.
    if (out.display_form.find(kDisplayCloseTag) != std::string::npos)
        return refuse(entry_str::kDisplayHoldsEndTag);
    // A long form the glossary reader would cut is refused whole, rather than stored cut.
    if (out.long_form.size() > static_cast<std::size_t>(kMaxExpansion))
        return refuse(in.formatted ? entry_str::kFormattedTooLong : entry_str::kEntryTooLong);
    if (Is_Blank_Text(out.long_form))
        return refuse(entry_str::kEmptyEntry);

    // Typo entries and short forms longer than one letter give 2; one-letter entries in other
    // glossaries give 1.
    out.result = (in.kind == kTypoGlossary || out.short_form.size() != 1) ? 2 : 1;
    out.line = Format_Glossary_Line(in.prefix, out.short_form, out.display_form, out.long_form);
    return true;
}

}  // namespace qx
