#pragma once
// The glossary entry-line format: how one line of a glossary file is classified and split, and how an entry line
// is written. Every program that reads or writes glossaries goes through these two routines.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

enum LineKind : int {
    kInvalidLine = 0,   // an entry line that does not follow the grammar
    kHeaderLine = 1,    // "[Glossary "
    kIncludeLine = 2,   // "[Include "
    kWordsLine = 3,     // "[Words]" or "[FullWords]"
    kPhrasesLine = 4,   // "[Phrases]" or "[Tuples]"
    kWordEntry = 5,     // valid entry with a one-character short form
    kPlainEntry = 6,    // valid entry with a plain-text expansion
    kCommandEntry = 7,  // valid entry whose expansion begins with "{command}"
    kRichEntry = 8,     // valid entry whose expansion begins with "{\rtf"
    kEndLine = 9,       // "[end]"
    kBlankLine = 10,    // empty, or only TABs and spaces
    kOtherLine = 11,    // any other line beginning with "["
};

inline bool is_entry_kind(int kind) { return kind >= kWordEntry && kind <= kRichEntry; }

// The parts of one line. Texts the line does not have are empty (the prefix and display form are empty when
// the line has none). The short form is folded.
struct ParsedLine {
    int kind = kInvalidLine;
    std::string prefix;
    std::string short_form;
    std::string display_form;
    std::string expansion;
};

// Classifies and splits one line (without its line end).
ParsedLine Parse_Glossary_Line(std::string_view line);
// The same into `out`, whose strings keep their buffers: a reader of many lines parses each into one ParsedLine.
void Parse_Glossary_Line_Into(std::string_view line, ParsedLine& out);

// The steps of the entry grammar. Each starts at `pos`, advances it past what it took and answers false when the
// line is invalid there.
bool Parse_Entry_Prefix(std::string_view line, size_t& pos, std::string& prefix);
bool Skip_Blanks(std::string_view line, size_t& pos, bool require_one);
bool Parse_Short_Form(std::string_view line, size_t& pos, std::string& short_form);
bool Parse_Display_Form(std::string_view line, size_t& pos, std::string& display_form);
bool Parse_Expansion(std::string_view line, size_t& pos, std::string& expansion);
// The kind of a valid entry from its short form and expansion.
int Entry_Kind(std::string_view short_form, std::string_view expansion);

// A title line ("[Glossary ...") as read: Windows-1252, as the rest of a glossary. An earlier writer put a file's
// name beyond ASCII into the title as UTF-8 ("Derm \xC3\xA9"); such a line, UTF-8 throughout and holding a
// character beyond ASCII, is read as UTF-8 and answered in Windows-1252 ('?' for what the code page lacks).
// Windows-1252 text is UTF-8 only by chance: a capital accented letter followed by one to three symbols of the
// 0x80-0xBF row (as "\xC3\xA9" reads), which no title holds.
std::string Read_Title_Line(std::string_view line);

// True for an empty text or one of only TABs and spaces.
bool Is_Blank_Text(std::string_view text);
inline bool Is_Blank_Line(std::string_view line) { return Is_Blank_Text(line); }

// One entry line (without line end): prefix and TAB when there is a prefix, the short form, a TAB, the display
// form when there is one, the expansion. The line reads back as the same entry.
std::string Format_Glossary_Line(std::string_view prefix, std::string_view short_form,
                                 std::string_view display_form, std::string_view expansion);
// The same line appended to `line` (a writer filling one buffer with many lines).
void Append_Glossary_Line(std::string& line, std::string_view prefix, std::string_view short_form,
                          std::string_view display_form, std::string_view expansion);

constexpr std::string_view kDisplayOpenTag = "<displayform>";
constexpr std::string_view kDisplayCloseTag = "</displayform>";
constexpr unsigned char kLeftChevron = 0xAB;
constexpr unsigned char kRightChevron = 0xBB;

}  // namespace qx
