/*
 * Shows the condense settings in a modal Qt dialog in which every widget carries a hint, both as a
 * tool tip and as a raw byte property. An application-wide event filter is installed in the
 * constructor and removed in the destructor. It catches pointer-entry and tool-tip events on any
 * widget that has a tool tip and passes the hint to show_hint, which tells the settings object and
 * writes the hint into the label. Turning a radio button on calls Check with its index, OK calls
 * Ok and then accepts, and any rejection calls Close.
 */
#include "importer/workshop/qt/condense_settings_dialog.h"

#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qx::imp {

namespace {

// The hints break their lines with LF CR; Qt shows the LF alone.
QString hint_text(const std::string& hint)
{
    QString text = plat::to_qstring(hint);
    // Every CR goes, so "a\n\rb" becomes "a\nb".
    text.remove(QLatin1Char('\r'));
    return text;
}

constexpr const char* kHintProperty = "qx_hint";

// The tool tip, and the hint as the dialog holds it for its label.
void set_hint(QWidget* widget, const char* hint)
{
    widget->setToolTip(hint_text(hint));
    // The property keeps the hint's own bytes, CRs included, so eventFilter can hand the settings
    // the hint exactly as given rather than the converted tool tip.
    widget->setProperty(kHintProperty, QByteArray(hint));
}

}  // namespace

CondenseSettingsDialog::CondenseSettingsDialog(CondenseSettings& settings, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), settings_(settings)
{
    setWindowTitle(QString::fromLatin1(CondenseSettings::kCaption));
    const char* form_hint = CondenseSettings::kFormHint;
    set_hint(this, form_hint);

    panel_ = new QFrame(this);
    panel_->setFrameShape(QFrame::StyledPanel);
    set_hint(panel_, form_hint);
    label_ = new QLabel(panel_);
    label_->setWordWrap(true);
    // The label is at least two text lines tall plus 4 pixels, so a two-line hint fits without the
    // dialog resizing.
    label_->setMinimumHeight(label_->fontMetrics().height() * 2 + 4);
    set_hint(label_, form_hint);
    auto* panel_layout = new QHBoxLayout(panel_);
    panel_layout->addWidget(label_);

    group_ = new QGroupBox(QString::fromLatin1(CondenseSettings::kGroupCaption), this);
    set_hint(group_, form_hint);
    auto* group_layout = new QVBoxLayout(group_);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i] = new QRadioButton(QString::fromLatin1(CondenseSettings::kButtons[i]), group_);
        set_hint(buttons_[i], CondenseSettings::kButtonHints[i]);
        group_layout->addWidget(buttons_[i]);
        const int index = static_cast<int>(i);
        // toggled fires for the button turned off as well as the one turned on; only the
        // turning-on call reaches Check.
        connect(buttons_[i], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on)
                settings_.Check(index);
        });
    }
    // A negative checked() leaves every button unchecked; any other value must be below three.
    // Checking a button here fires toggled, so Check receives the same index again.
    if (settings_.checked() >= 0)
        buttons_[static_cast<std::size_t>(settings_.checked())]->setChecked(true);

    ok_ = new QPushButton(QString::fromLatin1(CondenseSettings::kOk), this);
    ok_->setDefault(true);
    set_hint(ok_, form_hint);
    connect(ok_, &QPushButton::clicked, this, [this] {
        settings_.Ok();
        accept();
    });
    connect(this, &QDialog::rejected, this, [this] { settings_.Close(); });

    auto* buttons_row = new QHBoxLayout;
    buttons_row->addStretch();
    buttons_row->addWidget(ok_);
    buttons_row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel_);
    layout->addWidget(group_);
    layout->addLayout(buttons_row);
    label_->setText(hint_text(settings_.label()));
    adjustSize();
    setMinimumWidth(qMax(width(), label_->fontMetrics().horizontalAdvance(hint_text(form_hint)) + 60));

    // Centred on the main window (or the screen when there is none).
    const QRect around = owner ? owner->window()->frameGeometry()
                               : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    move(around.center() - QPoint(width() / 2, height() / 2));
    // The filter is installed on the application rather than the dialog, so hovers over any widget
    // reach eventFilter while the dialog lives; the destructor must remove it.
    qApp->installEventFilter(this);
}

CondenseSettingsDialog::~CondenseSettingsDialog()
{
    qApp->removeEventFilter(this);
}

bool CondenseSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::ToolTip) {
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->toolTip().isEmpty()) {
            const QVariant own = widget->property(kHintProperty);
            // Widgets without the property, such as those outside this dialog, fall back to their
            // tool tip converted back to bytes.
            show_hint(own.isValid() ? own.toByteArray().toStdString() : plat::from_qstring(widget->toolTip()));
        }
    }
    // No event is consumed here; the base class decides.
    return QDialog::eventFilter(watched, event);
}

void CondenseSettingsDialog::show_hint(const std::string& hint)
{
    settings_.Show_Hint(hint);
    label_->setText(hint_text(hint));
}

void Install_Condense_Settings_Dialog()
{
    set_condense_settings_backend([](CondenseSettings& settings) {
        CondenseSettingsDialog dialog(settings, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace qx::imp
