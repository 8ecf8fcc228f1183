#include "engine/keys/input_queue.h"

#include "core/preferences.h"
#include "engine/expansion/command_text.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace qx;

namespace {

// A fresh queue whose world is what the test says: the keys the user holds, CapsLock, the client's kind.
class InputQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::set_keyboard_layout(plat::LayoutId::us);
        reset_input_queue();
        InputQueueContext& c = input_queue().context;
        c.key_physically_down = [this](int vk) { return held.count(vk) > 0; };
        c.caps_lock_on = [this] { return caps_lock; };
        c.console_client = [this] { return console; };
        c.brasilian = [this] { return brasilian; };
    }
    void TearDown() override { reset_input_queue(); }

    // The queued records of every block in use, written "+vk" for a key down and "-vk" for a key up.
    std::string queued() const
    {
        std::string out;
        const InputQueue& q = input_queue();
        for (int b = 0; b < q.current_block; ++b) {
            for (const plat::Input& r : q.blocks[b]) {
                if (!out.empty())
                    out += ' ';
                out += (r.ki.flags & plat::KEYEVENTF_KEYUP ? "-" : "+") + std::to_string(r.ki.vk);
            }
        }
        return out;
    }

    static CommandRecord tag(const std::string& text)
    {
        std::size_t pos = 0;
        CommandRecord record;
        EXPECT_TRUE(Next_Command(text, pos, record));
        return record;
    }

    std::set<int> held;
    bool caps_lock = false;
    bool console = false;
    bool brasilian = false;
};

}  // namespace

TEST_F(InputQueueTest, CharactersBecomeKeysOrAltNumpad)
{
    struct Case {
        const char* text;
        bool console;
        bool brasilian;
        const char* keys;
    } cases[] = {
        {"a", false, false, "+65 -65"},
        {"A", false, false, "+16 +65 -65 -16"},
        {"\r\t", false, false, "+13 -13 +9 -9"},
        {"\xE9", false, false, "+18 +96 -96 +98 -98 +99 -99 +99 -99 -18"},  // Alt 0233
        {"\xE9", true, false, "+18 +97 -97 +99 -99 +96 -96 -18"},           // OEM 130 for a console
        {"\"", false, false, "+16 +222 -222 -16"},
        {"\"", false, true, "+18 +96 -96 +96 -96 +99 -99 +100 -100 -18"},  // Alt 0034
        {"\x01", false, false, "+17 +65 -65 -17"},                         // Ctrl+A types code 1
        {"\x1E", false, false, "+18 +96 -96 +96 -96 +99 -99 +96 -96 -18"},  // no key: Alt 0030
    };
    for (const Case& c : cases) {
        reset_input_queue();
        SetUp();
        console = c.console;
        brasilian = c.brasilian;
        Type_Text(c.text);
        EXPECT_EQ(queued(), c.keys) << c.text << " console " << c.console;
    }
}

TEST_F(InputQueueTest, EveryRecordIsMarkedAsTheProgramsOwn)
{
    Type_Text("a");
    Type_Left();
    const std::vector<plat::Input>& block = input_queue().blocks[0];
    ASSERT_EQ(block.size(), 4u);
    for (const plat::Input& r : block) {
        EXPECT_EQ(r.type, plat::INPUT_KEYBOARD);
        EXPECT_EQ(r.ki.extra_info, 1964u);
        EXPECT_EQ(r.ki.time, 0u);
        EXPECT_EQ(r.ki.scan, plat::map_virtual_key(r.ki.vk, plat::kMapVkToVsc));
    }
    EXPECT_EQ(block[0].ki.flags, 0u);
    EXPECT_EQ(block[1].ki.flags, plat::KEYEVENTF_KEYUP);
    EXPECT_EQ(block[2].ki.flags, plat::KEYEVENTF_EXTENDEDKEY);  // the arrows are extended keys
    EXPECT_EQ(block[3].ki.flags, plat::KEYEVENTF_EXTENDEDKEY | plat::KEYEVENTF_KEYUP);
}

