/*
 * Checks conversion between Qt text documents and RTF. `document_to_rtf` and
 * `read_rtf_into_document` must keep text, emphasis, fonts, sizes, colours, lists, line breaks and
 * page breaks through a round trip, and loading must leave nothing to undo. The control-word
 * counts used for document counting give known figures, and a sample letter shows its formatting.
 * The second group builds a reference document from a parsed `RichText` one run at a time.
 * `rich_text_to_document` must give a document `first_difference` cannot tell apart from that
 * reference, both as loaded and after the same edits and undos.
 */
#include "platform/richtext/qt/rtf_document.h"
#include "platform/qt/ansi_text.h"
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_reader.h"

#include "support/temp_dir.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>

namespace {

// Sets only weight, italic and underline, so runs built from it differ in nothing but emphasis.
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
            // Any weight above Medium counts as bold. A bold run "ab" followed by an italic
            // paragraph "c" maps to "B--B--|-I-|".
            QString code = QString(f.fontWeight() > QFont::Medium ? "B" : "-") + (f.fontItalic() ? "I" : "-") +
                           (f.fontUnderline() ? "U" : "-");
            for (int i = 0; i < fr.length(); ++i)
                map += code;
        }
        // A bar ends each paragraph, so a run that moves across a paragraph boundary changes the
        // map even when the letters stay the same.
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
    // The RTF is printed on failure so the lost emphasis can be found in it.
    EXPECT_EQ(emphasis_map(back), emphasis_map(doc)) << rtf;
}

TEST(RtfDocument, ReplacingTheContentLeavesNothingToUndoAndUndoOn)
{
    // A text loaded over an edited one: undo must not bring back the old text, nor empty the new one.
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("typed before");
    ASSERT_TRUE(doc.isUndoAvailable());
    // Loading replaces the whole content and clears the undo stack, but undo stays enabled for
    // later edits.
    plat::read_rtf_into_document("{\\rtf1\\ansi {\\b loaded} text\\par second}", doc);
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_EQ(doc.toPlainText(), "loaded text\nsecond");

    // Edits after the load are undone as before.
    QTextCursor(&doc).insertText("x");
    // One undo takes away only the typed "x" and leaves the loaded text.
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
    // A line separator breaks the line inside the block, so this stays one paragraph and the
    // document ends with four blocks.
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
    // `insertBlock` continues the list, so the new page block is taken out of it if it joined.
    c.currentList() ? c.currentList()->remove(c.block()) : void();
    c.insertText("new page");

    QTextDocument back;
    plat::read_rtf_into_document(plat::document_to_rtf(doc), back);

    // The four blocks are the mono line with its break, the two items and the centred page.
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
    // The page break policy is a set of flags, so only the always-before bit is tested.
    EXPECT_TRUE(last.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // Vertical alignment bits are masked off before the horizontal alignment is compared.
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
    // Keeps each derived figure at zero or above when the RTF has fewer words than the subtraction
    // assumes.
    auto floor0 = [](int v) { return v < 0 ? 0 : v; };
    // One `\par` is not counted as a hard return, so the expected 2 means the RTF carries three.
    int hard_returns = floor0(plat::count_control_word("par", rtf) - 1);
    int tabs = plat::count_control_word("tab", rtf);
    // A bullet is counted as its escaped bullet byte followed by `\tab`, which is why the tab
    // figure below includes the bullet's own tab.
    int bullets = plat::count_sequence("'b7\\tab", rtf);
    int indents = floor0(plat::count_control_word("pard", rtf) - 1);
    int bold = plat::count_control_word("b", rtf);
    int italic = plat::count_control_word("i", rtf);
    int underline = plat::count_control_word("ul", rtf);
    int bold_total = bold + italic + underline;
    // Each `\plain` not explained by an emphasis word, an indent change or the single spare counts
    // as a font change. With bold 1 and indents 2, up to four `\plain` still give 0.
    int font_changes = floor0(plat::count_control_word("plain", rtf) - bold_total - indents - 1);

    EXPECT_EQ(hard_returns, 2) << rtf;  // = the paragraphs
    EXPECT_EQ(tabs, 2) << rtf;          // the typed tab and the bullet's own
    EXPECT_EQ(bullets, 1) << rtf;
    EXPECT_EQ(indents, 2) << rtf;       // into the bulleted paragraph and out of it
    EXPECT_EQ(bold, 1) << rtf;
    EXPECT_EQ(italic, 0) << rtf;
    EXPECT_EQ(underline, 0) << rtf;
    EXPECT_EQ(font_changes, 0) << rtf;  // emphasis and paragraph changes are not font changes
    // The bullet's marker and tab do not reach the plain text, and each paragraph end is one CR
    // LF.
    EXPECT_EQ(plat::rtf_to_plain_text(rtf), "Total:\tten words\r\nitem\r\n");
}

TEST(RtfDocument, LibreOfficeLetterShowsItsFormatting)
{
    // The fixture is read from the source tree named by `QX_SOURCE_DIR`.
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
    // The plain text taken back from the loaded document matches the plain text read straight from
    // the file.
    EXPECT_EQ(plat::plain_text_of(plat::rich_text_from_document(doc)), plat::rtf_to_plain_text(rtf));
}

}  // namespace

