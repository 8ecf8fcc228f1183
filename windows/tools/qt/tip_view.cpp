/*
 * Builds the modal tip-of-the-day dialog over a TTip_Form: a read-only rich edit, a small
 * tip-number label, the start-up check box and the Next and Close buttons, all at fixed pixel
 * positions. Clicks, the check box, a right press on Next and F1 are handed to the form, which
 * does the work. The form calls back through on_tip, and show_tip reloads the edit from rtf() and
 * the label from shown_number(). The form must already hold a tip when the view is built, since
 * the constructor shows it at once.
 */
#include "windows/tools/qt/tool_window_views.h"

#include "core/hints/qt/hint_from_res.h"
#include "platform/richtext/qt/rtf_document.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>

namespace qx {

namespace {

constexpr int kClientWidth = 428;
constexpr int kClientHeight = 245;
constexpr int kEditorWidth = 404;
constexpr int kEditorHeight = 189;

// The tip's text stands 30 pixels from the editor's left and ends 45 pixels short of the window's right.
class TipEditor : public QTextEdit {
public:
    explicit TipEditor(QWidget* parent) : QTextEdit(parent)
    {
        // With the sizes above this is 404 - (428 - 45) = 21 pixels of right margin; a negative
        // result is clamped to 0.
        const int right = kEditorWidth - (kClientWidth - 45);
        setViewportMargins(30, 0, right > 0 ? right : 0, 0);
        // The margins belong to the page: the same white as the text.
        QPalette page = palette();
        page.setColor(QPalette::Window, page.color(QPalette::Base));
        setPalette(page);
        // Without auto-fill the margins outside the viewport would not be painted in the Window
        // colour set above.
        setAutoFillBackground(true);
    }
};

}  // namespace

TipView::TipView(TTip_Form& form) : form_(form)
{
    setWindowTitle(QStringLiteral("Tip du Jour"));
    // CustomizeWindowHint with only WindowTitleHint keeps a title bar but drops its buttons, so
    // the dialog closes through Close or Esc.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);

    editor_ = new TipEditor(this);
    editor_->setReadOnly(true);
    editor_->setGeometry(12, 8, kEditorWidth, kEditorHeight);

    number_ = new QLabel(this);
    QFont small = number_->font();
    small.setPointSize(7);
    number_->setFont(small);
    number_->setGeometry(12, 202, 60, 14);

    show_tips_ = new QCheckBox(QStringLiteral("&Show tips at startup "), this);
    show_tips_->setGeometry(12, 216, 170, 22);
    next_ = new QPushButton(QStringLiteral("&Next Tip"), this);
    next_->setGeometry(236, 208, 85, 27);
    Set_Hint_From_Res(next_, kStrNextTipHint);
    // QPushButton reacts only to the left button, so a right press on Next is caught in
    // eventFilter instead.
    next_->installEventFilter(this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setGeometry(331, 208, 85, 27);
    // Enter activates Close.
    close_->setDefault(true);

    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(next_, &QPushButton::clicked, this, [this] { form_.Next_button_Click(); });
    connect(show_tips_, &QCheckBox::clicked, this, [this](bool on) { form_.ShowTips_CheckBox_Click(on); });

    // Set before the first show_tip, so every later tip the form takes, from Next or a right
    // press, redraws here.
    form_.on_tip = [this] { show_tip(); };
    show_tips_->setChecked(form_.show_tips());
    show_tip();
}

void TipView::show_tip()
{
    plat::read_rtf_into_document(form_.rtf(), *editor_->document());
    // Named for what it is, so that it reads as the tip's number rather than a stray figure.
    number_->setText(QStringLiteral("Tip %1").arg(form_.shown_number()));
}

bool TipView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == next_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            form_.Next_buttonMouseDown(true, mouse->modifiers() & Qt::ShiftModifier);
            // The press is consumed and does not reach the button.
            return true;
        }
    }
    return CentredDialog::eventFilter(watched, event);
}

void TipView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // The form opens help only when this value equals plat::kVkF1.
        form_.Form_F1_KeyDown(112);
        return;
    }
    // Every other key, Esc included, keeps QDialog's handling.
    CentredDialog::keyPressEvent(event);
}

}  // namespace qx
