// The window commands as the main window runs them, on the client in front.
#include "windows/program/main_form_fixture.h"

#include "windows/program/window_commands.h"

namespace {

class WindowCommandsTest : public MainFormTest {
protected:
    // Shown in the lower layout with the program's own commands, the indicators recording their refresh.
    qx::TQXMainForm& shown_lower()
    {
        plat::set_command_line(std::vector<std::string>{"quillex", "/W"});
        auto& form = create();
        form.Show();
        pump();
        auto& e = qx::engine_services();
        e.refresh_mini_indicators = [this] { calls_.push_back("mini"); };
        e.refresh_maxi_indicators = [this] { calls_.push_back("maxi"); };
        calls_.clear();
        return form;
    }
};

TEST_F(WindowCommandsTest, CtrlLSwitchesTheClientsLinkingAndRedrawsTheIndicators)
{
    auto& form = shown_lower();
    client_in_front();
    ASSERT_TRUE(qx::Client_Flag(qx::ClientPref::ActivateLinking));
    calls_.clear();
    form.Shortcut_Key('L', true, false);
    EXPECT_FALSE(qx::Client_Flag(qx::ClientPref::ActivateLinking));
    EXPECT_EQ(calls_, (Calls{"maxi", "mini"}));
    form.Shortcut_Key('L', true, false);
    EXPECT_TRUE(qx::Client_Flag(qx::ClientPref::ActivateLinking));
}

// Capitals and spacing switch only while their general option is on; each leaves the other alone.
TEST_F(WindowCommandsTest, CapitalsAndSpacingSwitchOnlyUnderTheirGeneralOption)
{
    shown_lower();
    client_in_front();
    const struct {
        bool general_on;
        void (*toggle)();
        qx::ClientPref pref;
        qx::ClientPref other;
    } cases[] = {
        {true, qx::Toggle_Capitalization, qx::ClientPref::EnableCaps, qx::ClientPref::EnableSpacing},
        {false, qx::Toggle_Capitalization, qx::ClientPref::EnableCaps, qx::ClientPref::EnableSpacing},
        {true, qx::Toggle_Spacing, qx::ClientPref::EnableSpacing, qx::ClientPref::EnableCaps},
        {false, qx::Toggle_Spacing, qx::ClientPref::EnableSpacing, qx::ClientPref::EnableCaps},
    };
    for (const auto& c : cases) {
        qx::preferences().auto_capitals = c.general_on;
        qx::preferences().auto_spaces = c.general_on;
        const bool before = qx::Client_Flag(c.pref);
        const bool other = qx::Client_Flag(c.other);
        calls_.clear();
        c.toggle();
        EXPECT_EQ(qx::Client_Flag(c.pref), c.general_on ? !before : before);
        EXPECT_EQ(qx::Client_Flag(c.other), other);
        EXPECT_EQ(calls_, c.general_on ? (Calls{"maxi", "mini"}) : Calls());
    }
}

// The foreground switch belongs to the lower layout and to a program that is not minimised.
TEST_F(WindowCommandsTest, SwitchForegroundOnlyInTheLowerLayoutWhileShown)
{
    shown_lower();
    const auto client = client_in_front();
    qx::Cmd_Switch_Foreground();
    EXPECT_EQ(plat::foreground_window(), handle());
    qx::Cmd_Switch_Foreground();
    EXPECT_EQ(plat::foreground_window(), client.top);

    plat::show_window(handle(), plat::SW_MINIMIZE);
    qx::Cmd_Switch_Foreground();
    EXPECT_EQ(plat::foreground_window(), client.top);
    plat::show_window(handle(), plat::SW_RESTORE);
    qx::Set_Full_Screen();
    plat::set_foreground_window(client.top);
    qx::Cmd_Switch_Foreground();
    EXPECT_EQ(plat::foreground_window(), client.top);
}

// Alt+'\': in the lower layout the client is maximised while the program is minimised, and comes back restored
// (or beside the program when it docks).
TEST_F(WindowCommandsTest, MinimiseWithClientTakesTheClientAlong)
{
    shown_lower();
    const auto client = client_in_front();
    auto& w = qx::window_services();
    w.maximize_client = [this] { calls_.push_back("maximize client"); };
    w.fit_beside_maximized_client = [this] { calls_.push_back("fit beside"); };
    for (const bool docks : {false, true}) {
        qx::Set_Client_Automatic_Docking(docks ? 1 : 0);
        calls_.clear();
        qx::Cmd_Toggle_Minimize_Client();
        EXPECT_TRUE(plat::is_iconic(handle()));
        EXPECT_EQ(calls_, Calls{"maximize client"});
        plat::show_window(client.top, plat::SW_MINIMIZE);
        calls_.clear();
        qx::Cmd_Toggle_Minimize_Client();
        EXPECT_FALSE(plat::is_iconic(handle()));
        EXPECT_EQ(plat::is_iconic(client.top), docks) << "a docking client is fitted beside instead";
        EXPECT_EQ(calls_, docks ? Calls{"fit beside"} : Calls());
        plat::show_window(client.top, plat::SW_RESTORE);
    }
}

}  // namespace
