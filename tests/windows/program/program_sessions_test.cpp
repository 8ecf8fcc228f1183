// A person's day with the whole program: clients switched, minimised and closed, the program minimised and
// restored, long outputs cut short, and the program closed and started again.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/output/output_engine.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/vk.h"
#include "platform/settings/profile.h"
#include "platform/window/window.h"

#include <thread>

namespace {

class ProgramSession : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        std::string longer;
        while (longer.size() < 3000)
            longer += "the terms of the lease ";
        long_phrase_ = longer;
        installation_.dir().write("data/Glossary/General.glo", "[Glossary General]\r\n[Words]\r\n[Phrases]\r\nty\tthank you\r\nlg\t" +
                                                                   long_phrase_ + "\r\n[end]\r\n");
        medical_ = installation_.dir().write(
            "data/Glossary/Medical.glo", "[Glossary Medical]\r\n[Words]\r\n[Phrases]\r\nty\ttake your temperature\r\n[end]\r\n");
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                      "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                      "\r\nActiveGlossary1=" + medical_ + "\r\nCurrent=General\r\n");
        // Typed key by key, so that an output is still going out between two turns of the loop.
        plat::write_profile_string(installation_.program_folder() + "/TechPref.ini", "notepad.exe", "CopyPasteLevel",
                                   "100000");
    }

    static plat::SimulatedClient::Options chart()
    {
        plat::SimulatedClient::Options o;
        o.program.exe_path = "C:\\Apps\\chart.exe";
        o.program.top_class = "ChartFrame";
        o.program.title = "Chart";
        return o;
    }
    static void chord(int modifier, int vk)
    {
        plat::hardware::key_down(modifier);
        plat::hardware::press(vk);
        plat::hardware::key_up(modifier);
        plat::run_until_idle();
    }
    static void alt_minus() { chord(plat::kVkAlt, plat::vk_key_scan('-') & 0xFF); }
    static void to_front(plat::SimulatedClient& client)
    {
        client.activate();
        plat::run_until_idle();
    }
    // "lg" and its marker, and the loop turned until the first block of the long phrase is in the client.
    void begin_long_output(const plat::SimulatedClient& client)
    {
        type("lg");
        plat::hardware::press(plat::vk_key_scan(';') & 0xFF);
        for (int i = 0; i < 50 && client.text().size() <= 2; ++i)
            plat::process_pending();
        ASSERT_TRUE(qx::Output_Busy());
        ASSERT_GT(client.text().size(), 2u);
        ASSERT_LT(client.text().size(), long_phrase_.size());
    }
    std::string main_ini() const { return installation_.dir().file("config/quillex/Quillex.ini"); }
    static int highlighted_glossary_row() { return qx::advisory_tables().glossaries->Highlighted_Row(); }

    std::string long_phrase_;
    std::string medical_;
};

// While the program is minimised the client that comes to the front gets its own glossary, but the glossary
// table is only brought up to date once the program is restored and the client back in front.
TEST_F(ProgramSession, ClientsSwitchedWhileMinimisedShowOnRestore)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient notes;
        plat::SimulatedClient charts(chart());
        to_front(charts);
        chord(plat::kVkControl, '2');
        to_front(notes);
        chord(plat::kVkControl, '1');
        EXPECT_EQ(highlighted_glossary_row(), 0);

        alt_minus();
        ASSERT_TRUE(plat::is_iconic(form.Handle()));
        to_front(charts);
        type("ty;");
        EXPECT_EQ(charts.text(), "take your temperature ") << "typing goes on while the program is minimised";
        EXPECT_EQ(qx::Current_Active_Short_Name(), "Medical");

        alt_minus();
        EXPECT_FALSE(plat::is_iconic(form.Handle()));
        EXPECT_EQ(plat::foreground_window(), charts.top());
        EXPECT_EQ(highlighted_glossary_row(), 1);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Started in the full-screen layout, where another program's keys pass untouched; Alt+'/' typed there moves
