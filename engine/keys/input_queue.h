#pragma once
// The keystroke queue: characters, keys and key combinations turned into keyboard input records, collected
// in blocks that go out with one send_input call each. Every block is ended by a marker event when it is
// sent, so the program learns when the client's thread has taken the block before it sends the next one.
//
// - A block holds at most 1023 key records; the marker takes the 1024th slot. Blocks are numbered from 1
//   and stay allocated for later outputs; the table grows as a long output needs (a prepared text of 32003
//   characters can need up to 320,000 records).
// - The records of one character never straddle two blocks (Ensure_Input_Room).
// - Before the first record of a queue the modifiers the user holds are released (and CapsLock turned off),
//   so an expansion types the same whatever the user is holding; Queue_Restoring_Keys presses Shift (and
//   Ctrl after Set_Restore_Ctrl) again at the end, those it let go only.
// - Markers alternate key down and key up over the whole run of the program, starting with a key down.
#include "engine/expansion/command_text.h"
#include "platform/input/input.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace qx {

constexpr int kBlockKeyRecords = 1023;

// What the queue needs to know about the world, as callbacks a test may fill. Left empty, each reads the
// program's own state: the platform's physical key state, the keyboard snapshot, the client context and the
// [Special Keys] preferences.
struct InputQueueContext {
    std::function<bool(int vk)> key_physically_down;  // default: the asynchronous key state
    std::function<bool()> caps_lock_on;                // default: the program's keyboard snapshot
    std::function<bool()> console_client;              // default: the client context's console flag
    std::function<bool()> brasilian;                   // default: the [Special Keys] "Brasilian" option
};

struct InputQueue {
    std::vector<std::vector<plat::Input>> blocks;  // allocated blocks; 1 to current_block are in use
    int current_block = 0;                         // 0: the queue is empty
    bool marker_down_next = true;
    bool held_shift = false, held_ctrl = false, held_alt = false, held_left_win = false, held_right_win = false;
    bool restore_ctrl = false;
    std::vector<int> released;  // the modifiers let go before the queue's first record, the ones given back
    bool tables_filled = false;
    std::uint64_t tables_layout = 0;  // the keyboard layout's generation the key tables were made for
    unsigned char scan_codes[256] = {};
    bool scan_extended[256] = {};
    int key_scans[256] = {};
    InputQueueContext context;
};

// The queue of the program; reset_input_queue gives tests a fresh one (with default context).
InputQueue& input_queue();
void reset_input_queue();

// Queue building.
void Key_Down(int vk);
void Key_Up(int vk);
void Press_Key(int vk);  // Shift, Ctrl, Alt and the Windows keys only go down: they are released later
void Ensure_Input_Room(int records);
void Type_Char(unsigned char character);
void Type_Text(std::string_view text);
void Type_Backspaces(int count);
void Type_Key_Combination(const CommandRecord& record);
void Type_Delete_Previous_Word();
void Type_Ctrl_C();
void Type_Ctrl_V();
void Type_Ctrl_A();
void Type_Shift_Insert();
void Type_Left();
void Set_Restore_Ctrl();

// Starts a block at the end of the queue with the keys that give the user back what was released: CapsLock
// when it was on, the Shift keys let go and still held, and such Ctrl keys after Set_Restore_Ctrl (once).
void Queue_Restoring_Keys();

// No block in use.
bool Input_Idle();
// Empties the queue; its blocks stay allocated.
void Clear_Input_Queue();
// The records of block `number` (1 to the current block) with its marker appended, ready for send_input;
// empty for an empty block, which is skipped without a marker.
const std::vector<plat::Input>& Seal_Block(int number);
// The next marker record on its own (for the synchronisation wait); it takes its turn of down and up.
plat::Input Next_Marker();

}  // namespace qx
