/*
 * Drives the progress meter's free functions against a RecordingView that the factory installed in
 * SetUp hands out, so each test reads back what the meter told its view and which message boxes it
 * raised. A test opens the meter, sets a phase and then steps. Meter_Step answers false when no
 * meter is open, after Cancel and after the watchdog interrupts. Tests advance a manual clock to
 * make time pass for the watchdog. Windows created through the platform layer receive the messages
 * the meter dispatches. The last test covers where wizard pages are placed beside the wizard's
 * column.
 */
#include "glossary_tools/wizard/progress_meter.h"

#include "core/program_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx;

namespace {

// Records what the meter tells its view.
struct RecordingView : MeterView {
    // The log lives in the fixture rather than in the view, which the factory hands to the meter
    // as a unique_ptr, so its values stay readable after the meter closes. bar starts at -1 so
    // that a missing set_bar call shows up.
    struct Log {
        std::string title, caption, message, percent;
        int bar = -1;
        int shows = 0;
        bool closed = false;
    };
    explicit RecordingView(Log& log) : log(log) {}
    void set_title(const plat::ScreenText& t) override { log.title = t.utf8(); }
    void set_enrich_look(const std::string& c) override { log.caption = c; }
    void show() override { ++log.shows; }
    void set_message(const std::string& m) override { log.message = m; }
    void set_percent_text(const std::string& p) override { log.percent = p; }
    void set_bar(int b) override { log.bar = b; }
    void close() override { log.closed = true; }
    Log& log;
};

class MeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_meter();
        reset_program_services();
        plat::reset_window_system();
        plat::scripted_message_boxes().reset();
        // The factory keeps the owner handle the meter opened with and the Cancel callback, which
        // a test calls as if the button were clicked.
        Set_Meter_View_Factory([this](plat::Hwnd owner, std::function<void()> cancel) {
            owner_seen = owner;
            cancel_button = std::move(cancel);
            return std::make_unique<RecordingView>(log);
        });
    }
    void TearDown() override
    {
        reset_meter();
        plat::scripted_message_boxes().reset();
    }
    const std::vector<plat::MessageBoxCall>& boxes() { return plat::scripted_message_boxes().calls(); }

    plat::ManualClock clock;
    RecordingView::Log log;
    plat::Hwnd owner_seen = 0;
    std::function<void()> cancel_button;
};

}  // namespace

TEST_F(MeterTest, StepThresholdsOfSmallAndLargePhases)
{
    // (phase total, position, bar afterwards, percent line afterwards); each row continues the phase above it
    // until the total changes.
    struct Case {
        std::int32_t total;
        std::int64_t position;
        int bar;
        const char* percent;
    } cases[] = {
        // 20 phases below 500000: the bar moves by 5 %.
        {1000, 49, 0, "0% complete "},
        {1000, 50, 5, "5% complete "},
        {1000, 99, 5, "5% complete "},
        {1000, 100, 10, "10% complete "},
        {1000, 947, 90, "90% complete "},
        {1000, 950, 95, "95% complete "},
        {1000, 951, 100, "95% complete "},  // beyond the last threshold: the bar is full, the line stays
        // 500000 and more: 1 % steps on the positions themselves.
        {600000, 5999, 0, "0% complete "},
        {600000, 6000, 1, "1% complete "},
        {600000, 300100, 50, "50% complete "},
        {600000, 594001, 100, "50% complete "},
        // An empty phase never divides by its step.
        {0, 0, 0, "0% complete "},
        {0, 1, 100, "0% complete "},
    };
    // The last argument, 20, is the step count that small phases use; it is read back below
    // through total_steps().
    ASSERT_TRUE(Meter_Open(7, "Compiling", 20));
    std::int32_t phase = -1;
    // Worked example: for 1000 positions and 20 steps the thresholds are 50 apart, so 49 leaves
    // the bar at 0 and 50 moves it to 5 %. The last threshold is 19 × 50 = 950, so 951 fills the
    // bar but leaves the line at 95 %. For 600000 the step is 6000: 5999 stays at 0, and 594001
    // passes the last threshold of 99 × 6000 = 594000.
    for (const Case& c : cases) {
        // A new phase starts only when the total changes, so rows that share a total keep stepping
        // one phase with growing positions.
        if (c.total != phase) {
            phase = c.total;
            Meter_Phase_Res(phase, kStrMeterHint);
        }
        ASSERT_TRUE(Meter_Step(c.position)) << c.total << "/" << c.position;
        EXPECT_EQ(log.bar, c.bar) << "total " << c.total << " position " << c.position;
        EXPECT_EQ(log.percent, c.percent) << "total " << c.total << " position " << c.position;
    }
    const Meter_Dialog* meter = Meter_Controller();
    ASSERT_NE(meter, nullptr);
    // Returning to a small phase after a large one must restore the opening's 20 steps and percent
    // mode, rather than keep the large phase's 1 % steps.
    Meter_Phase_Res(1000, 403);
    EXPECT_EQ(meter->total_steps(), 20) << "a small phase after a large one counts in the opening's phases";
    EXPECT_TRUE(meter->percent_mode());
    EXPECT_EQ(meter->step_size(), 5000);
}

