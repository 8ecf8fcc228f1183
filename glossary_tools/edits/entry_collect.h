#pragma once
// Collecting one glossary entry from what the user typed into the entry editor: the checks by the glossary's
// kind, in their fixed order, and the entry line built from the accepted texts.
//
// Contract:
// - The checks run in order and stop at the first that fails; each failure shows its box through `box` (text
//   number and flags; the answer comes back) and the answer is false. The question about formatting in a
//   single-letter entry may clear `formatted` (Yes) and goes on; No stops.
// - A long form over 16000 characters is refused whole (never cut).
// - On success `out` holds the folded short form, the long form (RTF for a formatted entry, else the text with
//   each line break a pilcrow), the display form, the result (1 word collection, 2 phrase collection) and the
//   entry line, which parses back to the same three texts.
// - `typos` is consulted only for a typo glossary: the short forms it already holds.
#include <functional>
#include <string>

namespace qx {

class glossaryT;

namespace entry_str {
constexpr unsigned kCaption = 248;  // "Glossary Viewer"
constexpr unsigned kSingleLetterNotInEntry = 830;
constexpr unsigned kWordNotLoadedNotice = 831;
constexpr unsigned kReadOnly = 832;
constexpr unsigned kTargetReadOnly = 833;
constexpr unsigned kTransferPickList = 844;
constexpr unsigned kPickListTwoLetters = 845;
constexpr unsigned kTransferSingles = 854;
constexpr unsigned kSinglesOneLetter = 855;
constexpr unsigned kTransferShorts = 864;
constexpr unsigned kShortsTwoLetters = 866;
constexpr unsigned kTransferTypo = 874;
constexpr unsigned kTypoDuplicate = 876;
constexpr unsigned kEditCaption = 916;
constexpr unsigned kDeleteCaption = 917;
constexpr unsigned kAddCaption = 918;
constexpr unsigned kInvalidShortForm = 924;
constexpr unsigned kLineNotEntry = 926;
constexpr unsigned kEmptyEntry = 931;
constexpr unsigned kDisplayMustStart = 934;
constexpr unsigned kFormattingNeedsTwoLetters = 935;
constexpr unsigned kCommandsNeedTwoLetters = 936;
constexpr unsigned kFormattedTooLong = 4720;
constexpr unsigned kEntryTooLong = 4721;
constexpr unsigned kDisplayHoldsEndTag = 4723;
}  // namespace entry_str

struct EntryTexts {
    int kind = 0;          // the glossary kind (core/glossary/glossary.h)
    bool check_typo = false;  // add, or an edit that changed the short form
    std::string prefix;    // the old line's prefix, kept
    std::string short_text;
    std::string display_text;
    std::string long_text;  // the editor's text, paragraphs separated by "\n"
    bool command = false;
    bool formatted = false;
    // The editor's contents as RTF (asked for only when the entry stays formatted).
    std::function<std::string()> rtf;
    int word_letters = 0;  // "Glossary Word Letters"
    const glossaryT* typos = nullptr;
};

struct CollectedEntry {
    std::string short_form;
    std::string long_form;
    std::string display_form;
    std::string line;
    int result = 0;
};

using EntryBox = std::function<int(unsigned text_id, unsigned flags)>;

bool Collect_Entry_Texts(EntryTexts& in, CollectedEntry& out, const EntryBox& box);

// The editor's paragraph breaks as a stored long form holds them: one pilcrow each.
std::string Breaks_To_Pilcrows(const std::string& text);

}  // namespace qx
