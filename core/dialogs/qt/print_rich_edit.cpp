/*
 * Prints a rich edit through a QPrinter by laying out a copy of its text document at the printer's
 * resolution and painting it page by page. page_twips decides the text area in twips.
 * Print_Rich_Edit turns that area back into printer pixels, sizes the document's pages to it and
 * draws each page's slice translated and clipped into it. The three shorter overloads only convert
 * the title or supply the program's printer.
 */
#include "core/dialogs/qt/print_rich_edit.h"

#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace qx {
namespace {

constexpr int kTwipsPerInch = 1440;

struct TwipRect {
    long long left = 0, top = 0, right = 0, bottom = 0;
};

// Example at 600 dpi with no page rectangle: a 5100 by 6600 pixel sheet gives right 12240 and
// bottom 15840 twips. Both pass the thresholds, so the area becomes left 1440, right 11520, top
// 1440, bottom 14400.
TwipRect page_twips(const RichEdit& edit, QPrinter& printer)
{
    const int dpi_x = printer.logicalDpiX();
    const int dpi_y = printer.logicalDpiY();
    TwipRect rect;
    // A set page rectangle is in printer pixels and is scaled by the dpi of each axis. 64-bit
    // arithmetic keeps the multiplication by 1440 from overflowing.
    if (const auto set = edit.page_rect()) {
        rect.left = static_cast<long long>(set->left) * kTwipsPerInch / dpi_x;
        rect.top = static_cast<long long>(set->top) * kTwipsPerInch / dpi_y;
        rect.right = static_cast<long long>(set->right) * kTwipsPerInch / dpi_x;
        rect.bottom = static_cast<long long>(set->bottom) * kTwipsPerInch / dpi_y;
    } else {
        rect.right = static_cast<long long>(printer.width()) * kTwipsPerInch / dpi_x;
        rect.bottom = static_cast<long long>(printer.height()) * kTwipsPerInch / dpi_y;
    }
    // The margins replace the left and top edges of the rectangle outright; they are not added to
    // them.
    if (rect.right >= 3600) {
        rect.left = 1440;
        rect.right -= 720;
    }
    if (rect.bottom >= 4320) {
        rect.top = 1440;
        rect.bottom -= 1440;
    }
    return rect;
}

}  // namespace

bool Print_Rich_Edit(RichEdit& edit, const std::string& title)
{
    return Print_Rich_Edit(edit, plat::ScreenText(title));
}

bool Print_Rich_Edit(RichEdit& edit, const plat::ScreenText& title)
{
    return Print_Rich_Edit(edit, title, plat::application_printer());
}

bool Print_Rich_Edit(RichEdit& edit, const std::string& title, QPrinter& printer)
{
    return Print_Rich_Edit(edit, plat::ScreenText(title), printer);
}

bool Print_Rich_Edit(RichEdit& edit, const plat::ScreenText& title, QPrinter& printer)
{
    printer.setDocName(plat::to_qstring(title));
    printer.setCreator(QStringLiteral("Quillex"));
    // The margins are the rectangle's own, measured from the sheet's edge.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const TwipRect twips = page_twips(edit, printer);
    const double dpi_x = printer.logicalDpiX();
    const double dpi_y = printer.logicalDpiY();
    const QRectF area(twips.left * dpi_x / kTwipsPerInch, twips.top * dpi_y / kTwipsPerInch,
                      (twips.right - twips.left) * dpi_x / kTwipsPerInch,
                      (twips.bottom - twips.top) * dpi_y / kTwipsPerInch);

    std::unique_ptr<QTextDocument> document;
    // A clone is printed, so changing its paint device and page size does not re-lay out the
    // document on screen.
    if (QTextDocument* shown = edit.document())
        document.reset(shown->clone());
    else
        document = std::make_unique<QTextDocument>(plat::to_qstring(edit.text()));
    // Laid out with the printer's metrics, so the page count and line breaks match what is drawn.
    document->documentLayout()->setPaintDevice(&printer);
    document->setDocumentMargin(0);
    // The document then paginates itself into slices exactly one text area tall, which the loop
    // below draws one per page.
    document->setPageSize(area.size());

    const int pages = document->pageCount();
    for (int page = 0; page < pages; ++page) {
        // A failed page feed ends the job at once and reports false, even though earlier pages
        // were drawn.
        if (page > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        painter.setClipRect(area);
        // Moves the document so that its slice starting at page * height lands at the top of the
        // area.
        painter.translate(area.left(), area.top() - page * area.height());
        // One device pixel short, so the line that opens the next page (it starts right on the boundary) is
        // not drawn at this page's foot as well.
        document->drawContents(&painter, QRectF(0, page * area.height(), area.width(), area.height() - 1));
        painter.restore();
    }
    return painter.end();
}

}  // namespace qx
