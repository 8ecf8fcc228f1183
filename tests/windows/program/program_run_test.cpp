// The whole program in this process: its own start-up, message loop and shutdown, on Qt's offscreen platform,
// with a simulated client that a person types into.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_backup.h"
#include "engine/advisories/advisory_tables.h"
#include "platform/desktop/simulated_client.h"
#include "platform/settings/profile.h"
#include "platform/input/input.h"
#include "platform/input/vk.h"
#include "platform/window/window.h"
#include "support/api_client_run.h"

#include <filesystem>

namespace {

TEST_F(ProgramRunTest, ExpandsWhatIsTypedIntoAClientAndShutsDownInOrder)
{
    installation_.dir().write("data/Settings/Backup.ini", "[Medical]\r\nBackup=1\r\n");

    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        const plat::Hwnd main = form.Handle();
        EXPECT_EQ(plat::find_window("Quillex"), main);
        EXPECT_TRUE(qx::Keyboard_Hook_Installed());
        EXPECT_TRUE(qx::Link_Monitor_Running());
        EXPECT_TRUE(qx::Client_Context_Map_Open());
        EXPECT_EQ(qxtest::read_file(backup_), "") << "the start resets the backups of the last run";
        ASSERT_NE(qx::Splash_Form(), nullptr);
        EXPECT_FALSE(qx::Splash_Form()->visible());
        EXPECT_EQ(qx::Splash_Form()->status().utf8(), "Loading glossary General...");
        EXPECT_EQ(qx::Splash_Form()->status_count(), 2);
        EXPECT_EQ(qx::Splash_Count(), 1);

        // A person brings a text box forward and types: the program links it through its own hooks and
        // messages and expands into it.
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        EXPECT_TRUE(qx::Client_Linked());
        type("we say tha[");
        type("and ty;");
        EXPECT_EQ(client.text(), "we say thank you and thank you very much ");

        // A glossary saved during the run is backed up once; the mark outlives the close.
        qx::Mark_Backed_Up(general_);

        // A second start while this one runs minimised restores it and ends at once.
        plat::show_window(main, plat::SW_MINIMIZE);
        {
            qx::Program second(qx::Qt_Program_Parts());
            EXPECT_EQ(second.Run({}), 0);
        }
        plat::run_until_idle();
        EXPECT_FALSE(plat::is_iconic(main));

        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxes().empty());

    // After the loop: the main window gone, hooks removed, the monitor stopped, the client context closed.
    EXPECT_EQ(qx::main_form(), nullptr);
    EXPECT_EQ(plat::find_window("Quillex"), 0u);
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
    EXPECT_FALSE(qx::Mouse_Hook_Running());
    EXPECT_FALSE(qx::Link_Monitor_Running());
    EXPECT_FALSE(qx::Client_Context_Map_Open());
    // What lives until the process ends: the API's text area and, on the NT family, the table library.
    EXPECT_TRUE(qx::API_Map_Open());
    EXPECT_TRUE(qx::table_library_loaded());
    EXPECT_TRUE(qx::Is_Backed_Up(general_)) << "the close leaves the backup marks to the next start";

    // The next start resets them.
    const int next = run_program({}, [&](qx::TQXMainForm& form) {
        EXPECT_EQ(qxtest::read_file(backup_), "");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(next, 0);
}

// Another program steers the running program through its API window and text area: it opens a glossary and
// reads the current one back, changes the advisory line count, links a client whose linking is off, and closes it.
TEST_F(ProgramRunTest, AnotherProgramSteersItThroughTheMessageApi)
{
    const std::string map = "QxApiProgram." + std::to_string(getpid());
    qx::window_services().create_api_form = [map](plat::Hwnd owner) { qx::Create_API_Server(owner, map); };
    const std::string legal = installation_.dir().write(
        "data/Glossary/Legal.glo", "[Glossary Legal]\r\n[Words]\r\n[Phrases]\r\nag\tagreement\r\n[end]\r\n");
    const std::string user_pref = installation_.data_root() + "/Settings/UserPref.ini";
    plat::write_profile_string(user_pref, "notepad.exe", "ActivateLinking", "0");

    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        auto run = qxtest::run_api_client(map, {"write", "261", legal, "send", "0x1990", "0", "send", "0x1995", "0",
                                                "read", "522", "send", "0x1996", "0", "read", "783", "send", "0x1997",
                                                "0", "send", "0x198B", "21", "send", "0x198B", "5", "send", "0x198A",
                                                "0"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.lines, (std::vector<std::string>{"0", "0", "Legal", "0", legal, "2", "0", "0", "5"}));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "All numbers of lines \nmust be between 1 and 20.");
        EXPECT_EQ(boxes()[0].caption, "Option - Advisory Options");

        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        type("ag;");
        EXPECT_EQ(client.text(), "ag;") << "linking is off for this client";
        client.set_text("");
        run = qxtest::run_api_client(map, {"send", "0x1971", std::to_string(client.top())});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(plat::get_profile_string(user_pref, "notepad.exe", "ActivateLinking", "###"), "1");
        type("ag;");
        EXPECT_EQ(client.text(), "agreement ");

        // Closing from inside the send: the sender still gets its answer.
        run = qxtest::run_api_client(map, {"send", "0x1970", "0"});
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.lines, std::vector<std::string>{"0"});
        const plat::Hwnd main = form.Handle();
        EXPECT_FALSE(plat::is_window(main));
        if (plat::is_window(main))
            form.Close();  // so that a failure does not leave the loop running
    });
    EXPECT_EQ(code, 0);
}