namespace {

// The document a text gives when it is put in one run at a time, each paragraph opened with the format of its
// first run: the shape every view of a loaded text relies on, whatever way the loading takes.
QTextCharFormat reference_char_format(const plat::RichText& text, const plat::RichCharFormat& f)
{
    // Sets the font family only for an index inside the font table; any other index keeps the
    // default family.
    QTextCharFormat cf;
    if (f.font >= 0 && f.font < static_cast<int>(text.fonts.size()))
        cf.setFontFamilies(QStringList{plat::to_qstring(text.fonts[f.font])});
    // Sizes are stored in half points, so `\fs24` gives 12.0 points.
    cf.setFontPointSize(f.half_points / 2.0);
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    // Colour index 0 and automatic colours leave the default foreground unset. Only a real table
    // entry sets a colour.
    if (f.colour > 0 && f.colour < static_cast<int>(text.colours.size()) && !text.colours[f.colour].automatic) {
        const plat::RichColour& c = text.colours[f.colour];
        cf.setForeground(QColor(c.red, c.green, c.blue));
    }
    return cf;
}

QTextBlockFormat reference_block_format(const plat::RichParaFormat& p)
{
    QTextBlockFormat bf;
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // Looks up the alignment by the enum's integer value in the order left, centre, right,
    // justify.
    bf.setAlignment(align[static_cast<int>(p.align)]);
    // Bulleted paragraphs leave left and first-line indents to their list's indent.
    if (!p.bullet) {
        // Indents are divided by 15, so `\li720` gives a left margin of 48.
        bf.setLeftMargin(p.left_indent / 15.0);
        bf.setTextIndent(p.first_indent / 15.0);
    }
    bf.setRightMargin(p.right_indent / 15.0);
    if (p.page_break_before)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return bf;
}

void build_run_by_run(const plat::RichText& text, QTextDocument& doc)
{
    // The list pointer carries across paragraphs, so consecutive bulleted paragraphs share one
    // list.
    QTextCursor c(&doc);
    QTextList* list = nullptr;
    for (const plat::RichParagraph& p : text.paragraphs) {
        // An empty paragraph opens with a default-constructed format.
        const QTextCharFormat opening =
            reference_char_format(text, p.runs.empty() ? plat::RichCharFormat{} : p.runs.front().format);
        // A new document already has one empty block, which the first paragraph reuses; each later
        // paragraph inserts its own block.
        if (&p == &text.paragraphs.front()) {
            c.setBlockFormat(reference_block_format(p.format));
            c.setBlockCharFormat(opening);
        } else {
            c.insertBlock(reference_block_format(p.format), opening);
        }
        if (!p.format.bullet) {
            // A paragraph without a bullet ends the list, so the next bulleted paragraph starts a
            // new one.
            list = nullptr;
        } else if (list) {
            list->add(c.block());
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // The list indent is the left indent in steps of 360, at least 1: `\li720` gives 2 and
            // `\li1080` gives 3.
            lf.setIndent(std::max(1, p.format.left_indent / 360));
            list = c.createList(lf);
        }
        for (const plat::RichRun& run : p.runs) {
            QString s = plat::to_qstring(run.text);
            // A `'\v'` in run text becomes Qt's line separator, keeping the break inside the
            // paragraph.
            s.replace(QChar('\v'), QChar(QChar::LineSeparator));
            c.insertText(s, reference_char_format(text, run.format));
        }
    }
}

// The first place where two documents differ, character by character with its format, paragraph by paragraph
// with its format, its mark's format and its list; empty when they show the same.
std::string first_difference(const QTextDocument& a, const QTextDocument& b)
{
    // Text and paragraph count are checked first, so the loop below can walk both documents in
    // step.
    if (a.toPlainText() != b.toPlainText())
        return "text: " + a.toPlainText().left(80).toStdString() + " / " + b.toPlainText().left(80).toStdString();
    if (a.blockCount() != b.blockCount())
        return "paragraph count";
    QList<QTextList*> lists_a;
    QList<QTextList*> lists_b;
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid(); x = x.next(), y = y.next()) {
        const std::string where = "paragraph " + std::to_string(x.blockNumber()) + ": ";
        // Which list a paragraph belongs to is compared below; the number the document gives the list is its own.
        QTextBlockFormat fx = x.blockFormat();
        QTextBlockFormat fy = y.blockFormat();
        // Cleared so that block formats compare without the list object index, which each document
        // assigns on its own.
        fx.clearProperty(QTextFormat::ObjectIndex);
        fy.clearProperty(QTextFormat::ObjectIndex);
        if (fx != fy)
            return where + "paragraph format";
        if (x.charFormat() != y.charFormat())
            return where + "format of its mark";
        if (!x.textList() != !y.textList())
            return where + "list or not";
        // Lists are numbered by first appearance in each document. Two paragraphs match only if
        // their lists have the same number and the same list format.
        if (x.textList()) {
            if (!lists_a.contains(x.textList()))
                lists_a.append(x.textList());
            if (!lists_b.contains(y.textList()))
                lists_b.append(y.textList());
            if (lists_a.indexOf(x.textList()) != lists_b.indexOf(y.textList()) ||
                x.textList()->format() != y.textList()->format())
                return where + "list";
        }
        // The block length includes the paragraph mark, so the loop stops one short of it.
        for (int i = 0; i < x.length() - 1; ++i) {
            QTextCursor ca(a.findBlock(x.position() + i));
            // A cursor reports the format of the character before it, so the position after
            // character i reads the format of character i.
            ca.setPosition(x.position() + i + 1);
            QTextCursor cb(b.findBlock(y.position() + i));
            cb.setPosition(y.position() + i + 1);
            if (ca.charFormat() != cb.charFormat())
                return where + "format of character " + std::to_string(i);
        }
    }
    return {};
}

