// Monitors, the z-order placement and window parents of the desktop model.
#include "platform/desktop/desktop.h"
#include "platform/desktop/system_metrics.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Monitors : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a fresh desktop model before the two-monitor layout is built.
        plat::reset_desktop();
        // Two monitors side by side; the primary one on the left with its task bar at the bottom.
        plat::set_screen(plat::Rect{0, 0, 1920, 1080}, plat::Rect{0, 0, 1920, 1040});
        // The right monitor sits 200 pixels higher than the primary, so the virtual screen spans y
        // from -200 to 1080. Its work area equals its full rect.
        right_ = plat::add_monitor(plat::Rect{1920, -200, 3200, 824}, plat::Rect{1920, -200, 3200, 824});
    }
    void TearDown() override { plat::reset_desktop(); }

    // Unknown handles fail the current test through EXPECT_TRUE, but the function still returns
    // whatever info holds.
    static plat::Rect work_of(plat::Hmonitor m)
    {
        plat::MonitorInfo info;
        EXPECT_TRUE(plat::get_monitor_info(m, info));
        return info.work;
    }

    plat::Hmonitor right_ = 0;
};

TEST_F(Monitors, APointFindsItsMonitorOrTheOneTheFlagsName)
{
    const plat::Hmonitor primary = plat::monitors().front();
    // Right and bottom edges are outside a rect. So 1919,1079 is still on the primary, while
    // 1920,0 is already on the right monitor.
    const struct {
        plat::Point at;
        std::uint32_t flags;
        plat::Hmonitor expected;
    } cases[] = {
        {{10, 10}, plat::MONITOR_DEFAULTTONULL, primary},
        {{2000, -100}, plat::MONITOR_DEFAULTTONULL, right_},
        {{1919, 1079}, plat::MONITOR_DEFAULTTONULL, primary},
        {{1920, 0}, plat::MONITOR_DEFAULTTONULL, right_},
        {{5000, 0}, plat::MONITOR_DEFAULTTONULL, 0},
        {{5000, 0}, plat::MONITOR_DEFAULTTOPRIMARY, primary},
        {{5000, 0}, plat::MONITOR_DEFAULTTONEAREST, right_},
        {{-300, 500}, plat::MONITOR_DEFAULTTONEAREST, primary},
        {{2500, 2000}, plat::MONITOR_DEFAULTTONEAREST, primary},  // below the right one, nearer the left one
    };
    // The point 2500,2000 is 1176 below the right monitor, and 580 right of and 920 below the
    // primary's corner. The primary is expected, so the measure is not the sum of the two gaps,
    // which would be 1500.
    for (const auto& c : cases)
        EXPECT_EQ(plat::monitor_from_point(c.at, c.flags), c.expected) << c.at.x << "," << c.at.y;
    // The virtual screen is the union of all monitor rects, and the system metrics report its top
    // edge and its width.
    EXPECT_EQ(plat::virtual_screen_rect(), (plat::Rect{0, -200, 3200, 1080}));
    EXPECT_EQ(plat::get_system_metrics(plat::SM_YVIRTUALSCREEN), -200);
    EXPECT_EQ(plat::get_system_metrics(plat::SM_CXVIRTUALSCREEN), 3200);
}

TEST_F(Monitors, AWindowBelongsToTheMonitorThatHoldsMostOfIt)
{
    plat::WindowSpec spec;
    spec.rect = plat::Rect{1700, 0, 2300, 400};  // 220 on the left, 380 on the right
    const plat::Hwnd w = plat::create_window(spec, {});
    // The window covers 220x400 on the primary and 380x400 on the right, so the right monitor wins
    // by area.
    EXPECT_EQ(plat::monitor_from_window(w, plat::MONITOR_DEFAULTTONULL), right_);
    plat::move_window(w, plat::Rect{-900, 2000, -100, 2400});
    // Off every monitor, DEFAULTTONULL gives 0 and DEFAULTTOPRIMARY gives the first entry of
    // monitors().
    EXPECT_EQ(plat::monitor_from_window(w, plat::MONITOR_DEFAULTTONULL), 0u);
    EXPECT_EQ(plat::monitor_from_window(w, plat::MONITOR_DEFAULTTOPRIMARY), plat::monitors().front());
    // A child counts where it lies on the screen.
    plat::move_window(w, plat::Rect{1900, 0, 2300, 400});
    spec.parent = w;
    // A child's rect is relative to its parent, so 0,0 lands at the parent's 1900,0.
    spec.rect = plat::Rect{0, 0, 10, 10};
    const plat::Hwnd child = plat::create_window(spec, {});
    EXPECT_EQ(plat::screen_rect_of(child), (plat::Rect{1900, 0, 1910, 10}));
    // The parent lies mostly on the right monitor, yet the child is judged by its own screen rect,
    // which is on the primary.
    EXPECT_EQ(plat::monitor_from_window(child, plat::MONITOR_DEFAULTTONULL), plat::monitors().front());
}