TEST_F(ProgramRunTest, WithoutTheTableLibraryTheLoopEndsAsSoonAsItStarts)
{
    // There (the installation check passes) but no library.
    std::filesystem::remove(installation_.program_folder() + "/dtbl32.so");
    installation_.dir().write("program/dtbl32.so", "");
    qx::ProgramParts p = qx::Qt_Program_Parts();
    p.open_client_context = parts().open_client_context;
    qx::Program program(p);
    EXPECT_EQ(program.Run({}), 0);
    // The creation goes on (the tables it makes then say they have no handle).
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes()[0].text, "Table DLL not loaded!");
    EXPECT_EQ(boxes()[0].caption, "Quillex");
    EXPECT_EQ(qx::main_form(), nullptr);
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
    EXPECT_FALSE(qx::Link_Monitor_Running());
    EXPECT_FALSE(qx::Client_Context_Map_Open());
}

}  // namespace

// Each client keeps the glossary last made current in it: Ctrl with a digit records it for the client, and the
// client coming back to the front makes it current again.
TEST_F(ProgramRunTest, EachClientGetsBackTheGlossaryLastMadeCurrentInIt)
{
    const std::string medical = installation_.dir().write(
        "data/Glossary/Medical.glo", "[Glossary Medical]\r\n[Words]\r\n[Phrases]\r\nty\ttake your temperature\r\n[end]\r\n");
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                  "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                  "\r\nActiveGlossary1=" + medical + "\r\nCurrent=General\r\n");
    const auto ctrl_digit = [](char digit) {
        plat::hardware::key_down(plat::kVkControl);
        plat::hardware::press(digit);
        plat::hardware::key_up(plat::kVkControl);
        plat::run_until_idle();
    };
    const auto to_front = [](plat::SimulatedClient& client) {
        client.activate();
        plat::run_until_idle();
    };

    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient notes;
        plat::SimulatedClient::Options options;
        options.program.exe_path = "C:\\Apps\\chart.exe";
        options.program.top_class = "ChartFrame";
        options.program.title = "Chart";
        plat::SimulatedClient chart(options);

        to_front(chart);
        ctrl_digit('2');
        to_front(notes);
        ctrl_digit('1');
        to_front(chart);
        EXPECT_EQ(qx::Current_Active_Short_Name(), "Medical");
        EXPECT_EQ(qx::advisory_tables().glossaries->Highlighted_Row(), 1) << "the glossary table follows";
        type("ty;");
        EXPECT_EQ(chart.text(), "take your temperature ");
        to_front(notes);
        EXPECT_EQ(qx::Current_Active_Short_Name(), "General");
        type("ty;");
        EXPECT_EQ(notes.text(), "thank you very much ");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// The window hot keys typed in the client: Ctrl+9 and Ctrl+0 switch the client's automatic capitals and
// spacing, Alt+'-' and Alt+'\' minimise and restore the program, Ctrl with the slash key moves the foreground
// between the client and the program.
TEST_F(ProgramRunTest, WindowHotKeysActInTheRunningProgram)
{
    const auto chord = [](int modifier, int vk) {
        plat::hardware::key_down(modifier);
        plat::hardware::press(vk);
        plat::hardware::key_up(modifier);
        plat::run_until_idle();
    };
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        const plat::Hwnd main = form.Handle();
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        const auto typed = [&client](const std::string& text) {
            client.set_text("");
            type(text);
            return client.text();
        };
        EXPECT_EQ(typed("end. so,it"), "end. So, it");
        chord(plat::kVkControl, '9');
        EXPECT_EQ(typed("end. so,it"), "end. so, it");
        chord(plat::kVkControl, '0');
        EXPECT_EQ(typed("end. so,it"), "end. so,it");
        chord(plat::kVkControl, '9');
        EXPECT_EQ(typed("end. so,it"), "end. So,it");

        client.set_text("");
        chord(plat::kVkAlt, plat::vk_key_scan('-') & 0xFF);
        EXPECT_TRUE(plat::is_iconic(main));
        chord(plat::kVkAlt, plat::vk_key_scan('-') & 0xFF);
        EXPECT_FALSE(plat::is_iconic(main));
        EXPECT_EQ(plat::foreground_window(), client.top()) << "the focus goes back to the client";
        chord(plat::kVkAlt, plat::vk_key_scan('\\') & 0xFF);
        EXPECT_TRUE(plat::is_iconic(main));
        chord(plat::kVkAlt, plat::vk_key_scan('\\') & 0xFF);
        EXPECT_FALSE(plat::is_iconic(main));
        EXPECT_EQ(plat::foreground_window(), main) << "the restore activates the program; Alt+'\\' gives no focus back";

        chord(plat::kVkControl, plat::vk_key_scan('/') & 0xFF);
        EXPECT_EQ(plat::foreground_window(), client.top());
        chord(plat::kVkControl, plat::vk_key_scan('/') & 0xFF);
        EXPECT_EQ(plat::foreground_window(), main);
        EXPECT_EQ(client.text(), "") << "no hot key reaches the client";
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}