TEST_F(InputQueueTest, KeyCombinationsAndFixedSequences)
{
    struct Case {
        const char* what;
        std::function<void()> type;
        const char* keys;
    } cases[] = {
        {"{Ctrl Alt Delete}", [] { Type_Key_Combination(tag("{Ctrl Alt Delete}")); }, "+17 +18 +46 -46 -17 -18"},
        {"{Shift Ctrl WinL F5}", [] { Type_Key_Combination(tag("{Shift Ctrl WinL F5}")); },
         "+16 +17 +91 +116 -116 -16 -17 -91"},
        {"{Ctrl C}", [] { Type_Key_Combination(tag("{Ctrl C}")); }, "+17 +67 -67 -17"},
        {"{Wait Tab}", [] { Type_Key_Combination(tag("{Wait Tab}1{/Wait}")); }, "+9 -9"},
        {"backspaces", [] { Type_Backspaces(2); }, "+8 -8 +8 -8"},
        {"delete word", [] { Type_Delete_Previous_Word(); }, "+17 +16 +37 -37 -16 -17 +8 -8"},
        {"ctrl c v a", [] { Type_Ctrl_C(); Type_Ctrl_V(); Type_Ctrl_A(); },
         "+17 +67 -67 -17 +17 +86 -86 -17 +17 +65 -65 -17"},
        {"shift insert", [] { Type_Shift_Insert(); }, "+16 +45 -45 -16"},
    };
    for (const Case& c : cases) {
        reset_input_queue();
        SetUp();
        c.type();
        EXPECT_EQ(queued(), c.keys) << c.what;
    }
}

// An expansion types the same whatever the user holds: held modifiers and CapsLock are let go before the
// first key and given back at the end.
TEST_F(InputQueueTest, HeldModifiersAreReleasedFirstAndRestoredAtTheEnd)
{
    held = {plat::kVkLeftShift, plat::kVkRightControl, plat::kVkLeftAlt};
    caps_lock = true;
    Type_Text("ab");
    EXPECT_EQ(queued(), "+20 -20 -160 -163 -164 +65 -65 +66 -66");
    Queue_Restoring_Keys();
    EXPECT_EQ(input_queue().current_block, 2);
    EXPECT_EQ(queued(), "+20 -20 -160 -163 -164 +65 -65 +66 -66 +20 -20 +160");

    // Ctrl comes back only when asked, and only once.
    Clear_Input_Queue();
    Set_Restore_Ctrl();
    Type_Text("a");
    Queue_Restoring_Keys();
    EXPECT_EQ(queued(), "+20 -20 -160 -163 -164 +65 -65 +20 -20 +160 +163");
    Clear_Input_Queue();
    Type_Text("a");
    Queue_Restoring_Keys();
    EXPECT_EQ(queued(), "+20 -20 -160 -163 -164 +65 -65 +20 -20 +160");
}

// A Shift the user pressed while the output was being made is held back with the keys typed meanwhile and goes
// down again among them: the end of the output gives back only what its start let go.
TEST_F(InputQueueTest, AShiftPressedDuringTheOutputIsNotPressedAgainAtItsEnd)
{
    Type_Text("a");
    held = {plat::kVkLeftShift};
    Queue_Restoring_Keys();
    EXPECT_EQ(queued(), "+65 -65");
}

