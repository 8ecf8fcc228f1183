#include "platform/richtext/qt/rtf_document.h"

#include "platform/qt/ansi_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/text/codepage.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace plat {
namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kListIndentTwips = 360;

QTextCharFormat char_format(const RichText& text, const RichCharFormat& f)
{
    QTextCharFormat cf;
    if (f.font >= 0 && f.font < static_cast<int>(text.fonts.size()))
        cf.setFontFamilies(QStringList{to_qstring(text.fonts[f.font])});
    cf.setFontPointSize(f.half_points / 2.0);
    cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    cf.setFontItalic(f.italic);
    cf.setFontUnderline(f.underline);
    if (f.colour > 0 && f.colour < static_cast<int>(text.colours.size())) {
        const RichColour& c = text.colours[f.colour];
        if (!c.automatic)
            cf.setForeground(QColor(c.red, c.green, c.blue));
    }
    return cf;
}

QTextBlockFormat block_format(const RichParaFormat& p)
{
    QTextBlockFormat bf;
    switch (p.align) {
    case RichAlign::left: bf.setAlignment(Qt::AlignLeft); break;
    case RichAlign::centre: bf.setAlignment(Qt::AlignHCenter); break;
    case RichAlign::right: bf.setAlignment(Qt::AlignRight); break;
    case RichAlign::justify: bf.setAlignment(Qt::AlignJustify); break;
    }
    if (!p.bullet) {  // a list carries its own indentation
        bf.setLeftMargin(p.left_indent / kTwipsPerPixel);
        bf.setTextIndent(p.first_indent / kTwipsPerPixel);
    }
    bf.setRightMargin(p.right_indent / kTwipsPerPixel);
    if (p.page_break_before)
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return bf;
}

// A run's text as the document holds it, written into `out` (whose room is kept from run to run).
void put_run_text(QString& out, const std::string& ansi)
{
    out.resize(static_cast<qsizetype>(ansi.size()));
    QChar* at = out.data();
    for (char c : ansi)
        *at++ = c == '\v' ? QChar(QChar::LineSeparator)
                          : QChar(static_cast<char16_t>(cp1252_to_unicode(static_cast<unsigned char>(c))));
}

// Collects the fonts and colours of a document into the tables of a RichText.
class Tables {
public:
    explicit Tables(RichText& text) : text_(text) {}

    int font(const QString& family)
    {
        auto it = fonts_.find(family);
        if (it != fonts_.end())
            return *it;
        int index = static_cast<int>(text_.fonts.size());
        text_.fonts.push_back(from_qstring(family));
        fonts_.insert(family, index);
        return index;
    }

    int colour(const QColor& c)
    {
        QRgb key = c.rgb();
        auto it = colours_.find(key);
        if (it != colours_.end())
            return *it;
        int index = static_cast<int>(text_.colours.size());
        text_.colours.push_back(RichColour{c.red(), c.green(), c.blue(), false});
        colours_.insert(key, index);
        return index;
    }

private:
    RichText& text_;
    QMap<QString, int> fonts_;
    QMap<QRgb, int> colours_;
};

RichCharFormat rich_format(const QTextCharFormat& cf, const QFont& base, Tables& tables)
{
    RichCharFormat f;
    QStringList families = cf.fontFamilies().toStringList();
    f.font = tables.font(families.isEmpty() ? base.family() : families.first());
    double points = cf.hasProperty(QTextFormat::FontPointSize) ? cf.fontPointSize() : base.pointSizeF();
    f.half_points = points > 0 ? static_cast<int>(std::lround(points * 2)) : 24;
    f.bold = cf.fontWeight() > QFont::Medium;
    f.italic = cf.fontItalic();
    f.underline = cf.fontUnderline();
    if (cf.foreground().style() != Qt::NoBrush)
        f.colour = tables.colour(cf.foreground().color());
    return f;
}

RichParaFormat rich_layout(const QTextBlock& block)
{
    RichParaFormat p;
    QTextBlockFormat bf = block.blockFormat();
    Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        p.align = RichAlign::centre;
    else if (a & Qt::AlignRight)
        p.align = RichAlign::right;
    else if (a & Qt::AlignJustify)
        p.align = RichAlign::justify;
    if (QTextList* list = block.textList()) {
        p.bullet = true;
        p.left_indent = kListIndentTwips * std::max(1, list->format().indent());
        p.first_indent = -kListIndentTwips;
    } else {
        p.left_indent = static_cast<int>(std::lround(bf.leftMargin() * kTwipsPerPixel));
        p.first_indent = static_cast<int>(std::lround(bf.textIndent() * kTwipsPerPixel));
    }
    p.right_indent = static_cast<int>(std::lround(bf.rightMargin() * kTwipsPerPixel));
    p.page_break_before = (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    return p;
}

}  // namespace

