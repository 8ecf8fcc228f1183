/*
 * Tests of the input playback, which sends queued records to the platform block by block and ends
 * when they come back or a watchdog on the test clock gives up. SetUp resets the queue and the
 * playback, routes Keywatch's block message to On_Keywatch_Message, and wraps the sender and the
 * done callback so that each call's record count and each ending are recorded. run_with installs
 * the hooks and links a simulated client; tests that skip it have no hook answering blocks, so
 * heartbeats and the clock alone decide when their playback ends.
 */
#include "key_road_fixture.h"

#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input_driver.h"
#include "platform/input/vk.h"

namespace {

class InputPlayback : public KeyRoadTest {
protected:
    void SetUp() override
    {
        KeyRoadTest::SetUp();
        qx::reset_input_queue();
        qx::reset_input_playback();
        // The main window hands Keywatch's block message to the playback.
        plat::set_window_proc(main_, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            // Other user messages are kept in posted_ so that a test can inspect what the main
            // window received.
            if (m == qx::kMsgKeywatchBlock)
                qx::On_Keywatch_Message();
            else if (m >= plat::WM_USER)
                posted_.push_back(plat::Message{main_, m, w, l});
            return plat::LResult{0};
        });
        // The sender is wrapped, not replaced: the size goes into calls_sizes_ and the platform's
        // result is returned unchanged.
        qx::Set_Input_Sender([this](const std::vector<plat::Input>& records) {
            calls_sizes_.push_back(records.size());
            return plat::send_input(records);
        });
        qx::Set_Input_Done_Callback([this] { ++done_; });
    }
    void TearDown() override
    {
        qx::reset_input_playback();
        qx::reset_input_queue();
        KeyRoadTest::TearDown();
    }
    // The program as it runs: its hooks, Keywatch told of the main window, the client linked.
    void run_with(plat::SimulatedClient& client)
    {
        libs_.keywatch.SetQuillexContext(main_, qx::kMsgKeywatchBlock, 0);
        ASSERT_TRUE(qx::Install_Keyboard_Hooks());
        client.activate();
        pump();
        // A foreground change onto the client links it; calls_ is then cleared so that only what
        // reaches the engine after linking is checked.
        qx::Context_Changed(qx::kReasonForeground, client.top(), client.edit());
        ASSERT_TRUE(qx::Client_Linked());
        calls_.clear();
    }

    std::vector<std::size_t> calls_sizes_;
    int done_ = 0;
};

TEST_F(InputPlayback, ALongTextGoesOutInBlocksAndArrivesWhole)
{
    plat::SimulatedClient client;
    run_with(client);
    std::string text;
    for (int i = 0; i < 1100; ++i)
        text += static_cast<char>('a' + i % 26);
    qx::Type_Text(text);
    qx::Start_Input_Playback();
    pump();
    // Each letter takes two records and a block holds 1014 plus its marker: 1015, 1015, then 1100
    // * 2 - 2028 = 172 records plus a marker, 173.
    EXPECT_EQ(calls_sizes_, (std::vector<std::size_t>{1015, 1015, 173}));
    EXPECT_EQ(client.text(), text);
    EXPECT_FALSE(qx::Input_Active());
    EXPECT_TRUE(qx::Input_Idle());
    EXPECT_EQ(done_, 1);
    EXPECT_TRUE(calls_.empty()) << "the program's own keys never reach the engine";
}

TEST_F(InputPlayback, ACharacterAbove127IsTypedWithAltAndTheNumericPad)
{
    plat::SimulatedClient client;
    run_with(client);
    qx::Type_Char(0xE9);
    qx::Start_Input_Playback();
    pump();
    EXPECT_EQ(client.text(), "\xE9");
    std::vector<int> keys;
    for (const auto& m : client.messages())
        if ((m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN) && m.wparam != plat::kVkMarker)
            keys.push_back(static_cast<int>(m.wparam));
    const int n0 = plat::kVkNumpad0;
    // 0xE9 is 233, so Alt stays down while numpad 0, 2, 3, 3 are pressed; the block markers are
    // filtered out above.
    EXPECT_EQ(keys, (std::vector<int>{plat::kVkAlt, n0 + 0, n0 + 2, n0 + 3, n0 + 3}));
}

TEST_F(InputPlayback, KeysTheUserTypesDuringAPlaybackAreHeldBack)
{
    plat::SimulatedClient client;
    run_with(client);
    qx::Type_Text("ab");
    qx::Start_Input_Playback();
    plat::hardware::press('X');
    pump();
    EXPECT_EQ(client.text(), "ab");
    // 'X' is vk 88: both its down and its up are deferred rather than reaching the client during
    // the playback.
    EXPECT_EQ(calls_, (std::vector<std::string>{"defer 88", "defer 88 up"}));
}

