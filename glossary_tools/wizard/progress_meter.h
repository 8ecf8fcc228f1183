#pragma once
// The progress meter of long operations on the main thread (compilation, document counting): a message line,
// a percent line and a bar per phase, a Cancel button, and a watchdog that notices a stalled phase. Every step
// handles the pending window messages, so the program stays responsive and a click on Cancel is seen.
//
// Contract:
// - One meter at a time. `Meter_Open` opens it (nothing when one is open already) and makes its view from the
//   installed factory; without a factory the meter keeps its state and shows nothing (tools, tests, the
//   compiler without windows). Every other routine does nothing (or answers false) while no meter is open,
//   except `Meter_Close_Now`.
// - `Meter_Step(position)` answers false once the user pressed Cancel (which only closes the meter) or the
//   watchdog interrupted; otherwise true. It pumps the layer's messages first.
// - The watchdog reads the layer's tick count: after `Meter_Arm_Watchdog` a gap of more than 10000 ms between
//   steps asks whether to interrupt (message 244, Yes interrupts); a gap of 45000 ms or more interrupts after a
//   box that says so (message 245). Tests advance a `plat::ManualClock`.
// - `Meter_Complete` shows the finished phase and then keeps handling messages for 200 ms of the layer's clock
//   (a manual clock passes them at once).
// - Main thread only. `reset_meter()` closes any meter and forgets the factory and the hint routine (tests).
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qx {

// String numbers of the meter.
constexpr unsigned kStrMeterHint = 174;         // the wizard's hint line while the meter runs
constexpr unsigned kStrCompileCaption = 240;    // "Glossary Compilation"
constexpr unsigned kStrCompileCancelled = 241;  // "Glossary compilation cancelled by user"
constexpr unsigned kStrPercentComplete = 242;   // "%d%% complete "
constexpr unsigned kStrPhaseCompleted = 243;    // "Phase completed!"
constexpr unsigned kStrSlowCompile = 244;       // the memory question of the watchdog
constexpr unsigned kStrForcedStop = 245;        // the watchdog's forced stop
constexpr unsigned kStrCompileAborted = 320;    // "Glossary Compilation Aborted"

constexpr std::int64_t kMeterLargePhase = 500000;  // from here the bar moves by 1 %, without percent mode
constexpr std::uint32_t kWatchdogAskMs = 10000;
constexpr std::uint32_t kWatchdogStopMs = 45000;
constexpr std::uint32_t kMeterCompleteMs = 200;
constexpr std::size_t kMeterMessageLimit = 63;
constexpr std::size_t kMeterTitleLimit = 260;

// The arithmetic of one meter: where the bar stands and when it moves. Positions are counted in the phase's own
// units; a phase below 500000 units works in hundredths so that small phases still move in even steps.
class Meter_Dialog {
public:
    explicit Meter_Dialog(std::int32_t phase_count) : phase_count_(phase_count) {}

    void start_phase(std::int32_t total);
    // What a step did to the bar.
    enum class Move { None, Redraw, Full };
    Move step(std::int64_t position);

    int bar() const { return bar_; }                   // 0 to 100
    int percent() const { return percent_; }           // the percent line's number
    std::int64_t total_steps() const { return total_steps_; }
    std::int64_t step_size() const { return step_size_; }
    std::int64_t next_threshold() const { return next_threshold_; }
    std::int64_t last_threshold() const { return last_threshold_; }
    std::int64_t scaled_total() const { return scaled_total_; }
    bool percent_mode() const { return percent_mode_; }

    // The watchdog's times (tick counts).
    bool watchdog_armed = false;
    bool interrupted = false;
    std::uint32_t last_step_time = 0;

private:
    std::int32_t phase_count_;
    std::int64_t total_steps_ = 0;
    std::int64_t counted_ = 0;
    std::int64_t next_threshold_ = 0;
    std::int64_t step_size_ = 0;
    std::int64_t phase_total_ = 0;
    std::int64_t scaled_total_ = 0;
    std::int64_t last_threshold_ = 0;
    bool percent_mode_ = false;
    int bar_ = 0;
    int percent_ = 0;
};

// What the meter shows on the screen. The plain meter tells it every change; it decides nothing.
class MeterView {
public:
    virtual ~MeterView() = default;
    // The caption line (the operation's title).
    virtual void set_title(const plat::ScreenText& title) = 0;
    // The enrich look: a caption bar titled `caption`, no caption and phase lines, the three lines stacked.
    virtual void set_enrich_look(const std::string& caption) = 0;
    virtual void show() = 0;
    virtual void set_message(const std::string& message) = 0;
    virtual void set_percent_text(const std::string& text) = 0;
    virtual void set_bar(int percent) = 0;
    // The meter is closing; the view goes after this call.
    virtual void close() = 0;
};

// Makes the view of a meter opened for `owner`; `cancel` is what the view's Cancel button calls.
using MeterViewFactory =
    std::function<std::unique_ptr<MeterView>(plat::Hwnd owner, std::function<void()> cancel)>;
void Set_Meter_View_Factory(MeterViewFactory factory);
// The wizard's hint line: the wizard sets it while it is open (empty: no wizard, no hint).
void Set_Meter_Hint_Routine(std::function<void(unsigned string_id)> routine);

bool Meter_Open(plat::Hwnd owner, const std::string& title, std::int32_t phase_count);
// A title that names the file worked on (shown as it is written).
bool Meter_Open(plat::Hwnd owner, const plat::ScreenText& title, std::int32_t phase_count);
void Meter_Close();
// The same without looking at the open flag (document counting closes whatever is left).
void Meter_Close_Now();
void Meter_Phase_Res(std::int32_t total, unsigned string_id);
// The enrich look, with the message and caption as given.
void Meter_Phase(std::int32_t total, const std::string& message, const std::string& caption);
bool Meter_Step(std::int64_t position);
void Meter_Complete();
// Shows "Glossary compilation cancelled by user" and closes the meter.
void Meter_Cancelled();
void Meter_Arm_Watchdog();
// The Cancel button: clears the open flag and closes the view; the next step answers false.
void Meter_Cancel_Pressed();

bool Meter_Is_Open();
// The open meter's arithmetic and texts, or null (tests and views).
const Meter_Dialog* Meter_Controller();
const plat::ScreenText& Meter_Title();
const std::string& Meter_Message();
const std::string& Meter_Percent_Text();
bool Meter_Enrich_Look();

// Layout of pages inside the compile wizard: the wizard tells where its button column lies; a page goes to the
// right of it. Screens of 640 pixels or less get narrower margins.
struct PageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
void Set_Wizard_Column(int left, int width);
int Wizard_Margin(int screen_width);
// Where a page of height `page_height` goes in a wizard whose client area is `owner_width` wide.
PageRect Wizard_Page_Rect(int owner_width, int page_height, int screen_width);
// The width left for the wizard's file dialogs beside the button column; remembered as the last area.
int Wizard_Dialog_Area_Width(int owner_width, int screen_width);
int Last_Dialog_Area_Width();

void reset_meter();

}  // namespace qx
