// One entry changed in a loaded glossary and in its file together: the collections of the glossary and of the
// glossaries that include its file, the file's lines, and the commit that writes them.
#include "glossary_tools/edits/glossary_commit.h"
#include "glossary_tools/edits/line_edits.h"

#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_fixture.h"
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "core/glossary/line_editor.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;

// "short=long[display]#number" for every entry, in collection order.
Strings listing(const qx::pairCollectionT* collection)
{
    // A null collection gives an empty list. Each entry's number is the index of its file in the
    // glossary's file list, so include entries and own entries can be told apart.
    Strings out;
    for (int32_t i = 0; collection && i < collection->Count(); ++i) {
        const auto& p = (*collection)[i];
        out.push_back(p.short_form + "=" + p.long_form + "[" + p.display_form + "]#" + std::to_string(p.number));
    }
    return out;
}

// Builds a glossary line with an empty first argument. A non-empty display form is written before
// the long form, as in "b\t<displayform>Bark</displayform>bark".
std::string line(const std::string& short_form, const std::string& long_form, const std::string& display = "")
{
    return qx::Format_Glossary_Line("", short_form, display, long_form);
}

class LineEditsTest : public qxtest::GlossaryStoreTest {
protected:
    LineEditsTest()
    {
        qx::reset_installation();
        // Backups are recorded in the test directory's Backup.ini.
        qx::installation().Backup_Ini = dir.file("Backup.ini");
    }
    ~LineEditsTest() override { qx::reset_installation(); }

    qx::glossaryT* acquire(const std::string& path, int kind = qx::kGeneralGlossary)
    {
        return qx::Acquire_Glossary(path, kind);
    }
    static qx::lineEditorT lines_of(const std::string& path)
    {
        qx::lineEditorT lines;
        // Loading a missing or unreadable file fails the test here, but the editor is still
        // returned.
        EXPECT_TRUE(lines.load(path));
        return lines;
    }
    // Memory equals disk: a glossary loaded afresh from the file has the same entries.
    static void expect_same_as_file(qx::glossaryT& g)
    {
        // Built directly from the path and kind rather than through Acquire_Glossary, so the
        // comparison is made against a fresh read of the disk.
        qx::glossaryT fresh(g.path(), g.kind());
        EXPECT_EQ(listing(g.words.get()), listing(fresh.words.get())) << "words of " << g.path();
        EXPECT_EQ(listing(g.phrases.get()), listing(fresh.phrases.get())) << "phrases of " << g.path();
    }
};