TEST_F(Monitors, RemovingAMonitorShrinksTheVirtualScreenButNeverLeavesNone)
{
    EXPECT_EQ(work_of(right_), (plat::Rect{1920, -200, 3200, 824}));
    ASSERT_TRUE(plat::remove_monitor(right_));
    // Once the right monitor is gone, its area leaves the virtual screen and points there belong
    // to no monitor.
    EXPECT_EQ(plat::virtual_screen_rect(), (plat::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(plat::monitor_from_point({2500, 0}, plat::MONITOR_DEFAULTTONULL), 0u);
    EXPECT_FALSE(plat::remove_monitor(plat::monitors().front())) << "the last monitor stays";
    EXPECT_EQ(plat::monitors().size(), 1u);
    // The window system's screens replace them all; the primary one comes first.
    ASSERT_TRUE(plat::set_monitors({{plat::Rect{-1280, 0, 0, 1024}, plat::Rect{-1280, 0, 0, 1000}, false},
                                    {plat::Rect{0, 0, 800, 600}, plat::Rect{0, 0, 800, 560}, true}}));
    EXPECT_EQ(plat::work_area(), (plat::Rect{0, 0, 800, 560}));
    EXPECT_EQ(plat::virtual_screen_rect(), (plat::Rect{-1280, 0, 800, 1024}));
    EXPECT_FALSE(plat::set_monitors({}));
}

TEST_F(Monitors, TopmostWindowsStayAboveAndEachWindowKnowsTheOneAboveIt)
{
    std::vector<plat::Hwnd> w;
    for (int i = 0; i < 3; ++i) {
        plat::WindowSpec spec;
        spec.style = plat::WS_VISIBLE;
        w.push_back(plat::create_window(spec, {}));
    }
    // Raising w[2], then w[1], then w[0] as topmost leaves the order w[0], w[1], w[2] from the
    // top.
    plat::set_window_pos(w[2], plat::HWND_TOP, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    plat::set_window_pos(w[1], plat::HWND_TOP, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    // With no SWP flags the call also moves and sizes. x,y of 5,6 and cx,cy of 70,80 give the rect
    // from 5,6 to 75,86.
    plat::set_window_pos(w[0], plat::HWND_TOPMOST, 5, 6, 70, 80, 0);
    EXPECT_EQ(plat::window_rect(w[0]), (plat::Rect{5, 6, 75, 86}));
    EXPECT_NE(plat::window_ex_style(w[0]) & plat::WS_EX_TOPMOST, 0u);
    // window_above returns 0 for the window at the top of the z-order.
    EXPECT_EQ(plat::window_above(w[0]), 0u);
    EXPECT_EQ(plat::window_above(w[1]), w[0]);
    EXPECT_EQ(plat::window_above(w[2]), w[1]);
    // A plain window put on top stays below the topmost one.
    plat::set_window_pos(w[2], plat::HWND_TOP, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    EXPECT_EQ(plat::window_above(w[2]), w[0]);
    // HWND_NOTOPMOST clears the extended topmost style.
    plat::set_window_pos(w[0], plat::HWND_NOTOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
    EXPECT_EQ(plat::window_ex_style(w[0]) & plat::WS_EX_TOPMOST, 0u);
    // Without a change of z-order nothing moves there; the size alone changes.
    plat::set_window_pos(w[1], plat::HWND_TOP, 0, 0, 10, 20, plat::SWP_NOMOVE | plat::SWP_NOZORDER);
    EXPECT_EQ(plat::window_rect(w[1]).width(), 10);
    // w[1] still has a window above it, which shows HWND_TOP was ignored under SWP_NOZORDER.
    EXPECT_NE(plat::window_above(w[1]), 0u);
}

TEST_F(Monitors, AWindowHandlerMayChangeTheRequestBeforeItIsApplied)
{
    plat::WindowSpec spec;
    // The handler gets the pending WindowPos through the LParam before it is applied. Adding
    // SWP_NOMOVE drops the requested 300,300.
    const plat::Hwnd w = plat::create_window(spec, [](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam l) {
        if (m == plat::WM_WINDOWPOSCHANGING)
            reinterpret_cast<plat::WindowPos*>(l)->flags |= plat::SWP_NOMOVE;
        return plat::LResult{0};
    });
    plat::set_window_pos(w, plat::HWND_TOP, 300, 300, 40, 50, 0);
    // Only the size 40x50 is applied, and the window stays at 0,0.
    EXPECT_EQ(plat::window_rect(w), (plat::Rect{0, 0, 40, 50}));
}

TEST_F(Monitors, ANewParentTakesTheWindowAlongButNeverItsOwnChild)
{
    plat::WindowSpec spec;
    const plat::Hwnd a = plat::create_window(spec, {});
    const plat::Hwnd b = plat::create_window(spec, {});
    spec.parent = a;
    spec.rect = plat::Rect{1, 2, 3, 4};
    const plat::Hwnd child = plat::create_window(spec, {});
    std::vector<plat::Hwnd> reparented;
    // The observer collects windows whose parent changed, which shows that the refused call below
    // sends no notice.
    plat::add_window_observer([&](plat::Hwnd h, plat::WindowChange c) {
        if (c == plat::WindowChange::reparented)
            reparented.push_back(h);
    });
    // set_parent returns the old parent. The child's rect is kept as it is, now relative to the
    // new parent.
    EXPECT_EQ(plat::set_parent(child, b), a);
    EXPECT_EQ(plat::window_parent(child), b);
    EXPECT_EQ(plat::window_rect(child), (plat::Rect{1, 2, 3, 4}));
    // child is now under b, so putting b under child would form a cycle. The call returns 0 and b
    // stays top-level.
    EXPECT_EQ(plat::set_parent(b, child), 0u) << "a window under its own child";
    EXPECT_EQ(plat::window_parent(b), 0u);
    // Destroying a parent destroys its children.
    plat::destroy_window(b);
    EXPECT_FALSE(plat::is_window(child)) << "the child went with its new parent";
    EXPECT_EQ(reparented, std::vector<plat::Hwnd>{child});
}

}  // namespace
