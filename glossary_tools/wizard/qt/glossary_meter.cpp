/*
 * `TGlossary_Meter` is a caption-less form with a bold phase heading, a caption line, a sunken
 * panel holding a message line, a percent line and a 0 to 100 bar, and a Cancel button that emits
 * `cancelled`. `GlossaryMeterView` drives it as a `MeterView`. At construction it decides whether
 * the meter is a page inside the wizard or a frameless tool window over its owner. It forwards
 * each text and bar setter to the form, and places the form whenever `show` finds it hidden.
 * `set_enrich_look` turns it, once, into a titled dialog without the two heading lines.
 */
#include "glossary_tools/wizard/qt/glossary_meter.h"

#include "core/program_services.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>

namespace qx {

namespace {

constexpr int kFormWidth = 380;
constexpr int kFormHeight = 180;
constexpr int kMargin = 10;
constexpr int kLineHeight = 18;
constexpr int kBarHeight = 28;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kGap = 4;

}  // namespace

TGlossary_Meter::TGlossary_Meter(QWidget* owner) : TCapless_Form(owner, QSize(kFormWidth, kFormHeight))
{
    phase_label_ = new QLabel(QStringLiteral("Compilation phases:"), this);
    QFont bold = phase_label_->font();
    bold.setBold(true);
    phase_label_->setFont(bold);
    caption_line_ = new QLabel(this);
    panel_ = new QFrame(this);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    message_line_ = new QLabel(panel_);
    percent_line_ = new QLabel(panel_);
    meter_line_ = new QProgressBar(panel_);
    meter_line_->setRange(0, 100);
    meter_line_->setValue(0);
    meter_line_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel_, &QPushButton::clicked, this, &TGlossary_Meter::cancelled);
    lay_out(kFormWidth);
}

// Stacks the rows from the top. At a width of 380: inner is 360, and the phase and caption lines
// sit at 10 and 32. The panel sits at 58 with a height of 36 + 28 + 12 = 76, and its lines are 348
// wide. Cancel goes to (290, 142), and the design height is 177. In the enrich look the panel sits
// at 10 and Cancel at 94, giving a design height of 129.
void TGlossary_Meter::lay_out(int width)
{
    // The inner width is never narrower than the Cancel button.
    const int inner = std::max(kButtonWidth, width - 2 * kMargin);
    int top = kMargin;
    if (!enrich_) {
        phase_label_->setGeometry(kMargin, top, inner, kLineHeight);
        top += kLineHeight + kGap;
        caption_line_->setGeometry(kMargin, top, inner, kLineHeight);
        top += kLineHeight + 2 * kGap;
    }
    const int panel_height = 2 * kLineHeight + kBarHeight + 3 * kGap;
    panel_->setGeometry(kMargin, top, inner, panel_height);
    const int line_width = inner - 2 * (kGap + 2);
    message_line_->setGeometry(kGap + 2, kGap, line_width, kLineHeight);
    percent_line_->setGeometry(kGap + 2, kGap + kLineHeight, line_width, kLineHeight);
    meter_line_->setGeometry(kGap + 2, kGap + 2 * kLineHeight, line_width, kBarHeight - kGap);
    top += panel_height + 2 * kGap;
    cancel_->setGeometry(kMargin + inner - kButtonWidth, top, kButtonWidth, kButtonHeight);
    design_height_ = top + kButtonHeight + kMargin;
}

void TGlossary_Meter::resizeEvent(QResizeEvent* event)
{
    TCapless_Form::resizeEvent(event);
    lay_out(width());
}

void TGlossary_Meter::apply_enrich_look(const QString& caption)
{
    // In Qt, `setWindowFlags` hides a visible widget, so visibility is read first and the form is
    // shown again at the end.
    const bool was_visible = isVisible();
    enrich_ = true;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    setFrameStyle(QFrame::NoFrame);
    phase_label_->hide();
    caption_line_->hide();
    lay_out(kFormWidth);
    // Uses the height that `lay_out` has just computed for the shorter enrich layout.
    resize(kFormWidth, design_height_);
    if (was_visible)
        show();
}

GlossaryMeterView::GlossaryMeterView(plat::Hwnd owner, std::function<void()> cancel)
    : owner_(plat::widget_of(owner))
{
    // Inside the wizard the meter is one of its pages; over the main window (or without any owner widget) it
    // floats on top of its owner.
    in_wizard_ = owner_ && owner != program_services().main_window;
    form_ = new TGlossary_Meter(in_wizard_ ? owner_.data() : nullptr);
    if (!in_wizard_) {
        // Outside the wizard the form becomes a frameless tool window over the owner widget, or a
        // top-level window when there is none. It stays hidden until `show` has placed it.
        form_->setParent(owner_, Qt::Tool | Qt::FramelessWindowHint);
        form_->hide();
    }
    // The connection's context is `form_`, so it ends with the form; an empty `cancel` is ignored.
    QObject::connect(form_, &TGlossary_Meter::cancelled, form_, [cancel] {
        if (cancel)
            cancel();
    });
}

GlossaryMeterView::~GlossaryMeterView()
{
    // The view may go from inside the form's own Cancel click: let the form finish that first.
    if (form_)
        form_->deleteLater();
}

void GlossaryMeterView::set_title(const plat::ScreenText& title)
{
    if (form_)
        form_->caption_line()->setText(plat::to_qstring(title));
}

void GlossaryMeterView::set_enrich_look(const std::string& caption)
{
    // Applied at most once. Clearing `in_wizard_` makes `place` centre the form instead of placing
    // it as a wizard page.
    if (!form_ || enrich_)
        return;
    enrich_ = true;
    in_wizard_ = false;
    form_->apply_enrich_look(plat::to_qstring(caption));
}

void GlossaryMeterView::place()
{
    if (in_wizard_) {
        Place_In_Wizard(owner_, form_);
        return;
    }
    QRect area;
    if (owner_)
        area = owner_->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    const QSize size = form_->frameGeometry().size();
    // Centres the form on the area, never above or left of pixel 1: a centre of (640, 400) and a
    // frame of 380 by 177 give (450, 312).
    const int x = std::max(1, area.center().x() - size.width() / 2);
    const int y = std::max(1, area.center().y() - size.height() / 2);
    form_->move(x, y);
}

void GlossaryMeterView::show()
{
    if (!form_)
        return;
    // Placement happens only when the form is hidden, so repeated calls leave a visible meter
    // where it is.
    if (!form_->isVisible()) {
        place();
        form_->show();
    }
    // The offscreen platform (tests, no display) has no stacking order to change.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        form_->raise();
}

void GlossaryMeterView::set_message(const std::string& message)
{
    if (form_)
        form_->message_line()->setText(plat::to_qstring(message));
}

void GlossaryMeterView::set_percent_text(const std::string& text)
{
    if (form_)
        form_->percent_line()->setText(plat::to_qstring(text));
}

void GlossaryMeterView::set_bar(int percent)
{
    if (form_)
        form_->meter_line()->setValue(percent);
}

void GlossaryMeterView::close()
{
    // Only hides the form; the destructor disposes of it.
    if (form_)
        form_->hide();
}

std::unique_ptr<MeterView> Make_Glossary_Meter(plat::Hwnd owner, std::function<void()> cancel)
{
    return std::make_unique<GlossaryMeterView>(owner, std::move(cancel));
}

}  // namespace qx
