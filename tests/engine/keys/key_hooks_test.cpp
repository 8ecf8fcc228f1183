/*
 * Checks the hook layer from the outside: installing the keyboard hooks also starts the mouse
 * hook, and a button release in the lower layout is posted to the main window with its screen
 * point. While an output runs, clicks are swallowed. Removal stops both hooks, and the start-up
 * check fails when the hook cannot be set or no keywatch library is given. Window events are
 * posted only once a target window and message ids are set.
 */
#include "key_road_fixture.h"

#include "platform/desktop/simulated_client.h"

namespace {

class KeyHooks : public KeyRoadTest {};

TEST_F(KeyHooks, AButtonReleaseInTheLowerLayoutIsReportedWithItsScreenPoint)
{
    ASSERT_TRUE(qx::Install_Keyboard_Hooks());
    ASSERT_TRUE(qx::Mouse_Hook_Running());
    plat::SimulatedClient client;
    client.activate();
    pump();
    plat::hardware::click(plat::hardware::Button::left, {300, 250});
    pump();
    ASSERT_EQ(posted_ids(), (std::vector<plat::MessageId>{qx::kMsgMouseClick}));
    // The point is split over the message: x in wparam and y in lparam, so the click at {300, 250}
    // arrives as 300 and 250.
    EXPECT_EQ(posted_[0].wparam, 300u);
    EXPECT_EQ(posted_[0].lparam, 250);

    // While an output runs, the user's clicks are swallowed and nothing is reported.
    posted_.clear();
    qx::Set_Output_Running(true);
    plat::hardware::click(plat::hardware::Button::left, {310, 250});
    pump();
    EXPECT_TRUE(posted_ids().empty());
    qx::Set_Output_Running(false);

    qx::Remove_Keyboard_Hooks();
    EXPECT_FALSE(qx::Mouse_Hook_Running());
    EXPECT_FALSE(qx::Keyboard_Hook_Installed());
}

TEST_F(KeyHooks, AFailingInstallFailsTheStartUpCheck)
{
    plat::set_hook_install_fails(plat::HookKind::keyboard, true);
    EXPECT_FALSE(qx::Install_Keyboard_Hooks());
    plat::set_hook_install_fails(plat::HookKind::keyboard, false);
    // Hook installation no longer fails here, so this second false comes from the missing keywatch
    // alone.
    qx::engine_services().keywatch = nullptr;
    EXPECT_FALSE(qx::Install_Keyboard_Hooks());
}

TEST_F(KeyHooks, WindowEventsReachTheMainWindowOnlyWhenTargetAndMessageAreSet)
{
    plat::SimulatedClient client;
    ASSERT_TRUE(qx::Install_Win_Event_Hooks());
    client.activate();
    pump();
    // No target window or message ids are set yet, so the activation posts nothing.
    EXPECT_TRUE(posted_ids().empty());

    qx::Set_Win_Event_Target(main_);
    qx::Set_Foreground_Event_Message(qx::kMsgForeground);
    qx::Set_Move_Size_Event_Message(qx::kMsgMoveSize);
    plat::SimulatedClient other;
    other.activate();
    pump();
    plat::user_move_window(other.top(), {10, 10, 500, 400});
    pump();
    EXPECT_EQ(posted_ids(), (std::vector<plat::MessageId>{qx::kMsgForeground, qx::kMsgMoveSize}));
    // The foreground message carries the top window of the client that came to the front.
    EXPECT_EQ(posted_[0].wparam, other.top());
    qx::Remove_Win_Event_Hooks();
}

}  // namespace
