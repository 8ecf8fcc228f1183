/*
 * Checks that a hidden rich edit control turns loaded or pasted RTF into plain text, and that this
 * text matches `rtf_to_plain_text`. When a paste offers both forms, the rich one is taken unless
 * plain text mode is on. A text limit cuts what loads. In plain text mode a file loads as its raw
 * RTF source. `load_file_as_plain_text` empties its output on a missing file and makes every line
 * end CR LF.
 */
#include "platform/richtext/qt/hidden_rich_edit.h"
#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(HiddenRichEdit, RichTextBecomesItsPlainText)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\b Dear\\b0  Sir,\\par \\tab caf\\'e9\\par }";
    plat::HiddenRichEdit edit;
    edit.load(rtf);
    // The bold words lose their emphasis, `\par` becomes CR LF, `\tab` becomes a tab and `\'e9`
    // becomes the single byte E9. The last `\par` adds no break at the end.
    EXPECT_EQ(edit.text(), "Dear Sir,\r\n\tcaf\xE9");
    EXPECT_EQ(edit.text(), plat::rtf_to_plain_text(rtf));
}

TEST(HiddenRichEdit, PastedPlainTextGetsTheRichEditsRtf)
{
    plat::HiddenRichEdit edit;
    edit.set_text_limit(1000000);
    edit.paste("", "First\tline\r\nSecond line\r\n");
    std::string rtf = edit.rtf();
    // The pasted text has two CR LF pairs but gives three `\par`. The text read back still ends
    // with its CR LF.
    EXPECT_EQ(plat::count_control_word("par", rtf), 3) << rtf;
    EXPECT_EQ(plat::count_control_word("tab", rtf), 1) << rtf;
    EXPECT_EQ(edit.text(), "First\tline\r\nSecond line\r\n");
}

TEST(HiddenRichEdit, PasteTakesTheRichTextWhenThereIsAny)
{
    plat::HiddenRichEdit edit;
    edit.paste("{\\rtf1 {\\b rich}\\par}", "plain");
    EXPECT_EQ(edit.text(), "rich");
    EXPECT_EQ(plat::count_control_word("b", edit.rtf()), 1);
    // The same paste in plain text mode takes the plain alternative, even though rich text is
    // offered.
    edit.set_plain_text_mode(true);
    edit.paste("{\\rtf1 {\\b rich}\\par}", "plain");
    EXPECT_EQ(edit.text(), "plain");
}

TEST(HiddenRichEdit, TextLimitCutsWhatIsLoaded)
{
    plat::HiddenRichEdit edit;
    edit.set_text_limit(5);  // "abc", the break, "d"
    edit.load("{\\rtf1 abc\\par defgh}");
    EXPECT_EQ(edit.text(), "abc\r\nd");
    // With a limit of 3 only "abc" fits, so neither the break nor "d" is kept.
    edit.set_text_limit(3);
    edit.load("{\\rtf1 abc\\par defgh}");
    EXPECT_EQ(edit.text(), "abc");
}

TEST(HiddenRichEdit, PlainTextModeLoadsAFileAsItsSource)
{
    qxtest::TempDir dir;
    const std::string source = "{\\rtf1\\ansi\n{\\b <Client>}\\par\r\n}";
    std::string path = dir.write("report.rtf", source);
    plat::HiddenRichEdit edit;
    edit.set_plain_text_mode(true);
    ASSERT_TRUE(edit.load_file(path));
    // The source is the text as it stands. Its lone LF after `\ansi` and its CR LF both come out
    // as CR LF, and `rtf()` answers that same source.
    EXPECT_EQ(edit.text(), "{\\rtf1\\ansi\r\n{\\b <Client>}\\par\r\n}");
    EXPECT_EQ(edit.rtf(), edit.text());

    edit.set_plain_text_mode(false);
    ASSERT_TRUE(edit.load_file(path));
    EXPECT_EQ(edit.text(), "<Client>");
    // A missing file fails the load whatever the mode.
    EXPECT_FALSE(edit.load_file(dir.file("missing.rtf")));
}

TEST(RichEditFile, LineEndsBecomeCrLf)
{
    qxtest::TempDir dir;
    std::string text = "stale";
    // A failed load clears the output instead of leaving "stale" in it.
    EXPECT_FALSE(plat::load_file_as_plain_text(dir.file("none.txt"), text));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(plat::load_file_as_plain_text(dir.write("mixed.txt", "a\nb\rc\r\nd\n\r"), text));
    // LF, lone CR and CR LF each become one CR LF. The final "\n\r" is two breaks, LF then CR, so
    // the text ends in two CR LF pairs.
    EXPECT_EQ(text, "a\r\nb\r\nc\r\nd\r\n\r\n");
}

}  // namespace
