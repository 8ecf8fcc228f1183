// The Importer's entry in this process: one window-mode instance per user, the configuration check in both
// modes, and the choice between command line and main window.
#include "core/install/environment.h"
#include "importer/program/command_line.h"
#include "importer/kernel/import_state.h"
#include "core/only_one.h"
#include "importer/program/program.h"
#include "importer/importer_fixture.h"
#include "platform/desktop/desktop.h"
#include "platform/files/files.h"
#include "platform/ipc/instance_guard.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "support/temp_installation.h"

#include <filesystem>
#include <sys/stat.h>

namespace qxtest {
namespace {

using namespace qx::imp;
using qx::kImporterInstance;
using qx::kReporterInstance;
namespace fs = std::filesystem;

class ImporterProgramTest : public ImporterTest {
protected:
    ImporterProgramTest()
    {
        ::chmod(runtime_.str().c_str(), 0700);
        plat::reset_window_system();
        plat::reset_desktop();
    }
    ~ImporterProgramTest() override
    {
        qx::reset_installation();
        plat::reset_window_system();
        plat::reset_desktop();
    }

    // A running Importer's main window, as another instance would find it; records what it is told.
    plat::Hwnd fake_main_window(const char* window_class = kImporterInstance.window_class)
    {
        plat::WindowSpec spec;
        spec.class_name = window_class;
        return plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            if (m == plat::WM_SYSCOMMAND)
                told_.push_back({m, w, l});
            return plat::LResult{0};
        });
    }
    bool told_to_restore() const
    {
        for (const auto& [m, w, l] : told_)
            if (m == plat::WM_SYSCOMMAND && w == plat::SC_RESTORE && l == 0)
                return true;
        return false;
    }

    // Parts that record what window mode did; the configuration check passes unless told otherwise.
    ImporterParts parts(bool configured = true)
    {
        ImporterParts p;
        p.check_configuration = [configured] { return configured; };
        p.set_up_application = [this](const std::string& title, const std::string& help) {
            title_ = title;
            help_ = help;
        };
        p.run_main_window = [this] {
            ++windows_run_;
            quiet_while_window_ = state().Quiet_Mode;
            return 5;
        };
        return p;
    }

    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.str()};
    std::vector<std::tuple<plat::MessageId, plat::WParam, plat::LParam>> told_;
    std::string title_;
    std::string help_;
    int windows_run_ = 0;
    bool quiet_while_window_ = true;
};

TEST_F(ImporterProgramTest, SingleInstanceGuardTellsTheRunningWindowToComeForward)
{
    qx::OnlyOne first;
    EXPECT_EQ(first.Check_Single_Instance(kImporterInstance), qx::InstanceCheck::First);

    // The first has no window yet: the second goes on starting.
    qx::OnlyOne second;
    EXPECT_EQ(second.Check_Single_Instance(kImporterInstance), qx::InstanceCheck::Second);

    fake_main_window(kReporterInstance.window_class);
    const plat::Hwnd running = fake_main_window();
    qx::OnlyOne third;
    EXPECT_EQ(third.Check_Single_Instance(kImporterInstance), qx::InstanceCheck::Ended);
    EXPECT_EQ(third.Restored_Window(), running);
    plat::run_until_idle();
    EXPECT_TRUE(told_to_restore());
    EXPECT_EQ(plat::foreground_window(), running);

    // The Reporter's names are a guard of their own.
    qx::OnlyOne reporter;
    EXPECT_EQ(reporter.Check_Single_Instance(kReporterInstance), qx::InstanceCheck::First);
}

TEST_F(ImporterProgramTest, SecondWindowModeStartRestoresTheFirstAndEnds)
{
    auto held = plat::InstanceGuard::take(kImporterInstance.guard);
    ASSERT_TRUE(held->held());
    fake_main_window();
    EXPECT_EQ(Run_Importer({}, parts()), 0);
    plat::run_until_idle();
    EXPECT_TRUE(told_to_restore());
    EXPECT_EQ(windows_run_, 0);
}

TEST_F(ImporterProgramTest, WithoutTheRunningWindowASecondStartGoesOn)
{
    auto held = plat::InstanceGuard::take(kImporterInstance.guard);
    state().Quiet_Mode = true;
    EXPECT_EQ(Run_Importer({}, parts()), 5);
    EXPECT_EQ(windows_run_, 1);
    EXPECT_FALSE(quiet_while_window_);
    EXPECT_EQ(title_, "Importer");
    EXPECT_EQ(help_, plat::program_folder() + "/help");
    EXPECT_EQ(Importer_Help_Folder(), help_);
}

// An empty first argument is window mode; anything else is the command line, which never shows the window and
// converts even while a window-mode Importer runs.
TEST_F(ImporterProgramTest, AnyFirstArgumentMeansCommandLineModeWithoutSingleInstanceStep)
{
    EXPECT_EQ(Run_Importer({""}, parts()), 5);
    EXPECT_EQ(windows_run_, 1);

    auto held = plat::InstanceGuard::take(kImporterInstance.guard);
    fake_main_window();
    const std::string source = dir.write("list.txt", "pt patient\r\n");
    const std::string target = dir.file("Target.glo");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run_Importer({"/i", "sm", source, target, "1"}, parts()), 0);
    EXPECT_EQ(Run_Importer({"whatever"}, parts()), 2);
    testing::internal::GetCapturedStderr();
    plat::run_until_idle();
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(told_.empty());
    EXPECT_EQ(windows_run_, 1);
    EXPECT_TRUE(state().Quiet_Mode);
}

// A failed configuration check: window mode shows its box; the command line shows none and says it in one line.
TEST_F(ImporterProgramTest, FailedConfigurationShowsItsBoxOnlyInWindowMode)
{
    const std::string source = dir.write("list.txt", "pt patient\r\n");
    const std::string target = dir.file("Target.glo");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::size_t boxes;
        std::string said;
    } cases[] = {
        {"window mode", {}, 1, ""},
        {"command line", {"/i", "sm", source, target}, 0,
         "Importer: Quillex is not correctly installed: the settings file " + dir.file("config/quillex/Quillex.ini") +
             " is missing or incomplete; scripts/install.sh lays out an installation\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run_Importer(c.args, parts(false)), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), c.boxes);
        if (c.boxes == 0)
            continue;
        const auto& box = plat::scripted_message_boxes().calls()[0];
        EXPECT_EQ(box.text, "Quillex is not correctly installed");
        EXPECT_EQ(box.caption, "Importer");
        EXPECT_EQ(box.owner, 0u);
        EXPECT_EQ(box.flags, plat::MB_ICONERROR | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
    }
    EXPECT_EQ(windows_run_, 0);
    EXPECT_FALSE(fs::exists(target));
}

// The real check: an installation passes, a missing one fails after core's own box.
TEST_F(ImporterProgramTest, RealConfigurationCheck)
{
    ImporterParts p = parts();
    p.check_configuration = nullptr;
    {
        TempInstallation installation;
        EXPECT_EQ(Run_Importer({}, p), 5);
    }
    EXPECT_EQ(Run_Importer({}, p), 1);
    ASSERT_FALSE(plat::scripted_message_boxes().calls().empty());
    EXPECT_EQ(plat::scripted_message_boxes().calls().back().text, "Quillex is not correctly installed");
    EXPECT_EQ(windows_run_, 1);
}

}  // namespace
}  // namespace qxtest
