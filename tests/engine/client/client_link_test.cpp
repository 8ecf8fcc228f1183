#include "engine/keys/key_road_fixture.h"

#include "engine/trace.h"
#include "platform/desktop/simulated_client.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class ClientLink : public KeyRoadTest {
protected:
    void SetUp() override
    {
        KeyRoadTest::SetUp();
        plat::WindowSpec spec;
        spec.class_name = qx::kTraceWindowClass;
        trace_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam) {
            if (m == 0x81F4)
                links_.push_back(w);
            return plat::LResult{0};
        });
    }
    static void focus(const plat::SimulatedClient& c, int reason = qx::kReasonForeground)
    {
        qx::Context_Changed(reason, c.top(), c.edit());
        pump();
    }
    // The main thread reads the linked client's key state when its input is attached.
    static bool attached_to(const plat::SimulatedClient& c)
    {
        plat::note_thread_key(c.thread(), 'Q', true);
        const bool down = plat::get_key_state('Q') < 0;
        plat::note_thread_key(c.thread(), 'Q', false);
        return down;
    }
    // The monitor thread posts on its own time; nothing else posts to the main window in these tests.
    void wait_for_post()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (posted_ids().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            pump();
        }
    }

    plat::Hwnd trace_ = 0;
    std::vector<plat::WParam> links_;  // the clear-modifiers flag of each link
};

TEST_F(ClientLink, FocusingAClientInTheLowerLayoutLinksItAndClearsItsCtrlAndAlt)
{
    plat::SimulatedClient client;
    client.activate();
    pump();
    plat::note_thread_key(client.thread(), plat::kVkControl, true);
    plat::note_thread_key(client.thread(), plat::kVkAlt, true);
    focus(client);
    EXPECT_TRUE(qx::Client_Linked());
    EXPECT_EQ(qx::Linked_Client_Thread(), client.thread());
    EXPECT_TRUE(attached_to(client));
    const auto keys = plat::thread_key_state(client.thread());
    EXPECT_EQ(keys[plat::kVkControl], 0);
    EXPECT_EQ(keys[plat::kVkAlt], 0);
    EXPECT_EQ(links_, (std::vector<plat::WParam>{1}));
}

TEST_F(ClientLink, FullScreenHasNoLink)
{
    layout_ = qx::kFullScreenLayout;
    plat::SimulatedClient client;
    client.activate();
    focus(client);
    EXPECT_FALSE(qx::Client_Linked());
}

TEST_F(ClientLink, AConsoleIsLinkedWithoutAttachmentOrMonitoring)
{
    ASSERT_TRUE(qx::Start_Link_Monitor(main_));
    plat::SimulatedClient console(plat::SimulatedClient::console());
    console.activate();
    focus(console);
    EXPECT_TRUE(qx::Client_Linked());
    EXPECT_EQ(qx::Linked_Client_Thread(), 0u);
    EXPECT_FALSE(attached_to(console));
    plat::end_thread(console.thread());
    // Nothing watches the console's thread: the monitor posts nothing (it is stopped and joined first).
    qx::Stop_Link_Monitor();
    pump();
    EXPECT_TRUE(posted_ids().empty());
}

TEST_F(ClientLink, AFocusChangeInsideTheLinkedThreadKeepsTheLink)
{
    plat::SimulatedClient client;
    client.activate();
    focus(client);
    ASSERT_EQ(links_.size(), 1u);
    qx::Context_Changed(qx::kReasonFocus, client.top(), client.top());
    pump();
    EXPECT_TRUE(qx::Client_Linked());
    EXPECT_EQ(links_.size(), 1u);

    // Another program's thread: unlinked and linked again, with the modifiers cleared (another root).
    plat::SimulatedClient other;
    other.activate();
    focus(other);
    EXPECT_EQ(qx::Linked_Client_Thread(), other.thread());
    EXPECT_EQ(links_, (std::vector<plat::WParam>{1, 1}));
    EXPECT_TRUE(attached_to(other));
    EXPECT_FALSE(attached_to(client));
}

TEST_F(ClientLink, TheEndOfTheClientsThreadPostsToTheMainWindow)
{
    ASSERT_TRUE(qx::Start_Link_Monitor(main_));
    auto client = std::make_unique<plat::SimulatedClient>();
    client->activate();
    focus(*client);
    ASSERT_TRUE(qx::Client_Linked());
    client.reset();  // ends the program's thread
    wait_for_post();
    EXPECT_EQ(posted_ids(), (std::vector<plat::MessageId>{qx::kMsgClientThreadEnded}));
    EXPECT_TRUE(qx::Linked_Client_Gone());
    qx::Check_Linked_Client();
    EXPECT_FALSE(qx::Client_Linked());
}

// Moving to another client unlinks the first and links the second at once: the monitor sees the end of the
// first watch and the beginning of the second together, and must still watch the second.
TEST_F(ClientLink, AClientLinkedRightAfterAnotherIsWatched)
{
    ASSERT_TRUE(qx::Start_Link_Monitor(main_));
    plat::SimulatedClient first;
    first.activate();
    focus(first);
    auto second = std::make_unique<plat::SimulatedClient>();
    second->activate();
    focus(*second);
    ASSERT_EQ(qx::Linked_Client_Thread(), second->thread());
    second.reset();
    wait_for_post();
    EXPECT_EQ(posted_ids(), (std::vector<plat::MessageId>{qx::kMsgClientThreadEnded}));
}

TEST_F(ClientLink, StopBeginAndEndInAnyOrderNeverHang)
{
    plat::SimulatedClient client;
    const plat::ThreadId thread = client.thread();
    std::vector<int> steps = {0, 1, 2};  // begin, end, begin of an ended thread
    do {
        ASSERT_TRUE(qx::Start_Link_Monitor(main_));
        for (int step : steps) {
            if (step == 0)
                qx::Monitor_Client_Thread(thread);
            else if (step == 1)
                qx::End_Client_Monitor();
            else
                qx::Monitor_Client_Thread(0xFFFF0);  // no such thread: nothing is watched
        }
        qx::Stop_Link_Monitor();  // joins the thread
        EXPECT_FALSE(qx::Link_Monitor_Running());
    } while (std::next_permutation(steps.begin(), steps.end()));
    // Stop before anything else, and a stop signalled twice.
    ASSERT_TRUE(qx::Start_Link_Monitor(main_));
    qx::Stop_Link_Monitor();
    qx::Stop_Link_Monitor();
}

}  // namespace
