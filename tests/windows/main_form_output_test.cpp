// The output engine's commands that act on the glossaries, the viewer and the program's own window reach them
// through the main window.
#include "windows/main_form_fixture.h"

#include "core/active_glossaries.h"
#include "core/glossary_pool.h"

#include <filesystem>

class MainFormOutputTest : public MainFormTest {
protected:
    // The active glossary list and the open glossary pool are module-wide. They are cleared here,
    // before the base teardown, so glossaries loaded by one test do not stay for the next.
    void TearDown() override
    {
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        MainFormTest::TearDown();
    }

    // Runs an expansion's command text to its end.
    static void output(const std::string& text)
    {
        // The pump lets the messages the command text posts to the main window be handled before
        // the caller checks their effects.
        qx::Output_Command_Text(0, text);
        pump();
    }

    std::string glossary(const std::string& name)
    {
        // Writes a glossary with a single phrase entry into the test's temporary folder and
        // returns the path it wrote.
        return dir_.write(name, "[Phrases]\r\nzz\ttext\r\n");
    }
};

TEST_F(MainFormOutputTest, GlossaryCommandsOpenSelectCloseAndView)
{
    // The main ini path points into the temporary folder, and its folder is created, so whatever
    // the glossary commands store lands there.
    qx::installation().Main_Ini = dir_.file("config/quillex/Quillex.ini");
    std::filesystem::create_directories(dir_.file("config/quillex"));
    running();
    std::vector<std::string> viewed;
    auto& s = qx::window_services();
    // Both viewing routines are replaced by recorders, so the test compares the order of views
    // rather than opening any window.
    s.cmd_view_current_glossary = [&](bool choice) { viewed.push_back(choice ? "current at choice" : "current"); };
    s.show_view_glossary_file = [&](plat::Hwnd owner, const std::string& path) {
        EXPECT_EQ(owner, handle());
        viewed.push_back(path);
    };
    const std::string a = glossary("Address.glo");
    const std::string b = glossary("Billing.glo");

    output("{LoadGlossary}" + a + "{/LoadGlossary}");
    output("{LoadGlossary}" + b + "{/LoadGlossary}");
    ASSERT_EQ(qx::Active_Glossary_Count(), 2);
    EXPECT_EQ(qx::Current_Glossary_Path(), b);
    // An active glossary is made current, not opened twice.
    output("{LoadGlossary}" + a + "{/LoadGlossary}");
    EXPECT_EQ(qx::Active_Glossary_Count(), 2);
    EXPECT_EQ(qx::Current_Glossary_Path(), a);

    // Closing the current glossary, a, leaves the other active one, b, current.
    output("{CloseCurrentGlossary}");
    EXPECT_EQ(qx::Active_Glossary_Count(), 1);
    EXPECT_EQ(qx::Current_Glossary_Path(), b);

    // Both view commands in one command text run in their written order. The plain view records
    // "current", and the file view records the path it was given, with the main window as owner.
    output("{ViewCurrentGlossary}{ViewGlossary}" + a + "{/ViewGlossary}");
    EXPECT_EQ(viewed, (std::vector<std::string>{"current", a}));
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(MainFormOutputTest, MinimiseAndRestoreTakeTheViewerAlongAndGiveTheFocusBack)
{
    running();
    const auto client = client_in_front();
    auto& s = qx::window_services();
    s.minimize_with_viewer = {};  // without the viewer's own routines the main window's stand
    s.place_layout_form = {};
    // With viewer_exists answering true, minimizing must hide the viewer and restoring must show
    // it again.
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
    // While the modal flag is set, the minimize command leaves the window as it was. The flag is
    // cleared again afterwards, so teardown runs as usual.
    output("{MinimizeQuillex}");
    EXPECT_FALSE(plat::is_iconic(handle()));
    qx::Set_Modal_Flag(false);
}
