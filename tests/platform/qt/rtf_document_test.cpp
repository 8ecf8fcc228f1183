#include "platform/richtext/qt/rtf_document.h"
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_reader.h"

#include "support/temp_dir.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QTextCharFormat emphasis(bool bold, bool italic, bool underline)
{
    QTextCharFormat f;
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    return f;
}

// One letter per character: B, I, U or '-' for each emphasis, so whole documents compare as strings.
QString emphasis_map(const QTextDocument& doc)
{
    QString map;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fr = it.fragment();
            QTextCharFormat f = fr.charFormat();
            QString code = QString(f.fontWeight() > QFont::Medium ? "B" : "-") + (f.fontItalic() ? "I" : "-") +
                           (f.fontUnderline() ? "U" : "-");
            for (int i = 0; i < fr.length(); ++i)
                map += code;
        }
        map += "|";
    }
    return map;
}

TEST(RtfDocument, RoundTripKeepsTextAndEmphasisRuns)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("Plain start, ", emphasis(false, false, false));
    c.insertText("bold", emphasis(true, false, false));
    c.insertText(" and ", emphasis(false, false, false));
    c.insertText("bold italic", emphasis(true, true, false));
    c.insertText("\tunder", emphasis(false, false, true));
    c.insertBlock();
    c.insertText("caf\u00e9 second", emphasis(false, true, true));
    c.insertText(" paragraph", emphasis(false, false, false));

    std::string rtf = plat::document_to_rtf(doc);
    QTextDocument back;
    plat::read_rtf_into_document(rtf, back);

    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(emphasis_map(back), emphasis_map(doc)) << rtf;
}

TEST(RtfDocument, ReplacingTheContentLeavesNothingToUndoAndUndoOn)
{
    // A text loaded over an edited one: undo must not bring back the old text, nor empty the new one.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("typed before");
    ASSERT_TRUE(doc.isUndoAvailable());
    plat::read_rtf_into_document("{\\rtf1\\ansi {\\b loaded} text\\par second}", doc);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_EQ(doc.toPlainText(), "loaded text\nsecond");

    // Edits after the load are undone as before.
    QTextCursor(&doc).insertText("x");
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), "loaded text\nsecond");
}

TEST(RtfDocument, RoundTripKeepsFontsSizesColoursListsAndBreaks)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat mono;
    mono.setFontFamilies(QStringList{"Courier New"});
    mono.setFontPointSize(9);
    mono.setForeground(QColor(10, 120, 200));
    c.insertText("mono", mono);
    c.insertText(QString("line") + QChar(QChar::LineSeparator) + "break", QTextCharFormat());
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.insertBlock();
    c.createList(lf);
    c.insertText("first item");
    c.insertBlock();
    c.insertText("second item");
    QTextBlockFormat page;
    page.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    page.setAlignment(Qt::AlignHCenter);
    c.insertBlock(page);
    c.currentList() ? c.currentList()->remove(c.block()) : void();
    c.insertText("new page");

    QTextDocument back;
    plat::read_rtf_into_document(plat::document_to_rtf(doc), back);

    ASSERT_EQ(back.blockCount(), 4);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    QTextCharFormat first = back.begin().begin().fragment().charFormat();
    EXPECT_EQ(first.fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_DOUBLE_EQ(first.fontPointSize(), 9.0);
    EXPECT_EQ(first.foreground().color(), QColor(10, 120, 200));
    QTextBlock item1 = back.findBlockByNumber(1);
    QTextBlock item2 = back.findBlockByNumber(2);
    ASSERT_TRUE(item1.textList() && item2.textList());
    EXPECT_EQ(item1.textList(), item2.textList());
    QTextBlock last = back.findBlockByNumber(3);
    EXPECT_FALSE(last.textList());
    EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

// What document counting reads from the RTF of a document with two paragraphs (each ended by a return), a tab,
// a bullet and bold text.
TEST(RtfDocument, CountingRulesGiveTheExpectedFigures)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("Total:\t", emphasis(false, false, false));
    c.insertText("ten", emphasis(true, false, false));
    c.insertText(" words", emphasis(false, false, false));
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText("item");
    c.insertBlock();
    c.currentList()->remove(c.block());
    c.setBlockFormat(QTextBlockFormat());

    std::string rtf = plat::document_to_rtf(doc);
    auto floor0 = [](int v) { return v < 0 ? 0 : v; };
    int hard_returns = floor0(plat::count_control_word("par", rtf) - 1);
    int tabs = plat::count_control_word("tab", rtf);
    int bullets = plat::count_sequence("'b7\\tab", rtf);
    int indents = floor0(plat::count_control_word("pard", rtf) - 1);
    int bold = plat::count_control_word("b", rtf);
    int italic = plat::count_control_word("i", rtf);
    int underline = plat::count_control_word("ul", rtf);
    int bold_total = bold + italic + underline;
    int font_changes = floor0(plat::count_control_word("plain", rtf) - bold_total - indents - 1);

    EXPECT_EQ(hard_returns, 2) << rtf;  // = the paragraphs
    EXPECT_EQ(tabs, 2) << rtf;          // the typed tab and the bullet's own
    EXPECT_EQ(bullets, 1) << rtf;
    EXPECT_EQ(indents, 2) << rtf;       // into the bulleted paragraph and out of it
    EXPECT_EQ(bold, 1) << rtf;
    EXPECT_EQ(italic, 0) << rtf;
    EXPECT_EQ(underline, 0) << rtf;
    EXPECT_EQ(font_changes, 0) << rtf;  // emphasis and paragraph changes are not font changes
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), "Total:\tten words\r\nitem\r\n");
}

TEST(RtfDocument, LibreOfficeLetterShowsItsFormatting)
{
    std::string rtf = qxtest::read_file(std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/data/rtf/letter.rtf");
    ASSERT_FALSE(rtf.empty());
    QTextDocument doc;
    plat::read_rtf_into_document(rtf, doc);

    QTextCursor quick = doc.find("quick");
    ASSERT_FALSE(quick.isNull());
    EXPECT_EQ(quick.charFormat().fontWeight(), QFont::Bold);
    QTextCursor red = doc.find("Red code");
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.charFormat().foreground().color(), QColor(192, 0, 0));
    QTextCursor first = doc.find("First point");
    QTextCursor second = doc.find("Second point");
    ASSERT_TRUE(first.block().textList() && second.block().textList());
    EXPECT_EQ(first.block().textList(), second.block().textList());
    EXPECT_EQ(plat::plain_text_of(plat::rich_text_from_document(doc)), plat::rtf_to_plain_text(rtf));
}

}  // namespace