void rich_text_to_document(const RichText& text, QTextDocument& document)
{
    // A replaced content is not an edit the user can undo; recording each insertion would also cost more than
    // the insertions themselves.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // The document is built through its own lower interface: QTextCursor looks each format up again at every
    // insertion and searches the document for every run, which made a long formatted text take several times
    // as long to show as to read. Here each format is registered once and the text is added in order, run by
    // run and paragraph by paragraph, at the document's end.
    QTextDocumentPrivate& d = *QTextDocumentPrivate::get(&document);
    QTextFormatCollection& collection = *d.formatCollection();
    // Texts use few formats; the lists are short and compared whole.
    std::vector<std::pair<RichCharFormat, int>> char_formats;
    auto char_index = [&](const RichCharFormat& f) {
        for (const auto& [rich, index] : char_formats)
            if (rich == f)
                return index;
        const int index = collection.indexForFormat(char_format(text, f));
        char_formats.emplace_back(f, index);
        return index;
    };
    struct ParaIndex {
        RichParaFormat format;
        int list;  // the list's object index, -1 outside a list
        int index;
    };
    std::vector<ParaIndex> para_formats;
    auto para_format = [](const RichParaFormat& p, int list) {
        QTextBlockFormat bf = block_format(p);
        if (list >= 0)
            bf.setObjectIndex(list);  // a paragraph belongs to a list through its format
        return bf;
    };
    auto para_index = [&](const RichParaFormat& p, int list) {
        for (const ParaIndex& x : para_formats)
            if (x.list == list && x.format == p)
                return x.index;
        const int index = collection.indexForFormat(para_format(p, list));
        para_formats.push_back(ParaIndex{p, list, index});
        return index;
    };
    // One edit: the layout and every view of the document hear of the change once, at the end.
    d.beginEditBlock();
    // The cleared document's cursors all stand at its start, where they stay: walking them at each of the
    // thousands of insertions cost more than a tenth of the build.
    d.blockCursorAdjustment = true;
    int list = -1;
    int pos = 0;
    QString piece;
    for (const RichParagraph& p : text.paragraphs) {
        if (!p.format.bullet) {
            list = -1;
        } else if (list < 0) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(std::max(1, p.format.left_indent / kListIndentTwips));
            list = d.createObject(lf)->objectIndex();
        }
        const RichCharFormat& opening = p.runs.empty() ? RichCharFormat{} : p.runs.front().format;
        if (&p == &text.paragraphs.front()) {
            // The first paragraph is the one the cleared document holds; its mark's format is the document's
            // opening one.
            const QTextBlock first = document.begin();
            d.setBlockFormat(first, first, para_format(p.format, list));
            d.setCharFormat(-1, 1, char_format(text, opening));
        } else {
            d.insertBlock(pos, para_index(p.format, list), char_index(opening));
            ++pos;
        }
        for (const RichRun& run : p.runs) {
            if (run.text.empty())
                continue;
            put_run_text(piece, run.text);
            d.insert(pos, piece, char_index(run.format));
            pos += static_cast<int>(piece.size());
        }
    }
    d.blockCursorAdjustment = false;
    d.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

RichText rich_text_from_document(const QTextDocument& document)
{
    RichText text;
    text.fonts.clear();
    text.paragraphs.clear();
    Tables tables(text);
    QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        RichParagraph p;
        p.format = rich_layout(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString s = fragment.text();
            s.replace(QChar(QChar::LineSeparator), QChar('\v'));
            s.remove(QChar(QChar::ObjectReplacementCharacter));
            if (s.isEmpty())
                continue;
            p.runs.push_back(RichRun{from_qstring(s), rich_format(fragment.charFormat(), base, tables)});
        }
        text.paragraphs.push_back(std::move(p));
    }
    if (text.paragraphs.empty())
        text.paragraphs.emplace_back();
    return text;
}

void read_rtf_into_document(std::string_view rtf, QTextDocument& document)
{
    rich_text_to_document(read_rtf(rtf), document);
}

std::string document_to_rtf(const QTextDocument& document)
{
    return write_rtf(rich_text_from_document(document));
}

}  // namespace plat
