/*
 * Checks the scripted message box layer. With no backend installed, each message_box call is
 * recorded with its owner, text, caption and flags, and answered from a queue of preset answers.
 * When the queue is empty it falls back to the box's default button. An installed
 * MessageBoxBackend receives the calls instead until nullptr removes it.
 */
#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

namespace {

struct MessageBoxTest : ::testing::Test {
    // The recorder is shared by every test, so it is cleared on both sides. This keeps queued
    // answers and recorded calls from leaking between tests.
    void SetUp() override { plat::scripted_message_boxes().reset(); }
    void TearDown() override { plat::scripted_message_boxes().reset(); }
};

TEST_F(MessageBoxTest, RecordsEveryBoxAndAnswersFromTheQueue)
{
    auto& boxes = plat::scripted_message_boxes();
    boxes.push_answer(plat::ID_NO);
    EXPECT_EQ(plat::message_box(7, "Save?", "Quillex", plat::MB_YESNO | plat::MB_TASKMODAL), plat::ID_NO);
    // The single queued answer went to the first box, so this one gets the default of MB_OK.
    EXPECT_EQ(plat::message_box(0, "Done", "Quillex", plat::MB_OK), plat::ID_OK);
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].owner, 7u);
    EXPECT_EQ(boxes.calls()[0].text, "Save?");
    EXPECT_EQ(boxes.calls()[0].caption, "Quillex");
    EXPECT_EQ(boxes.calls()[0].flags, plat::MB_YESNO | plat::MB_TASKMODAL);
    EXPECT_EQ(boxes.calls()[1].text, "Done");
}

TEST_F(MessageBoxTest, EmptyQueueAnswersTheDefaultButton)
{
    struct Case {
        unsigned flags;
        int expected;
    } cases[] = {
        {plat::MB_OK, plat::ID_OK},
        {plat::MB_OKCANCEL, plat::ID_OK},
        {plat::MB_OKCANCEL | plat::MB_DEFBUTTON2, plat::ID_CANCEL},
        {plat::MB_YESNO | plat::MB_ICONQUESTION, plat::ID_YES},
        {plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3, plat::ID_CANCEL},
        {plat::MB_ABORTRETRYIGNORE | plat::MB_DEFBUTTON2, plat::ID_RETRY},
        {plat::MB_RETRYCANCEL, plat::ID_RETRY},
        {plat::MB_OK | plat::MB_DEFBUTTON3, plat::ID_OK},  // no third button: the first
    };
    // DEFBUTTONn picks the nth button of the set, and a number past the last button falls back to
    // the first.
    for (const auto& c : cases)
        EXPECT_EQ(plat::message_box(0, "t", "c", c.flags), c.expected) << std::hex << c.flags;
}

struct FixedBackend : plat::MessageBoxBackend {
    int show(const plat::MessageBoxCall& call) override
    {
        last = call.text;
        return plat::ID_ABORT;
    }
    std::string last;
};

TEST_F(MessageBoxTest, InstalledBackendTakesOverUntilRemoved)
{
    FixedBackend backend;
    plat::set_message_box_backend(&backend);
    EXPECT_EQ(plat::message_box(0, "x", "y", plat::MB_OK), plat::ID_ABORT);
    plat::set_message_box_backend(nullptr);
    EXPECT_EQ(backend.last, "x");
    // Calls handled by the backend are not recorded by the scripted layer.
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
    // With the backend gone, the scripted layer answers again with the default button.
    EXPECT_EQ(plat::message_box(0, "x", "y", plat::MB_OK), plat::ID_OK);
}

}  // namespace