// to the lower layout, which serves that program at once, and back.
TEST_F(ProgramSession, FullScreenStartAndTheLayoutHotKey)
{
    plat::write_profile_string(main_ini(), "Usage", "Start QX Lower", "N");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient notes;
        to_front(notes);
        const auto typed = [&notes](const std::string& keys) {
            notes.set_text("");
            type(keys);
            return notes.text();
        };
        EXPECT_EQ(typed("ty;"), "ty;");
        chord(plat::kVkAlt, plat::vk_key_scan('/') & 0xFF);
        EXPECT_EQ(typed("ty;"), "thank you ");
        chord(plat::kVkAlt, plat::vk_key_scan('/') & 0xFF);
        EXPECT_EQ(typed("ty;"), "ty;");
        chord(plat::kVkAlt, plat::vk_key_scan('/') & 0xFF);
        EXPECT_EQ(typed("ty;"), "thank you ");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Two programs keep their own automatic capitals and spacing, also across a visit to the desktop.
TEST_F(ProgramSession, EachClientKeepsItsCapitalsAndSpacing)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient notes;
        plat::SimulatedClient charts(chart());
        plat::SimulatedClient::Options desktop;
        desktop.program.exe_path = "C:\\Windows\\explorer.exe";
        desktop.program.top_class = "Progman";
        plat::SimulatedClient shell(desktop);

        to_front(notes);
        chord(plat::kVkControl, '9');
        to_front(charts);
        chord(plat::kVkControl, '0');
        to_front(shell);
        to_front(notes);
        type("end. so,it");
        to_front(charts);
        type("end. so,it");
        EXPECT_EQ(notes.text(), "end. so, it");
        EXPECT_EQ(charts.text(), "end. So,it");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// The client program is closed in the middle of a long output: the output stops, the program unlinks and the
// next client is served at once.
TEST_F(ProgramSession, ClientClosedDuringALongOutput)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient charts(chart());
        {
            plat::SimulatedClient notes;
            to_front(notes);
            begin_long_output(notes);
        }
        // The link monitor's own thread sees the client's thread end and posts to the main window.
        for (int i = 0; i < 1000000 && qx::Client_Linked(); ++i) {
            std::this_thread::yield();
            plat::run_until_idle();
        }
        EXPECT_FALSE(qx::Client_Linked());
        EXPECT_FALSE(qx::Output_Busy());

        to_front(charts);
        EXPECT_TRUE(qx::Client_Linked());
        type("ty;");
        EXPECT_EQ(charts.text(), "thank you ");
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxes().empty());
}

// Esc stops a long output; the program closed while the next one goes out ends cleanly.
TEST_F(ProgramSession, LongOutputsStoppedByEscAndByClosing)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient notes;
        to_front(notes);
        begin_long_output(notes);
        plat::hardware::press(plat::kVkEscape);
        plat::run_until_idle();
        EXPECT_FALSE(qx::Output_Busy());
        const std::size_t stopped = notes.text().size();
        EXPECT_LT(stopped, long_phrase_.size());
        EXPECT_EQ(notes.text(), long_phrase_.substr(0, stopped));
        notes.set_text("");
        type("ty;");
        EXPECT_EQ(notes.text(), "thank you ");

        notes.set_text("");
        begin_long_output(notes);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
}

// Closed and started again: the active glossaries, the current one and each client's glossary are kept, and
// the second run's own changes are saved too.
TEST_F(ProgramSession, ClosedAndStartedAgain)
{
    const std::string legal = installation_.dir().write(
        "data/Glossary/Legal.glo", "[Glossary Legal]\r\n[Words]\r\n[Phrases]\r\nag\tagreement\r\n[end]\r\n");
    const int first = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient charts(chart());
        to_front(charts);
        EXPECT_TRUE(qx::Open_Glossary(legal));
        chord(plat::kVkControl, '2');
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(first, 0);

    const int second = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        EXPECT_EQ(qx::Active_Glossary_Count(), 3);
        EXPECT_EQ(qx::Current_Active_Short_Name(), "Medical");
        plat::SimulatedClient notes;
        to_front(notes);
        chord(plat::kVkControl, '3');
        plat::SimulatedClient charts(chart());
        to_front(charts);
        EXPECT_EQ(qx::Current_Active_Short_Name(), "Medical");
        type("ty;");
        EXPECT_EQ(charts.text(), "take your temperature ");
        EXPECT_TRUE(qx::Close_Current_Active_Glossary());
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(second, 0);
    EXPECT_EQ(plat::get_profile_string(main_ini(), "Active Glossaries", "ActiveGlossary1", "###"), legal);
    EXPECT_EQ(plat::get_profile_string(main_ini(), "Active Glossaries", "ActiveGlossary2", "###"), "###");
}

}  // namespace