TEST_F(LineEditsTest, EachOperationChangesTheCollectionAndTheLines)
{
    using Op = std::function<void(qx::glossaryT&, qx::lineEditorT&)>;
    struct Case {
        const char* name;
        int kind;
        Strings in;
        Op op;
        Strings lines_out;
        Strings entries_out;  // the collection the operation works on
    };
    // The traced cases below follow one pattern. "bean" lands between "bark" and "brick". An
    // identical word drops its old line and is written again before "brick". An identical singles
    // entry ignores the new display form "New". A singles "ant" goes after "apple", at the end of
    // that letter's lines. Replacing "tk" with an existing "ty thank you" removes the older "ty"
    // line and writes the new one where "tk" was. Deleting "ty thank you" removes both of its
    // lines, whatever their display form.
    const Case cases[] = {
        {"a word between the words of its letter", qx::kGeneralGlossary,
         {"[Words]", "b\tbark", "b\tbrick", "[end]"},
         [](auto& g, auto& l) { qx::Add_Word_Entry_To_File(g, l, "b", line("b", "bean"), "", "bean"); },
         {"[Words]", "b\tbark", "b\tbean", "b\tbrick", "[end]"},
         {"b=bark[]#0", "b=bean[]#0", "b=brick[]#0"}},
        {"an identical word is written again at its sorted place with its new display form",
         qx::kGeneralGlossary,
         {"[Glossary G]", "[Words]", "b\tbrick", "b\tbark", "[end]"},
         [](auto& g, auto& l) {
             qx::Add_Word_Entry_To_File(g, l, "b", line("b", "bark", "Bark"), "Bark", "bark");
         },
         {"[Glossary G]", "[Words]", "b\t<displayform>Bark</displayform>bark", "b\tbrick", "[end]"},
         {"b=bark[Bark]#0", "b=brick[]#0"}},
        {"an identical singles entry changes nothing", qx::kSinglesGlossary,
         {"[Words]", "b\tbrick", "", "a\tapple"},
         [](auto& g, auto& l) { qx::Add_Singles_Entry(g, l, "b", line("b", "brick", "New"), "New", "brick"); },
         {"[Words]", "b\tbrick", "", "a\tapple"},
         {"a=apple[]#0", "b=brick[]#0"}},
        {"a singles entry joins its letter", qx::kSinglesGlossary,
         {"[Words]", "b\tbrick", "", "a\tapple"},
         [](auto& g, auto& l) { qx::Add_Singles_Entry(g, l, "a", line("a", "ant"), "", "ant"); },
         {"[Words]", "b\tbrick", "", "a\tapple", "a\tant"},
         {"a=apple[]#0", "a=ant[]#0", "b=brick[]#0"}},
        {"an identical phrase takes the new display form and keeps one line", qx::kGeneralGlossary,
         {"[Phrases]", "ty\tthank you", "cd\tcould", "[end]"},
         [](auto& g, auto& l) {
             qx::Add_Phrase_Entry_To_File(g, l, "ty", line("ty", "thank you", "Thanks"), "Thanks", "thank you");
         },
         {"[Phrases]", "ty\t<displayform>Thanks</displayform>thank you", "cd\tcould", "[end]"},
         {"cd=could[]#0", "ty=thank you[Thanks]#0"}},
        {"a phrase edited into a copy of another leaves one entry and one line", qx::kGeneralGlossary,
         {"[Phrases]", "ty\tthank you", "cd\tcould", "tk\tthank you kindly", "[end]"},
         [](auto& g, auto& l) {
             qx::Replace_Phrase_Entry(g, l, "tk", line("ty", "thank you"), "", "thank you", "ty",
                                      "thank you kindly");
         },
         {"[Phrases]", "cd\tcould", "ty\tthank you", "[end]"},
         {"cd=could[]#0", "ty=thank you[]#0"}},
        {"a phrase replaced in place", qx::kGeneralGlossary,
         {"[Phrases]", "ty\tthank you", "ty\tthank you again", "[end]"},
         [](auto& g, auto& l) {
             qx::Replace_Phrase_Entry(g, l, "ty", line("ty", "thanks", "T"), "T", "thanks", "ty", "thank you");
         },
         {"[Phrases]", "ty\t<displayform>T</displayform>thanks", "ty\tthank you again", "[end]"},
         {"ty=thanks[T]#0", "ty=thank you again[]#0"}},
        {"deleting a phrase removes every line of it, also with another display form", qx::kGeneralGlossary,
         {"[Phrases]", "ty\tthank you", "cd\tcould", "ty\t<displayform>T</displayform>thank you", "[end]"},
         [](auto& g, auto& l) { qx::Delete_Phrase_Entry(g, l, "ty", "thank you"); },
         {"[Phrases]", "cd\tcould", "[end]"},
         {"cd=could[]#0"}},
        {"a singles word replaced in place", qx::kSinglesGlossary,
         {"[Words]", "b\tbrick", "b\tbark"},
         [](auto& g, auto& l) {
             qx::Replace_Singles_Entry(g, l, "b", line("b", "bean"), "", "bean", "b", "brick");
         },
         {"[Words]", "b\tbean", "b\tbark"},
         {"b=bean[]#0", "b=bark[]#0"}},
        {"deleting a singles word", qx::kSinglesGlossary,
         {"[Words]", "b\tbrick", "b\tbark"},
         [](auto& g, auto& l) { qx::Delete_Singles_Entry(g, l, "b", "brick"); },
         {"[Words]", "b\tbark"},
         {"b=bark[]#0"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name.
        const std::string path = write_lines("case" + std::to_string(n++) + ".glo", c.in);
        qx::glossaryT* g = acquire(path, c.kind);
        ASSERT_NE(g, nullptr) << c.name;
        qx::lineEditorT lines = lines_of(path);
        c.op(*g, lines);
        EXPECT_EQ(lines.lines(), c.lines_out) << c.name;
        // Checks the phrases of a general glossary when it has any; otherwise, as in the two word
        // cases, it checks the words.
        const bool phrases = c.kind == qx::kGeneralGlossary && g->phrases && !g->phrases->Is_Empty();
        EXPECT_EQ(listing(phrases ? static_cast<qx::pairCollectionT*>(g->phrases.get()) : g->words.get()),
                  c.entries_out)
            << c.name;
        qx::Release_Glossary(g);
    }
}

// The same word from the glossary's own file and from its include: the include's entry is the one the
// collection keeps (the reader takes a word once), and deleting the word of the own file leaves it there.
TEST_F(LineEditsTest, DeletingAWordLeavesTheCopyOfAnotherFile)
{
    const std::string inc = write_lines("inc.glo", {"[Words]", "t\tThe"});
    const std::string path = write_lines("g.glo", {"[Glossary G]", "[Include " + inc + "]", "[Words]", "t\tThe",
                                                    "t\tThese", "[end]"});
    // The include is read first, so its "The" is kept as #0 and the own file's "The" is not added
    // again.
    qx::glossaryT* g = acquire(path);
    ASSERT_EQ(listing(g->words.get()), (Strings{"t=The[]#0", "t=These[]#1"}));
    qx::lineEditorT lines = lines_of(path);
    // This removes the own file's line. The collection keeps "The" because its entry came from the
    // include (#0).
    qx::Delete_Word_Entry(*g, lines, "t", "The");
    EXPECT_EQ(lines.lines(), (Strings{"[Glossary G]", "[Include " + inc + "]", "[Words]", "t\tThese", "[end]"}));
    EXPECT_EQ(listing(g->words.get()), (Strings{"t=The[]#0", "t=These[]#1"}));
    // Passing true makes this the commit that writes the ".bak".
    ASSERT_TRUE(qx::Commit_Glossary_Lines(*g, lines, true));
    expect_same_as_file(*g);
}

TEST_F(LineEditsTest, ChangesReachEveryPooledGlossaryThatIncludesTheFile)
{
    const std::string inc = write_lines("inc.glo", {"[Glossary Inc]", "[Words]", "w\twhether", "[Phrases]",
                                                     "ty\tthank you", "[end]"});
    const std::string outer = write_lines("outer.glo", {"[Glossary Outer]", "[Phrases]", "ab\tabout",
                                                         "[Include " + inc + "]", "[end]"});
    qx::glossaryT* including = acquire(outer);
    // Opened on the included file itself. In the outer glossary that file is index 1, because
    // outer's own phrases come before the include line.
    qx::glossaryT* g = acquire(inc);
    ASSERT_EQ(including->file_index(inc), 1);
    qx::lineEditorT lines = lines_of(inc);

    qx::Add_Phrase_Entry_To_File(*g, lines, "ty", line("ty", "thanks"), "", "thanks");
    qx::Add_Word_Entry_To_File(*g, lines, "w", line("w", "without"), "", "without");
    qx::Replace_Phrase_Entry(*g, lines, "ty", line("tq", "thank you", "Q"), "Q", "thank you", "tq", "thank you");
    // Each edit made through g shows up in the including glossary as well, numbered with the
    // include's index there (1), and is kept sorted by short form.
    EXPECT_EQ(listing(including->phrases.get()), (Strings{"ab=about[]#0", "tq=thank you[Q]#1", "ty=thanks[]#1"}));
    EXPECT_EQ(listing(including->words.get()), (Strings{"w=whether[]#1", "w=without[]#1"}));

    qx::Delete_Phrase_Entry(*g, lines, "ty", "thanks");
    qx::Delete_Word_Entry(*g, lines, "w", "whether");
    EXPECT_EQ(listing(including->phrases.get()), (Strings{"ab=about[]#0", "tq=thank you[Q]#1"}));
    EXPECT_EQ(listing(including->words.get()), (Strings{"w=without[]#1"}));

    // The including glossary's own file is not touched; once the edited file is written, both read back equal.
    const std::string outer_bytes = qxtest::read_file(outer);
    // Only inc.glo is written; outer.glo keeps its bytes.
    ASSERT_TRUE(qx::Commit_Glossary_Lines(*g, lines, true));
    EXPECT_EQ(qxtest::read_file(outer), outer_bytes);
    expect_same_as_file(*g);
    expect_same_as_file(*including);
}

TEST_F(LineEditsTest, SinglesEntriesAreNotPropagated)
{
    const std::string singles = write_lines("singles.glo", {"[Words]", "a\tapple"});
    const std::string outer = write_lines("outer.glo", {"[Glossary Outer]", "[Include " + singles + "]", "[end]"});
    qx::glossaryT* including = acquire(outer);
    qx::glossaryT* g = acquire(singles, qx::kSinglesGlossary);
    // Outer has no entries of its own, so the singles file is index 0 there.
    ASSERT_EQ(including->file_index(singles), 0);
    qx::lineEditorT lines = lines_of(singles);
    qx::Add_Singles_Entry(*g, lines, "a", line("a", "ant"), "", "ant");
    qx::Delete_Singles_Entry(*g, lines, "a", "apple");
    EXPECT_EQ(listing(g->words.get()), (Strings{"a=ant[]#0"}));
    // The edits reach the singles glossary but not the glossary that includes its file, which
    // still shows "apple".
    EXPECT_EQ(listing(including->words.get()), (Strings{"a=apple[]#0"}));
}

// A file that gave its glossary no entries when it was read is not in the file list yet: it joins the list, and
// its new entries carry that number.
TEST_F(LineEditsTest, OwnFileMissingFromTheFileListIsAppended)
{
    const std::string inc = write_lines("inc.glo", {"[Phrases]", "ab\tabout"});
    const std::string path = write_lines("g.glo", {"[Glossary G]", "[Include " + inc + "]"});
    qx::glossaryT* g = acquire(path);
    // g.glo has no entries of its own, so only the include is listed.
    ASSERT_EQ(g->files.size(), 1u);
    qx::lineEditorT lines = lines_of(path);
    qx::Add_Phrase_Entry_To_File(*g, lines, "cd", line("cd", "could"), "", "could");
    EXPECT_EQ(g->file_index(path), 1);
    EXPECT_EQ(listing(g->phrases.get()), (Strings{"ab=about[]#0", "cd=could[]#1"}));
    // With no [Phrases] section, the editor appends blank lines, the header, the entry and an
    // "[end]" line after the last line.
    EXPECT_EQ(lines.lines(), (Strings{"[Glossary G]", "[Include " + inc + "]", "", "[Phrases]", "", "cd\tcould", "",
                                      "[end]"}));
    ASSERT_TRUE(qx::Commit_Glossary_Lines(*g, lines, true));
    expect_same_as_file(*g);
}

TEST_F(LineEditsTest, EditedGlossaryReadsBackEqualAndTheBakHoldsTheFirstState)
{
    const std::string inc = write_lines("inc.glo", {"[Words]", "z\tzebra", "[Phrases]", "ab\tabove"});
    const std::string path = write_lines(
        "g.glo", {"[Glossary G]", "[Include " + inc + "]", "", "[Words]", "b\tbark", "", "[Phrases]",
                  "ab\tabout", "", "cd\tcould", "[Note: kept as the user wrote it]", "ab\tabsent", "", "", "", "[end]"});
    const std::string original = qxtest::read_file(path);
    qx::glossaryT* g = acquire(path);
    qx::lineEditorT lines = lines_of(path);

    qx::Add_Word_Entry_To_File(*g, lines, "b", line("b", "bean", "Bean"), "Bean", "bean");
    qx::Add_Word_Entry_To_File(*g, lines, "a", line("a", "apple"), "", "apple");
    qx::Add_Phrase_Entry_To_File(*g, lines, "ab", line("ab", "abroad"), "", "abroad");
    qx::Add_Phrase_Entry_To_File(*g, lines, "bc", line("bc", "because"), "", "because");
    qx::Add_Phrase_Entry_To_File(*g, lines, "cd", line("cd", "could", "C"), "C", "could");
    // "absent" is replaced, "about" is deleted, and the include's "ab=above" (#0) is left alone.
    qx::Replace_Phrase_Entry(*g, lines, "ab", line("ab", "absolutely"), "", "absolutely", "ab", "absent");
    qx::Delete_Phrase_Entry(*g, lines, "ab", "about");
    ASSERT_TRUE(qx::Commit_Glossary_Lines(*g, lines, true));
    // The ".bak" holds the bytes from before any edit in this run.
    EXPECT_EQ(qxtest::read_file(dir.file("g.bak")), original);
    EXPECT_EQ(listing(g->phrases.get()), (Strings{"ab=above[]#0", "ab=absolutely[]#1", "ab=abroad[]#1",
                                                   "bc=because[]#1", "cd=could[C]#1"}));
    expect_same_as_file(*g);
    // The note line and the blank-line runs are kept (thinned); the ab lines are gathered.
    EXPECT_EQ(qxtest::read_file(path),
              "[Glossary G]\r\n[Include " + inc + "]\r\n\r\n[Words]\r\na\tapple\r\nb\tbark\r\n\r\n"
              "b\t<displayform>Bean</displayform>bean\r\n\r\n[Phrases]\r\nab\tabsolutely\r\nab\tabroad\r\n\r\n"
              "bc\tbecause\r\n\r\ncd\t<displayform>C</displayform>could\r\n[Note: kept as the user wrote it]\r\n"
              "\r\n\r\n[end]\r\n");

    // A later commit of the same run leaves the ".bak" as it was.
    qx::Delete_Word_Entry(*g, lines, "a", "apple");
    // False leaves the existing ".bak" unchanged.
    ASSERT_TRUE(qx::Commit_Glossary_Lines(*g, lines, false));
    EXPECT_EQ(qxtest::read_file(dir.file("g.bak")), original);
    expect_same_as_file(*g);
}

TEST_F(LineEditsTest, FailedCommitLeavesTheFileAndLoadsTheGlossariesAgain)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> break_it;
        std::string box;  // "caption|text", with @ for the glossary's path
    };
    const Case cases[] = {
        {"backup cannot be written",
         [this](const std::string&) { std::filesystem::create_directory(dir.file("g.bak")); },
         "Glossary Not Saved|The backup copy could not be written, so the glossary was left as it was:\n\n" +
             dir.file("g.bak")},
        {"file is read-only", [](const std::string& path) { ::chmod(path.c_str(), 0444); },
         "Glossary Not Saved|@\nis read-only and was left as it was."},
    };
    for (const auto& c : cases) {
        // Clears the previous case's blocking directory and backup record, so each case starts
        // alike.
        std::filesystem::remove_all(dir.file("g.bak"));
        std::filesystem::remove(dir.file("Backup.ini"));
        const std::string path = write_lines("g.glo", {"[Glossary G]", "[Phrases]", "ab\tabout", "[end]"});
        // Including g.glo lets the test check that a failed commit also reloads a glossary that
        // includes the file.
        const std::string outer = write_lines("outer.glo", {"[Include " + path + "]"});
        const std::string bytes = qxtest::read_file(path);
        qx::glossaryT* including = acquire(outer);
        qx::glossaryT* g = acquire(path);
        qx::lineEditorT lines = lines_of(path);
        qx::Add_Phrase_Entry_To_File(*g, lines, "cd", line("cd", "could"), "", "could");
        qx::Delete_Phrase_Entry(*g, lines, "ab", "about");
        // Outer has no own entries, so g.glo is index 0 there; the unsaved edits already show in
        // it.
        ASSERT_EQ(listing(including->phrases.get()), (Strings{"cd=could[]#0"})) << c.name;
        c.break_it(path);
        plat::scripted_message_boxes().reset();

        // On failure a box is shown, the file keeps its bytes, and both glossaries are loaded
        // again from the file, so "about" is back.
        EXPECT_FALSE(qx::Commit_Glossary_Lines(*g, lines, true)) << c.name;
        std::string box = c.box;
        if (const size_t at = box.find('@'); at != std::string::npos)
            box.replace(at, 1, path);
        EXPECT_EQ(boxes(), Strings{box}) << c.name;
        EXPECT_EQ(qxtest::read_file(path), bytes) << c.name;
        EXPECT_EQ(listing(g->phrases.get()), (Strings{"ab=about[]#0"})) << c.name;
        EXPECT_EQ(listing(including->phrases.get()), (Strings{"ab=about[]#0"})) << c.name;
        ::chmod(path.c_str(), 0644);
        qx::Release_Glossary(g);
        qx::Release_Glossary(including);
    }
}

}  // namespace
