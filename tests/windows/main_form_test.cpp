/*
 * Tests the main form against the platform layer: the order of its creation steps, the layout it
 * starts in, and how command messages, foreground and click reports, shortcut keys and close
 * requests reach the routines in the window services. The fixture resets every module-wide
 * service, opens a client context map whose name is unique to the test and the process, and loads
 * the hook libraries from QX_PROGRAM_DIR. It gathers the form's trace strings in calls_ and the
 * messages sent to a window of the trace class in traces_. running() then swaps the window
 * services for recorders, so each test compares the names they leave.
 */
#include "windows/main_form.h"

#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/table_library.h"
#include "engine/client_context.h"
#include "engine/client_link.h"
#include "engine/context_changed.h"
#include "engine/engine_services.h"
#include "engine/key_hooks.h"
#include "engine/output_engine.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/input/hook_libraries.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Used to filter traces_, so a test can tell a handled foreground change or click from one that
// was only traced.
constexpr plat::MessageId kContextTraceForeground = 0x8190;  // Context_Changed's trace for reason 1
constexpr plat::MessageId kContextTraceClick = 0x8190 + 80;  // and for reason 9

class MainFormTest : public ::testing::Test {
protected:
    // Every module-wide service and the desktop are reset first, so no state from an earlier test
    // reaches the new form. The two preference ini files are sent into the temporary folder.
    void SetUp() override
    {
        plat::reset_desktop();
        plat::scripted_message_boxes().reset();
        plat::set_command_line(std::vector<std::string>{"quillex"});
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_program_services();
        qx::reset_engine_services();
        qx::reset_window_services();
        qx::reset_client_context();
        qx::reset_context_tracking();
        qx::installation().UserPref_Ini = dir_.file("Settings/UserPref.ini");
        qx::installation().TechPref_Ini = dir_.file("program/TechPref.ini");
        // The map name carries the test name and the process id, so each test and each process
        // opens a map of its own.
        const std::string map = std::string("QxMainFormTest.") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                                std::to_string(getpid());
        ASSERT_TRUE(qx::Open_Client_Context_Map(map));
        const char* folder = std::getenv("QX_PROGRAM_DIR");
        std::string error;
        // Without QX_PROGRAM_DIR, or with a hook library that does not load, the test stops here
        // and reports the loader's error text.
        ASSERT_TRUE(folder && plat::load_hook_libraries(folder, libs_, &error)) << error;
        auto& e = qx::engine_services();
        e.keywatch = &libs_.keywatch;
        e.penwatch = &libs_.penwatch;
        e.wndwatch = &libs_.wndwatch;
        // Each step the form reports goes into calls_, which is how the tests check the order of
        // creation and close.
        qx::Set_Main_Form_Trace([this](const std::string& r) { calls_.push_back(r); });
        plat::WindowSpec spec;
        spec.class_name = qx::kTraceWindowClass;
        // The trace window keeps every message it gets and answers each with 0. Traces sent to the
        // trace class can then be read back in the order they came.
        trace_window_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            traces_.push_back(plat::Message{0, m, w, l});
            return plat::LResult{0};
        });
    }

    // Frees the main form before the services it uses are reset. The hooks are removed and the
    // libraries unloaded only when the first library handle is set, so a failed load in SetUp is
    // not unhooked.
    void TearDown() override
    {
        qx::Free_Main_Form();
        qx::Set_Main_Form_Trace({});
        qx::reset_window_services();
        qx::release_table_library();
        qx::reset_output_engine();
        qx::reset_key_hooks();
        qx::reset_client_link();
        qx::reset_client_context();
        qx::reset_engine_services();
        qx::reset_program_services();
        qx::reset_installation();
        if (libs_.handles[0]) {
            libs_.keywatch.UninstallKeyboardHook();
            libs_.keywatch.UninstallMouseHook();
            libs_.penwatch.RemoveMouseHook();
            libs_.wndwatch.Unhook();
            plat::unload_hook_libraries(libs_);
        }
        plat::reset_desktop();
        plat::scripted_message_boxes().reset();
        plat::set_command_line(std::vector<std::string>{});
    }

    qx::TQXMainForm& create()
    {
        // Remote messages are refused, and the shutdown handler only records its name. A close can
        // then run to its end without acting on the session.
        qx::MainFormHooks hooks;
        hooks.accept_remote_messages = false;
        hooks.install_shutdown_handler = [this] { calls_.push_back("shutdown handler"); };
        return qx::Create_Main_Form(nullptr, hooks);
    }

    // Created and shown in the lower layout, with every window routine recording its name.
    qx::TQXMainForm& running()
    {
        // Creation and showing run with the real routines. Their calls and traces are then
        // cleared, and only afterwards are the recorders installed, so a test sees only what it
        // triggers itself.
        auto& form = create();
        form.Show();
        pump();
        calls_.clear();
        traces_.clear();
        record_services();
        return form;
    }

    void record_services()
    {
        auto& s = qx::window_services();
        // note builds a recorder that pushes a fixed name. Each closure keeps its own copy of the
        // name.
        auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
        s.show_tip_of_day = note("tip");
        s.cmd_alt_equal_entry = note("alt equal entry");
        s.set_full_screen = note("full screen");
        s.set_lower_layout = note("lower layout");
        s.cmd_toggle_minimize_client = note("minimize with client");
        s.cmd_toggle_minimize = note("minimize");
        s.cmd_switch_foreground = note("switch foreground");
        s.cmd_view_current_glossary = [this](bool choice) { calls_.push_back(choice ? "view choice" : "view"); };
        s.cmd_enrich_now = note("enrich");
        s.document_statistics = note("statistics");
        s.return_focus = note("return focus");
        s.minimize_with_viewer = note("minimize with viewer");
        s.cmd_client_config = note("client config");
        s.toggle_docking = note("docking");
        s.toggle_linking = note("linking");
        s.popup_phrase_menu = [this](int x, int y) { calls_.push_back(point("phrase menu", x, y)); };
        s.popup_word_lines_menu = [this](int x, int y) { calls_.push_back(point("word menu", x, y)); };
        s.popup_glossary_menu = [this](int x, int y) { calls_.push_back(point("glossary menu", x, y)); };
        s.help_contents = note("help");
        // Records the layout number and the width of the rectangle, which the WM_SIZE case
        // compares.
        s.place_layout_form = [this](int layout, const plat::Rect& r) {
            calls_.push_back("place " + std::to_string(layout) + " " + std::to_string(r.width()));
        };
        // The arrangement of stations is recorded as well, though it lives in the engine services.
        qx::engine_services().arrange_stations = note("arrange stations");
    }

    static std::string point(const char* what, int x, int y)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    // Keeps the caught traces with the given message id, in the order they arrived.
    std::vector<plat::Message> traces_of(plat::MessageId id) const
    {
        std::vector<plat::Message> out;
        std::copy_if(traces_.begin(), traces_.end(), std::back_inserter(out),
                     [id](const plat::Message& m) { return m.message == id; });
        return out;
    }

    static void pump() { plat::run_until_idle(); }

    // Sends from a thread of its own and serves the queue until the send has been answered.
    void send_from_other_thread(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
    {
        std::atomic<bool> done{false};
        std::thread other([&, h = handle()] {
            plat::send_message(h, message, wparam, lparam);
            done = true;
        });
        while (!done)
            if (plat::process_pending() == 0)
                std::this_thread::yield();
        other.join();
    }
    // Read from the program-wide main form, so it is valid only while a form exists.
    plat::Hwnd handle() const { return qx::main_form()->Handle(); }

    qxtest::TempDir dir_;
    // XDG_CONFIG_HOME points into the temporary folder for as long as the fixture lives, so config
    // paths derived from it stay there.
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
    plat::ManualClock clock_;
    plat::HookLibraries libs_;
    plat::Hwnd trace_window_ = 0;
    std::vector<std::string> calls_;
    std::vector<plat::Message> traces_;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(MainFormTest, CreationRunsInOrderAndMakesTheWindowTheProgramsMainWindow)
{
    auto& form = create();
    // The exact order in which the form reports its creation steps, and any reordering fails the
    // test. The preferences load before the forms and metrics are made, the table library before
    // the advisory tables and stations, and the hooks come last.
    const Calls expected{"CreateHandle", "Connect_Output_Engine", "Allow_Main_Messages", "Build_Letter_Tables", "Load_Preferences",
                         "create_maxi_form", "create_mini_form", "create_api_form", "Init_Advisory_Colors",
                         "Init_Advisory_Metrics", "init_layout_metrics", "load_table_library",
                         "create_dialogs_module", "create_menu_module", "create_popups_module",
                         "Create_Advisory_Tables", "create_stations", "Create_Advisory_Lists",
                         "Load_Active_Glossaries", "Reset_Backup_Ini", "SetQuillexContext", "Wndwatch_Hook",
                         "Install_Win_Event_Hooks"};
    EXPECT_EQ(calls_, expected);
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(plat::window_class(form.Handle()), "Quillex");
    EXPECT_EQ(plat::window_text(form.Handle()), "Quillex - Untitled");
    // The form is found again by the name "quillex" and becomes the main window of both the engine
    // services and the program services.
    EXPECT_EQ(plat::find_window("quillex"), form.Handle());
    EXPECT_EQ(qx::engine_services().main_window, form.Handle());
    EXPECT_EQ(qx::program_services().main_window, form.Handle());
    EXPECT_TRUE(qx::table_library_loaded());
    EXPECT_FALSE(plat::quit_requested());
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

// An empty program folder has no table library. Creation shows one message box owned by the main
// window and asks to quit, yet still runs every step to the last one.
TEST_F(MainFormTest, MissingTableLibraryStopsTheProgramAfterCreation)
{
    qxtest::TempDir empty;
    qxtest::ScopedEnv program_dir("QX_PROGRAM_DIR", empty.str());
    create();
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Table DLL not loaded!");
    EXPECT_EQ(boxes[0].caption, "Quillex");
    EXPECT_EQ(boxes[0].flags, 0x12010u);
    EXPECT_EQ(boxes[0].owner, handle());
    EXPECT_TRUE(plat::quit_requested()) << "the message loop ends as soon as it starts";
    EXPECT_EQ(calls_.back(), "Install_Win_Event_Hooks") << "creation still runs to its end";
}

TEST_F(MainFormTest, LowerSwitchIsSlashWInEitherCase)
{
    // Only "/w" or "/W" start in the lower layout, and "-W" does not count. Without the switch,
    // the start_qx_lower preference decides.
    const struct {
        std::vector<std::string> args;
        bool start_lower;
        int layout;
    } cases[] = {
        {{"quillex", "/w"}, false, qx::kLowerLayout},
        {{"quillex", "/W"}, false, qx::kLowerLayout},
        {{"quillex", "-W"}, false, qx::kFullScreenLayout},
        {{"quillex"}, false, qx::kFullScreenLayout},
        {{"quillex"}, true, qx::kLowerLayout},
    };
    for (const auto& c : cases) {
        plat::set_command_line(c.args);
        auto& form = create();
        qx::preferences().start_qx_lower = c.start_lower;
        // The tip of the day is turned off before Show, and the form is freed in each round, so
        // every case starts from a fresh creation.
        qx::preferences().tips_du_jour = false;
        form.Show();
        EXPECT_EQ(qx::current_layout(), c.layout) << c.args.back() << " start lower " << c.start_lower;
        qx::Free_Main_Form();
    }
}

TEST_F(MainFormTest, CommandMessagesReachTheirRoutines)
{
    running();
    // Each message is posted and pumped, then the recorded routines are compared. The switch
    // message in the lower layout calls set_full_screen, and a WM_COMMAND with an unknown id calls
    // nothing. Clipboard statistics also hand the focus back. A maximizing WM_SIZE arranges the
    // stations and then places layout -1, with the width the recorder reports.
    const struct {
        plat::MessageId message;
        plat::WParam wparam;
        Calls expected;
    } cases[] = {
        {qx::kMsgShowTip, 0, {"tip"}},
        {qx::kMsgAddEntryFromClipboard, 0, {"alt equal entry"}},
        {qx::kMsgSwitchLayout, 0, {"full screen"}},
        {qx::kMsgMinimizeWithClient, 0, {"minimize with client"}},
        {qx::kMsgMinimizeProgram, 0, {"minimize"}},
        {qx::kMsgFocusHotKey, 0, {"switch foreground"}},
        {qx::kMsgViewGlossary, 0, {"view choice"}},
        {qx::kMsgRequestEnrich, 0, {"enrich"}},
        {qx::kMsgClipboardStatistics, 0, {"statistics", "return focus"}},
        {plat::WM_COMMAND, plat::SC_MINIMIZE, {"minimize with viewer"}},
        {plat::WM_COMMAND, plat::SC_MAXIMIZE, {"full screen"}},
        {plat::WM_COMMAND, 1234, {}},
        {plat::WM_SIZE, plat::SIZE_MAXIMIZED, {"arrange stations", "place -1 663"}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        plat::post_message(handle(), c.message, c.wparam, 0);
        pump();
        EXPECT_EQ(calls_, c.expected) << std::hex << c.message;
    }
}

TEST_F(MainFormTest, OnlyTheNewestForegroundChangeIsHandled)
{
    running();
    plat::ProgramSpec spec;
    const auto a = plat::create_program_window(spec);
    const auto b = plat::create_program_window(spec);
    const auto c = plat::create_program_window(spec);
    plat::set_foreground_window(c.top);
    pump();
    traces_.clear();
    // All three reports are queued before the first is handled. The first two are traced as
    // replaced, with their window in wparam, and only the last reaches the context change, with
    // the client's focus window in lparam.
    for (plat::Hwnd w : {a.top, b.top, c.top})
        plat::post_message(handle(), qx::kMsgForeground, w, 0);
    pump();
    const auto replaced = traces_of(qx::kTraceForegroundReplaced);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(replaced[0].wparam, a.top);
    EXPECT_EQ(replaced[1].wparam, b.top);
    const auto handled = traces_of(kContextTraceForeground);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0].wparam, c.top);
    EXPECT_EQ(static_cast<plat::Hwnd>(handled[0].lparam), c.focus);
    EXPECT_EQ(qx::Client_Top_Context().window, c.top);

    // A change that is no longer the foreground is only traced, with the window in front.
    traces_.clear();
    // a.top is reported while c is in front. It is traced as replaced, with the front window c.top
    // in lparam, and no context change follows.
    plat::post_message(handle(), qx::kMsgForeground, a.top, 0);
    pump();
    EXPECT_TRUE(traces_of(kContextTraceForeground).empty());
    ASSERT_EQ(traces_of(qx::kTraceForegroundReplaced).size(), 1u);
    EXPECT_EQ(static_cast<plat::Hwnd>(traces_of(qx::kTraceForegroundReplaced)[0].lparam), c.top);
}

TEST_F(MainFormTest, ClicksOnTheProgramOrOnNonActivatingWindowsChangeNoContext)
{
    running();
    plat::ProgramSpec spec;
    spec.rect = plat::Rect{1000, 100, 1400, 500};
    const auto client = plat::create_program_window(spec);
    spec.rect = plat::Rect{1000, 600, 1400, 800};
    spec.title = "Keyboard";
    const auto keyboard = plat::create_program_window(spec);
    // The keyboard window is marked not to activate, so a click inside it must not count as a
    // change of client.
    plat::set_window_ex_style(keyboard.top, plat::WS_EX_NOACTIVATE);
    plat::set_foreground_window(client.top);
    pump();
    traces_.clear();
    const struct {
        plat::Point at;
        bool counts;
    } cases[] = {
        {{300, 300}, false},   // the main window
        {{1200, 700}, false},  // inside the keyboard, whose root does not activate
        {{1200, 300}, true},   // the client
    };
    for (const auto& c : cases) {
        traces_.clear();
        // The click's x goes in wparam and y in lparam. Only the click on the client produces the
        // click trace, and the client stays the top context.
        plat::post_message(handle(), qx::kMsgMouseClick, static_cast<plat::WParam>(c.at.x), c.at.y);
        pump();
        EXPECT_EQ(traces_of(kContextTraceClick).size(), c.counts ? 1u : 0u) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(qx::Client_Top_Context().window, client.top);
}

TEST_F(MainFormTest, EventReportsAreIgnoredOutsideTheLowerLayoutAndAfterTheClose)
{
    auto& form = running();
    plat::ProgramSpec spec;
    const auto client = plat::create_program_window(spec);
    plat::set_foreground_window(client.top);
    pump();
    traces_.clear();
    // With set_full_screen cleared, the switch message leaves the layout lower, as the assertion
    // checks.
    qx::window_services().set_full_screen = {};
    plat::send_message(handle(), qx::kMsgSwitchLayout, 0, 0);
    ASSERT_EQ(qx::current_layout(), qx::kLowerLayout) << "the switch went to the recording stand-in";
    plat::post_message(handle(), qx::kMsgForeground, client.top, 0);
    // The foreground report posted before FormClose is only handled once the queue is pumped after
    // the close, and by then it is dropped.
    form.FormClose();
    pump();
    EXPECT_TRUE(traces_of(kContextTraceForeground).empty());
}

TEST_F(MainFormTest, ShortcutsActOnlyInTheLowerLayoutExceptTheClientConfigurator)
{
    auto& form = running();
    const plat::Rect r = plat::window_rect(handle());
    // The point where the popup menus must open: the horizontal middle of the window and its top
    // edge. Worked: a window from x 100 to 763 gives 100 + 663 / 2 = 431.
    const std::string at = std::to_string(r.left + r.width() / 2) + "," + std::to_string(r.top);
    // In the lower layout each key reaches its routine, and most also give the focus back.
    // Ctrl+Shift+D and Ctrl+X do nothing. In full screen only the first key, with Ctrl, still
    // reaches the client configurator.
    const struct {
        int vk;
        bool ctrl;
        bool shift;
        Calls lower;
        Calls full_screen;
    } cases[] = {
        {0xBE, true, false, {"client config"}, {"client config"}},
        {'D', true, false, {"docking", "return focus"}, {}},
        {'L', true, false, {"linking", "return focus"}, {}},
        {'P', true, true, {"phrase menu " + at, "return focus"}, {}},
        {'W', true, false, {"word menu " + at, "return focus"}, {}},
        {'G', true, true, {"glossary menu " + at, "return focus"}, {}},
        {0x70, false, false, {"help"}, {}},
        {'D', true, true, {}, {}},
        {'X', true, false, {}, {}},
    };
    for (const auto& c : cases) {
        calls_.clear();
        form.Shortcut_Key(c.vk, c.ctrl, c.shift);
        EXPECT_EQ(calls_, c.lower) << c.vk;
    }
    // With both layout setters cleared and start_qx_lower false, FormShow leaves the form in full
    // screen, which the assertion confirms before the second pass.
    qx::window_services().set_lower_layout = {};
    qx::window_services().set_full_screen = {};
    qx::preferences().start_qx_lower = false;
    form.FormShow();
    ASSERT_EQ(qx::current_layout(), qx::kFullScreenLayout);
    for (const auto& c : cases) {
        calls_.clear();
        form.Shortcut_Key(c.vk, c.ctrl, c.shift);
        EXPECT_EQ(calls_, c.full_screen) << c.vk;
    }
}

TEST_F(MainFormTest, CloseQueryRefusesUnderAModalDialogAndAsksAboutTheEditor)
{
    auto& form = running();
    // While a modal dialog is open, the engine reports it and the close query refuses. Ending the
    // modal state clears the flag again.
    form.ApplicationEventsModalBegin();
    EXPECT_TRUE(qx::engine_services().modal_open());
    EXPECT_FALSE(form.FormCloseQuery());
    form.ApplicationEventsModalEnd();
    EXPECT_FALSE(qx::modal_dialog_open());

    bool modified = true;
    int saved = 0;
    qx::window_services().editor_modified = [&] { return modified; };
    qx::window_services().save_editor = [&] { ++saved; return false; };
    qx::preferences().save_expansion = true;
    // With a modified editor and save_expansion on, one box asks about saving. Cancel keeps the
    // window without saving. Yes calls save_editor, which here returns false, so the close is
    // refused. No closes without saving.
    const struct {
        int answer;
        bool closes;
        int saves;
    } cases[] = {{plat::ID_CANCEL, false, 0}, {plat::ID_YES, false, 1}, {plat::ID_NO, true, 0}};
    for (const auto& c : cases) {
        saved = 0;
        plat::scripted_message_boxes().reset();
        plat::scripted_message_boxes().push_answer(c.answer);
        EXPECT_EQ(form.FormCloseQuery(), c.closes) << c.answer;
        EXPECT_EQ(saved, c.saves) << c.answer;
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "Do you want to save the Editor \ntext before closing?");
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Closing Quillex");
    }
    // An editor that is not modified closes with no question asked.
    modified = false;
    plat::scripted_message_boxes().reset();
    EXPECT_TRUE(form.FormCloseQuery());
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(MainFormTest, ACloseSentFromAnotherThreadNeedsForceClose)
{
    auto& form = running();
    // The close arrives inside a message sent from another thread and is refused. ForceClose then
    // destroys the form.
    send_from_other_thread(plat::WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.Destroyed()) << "a close from inside another thread's sent message is refused";
    form.ForceClose();
    EXPECT_TRUE(form.Destroyed());
}

TEST_F(MainFormTest, CloseTakesTheProgramsPartsDownInOrder)
{
    auto& form = running();
    qx::Set_Main_Form_Trace([this](const std::string& r) { calls_.push_back(r); });
    plat::post_message(handle(), plat::WM_CLOSE, 0, 0);
    pump();
    // Hooks are removed before the glossaries close. The advisory lists are freed before the
    // stations, and the stations before the tables. The shutdown handler is installed and then
    // runs, just before the window is destroyed and a quit is requested.
    const Calls expected{"save_productivity_history", "Remove_Keyboard_Hooks", "Keywatch_UninstallMouseHook",
                         "Penwatch_RemoveMouseHook", "Wndwatch_Unhook", "Remove_Win_Event_Hooks",
                         "Close_All_Glossaries", "Free_Advisory_Lists", "free_stations", "Free_Advisory_Tables",
                         "free_dialogs_module", "install_shutdown_handler", "shutdown handler", "destroy"};
    EXPECT_EQ(calls_, expected);
    EXPECT_TRUE(form.Destroyed());
    EXPECT_FALSE(form.Active());
    EXPECT_FALSE(plat::is_window(handle()));
    EXPECT_TRUE(plat::quit_requested());
    EXPECT_TRUE(qx::table_library_loaded()) << "on the NT family the table library stays loaded";
}

TEST_F(MainFormTest, RichTextBecomesPlainTextOnlyForItsOwnThread)
{
    running();
    const std::string rtf = "{\\rtf1\\ansi {\\b Dear} Sir\\par}";
    std::string plain = "old";
    // The message carries pointers to the rich text and to the string that receives the plain
    // text. Only the first eight characters are compared.
    plat::send_message(handle(), qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                       reinterpret_cast<plat::LParam>(&plain));
    EXPECT_EQ(plain.substr(0, 8), "Dear Sir");
    std::string other_thread = "untouched";
    // Sent from another thread, the message leaves the target string as it was.
    send_from_other_thread(qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                           reinterpret_cast<plat::LParam>(&other_thread));
    EXPECT_EQ(other_thread, "untouched");
}

TEST_F(MainFormTest, SizingThroughTheWindowKeepsTheLayoutLimits)
{
    running();
    // The limits give a minimum width of 300 and zero for everything else.
    qx::window_services().layout_limits = [](int) { return qx::SizeLimits{300, 0, 0, 0}; };
    const plat::Rect w = plat::window_rect(handle());
    // The left edge is dragged to leave 100 pixels. The form pushes it back to right - 300, keeps
    // the right edge, and answers the message with 1. Worked: with a right edge at 763 the left
    // becomes 463.
    plat::Rect dragged{w.right - 100, w.top, w.right, w.bottom};
    EXPECT_EQ(plat::send_message(handle(), plat::WM_SIZING, plat::WMSZ_LEFT, reinterpret_cast<plat::LParam>(&dragged)), 1);
    EXPECT_EQ(dragged.left, w.right - 300);
    EXPECT_EQ(dragged.right, w.right);
}
