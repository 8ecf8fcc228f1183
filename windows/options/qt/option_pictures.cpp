/*
 * Draws the options dialog's small pictures and the Layout page's sketch with QPainter. Each is a
 * plain widget that a factory function creates and returns as a bare QWidget owned by its parent.
 * Picture keeps only its kind and paints a fixed 36 by 26 drawing, chosen by a switch.
 * LayoutSketch keeps a reference to the options dialog and reads its alignment and order fields on
 * every paint. That reference means the dialog must outlive the sketch, and the caller must call
 * update after those fields change.
 */
#include "windows/options/qt/option_pictures.h"

#include "core/preferences.h"
#include "windows/options/options_dialog.h"
#include "windows/options/qt/options_view_internal.h"

#include <QPainter>
#include <QPainterPath>

namespace qx {

namespace {

constexpr int kWidth = 36;
constexpr int kHeight = 26;

class Picture : public QWidget {
public:
    Picture(OptionPicture kind, QWidget* parent) : QWidget(parent), kind_(kind) { setFixedSize(kWidth, kHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Insetting by 1.5 pixels keeps the antialiased 1-pixel outlines inside the widget. r then
        // spans 1.5 to 34.5 across and 1.5 to 24.5 down.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        switch (kind_) {
        case OptionPicture::word_list: list(p, r, QColor(0xE0, 0xFF, 0xE0), 3); break;
        case OptionPicture::phrase_list: list(p, r, QColor(0xFF, 0xFF, 0xE0), 3); break;
        case OptionPicture::glossary_list: list(p, r, QColor(0xE0, 0xE8, 0xFF), 2); break;
        case OptionPicture::toolbar:
            p.fillRect(r, QColor(0xD4, 0xD0, 0xC8));
            // Draws four 6-pixel squares 8 pixels apart, with left edges at 4.5, 12.5, 20.5 and
            // 28.5. The last one ends at 34.5, the right edge of r.
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRectF(r.left() + 3 + i * 8, r.center().y() - 3, 6, 6), QColor(0x30, 0x50, 0x90));
            p.setPen(Qt::gray);
            p.drawRect(r);
            break;
        case OptionPicture::lower_layout:
            p.fillRect(r, Qt::white);
            p.setPen(Qt::gray);
            p.drawRect(r);
            // An 8-pixel strip along the bottom of the frame stands for the advisory strip under a
            // client.
            p.fillRect(QRectF(r.left(), r.bottom() - 8, r.width(), 8), QColor(0x60, 0x00, 0x00).lighter(170));
            break;
        case OptionPicture::editor:
            p.fillRect(r, Qt::white);
            p.setPen(Qt::gray);
            p.drawRect(r);
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(r.left() + 4, r.top() + 5 + i * 5), QPointF(r.right() - 4 - (i % 2) * 8, r.top() + 5 + i * 5));
            break;
        case OptionPicture::globally: {
            const QRectF g(r.center().x() - 11, r.top(), 22, 22);
            p.setBrush(QColor(0xC0, 0xE0, 0xFF));
            p.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.2));
            p.drawEllipse(g);
            p.setBrush(Qt::NoBrush);
            // Narrowing the 22-pixel circle by 6 pixels on each side gives a meridian, and the
            // line drawn next is its equator.
            p.drawEllipse(g.adjusted(6, 0, -6, 0));
            p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
            break;
        }
        case OptionPicture::typo: {
            p.setPen(Qt::black);
            p.drawText(r.adjusted(0, 0, 0, -6), Qt::AlignCenter, QStringLiteral("teh"));
            QPainterPath wave;
            wave.moveTo(r.left() + 6, r.bottom() - 4);
            for (int i = 0; i < 6; ++i)
                wave.lineTo(r.left() + 10 + i * 4, r.bottom() - (i % 2 ? 4 : 1));
            p.setPen(QPen(Qt::red, 1.2));
            p.drawPath(wave);
            break;
        }
        case OptionPicture::save: {
            const QRectF d(r.center().x() - 10, r.top() + 1, 20, 20);
            p.fillRect(d, QColor(0x30, 0x50, 0x90));
            p.fillRect(QRectF(d.left() + 4, d.top(), 12, 7), Qt::white);
            p.fillRect(QRectF(d.left() + 3, d.bottom() - 8, 14, 8), QColor(0xE0, 0xE0, 0xE0));
            break;
        }
        }
    }

