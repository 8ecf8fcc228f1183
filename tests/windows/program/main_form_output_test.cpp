// The output engine's commands that act on the viewer and the program's own window reach them through the main
// window.
#include "windows/program/main_form_fixture.h"

class MainFormOutputTest : public MainFormTest {
protected:
    // Runs an expansion's command text to its end.
    static void output(const std::string& text)
    {
        qx::Output_Command_Text(0, text);
        pump();
    }
};

TEST_F(MainFormOutputTest, ViewCommandsReachTheViewer)
{
    running();
    std::vector<std::string> viewed;
    auto& s = qx::window_services();
    s.cmd_view_current_glossary = [&](bool choice) { viewed.push_back(choice ? "current at choice" : "current"); };
    s.show_view_glossary_file = [&](plat::Hwnd owner, const std::string& path) {
        EXPECT_EQ(owner, handle());
        viewed.push_back(path);
    };
    output("{ViewCurrentGlossary}{ViewGlossary}/home/me/Legal.glo{/ViewGlossary}");
    EXPECT_EQ(viewed, (std::vector<std::string>{"current", "/home/me/Legal.glo"}));
}

TEST_F(MainFormOutputTest, MinimiseAndRestoreTakeTheViewerAlongAndGiveTheFocusBack)
{
    running();
    const auto client = client_in_front();
    auto& s = qx::window_services();
    s.minimize_with_viewer = {};  // without the viewer's own routines the main window's stand
    s.place_layout_form = {};
    s.viewer_exists = [] { return true; };
    s.hide_viewer = [this] { calls_.push_back("hide viewer"); };
    s.show_viewer = [this] { calls_.push_back("show viewer"); };

    calls_.clear();
    output("{MinimizeQuillex}");
    EXPECT_TRUE(plat::is_iconic(handle()));
    EXPECT_EQ(calls_, Calls{"hide viewer"});

    plat::set_foreground_window(handle());
    calls_.clear();
    output("{RestoreQuillex}");
    EXPECT_FALSE(plat::is_iconic(handle()));
    EXPECT_EQ(calls_, Calls{"show viewer"});
    EXPECT_EQ(plat::foreground_window(), client.top) << "the focus goes back to the client";

    // Under a modal dialog neither acts.
    qx::Set_Modal_Flag(true);
    output("{MinimizeQuillex}");
    EXPECT_FALSE(plat::is_iconic(handle()));
    qx::Set_Modal_Flag(false);
}
