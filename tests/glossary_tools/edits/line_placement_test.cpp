// Where an entry line goes in a glossary file held as lines: sorted word lines, letter groups, phrase groups,
// new sections, and the lines of one entry found, deleted and replaced.
#include "glossary_tools/edits/line_placement.h"

#include "core/glossary/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using qx::PhraseGrouping;

// Builds an editor holding the given lines in their order, one Append_Text call per line, so each
// case starts from exactly its listed input.
qx::lineEditorT editor_of(const Lines& lines)
{
    qx::lineEditorT editor;
    for (const auto& line : lines)
        editor.Append_Text(line);
    return editor;
}

// One table row: the input lines, the edit applied to them, the whole expected file afterwards and
// the expected index of the inserted entry line.
struct Case {
    const char* name;
    Lines in;
    std::function<void(qx::lineEditorT&)> edit;
    Lines out;
    int insert_line;  // where the entry line went (-1: not looked at)
};

// Wraps Insert_Sorted_Word_Line with the entry line made as short form, tab, long form, so ("b",
// "bean") writes "b\tbean". The lambda copies only the two pointers, which is enough because every
// caller passes string literals.
std::function<void(qx::lineEditorT&)> sorted_word(const char* s, const char* l)
{
    return [=](qx::lineEditorT& e) { qx::Insert_Sorted_Word_Line(e, s, l, std::string(s) + "\t" + l); };
}
// Same shape as sorted_word but through Insert_Word_Line, which the LetterGroup rows expect to
// keep the lines of one letter together rather than in word order.
std::function<void(qx::lineEditorT&)> letter_group(const char* s, const char* l)
{
    return [=](qx::lineEditorT& e) { qx::Insert_Word_Line(e, s, l, std::string(s) + "\t" + l); };
}
// Same shape through Insert_Phrase_Line; the default-constructed PhraseGrouping is the grouping
// the rows without a third argument run with.
std::function<void(qx::lineEditorT&)> phrase(const char* s, const char* l, PhraseGrouping g = {})
{
    return [=](qx::lineEditorT& e) { qx::Insert_Phrase_Line(e, s, l, std::string(s) + "\t" + l, g); };
}

// Each case gets a fresh editor. The whole line vector is compared, so the blank lines and [end]
// lines the placement adds count as much as the entry. The case name is streamed into failure
// output to find the failing row.
void run(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        qx::lineEditorT editor = editor_of(c.in);
        c.edit(editor);
        EXPECT_EQ(editor.lines(), c.out) << c.name;
        // Insert_Line is checked only for rows giving a non-negative index; the delete and
        // no-match rows below pass -1.
        if (c.insert_line >= 0) {
            EXPECT_EQ(editor.Insert_Line(), c.insert_line) << c.name;
        }
    }
}