// Meter_Step answers false without an open meter, a second Meter_Open is refused while one is
// open, and Meter_Close also closes the view.
TEST_F(MeterTest, StepWithoutAnOpenMeterAnswersFalse)
{
    EXPECT_FALSE(Meter_Step(0));
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    EXPECT_FALSE(Meter_Open(8, "second", 20)) << "expected one meter at a time";
    Meter_Close();
    EXPECT_FALSE(Meter_Step(0));
    EXPECT_TRUE(log.closed);
}

TEST_F(MeterTest, CancelButtonClosesTheMeterAndTheNextStepAnswersFalse)
{
    ASSERT_TRUE(Meter_Open(7, "Compiling Glossary for Notes.txt", 20));
    Meter_Phase_Res(100, 403);
    EXPECT_EQ(log.title, "Compiling Glossary for Notes.txt");
    EXPECT_EQ(log.message, "1: Scanning Input ...");
    EXPECT_EQ(log.percent, "0% complete ");
    EXPECT_EQ(log.shows, 1);
    ASSERT_TRUE(Meter_Step(10));
    cancel_button();
    EXPECT_TRUE(log.closed);
    EXPECT_FALSE(Meter_Is_Open());
    EXPECT_FALSE(Meter_Step(11));
    EXPECT_TRUE(boxes().empty()) << "the Cancel button itself shows no box";
}

// Meter_Step dispatches pending messages, so the posted WM_USER reaches the wizard's handler,
// which presses Cancel, and that same step already answers false.
TEST_F(MeterTest, CancelPressedByAHandlerThatTheStepPumpsIsSeenAtOnce)
{
    plat::WindowSpec spec;
    spec.class_name = "Wizard";
    const plat::Hwnd wizard = plat::create_window(spec, [](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
        if (m == plat::WM_USER)
            Meter_Cancel_Pressed();
        return plat::LResult{0};
    });
    ASSERT_TRUE(Meter_Open(wizard, "t", 20));
    Meter_Phase_Res(100, 403);
    plat::post_message(wizard, plat::WM_USER, 0, 0);
    EXPECT_FALSE(Meter_Step(1));
}

// Timeline: the watchdog is armed at 0, and a step at 15 s passes quietly. The next step, at 27 s,
// comes 12 s later and raises the Yes/No box, and No lets the phase continue. A step 10 s after
// that raises nothing. One 12 s later, answered Yes, returns false and marks the phase
// interrupted.
TEST_F(MeterTest, WatchdogAsksAfterTwelveSecondsAndStopsAfterFifty)
{
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    Meter_Phase_Res(1000, 482);
    Meter_Arm_Watchdog();
    clock.advance(15000);  // the arming gives the first step 10 s of grace
    ASSERT_TRUE(Meter_Step(1));
    EXPECT_TRUE(boxes().empty());
    clock.advance(12000);
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    ASSERT_TRUE(Meter_Step(2)) << "expected No to let the phase go on";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Glossary Compilation");
    EXPECT_EQ(boxes()[0].text.rfind("Insufficient Memory is severely slowing compilation", 0), 0u);
    EXPECT_EQ(boxes()[0].flags & (plat::MB_TYPEMASK | plat::MB_ICONMASK), plat::MB_YESNO | plat::MB_ICONSTOP);
    clock.advance(10000);
    ASSERT_TRUE(Meter_Step(3)) << "10 s exactly is not a stall";
    EXPECT_EQ(boxes().size(), 1u);
    clock.advance(12000);
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    EXPECT_FALSE(Meter_Step(4)) << "expected Yes to interrupt";
    EXPECT_TRUE(Meter_Controller()->interrupted);
    EXPECT_FALSE(Meter_Step(5)) << "an interrupted phase stays interrupted";

    // The box log is not reset on reopening, so the abort box is the third overall. A 50 s gap
    // after the first step ends the next step with an OK-only box.
    Meter_Close();
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    Meter_Phase_Res(1000, 482);
    Meter_Arm_Watchdog();
    ASSERT_TRUE(Meter_Step(1));
    clock.advance(50000);
    EXPECT_FALSE(Meter_Step(2));
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[2].caption, "Glossary Compilation Aborted");
    EXPECT_NE(boxes()[2].text.find("45 seconds"), std::string::npos) << boxes()[2].text;
    EXPECT_EQ(boxes()[2].flags & plat::MB_TYPEMASK, plat::MB_OK) << "the forced stop asks nothing";
}

