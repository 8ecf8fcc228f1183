#include "engine/keys/input_queue.h"

#include "engine/client/client_context.h"
#include "engine/expansion/command_table.h"
#include "engine/keys/keyboard_snapshot.h"
#include "core/preferences.h"
#include "platform/input/input_driver.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/keyboard_state.h"
#include "platform/input/vk.h"
#include "platform/text/oem_codepage.h"

#include <algorithm>

namespace qx {

namespace {

InputQueue& queue_object()
{
    static InputQueue queue;
    return queue;
}

const std::vector<plat::Input> kNoRecords;

bool is_held_modifier(int vk)
{
    return vk == plat::kVkShift || vk == plat::kVkControl || vk == plat::kVkAlt || vk == plat::kVkLeftWin ||
           vk == plat::kVkRightWin;
}

// Keys that the system reports as extended whatever the scan table says.
bool is_extended_key(int vk)
{
    return (vk >= 33 && vk <= 40) || (vk >= 44 && vk <= 46) || (vk >= 91 && vk <= 93) || vk == 144 ||
           vk == 145 || vk == 161 || vk == 163 || vk == 165;
}

bool physically_down(const InputQueue& q, int vk)
{
    return q.context.key_physically_down ? q.context.key_physically_down(vk)
                                         : plat::get_async_key_state(vk) < 0;
}

// A question the engine has not overridden is answered from the program's own state: the keyboard snapshot,
// the client context and the preferences.
bool ask(const std::function<bool()>& question, bool (*fallback)())
{
    return question ? question() : fallback();
}

// The keys go out on the window system's output keyboard, whose CapsLock the driver knows when it keeps one of its
// own; the chain's state follows the keys read so far, which may lag the keyboard.
bool snapshot_caps_lock()
{
    const std::optional<bool> output = plat::output_caps_lock();
    return output ? *output : Caps_Lock_On();
}
bool context_console() { return Client_Console(); }
bool preference_brasilian() { return preferences().brasilian; }

void fill_tables(InputQueue& q)
{
    // A keyboard switched to another layout moves the characters to other keys.
    const std::uint64_t layout = plat::keyboard_layout_generation();
    if (q.tables_filled && q.tables_layout == layout)
        return;
    q.tables_layout = layout;
    for (int vk = 1; vk < 255; ++vk) {
        const std::uint32_t scan = plat::map_virtual_key(static_cast<std::uint32_t>(vk), plat::kMapVkToVsc);
        q.scan_codes[vk] = static_cast<unsigned char>(scan & 0xFF);
        q.scan_extended[vk] = (scan & 0xFF00) != 0;
    }
    for (int c = 0; c < 256; ++c)
        q.key_scans[c] = plat::vk_key_scan(static_cast<unsigned char>(c));
    q.tables_filled = true;
}

void start_block(InputQueue& q)
{
    ++q.current_block;
    if (static_cast<int>(q.blocks.size()) < q.current_block) {
        q.blocks.emplace_back();
        q.blocks.back().reserve(kBlockKeyRecords + 1);
    }
    q.blocks[q.current_block - 1].clear();
}

std::vector<plat::Input>& block_for_next_record(InputQueue& q)
{
    if (q.current_block == 0 || q.blocks[q.current_block - 1].size() >= kBlockKeyRecords)
        start_block(q);
    return q.blocks[q.current_block - 1];
}

void note_held(InputQueue& q, int vk, bool down)
{
    switch (vk) {
    case plat::kVkShift: q.held_shift = down; break;
    case plat::kVkControl: q.held_ctrl = down; break;
    case plat::kVkAlt: q.held_alt = down; break;
    case plat::kVkLeftWin: q.held_left_win = down; break;
    case plat::kVkRightWin: q.held_right_win = down; break;
    default: break;
    }
}

void add_key(int vk, bool down)
{
    InputQueue& q = queue_object();
    fill_tables(q);
    std::vector<plat::Input>& block = block_for_next_record(q);
    note_held(q, vk, down);
    const int index = vk & 0xFF;
    plat::Input record;
    record.type = plat::INPUT_KEYBOARD;
    record.ki.vk = static_cast<std::uint16_t>(vk);
    record.ki.scan = q.scan_codes[index];
    record.ki.flags = (down ? 0 : plat::KEYEVENTF_KEYUP) |
                      (q.scan_extended[index] || is_extended_key(vk) ? plat::KEYEVENTF_EXTENDEDKEY : 0);
    record.ki.time = 0;
    record.ki.extra_info = plat::kOwnInputExtraInfo;
    block.push_back(record);
}

void press_and_release(int vk)
{
    add_key(vk, true);
    add_key(vk, false);
}

// Before the first record of a queue: what the user holds would change every key the program sends.
void release_held_modifiers()
{
    InputQueue& q = queue_object();
    if (q.current_block != 0)
        return;
    fill_tables(q);
    if (ask(q.context.caps_lock_on, snapshot_caps_lock))
        press_and_release(plat::kVkCapsLock);
    static const int kModifiers[] = {plat::kVkLeftShift, plat::kVkRightShift,   plat::kVkLeftControl,
                                     plat::kVkRightControl, plat::kVkLeftAlt, plat::kVkRightAlt,
                                     plat::kVkLeftWin, plat::kVkRightWin};
    q.released.clear();
    for (int vk : kModifiers) {
        if (physically_down(q, vk)) {
            add_key(vk, false);
            q.released.push_back(vk);
        }
    }
    q.held_shift = q.held_ctrl = q.held_alt = q.held_left_win = q.held_right_win = false;
}

// Alt and the three decimal digits of the code on the numeric pad: the client composes the character itself.
// A leading numeric-pad 0 makes the client read the code as Windows-1252; without it the code is read in the
// OEM code page, which is how an OEM code must reach a console.
void type_alt_numpad(unsigned char code, bool oem)
{
    add_key(plat::kVkAlt, true);
    if (!oem)
        press_and_release(plat::kVkNumpad0);
    press_and_release(plat::kVkNumpad0 + code / 100);
    press_and_release(plat::kVkNumpad0 + code / 10 % 10);
    press_and_release(plat::kVkNumpad0 + code % 10);
    add_key(plat::kVkAlt, false);
}

bool is_brasilian_accent(unsigned char c)
{
    return c == '"' || c == '\'' || c == '^' || c == '`' || c == '~';
}

// A combination with the modifier held around one key: Ctrl+C, Shift+Insert.
void type_modified(int modifier, int vk)
{
    release_held_modifiers();
    Ensure_Input_Room(4);
    add_key(modifier, true);
    press_and_release(vk);
    add_key(modifier, false);
}

}  // namespace

InputQueue& input_queue()
{
    return queue_object();
}

void reset_input_queue()
{
    queue_object() = InputQueue{};
}

void Key_Down(int vk)
{
    add_key(vk, true);
}

void Key_Up(int vk)
{
    add_key(vk, false);
}

void Press_Key(int vk)
{
    add_key(vk, true);
    if (!is_held_modifier(vk))
        add_key(vk, false);
}

void Ensure_Input_Room(int records)
{
    InputQueue& q = queue_object();
    if (q.current_block == 0)
        return;
    if (records > kBlockKeyRecords - static_cast<int>(q.blocks[q.current_block - 1].size()))
        start_block(q);
}

void Type_Char(unsigned char character)
{
    release_held_modifiers();
    Ensure_Input_Room(10);
    InputQueue& q = queue_object();
    const bool accent = is_brasilian_accent(character) && ask(q.context.brasilian, preference_brasilian);
    fill_tables(q);
    const int key_scan = q.key_scans[character];
    if (character < 128 && !accent && key_scan != -1) {
        const int vk = key_scan & 0xFF;
        const int shifts = (key_scan >> 8) & 0xFF;
        static const int kShiftKeys[3][2] = {{1, plat::kVkShift}, {2, plat::kVkControl}, {4, plat::kVkAlt}};
        for (const auto& s : kShiftKeys) {
            if (shifts & s[0])
                add_key(s[1], true);
        }
        press_and_release(vk);
        for (const auto& s : kShiftKeys) {
            if (shifts & s[0])
                add_key(s[1], false);
        }
        return;
    }
    // A character the layout has no key for goes the same way as one above 127.
    if (character >= 128 && ask(q.context.console_client, context_console))
        type_alt_numpad(plat::char_to_oem(character), true);
    else
        type_alt_numpad(character, false);
}

void Type_Text(std::string_view text)
{
    for (char c : text)
        Type_Char(static_cast<unsigned char>(c));
}

void Type_Backspaces(int count)
{
    release_held_modifiers();
    for (int i = 0; i < count; ++i) {
        Ensure_Input_Room(2);
        press_and_release(plat::kVkBackspace);
    }
}

void Type_Key_Combination(const CommandRecord& record)
{
    release_held_modifiers();
    Ensure_Input_Room(50);
    for (int i = 0; i < record.count; ++i) {
        const CommandPair& pair = record.pairs[i];
        if (pair.code == kCmdCharacterKey) {
            Type_Char(static_cast<unsigned char>(pair.parameter));
            continue;
        }
        const int vk = Command_To_Virtual_Key(pair.code, pair.parameter);
        if (vk != 0)
            Press_Key(vk);
    }
    InputQueue& q = queue_object();
    const struct {
        bool held;
        int vk;
    } release[] = {{q.held_shift, plat::kVkShift},
                   {q.held_ctrl, plat::kVkControl},
                   {q.held_alt, plat::kVkAlt},
                   {q.held_left_win, plat::kVkLeftWin},
                   {q.held_right_win, plat::kVkRightWin}};
    for (const auto& r : release) {
        if (r.held)
            add_key(r.vk, false);
    }
}

void Type_Delete_Previous_Word()
{
    release_held_modifiers();
    Ensure_Input_Room(8);
    add_key(plat::kVkControl, true);
    add_key(plat::kVkShift, true);
    press_and_release(plat::kVkLeft);
    add_key(plat::kVkShift, false);
    add_key(plat::kVkControl, false);
    press_and_release(plat::kVkBackspace);
}

void Type_Ctrl_C()
{
    type_modified(plat::kVkControl, 'C');
}

void Type_Ctrl_V()
{
    type_modified(plat::kVkControl, 'V');
}

void Type_Ctrl_A()
{
    type_modified(plat::kVkControl, 'A');
}

void Type_Shift_Insert()
{
    type_modified(plat::kVkShift, plat::kVkInsert);
}

void Type_Left()
{
    release_held_modifiers();
    Ensure_Input_Room(2);
    press_and_release(plat::kVkLeft);
}

void Set_Restore_Ctrl()
{
    queue_object().restore_ctrl = true;
}

void Queue_Restoring_Keys()
{
    InputQueue& q = queue_object();
    fill_tables(q);
    start_block(q);
    if (ask(q.context.caps_lock_on, snapshot_caps_lock))
        press_and_release(plat::kVkCapsLock);
    // Only a modifier let go before the output comes back, and only while the user still holds it. One the user
    // pressed while the output ran was held back with the keys typed meanwhile, and goes down again with them, in
    // its place: pressed here as well, it would be down before the keys typed ahead of it.
    auto give_back = [&q](int vk) {
        if (physically_down(q, vk) && std::find(q.released.begin(), q.released.end(), vk) != q.released.end())
            add_key(vk, true);
    };
    for (int vk : {plat::kVkLeftShift, plat::kVkRightShift})
        give_back(vk);
    if (q.restore_ctrl) {
        q.restore_ctrl = false;
        for (int vk : {plat::kVkLeftControl, plat::kVkRightControl})
            give_back(vk);
    }
    q.released.clear();
}

bool Input_Idle()
{
    return queue_object().current_block == 0;
}

void Clear_Input_Queue()
{
    queue_object().current_block = 0;
}

const std::vector<plat::Input>& Seal_Block(int number)
{
    InputQueue& q = queue_object();
    if (number < 1 || number > q.current_block || q.blocks[number - 1].empty())
        return kNoRecords;
    std::vector<plat::Input>& block = q.blocks[number - 1];
    block.push_back(Next_Marker());
    return block;
}

plat::Input Next_Marker()
{
    InputQueue& q = queue_object();
    plat::Input marker;
    marker.type = plat::INPUT_KEYBOARD;
    marker.ki.vk = static_cast<std::uint16_t>(plat::kVkMarker);
    marker.ki.scan = 0;
    marker.ki.flags = q.marker_down_next ? 0 : plat::KEYEVENTF_KEYUP;
    marker.ki.time = 0;
    marker.ki.extra_info = plat::kOwnInputExtraInfo;
    q.marker_down_next = !q.marker_down_next;
    return marker;
}

}  // namespace qx
