/*
 * Asks for a residuals choice in a Qt dialog holding a label, one radio button per caption in
 * ResidualsChoice with its hint as tool tip, and OK. Turning a button on passes its index to
 * Check, OK calls Ok and then accepts, and any rejection, such as closing the window, calls Close.
 */
#include "importer/workshop/qt/residuals_dialog.h"

#include "platform/qt/ansi_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx::imp {

ResidualsDialog::ResidualsDialog(ResidualsChoice& choice, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), choice_(choice)
{
    setWindowTitle(plat::to_qstring(ResidualsChoice::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(plat::to_qstring(ResidualsChoice::kLabel), this));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new QRadioButton(plat::to_qstring(ResidualsChoice::kButtons[i]), this);
        buttons_[i]->setToolTip(plat::to_qstring(ResidualsChoice::kHints[i]));
        layout->addWidget(buttons_[i]);
        const int index = static_cast<int>(i);
        connect(buttons_[i], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                choice_.Check(index);
        });
    }
    // checked() is used as an index here, so it must be a valid button index. Checking the button
    // fires toggled, so Check receives that index once more.
    buttons_[static_cast<std::size_t>(choice_.checked())]->setChecked(true);
    ok_ = new QPushButton(plat::to_qstring(ResidualsChoice::kOk), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] {
        choice_.Ok();
        accept();
    });
    connect(this, &QDialog::rejected, this, [this] { choice_.Close(); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok_);
    row->addStretch();
    layout->addLayout(row);
    adjustSize();
    // The width is kept at least the caption's advance plus 120 pixels, so the title is not cut
    // off.
    setMinimumWidth(qMax(width(), fontMetrics().horizontalAdvance(windowTitle()) + 120));
    // Centred on its owner.
    if (owner)
        move(owner->window()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

}  // namespace qx::imp
