/*
 * Plays the input queue out one block at a time. A start routine turns on the keyboard hook and
 * the heartbeat timer. Each keywatch message then seals the next non-empty block with a marker and
 * sends it, and playback ends when no blocks remain. The Playback record, a function-local static,
 * holds the active flag, the next block number, the completion callback, an optional replacement
 * sender and the timing slots. Both main-window timers go through Input_Timer: the heartbeat timer
 * ends a playback whose keys stop coming back, and the wait timer runs the output's next step.
 */
#include "engine/keys/input_playback.h"

#include "engine/engine_services.h"
#include "engine/keys/input_queue.h"
#include "engine/keys/key_hooks.h"
#include "engine/trace.h"
#include "platform/input/input_driver.h"
#include "platform/input/vk.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"

#include <algorithm>

namespace qx {

namespace {

constexpr int kTimingSlots = 17;

struct Playback {
    bool active = false;
    int next_block = 1;
    std::function<void()> done;
    InputSender sender;
    std::uint32_t timing[kTimingSlots] = {};
};

Playback& playback()
{
    static Playback p;
    return p;
}

const plat::KeywatchApi* keywatch()
{
    return engine_services().keywatch;
}

// Calls a hook routine only when both the keywatch table and that member are present.
void keywatch_call(void (*plat::KeywatchApi::*member)())
{
    const auto* kw = keywatch();
    if (kw && kw->*member)
        (kw->*member)();
}

unsigned send(const std::vector<plat::Input>& records)
{
    const auto& sender = playback().sender;
    // A sender set through Set_Input_Sender replaces the system's send_input.
    return sender ? sender(records) : plat::send_input(records);
}

void begin(std::uint32_t interval)
{
    auto& p = playback();
    // The hook is turned on before the flag is set and the timer starts, and a final heartbeat
    // starts the timeout clock fresh.
    keywatch_call(&plat::KeywatchApi::ActivateKeyboardHook);
    p.active = true;
    Set_Playback_Active(true);
    p.next_block = 1;
    Start_Heartbeat_Timer(interval);
    keywatch_call(&plat::KeywatchApi::Heartbeat);
}

void timer_proc(plat::Hwnd, plat::MessageId, std::uintptr_t id, std::uint32_t)
{
    Input_Timer(id);
}

}  // namespace

void Set_Input_Done_Callback(std::function<void()> routine)
{
    playback().done = std::move(routine);
}

void Start_Input_Playback()
{
    Queue_Restoring_Keys();
    begin(kHeartbeatIntervalMs);
    // The posted message makes On_Keywatch_Message send the first block.
    plat::post_message(engine_services().main_window, kMsgKeywatchBlock, 0, 0);
}

void Send_Sync_Marker()
{
    Clear_Input_Queue();
    begin(kSyncWaitIntervalMs);
    // A sync wait sends only one marker and uses the longer interval.
    send({Next_Marker()});
}

void On_Keywatch_Message()
{
    auto& p = playback();
    if (!p.active)
        return;
    // Empty blocks are skipped. At most one block goes out per message; the next one waits for
    // that block's marker to come back.
    while (p.next_block <= input_queue().current_block) {
        const auto& records = Seal_Block(p.next_block);
        ++p.next_block;
        if (records.empty())
            continue;
        send(records);
        return;
    }
    End_Input_Playback();
}

void End_Input_Playback()
{
    auto& p = playback();
    Stop_Heartbeat_Timer();
    keywatch_call(&plat::KeywatchApi::SuspendKeyboardHook);
    Clear_Input_Queue();
    p.active = false;
    Set_Playback_Active(false);
    // The callback is moved out and cleared before it runs, so it runs once even if it sets a new
    // callback or ends playback again.
    if (p.done) {
        auto done = std::move(p.done);
        p.done = nullptr;
        done();
    }
}

bool Input_Active()
{
    return playback().active;
}

bool Input_Blocks_Left()
{
    const auto& p = playback();
    if (!p.active)
        return false;
    // The modifiers given back at the end (a Shift the person still held as the output began) type nothing.
    const auto types = [](const plat::Input& in) {
        const int vk = in.ki.vk;
        const bool modifier = (vk >= plat::kVkLeftShift && vk <= plat::kVkRightAlt) ||
                              (vk >= plat::kVkShift && vk <= plat::kVkAlt);
        return in.type == plat::INPUT_KEYBOARD && !modifier && vk != plat::kVkMarker;
    };
    const auto& q = input_queue();
    // Scans from the next unsent block to the current one; block numbers start at 1, and the
    // vector index starts at 0.
    for (int b = std::max(p.next_block, 1); b <= q.current_block && static_cast<std::size_t>(b) <= q.blocks.size(); ++b) {
        const auto& block = q.blocks[static_cast<std::size_t>(b) - 1];
        if (std::any_of(block.begin(), block.end(), types))
            return true;
    }
    return false;
}

void Start_Heartbeat_Timer(std::uint32_t ms)
{
    plat::set_timer(engine_services().main_window, kHeartbeatTimer, ms, timer_proc);
}

void Stop_Heartbeat_Timer()
{
    plat::kill_timer(engine_services().main_window, kHeartbeatTimer);
}

bool Start_Wait_Timer(std::uint32_t ms)
{
    return plat::set_timer(engine_services().main_window, kWaitTimer, ms, timer_proc) != 0;
}

void Stop_Wait_Timer()
{
    plat::kill_timer(engine_services().main_window, kWaitTimer);
}

void Input_Timer(std::uintptr_t id)
{
    if (id == kHeartbeatTimer) {
        Check_Heartbeat();
    } else if (id == kWaitTimer) {
        Stop_Wait_Timer();
        call_service(engine_services().next_output_step);
    }
}

void Check_Heartbeat()
{
    const auto* kw = keywatch();
    // Keys that come back through a server may take longer on a busy machine; the driver says how much.
    const std::uint32_t limit = std::max(kHeartbeatTimeoutMs, plat::echo_allowance_ms());
    // This acts only while playback is active and the keywatch can report the time since its last
    // heartbeat.
    if (!playback().active || !kw || !kw->SinceLastHeartbeat || kw->SinceLastHeartbeat() < limit)
        return;
    Post_Trace(kTracePlaybackTimeout, 0, 0);
    if (Key_Trace_On())
        Trace_Key("the output's keys stopped coming back: its playback ends");
    call_service(engine_services().reset_typing_state);
    End_Input_Playback();
}

void Mark_Time(int slot)
{
    if (slot >= 0 && slot < kTimingSlots)
        playback().timing[slot] = plat::tick_count();
}

void Log_Elapsed_Time(int slot)
{
    if (slot < 0 || slot >= kTimingSlots)
        return;
    auto& start = playback().timing[slot];
    const std::uint32_t now = plat::tick_count();
    // A zero slot means no start time yet: the first call only records the time and logs nothing.
    if (!start) {
        start = now;
        return;
    }
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps around.
    const std::uint32_t elapsed = now - start;
    start = now;
    Post_Trace(kTraceElapsed, static_cast<plat::WParam>(slot), static_cast<plat::LParam>(elapsed));
}

void Set_Input_Sender(InputSender sender)
{
    playback().sender = std::move(sender);
}

void reset_input_playback()
{
    auto& p = playback();
    p.active = false;
    p.next_block = 1;
    p.done = nullptr;
    p.sender = nullptr;
    for (auto& t : p.timing)
        t = 0;
    // Also clears the shared playback flag that Start and End set.
    Set_Playback_Active(false);
}

}  // namespace qx
