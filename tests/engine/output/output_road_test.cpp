// The output engine on the real road: the keystroke playback sends its input through the hook library into a
// linked simulated client, the hook holds the user's keys back meanwhile, and Esc cancels.
#include "engine/keys/key_road_fixture.h"

#include <algorithm>

#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "engine/output/output_engine.h"
#include "engine/output/output_wiring.h"
#include "engine/trace.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/vk.h"

namespace {

namespace hw = plat::hardware;

class OutputRoad : public KeyRoadTest {
protected:
    void SetUp() override
    {
        KeyRoadTest::SetUp();
        qx::reset_input_queue();
        qx::reset_input_playback();
        qx::reset_output_engine();
        // The main window's part: the output's step and Keywatch's block message.
        plat::set_window_proc(main_, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
            if (qx::Output_Main_Window_Message(m))
                return plat::LResult{0};
            if (m == qx::kMsgKeywatchBlock)
                qx::On_Keywatch_Message();
            else if (m >= plat::WM_USER)
                posted_.push_back(plat::Message{main_, m, w, l});
            return plat::LResult{0};
        });
        qx::Connect_Output_Engine(main_);
        qx::Set_Input_Sender([this](const std::vector<plat::Input>& records) {
            ++sends_;
            return plat::send_input(records);
        });
        client_ptr_ = std::make_unique<plat::SimulatedClient>();
        libs_.keywatch.SetQuillexContext(main_, qx::kMsgKeywatchBlock, 0);
        ASSERT_TRUE(qx::Install_Keyboard_Hooks());
        client().activate();
        pump();
        qx::Context_Changed(qx::kReasonForeground, client().top(), client().edit());
        ASSERT_TRUE(qx::Client_Linked());
        calls_.clear();
    }
    void TearDown() override
    {
        qx::reset_output_engine();
        qx::reset_input_playback();
        qx::reset_input_queue();
        client_ptr_.reset();
        KeyRoadTest::TearDown();
    }

    std::unique_ptr<plat::SimulatedClient> client_ptr_;
    plat::SimulatedClient& client() { return *client_ptr_; }
    int sends_ = 0;
};

TEST_F(OutputRoad, CommandTextIsPlayedBackAndWaitsOnTheClock)
{
    qx::Output_Command_Text(0, "Dear{Tab}Sir{Wait}500{/Wait}x");
    pump();
    EXPECT_EQ(client().text(), "Dear\tSir");
    EXPECT_TRUE(qx::Output_Busy());
    EXPECT_GT(sends_, 0) << "the text went out through the playback";
    clock_.advance(499);
    pump();
    EXPECT_EQ(client().text(), "Dear\tSir");
    clock_.advance(1);
    pump();
    EXPECT_EQ(client().text(), "Dear\tSirx");
    EXPECT_FALSE(qx::Output_Busy());
    EXPECT_FALSE(qx::Input_Active());
    EXPECT_TRUE(calls_.empty()) << "the program's own keys never reach the engine";
}

TEST_F(OutputRoad, KeysTypedDuringTheOutputArriveAfterItInOrder)
{
    qx::Output_Command_Text(0, "ab{Wait}100{/Wait}cd");
    pump();
    hw::press('X');
    hw::press('Y');
    pump();
    EXPECT_EQ(client().text(), "ab");
    clock_.advance(100);
    pump();
    EXPECT_EQ(client().text(), "abcdxy");
    // The replayed keys are the user's own: the engine sees them as typed, as it does the next key.
    hw::press('Z');
    pump();
    EXPECT_EQ(client().text(), "abcdxyz");
    EXPECT_EQ(calls_, (std::vector<std::string>{"typed x", "typed y", "typed z"}));
}

TEST_F(OutputRoad, EscapeDuringTheOutputCancelsTheRest)
{
    qx::Output_Command_Text(0, "ab{Wait}100{/Wait}cd");
    pump();
    hw::press(plat::kVkEscape);
    pump();
    EXPECT_FALSE(qx::Output_Busy());
    EXPECT_EQ(calls_, (std::vector<std::string>{"reset"}));
    clock_.advance(100);
    pump();
    EXPECT_EQ(client().text(), "ab");
    hw::press('Z');
    pump();
    EXPECT_EQ(client().text(), "abz");
}

// A text long enough for several blocks: Esc after the first block reached the client sends no other.
TEST_F(OutputRoad, EscapeDuringALongTypedTextSendsNoFurtherBlock)
{
    plat::WindowSpec spec;
    spec.class_name = qx::kTraceWindowClass;
    int timeouts = 0;
    const plat::Hwnd trace = plat::create_window(spec, [&](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
        timeouts += m == qx::kTracePlaybackTimeout;
        return plat::LResult{0};
    });
    const std::string text(3000, 'k');
    qx::Output_Text_By_Method(0, text);
    for (int i = 0; i < 50 && client().text().empty(); ++i)
        plat::process_pending();
    ASSERT_FALSE(client().text().empty());
    hw::press(plat::kVkEscape);
    pump();
    EXPECT_FALSE(qx::Output_Busy());
    EXPECT_FALSE(qx::Input_Active());
    const std::size_t typed = client().text().size();
    EXPECT_LT(typed, text.size());
    EXPECT_EQ(timeouts, 1) << "the playback is ended as the watchdog ends it, trace included";
    hw::press('Z');
    pump();
    EXPECT_EQ(client().text(), std::string(typed, 'k') + "z");
    plat::destroy_window(trace);
}

// Alt+'=' in the client: its selection is copied, then the main window is asked to add it as an entry.
TEST_F(OutputRoad, AltEqualsCopiesTheSelectionThenAsksForTheEntry)
{
    client().set_text("pick me");
    hw::key_down(plat::kVkControl);
    hw::key_down(plat::kVkShift);
    hw::press(plat::kVkLeft);
    hw::key_up(plat::kVkShift);
    hw::key_up(plat::kVkControl);
    pump();
    ASSERT_EQ(client().selected_text(), "me");
    plat::set_clipboard_snapshot({{plat::CF_TEXT, "old"}});
    hw::key_down(plat::kVkAlt);
    pump();
    hw::press(plat::kVkOemPlus);
    pump();
    hw::key_up(plat::kVkAlt);
    pump();
    EXPECT_EQ(plat::clipboard_snapshot()[plat::CF_TEXT], "me");
    const std::vector<plat::MessageId> ids = posted_ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), qx::kMsgAddEntryFromClipboard), 1);
    EXPECT_FALSE(qx::Output_Busy());
    EXPECT_EQ(client().text(), "pick me");
}

TEST_F(OutputRoad, ASynchronisedStepWaitsForTheClientToTakeTheInput)
{
    // Paste first needs the queued erasing to be taken; the playback's completion continues the output.
    client().set_text("abcxyz");
    qx::Output_Paste_Text(3, "Hello");
    pump();
    EXPECT_EQ(client().text(), "abcHello");
    EXPECT_FALSE(qx::Output_Busy());
    EXPECT_FALSE(qx::Input_Active());
}

}  // namespace
