// The whole program in this process: its own start-up, message loop and shutdown, on Qt's offscreen platform.
#include "windows/program_fixture.h"

#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "windows/main_form.h"
#include "windows/qt/program_parts.h"

#include <QTimer>

namespace {

TEST_F(ProgramTest, StartsRunsItsLoopAndShutsDownInThisProcess)
{
    qx::ProgramParts p = qx::Qt_Program_Parts();
    p.open_client_context = parts().open_client_context;
    const std::string backup = installation_.data_root() + "/Settings/Backup.ini";
    installation_.dir().write("data/Settings/Backup.ini", "[Medical]\r\nBackup=1\r\n");

    bool looped = false;
    auto script = [&] {
        looped = true;
        qx::TQXMainForm* form = qx::main_form();
        if (!form) {
            ADD_FAILURE() << "the loop runs without a main window";
            plat::post_quit_message(1);
            return;
        }
        const plat::Hwnd main = form->Handle();
        EXPECT_EQ(plat::find_window("Quillex"), main);
        EXPECT_TRUE(qx::Keyboard_Hook_Installed());
        EXPECT_TRUE(qx::Link_Monitor_Running());
        EXPECT_TRUE(qx::Client_Context_Map_Open());
        EXPECT_EQ(qxtest::read_file(backup), "") << "the start resets the backups of the last run";
        EXPECT_FALSE(qx::Splash_Form()->visible());

        // A second start while this one runs minimised restores it and ends at once.
        plat::show_window(main, plat::SW_MINIMIZE);
        {
            qx::Program second(qx::Qt_Program_Parts());
            EXPECT_EQ(second.Run({}), 0);
        }
        plat::run_until_idle();
        EXPECT_FALSE(plat::is_iconic(main));

        EXPECT_TRUE(form->Close());
    };
    // The script runs once the program's own loop runs.
    p.run_message_loop = [loop = p.run_message_loop, &script] {
        QTimer::singleShot(0, script);
        return loop();
    };
    qx::Program program(p);
    EXPECT_EQ(program.Run({"/W"}), 0);
    EXPECT_TRUE(looped);
    EXPECT_TRUE(boxes().empty());

    // After the loop: the main window gone, hooks removed, the monitor stopped, the client context closed.
    EXPECT_EQ(qx::main_form(), nullptr);
    EXPECT_EQ(plat::find_window("Quillex"), 0u);
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
    EXPECT_FALSE(qx::Mouse_Hook_Running());
    EXPECT_FALSE(qx::Link_Monitor_Running());
    EXPECT_FALSE(qx::Client_Context_Map_Open());
    EXPECT_TRUE(program.Shutdown_Handler_Installed());
}

}  // namespace