// 1100 lower-case letters: a block takes 1014 records, since a letter would find fewer than 10 free slots
// after that; with their markers the blocks go out as 1015, 1015 and 173 events.
TEST_F(InputQueueTest, BlocksKeepEachCharacterWholeAndEndWithAlternatingMarkers)
{
    Type_Text(std::string(1100, 'x'));
    ASSERT_EQ(input_queue().current_block, 3);
    std::vector<std::size_t> sizes;
    std::vector<std::uint32_t> marker_flags;
    for (int b = 1; b <= 3; ++b) {
        const std::vector<plat::Input>& sent = Seal_Block(b);
        sizes.push_back(sent.size());
        const plat::Input& marker = sent.back();
        EXPECT_EQ(marker.ki.vk, plat::kVkMarker);
        EXPECT_EQ(marker.ki.extra_info, 1964u);
        marker_flags.push_back(marker.ki.flags);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1015, 1015, 173}));
    EXPECT_EQ(marker_flags, (std::vector<std::uint32_t>{0, plat::KEYEVENTF_KEYUP, 0}));
    // The alternation runs on across outputs and through the synchronisation marker.
    EXPECT_EQ(Next_Marker().ki.flags, plat::KEYEVENTF_KEYUP);
    Clear_Input_Queue();
    EXPECT_TRUE(Input_Idle());
    Type_Text("y");
    EXPECT_EQ(Seal_Block(1).back().ki.flags, 0u);
}

TEST_F(InputQueueTest, AnEmptyBlockGoesOutWithoutAMarker)
{
    Type_Text("a");
    Queue_Restoring_Keys();  // nothing held: an empty block
    EXPECT_TRUE(Seal_Block(2).empty());
    EXPECT_TRUE(Seal_Block(3).empty());
    EXPECT_EQ(Seal_Block(1).back().ki.flags, 0u);  // the marker was not spent on the empty block
}

TEST_F(InputQueueTest, ACombinationStartsANewBlockWhenFewerThan50SlotsAreFree)
{
    Type_Text(std::string(487, 'x'));  // 974 records: 49 slots left
    Type_Key_Combination(tag("{Ctrl Alt Delete}"));
    ASSERT_EQ(input_queue().current_block, 2);
    EXPECT_EQ(input_queue().blocks[0].size(), 974u);
    EXPECT_EQ(input_queue().blocks[1].size(), 6u);
}

// A prepared text of 32003 characters of ten records each needs 314 blocks: the table grows for them.
TEST_F(InputQueueTest, TheBlockTableGrowsBeyond256Blocks)
{
    Type_Text(std::string(32003, '\xE9'));
    const InputQueue& q = input_queue();
    ASSERT_EQ(q.current_block, 314);
    std::size_t total = 0;
    for (int b = 0; b < q.current_block; ++b) {
        EXPECT_LE(q.blocks[b].size(), 1023u);
        EXPECT_EQ(q.blocks[b].size() % 10, 0u) << "block " << b + 1 << " splits a character";
        total += q.blocks[b].size();
    }
    EXPECT_EQ(total, 320030u);
}

// Left unset, the queue's questions are answered from the program's own state, so the engine need not wire
// each one: here the "Brasilian" option of the preferences decides how a double quote is typed.
TEST(InputQueueDefaults, UnsetQuestionsReadTheProgramsPreferences)
{
    plat::set_keyboard_layout(plat::LayoutId::us);
    reset_preferences();
    reset_input_queue();
    input_queue().context.key_physically_down = [](int) { return false; };
    Type_Text("\"");
    EXPECT_EQ(input_queue().blocks[0].front().ki.vk, plat::kVkShift);

    reset_input_queue();
    input_queue().context.key_physically_down = [](int) { return false; };
    preferences().brasilian = true;
    Type_Text("\"");
    EXPECT_EQ(input_queue().blocks[0].front().ki.vk, plat::kVkAlt);  // Alt 0034
    reset_preferences();
    reset_input_queue();
}

// The keyboard switched to another layout while the program runs: the next characters take their new keys.
TEST_F(InputQueueTest, ALayoutSwitchMovesTheCharactersKeys)
{
    Type_Text("/z");
    EXPECT_EQ(queued(), "+191 -191 +90 -90");
    plat::LayoutTable german;
    german.chars['7'] = {'7', '/', 0, 0, '7', '/', 0, 0};
    german.chars['Z'] = {'z', 'Z', 0, 0, 'Z', 'z', 0, 0};
    plat::set_keyboard_layout(german);
    Type_Text("/z");
    EXPECT_EQ(queued(), "+191 -191 +90 -90 +16 +55 -55 -16 +90 -90");
    plat::set_keyboard_layout(plat::LayoutId::us);
}
