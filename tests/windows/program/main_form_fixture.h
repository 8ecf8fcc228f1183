/*
 * Provides the shared gtest fixture for the main-window tests. SetUp resets every global service,
 * points the preference files into a per-test temporary directory, opens a client-context map
 * whose name is unique to the test and process, loads the hook libraries from QX_PROGRAM_DIR, and
 * creates a trace window that stores every message it receives. The routine names the main window
 * reports accumulate in calls_ and the posted traces in traces_, so tests compare both against
 * expected sequences. create() builds the form with remote messages refused and a shutdown handler
 * that only records itself. running() shows the form, lets it settle, empties both records and
 * swaps the window services for recorders. TearDown frees the form first, then resets the
 * remaining services, and unhooks and unloads the libraries only if they were loaded.
 */
#pragma once
// The main window under test: a fresh desktop with the hook libraries loaded, the client-context map open, a
// trace viewer that keeps what is posted to it, and every routine of the main window reported by name.
#include "windows/program/main_form.h"

#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/table_library.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/keys/key_hooks.h"
#include "engine/output/output_engine.h"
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

inline constexpr plat::MessageId kContextTraceForeground = 0x8190;  // Context_Changed's trace for reason 1
inline constexpr plat::MessageId kContextTraceClick = 0x8190 + 80;  // and for reason 9

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every global is reset before use, so state left by an earlier test in the same process
        // cannot leak in. The command line is set to the program name alone, so no switch such as
        // /w is seen unless a test sets one.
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
        // Both preference files live under the per-test directory, so their reads and writes stay
        // inside it.
        qx::installation().UserPref_Ini = dir_.file("Settings/UserPref.ini");
        qx::installation().TechPref_Ini = dir_.file("program/TechPref.ini");
        // The map name joins the test's name and the process id, so two tests or two processes do
        // not open the same map. For example, test Foo in process 4242 gets
        // QxMainFormTest.Foo.4242.
        const std::string map = std::string("QxMainFormTest.") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                                std::to_string(getpid());
        // gtest skips the test body after a fatal failure in SetUp but still runs TearDown, which
        // is why TearDown checks whether the libraries were loaded.
        ASSERT_TRUE(qx::Open_Client_Context_Map(map));
        const char* folder = std::getenv("QX_PROGRAM_DIR");
        std::string error;
        // The && short-circuits, so a missing QX_PROGRAM_DIR fails here without calling
        // load_hook_libraries. A failed load streams its error text into the failure message.
        ASSERT_TRUE(folder && plat::load_hook_libraries(folder, libs_, &error)) << error;
        auto& e = qx::engine_services();
        // The engine reaches the hooks only through these pointers into libs_, so libs_ must stay
        // loaded while the engine can use them. TearDown resets the engine services before
        // unloading.
        e.keywatch = &libs_.keywatch;
        e.penwatch = &libs_.penwatch;
        e.wndwatch = &libs_.wndwatch;
        // Each routine name the main window reports is appended to calls_ in order, which lets
        // tests compare whole sequences.
        qx::Set_Main_Form_Trace([this](const std::string& r) { calls_.push_back(r); });
        // The message API's window would be open to the user's other processes; a running program has it.
        qx::window_services().create_api_form = [](plat::Hwnd) {};
        plat::WindowSpec spec;
        spec.class_name = qx::kTraceWindowClass;
        // The trace window's procedure stores each message with a zero window handle and answers
        // 0. traces_of later filters these by message id.
        trace_window_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            traces_.push_back(plat::Message{0, m, w, l});
            return plat::LResult{0};
        });
    }

    void TearDown() override
    {
        // The form is freed first, while the hooks and services its close sequence removes are
        // still in place.
        qx::Free_Main_Form();
        qx::Set_Main_Form_Trace({});
        qx::reset_window_services();
        qx::reset_advisory_tables();  // its tables' handlers live in the table library
        qx::release_table_library();
        qx::reset_output_engine();
        qx::reset_expansion_engine();
        qx::reset_key_hooks();
        qx::reset_client_link();
        qx::reset_client_context();
        qx::reset_engine_services();
        qx::reset_program_services();
        qx::reset_installation();
        // A non-zero first handle marks a successful load. If SetUp's assertion failed, nothing
        // was loaded and nothing may be unhooked or unloaded.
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

    // An optional view may be passed; by default it is null. Remote messages are refused, and the
    // shutdown handler only appends "shutdown handler" to calls_, so a close shows up in the
    // recorded sequence.
    qx::TQXMainForm& create(std::unique_ptr<qx::MainFormView> view = nullptr)
    {
        qx::MainFormHooks hooks;
        hooks.accept_remote_messages = false;
        hooks.install_shutdown_handler = [this] { calls_.push_back("shutdown handler"); };
        return qx::Create_Main_Form(std::move(view), hooks);
    }

    // Created and shown in the lower layout, with every window routine recording its name.
    qx::TQXMainForm& running()
    {
        // Show followed by pump lets the start-up work posted to the window run. The clears
        // afterwards keep that work out of the records each test checks.
        auto& form = create();
        form.Show();
        pump();
        calls_.clear();
        traces_.clear();
        // The recorders are installed only after start-up, so they see just the calls caused by
        // the test's own messages and keys.
        record_services();
        return form;
    }

    void record_services()
    {
        auto& s = qx::window_services();
        // note builds a recorder: note("tip") returns a callable that appends "tip" to calls_ each
        // time it runs. what is captured by value, so each recorder keeps its own name.
        auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
        s.show_tip_of_day = note("tip");
        s.cmd_alt_equal_entry = note("alt equal entry");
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
        // Only the layout number and the width are recorded. For example, layout -1 with a
        // 1200-wide rectangle gives "place -1 1200", and tests build the same string from the
        // window's rectangle.
        s.place_layout_form = [this](int layout, const plat::Rect& r) {
            calls_.push_back("place " + std::to_string(layout) + " " + std::to_string(r.width()));
        };
        qx::engine_services().arrange_stations = note("arrange stations");
    }

    // A client in front, reported to the main window (which links it in the lower layout).
    plat::ProgramWindow client_in_front()
    {
        plat::ProgramSpec spec;
        // The client occupies x 1000 to 1400 and y 100 to 500. It is made the foreground before
        // kMsgForeground is posted, because a report about a window that is no longer in front is
        // only traced and never handled.
        spec.rect = plat::Rect{1000, 100, 1400, 500};
        const auto client = plat::create_program_window(spec);
        plat::set_foreground_window(client.top);
        pump();
        plat::post_message(handle(), qx::kMsgForeground, client.top, 0);
        pump();
        return client;
    }

    // Formats a popup call as name then point, for example point("word menu", 500, 600) gives
    // "word menu 500,600".
    static std::string point(const char* what, int x, int y)
    {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    // Matches are returned in arrival order, so tests can index the first and second of them.
    std::vector<plat::Message> traces_of(plat::MessageId id) const
    {
        std::vector<plat::Message> out;
        std::copy_if(traces_.begin(), traces_.end(), std::back_inserter(out),
                     [id](const plat::Message& m) { return m.message == id; });
        return out;
    }

    // Runs queued messages until none remain. A posted message takes effect only after this call.
    static void pump() { plat::run_until_idle(); }

    // Sends from a thread of its own and serves the queue until the send has been answered.
    void send_from_other_thread(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
    {
        // The other thread blocks in send_message until this thread's queue serves the message.
        // This loop keeps processing, yielding when nothing is pending, and ends only once done is
        // set; without it, the send would never be answered.
        std::atomic<bool> done{false};
        // The window handle is taken by value before the thread starts, so the thread never calls
        // main_form() itself.
        std::thread other([&, h = handle()] {
            plat::send_message(h, message, wparam, lparam);
            done = true;
        });
        while (!done)
            if (plat::process_pending() == 0)
                std::this_thread::yield();
        other.join();
    }
    // main_form() is dereferenced unchecked, so this may only be called while a form exists.
    plat::Hwnd handle() const { return qx::main_form()->Handle(); }

    // dir_ is declared before xdg_, which uses its path. Members are destroyed in reverse order,
    // so the variable is restored before the directory goes.
    qxtest::TempDir dir_;
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
    plat::ManualClock clock_;
    // Filled by load_hook_libraries in SetUp. Its entries back the engine's keywatch, penwatch and
    // wndwatch pointers.
    plat::HookLibraries libs_;
    plat::Hwnd trace_window_ = 0;
    // calls_ holds routine names in the order the form reported them or the recorders ran.
    std::vector<std::string> calls_;
    std::vector<plat::Message> traces_;
};

using Calls = std::vector<std::string>;
