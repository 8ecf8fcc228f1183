/*
 * Tests of Get_Clipboard_Document, which fills a CountTexts from the clipboard: the client's RTF
 * when its first argument asks for it, the plain text, and the rich edit's own RTF. The put helper
 * stores text, and RTF if given, in the clipboard snapshot. Each test then checks the three texts,
 * that the clipboard is only read, and how a missing, empty, busy or oversized document fails or
 * is cut.
 */
#include "glossary_tools/counting/count_document.h"

#include "glossary_tools/counting/count_fixture.h"
#include "platform/dialogs/cursor.h"
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_writer.h"

#include <gtest/gtest.h>

using namespace qx;
using qxtest::CountFixture;

namespace {

class CountDocumentTest : public CountFixture {
protected:
    // The RTF is keyed by the id registered for the rich text format name, the same lookup the
    // end-to-end test uses.
    static unsigned rtf_format() { return plat::register_clipboard_format(plat::kRichTextFormatName); }
    static void put(const std::string& text, const std::string& rtf = "")
    {
        plat::ClipboardContents contents;
        contents[plat::CF_TEXT] = text;
        // An empty rtf argument means text only, so put cannot store an empty RTF entry.
        if (!rtf.empty())
            contents[rtf_format()] = rtf;
        plat::set_clipboard_snapshot(contents);
    }
};

// The clipboard is only read: what the person (or the counting command) put there stays.
TEST_F(CountDocumentTest, TheClipboardsRtfGoesThroughTheRichEditAndTheClipboardKeepsIt)
{
    const std::string client = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain A\\tab \\b B\\b0\\par next\\page last\\par}";
    put("text the client also gave", client);
    const plat::ClipboardContents held = plat::clipboard_snapshot();
    CountTexts texts;
    ASSERT_TRUE(Get_Clipboard_Document(true, texts));
    EXPECT_EQ(texts.client_rtf, client);
    // The tab stays a tab, the \par and the \page each become CR LF, and the closing \par adds no
    // break at the end.
    EXPECT_EQ(texts.plain, "A\tB\r\nnext\r\nlast");
    ASSERT_TRUE(texts.rich_rtf);
    // There are three \par although the client wrote two, because the page break comes back from
    // the rich edit as a paragraph.
    EXPECT_EQ(plat::count_control_word("par", *texts.rich_rtf), 3);
    EXPECT_EQ(plat::count_control_word("tab", *texts.rich_rtf), 1);
    EXPECT_EQ(plat::count_control_word("b", *texts.rich_rtf), 1);
    EXPECT_EQ(plat::clipboard_snapshot(), held);
    EXPECT_FALSE(plat::clipboard_is_open());
    EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Arrow);

    // texts still holds the client RTF from the first call, so this checks that a false first
    // argument clears it rather than leaving it.
    put("", client);
    ASSERT_TRUE(Get_Clipboard_Document(false, texts));
    EXPECT_FALSE(texts.client_rtf) << "the client's RTF is taken only when wanted";
    EXPECT_EQ(texts.plain, "A\tB\r\nnext\r\nlast");
}

TEST_F(CountDocumentTest, PlainTextIsTakenLineByLineWhenTheClipboardHasNoRtf)
{
    put("one\r\ntwo\nthree");
    CountTexts texts;
    ASSERT_TRUE(Get_Clipboard_Document(false, texts));
    EXPECT_EQ(texts.plain, "one\r\ntwo\r\nthree");
    EXPECT_EQ(texts.rich_rtf, plat::plain_text_to_rtf("one\r\ntwo\r\nthree"));
}

TEST_F(CountDocumentTest, TheClientsRtfIsAwaitedThirtyTimesTwoHundredMillisecondsApart)
{
    put("only text");
    const std::uint64_t start = plat::now_ms();
    CountTexts texts;
    texts.plain = "left from before";
    EXPECT_FALSE(Get_Clipboard_Document(true, texts));
    // Thirty tries with a 200 ms wait between each pair make 29 waits, which is 5800 ms on the
    // fixture's clock.
    EXPECT_EQ(plat::now_ms() - start, 29u * 200u);
    // A failure empties the plain text left from before.
    EXPECT_TRUE(texts.plain.empty());
    EXPECT_FALSE(texts.client_rtf);
    EXPECT_FALSE(texts.rich_rtf);
    EXPECT_EQ(plat::clipboard_snapshot().size(), 1u) << "nothing was taken, so nothing was emptied";
}

TEST_F(CountDocumentTest, NoDocumentGivesNoRichEditRtf)
{
    CountTexts texts;
    plat::set_clipboard_snapshot({});
    EXPECT_FALSE(Get_Clipboard_Document(false, texts)) << "an empty clipboard";
    EXPECT_FALSE(texts.rich_rtf);
    put("");
    EXPECT_FALSE(Get_Clipboard_Document(false, texts)) << "an empty document";
    EXPECT_FALSE(texts.rich_rtf);
    put("busy");
    plat::set_clipboard_busy(true);
    EXPECT_FALSE(Get_Clipboard_Document(false, texts)) << "a clipboard that will not open";
    plat::set_clipboard_busy(false);
    EXPECT_EQ(plat::clipboard_snapshot().at(plat::CF_TEXT), "busy");
}

TEST_F(CountDocumentTest, TheRichEditHoldsAtMostAMillionCharacters)
{
    // The 999999 letters and the CR LF, which the rich edit holds as one character, reach the
    // million, so bcd is cut.
    put(std::string(999999, 'a') + "\r\nbcd");
    CountTexts texts;
    ASSERT_TRUE(Get_Clipboard_Document(false, texts));
    EXPECT_EQ(texts.plain, std::string(999999, 'a') + "\r\n") << "the paragraph break counts as one character";
}

}  // namespace
