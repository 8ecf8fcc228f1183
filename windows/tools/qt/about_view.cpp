/*
 * Builds the fixed-size About dialog from an AboutTexts value. It shows a sunken panel with the
 * program's picture, title, version, build date, release text and identification, a read-only
 * configuration path, and an OK button that accepts the dialog. Only build_date_, configuration_
 * and ok_ are kept as members; every other widget belongs to its Qt parent.
 */
#include "windows/tools/qt/tool_window_views.h"

#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace qx {

AboutView::AboutView(const AboutTexts& texts, QWidget* parent) : CentredDialog(parent)
{
    setWindowTitle(plat::title_to_qstring(texts.caption));
    // The custom hint with only the title hint gives a title bar without system buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(391, 374);

    // QX_Panel with the program's picture and its identification.
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* picture = new QLabel(panel);
    // Uses the style's generic desktop icon when the application has no window icon.
    const QIcon icon = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                                           : QApplication::windowIcon();
    // Taken at 64 pixels, then scaled smoothly down to 48 with the aspect ratio kept.
    picture->setPixmap(icon.pixmap(64, 64).scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* title = new QLabel(plat::to_qstring(texts.title), panel);
    QFont big = title->font();
    // The title is bold and eight points larger than the label's default font.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(plat::to_qstring(texts.version), panel);
    auto* release = new QLabel(plat::to_qstring(texts.release), panel);
    release->setWordWrap(true);
    build_date_ = new QLabel(plat::to_qstring(texts.build_date), panel);

    auto* heading = new QVBoxLayout;
    heading->addWidget(title);
    heading->addWidget(version);
    heading->addWidget(build_date_);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(heading, 1);

    auto* identification = new QLabel(plat::to_qstring(texts.identification), panel);
    identification->setWordWrap(true);

    auto* configuration_row = new QHBoxLayout;
    auto* configuration_label = new QLabel(QStringLiteral("Configuration:"), panel);
    // Read-only, so the path can be selected and copied but not edited.
    configuration_ = new QLineEdit(plat::path_to_qstring(texts.configuration), panel);  // a path
    configuration_->setReadOnly(true);
    configuration_row->addWidget(configuration_label);
    configuration_row->addWidget(configuration_, 1);

    auto* inside = new QVBoxLayout(panel);
    inside->setContentsMargins(16, 16, 16, 16);
    inside->addLayout(top);
    inside->addSpacing(8);
    inside->addWidget(release);
    inside->addSpacing(8);
    inside->addWidget(identification);
    // The stretch pushes the configuration row to the bottom of the panel.
    inside->addStretch(1);
    inside->addLayout(configuration_row);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    // OK is the default button and ends the dialog with accept.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(panel, 1);
    layout->addWidget(ok_, 0, Qt::AlignHCenter);
}

}  // namespace qx