TEST_F(InputPlayback, WithoutAHeartbeatTheWatchdogEndsThePlaybackAtItsFirstTick)
{
    // No Keywatch hook: the first block is never answered and no own event passes the program's hook.
    qx::Type_Text("abc");
    qx::Start_Input_Playback();
    pump();
    ASSERT_EQ(calls_sizes_.size(), 1u);
    ASSERT_TRUE(qx::Input_Active());
    // With no heartbeat since the start, 599 ms is still short of the first tick and 600 ms ends
    // the playback, which resets the engine and calls done once.
    clock_.advance(599);
    pump();
    EXPECT_TRUE(qx::Input_Active());
    EXPECT_EQ(done_, 0);
    clock_.advance(1);
    pump();
    EXPECT_FALSE(qx::Input_Active());
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(qx::Input_Idle());
}

TEST_F(InputPlayback, ARecentHeartbeatKeepsThePlaybackAlive)
{
    qx::Type_Text("abc");
    qx::Start_Input_Playback();
    pump();
    clock_.advance(200);
    libs_.keywatch.Heartbeat();
    // The heartbeat at 200 ms makes the tick at 600 ms see only 400 ms of silence; 600 ms more
    // without one ends it.
    clock_.advance(400);  // first tick: 400 ms since the heartbeat
    pump();
    EXPECT_TRUE(qx::Input_Active());
    clock_.advance(600);
    pump();
    EXPECT_FALSE(qx::Input_Active());
}

// A driver whose keys come back through a server allows them longer: a gap of a second is no stall, five are.
TEST_F(InputPlayback, TheDriversEchoAllowanceStretchesTheWatchdog)
{
    // With 5000 ms allowed, 1200 ms and then 4800 ms after a heartbeat do not end the playback,
    // but 5400 ms does.
    plat::set_echo_allowance_ms(5000);
    qx::Type_Text("abc");
    qx::Start_Input_Playback();
    pump();
    clock_.advance(1200);
    pump();
    EXPECT_TRUE(qx::Input_Active());
    libs_.keywatch.Heartbeat();
    clock_.advance(4800);
    pump();
    EXPECT_TRUE(qx::Input_Active()) << "4.8 s since the last key came back";
    clock_.advance(600);
    pump();
    EXPECT_FALSE(qx::Input_Active());
    EXPECT_EQ(done_, 1);
}

// The watchdog reads the heartbeat that the program's own events beat as they pass its keyboard hook.
TEST_F(InputPlayback, TheProgramsOwnKeysPassingItsHookKeepThePlaybackAlive)
{
    libs_.keywatch.SetQuillexContext(0, 0, 0);  // no block is ever answered
    ASSERT_TRUE(qx::Install_Keyboard_Hooks());
    qx::Type_Text("abc");
    qx::Start_Input_Playback();
    pump();
    clock_.advance(400);
    plat::Input own;
    own.type = plat::INPUT_KEYBOARD;
    own.ki.vk = plat::kVkMarker;
    // The own-input extra info lets the program's hook recognise this event and beat the
    // heartbeat, even though no block is answered.
    own.ki.extra_info = plat::kOwnInputExtraInfo;
    plat::send_input({own});
    pump();
    clock_.advance(200);  // first tick: 200 ms since that key passed
    pump();
    EXPECT_TRUE(qx::Input_Active());
    clock_.advance(600);
    pump();
    EXPECT_FALSE(qx::Input_Active());
}

TEST_F(InputPlayback, TheSyncMarkerEndsWhenAnsweredOrAtItsFirstTick)
{
    plat::SimulatedClient client;
    run_with(client);
    qx::Send_Sync_Marker();
    EXPECT_EQ(calls_sizes_, (std::vector<std::size_t>{1}));
    pump();
    EXPECT_EQ(done_, 1);

    // Unanswered (Keywatch gone): 10 s.
    libs_.keywatch.UninstallKeyboardHook();
    qx::Set_Input_Done_Callback([this] { ++done_; });
    qx::Send_Sync_Marker();
    pump();
    // An unanswered sync marker lasts 10 s: 9999 ms keeps it active, the next millisecond ends it
    // and done reaches 2.
    clock_.advance(9999);
    pump();
    EXPECT_TRUE(qx::Input_Active());
    clock_.advance(1);
    pump();
    EXPECT_FALSE(qx::Input_Active());
    EXPECT_EQ(done_, 2);
}

TEST_F(InputPlayback, TheWaitTimerRunsTheNextStepOnce)
{
    int steps = 0;
    qx::engine_services().next_output_step = [&steps] { ++steps; };
    // The second 50 ms must not run the step again: the timer fires once.
    ASSERT_TRUE(qx::Start_Wait_Timer(50));
    clock_.advance(50);
    pump();
    clock_.advance(50);
    pump();
    EXPECT_EQ(steps, 1);
}

}  // namespace
