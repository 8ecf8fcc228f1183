// The tip of the day: which tip shows, how "Last Tip" moves and when it is written.
#include "windows/tools/tip_of_day.h"

#include "core/install/environment.h"
#include "core/preferences.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/settings/profile.h"
#include "support/temp_dir.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from reset installation, preferences and window services. The main INI and
// program folder sit inside a fresh temporary directory, so tips and written keys never carry over
// between tests.
class TipOfDayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_window_services();
        qx::installation().Program_Folder = dir_.file("program");
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        // Nine tips with CRLF line ends and RTF \par endings. tip8 is left empty and tip9 is the
        // highest number; the cases below use them for the default text and the wrap back to 1.
        std::string tips = "[Tips]\r\n";
        for (int i = 1; i <= 6; ++i)
            tips += "tip" + std::to_string(i) + "=Tip number " + std::to_string(i) + ".\\par\r\n";
        tips += "tip7=this one restarts too.\\par\r\n";
        tips += "tip8=\r\n";
        tips += "tip9=This is the last tip.\\par\r\n";
        dir_.write("program/tdj.ini", tips);
    }
    void TearDown() override
    {
        // The runner a test installs captures its locals by reference, so it is cleared before
        // those locals are gone.
        qx::Set_Tip_Runner({});
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_installation();
    }

    std::string elements(const std::string& key) const
    {
        // The "###" default tells a key that was never written apart from one written empty.
        return plat::get_profile_string(qx::installation().Main_Ini, "Elements", key, "###");
    }

    // Opens the window with "Last Tip" at `last` and answers the tip shown and the next number written.
    std::pair<int, std::string> open_at(int last, qx::TTip_Form& form)
    {
        qx::preferences().last_tip = last;
        form.FormShow();
        return {form.shown_number(), form.tip_text()};
    }

    qxtest::TempDir dir_;
    // Declared after dir_ because members are built in declaration order, and this initializer
    // reads dir_.
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
};

TEST_F(TipOfDayTest, WhichTipShowsAndWhichComesNext)
{
    const struct {
        int last;
        std::string text;
        std::string next;
    } cases[] = {
        {0, "Tip number 1.\\par", "2"},  // the default 0 of a fresh installation: the first tip
        {3, "Tip number 3.\\par", "4"},
        {8, qx::kDefaultTip, "9"},  // an empty tip
        {9, "This is the last tip.\\par", "1"},
        {7, "this one restarts too.\\par", "1"},
        {200, qx::kDefaultTip, "1"},
        {201, "Tip number 1.\\par", "2"},  // past the last number: the first tip again
    };
    for (const auto& c : cases) {
        // A fresh form for each case, and open_at sets the preference before FormShow, so no case
        // sees the state of the one before it.
        qx::TTip_Form form(0);
        const auto [shown, text] = open_at(c.last, form);
        // A number below 1 or above 200 shows tip 1, and any other number shows itself. So 201
        // gives tip 1, while 200 gives 200: there is no such tip, so the default text shows and
        // "1" is written next.
        EXPECT_EQ(shown, c.last < 1 || c.last > 200 ? 1 : c.last);
        EXPECT_EQ(text, c.text) << c.last;
        EXPECT_EQ(elements("Last Tip"), c.next) << c.last;
    }
}

TEST_F(TipOfDayTest, TheTipIsLoadedUnderItsHeadingAsRichText)
{
    qx::TTip_Form form(0);
    open_at(2, form);
    // The RTF is the fixed heading, the raw tip and a closing brace, so the tip's own \par is
    // kept.
    EXPECT_EQ(form.rtf(), std::string(qx::kTipHeading) + "Tip number 2.\\par }");
    const std::string plain = plat::rtf_to_plain_text(form.rtf());
    EXPECT_EQ(plain.find("Did you know that..."), 0u);
    EXPECT_NE(plain.find("\r\n\r\nTip number 2."), std::string::npos);
}

TEST_F(TipOfDayTest, ATipIsCutAt4000Characters)
{
    // Overwrites the nine-tip file from SetUp with a single tip of 5000 characters.
    dir_.write("program/tdj.ini", "[Tips]\r\ntip1=" + std::string(5000, 'x') + "\r\n");
    qx::TTip_Form form(0);
    open_at(1, form);
    EXPECT_EQ(form.tip_text().size(), 4000u);
}

TEST_F(TipOfDayTest, NextAndTheRightButtonWalkTheTips)
{
    qx::TTip_Form form(0);
    open_at(5, form);
    form.Next_buttonMouseDown(true, false);  // tip 5 shown, 6 next: back to 4
    EXPECT_EQ(form.shown_number(), 4);
    form.Next_button_Click();
    EXPECT_EQ(form.shown_number(), 5);
    form.Next_buttonMouseDown(true, true);  // with Shift: the first
    EXPECT_EQ(form.shown_number(), 1);
    form.Next_buttonMouseDown(true, false);  // tip 1 shown, 2 next: stays 2
    EXPECT_EQ(form.shown_number(), 2);
    form.Next_buttonMouseDown(false, false);  // the left button is Next's click, not this
    EXPECT_EQ(form.shown_number(), 2);
    // Ending on tip 2 leaves "3" in the INI: the number written is the one after the tip shown.
    EXPECT_EQ(elements("Last Tip"), "3");
}

TEST_F(TipOfDayTest, TheCheckBoxWritesAtOnce)
{
    // The check box takes its state from this preference at FormShow. Each click then writes Y or
    // N to the main INI straight away.
    qx::preferences().tips_du_jour = true;
    qx::TTip_Form form(0);
    form.FormShow();
    EXPECT_TRUE(form.show_tips());
    form.ShowTips_CheckBox_Click(false);
    EXPECT_EQ(elements("Tips du Jour"), "N");
    form.ShowTips_CheckBox_Click(true);
    EXPECT_EQ(elements("Tips du Jour"), "Y");
}

TEST_F(TipOfDayTest, ShowingRunsTheWindowOnceAndF1AsksForItsHelp)
{
    std::vector<int> topics;
    qx::window_services().help_topic = [&](int topic) { topics.push_back(topic); };
    int shown = 0;
    qx::Set_Tip_Runner([&](qx::TTip_Form& form) {
        ++shown;
        EXPECT_EQ(form.shown_number(), 1) << "a fresh installation's first tip";
        // 112 is the F1 key code. The form answers it with help topic 2060, which the hook above
        // records.
        form.Form_F1_KeyDown(112);
    });
    qx::Show_Tip_Of_Day();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(topics, std::vector<int>{2060});
    // After tip 1 is shown from the fresh 0, the preference holds 2, the next tip.
    EXPECT_EQ(qx::preferences().last_tip, 2);
}

}  // namespace
