/*
 * Shows a glossary's text in a read-only, unwrapped plain-text view above a status bar placed by
 * hand. The bar holds an empty first panel, the viewer's status text and a Close button that
 * accepts the dialog. Sizes come from GlossaryViewer's constants, and resizeEvent places every
 * child, so the window uses no layout.
 */
#include "importer/workshop/qt/glossary_viewer_window.h"

#include "platform/qt/ansi_text.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace qx::imp {

namespace {

constexpr int kPointsPerInch = 72;

// The file's CR LF line ends as the text view's line breaks.
QString viewer_text(const std::string& bytes)
{
    QString text = plat::to_qstring(bytes);
    text.remove(QLatin1Char('\r'));
    return text;
}

}  // namespace

GlossaryViewerWindow::GlossaryViewerWindow(const GlossaryViewer& viewer, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setWindowTitle(plat::title_to_qstring(viewer.caption()));
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = text_->font();
    font.setPixelSize(GlossaryViewer::kFontPixels);
    font.setBold(true);
    text_->setFont(font);
    // The tab stop is converted from points to pixels as points × horizontal dpi / 72; at 96 dpi,
    // 10 points give about 13.3 pixels.
    text_->setTabStopDistance(GlossaryViewer::kTabStopPoints * text_->logicalDpiX() / double(kPointsPerInch));
    text_->setPlainText(viewer_text(viewer.text()));

    bar_ = new QFrame(this);
    first_panel_ = new QLabel(bar_);
    status_ = new QLabel(plat::to_qstring(viewer.status()), bar_);
    close_ = new QPushButton(plat::to_qstring(GlossaryViewer::kClose), bar_);
    close_->setDefault(true);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // Only the size is set here; the children receive their places in resizeEvent.
    resize(GlossaryViewer::kClientWidth, GlossaryViewer::kClientHeight);
}

void GlossaryViewerWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int bar_height = GlossaryViewer::kStatusBarHeight;
    text_->setGeometry(0, 0, width(), height() - bar_height);
    bar_->setGeometry(0, height() - bar_height, width(), bar_height);
    // The panels are placed in the bar's coordinates, side by side from its left edge.
    first_panel_->setGeometry(0, 0, GlossaryViewer::kFirstPanelWidth, bar_height);
    status_->setGeometry(GlossaryViewer::kFirstPanelWidth, 0, GlossaryViewer::kSecondPanelWidth, bar_height);
    // The button keeps to the bar's right and bottom edges.
    const QSize button = close_->sizeHint();
    // The button's right edge sits 8 pixels inside the window's, and the button is centred
    // vertically in the bar; a 40-pixel bar and a 30-pixel button put its top at 5.
    close_->setGeometry(width() - button.width() - 8, (bar_height - button.height()) / 2, button.width(),
                        button.height());
}

}  // namespace qx::imp
