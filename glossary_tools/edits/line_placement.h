#pragma once
// Where one entry line goes in a glossary file that the user also edits by hand: the file is held as a
// lineEditorT and changed line by line, so that its order, grouping, comments and unknown lines stay as they
// are. Word lines of a general glossary stay sorted by letter and word; the word lines of one letter in a
// singles glossary, and the phrase lines of one group, stay together (lines of a group that were scattered are
// gathered at the topmost one); a missing "[Words]" or "[Phrases]" section is created.
//
// Contract:
// - Short forms are compared as the parser gives them (folded), long forms byte for byte: an entry line matches
//   an entry when both are equal; its display form and prefix do not count.
// - Every insertion sets the line list's insert line to the index where the entry line went.
// - Nothing here reads or writes a file, and nothing reports an error: a line that is not there is not changed.
#include <string>
#include <string_view>

namespace qx {

class lineEditorT;

// How phrase lines form groups: by their first two characters, and with these options also by the length of
// the short form ("Phrase Sorting") or by the whole short form ("Phrase Alphabetization").
struct PhraseGrouping {
    bool by_length = false;
    bool alphabetize = false;
};
// The two options as the preferences hold them now.
PhraseGrouping Phrase_Grouping();

// Index of the first entry line (word, plain, command or rich-text entry) of the entry; -1 when none.
int Find_Entry_Line(const lineEditorT& lines, std::string_view short_form, std::string_view long_form);
// Deletes every entry line of the entry.
void Delete_Entry_Lines(lineEditorT& lines, std::string_view short_form, std::string_view long_form);
// Deletes every entry line of the entry and puts the new line where the topmost one stood; inserts nothing
// when the entry had no line.
void Replace_Entry_Lines(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                         const std::string& new_line);

// A singles glossary's word line: after the other lines of its letter, which are gathered first.
void Insert_Word_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                      const std::string& entry_line);
// A general glossary's word line: at its place in the first "[Words]" section, ordered by letter and then by
// word (ASCII letters without regard to case).
void Insert_Sorted_Word_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                             const std::string& entry_line);
// A phrase line: after the other lines of its group, which are gathered first.
void Insert_Phrase_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                        const std::string& entry_line);
void Insert_Phrase_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                        const std::string& entry_line, PhraseGrouping grouping);

}  // namespace qx
