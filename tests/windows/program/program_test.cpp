// The program entry without windows: the version gate, the start-up checks, a second start, the clean-up.
#include "windows/program/program_fixture.h"

#include "platform/ipc/instance_guard.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// The flags the start-up refusal boxes are expected to carry; the check and version-gate tests
// compare them exactly, so a change in how those boxes are built has to be matched here.
constexpr unsigned kStartupBoxFlags = 0x12010;

// Each case lets checks 1 to `failing` run and refuses only that one; for example, failing = 3
// expects ran = {1, 2, 3}, one box ending in "(3)" with the caption "Quillex Startup", no main
// form, and every hook, monitor and context map down again.
TEST_F(ProgramTest, EachFailedCheckShowsItsBoxAndStopsTheStart)
{
    // A case names the check to refuse and the exact text and caption its box must show; only
    // check 1 uses the short caption.
    struct Case {
        int failing;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {1, "Quillex is not correctly installed.(1)", "Quillex"},
        {2, "Quillex is not correctly installed.(2)", "Quillex Startup"},
        {3, "Quillex is not correctly installed.(3)", "Quillex Startup"},
        {4, "Quillex is not correctly installed.(4)", "Quillex Startup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // Called before each case; the single-box assertion below needs the boxes of earlier cases
        // not to be counted.
        fresh_state();
        std::vector<int> ran;
        qx::ProgramParts p = parts();
        // The real check runs first (so what it set up is really there), then the case may refuse it.
        auto wrap = [&ran, &c](int number, std::function<bool()> real) {
            // The wrapper records its number before the real check runs, so `ran` lists every
            // check that was reached, including the refused one.
            return [&ran, &c, number, real] {
                ran.push_back(number);
                const bool ok = real();
                // A real failure also counts as a refusal, so every case relies on the real checks
                // passing in the fixture; a real failure in an earlier check would shorten `ran`.
                return ok && number != c.failing;
            };
        };
        p.check_installation = wrap(1, &qx::Check_Installation);
        // Check 2 wraps whatever the fixture's parts already hold, not a named function.
        p.open_client_context = wrap(2, p.open_client_context);
        p.install_keyboard_hooks = wrap(3, &qx::Install_Keyboard_Hooks);
        p.start_link_monitor = wrap(4, [] { return qx::Start_Link_Monitor(0); });
        bool created = false;
        p.create_main_form = [&created](qx::Program&) {
            created = true;
            return plat::Hwnd{0};
        };

        qx::Program program(p);
        // Run returns 1 for a refused start.
        EXPECT_EQ(program.Run({}), 1);

        // Builds {1..failing}: every check up to the refused one ran, none after it.
        std::vector<int> want;
        for (int i = 1; i <= c.failing; ++i)
            want.push_back(i);
        EXPECT_EQ(ran, want) << "the checks after the failed one must not run";
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.text);
        EXPECT_EQ(boxes()[0].caption, c.caption);
        EXPECT_EQ(boxes()[0].flags, kStartupBoxFlags);
        // Owner 0: the box has no owner window, since no main window exists at this point.
        EXPECT_EQ(boxes()[0].owner, 0u);
        EXPECT_FALSE(created);
        // The process would end here: nothing it started may keep running.
        EXPECT_FALSE(qx::Keyboard_Hook_Installed());
        EXPECT_FALSE(qx::Mouse_Hook_Running());
        EXPECT_FALSE(qx::Link_Monitor_Running());
        EXPECT_FALSE(qx::Client_Context_Map_Open());
    }
}

