// The keystroke recorder in the running program: a person types into a linked client while the recorder runs;
// the client still gets every key, and the keys appear as text and commands in the entry editor's long form.
#include "windows/program/program_run_fixture.h"

#include "engine/client/client_link.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/vk.h"
#include "platform/qt/ansi_text.h"
#include "windows/glossary/keystroke_recorder.h"
#include "windows/glossary/qt/rich_edit_commands.h"

#include <QTextEdit>

namespace {

using RecorderSession = ProgramRunTest;

TEST_F(RecorderSession, KeysReachTheClientAndTheirCommandsTheLongForm)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());

        QTextEdit long_form;
        long_form.setPlainText("{command}");
        long_form.moveCursor(QTextCursor::End);
        qx::RichEditRecordTarget target(long_form);
        qx::Start_Record_In_Client(&target);

        plat::hardware::type("Hi");
        plat::hardware::key_down(plat::kVkShift);
        plat::hardware::press(plat::kVkLeft);
        plat::hardware::key_up(plat::kVkShift);
        plat::hardware::key_down(plat::kVkControl);
        plat::hardware::press('C');
        plat::hardware::key_up(plat::kVkControl);
        plat::hardware::press(plat::kVkEnd);
        plat::hardware::press(plat::kVkReturn);
        plat::run_until_idle();

        EXPECT_EQ(client.text(), "Hi\r\n");
        EXPECT_EQ(plat::clipboard_snapshot()[plat::CF_TEXT], "i") << "Ctrl+C reached the client";
        EXPECT_EQ(plat::from_qstring(long_form.toPlainText()), "{command}Hi{Shift Left}{Ctrl C}{End}{Enter}");

        // Stopped, the recorder writes nothing more; the client goes on as before.
        qx::Stop_Record_In_Client();
        plat::hardware::type("ok");
        plat::run_until_idle();
        EXPECT_EQ(client.text(), "Hi\r\nOk") << "a capital after the line end, as always";
        EXPECT_EQ(plat::from_qstring(long_form.toPlainText()), "{command}Hi{Shift Left}{Ctrl C}{End}{Enter}");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