// Without Meter_Arm_Watchdog, even a 60 s gap between steps neither asks nor fails.
TEST_F(MeterTest, WatchdogSleepsUntilArmed)
{
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    Meter_Phase_Res(1000, 403);
    ASSERT_TRUE(Meter_Step(1));
    clock.advance(60000);
    EXPECT_TRUE(Meter_Step(2));
    EXPECT_TRUE(boxes().empty());
}

// Meter_Complete fills the bar and shows "Phase completed!", then keeps dispatching messages for
// 200 to 220 ms of clock time, so a 50 ms timer on an unrelated window fires at least three times.
TEST_F(MeterTest, CompleteShowsTheEndAndHandlesMessagesFor200Ms)
{
    int handled = 0;
    plat::WindowSpec spec;
    spec.class_name = "Other";
    const plat::Hwnd other = plat::create_window(spec, [&](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
        if (m == plat::WM_TIMER)
            ++handled;
        return plat::LResult{0};
    });
    plat::set_timer(other, 1, 50);
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    Meter_Phase_Res(1000, 403);
    const std::uint64_t start = plat::now_ms();
    Meter_Complete();
    EXPECT_EQ(log.bar, 100);
    EXPECT_EQ(log.message, "Phase completed!");
    EXPECT_GE(plat::now_ms() - start, 200u);
    EXPECT_LE(plat::now_ms() - start, 220u);
    EXPECT_GE(handled, 3) << "expected the 50 ms timer to fire during the 200 ms";
}

// Meter_Cancelled shows its box with no owner window, then closes the meter and its view.
TEST_F(MeterTest, CancelledShowsItsBoxWithoutOwnerAndCloses)
{
    ASSERT_TRUE(Meter_Open(7, "t", 20));
    Meter_Cancelled();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Glossary compilation cancelled by user");
    EXPECT_EQ(boxes()[0].caption, "Glossary Compilation");
    EXPECT_EQ(boxes()[0].owner, 0u);
    EXPECT_FALSE(Meter_Is_Open());
    EXPECT_TRUE(log.closed);
}

TEST_F(MeterTest, EnrichLookAndTheWizardsHint)
{
    std::vector<unsigned> hints;
    Set_Meter_Hint_Routine([&](unsigned id) { hints.push_back(id); });
    // Handle 5 becomes the main window, so opening over it reports no hint. Opening later over
    // handle 9 reports kStrMeterHint once through the routine.
    program_services().main_window = 5;
    ASSERT_TRUE(Meter_Open(5, "Enriching Glossary", 20));
    EXPECT_TRUE(hints.empty()) << "the main window has no hint line";
    // Meter_Phase with plain texts sets the message and the enrich caption, after which
    // Meter_Enrich_Look() is true.
    Meter_Phase(100, "Getting Words", "Compiling for Enrich");
    EXPECT_EQ(log.caption, "Compiling for Enrich");
    EXPECT_EQ(log.message, "Getting Words");
    EXPECT_TRUE(Meter_Enrich_Look());
    Meter_Close();
    ASSERT_TRUE(Meter_Open(9, "Compiling", 20));
    EXPECT_EQ(owner_seen, 9u);
    EXPECT_EQ(hints, std::vector<unsigned>{kStrMeterHint});
}

// Worked example: x is left + width + margin, as in 0 + 100 + 7 = 107, or 8 + 120 + 4 = 132 with
// the margin of 4 used on screens 640 pixels or narrower. Width is owner width - x - 2 × margin,
// as in 600 - 107 - 14 = 479 and 700 - 132 - 8 = 560. y stays 3, and the height passes through
// unchanged.
TEST_F(MeterTest, PagesGoRightOfTheWizardsColumn)
{
    struct Case {
        int left, width, owner_width, screen_width;
        PageRect expected;
    } cases[] = {
        {0, 100, 600, 1024, {107, 3, 479, 40}},   // the column's default width
        {8, 120, 700, 1280, {135, 3, 551, 40}},
        {8, 120, 700, 640, {132, 3, 560, 40}},    // 640 pixels or less: margins of 4
        {8, 120, 700, 641, {135, 3, 551, 40}},
    };
    // Before any page is placed, the last dialog area width reads 300; after each case it equals
    // that case's computed width.
    EXPECT_EQ(Last_Dialog_Area_Width(), 300);
    for (const Case& c : cases) {
        Set_Wizard_Column(c.left, c.width);
        const PageRect r = Wizard_Page_Rect(c.owner_width, 40, c.screen_width);
        EXPECT_EQ(r.x, c.expected.x) << c.left << "," << c.width << " screen " << c.screen_width;
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width) << c.left << "," << c.width << " screen " << c.screen_width;
        EXPECT_EQ(r.height, 40);
        EXPECT_EQ(Wizard_Dialog_Area_Width(c.owner_width, c.screen_width), c.expected.width);
        EXPECT_EQ(Last_Dialog_Area_Width(), c.expected.width);
    }
}