// A refused installation says why once, with the full path and what to do; it never adds a numbered second box.
TEST_F(ProgramTest, AFailedInstallationCheckShowsOneBoxThatSaysWhy)
{
    // Each case damages one part of a fresh installation and gives the text the box must start
    // with, built from that installation's own paths.
    struct Case {
        const char* what;
        std::function<void(const qxtest::TempInstallation&)> damage;
        std::function<std::string(const qxtest::TempInstallation&)> says;
        const char* caption;
    };
    const Case cases[] = {
        {"a damaged main settings file",
         [](const qxtest::TempInstallation& i) { i.dir().write("config/quillex/Quillex.ini", "\x01\x02garbage\r\n[Directo"); },
         [](const qxtest::TempInstallation& i) {
             return "The settings file \"" + i.main_ini() + "\" names no data root";
         },
         "Invalid installation: "},
        {"a missing data root",
         [](const qxtest::TempInstallation& i) { std::filesystem::remove_all(i.data_root()); },
         [](const qxtest::TempInstallation& i) {
             return "The data root \"" + i.data_root() + "\" that \"" + i.main_ini() + "\" names";
         },
         "Invalid installation: "},
        {"a missing outside library",
         [](const qxtest::TempInstallation& i) { std::filesystem::remove(i.program_folder() + "/dtbl32.so"); },
         [](const qxtest::TempInstallation& i) {
             return "Quillex is not correctly installed: " + i.program_folder() + "/dtbl32.so is missing.";
         },
         "Quillex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_state();
        // A new temporary installation for each case, so one case's damage never carries into the
        // next.
        qxtest::TempInstallation broken;
        // Takes the libraries from the built program folder, so only the damage under test is
        // missing.
        broken.use_built_libraries(built_program_folder_);
        c.damage(broken);
        qx::Program program(parts());
        EXPECT_EQ(program.Run({}), 1);
        ASSERT_EQ(boxes().size(), 1u);
        // rfind(prefix, 0) == 0 is a starts-with test: the box may add advice after the given
        // text, but it must begin with it.
        EXPECT_EQ(boxes()[0].text.rfind(c.says(broken), 0), 0u) << boxes()[0].text;
        EXPECT_EQ(boxes()[0].caption, c.caption);
        // No "(1)" anywhere in the text: the numbered box of the plain check failure must not
        // appear alongside the one that explains the cause.
        EXPECT_EQ(boxes()[0].text.find("(1)"), std::string::npos) << boxes()[0].text;
    }
}

// 4.0 and 4.10 are refused before any check runs; 5.0 and 6.1 pass the gate and reach the
// installation check, which always refuses here, so every case ends with code 1 and one box.
TEST_F(ProgramTest, VersionGate)
{
    struct Case {
        int major, minor, platform;
        bool refused;
    };
    const Case cases[] = {
        {4, 0, plat::VER_PLATFORM_WIN32_NT, true},
        {4, 10, plat::VER_PLATFORM_WIN32_WINDOWS, true},
        {5, 0, plat::VER_PLATFORM_WIN32_NT, false},
        {6, 1, plat::VER_PLATFORM_WIN32_NT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        fresh_state();
        plat::set_reported_os_version({c.major, c.minor, c.platform});
        bool checked = false;
        qx::ProgramParts p = parts();
        // Always refusing, so refused and accepted versions both end with exactly one box;
        // `checked` tells which stage produced it.
        p.check_installation = [&checked] {
            checked = true;
            return false;
        };
        qx::Program program(p);
        EXPECT_EQ(program.Run({}), 1);
        // The program stores the version as major * 100 + minor, so 4.10 gives 410, 5.0 gives 500
        // and 6.1 gives 601.
        EXPECT_EQ(qx::Windows_Version(), c.major * 100 + c.minor);
        EXPECT_EQ(qx::Windows_Platform_Id(), c.platform);
        EXPECT_EQ(checked, !c.refused);
        ASSERT_EQ(boxes().size(), 1u);
        if (c.refused) {
            EXPECT_EQ(boxes()[0].text,
                      "This version requires Windows 2000/Windows XP/Windows Vista/Windows 7/Windows 8");
            EXPECT_EQ(boxes()[0].caption, "Quillex");
            EXPECT_EQ(boxes()[0].flags, kStartupBoxFlags);
        }
    }
}

TEST_F(ProgramTest, SecondStartAsksTheRunningWindowToComeForwardAndShowsNothing)
{
    // Holding the guard and the window of the program's class stands for an instance that is
    // already running.
    auto first = plat::InstanceGuard::take(qx::kInstanceSemaphore);
    ASSERT_TRUE(first->held());
    std::vector<plat::MessageId> seen;
    plat::WindowSpec spec;
    spec.class_name = "Quillex";
    const plat::Hwnd running = plat::create_window(spec, [&seen](plat::Hwnd, plat::MessageId m, plat::WParam,
                                                                 plat::LParam) {
        seen.push_back(m);
        return plat::LResult{0};
    });
    // Creating the window already delivers messages to the handler; clearing leaves only what the
    // second start sends.
    seen.clear();
    bool checked = false;
    qx::ProgramParts p = parts();
    // Assigns and returns true, so a start that gets this far passes the check.
    p.check_installation = [&checked] { return checked = true; };

    qx::Program second(p);
    EXPECT_EQ(second.Run({}), 0);
    // Drains the queue so that a posted come-forward message is counted in `seen` as well.
    plat::run_until_idle();
    EXPECT_FALSE(checked);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(seen, std::vector<plat::MessageId>{qx::kMsgComeForward});

    // Once the first one has gone, a start goes through.
    first.reset();
    // The window goes as well as the guard, so the third start finds no instance still running.
    plat::destroy_window(running);
    qx::Program third(p);
    EXPECT_EQ(third.Run({}), 0);
    // `checked` is now true, which shows the third start reached the checks.
    EXPECT_TRUE(checked);
}

// A splash view that keeps what was done to it.
class RecordingSplashView : public qx::SplashView {
public:
    // Holds a reference to the caller's log, so the log must outlive the view.
    explicit RecordingSplashView(std::vector<std::string>& log) : log_(log) {}
    void set_stay_on_top(bool on_top) override { log_.push_back(on_top ? "on top" : "normal"); }
    void show() override { log_.push_back("show"); }
    void set_status(const plat::ScreenText& text) override { log_.push_back("status " + text.utf8()); }
    void hide() override { log_.push_back("hide"); }

private:
    std::vector<std::string>& log_;
};

TEST_F(ProgramTest, FailedCreationStillClosesTheSplashAndCleansUp)
{
    qx::ProgramParts p = parts();
    std::vector<std::string> splash;
    // The factory is installed as part of start-up, so every splash made in this run records into
    // `splash`.
    p.install_splash_view = [&splash] {
        qx::Set_Splash_View_Factory([&splash] { return std::make_unique<RecordingSplashView>(splash); });
    };
    bool hooks_during_creation = false;
    // The throw comes after the hooks and the link monitor are up, so the run must tear them down
    // on the failure path.
    p.create_main_form = [&hooks_during_creation](qx::Program&) -> plat::Hwnd {
        hooks_during_creation = qx::Keyboard_Hook_Installed() && qx::Link_Monitor_Running();
        throw std::runtime_error("no memory for the main window");
    };
    bool looped = false;
    // Comma operator: sets `looped` and returns 0; `looped` must stay false because creation
    // failed.
    p.run_message_loop = [&looped] { return looped = true, 0; };

    qx::Program program(p);
    EXPECT_EQ(program.Run({}), 1);
    EXPECT_TRUE(hooks_during_creation);
    EXPECT_FALSE(looped);
    // The hide at the end shows the splash is closed even though creation threw.
    const std::vector<std::string> want{"normal", "status Starting Quillex Pro...", "show",
                                        "status Starting Quillex Pro...", "hide"};
    EXPECT_EQ(splash, want);
    ASSERT_EQ(boxes().size(), 1u);
    // The exception's what() text becomes the box text.
    EXPECT_EQ(boxes()[0].text, "no memory for the main window");
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
    EXPECT_FALSE(qx::Link_Monitor_Running());
    EXPECT_FALSE(qx::Client_Context_Map_Open());
}

TEST_F(ProgramTest, AfterTheCloseAnExceptionEndsWithCodeOneAndNoBox)
{
    {
        qx::ProgramParts p = parts();
        p.run_message_loop = [] { return 0; };
        // A loop returning 0 gives exit code 0 with these parts, so the 1 expected below comes
        // from the exception alone.
        qx::Program calm(p);
        EXPECT_EQ(calm.Run({}), 0);
    }
    fresh_state();
    qx::Program* running = nullptr;
    qx::ProgramParts p = parts();
    // Keeps the Program so the loop can call back into it; creation runs before the loop, so the
    // pointer is set in time.
    p.create_main_form = [&running](qx::Program& program) {
        running = &program;
        return plat::Hwnd{0};
    };
    p.run_message_loop = [&running]() -> int {
        // Once the shutdown handler is in place the run counts as closing, so the throw ends it
        // with code 1 and shows no box.
        running->Install_Shutdown_Handler();
        throw std::runtime_error("late fault");
    };
    qx::Program closing(p);
    EXPECT_EQ(closing.Run({}), 1);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ProgramTest, AHandlersExceptionIsShownWhileRunningAndEndsTheRunAfterTheClose)
{
    // The first message makes the window handler throw; handling of the second shows whether
    // dispatch went on.
    constexpr plat::MessageId kFaulty = plat::WM_USER + 1;
    constexpr plat::MessageId kNext = plat::WM_USER + 2;
    struct Case {
        bool closed;
        int code;
        bool box;
    };
    // Each case gives whether the close has begun, the expected exit code and whether a box is
    // expected.
    for (const Case& c : {Case{false, 0, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.closed ? "after the close" : "while running");
        fresh_state();
        bool next_handled = false;
        qx::Program* running = nullptr;
        qx::ProgramParts p = parts();
        p.create_main_form = [&](qx::Program& program) {
            running = &program;
            return plat::create_window({}, [&](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
                if (m == kFaulty)
                    throw std::out_of_range("row 12 of 3");
                next_handled = next_handled || m == kNext;
                return plat::LResult{0};
            });
        };
        p.run_message_loop = [&] {
            // Installing the shutdown handler first is what makes this the after-the-close case.
            if (c.closed)
                running->Install_Shutdown_Handler();
            plat::post_message(running->main_window(), kFaulty, 0, 0);
            plat::post_message(running->main_window(), kNext, 0, 0);
            // Both messages are dispatched here inside the loop, so the exception passes through
            // the program's handling and not the test's.
            plat::run_until_idle();
            return 0;
        };
        qx::Program program(p);
        EXPECT_EQ(program.Run({}), c.code);
        EXPECT_TRUE(next_handled) << "the loop goes on after the fault";
        ASSERT_EQ(boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes()[0].text, "row 12 of 3");
            EXPECT_EQ(boxes()[0].caption, "Quillex");
        }
    }
}

TEST_F(ProgramTest, CleanUpTwiceIsHarmless)
{
    qx::ProgramParts p = parts();
    p.run_message_loop = [] {
        // Clean-up runs once from inside the loop and again after Run returns; the second call
        // must not fail or reopen anything.
        qx::Program_Clean_Up();  // as the main window's close does most of it
        return 0;
    };
    qx::Program program(p);
    EXPECT_EQ(program.Run({}), 0);
    qx::Program_Clean_Up();
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
    EXPECT_FALSE(qx::Client_Context_Map_Open());
}

// Hook-library stand-ins that note, at each call, what of the engine's side is still up.
std::vector<std::string> clean_up_log;
// Lists what is still up, each name with a leading space, always in the order monitor, keyboard,
// context; it is empty when all are down.
std::string engine_side()
{
    return std::string(qx::Link_Monitor_Running() ? " monitor" : "") +
           (qx::Keyboard_Hook_Installed() ? " keyboard" : "") + (qx::Client_Context_Map_Open() ? " context" : "");
}
// Each note replaces one library removal, so the log shows when that removal ran and what was
// still up at that moment.
void note_keywatch() { clean_up_log.push_back("Keywatch UninstallMouseHook:" + engine_side()); }
void note_penwatch() { clean_up_log.push_back("Penwatch RemoveMouseHook:" + engine_side()); }
void note_wndwatch() { clean_up_log.push_back("Wndwatch Unhook:" + engine_side()); }

TEST_F(ProgramTest, CleanUpAfterTheLoopRunsInItsOrder)
{
    clean_up_log.clear();
    plat::HookLibraries recording;
    qx::ProgramParts p = parts();
    p.run_message_loop = [&recording] {
        // The loaded libraries, but for the three removals the clean-up makes.
        auto& services = qx::engine_services();
        // Copies of the loaded tables: every function except the three replaced below stays the
        // real one.
        recording.keywatch = *services.keywatch;
        recording.penwatch = *services.penwatch;
        recording.wndwatch = *services.wndwatch;
        recording.keywatch.UninstallMouseHook = &note_keywatch;
        recording.penwatch.RemoveMouseHook = &note_penwatch;
        recording.wndwatch.Unhook = &note_wndwatch;
        // The engine services point at the copies until reset_engine_services is called after Run,
        // before `recording` goes out of scope.
        services.keywatch = &recording.keywatch;
        services.penwatch = &recording.penwatch;
        services.wndwatch = &recording.wndwatch;
        clean_up_log.push_back("loop:" + engine_side());
        return 0;
    };
    qx::Program program(p);
    EXPECT_EQ(program.Run({}), 0);
    clean_up_log.push_back("end:" + engine_side());
    qx::reset_engine_services();
    // The link monitor stops first, the keyboard hooks go next, the client context closes last.
    const std::vector<std::string> want{"loop: monitor keyboard context", "Keywatch UninstallMouseHook: context",
                                        "Penwatch RemoveMouseHook: context", "Wndwatch Unhook: context", "end:"};
    // Each removal sees only " context": the monitor is already stopped and the keyboard flag is
    // already cleared when the removals run.
    EXPECT_EQ(clean_up_log, want);
}

TEST_F(ProgramTest, SplashHoldsItsStatusOnTheClock)
{
    // The test clock moves while the splash holds a status: the first status takes 500 ms, and the
    // next two add only 100 ms together, giving 500 and then 600.
    qx::Splash_Create(qx::kSplashStartup);
    const std::uint64_t start = plat::now_ms();
    qx::Splash_Status("Starting Quillex Pro...");
    EXPECT_EQ(plat::now_ms() - start, 500u);
    qx::Splash_Status("Loading glossary Medical");
    qx::Splash_Status("Loading glossary Legal");
    EXPECT_EQ(plat::now_ms() - start, 600u);
    EXPECT_EQ(qx::Splash_Form()->status().utf8(), "Loading glossary Legal");
    EXPECT_EQ(qx::Splash_Form()->status_count(), 3);

    // A closed splash stays the current one until the next is made; that one starts its holds afresh.
    qx::Splash_Close();
    ASSERT_NE(qx::Splash_Form(), nullptr);
    EXPECT_FALSE(qx::Splash_Form()->visible());
    // The new splash starts its 500 ms hold again, and Splash_Count counts both splashes.
    qx::Splash_Create(qx::kSplashReload);
    const std::uint64_t reload = plat::now_ms();
    qx::Splash_Status("Reloading all glossaries...");
    EXPECT_EQ(plat::now_ms() - reload, 500u);
    EXPECT_EQ(qx::Splash_Count(), 2);
}

TEST_F(ProgramTest, OnlyALaterSplashInTheLowerLayoutStaysOnTop)
{
    // Staying on top needs this preference and the lower layout; a splash made before any layout
    // is chosen stays normal even with the preference on.
    qx::preferences().qx_on_top = true;
    qx::Splash_Create(qx::kSplashStartup);  // no layout chosen yet
    EXPECT_FALSE(qx::Splash_Form()->stay_on_top());
    qx::program_services().layout = [] { return qx::kLowerLayout; };
    qx::Splash_Create(qx::kSplashReload);
    EXPECT_TRUE(qx::Splash_Form()->stay_on_top());
    qx::preferences().qx_on_top = false;
    qx::Splash_Create(qx::kSplashReload);
    EXPECT_FALSE(qx::Splash_Form()->stay_on_top());
}

}  // namespace