TEST(RtfDocument, ALoadedTextIsTheDocumentItsRunsMakeOneByOne)
{
    const char* header = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                         "{\\f1\\fswiss Arial;}{\\f2\\fmodern Courier New;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"fonts, sizes, colours and emphasis in aligned and indented paragraphs",
         "\\pard\\qc\\f1\\fs32 {\\b Title} line\\par"
         "\\pard\\li720\\fi-360\\ri360\\f0\\fs24 Plain {\\i italic} {\\ul under} {\\cf1 red} "
         "{\\f2\\fs18\\cf2 small mono} caf\\'e9 \\'80 \\'ff\\tab end\\line after break\\par"
         "\\pard\\qr right {\\b\\i\\ul all three}\\par"
         "\\pard\\qj justified text that goes on\\par"},
        {"paragraphs opening in a format other than the text's most common one, empty ones between",
         "\\pard{\\b Bold} opening of a longer plain paragraph\\par\\par"
         "\\pard{\\cf1 red}\\par\\pard\\fs40 big\\par\\pard plain again and again\\par"},
        {"bulleted paragraphs in two lists with a page break between",
         "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-360\\li720 first item\\par"
         "{\\pntext\\'b7\\tab}second {\\b item}\\par"
         "\\pard\\plain between\\par\\page"
         "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-360\\li1080 another list\\par"},
        {"one run only", "\\pard\\f2\\fs20 just one run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The closing brace ends the group the header opens.
        const plat::RichText text = plat::read_rtf(header + c.body + "}");
        QTextDocument reference;
        build_run_by_run(text, reference);
        QTextDocument loaded;
        plat::rich_text_to_document(text, loaded);
        EXPECT_EQ(first_difference(loaded, reference), "");
    }
    // Plain text and no text at all.
    for (const char* plain : {"first line\r\nsecond \xE9 line\r\n\r\nlast", ""}) {
        SCOPED_TRACE(plain);
        const plat::RichText text = plat::read_rtf(plain);
        QTextDocument reference;
        build_run_by_run(text, reference);
        QTextDocument loaded;
        plat::rich_text_to_document(text, loaded);
        EXPECT_EQ(first_difference(loaded, reference), "");
    }
}

