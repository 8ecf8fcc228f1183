/*
 * Keeps the single meter in one function-local static state: the open flag, the Meter_Dialog that
 * does the bar arithmetic, the optional view made by the installed factory, and the texts sent to
 * that view. Meter_Open builds a fresh controller and view. Each Meter_Phase or Meter_Phase_Res
 * restarts the arithmetic and resets the percent line to 0. Each Meter_Step pumps messages,
 * consults the watchdog, then asks the controller whether the bar moved. Cancel from the view only
 * clears the open flag and drops the view, so the running loop learns of it at its next step. The
 * wizard layout routines share the same state.
 */
#include "glossary_tools/wizard/progress_meter.h"

#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"

#include <cstdio>

namespace qx {

namespace {

constexpr int kDefaultColumnWidth = 100;
constexpr int kDefaultDialogArea = 300;
constexpr int kPageTop = 3;
constexpr int kNarrowScreen = 640;

// These defaults are also what reset_meter restores, so the button column stays at left 0 and
// width 100 until a wizard sets its own.
struct MeterState {
    bool open = false;
    std::unique_ptr<Meter_Dialog> controller;
    std::unique_ptr<MeterView> view;
    MeterViewFactory factory;
    std::function<void(unsigned)> hint;
    plat::ScreenText title;
    std::string message;
    std::string percent_text;
    std::string percent_format;
    std::string completed_text;
    bool enrich_look = false;
    int column_left = 0;
    int column_width = kDefaultColumnWidth;
    int dialog_area = kDefaultDialogArea;
};

MeterState& state()
{
    static MeterState s;
    return s;
}

// Shortens by bytes; for example, a 70-byte message keeps its first 63.
std::string cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::string percent_line(int percent)
{
    char buffer[80];
    // The format is the string table's own text, never outside input.
    std::snprintf(buffer, sizeof buffer, state().percent_format.c_str(), percent);
    return buffer;
}

void show_percent(int percent)
{
    MeterState& s = state();
    s.percent_text = percent_line(percent);
    if (s.view) {
        // When a controller exists the bar follows the controller's own position, and only the
        // percent line takes the passed number.
        s.view->set_bar(s.controller ? s.controller->bar() : percent);
        s.view->set_percent_text(s.percent_text);
    }
}

void close_view()
{
    MeterState& s = state();
    if (s.view) {
        s.view->close();
        s.view.reset();
    }
}

void start_phase(std::int32_t total, const std::string& message)
{
    MeterState& s = state();
    s.message = cut(message, kMeterMessageLimit);
    s.controller->start_phase(total);
    if (s.view) {
        s.view->show();
        s.view->set_message(s.message);
    }
    show_percent(0);
}

// Asks the stall questions; true when the phase is to stop.
bool watchdog_interrupts(Meter_Dialog& meter)
{
    const std::uint32_t now = plat::tick_count();
    // Tick counts wrap; the signed difference stays right across the wrap, and an armed time still in the future
    // reads as a negative gap.
    const std::int32_t gap = static_cast<std::int32_t>(now - meter.last_step_time);
    // For example, a gap of 12000 ms asks the Yes/No question, and a gap of 45000 ms or more stops
    // without asking. Neither box has an owner window.
    if (gap > static_cast<std::int32_t>(kWatchdogAskMs)) {
        bool stop = false;
        if (gap >= static_cast<std::int32_t>(kWatchdogStopMs)) {
            Res_Message_Box(0, kStrForcedStop, kStrCompileAborted, plat::MB_OK | plat::MB_ICONSTOP);
            stop = true;
        } else {
            stop = Res_Message_Box(0, kStrSlowCompile, kStrCompileCaption, plat::MB_YESNO | plat::MB_ICONSTOP) ==
                   plat::ID_YES;
        }
        if (stop) {
            meter.interrupted = true;
            return true;
        }
    }
    // The time spent in the question does not count against the phase.
    meter.last_step_time = plat::tick_count();
    return false;
}

}  // namespace

// ---- Meter_Dialog ----

void Meter_Dialog::start_phase(std::int32_t total)
{
    // Phases under kMeterLargePhase work in hundredths, with one step per phase count. For
    // example, a total of 1000 with a phase count of 20 gives a scaled total of 100000, a step
    // size of 5000, a first threshold of 5000 and a last threshold of 95000. A total of 1000000
    // gives 100 steps of 10000 units, with a last threshold of 990000. A phase count of 0 leaves
    // the step size at 0.
    interrupted = false;
    counted_ = 0;
    phase_total_ = total;
    if (phase_total_ >= kMeterLargePhase) {
        total_steps_ = 100;
        percent_mode_ = false;
        scaled_total_ = phase_total_;
    } else {
        total_steps_ = phase_count_;
        percent_mode_ = true;
        scaled_total_ = phase_total_ * 100;
    }
    step_size_ = total_steps_ > 0 ? scaled_total_ / total_steps_ : 0;
    next_threshold_ = step_size_;
    last_threshold_ = scaled_total_ - step_size_;
    bar_ = 0;
    percent_ = 0;
}

Meter_Dialog::Move Meter_Dialog::step(std::int64_t position)
{
    // Continuing the small example, position 60 scales to 6000. That counts 5000, moves the next
    // threshold to 10000 and sets bar and percent to 5. Position 951 scales to 95100, which is
    // past the last threshold, so the bar fills once and later steps answer None.
    const std::int64_t p = percent_mode_ ? position * 100 : position;
    if (p > last_threshold_) {
        if (bar_ == 100)
            return Move::None;
        bar_ = 100;
        return Move::Full;
    }
    // An empty phase (or fewer units than steps) has no step to count in.
    if (p < next_threshold_ || step_size_ <= 0)
        return Move::None;
    counted_ = p / step_size_ * step_size_;
    next_threshold_ = counted_ + step_size_;
    percent_ = scaled_total_ > 0 ? static_cast<int>(counted_ * 100 / scaled_total_) : 100;
    bar_ = percent_;
    return Move::Redraw;
}

// ---- routines ----

void Set_Meter_View_Factory(MeterViewFactory factory) { state().factory = std::move(factory); }

void Set_Meter_Hint_Routine(std::function<void(unsigned)> routine) { state().hint = std::move(routine); }

bool Meter_Open(plat::Hwnd owner, const std::string& title, std::int32_t phase_count)
{
    return Meter_Open(owner, plat::ScreenText(title), phase_count);
}

bool Meter_Open(plat::Hwnd owner, const plat::ScreenText& title, std::int32_t phase_count)
{
    MeterState& s = state();
    // A second open while a meter runs is refused and leaves the running meter untouched.
    if (s.open)
        return false;
    s.open = true;
    s.enrich_look = false;
    s.message.clear();
    s.controller = std::make_unique<Meter_Dialog>(phase_count);
    s.title = title.prefix(kMeterTitleLimit);
    close_view();
    if (s.factory)
        s.view = s.factory(owner, [] { Meter_Cancel_Pressed(); });
    if (s.view)
        s.view->set_title(s.title);
    // The hint line is set only for a meter owned by a window other than the main window, and only
    // when a wizard has installed its routine.
    if (owner != program_services().main_window && s.hint)
        s.hint(kStrMeterHint);
    // The format is fetched once per open and reused for every percent line of this meter.
    s.percent_format = cut(res_string(kStrPercentComplete), kMeterMessageLimit);
    s.completed_text = cut(res_string(kStrPhaseCompleted), kMeterMessageLimit);
    s.percent_text = percent_line(0);
    return true;
}

void Meter_Close()
{
    if (state().open)
        Meter_Close_Now();
}

void Meter_Close_Now()
{
    MeterState& s = state();
    s.controller.reset();
    s.open = false;
    close_view();
}

void Meter_Phase_Res(std::int32_t total, unsigned string_id)
{
    if (!state().open)
        return;
    start_phase(total, res_string(string_id));
}

void Meter_Phase(std::int32_t total, const std::string& message, const std::string& caption)
{
    MeterState& s = state();
    if (!s.open)
        return;
    // The enrich look stays on for the rest of this meter; only Meter_Open turns it off.
    s.enrich_look = true;
    if (s.view)
        s.view->set_enrich_look(caption);
    start_phase(total, message);
}

bool Meter_Step(std::int64_t position)
{
    MeterState& s = state();
    if (!s.open)
        return false;
    plat::pump_messages();
    // A handler run by the pump may have pressed Cancel.
    if (!s.open || !s.controller)
        return false;
    Meter_Dialog& meter = *s.controller;
    if (meter.interrupted)
        return false;
    // The armed flag lives in the controller and is not cleared by start_phase, so it holds across
    // phases until the next open.
    if (meter.watchdog_armed && watchdog_interrupts(meter))
        return false;
    switch (meter.step(position)) {
    case Meter_Dialog::Move::None: break;
    case Meter_Dialog::Move::Full:
        if (s.view)
            s.view->set_bar(100);
        break;
    case Meter_Dialog::Move::Redraw: show_percent(meter.percent()); break;
    }
    return true;
}

void Meter_Complete()
{
    MeterState& s = state();
    if (!s.open)
        return;
    s.message = s.completed_text;
    if (s.view) {
        s.view->set_bar(100);
        s.view->set_message(s.message);
    }
    const std::uint64_t start = plat::now_ms();
    // Waits on the layer's clock in short sleeps and stops early when a pumped handler closes the
    // meter. The meter itself stays open afterwards.
    while (plat::now_ms() - start < kMeterCompleteMs) {
        plat::pump_messages();
        if (!state().open)
            break;
        plat::sleep_ms(10);
    }
}

void Meter_Cancelled()
{
    MeterState& s = state();
    // The controller goes before the box, so a Meter_Step reached from inside the box's message
    // loop answers false.
    s.controller.reset();
    Res_Message_Box(0, kStrCompileCancelled, kStrCompileCaption, plat::MB_OK);
    close_view();
    s.open = false;
}

void Meter_Arm_Watchdog()
{
    MeterState& s = state();
    if (!s.open || !s.controller)
        return;
    s.controller->watchdog_armed = true;
    // The first gap is counted from a point 10000 ms ahead. The question therefore comes only if
    // the first step after arming is more than 20000 ms away, and the forced stop at 55000 ms.
    // Each later step measures from itself.
    s.controller->last_step_time = plat::tick_count() + kWatchdogAskMs;
}

void Meter_Cancel_Pressed()
{
    state().open = false;
    close_view();
}

bool Meter_Is_Open() { return state().open; }

const Meter_Dialog* Meter_Controller() { return state().open ? state().controller.get() : nullptr; }
const plat::ScreenText& Meter_Title() { return state().title; }
const std::string& Meter_Message() { return state().message; }
const std::string& Meter_Percent_Text() { return state().percent_text; }
bool Meter_Enrich_Look() { return state().enrich_look; }

// ---- layout ----

void Set_Wizard_Column(int left, int width)
{
    state().column_left = left;
    state().column_width = width;
}

int Wizard_Margin(int screen_width) { return screen_width > kNarrowScreen ? 7 : 4; }

PageRect Wizard_Page_Rect(int owner_width, int page_height, int screen_width)
{
    const MeterState& s = state();
    const int margin = Wizard_Margin(screen_width);
    PageRect r;
    // With the wizard's column at left 8 and width 112 on a screen wider than 640, the margin is
    // 7. That puts x at 127, and an 800-wide owner leaves a width of 800 − 8 − 112 − 21 = 659.
    r.x = s.column_left + s.column_width + margin;
    r.y = kPageTop;
    r.width = owner_width - s.column_left - s.column_width - 3 * margin;
    r.height = page_height;
    return r;
}

int Wizard_Dialog_Area_Width(int owner_width, int screen_width)
{
    MeterState& s = state();
    // Height 0 is passed because only the width is used; the result is kept for
    // Last_Dialog_Area_Width.
    s.dialog_area = Wizard_Page_Rect(owner_width, 0, screen_width).width;
    return s.dialog_area;
}

int Last_Dialog_Area_Width() { return state().dialog_area; }

void reset_meter()
{
    MeterState& s = state();
    close_view();
    // Replacing the whole state also drops the factory, the hint routine and the layout column,
    // which return to their defaults.
    s = MeterState{};
}

}  // namespace qx
