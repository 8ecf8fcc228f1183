// Docking on the desktop model: the strip beside the client's window, the client moved or shortened to stay in
// its work area, room beside a maximized client, clamped placements, and clients that will not hold still.
#include "windows/layouts/layout_fixture.h"

#include "core/tables/decor.h"
#include "platform/settings/profile.h"
#include "windows/layouts/docking.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/stations.h"

namespace {

class Docking : public LayoutTest {
protected:
    // The program in the lower layout serving a client; the strip is 60 pixels high (six lines of 6 pixels
    // under a 10-pixel header, and the 13-pixel caption strip).
    plat::ProgramWindow serving(const plat::Rect& client_rect)
    {
        shown();
        plat::ProgramSpec spec;
        spec.rect = client_rect;
        const auto client = plat::create_program_window(spec);
        plat::set_foreground_window(client.top);
        pump();
        qx::Context_Changed(qx::kReasonForeground, client.top, client.focus);
        pump();
        qx::decor().header_height = 10;
        qx::Set_Layout_Row_Height(6);
        EXPECT_EQ(qx::Station_Height(), 60);
        traces_.clear();
        return client;
    }

    static void align(int alignment)
    {
        qx::ActiveLayout a = qx::Active_Layout();
        a.alignment = alignment;
        qx::Set_Active_Layout(a);
        qx::Arrange_Stations();
    }

