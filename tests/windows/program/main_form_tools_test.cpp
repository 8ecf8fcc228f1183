// The Help and Tools routines as the running main window reaches them: the productivity history at the close,
// the tip at start-up, F1's help.
#include "main_form_fixture.h"

#include "core/help/help_books.h"
#include "platform/input/vk.h"
#include "platform/settings/profile.h"
#include "windows/tools/productivity.h"
#include "windows/tools/tip_of_day.h"
#include "windows/program/window_services.h"

#include <sys/stat.h>

namespace {

// Adds the main ini file and resets the productivity counts around each test. TearDown clears the
// tip runner and the help starter before the base TearDown frees the form.
class MainFormToolsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        qx::reset_productivity();
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
    }
    void TearDown() override
    {
        qx::Set_Tip_Runner({});
        qx::Set_Help_Starter({});
        qx::reset_productivity();
        MainFormTest::TearDown();
    }
};

TEST_F(MainFormToolsTest, ClosingAddsTheSessionToTheHistoryAndKeepsItsDate)
{
    // The stored totals are beyond 32-bit range. One counted keystroke plus 9 typed keys adds 10,
    // giving 3000000010, and 40 characters give 7000000040; the stored date is kept.
    dir_.write("Quillex.ini", "[Tools]\r\nHistory KeysTyped=3000000000\r\nHistory Characters=7000000000\r\n"
                              "History Date=1/2/2020\r\n");
    auto& form = create();
    form.Show();
    pump();
    qx::engine_services().count_keystroke();
    qx::engine_services().count_typing(9, 40);
    // Close runs the close sequence, whose first step saves the productivity history into
    // Main_Ini.
    ASSERT_TRUE(form.Close());
    const std::string ini = qx::installation().Main_Ini;
    EXPECT_EQ(plat::get_profile_string(ini, "Tools", "History KeysTyped", "###"), "3000000010");
    EXPECT_EQ(plat::get_profile_string(ini, "Tools", "History Characters", "###"), "7000000040");
    EXPECT_EQ(plat::get_profile_string(ini, "Tools", "History Date", "###"), "1/2/2020");
}

TEST_F(MainFormToolsTest, TheTipShowsAtStartUpWhenAsked)
{
    qx::installation().Program_Folder = dir_.file("program");
    dir_.write("program/tdj.ini", "[Tips]\r\ntip1=First.\\par\r\n");
    dir_.write("Quillex.ini", "[Elements]\r\nTips du Jour=Y\r\nLast Tip=1\r\n");
    std::vector<std::string> shown;
    // The runner captures the tip's text instead of showing a form, so the expected text keeps its
    // raw \par.
    qx::Set_Tip_Runner([&](qx::TTip_Form& form) { shown.push_back(form.tip_text()); });
    auto& form = create();
    form.Show();
    pump();
    EXPECT_EQ(shown, std::vector<std::string>{"First.\\par"});
}

TEST_F(MainFormToolsTest, F1OpensTheHelpContents)
{
    qx::installation().Program_Folder = dir_.file("program");
    dir_.write("program/help/index.html", "<html></html>\n");
    // The stub opener is made executable, and PATH is narrowed to its folder. The help starter
    // then receives the stub's full path followed by the index file.
    const std::string opener = dir_.write("bin/xdg-open", "#!/bin/sh\n");
    ::chmod(opener.c_str(), 0755);
    qxtest::ScopedEnv path("PATH", dir_.file("bin"));
    std::vector<std::vector<std::string>> started;
    // The starter records argv and reports success without starting anything.
    qx::Set_Help_Starter([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    auto& form = create();
    form.Show();
    pump();
    EXPECT_TRUE(form.Shortcut_Key(plat::kVkF1, false, false));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (std::vector<std::string>{opener, dir_.file("program/help/index.html")}));
}

}  // namespace