// A loaded document is edited, its edits undone and its text written back as RTF like one built run by run: the
// places, lengths and formats of its runs and paragraphs hold wherever an edit falls, in a short text and in one
// of thousands of runs.
TEST(RtfDocument, ALoadedTextTakesEditsAndUndoAsTheDocumentItsRunsMake)
{
    const std::string header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                               "{\\colortbl;\\red255\\green0\\blue0;}";
    const std::string paragraphs = "\\pard\\qc\\f1 {\\b Heading} line\\par"
                                   "\\pard Plain {\\i italic}{\\i  again} {\\cf1 red}\\tab end\\line next\\par\\par"
                                   "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt}\\fi-360\\li720 item {\\ul one}\\par"
                                   "{\\pntext\\'b7\\tab}item two\\par\\pard\\plain after\\par";
    std::string long_body;
    // Four hundred copies of the paragraphs give a text of thousands of runs.
    for (int i = 0; i < 400; ++i)
        long_body += paragraphs;
    // Each edit takes a document and a place in it chosen from its length, so both documents take the same.
    struct Edit {
        const char* name;
        // Each lambda captures nothing, so it converts to this plain function pointer.
        void (*apply)(QTextDocument&);
    };
    const Edit edits[] = {
        {"typing inside a run",
         [](QTextDocument& d) { QTextCursor c(&d); c.setPosition(d.characterCount() / 3); c.insertText("typed"); }},
        {"a selection across paragraphs removed",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.setPosition(d.characterCount() / 5);
             c.setPosition(d.characterCount() / 2, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
        {"a paragraph split",
         [](QTextDocument& d) { QTextCursor c(&d); c.setPosition(d.characterCount() / 4); c.insertBlock(); }},
        {"bold across runs",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             // Bolds from position 2 to two thirds of the way in, across many runs and paragraphs.
             c.setPosition(2);
             c.setPosition(d.characterCount() * 2 / 3, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }},
        {"the first character removed",
         [](QTextDocument& d) { QTextCursor c(&d); c.deleteChar(); }},
        {"typing at the end",
         [](QTextDocument& d) { QTextCursor c(&d); c.movePosition(QTextCursor::End); c.insertText("end"); }},
    };
    for (const std::string& body : {paragraphs, long_body}) {
        SCOPED_TRACE(body.size());
        const plat::RichText text = plat::read_rtf(header + body + "}");
        QTextDocument reference;
        build_run_by_run(text, reference);
        // Clears the reference's build steps so both documents start with only the edits below to
        // undo.
        reference.clearUndoRedoStacks();
        QTextDocument loaded;
        plat::rich_text_to_document(text, loaded);
        // The unedited reference's RTF, which the loaded document must write both before the edits
        // and after all of them are undone.
        const std::string rtf = plat::document_to_rtf(reference);
        EXPECT_EQ(plat::document_to_rtf(loaded), rtf);
        for (const Edit& edit : edits) {
            SCOPED_TRACE(edit.name);
            edit.apply(reference);
            edit.apply(loaded);
            EXPECT_EQ(first_difference(loaded, reference), "");
            EXPECT_EQ(plat::document_to_rtf(loaded), plat::document_to_rtf(reference));
        }
        // Six undos, one per edit, should take both documents back to their loaded state.
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string("undoing ") + edit.name);
            reference.undo();
            loaded.undo();
            EXPECT_EQ(first_difference(loaded, reference), "");
        }
        // After the six undos nothing is left on the loaded document's stack, so loading itself
        // added no undo step.
        EXPECT_FALSE(loaded.isUndoAvailable());
        EXPECT_EQ(plat::document_to_rtf(loaded), rtf);
    }
}

}  // namespace
