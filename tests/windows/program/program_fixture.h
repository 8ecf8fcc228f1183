#pragma once
// The program entry under test: a fresh window layer and engine state, a test clock, an installation of its
// own, a runtime folder of its own (instance guards and the cross-process channel), and a client-context map
// of its own name, so that test programs run in parallel without meeting.
#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "engine/keys/key_hooks.h"
#include "engine/output/output_engine.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/system/os_version.h"
#include "platform/window/clock.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"
#include "windows/program/program.h"
#include "windows/program/splash.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class ProgramTest : public ::testing::Test {
protected:
    // `root_suffix` ends the installation's scratch folder's name (tests of paths beyond ASCII).
    explicit ProgramTest(const std::string& root_suffix = "") : installation_(root_suffix) {}

    void SetUp() override
    {
        ::chmod(runtime_.str().c_str(), 0700);
        installation_.use_built_libraries(built_program_folder_);
        fresh_state();
        map_name_ = std::string("QxProgramTest.") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." + std::to_string(getpid());
    }

    void TearDown() override
    {
        qx::Program_Clean_Up();
        fresh_state();
    }

    static void fresh_state()
    {
        plat::reset_desktop();
        plat::reset_reported_os_version();
        plat::scripted_message_boxes().reset();
        qx::reset_splash();
        qx::reset_key_hooks();
        qx::reset_client_link();
        qx::reset_client_context();
        qx::reset_engine_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        // What a fresh process starts without: a glossary list closed by the last run, glossaries left in the
        // pool, an output cut short by the last close, the last run's typing and client tracking.
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_output_engine();
        qx::reset_input_playback();
        qx::reset_input_queue();
        qx::reset_expansion_engine();
        qx::reset_context_tracking();
    }

    // The real checks, but the client-context map under this test's own name.
    qx::ProgramParts parts()
    {
        qx::ProgramParts p;
        p.open_client_context = [this] { return qx::Open_Client_Context_Map(map_name_); };
        return p;
    }

    static const std::vector<plat::MessageBoxCall>& boxes() { return plat::scripted_message_boxes().calls(); }

    // Read before the installation points the program folder at itself.
    std::string built_program_folder_ = std::getenv("QX_PROGRAM_DIR");
    qxtest::TempDir runtime_;
    qxtest::ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.str()};
    qxtest::TempInstallation installation_;
    plat::ManualClock clock_;
    std::string map_name_;
};
