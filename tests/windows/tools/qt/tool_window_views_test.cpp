// The Qt views of the productivity window, the tip of the day, the About box and the client configurator:
// each shows its object and hands the user's actions to it.
#include "windows/tools/qt/tool_window_views.h"

#include "core/dialogs/dialogs_module.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/local_clock.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/settings/profile.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"
#include "windows/program/qt/splash_view.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <cstdio>

namespace {

// Runs a shell command and returns its standard output, or an empty string if the pipe cannot be
// opened. The exit status is ignored, so a missing tool shows up as empty output.
std::string run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    // Reads 4096-byte chunks until fread returns 0 at end of output.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// Each test resets installation, preferences, productivity and window services, fixes the clock at
// 7 March 2024, and points every settings file into the temporary folder.
class ToolWindowViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_productivity();
        qx::reset_window_services();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_local_now(plat::LocalDateTime{2024, 3, 7, 10, 0, 0});
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        qx::installation().Program_Folder = dir_.file("program");
        // dir_.write creates an empty file and returns its path, so both preference files exist.
        qx::installation().UserPref_Ini = dir_.write("Settings/UserPref.ini", "");
        qx::installation().TechPref_Ini = dir_.write("program/TechPref.ini", "");
    }
    void TearDown() override
    {
        // The dialogs module is freed first because the print test creates it.
        qx::Free_Dialogs_Module();
        plat::clear_local_now();
        qx::reset_productivity();
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
    }

    qxtest::TempDir dir_;
    qxtest::ScopedEnv xdg_{"XDG_CONFIG_HOME", dir_.file("config")};
};

// Stored history plus session: 900 + 100 = 1000 keys and 1750 + 250 = 2000 characters, so the
// ratio is 2.00. Edit indexes follow the column order: 0 date, 1 keys, 3 characters, 6 ratio.
TEST_F(ToolWindowViewsTest, ProductivityShowsBothColumnsResetsAndPrints)
{
    qx::Add_Keystrokes_Typed(100);
    qx::Add_Characters_Obtained(250);
    dir_.write("Quillex.ini", "[Tools]\r\nHistory KeysTyped=900\r\nHistory Characters=1750\r\nHistory Date=1/2/2020\r\n");
    qx::TProductivity_form form(0);
    form.FormCreate();
    qx::ProductivityView view(form);
    EXPECT_EQ(view.windowTitle(), "Productivity");
    EXPECT_EQ(view.session_edit(0)->text(), "3/7/2024");
    EXPECT_EQ(view.session_edit(3)->text(), "250");
    EXPECT_EQ(view.history_edit(0)->text(), "1/2/2020");
    EXPECT_EQ(view.history_edit(1)->text(), "1000");
    EXPECT_EQ(view.history_edit(6)->text(), "2.00");
    EXPECT_TRUE(view.session_edit(1)->isReadOnly());
    EXPECT_FALSE(view.reset_button()->toolTip().isEmpty());

    // After a confirmed reset the history shows only the session (100 keys) and today's date.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    QTest::mouseClick(view.reset_button(), Qt::LeftButton);
    EXPECT_EQ(view.history_edit(1)->text(), "100");
    EXPECT_EQ(view.history_edit(0)->text(), "3/7/2024");

    // Without the dialogs module there is no print dialog: Print does nothing.
    QTest::mouseClick(view.print_button(), Qt::LeftButton);
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());

    // Printing goes to a PDF file. push_ok accepts the print dialog that the button now opens.
    qx::Create_Dialogs_Module(0);
    const std::string pdf = dir_.file("summary.pdf");
    QPrinter& printer = plat::application_printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    plat::scripted_common_dialogs().push_ok();
    QTest::mouseClick(view.print_button(), Qt::LeftButton);
    // The file name is cleared so later printing in the process does not overwrite this PDF.
    printer.setOutputFileName(QString());
    ASSERT_NE(view.print_edit(), nullptr);
    QStringList lines;
    for (const std::string& line : form.Print_Lines())
        lines << QString::fromStdString(line);
    EXPECT_EQ(view.print_edit()->toPlainText(), lines.join('\n'));
    // pdftotext and pdfinfo must be installed; without them run returns empty output and these
    // checks fail. pdfinfo is expected to show the document title.
    const std::string text = run("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("SESSION"), std::string::npos) << text;
    EXPECT_NE(text.find("Characters per Keystroke:"), std::string::npos) << text;
    EXPECT_NE(run("pdfinfo '" + pdf + "' 2>/dev/null").find("Productivity Summary:"), std::string::npos);

    // Esc closes the view as accepted.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(view.result(), QDialog::Accepted);
}

