// The Reporter's windows as the program assembles them (ReporterWindows): where the main window and the first
// preview come up.
#include "reporter/report/report_fixture.h"
#include "reporter/report/qt/browser_wait.h"

#include "reporter/qt/main_window.h"
#include "reporter/report/qt/preview_widget.h"
#include "reporter/qt/reporter_parts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <memory>

namespace {

// Fixture whose tests start the program's windows as ReporterWindows and check where they appear
// on the primary screen.
class ReporterWindowsTest : public qxtest::WizardTest {
protected:
    // Runs once for the suite, before any test starts a preview.
    static void SetUpTestSuite() { qxtest::allow_web_engine_as_root(); }

    // A start of the program's windows, shown as the program shows them.
    std::unique_ptr<qx::ReporterWindows> start()
    {
        // Create must succeed; the main window is then shown and events processed, so its geometry
        // is final when the test reads it.
        auto windows = std::make_unique<qx::ReporterWindows>();
        EXPECT_TRUE(windows->Create());
        windows->main()->show();
        QCoreApplication::processEvents();
        return windows;
    }

    // availableGeometry is the primary screen less the areas the desktop reserves, such as panels
    // and task bars.
    static QRect work_area() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

// The block makes the first ReporterWindows go out of scope after close, so the second start reads
// back what closing saved.
TEST_F(ReporterWindowsTest, TheMainWindowComesBackWhereItWasClosed)
{
    const QRect area = work_area();
    QRect closed_frame;
    QSize closed_size;
    {
        auto first = start();
        qx::MainWindow* main = first->main();
        main->resize(700, 460);
        main->move(area.left() + 40, area.top() + 70);
        QCoreApplication::processEvents();
        closed_frame = main->frameGeometry();
        closed_size = main->size();
        main->close();
    }
    // The saved width is the client width passed to resize, not the frame width.
    EXPECT_EQ(reporter_value("MAINFORM", "Width"), "700");

    auto second = start();
    EXPECT_EQ(second->main()->size(), closed_size);
    EXPECT_EQ(second->main()->frameGeometry().topLeft(), closed_frame.topLeft());
}

// Fills every panel of the status bar with long text, then checks that a first start shows each
// panel whole and centres the window within 40 pixels.
TEST_F(ReporterWindowsTest, AFirstStartShowsTheWholeStatusBarInTheMiddleOfTheScreen)
{
    // Totals of nine digits and records without a date: every panel of the status bar has much to say.
    std::string journal = std::string(qx::kJournalHeader) + "\r\n";
    // Three records of $33,345,834.80 make $100,037,504.40; the undated record's $1.00 brings the
    // total to $100,037,505.40.
    for (int i = 0; i < 3; ++i)
        journal += "Acme\tbig.doc\t5/4/2009\t9:00:00 AM\t$33345834.80\t$0.1000\t333458348\t7\t40\tAnn\tNorth\tb.rtf\r\n";
    // "soon" is not a readable date, so this record fills the undated notice.
    journal += "Acme\tundated.doc\tsoon\t9:00:00 AM\t$1.00\t$0.1000\t1\t7\t40\tAnn\tNorth\tu.rtf\r\n";
    install->dir().write("data/Log/Journal.txt", journal);
    const QRect area = work_area();
    auto windows = start();
    qx::MainWindow* main = windows->main();
    QCoreApplication::processEvents();
    ASSERT_EQ(windows->form().status()[1].utf8(), "$100,037,505.40");
    ASSERT_FALSE(windows->form().undated_notice().empty());
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        main->grab().save(QString::fromLocal8Bit(folder) + "/reporter_first_start.png");
    // The journal's path, last, may be cut only where the screen is too narrow for the whole bar.
    const bool room = main->frameGeometry().width() < area.width();
    for (QLabel* panel : {main->status_panel(0), main->status_panel(1), main->undated_notice(), main->status_panel(2)}) {
        EXPECT_TRUE(panel->isVisible()) << panel->text().toStdString();
        if (panel == main->status_panel(2) && !room)
            continue;
        EXPECT_GE(panel->width(), panel->sizeHint().width()) << panel->text().toStdString();
        // Each panel's right edge, mapped into the window, must not pass the window's width.
        EXPECT_LE(panel->mapTo(main, QPoint(panel->width(), 0)).x(), main->width()) << panel->text().toStdString();
    }
    EXPECT_TRUE(area.contains(main->frameGeometry()));
    EXPECT_LE((main->frameGeometry().center() - area.center()).manhattanLength(), 40)
        << main->frameGeometry().x() << "," << main->frameGeometry().y();
}

// A saved place 2000 pixels right of the screen and 500 above it is moved onto the work area,
// while the saved 640 by 420 size is kept.
TEST_F(ReporterWindowsTest, ASavedPlaceOnNoScreenComesBackOntoTheScreen)
{
    const QRect area = work_area();
    const std::string& ini = qx::installation().Reporter_Ini;
    plat::write_profile_string(ini, "MAINFORM", "Left", std::to_string(area.right() + 2000));
    plat::write_profile_string(ini, "MAINFORM", "Top", std::to_string(area.top() - 500));
    plat::write_profile_string(ini, "MAINFORM", "Width", "640");
    plat::write_profile_string(ini, "MAINFORM", "Height", "420");
    auto windows = start();
    EXPECT_TRUE(area.contains(windows->main()->frameGeometry()));
    EXPECT_EQ(windows->main()->size(), QSize(640, 420));
}

// The first preview is centred on the work area, and after the user moves and closes it, the next
// preview opens where it was left.
TEST_F(ReporterWindowsTest, TheFirstPreviewIsCentredOnTheMainWindowsScreen)
{
    const QRect area = work_area();
    auto windows = start();
    qx::PreviewWidget* preview = windows->preview();
    // await_load runs the command and waits for the preview's page to load before the test looks
    // at it.
    ASSERT_TRUE(qxtest::await_load(*preview, [&] { windows->form().Preview_Command(); }));
    ASSERT_TRUE(preview->isVisible());
    const QRect frame = preview->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y();
    EXPECT_LE((frame.center() - area.center()).manhattanLength(), 40) << frame.center().x() << "," << frame.center().y();

    // Closed and shown again, it comes where the user left it.
    preview->move(area.left() + 10, area.top() + 20);
    QCoreApplication::processEvents();
    const QPoint left_at = preview->frameGeometry().topLeft();
    preview->close();
    ASSERT_TRUE(qxtest::await_load(*preview, [&] { windows->form().Preview_Command(); }));
    EXPECT_EQ(preview->frameGeometry().topLeft(), left_at);
}

}  // namespace
