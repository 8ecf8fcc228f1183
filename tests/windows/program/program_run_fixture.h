#pragma once
// The whole program run in the test process: its own start-up, message loop and shutdown on Qt's offscreen
// platform, an installation with one glossary, and a person who types key by key.
#include "windows/program/program_fixture.h"

#include "engine/client/message_api.h"
#include "engine/output/output_engine.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_layout.h"
#include "platform/window/message_queue.h"
#include "core/tables/table_library.h"
#include "windows/program/main_form.h"
#include "windows/program/qt/program_parts.h"
#include "windows/program/window_services.h"

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class ProgramRunTest : public ProgramTest {
protected:
    explicit ProgramRunTest(const std::string& root_suffix = "") : ProgramTest(root_suffix) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        qx::release_table_library();  // as a fresh process has it
        plat::set_keyboard_layout(plat::LayoutId::us);
        general_ = installation_.dir().write("data/Glossary/General.glo",
                                             "[Glossary General]\r\n[Words]\r\nt\tthank you\r\n[Phrases]\r\n"
                                             "ty\tthank you very much\r\n[end]\r\n");
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                      "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                      "\r\nCurrent=General\r\n[Advisory]\r\nGlossary Word Letters=3\r\n");
        backup_ = installation_.data_root() + "/Settings/Backup.ini";
    }

    void TearDown() override
    {
        qx::reset_message_api();
        qx::reset_window_services();
        ProgramTest::TearDown();
    }

    // Runs the real program with `script` called once its own message loop runs; the program's exit code.
    int run_program(const std::vector<std::string>& args, const std::function<void(qx::TQXMainForm&)>& script)
    {
        qx::ProgramParts p = qx::Qt_Program_Parts();
        p.open_client_context = parts().open_client_context;
        bool looped = false;
        p.run_message_loop = [loop = p.run_message_loop, &script, &looped] {
            QTimer::singleShot(0, [&script, &looped] {
                looped = true;
                qx::TQXMainForm* form = qx::main_form();
                if (!form) {
                    ADD_FAILURE() << "the loop runs without a main window";
                    plat::post_quit_message(1);
                    return;
                }
                script(*form);
            });
            return loop();
        };
        // A run after another one in this process: the list that the last close marked closed starts afresh.
        qx::reset_active_glossary_list();
        qx::Program program(p);
        const int code = program.Run(args);
        EXPECT_TRUE(looped);
        EXPECT_TRUE(program.Shutdown_Handler_Installed());
        return code;
    }

    // Handles what waits, and lets the platform clock run on while an output waits on it (a copy waits for the
    // client to stay in front), until the output is over.
    void run_output()
    {
        plat::run_until_idle();
        for (int i = 0; i < 200 && qx::Output_Busy(); ++i) {
            clock_.advance(qx::kClientInFrontPollMs);
            plat::run_until_idle();
        }
    }

    // Types the text key by key as a person would, each key handled before the next.
    static void type(const std::string& text)
    {
        for (unsigned char c : text) {
            const int scan = plat::vk_key_scan(c);
            ASSERT_NE(scan, -1) << "no key types " << c;
            ASSERT_EQ(scan & 0xFF00, 0) << "a plain key is enough here";
            plat::hardware::press(scan & 0xFF);
            plat::run_until_idle();
        }
    }

    std::string general_;
    std::string backup_;
};
