// The queued records, sent block by block, reach a client as the text that was queued.
#include "engine/keys/input_queue.h"

#include "platform/desktop/simulated_client.h"
#include "platform/desktop_fixture.h"
#include "platform/input/keyboard_state.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

class InputQueueClientTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        reset_input_queue();
    }
    void TearDown() override
    {
        reset_input_queue();
        DesktopTest::TearDown();
    }
    static void send_all()
    {
        for (int b = 1; b <= input_queue().current_block; ++b) {
            const std::vector<plat::Input>& block = Seal_Block(b);
            if (!block.empty())
                plat::send_input(block);
            pump();
        }
        Clear_Input_Queue();
    }
};

}  // namespace

TEST_F(InputQueueClientTest, TextArrivesWhole)
{
    plat::SimulatedClient client;
    client.activate();
    const std::string text = "Caf\xE9 au lait, 100% {sure}!\r~\xB6";
    Type_Text(text);
    send_all();
    EXPECT_EQ(client.text(), "Caf\xE9 au lait, 100% {sure}!\r\n~\xB6");
}

TEST_F(InputQueueClientTest, AConsoleGetsTheOemCode)
{
    plat::SimulatedClient client(plat::SimulatedClient::console());
    client.activate();
    input_queue().context.console_client = [] { return true; };
    Type_Text("\xE9t\xE9");
    send_all();
    EXPECT_EQ(client.text(), "\xE9t\xE9");
}

// The user holds Shift while the expansion goes out: it is typed without Shift, and Shift is down again after.
TEST_F(InputQueueClientTest, AHeldShiftDoesNotChangeTheText)
{
    plat::SimulatedClient client;
    client.activate();
    plat::hardware::key_down(plat::kVkShift);
    pump();
    Type_Text("abc");
    Queue_Restoring_Keys();
    send_all();
    EXPECT_EQ(client.text(), "abc");
    EXPECT_LT(plat::get_async_key_state(plat::kVkLeftShift), 0);
}