private:
    // A little advisory table: a header, a highlighted row and plain rows.
    static void list(QPainter& p, const QRectF& r, const QColor& rows, int lines)
    {
        // Paints a 5-pixel header at the top and a dark highlighted row 6 pixels down. Then come
        // `lines` rules every 5 pixels, starting 13 pixels below the top, so three lines fall at
        // 13, 18 and 23.
        p.fillRect(r, rows);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 5), QColor(0xC8, 0xD0, 0xD4));
        p.fillRect(QRectF(r.left(), r.top() + 6, r.width(), 5), QColor(0x00, 0x00, 0x60));
        p.setPen(QColor(0x80, 0x80, 0x80));
        for (int i = 1; i < lines + 1; ++i)
            p.drawLine(QPointF(r.left() + 3, r.top() + 8 + i * 5), QPointF(r.right() - 3, r.top() + 8 + i * 5));
        p.drawRect(r);
    }

    OptionPicture kind_;
};

}  // namespace

QWidget* Make_Option_Picture(OptionPicture kind, QWidget* parent) { return new Picture(kind, parent); }

namespace {

// The Layout page's picture: the editor and the three lists in the chosen order, beside it on the chosen side.
class LayoutSketch : public QWidget {
public:
    // The fixed 190 by 150 size is what the layout arithmetic in paintEvent works from.
    LayoutSketch(const TOptionDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog)
    {
        setFixedSize(190, 150);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Worked example: rect() is 190 by 150, so screen is 189 by 149 and its drawn outline
        // stays inside the widget. inner is then 177 by 137 at (6, 6).
        const QRect screen = rect().adjusted(0, 0, -1, -1);
        p.fillRect(screen, QColor(0x30, 0x50, 0x70));
        p.setPen(Qt::black);
        p.drawRect(screen);
        const QRect inner = screen.adjusted(6, 6, -6, -6);
        const int align = dialog_.c.align_item;  // 0 top, 1 bottom, 2 left, 3 right
        // order_item is 0-based and is passed one higher. Only the first three characters are
        // read, one per list, so the text must have at least three.
        const std::string order = Advisory_Order_Text(dialog_.c.order_item + 1);
        const bool horizontal = align < 2;
        QRect lists, editor;
        if (horizontal) {
            // Worked example: h = 137 / 3 = 45. With align 0 the lists take y 6 to 50 and the
            // editor starts at y 55, leaving a 4-pixel gap.
            const int h = inner.height() / 3;
            lists = align == 0 ? QRect(inner.left(), inner.top(), inner.width(), h)
                               : QRect(inner.left(), inner.bottom() - h + 1, inner.width(), h);
            editor = align == 0 ? inner.adjusted(0, h + 4, 0, 0) : inner.adjusted(0, 0, 0, -h - 4);
        } else {
            // Worked example: w = 177 * 2 / 5 = 70, so the lists take 70 pixels on the chosen side
            // and the editor takes the rest less 4.
            const int w = inner.width() * 2 / 5;
            lists = align == 2 ? QRect(inner.left(), inner.top(), w, inner.height())
                               : QRect(inner.right() - w + 1, inner.top(), w, inner.height());
            editor = align == 2 ? inner.adjusted(w + 4, 0, 0, 0) : inner.adjusted(0, 0, -w - 4, 0);
        }
        p.fillRect(editor, Qt::white);
        p.drawRect(editor);
        p.drawText(editor, Qt::AlignCenter, QStringLiteral("Editor"));
        for (int i = 0; i < 3; ++i) {
            // Each list gets a third of the strip less 2 pixels, which leaves a gap between
            // neighbouring parts.
            QRect part = horizontal ? QRect(lists.left() + i * lists.width() / 3, lists.top(), lists.width() / 3 - 2,
                                            lists.height())
                                    : QRect(lists.left(), lists.top() + i * lists.height() / 3, lists.width(),
                                            lists.height() / 3 - 2);
            const char kind = order[static_cast<std::size_t>(i)];
            // 'P' draws the phrase list and 'W' the word list. Any other character draws the
            // glossary.
            const QColor fill = kind == 'P' ? QColor(0xFF, 0xFF, 0xE0) : kind == 'W' ? QColor(0xE0, 0xFF, 0xE0)
                                                                                       : QColor(0xE0, 0xE8, 0xFF);
            p.fillRect(part, fill);
            p.drawRect(part);
            const char* name = kind == 'P' ? "Phrases" : kind == 'W' ? "Words" : "Glossary";
            p.drawText(part, Qt::AlignCenter, q(name));
        }
    }

private:
    const TOptionDlg& dialog_;
};

}  // namespace

// The sketch reads the dialog's fields at every paint, so it shows whatever state the dialog holds
// when it is repainted.
QWidget* Make_Layout_Sketch(const TOptionDlg& dialog, QWidget* parent) { return new LayoutSketch(dialog, parent); }

}  // namespace qx