// last_tip = 5 opens on tip 5 of the [Tips] section. A left click moves forward and a right press
// moves back. Shift with a right press jumps to tip 1.
TEST_F(ToolWindowViewsTest, TipViewWalksTheTipsWithBothButtons)
{
    dir_.write("program/tdj.ini", "[Tips]\r\ntip4=Fourth {\\b tip}.\\par\r\ntip5=Fifth tip.\\par\r\n"
                                  "tip6=Sixth tip.\\par\r\n");
    qx::preferences().last_tip = 5;
    qx::preferences().tips_du_jour = true;
    qx::TTip_Form form(0);
    form.FormShow();
    qx::TipView view(form);
    EXPECT_EQ(view.windowTitle(), "Tip du Jour");
    EXPECT_EQ(view.number_label()->text(), "Tip 5");
    EXPECT_TRUE(view.editor()->toPlainText().contains("Fifth tip."));
    EXPECT_TRUE(view.editor()->toPlainText().startsWith("Did you know that..."));
    EXPECT_TRUE(view.show_tips_box()->isChecked());
    EXPECT_FALSE(view.next_button()->toolTip().isEmpty());

    QTest::mouseClick(view.next_button(), Qt::LeftButton);
    EXPECT_EQ(view.number_label()->text(), "Tip 6");
    // The back step happens on the press itself, so a press without a release is enough.
    QTest::mousePress(view.next_button(), Qt::RightButton);
    EXPECT_EQ(view.number_label()->text(), "Tip 5");
    QTest::mousePress(view.next_button(), Qt::RightButton);
    EXPECT_EQ(view.number_label()->text(), "Tip 4");
    QTest::mousePress(view.next_button(), Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(view.number_label()->text(), "Tip 1");

    // Unchecking the box is stored at once as "N" under [Elements] in the main settings file.
    QTest::mouseClick(view.show_tips_box(), Qt::LeftButton);
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Elements", "Tips du Jour", "###"), "N");
}

// The configuration folder shown is the QXCONFIG value just written to the user environment.
TEST_F(ToolWindowViewsTest, AboutShowsTheConfigurationAndTheBuild)
{
    qx::Write_User_Environment_Value("QXCONFIG", "/home/me/work/settings");
    const qx::AboutTexts texts = qx::About_Box_Texts();
    qx::AboutView view(texts);
    EXPECT_EQ(view.windowTitle(), "About Quillex");
    EXPECT_EQ(view.configuration_edit()->text(), "/home/me/work/settings");
    EXPECT_TRUE(view.configuration_edit()->isReadOnly());
    // A build that names no date shows the day it was compiled, never the bare caption.
    const QString built = view.build_date_label()->text();
    // Accepts only YYYY-MM-DD dates in 2000 to 2099, with month 01 to 12 and day 01 to 31.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^20\\d\\d-(0[1-9]|1[0-2])-(0[1-9]|[12]\\d|3[01])$")).match(built).hasMatch())
        << built.toStdString();
    QTest::mouseClick(view.ok_button(), Qt::LeftButton);
    EXPECT_EQ(view.result(), QDialog::Accepted);
}

// The layout hook is stubbed to the lower layout. The view must register the form's handle under
// the configurator's window class.
TEST_F(ToolWindowViewsTest, ConfiguratorViewHandsChangesToItsFormAndShowsThePages)
{
    qx::program_services().layout = [] { return qx::kLowerLayout; };
    qx::TClientConfigForm form(0);
    form.FormCreate();
    {
        // The view lives in an inner scope so it is destroyed before FormClose runs.
        qx::ClientConfiguratorView view(form);
        EXPECT_EQ(plat::window_class(form.handle()), qx::kClientConfiguratorClass);
        // The view must be shown, because isVisible reports false for widgets in a hidden window.
        view.show();
        // Without a client context the application is not used: the three panels are hidden.
        EXPECT_FALSE(view.use_quillex()->isChecked());
        EXPECT_FALSE(view.linking_panel()->isVisible());
        // Checking the box sets the form's flag and shows all three panels; unchecking hides them
        // again.
        QTest::mouseClick(view.use_quillex(), Qt::LeftButton);
        EXPECT_TRUE(form.use_quillex.checked);
        EXPECT_TRUE(view.positioning_panel()->isVisible());
        EXPECT_TRUE(view.appearance_panel()->isVisible());
        EXPECT_TRUE(view.linking_panel()->isVisible());

        EXPECT_FALSE(view.pages()->tabBar()->isVisible());
        // The tab bar stays hidden until Ctrl+Alt+T shows it and selects page 1; Ctrl+Alt+U
        // returns to page 0.
        QTest::keyClick(&view, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(view.pages()->tabBar()->isVisible());
        EXPECT_EQ(view.pages()->currentIndex(), 1);
        QTest::keyClick(&view, Qt::Key_U, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(view.pages()->currentIndex(), 0);

        QTest::mouseClick(view.use_quillex(), Qt::LeftButton);
        EXPECT_FALSE(form.use_quillex.checked);
        EXPECT_FALSE(view.positioning_panel()->isVisible());
        EXPECT_FALSE(view.appearance_panel()->isVisible());
        EXPECT_FALSE(view.linking_panel()->isVisible());

        EXPECT_TRUE(form.user_changed());
        // Cancel closes the form, yet the dialog still ends as accepted.
        QTest::mouseClick(view.cancel_button(), Qt::LeftButton);
        EXPECT_TRUE(form.closed());
        EXPECT_EQ(view.result(), QDialog::Accepted);
    }
    form.FormClose();
}

}  // namespace

namespace {

// The splash's status holds sleep on the GUI thread: the splash must be on the screen, exposed, before they start.
TEST(SplashViewTest, IsExposedWithItsStatusBeforeTheHoldBegins)
{
    // After show the splash must already be exposed, because the status holds that follow sleep on
    // the GUI thread and would otherwise delay painting.
    std::unique_ptr<qx::SplashView> view = qx::Make_Splash_View();
    view->show();
    QWidget* splash = nullptr;
    // The last visible splash-type top-level widget found is the one tested.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::SplashScreen)
            splash = widget;
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->windowHandle(), nullptr);
    EXPECT_TRUE(splash->windowHandle()->isExposed()) << "shown but not yet on the screen";
    view->set_status(plat::ScreenText(qx::kSplashFirstStatus));
    EXPECT_TRUE(splash->windowHandle()->isExposed());
    view->hide();
    EXPECT_FALSE(splash->isVisible());
}

}  // namespace