TEST(SortedWordLine, PlacedByLetterThenWord)
{
    run({
        {"between the words of its letter",
         {"[Glossary G]", "", "[Words]", "b\tbark", "b\tbrick", "", "[end]"},
         sorted_word("b", "bean"),
         {"[Glossary G]", "", "[Words]", "b\tbark", "b\tbean", "b\tbrick", "", "[end]"}, 4},
        {"words compare without regard to ASCII case",
         {"[Words]", "b\tBark", "b\tBrick"},
         sorted_word("b", "bEAN"),
         {"[Words]", "b\tBark", "b\tbEAN", "b\tBrick"}, 2},
        {"before the first word of a later letter, blanks skipped",
         {"[Words]", "a\tapple", "", "c\tcat"},
         sorted_word("b", "bean"),
         {"[Words]", "a\tapple", "", "b\tbean", "c\tcat"}, 3},
        {"never above line 2",
         {"[Words]", "c\tcat"},
         sorted_word("b", "bean"),
         {"[Words]", "c\tcat", "b\tbean"}, 2},
        {"at the section's end, set apart from the next section",
         {"[Words]", "a\tapple", "[Phrases]", "ty\tthank you"},
         sorted_word("z", "zebra"),
         {"[Words]", "a\tapple", "", "z\tzebra", "", "[Phrases]", "ty\tthank you"}, 3},
        {"at the file's end a new [end] follows",
         {"[Words]", "a\tapple"},
         sorted_word("b", "bean"),
         {"[Words]", "a\tapple", "b\tbean", "", "", "[end]"}, 2},
        {"header as the last line",
         {"[Glossary G]", "[Words]"},
         sorted_word("b", "bean"),
         {"[Glossary G]", "[Words]", "", "b\tbean", "", "", "[end]"}, 3},
        {"no Words section: made at line 2",
         {"[Glossary G]", "[Include /g/inc.glo]", "", "[Phrases]", "ty\tthank you", "[end]"},
         sorted_word("t", "these"),
         {"[Glossary G]", "[Include /g/inc.glo]", "", "[Words]", "", "t\tthese", "", "", "[Phrases]",
          "ty\tthank you", "[end]"}, 5},
        {"no Words section in a one-line file: made at its end",
         {"[Glossary G]"},
         sorted_word("t", "these"),
         {"[Glossary G]", "", "[Words]", "", "t\tthese", ""}, 4},
        {"no Words section, Phrases header on line 1: made before it",
         {"[Glossary G]", "[Phrases]", "ty\tthank you", "[end]"},
         sorted_word("t", "these"),
         {"[Glossary G]", "", "[Words]", "", "t\tthese", "", "[Phrases]", "ty\tthank you", "[end]"}, 4},
        {"no Words section, Phrases header on line 0: made before it",
         {"[Phrases]", "ty\tthank you", "[end]"},
         sorted_word("t", "these"),
         {"", "[Words]", "", "t\tthese", "", "[Phrases]", "ty\tthank you", "[end]"}, 3},
    });
}

// In the first row the b lines at indexes 2 and 5 are gathered below the topmost one. bark moves
// up to index 3 and the new berry follows at 4, so the blank line and cat come after the whole
// group. A letter with no lines yet gets a group of its own, set apart by blank lines.
TEST(LetterGroup, SinglesLinesOfOneLetterStayTogether)
{
    run({
        {"scattered lines of the letter gathered at the topmost, the new one last",
         {"[Words]", "a\tapple", "b\tbean", "", "c\tcat", "b\tbark"},
         letter_group("b", "berry"),
         {"[Words]", "a\tapple", "b\tbean", "b\tbark", "b\tberry", "", "c\tcat"}, 4},
        {"a new letter goes before the next letter, set apart",
         {"[Words]", "a\tapple", "", "c\tcat"},
         letter_group("b", "bean"),
         {"[Words]", "a\tapple", "", "", "b\tbean", "", "c\tcat"}, 4},
        {"a new letter at the end of the file",
         {"[Words]", "a\tapple"},
         letter_group("b", "bean"),
         {"[Words]", "a\tapple", "b\tbean", "", "", "[end]"}, 2},
        {"no Words section",
         {"[Glossary S]", ""},
         letter_group("b", "bean"),
         {"[Glossary S]", "", "", "[Words]", "", "b\tbean", ""}, 5},
    });
}

