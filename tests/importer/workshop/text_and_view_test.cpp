// Text extraction, e-mail reduction, the glossary viewer's plain part, the word-parts editor and About.
#include "core/install/environment.h"
#include "importer/workshop/about.h"
#include "importer/workshop/glossary_viewer.h"
#include "importer/workshop/steps.h"
#include "importer/workshop/text_utilities.h"
#include "importer/workshop/word_parts_editor.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/files/files.h"
#include "support/temp_installation.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class TextUtilityTest : public WorkshopTest {};

TEST_F(TextUtilityTest, ExtractedBytes)
{
    struct Case {
        const char* name;
        std::string document;
        bool keep_latin1;
        std::string text;
    };
    // Each case gives raw bytes, whether bytes above 127 are kept, and the expected text. Tabs
    // become spaces and a leading break is dropped. Without keep_latin1, such a byte turns into a
    // line break. The last case passes its length, 7, so the embedded NUL stays in the string
    // instead of ending the literal.
    const Case cases[] = {
        {"line breaks", std::string("A\tB\r\n\r\nC"), false, "A B\r\n\r\nC"},
        {"CR CR is one break", "A\r\rB", false, "A\r\nB"},
        {"a leading break goes", "\r\nAB\r\n", false, "AB\r\n"},
        {"Latin-1 kept", "caf\xE9!", true, "caf\xE9!"},
        {"Latin-1 breaks", "caf\xE9!", false, "caf\r\n!"},
        {"0x85 always breaks, twice is once", "a\x85\x85" "b", true, "a\r\nb"},
        {"control bytes give nothing", std::string("a\x01\x1F\x0C" "b\0c", 7), false, "abc"},
    };
    for (const Case& c : cases) {
        // Cleared each round so that the only box expected is this round's completion message.
        plat::scripted_message_boxes().reset();
        const std::string document = dir.write("doc.bin", c.document);
        const std::string text = dir.file("doc.txt");
        ASSERT_TRUE(Extract_Text_File(document, text, c.keep_latin1)) << c.name;
        EXPECT_EQ(read_file(text), c.text) << c.name;
        EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|Conversion of the file is completed.\r\n"
                                                    "The converted file is:\r\n\r\n" + text});
    }
}

