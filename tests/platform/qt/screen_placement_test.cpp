// A window placed by its inside at the screen's edge keeps its frame, title bar and all, on the screen once it
// comes up; a window as large as the screen is cut to fit with its frame.
#include "platform/qt/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ScreenPlacement, AShownWindowsFrameStaysInsideTheAvailableArea)
{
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
    EXPECT_EQ(window.geometry(), QRect(area.left() + 40, area.top() + 60, 200, 100));
}

}  // namespace