    std::vector<plat::MessageId> trace_ids()
    {
        pump();
        std::vector<plat::MessageId> ids;
        for (const plat::Message& m : traces_)
            if (m.message >= qx::kTraceDockToClient && m.message <= qx::kTraceFitBesideMaximizedClient)
                ids.push_back(m.message);
        return ids;
    }
};

TEST_F(Docking, TheStripTakesTheSideTheAlignmentNamesAndTheClientMakesRoom)
{
    serving(plat::Rect{100, 100, 900, 600});
    // Beside the client the strip takes the client's remembered width.
    const int w = 450;
    qx::Set_Client_Quillex_W(w);
    const int m = qx::Layout_Min_Width(qx::kLowerLayout);
    ASSERT_EQ(m, 502);
    const struct {
        void (*place)(plat::Rect&, plat::Rect&);
        plat::Rect client;
        plat::Rect strip;
        plat::Rect moved_client;
    } cases[] = {
        // 20 pixels above the bottom of the work area: both move up 40.
        {qx::Place_Below, {100, 500, 900, 1020}, {100, 980, 900, 1040}, {100, 460, 900, 980}},
        // ... and a client that would leave the work area at the top keeps its top and ends at the strip.
        {qx::Place_Below, {100, 0, 900, 1020}, {100, 980, 900, 1040}, {100, 0, 900, 980}},
        {qx::Place_Below, {100, 100, 900, 600}, {100, 600, 900, 660}, {100, 100, 900, 600}},
        {qx::Place_Above, {100, 30, 900, 600}, {100, 0, 900, 60}, {100, 60, 900, 630}},
        {qx::Place_Above, {100, 30, 900, 1040}, {100, 0, 900, 60}, {100, 60, 900, 1040}},
        {qx::Place_Left, {1000, 100, 1600, 600}, {1000 - w, 100, 1000, 160}, {1000, 100, 1600, 600}},
        // Too near the left edge for the strip's smallest width: both move right.
        {qx::Place_Left, {200, 100, 800, 600}, {m - w, 100, m, 160}, {m, 100, 600 + m, 600}},
        {qx::Place_Right, {100, 100, 700, 600}, {700, 100, 700 + w, 160}, {100, 100, 700, 600}},
        {qx::Place_Right, {1500, 100, 1900, 600}, {1920 - m, 100, 1920 - m + w, 160}, {1520 - m, 100, 1920 - m, 600}},
    };
    for (const auto& c : cases) {
        plat::Rect strip, client = c.client;
        c.place(strip, client);
        EXPECT_EQ(strip, c.strip) << c.client.left << "," << c.client.top;
        EXPECT_EQ(client, c.moved_client) << c.client.left << "," << c.client.top;
    }
}

TEST_F(Docking, DockingsWithinASecondPlaceAgainALaterOneOnlyComesToTheTop)
{
    const auto client = serving(plat::Rect{100, 100, 900, 600});
    qx::Dock_To_Client();
    EXPECT_EQ(plat::window_rect(handle()), (plat::Rect{100, 600, 900, 660}));
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Layout", "LowerLayoutY", "###"), "600");

    plat::delete_profile_key(qx::installation().Main_Ini, "Layout", "LowerLayoutY");
    qx::Dock_To_Client();
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Layout", "LowerLayoutY", "###"), "600")
        << "placed again, although it was in place";

    // A second later, in place: nothing is written; a window that came over the strip is put beneath it.
    clock_.advance(2000);
    plat::delete_profile_key(qx::installation().Main_Ini, "Layout", "LowerLayoutY");
    plat::ProgramSpec spec;
    spec.rect = plat::Rect{0, 500, 400, 700};
    spec.title = "Over";
    const auto over = plat::create_program_window(spec);
    plat::bring_window_to_top(over.top);
    ASSERT_NE(plat::window_above(handle()), 0u);
    qx::Dock_To_Client();
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Layout", "LowerLayoutY", "###"), "###");
    EXPECT_EQ(plat::window_above(handle()), 0u);
    EXPECT_EQ(plat::window_rect(client.top), (plat::Rect{100, 100, 900, 600}));
}

TEST_F(Docking, AMaximizedClientLeavesRoomForTheStrip)
{
    const auto client = serving(plat::Rect{100, 100, 900, 600});
    align(3);
    const int minimum = qx::Layout_Min_Width(qx::kLowerLayout);
    const struct {
        int remembered;
        int width;  // the remembered width within the layout's limits
    } cases[] = {{400, 400}, {300, std::max(300, minimum)}};
    for (const auto& c : cases) {
        qx::Set_Client_Quillex_W(c.remembered);
        plat::user_maximize(client.top);
        qx::Fit_Beside_Maximized_Client();
        EXPECT_TRUE(plat::is_zoomed(client.top));
        EXPECT_EQ(plat::window_rect(client.top), (plat::Rect{c.width, 0, 1920, 1040})) << c.remembered;
        EXPECT_EQ(plat::window_rect(handle()), (plat::Rect{0, 0, c.width, qx::Station_Height()})) << c.remembered;
        plat::user_restore(client.top);
    }
    EXPECT_EQ(trace_ids().front(), qx::kTraceFitBesideMaximizedClient);
}

TEST_F(Docking, APlacementStaysOnTheWorkAreaOfTheNearestMonitor)
{
    serving(plat::Rect{100, 100, 900, 600});
    plat::add_monitor(plat::Rect{1920, 0, 3200, 1024}, plat::Rect{1920, 0, 3200, 1000});
    const struct {
        int left, top, width;
        plat::Rect expected;
    } cases[] = {
        {5000, 100, 600, {2600, 100, 3200, 160}},   // beyond the right edge of the rightmost monitor
        {-400, -50, 600, {0, 0, 600, 60}},          // above and left of the primary one
        {1500, 1020, 600, {1500, 980, 2100, 1040}}, // off the task bar; it may span both monitors
        {100, 100, 10, {100, 100, 100 + qx::Layout_Min_Width(qx::kLowerLayout), 160}},
    };
    for (const auto& c : cases) {
        qx::Place_Window(c.left, c.top, c.width);
        EXPECT_EQ(plat::window_rect(handle()), c.expected) << c.left << "," << c.top;
    }
}

TEST_F(Docking, AClientStillMovingOrGoneIsNotDocked)
{
    const auto client = serving(plat::Rect{100, 100, 900, 600});
    const plat::Rect before = plat::window_rect(handle());
    // The client is dragged on while the program waits: 600 ms without a stable reading.
    int steps = 0;
    plat::set_sleep_hook([&](std::uint32_t) {
        ++steps;
        plat::move_window(client.top, plat::Rect{100 + steps, 100, 900 + steps, 600});
    });
    qx::Dock_To_Client();
    plat::set_sleep_hook({});
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(plat::window_rect(handle()), before);

    // Wholly off the virtual screen: four tries, then nothing.
    plat::move_window(client.top, plat::Rect{-3000, 100, -2000, 600});
    qx::Dock_To_Client();
    EXPECT_EQ(plat::window_rect(handle()), before);

    // Closed.
    plat::user_close(client.top);
    qx::Dock_To_Client();
    EXPECT_EQ(plat::window_rect(handle()), before);
    EXPECT_EQ(trace_ids(), (std::vector<plat::MessageId>{qx::kTraceDockToClient, qx::kTraceDockToClient,
                                                          qx::kTraceDockToClient}));
}

TEST_F(Docking, EachPlacementTracesItselfFirstAndNoneActsInFullScreen)
{
    const auto client = serving(plat::Rect{100, 100, 900, 600});
    qx::Place_At_Client_Position();
    qx::Place_At_Undocked_Position();
    qx::Place_At_Current_Position();
    qx::Fit_Docked_Size();
    qx::Maximize_Client();
    EXPECT_TRUE(plat::is_zoomed(client.top));
    EXPECT_EQ(plat::window_rect(client.top), (plat::Rect{0, 0, 1920, 1040}));
    qx::Dock_To_Client();  // the client is maximized: room beside it instead
    // The client's own report of its maximising may follow; the routines' traces come first, in their order.
    std::vector<plat::MessageId> ids = trace_ids();
    ASSERT_GE(ids.size(), 7u);
    ids.resize(7);
    EXPECT_EQ(ids, (std::vector<plat::MessageId>{qx::kTracePlaceAtClientPosition, qx::kTracePlaceAtUndockedPosition,
                                                 qx::kTracePlaceAtCurrentPosition, qx::kTraceFitDockedSize,
                                                 qx::kTraceMaximizeClient, qx::kTraceDockToClient,
                                                 qx::kTraceFitBesideMaximizedClient}));

    traces_.clear();
    qx::Set_Full_Screen();
    const plat::Rect full = plat::window_rect(handle());
    qx::Dock_To_Client();
    qx::Place_Window(5, 5, 400);
    qx::Fit_Docked_Size();
    EXPECT_TRUE(trace_ids().empty());
    EXPECT_EQ(plat::window_rect(handle()), full);
}

}  // namespace
