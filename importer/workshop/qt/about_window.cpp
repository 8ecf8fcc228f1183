/*
 * Builds the About dialog from the texts: a framed panel of centred labels, one for each entry of
 * lines_, with the first label bold and enlarged, and below it an OK button centred in its own row
 * that accepts the dialog. Once laid out, the dialog widens to fit its caption and centres itself
 * on the screen.
 */
#include "importer/workshop/qt/about_window.h"

#include "platform/qt/ansi_text.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qx::imp {

AboutWindow::AboutWindow(const ImporterAboutTexts& texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(plat::title_to_qstring(texts.caption));
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panel_layout = new QVBoxLayout(panel);
    // texts.lines must hold at least as many entries as lines_, which is five, because each index
    // up to lines_.size() is read from it.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        lines_[i] = new QLabel(plat::to_qstring(texts.lines[i]), panel);
        lines_[i]->setAlignment(Qt::AlignCenter);
        panel_layout->addWidget(lines_[i]);
    }
    QFont title = lines_[0]->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lines_[0]->setFont(title);
    // Layout index 1 falls between the first label and the second, so the 8 pixels set the title
    // apart from the other lines.
    panel_layout->insertSpacing(1, 8);

    ok_ = new QPushButton(plat::to_qstring(texts.ok), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(row);
    adjustSize();
    // Width is kept at least the caption's advance plus 120 pixels so the title bar text is not
    // cut off; a 200-pixel caption gives at least 320.
    setMinimumWidth(qMax(width(), fontMetrics().horizontalAdvance(windowTitle()) + 120));
    resize(minimumWidth(), height());
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

}  // namespace qx::imp