TEST(PhraseGroup, LinesOfOneGroupStayTogether)
{
    // by_length sets the first flag and alphabetized the second. With neither, ab and abc form one
    // group, so "abc two" joins at index 3 beside ab. With by_length they are two groups, and it
    // goes after "abc one" at index 4.
    const PhraseGrouping by_length{true, false};
    const PhraseGrouping alphabetized{false, true};
    const PhraseGrouping both{true, true};
    // In the last row the line with short form "a" is not counted with the ab lines, so the new ab
    // line simply follows the existing one at index 3.
    run({
        {"the third line of a scattered group goes after the two others",
         {"[Phrases]", "ab\tabout", "cd\tcould", "ab\tabove", "[end]"},
         phrase("ab", "abc"),
         {"[Phrases]", "ab\tabout", "ab\tabove", "ab\tabc", "cd\tcould", "[end]"}, 3},
        {"without Phrase Sorting ab and abc are one group",
         {"[Phrases]", "ab\tabout", "xy\txylo", "abc\tabc one", "[end]"},
         phrase("abc", "abc two"),
         {"[Phrases]", "ab\tabout", "abc\tabc one", "abc\tabc two", "xy\txylo", "[end]"}, 3},
        {"with Phrase Sorting ab and abc are two groups",
         {"[Phrases]", "ab\tabout", "xy\txylo", "abc\tabc one", "[end]"},
         phrase("abc", "abc two", by_length),
         {"[Phrases]", "ab\tabout", "xy\txylo", "abc\tabc one", "abc\tabc two", "[end]"}, 4},
        {"a new group before the first group that sorts after it",
         {"[Phrases]", "ab\tx", "", "cd\ty", "[end]"},
         phrase("bc", "z"),
         {"[Phrases]", "ab\tx", "", "", "bc\tz", "", "cd\ty", "[end]"}, 4},
        {"by length: a longer short form of the same letters sorts after",
         {"[Phrases]", "ab\tx", "abcd\ty"},
         phrase("abc", "z", by_length),
         {"[Phrases]", "ab\tx", "", "abc\tz", "", "abcd\ty"}, 3},
        {"alphabetized: abd sorts after abc",
         {"[Phrases]", "abd\tx"},
         phrase("abc", "z", alphabetized),
         {"[Phrases]", "", "abc\tz", "", "abd\tx"}, 2},
        {"by length and alphabetized: same length decides by letters",
         {"[Phrases]", "ab\tw", "abb\tv", "abd\tx"},
         phrase("abc", "z", both),
         {"[Phrases]", "ab\tw", "abb\tv", "", "abc\tz", "", "abd\tx"}, 4},
        {"a new group at a section boundary",
         {"[Phrases]", "ab\tx", "[Include /g/inc.glo]"},
         phrase("cd", "z"),
         {"[Phrases]", "ab\tx", "", "cd\tz", "", "[Include /g/inc.glo]"}, 3},
        {"no Phrases section: appended with its [end]",
         {"[Glossary G]", "[Words]", "a\tapple", "[end]"},
         phrase("ty", "thank you"),
         {"[Glossary G]", "[Words]", "a\tapple", "[end]", "", "[Phrases]", "", "ty\tthank you", "", "[end]"}, 7},
        {"word lines are not phrase lines",
         {"[Phrases]", "a\tab", "ab\tx"},
         phrase("ab", "y"),
         {"[Phrases]", "a\tab", "ab\tx", "ab\ty"}, 3},
    });
}

// The fixed file holds the same short and long form in several guises: plain, with a {pre} prefix
// and display form, with a different case, with a longer short form, behind "; ", and repeated at
// the end.
TEST(EntryLines, FoundDeletedAndReplacedByShortAndLongForm)
{
    const Lines file = {"[Phrases]",
                        "ty\tthank you",
                        "{pre}\tty\t<displayform>Thanks</displayform>thank you",
                        "ty\tThank you",
                        "tyx\tthank you",
                        "; ty\tthank you",
                        "ty\tthank you"};
    qx::lineEditorT e = editor_of(file);
    // Both forms must match exactly. The first match is returned (1, though index 6 holds the same
    // line), "Thank you" finds only index 3, and "thank" finds nothing.
    EXPECT_EQ(qx::Find_Entry_Line(e, "ty", "thank you"), 1);
    EXPECT_EQ(qx::Find_Entry_Line(e, "ty", "Thank you"), 3);
    EXPECT_EQ(qx::Find_Entry_Line(e, "ty", "thank"), -1);

    // Delete removes indexes 1, 2 and 6 and keeps the other case, the tyx line and the "; " line.
    // Replace puts its one new line where index 1 stood and drops the other matches. With no match
    // the lines equal the input.
    run({
        {"delete: every line of the entry, whatever its prefix and display form", file,
         [](qx::lineEditorT& e) { qx::Delete_Entry_Lines(e, "ty", "thank you"); },
         {"[Phrases]", "ty\tThank you", "tyx\tthank you", "; ty\tthank you"}, -1},
        {"replace: the new line where the first one stood", file,
         [](qx::lineEditorT& e) { qx::Replace_Entry_Lines(e, "ty", "thank you", "ty\tthanks"); },
         {"[Phrases]", "ty\tthanks", "ty\tThank you", "tyx\tthank you", "; ty\tthank you"}, 1},
        {"replace without a match writes nothing", file,
         [](qx::lineEditorT& e) { qx::Replace_Entry_Lines(e, "zz", "none", "zz\tnew"); }, file, -1},
    });
}

}  // namespace
