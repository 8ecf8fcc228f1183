/*
 * Puts every piece of process-wide state back to its start before and after each test, so cases
 * cannot leak into one another. SetUp points the ini files at a per-test temporary folder, opens
 * the context map, and loads the hook libraries. It then creates a main window whose procedure
 * keeps every user message in posted_. Finally it replaces each engine routine with a lambda that
 * appends a short label to calls_. Tests then compare calls_ and posted_ with expected lists,
 * calling pump() so that queued hook work has run first.
 */
#pragma once
// The key road under test: a fresh desktop with the hook libraries loaded, the client-context map open, the
// lower layout, a main window that keeps what is posted to it, and a recording stand-in for the engine and
// the program's windows.
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hooks.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/hook_libraries.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/keyboard_state.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class KeyRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_desktop();
        plat::set_keyboard_layout(plat::LayoutId::us);
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_program_services();
        qx::reset_engine_services();
        qx::reset_client_context();
        qx::reset_context_tracking();
        // Settings files that a test writes land in dir_, not in a shared folder.
        qx::installation().UserPref_Ini = dir_.file("Settings/UserPref.ini");
        qx::installation().TechPref_Ini = dir_.file("program/TechPref.ini");
        std::filesystem::create_directories(dir_.file("Settings"));
        std::filesystem::create_directories(dir_.file("program"));
        // The layout is read through this lambda on each call, so a test can change layout_ at any
        // time and the next key sees it.
        qx::program_services().layout = [this] { return layout_; };
        // Test name plus process id keeps maps apart across tests and parallel runs, e.g.
        // "QxKeyTest.AFailingInstallFailsTheStartUpCheck.4242".
        const std::string map = std::string("QxKeyTest.") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                                std::to_string(getpid());
        ASSERT_TRUE(qx::Open_Client_Context_Map(map));
        const char* folder = std::getenv("QX_PROGRAM_DIR");
        std::string error;
        // A missing QX_PROGRAM_DIR short-circuits, so the loader is not called and the assert
        // fails with an empty error.
        ASSERT_TRUE(folder && plat::load_hook_libraries(folder, libs_, &error)) << error;

        plat::WindowSpec spec;
        spec.class_name = "TQuillexMain";
        main_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            // Only messages from WM_USER up are kept, so ordinary window traffic never appears in
            // posted_; every message returns 0.
            if (m >= plat::WM_USER)
                posted_.push_back(plat::Message{main_, m, w, l});
            return plat::LResult{0};
        });
        auto& s = qx::engine_services();
        s.main_window = main_;
        // The pointer points into libs_, so engine services are reset in TearDown before the
        // libraries are unloaded.
        s.keywatch = &libs_.keywatch;
        stand_in();
    }

    void TearDown() override
    {
        qx::reset_key_hooks();
        qx::reset_client_link();
        qx::reset_client_context();
        qx::reset_engine_services();
        qx::reset_program_services();
        qx::reset_installation();
        // A nonzero first handle marks a successful load; both hooks are removed before the
        // libraries go.
        if (libs_.handles[0]) {
            libs_.keywatch.UninstallKeyboardHook();
            libs_.keywatch.UninstallMouseHook();
            plat::unload_hook_libraries(libs_);
        }
        plat::reset_desktop();
        plat::set_keyboard_layout(plat::LayoutId::us);
    }

    // Every routine of the stand-in notes its call.
    void stand_in()
    {
        auto& s = qx::engine_services();
        // Each call builds a routine that pushes its own copy of the label, so "reset" twice in
        // calls_ means two resets.
        auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
        s.reset_typing_state = note("reset");
        s.count_keystroke = note("count");
        s.move_highlight = [this](int step) { calls_.push_back("highlight " + std::to_string(step)); };
        s.activate_glossary = [this](int n) { calls_.push_back("glossary " + std::to_string(n)); };
        s.drop_glossary_combo = [this](int item) { calls_.push_back("combo " + std::to_string(item)); };
        s.toggle_auto_caps = note("caps");
        s.toggle_auto_spacing = note("spacing");
        s.start_copy_and_add_entry = note("copy and add");
        s.undo_last_expansion = note("undo");
        s.cancel_output = note("cancel");
        s.bring_active_form_forward = note("forward");
        // The return value reports whether the engine took the key; engine_takes_ lets a test make
        // the key swallowed.
        s.typed_char = [this](unsigned char c) {
            calls_.push_back(std::string("typed ") + static_cast<char>(c));
            return engine_takes_;
        };
        s.typed_composed_char = [this](unsigned char c) {
            calls_.push_back("composed " + std::to_string(c));
            return engine_takes_;
        };
        s.typed_char_pair = [this](unsigned char a, unsigned char b) {
            calls_.push_back("pair " + std::to_string(a) + " " + std::to_string(b));
        };
        // A deferred 'A' is noted as "defer 65" on its down and "defer 65 up" on its release.
        s.defer_key = [this](const plat::KeyInput& k) {
            calls_.push_back("defer " + std::to_string(k.vk) + ((k.flags & plat::KEYEVENTF_KEYUP) ? " up" : ""));
        };
    }

    std::vector<plat::MessageId> posted_ids() const
    {
        std::vector<plat::MessageId> out;
        for (const auto& m : posted_)
            out.push_back(m.message);
        return out;
    }

    static void pump() { plat::run_until_idle(); }

    // Brings a client to the front with the focus on its text box, and links it as the foreground change does.
    void link_client(plat::SimulatedClient& client)
    {
        client.activate();
        pump();
        qx::Context_Changed(qx::kReasonForeground, client.top(), client.edit());
        // A failing ASSERT leaves only this helper, so the calling SetUp goes on past a client
        // that failed to link.
        ASSERT_TRUE(qx::Client_Linked());
    }

    qxtest::TempDir dir_;
    plat::ManualClock clock_;
    plat::HookLibraries libs_;
    plat::Hwnd main_ = 0;
    int layout_ = qx::kLowerLayout;
    // The value that typed_char and typed_composed_char return; false by default lets typed keys
    // through.
    bool engine_takes_ = false;
    std::vector<std::string> calls_;
    std::vector<plat::Message> posted_;
};
