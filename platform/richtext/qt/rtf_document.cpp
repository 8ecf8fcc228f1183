#include "platform/richtext/qt/rtf_document.h"

#include "platform/qt/ansi_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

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

QString run_text(const std::string& ansi)
{
    QString s = to_qstring(ansi);
    s.replace(QChar('\v'), QChar(QChar::LineSeparator));
    return s;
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
    QTextCursor cursor(&document);
    // One edit: the layout and every view of the document hear of the change once, at the end.
    cursor.beginEditBlock();
    // Texts use few character formats; each is made once rather than once a run.
    std::vector<std::pair<RichCharFormat, QTextCharFormat>> formats;
    auto format_of = [&](const RichCharFormat& f) -> QTextCharFormat {  // shared, a copy is cheap
        for (const auto& [rich, qt] : formats)
            if (rich == f)
                return qt;
        formats.emplace_back(f, char_format(text, f));
        return formats.back().second;
    };
    // The document pays for every place where the format changes, far more than for the characters. So the
    // whole text goes in at once in the format that covers most of it (its paragraphs with it), and only the
    // runs, paragraph formats and paragraph marks that differ are set afterwards.
    std::vector<std::pair<RichCharFormat, size_t>> coverage;
    size_t characters = 0;
    for (const RichParagraph& p : text.paragraphs) {
        characters += 1;
        for (const RichRun& run : p.runs) {
            characters += run.text.size();
            auto it = std::find_if(coverage.begin(), coverage.end(),
                                   [&](const auto& c) { return c.first == run.format; });
            if (it == coverage.end())
                coverage.emplace_back(run.format, run.text.size());
            else
                it->second += run.text.size();
        }
    }
    RichCharFormat base;
    size_t most = 0;
    for (const auto& [f, n] : coverage)
        if (n > most) {
            base = f;
            most = n;
        }
    QString all;
    all.reserve(static_cast<qsizetype>(characters));
    // Each run's place in `all` and its format where it is not the base one.
    struct Span {
        int start;
        int end;
        const RichCharFormat* format;
    };
    std::vector<Span> spans;
    for (const RichParagraph& p : text.paragraphs) {
        if (&p != &text.paragraphs.front())
            all += QChar(QChar::ParagraphSeparator);
        for (const RichRun& run : p.runs) {
            const int start = static_cast<int>(all.size());
            all += run_text(run.text);
            if (!(run.format == base))
                spans.push_back(Span{start, static_cast<int>(all.size()), &run.format});
        }
    }
    const RichParaFormat first_para = text.paragraphs.empty() ? RichParaFormat{} : text.paragraphs.front().format;
    cursor.setBlockFormat(block_format(first_para));
    cursor.insertText(all, format_of(base));
    for (const Span& span : spans) {
        cursor.setPosition(span.start);
        cursor.setPosition(span.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format_of(*span.format));
    }
    QTextList* list = nullptr;
    QTextBlock block = document.begin();
    for (const RichParagraph& p : text.paragraphs) {
        if (!block.isValid())
            break;
        QTextCursor at(block);
        if (!(p.format == first_para))
            at.setBlockFormat(block_format(p.format));
        const RichCharFormat& opening = p.runs.empty() ? RichCharFormat{} : p.runs.front().format;
        // The first paragraph mark was there before the text and carries no format of its own yet.
        if (block == document.begin() || !(opening == base))
            at.setBlockCharFormat(format_of(opening));
        if (!p.format.bullet) {
            list = nullptr;
        } else if (list) {
            list->add(block);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(std::max(1, p.format.left_indent / kListIndentTwips));
            list = at.createList(lf);
        }
        block = block.next();
    }
    cursor.endEditBlock();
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