TEST_F(TextUtilityTest, ReducedEmail)
{
    // The headers run up to the blank line, and only the Subject and To lines that start at the
    // line's beginning survive. Below the blank line, only the two plain sentences are kept. The
    // line with > inside is dropped as well, and the line after -- is still kept.
    const std::string source = dir.write("mail.txt",
                                         "From: someone@example.org\r\n"
                                         "Subject: the new glossary\r\n"
                                         "  To: list@example.org\r\n"
                                         "To: me\r\n"
                                         "Cc: other@example.org\r\n"
                                         "X-Mailer: anything\r\n"
                                         "\r\n"
                                         "The patient was seen today.\r\n"
                                         "> quoted line\r\n"
                                         "a line with > inside\r\n"
                                         "| table | row |\r\n"
                                         "C:\\path\\name\r\n"
                                         "* bullet\r\n"
                                         "~tilde\r\n"
                                         "--\r\n"
                                         "Signed by the doctor\r\n");
    const std::string target = dir.file("reduced.txt");
    ASSERT_TRUE(Reduce_Email_File(source, target));
    EXPECT_EQ(read_file(target), "Subject: the new glossary\r\nTo: me\r\n\r\nThe patient was seen today.\r\n"
                                 "Signed by the doctor\r\n");
    // Only the completion box is shown.
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(TextUtilityTest, UnreadableSourcesWriteNothing)
{
    const std::string missing = dir.file("gone.txt");
    const std::string target = dir.file("out.txt");
    EXPECT_FALSE(Reduce_Email_File(missing, target));
    // The box's title is the path and its text is the error.
    EXPECT_EQ(boxes(), std::vector<std::string>{missing + "|Error opening file"});
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
    EXPECT_FALSE(Extract_Text_File(missing, target, true));
    // Extraction adds one box of its own for the missing file, and no completion message follows
    // the failure.
    EXPECT_EQ(boxes().size(), 2u) << "no completion message";
    // Neither call creates the target file.
    EXPECT_FALSE(fs::exists(target));
}

class GlossaryViewerTest : public WorkshopTest {
protected:
    GlossaryViewerTest()
    {
        // inst is built before this body runs, so the installation is reset and checked with it
        // already in place.
        qx::reset_installation();
        EXPECT_TRUE(qx::Check_Configuration());
        Create_Steps();
        // Each viewer that would be shown is copied into shown instead, so the tests can inspect
        // its caption, status and text without a window.
        window_runner<GlossaryViewer>().Install([this](GlossaryViewer& viewer) { shown.push_back(viewer); });
    }
    ~GlossaryViewerTest() override
    {
        // Removed here because the hook pushes into shown, and that member is destroyed right
        // after this body ends.
        window_runner<GlossaryViewer>().Install(nullptr);
        Free_Steps();
        qx::reset_installation();
    }

    TempInstallation inst;
    std::vector<GlossaryViewer> shown;
};

TEST_F(GlossaryViewerTest, ViewShowsTheGlossaryWithoutPrefixesOrRepeatedEmptyLines)
{
    const std::string glossary = dir.write("Medical.glo", "[Glossary Medical  40  6 ]\r\n\r\n\r\n\r\n[Words]\r\n"
                                                          "{  12}\tp\tpatient\r\n[Phrases]\r\n"
                                                          "{   3     33}\tpt\tpatient was seen\r\n\r\n\r\n[end]\r\n");
    // The third argument is the name the status line shows; with View_File() as the target, the
    // caption is Current glossary.
    ASSERT_TRUE(View_Glossary_File(glossary, View_File(), "Medical.glo(2)"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption(), "Current glossary");
    EXPECT_EQ(shown[0].status().utf8(), "Glossary:  Medical.glo(2)");
    // The frequency braces are gone, each run of blank lines shrinks to one blank line, and a
    // blank line is added after [end].
    EXPECT_EQ(shown[0].text(), "[Glossary Medical  40  6 ]\r\n\r\n[Words]\r\np\tpatient\r\n[Phrases]\r\n"
                          "pt\tpatient was seen\r\n\r\n[end]\r\n\r\n");
}

// A glossary an older version titled in UTF-8, and named beyond Windows-1252: the view shows the title as the name
// it meant (Windows-1252, as the glossary's text is shown), the status names the file as it is written.
TEST_F(GlossaryViewerTest, ATitleWrittenInUtf8IsReadAsTheNameItMeant)
{
    const std::string glossary =
        dir.write("Derm \xC3\xA9 \xE6\x97\xA5.glo",
                  "[Glossary Derm \xC3\xA9 \xE6\x97\xA5  40  6 ]\r\n[Words]\r\np\tpatient\r\n[end]\r\n");
    ASSERT_TRUE(View_Glossary_File(glossary, View_File(), glossary + "(1)"));
    ASSERT_EQ(shown.size(), 1u);
    // The status keeps the file's UTF-8 name unchanged.
    EXPECT_EQ(shown[0].status().utf8(), "Glossary:  " + glossary + "(1)");
    // Only the first line is compared. The title's two-byte character becomes its single
    // Windows-1252 byte, and the three-byte character, which the code page lacks, becomes ?.
    EXPECT_EQ(shown[0].text().substr(0, shown[0].text().find('\r')), "[Glossary Derm \xE9 ?  40  6 ]");
}

TEST_F(GlossaryViewerTest, CaptionsFollowTheViewFile)
{
    struct Case {
        std::string file;
        const char* caption;
    };
    // The three workshop view files each have their own caption; any other file gets the generic
    // one.
    const Case cases[] = {
        {Old_View_File(), "Glossary before transformation"},
        {New_View_File(), "Glossary after transformation"},
        {View_File(), "Current glossary"},
        {dir.file("other.txt"), "Glossary Viewer"},
    };
    for (const Case& c : cases) {
        // Each file must exist before its viewer is shown.
        ASSERT_TRUE(plat::replace_file_atomically(c.file, "x\r\n"));
        ASSERT_TRUE(Show_Glossary_Viewer(c.file, "")) << c.file;
        // shown grows each round, so the last viewer is the one checked.
        EXPECT_EQ(shown.back().caption(), c.caption) << c.file;
    }
}

TEST_F(GlossaryViewerTest, AGlossaryThatCannotBeSweptShowsNoOlderView)
{
    ASSERT_TRUE(plat::replace_file_atomically(View_File(), "an older view\r\n"));
    // A missing glossary fails before any viewer is shown, so the older contents of View_File()
    // are never displayed; only the sweep's error box appears.
    EXPECT_FALSE(View_Glossary_File(dir.file("gone.glo"), View_File(), ""));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(boxes().size(), 1u);
}

class WordPartsTest : public WorkshopTest {};

TEST_F(WordPartsTest, LoadEditAndSaveOnClose)
{
    const std::string file = dir.write("endings.txt", "x=trans   \r\nno equal sign\r\ng=ing\r\n\r\n=ness\r\n");
    window_runner<WordPartsEditor>().Push_Action([](WordPartsEditor& editor) {
        using Rows = std::vector<WordPartsEditor::Row>;
        // Only lines with = become rows, and trailing spaces are trimmed; the line without = and
        // the blank line are not rows.
        EXPECT_EQ(editor.rows(), (Rows{{"x", "trans"}, {"g", "ing"}, {"", "ness"}}));
        editor.Select(1);
        editor.Delete();  // ing goes; ness takes its place
        EXPECT_EQ(editor.selected(), 1);
        editor.Add();
        // Add appends an empty row and selects it.
        EXPECT_EQ(editor.selected(), 2);
        // Column 1 holds the part and column 0 its short text.
        editor.Set_Cell(2, 1, "ly");
        editor.Add();
        editor.Set_Cell(3, 0, "q");  // no part: not saved
    });
    // The pushed action runs while the editor is shown, and closing the editor saves the rows.
    ASSERT_TRUE(Edit_Word_Parts(file, 0));
    // A part without its short text stands for its first letter; the lines that are no rows keep their places.
    EXPECT_EQ(read_file(file), "x=trans\r\nno equal sign\r\n\r\nn=ness\r\nl=ly\r\n");
    EXPECT_EQ(window_runner<WordPartsEditor>().Shown(), 1);
}

TEST_F(WordPartsTest, Rows)
{
    WordPartsEditor editor;
    const std::string file = dir.write("one.txt", "x=" + std::string(120, 'a') + "=b\r\n");
    ASSERT_TRUE(editor.Load(file));
    EXPECT_EQ(editor.rows()[0][1], std::string(120, 'a') + "=b") << "the part is the whole rest of the line";
    editor.Delete();
    EXPECT_EQ(editor.rows(), std::vector<WordPartsEditor::Row>(1)) << "the only row is emptied";
    // An emptied row writes no line.
    EXPECT_TRUE(editor.Lines().empty());

    ASSERT_TRUE(editor.Load(dir.write("empty.txt", "")));
    // Even an empty file gives one empty row to edit.
    EXPECT_EQ(editor.rows().size(), 1u);
}

TEST_F(WordPartsTest, NothingIsShownWithoutAFile)
{
    // An empty path and a missing file both fail before any editor is shown, and the missing file
    // is not created.
    EXPECT_FALSE(Edit_Word_Parts("", 0));
    EXPECT_FALSE(Edit_Word_Parts(dir.file("gone.txt"), 0));
    EXPECT_EQ(window_runner<WordPartsEditor>().Shown(), 0);
    EXPECT_FALSE(fs::exists(dir.file("gone.txt")));
}

TEST(ImporterAbout, TextsAndTheBuildLines)
{
    const ImporterAboutTexts texts = Importer_About_Texts();
    EXPECT_EQ(texts.caption, "About the Importer for Quillex  7 Pro");
    EXPECT_EQ(texts.lines[0], "The Importer and Glossary Workshop");
    EXPECT_EQ(texts.lines[1], "Version 7");
    EXPECT_EQ(texts.lines[2], "for Quillex 7 Pro");
    // The last two lines depend on the build, so only their length is checked: each must be longer
    // than the bare word Release or Built.
    EXPECT_GT(texts.lines[3].size(), std::string("Release ").size());
    EXPECT_GT(texts.lines[4].size(), std::string("Built ").size());
}

}  // namespace
}  // namespace qxtest
