#include "platform/richtext/qt/rtf_document.h"

#include "platform/qt/ansi_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/system/fresh_memory.h"
#include "platform/text/codepage.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtGui/private/qfragmentmap_p.h>
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <utility>
#include <vector>

namespace plat {
namespace {

constexpr double kTwipsPerPixel = 15.0;
constexpr int kListIndentTwips = 360;

// A text of the RichText (a run, a face name) as Qt holds it.
QString qstring_of(const std::string& bytes, RichEncoding encoding)
{
    return encoding == RichEncoding::utf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
                                          : to_qstring(bytes);
}

std::string bytes_of(const QString& text, RichEncoding encoding)
{
    return encoding == RichEncoding::utf8 ? text.toStdString() : from_qstring(text);
}

QTextCharFormat char_format(const RichText& text, const RichCharFormat& f)
{
    QTextCharFormat cf;
    if (f.font >= 0 && f.font < static_cast<int>(text.fonts.size()))
        cf.setFontFamilies(QStringList{qstring_of(text.fonts[f.font], text.encoding)});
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

// The characters the document holds for each Windows-1252 byte of a run: a line break within the paragraph
// ('\v') is Qt's line separator.
struct RunCharacters {
    char16_t of[256];

    RunCharacters()
    {
        for (int b = 0; b < 256; ++b)
            of[b] = static_cast<char16_t>(cp1252_to_unicode(static_cast<unsigned char>(b)));
        of[static_cast<unsigned char>('\v')] = QChar::LineSeparator;
    }
};

// A run's text as the document holds it, written at `at`, which is moved past it.
void put_run_text(QChar*& at, const std::string& ansi)
{
    static const RunCharacters characters;
    for (char c : ansi)
        *at++ = QChar(characters.of[static_cast<unsigned char>(c)]);
}

// A UTF-8 run's text as the document holds it (a line break within the paragraph is the line separator).
QString run_text_utf8(const std::string& utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    text.replace(QChar('\v'), QChar(QChar::LineSeparator));
    return text;
}

// A run or paragraph mark of the document's run tree: its place in the document's text buffer, its length and
// its format's index.
struct RunNode {
    int string_position;
    quint32 length;
    int format;
    bool mark;
};

// The document keeps its runs (and its paragraphs) in red-black trees held in arrays, each node with its own
// size and the total size of its left subtree. QFragmentMap's only member is that array's data.
template <class Node>
QFragmentMapData<Node>& tree_of(QFragmentMap<Node>& map)
{
    static_assert(sizeof(QFragmentMap<Node>) == sizeof(QFragmentMapData<Node>));
    return reinterpret_cast<QFragmentMapData<Node>&>(map);
}

// Links nodes lo..hi (in document order, at those places of the array) as a balanced subtree under `parent`
// and answers its root. `before[i]` is the size of nodes 1..i. Every node is black but those of the deepest
// level when that level is not full, which are red: every path then passes as many black nodes.
quint32 link_balanced(QTextFragmentData* nodes, quint32 lo, quint32 hi, quint32 parent, int depth, int red_depth,
                      const std::vector<quint32>& before)
{
    if (lo > hi)
        return 0;
    const quint32 mid = lo + (hi - lo) / 2;
    QTextFragmentData& x = nodes[mid];
    x.parent = parent;
    x.color = depth == red_depth ? 0 : 1;  // the tree's colours: red 0, black 1
    x.size_left_array[0] = before[mid - 1] - before[lo - 1];
    x.left = mid > lo ? link_balanced(nodes, lo, mid - 1, mid, depth + 1, red_depth, before) : 0;
    x.right = mid < hi ? link_balanced(nodes, mid + 1, hi, mid, depth + 1, red_depth, before) : 0;
    return mid;
}

// Replaces the document's run tree, which holds each paragraph's text as one run, by one that holds `runs`
// over the same characters, followed by the document's last paragraph mark. The document's length, its
// paragraphs and its text buffer stay as they are.
void lay_out_runs(QTextDocumentPrivate& d, const std::vector<RunNode>& runs)
{
    if (runs.empty())
        return;
    QFragmentMapData<QTextFragmentData>& tree = tree_of(d.fragmentMap());
    const QTextFragmentData end_mark = *tree.fragment(tree.maximum(tree.root()));
    const quint32 n = static_cast<quint32>(runs.size()) + 1;
    // Slot 0 is the tree's header; the nodes are 1..n, in document order.
    auto* nodes = static_cast<QTextFragmentData*>(realloc(tree.fragments, (n + 1) * sizeof(QTextFragmentData)));
    Q_CHECK_PTR(nodes);
    tree.fragments = nodes;
    // Touched one by one, the pages of a long text's run tree would each be a fault of their own, costing more
    // than filling the tree.
    prepare_for_writing(nodes, (n + 1) * sizeof(QTextFragmentData));
    std::vector<quint32> before(n + 1, 0);
    for (quint32 i = 1; i <= n; ++i) {
        QTextFragmentData& x = nodes[i];
        if (i < n) {
            x.stringPosition = runs[i - 1].string_position;
            x.format = runs[i - 1].format;
            x.size_array[0] = runs[i - 1].length;
        } else {
            x.stringPosition = end_mark.stringPosition;
            x.format = end_mark.format;
            x.size_array[0] = 1;
        }
        before[i] = before[i - 1] + x.size_array[0];
    }
    int levels = 0;
    while ((quint64(1) << levels) <= n)
        ++levels;
    const bool full = (quint64(1) << levels) == quint64(n) + 1;
    tree.head->root = link_balanced(nodes, 1, n, 0, 0, full || levels == 1 ? -1 : levels - 1, before);
    tree.head->node_count = n;
    tree.head->allocated = n + 1;
    tree.head->freelist = n + 1;  // no free slot: the next node grows the array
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
        text_.fonts.push_back(bytes_of(family, text_.encoding));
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
    // The document is built through its own lower interface. Through QTextCursor each run cost a look-up of its
    // format, a search of the document's run tree, a split there and a rebalance, which made a long formatted
    // text take several times as long to show as to read. Here each format is registered once, each paragraph
    // goes in with its text as one piece, and the runs are laid out over those pieces at the end in one pass.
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
    // Every run and paragraph mark in order: where its characters stand in the document's text buffer, how many,
    // in which format.
    std::vector<RunNode> runs;
    size_t at_most = 0;
    for (const RichParagraph& p : text.paragraphs)
        at_most += 1 + p.runs.size();
    runs.reserve(at_most);
    // One edit: the layout and every view of the document hear of the change once, at the end.
    d.beginEditBlock();
    // The cleared document's cursors all stand at its start, where they stay: walking them at each insertion
    // cost more than a tenth of the build.
    d.blockCursorAdjustment = true;
    int list = -1;
    int pos = 0;
    int buffer = static_cast<int>(d.buffer().size());  // the cleared document's own paragraph mark
    QString piece;
    std::vector<QString> wide_runs;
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
            const int mark = char_index(opening);
            d.insertBlock(pos, para_index(p.format, list), mark);
            runs.push_back(RunNode{buffer, 1, mark, true});
            ++pos;
            ++buffer;
        }
        // A UTF-8 run may take fewer characters than bytes: its characters are made first.
        const bool utf8 = text.encoding == RichEncoding::utf8;
        wide_runs.clear();
        size_t length = 0;
        for (const RichRun& run : p.runs) {
            if (utf8) {
                wide_runs.push_back(run_text_utf8(run.text));
                length += static_cast<size_t>(wide_runs.back().size());
            } else {
                length += run.text.size();
            }
        }
        if (length == 0)
            continue;
        piece.resize(static_cast<qsizetype>(length));
        QChar* at = piece.data();
        for (size_t r = 0; r < p.runs.size(); ++r) {
            const RichRun& run = p.runs[r];
            if (run.text.empty())
                continue;
            const int start = buffer + static_cast<int>(at - piece.data());
            if (utf8)
                at = std::copy(wide_runs[r].cbegin(), wide_runs[r].cend(), at);
            else
                put_run_text(at, run.text);
            const auto run_length = static_cast<quint32>(at - piece.data()) - static_cast<quint32>(start - buffer);
            if (run_length == 0)
                continue;
            const int format = char_index(run.format);
            // Neighbours in one format are one run, as the document keeps them.
            if (!runs.empty() && !runs.back().mark && runs.back().format == format)
                runs.back().length += run_length;
            else
                runs.push_back(RunNode{start, run_length, format, false});
        }
        d.insert(pos, piece, runs.back().format);
        pos += static_cast<int>(length);
        buffer += static_cast<int>(length);
    }
    lay_out_runs(d, runs);
    d.blockCursorAdjustment = false;
    d.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

RichText rich_text_from_document(const QTextDocument& document, RichEncoding encoding)
{
    RichText text;
    text.encoding = encoding;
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
            p.runs.push_back(RichRun{bytes_of(s, encoding), rich_format(fragment.charFormat(), base, tables)});
        }
        text.paragraphs.push_back(std::move(p));
    }
    if (text.paragraphs.empty())
        text.paragraphs.emplace_back();
    return text;
}

void read_rtf_into_document(std::string_view rtf, QTextDocument& document, RichEncoding encoding)
{
    rich_text_to_document(read_rtf(rtf, encoding), document);
}

std::string document_to_rtf(const QTextDocument& document, RichEncoding encoding)
{
    return write_rtf(rich_text_from_document(document, encoding));
}

}  // namespace plat
