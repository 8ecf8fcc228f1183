/*
 * Tests the line editor and the glossary line splitter. Lines end at CR LF or a lone CR. Saves
 * write CR LF after every line, and a condensed save halves each run of empty lines. Saving
 * refuses read-only files, and loading a missing file fails and leaves no lines.
 */
#include "core/glossary/line_editor.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using qx::lineEditorT;
using Lines = std::vector<std::string>;

TEST(SplitGlossaryLines, LineEndsAsTheReaderSeesThem)
{
    // Each case is a name, the file bytes and the lines the splitter must give.
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // A lone LF is not a line end. In "a\r\r\nb" the first CR ends "a" and the CR LF ends an empty
    // line. Empty input gives no lines, and a last line without a line end still counts.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"LF alone stays in the line", "a\nb\r\n", {"a\nb"}},
        {"empty lines", "\r\n\r\nx", {"", "", "x"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qx::split_glossary_lines(c.bytes), c.lines) << c.name;
}

TEST(LineEditor, InsertDeleteAndInsertLine)
{
    lineEditorT editor;
    // A new editor's insert line is 0.
    EXPECT_EQ(editor.Insert_Line(), 0);
    editor.Append_Text("b");
    editor.Insert_Text(0, "a");
    editor.Append_Blank();
    editor.Insert_Blank(99);  // past the end appends
    editor.Insert_Text(2, "c");
    EXPECT_EQ(editor.lines(), (Lines{"a", "b", "c", "", ""}));
    editor.Delete_Line(1);
    // Deleting index 42 is out of range and leaves the lines as they are. After index 1 ("b") is
    // deleted, index 1 holds "c".
    editor.Delete_Line(42);
    EXPECT_EQ(editor.Line_Text(1), "c");
    // An index below zero gives an empty string.
    EXPECT_EQ(editor.Line_Text(-1), "");
    editor.Set_Insert_Line(3);
    EXPECT_EQ(editor.Insert_Line(), 3);
}

TEST(LineEditor, SaveCondensedKeepsHalfOfEachRunOfEmptyLinesRoundedUp)
{
    struct Case {
        Lines in;
        Lines out;
    };
    // A run of n empty lines keeps (n+1)/2 of them: 1 and 2 keep 1, and 3 and 4 keep 2. Leading
    // and trailing runs of 2 each keep 1.
    const Case cases[] = {
        {{"e", "", "e"}, {"e", "", "e"}},
        {{"e", "", "", "e"}, {"e", "", "e"}},
        {{"e", "", "", "", "e"}, {"e", "", "", "e"}},
        {{"e", "", "", "", "", "e"}, {"e", "", "", "e"}},
        {{"", "", "e", "", ""}, {"", "e", ""}},
    };
    qxtest::TempDir dir;
    for (const auto& c : cases) {
        lineEditorT editor;
        for (const auto& l : c.in)
            editor.Append_Text(l);
        ASSERT_TRUE(editor.Save_Condensed(dir.file("c.glo")));
        // The condensed lines also replace the editor's own lines, not only the file's.
        EXPECT_EQ(editor.lines(), c.out);
        lineEditorT back;
        ASSERT_TRUE(back.load(dir.file("c.glo")));
        EXPECT_EQ(back.lines(), c.out);
    }
}

TEST(LineEditor, SaveWritesEveryLineWithCrLfAndLeavesNoTemporaryFile)
{
    qxtest::TempDir dir;
    lineEditorT editor;
    editor.Append_Text("[Glossary X]");
    editor.Append_Blank();
    editor.Append_Text("tq\tThank you");
    ASSERT_TRUE(editor.save(dir.file("x.glo")));
    EXPECT_EQ(qxtest::read_file(dir.file("x.glo")), "[Glossary X]\r\n\r\ntq\tThank you\r\n");
    // Exactly one entry in the directory means that the save left no temporary file beside x.glo.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST(LineEditor, ReadOnlyFileIsNeverReplaced)
{
    qxtest::TempDir dir;
    const std::string path = dir.write("ro.glo", "old\r\n");
    ::chmod(path.c_str(), 0444);
    lineEditorT editor;
    editor.Append_Text("new");
    EXPECT_FALSE(editor.save(path));
    EXPECT_FALSE(editor.Save_Condensed(path));
    EXPECT_EQ(qxtest::read_file(path), "old\r\n");
}

TEST(LineEditor, LoadOfMissingFileGivesFalseAndNoLines)
{
    qxtest::TempDir dir;
    lineEditorT editor;
    editor.Append_Text("stale");
    // A failed load also drops the lines the editor held before, so count() is 0.
    EXPECT_FALSE(editor.load(dir.file("missing.glo")));
    EXPECT_EQ(editor.count(), 0);
}

}  // namespace
