/*
 * Checks that `keep_frame_on_screen`, `centre_frame_on` and `keep_frames_on_screen` place a
 * window's frame, title bar included, inside the primary screen's available geometry. A frame that
 * lies off the screen, past an edge or is larger than the area is brought inside. A frame already
 * inside is left where it is. Centring puts the frame's centre near the area's centre. The checks
 * run on real shown windows and read `frameGeometry` after events are processed, so they need a
 * platform that gives windows frames.
 */
#include "platform/qt/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QRect work_area()
{
    // The available geometry leaves out areas the desktop reserves for its own panels.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Shows the window and answers where its frame ended up.
QRect shown_frame(QWidget& window)
{
    window.show();
    // Lets the window system map and frame the window before its frame geometry is read.
    QCoreApplication::processEvents();
    return window.frameGeometry();
}

TEST(ScreenPlacement, AFrameOffTheScreenIsBroughtInsideItsWorkArea)
{
    const QRect area = work_area();
    struct Case {
        const char* name;
        // This is the inner geometry, so the frame around it reaches even further out.
        QRect inner;  // the window's saved inner geometry
    } cases[] = {
        {"above and left of the screen", QRect(area.left() - 300, area.top() - 200, 300, 200)},
        {"past the right and bottom edges", QRect(area.right() - 50, area.bottom() - 40, 300, 200)},
        {"on no screen at all", QRect(area.right() + 5000, area.bottom() + 5000, 300, 200)},
        {"larger than the screen", QRect(area.left() + 100, area.top() + 100, area.width() + 400, area.height() + 300)},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(c.inner);
        // Called before the window is shown; the frame is checked once it appears.
        plat::keep_frame_on_screen(&window);
        const QRect frame = shown_frame(window);
        // The frame must lie wholly inside the area, not merely overlap it.
        EXPECT_TRUE(area.contains(frame)) << c.name << ": frame " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
    }
}

TEST(ScreenPlacement, AWindowInsideStaysWhereItIsAndAShownOneIsMovedBackToo)
{
    const QRect area = work_area();
    QWidget window;
    window.resize(200, 150);
    window.move(area.left() + 120, area.top() + 90);
    const QRect before = shown_frame(window);
    // A window already inside keeps exactly the frame it was shown with.
    plat::keep_frame_on_screen(&window);
    EXPECT_EQ(window.frameGeometry(), before);

    // Moved off the screen while shown: the frame, title bar included, comes back.
    window.move(area.left() - 100, area.top() - 100);
    QCoreApplication::processEvents();
    plat::keep_frame_on_screen(&window);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    // A frame pushed 100 past the top-left is brought back to the area's top-left corner.
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft());
}

TEST(ScreenPlacement, CentringPutsTheFramesCentreOnTheWorkAreasCentre)
{
    const QRect area = work_area();
    QWidget window;
    window.resize(300, 200);
    window.move(area.left(), area.top());
    // Passed `nullptr`, the window is expected to centre on the primary work area.
    plat::centre_frame_on(&window, nullptr);
    const QRect frame = shown_frame(window);
    // Up to 40 pixels of Manhattan distance between the two centres is accepted.
    EXPECT_LE((frame.center() - area.center()).manhattanLength(), 40)
        << frame.center().x() << "," << frame.center().y();
    EXPECT_TRUE(area.contains(frame));
}

TEST(ScreenPlacement, AShownWindowsFrameStaysInsideTheAvailableArea)
{
    // Set once for the whole application; none of the windows below is placed by its own call.
    plat::keep_frames_on_screen();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* what;
        QRect placed;
    };
    const Case cases[] = {
        {"at the top-left corner", QRect(area.left(), area.top(), 300, 200)},
        {"as large as the area", area},
        {"past the right and bottom edges", QRect(area.right() - 100, area.bottom() - 50, 300, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.setGeometry(c.placed);
        window.show();
        // Waits until the window is mapped, so the frame geometry is the one the window manager
        // gave it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Only a framed window shows the fault; the platform under test must give it a frame.
        const QRect frame = window.frameGeometry();
        ASSERT_NE(frame, window.geometry()) << "no frame to keep on the screen";
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
    }
}

TEST(ScreenPlacement, AWindowWhollyOnTheScreenStaysWhereItIs)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(area.left() + 40, area.top() + 60, 200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    plat::keep_frame_on_screen(&window);
    // Compares the inner geometry it was given, which must be unchanged after the call.
    EXPECT_EQ(window.geometry(), QRect(area.left() + 40, area.top() + 60, 200, 100));
}

}  // namespace
