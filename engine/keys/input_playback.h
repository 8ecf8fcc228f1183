#pragma once
// Input playback: the blocks of the keystroke queue go to the system one at a time. A block goes out with one
// send_input call; the next waits until Keywatch reports (0x8209 to the main window) that the client's thread has
// taken the marker that ends the previous one. A watchdog (timer 1 of the main window) ends a playback whose
// heartbeat stops; timer 2 paces the output engine's waits. And a small timing trace.
//
// Contract:
// - Everything runs on the main thread; the main window's handler of 0x8209 calls On_Keywatch_Message.
// - The completion callback is called once, after the playback has ended (also after a timeout or a cancel).
// - While a playback is active the keyboard hook lets the program's own events pass and beats the heartbeat.
#include "platform/input/input.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qx {

constexpr std::uintptr_t kHeartbeatTimer = 1;
constexpr std::uintptr_t kWaitTimer = 2;
constexpr std::uint32_t kHeartbeatIntervalMs = 600;
constexpr std::uint32_t kSyncWaitIntervalMs = 10000;
constexpr std::uint32_t kHeartbeatTimeoutMs = 500;
constexpr plat::MessageId kTracePlaybackTimeout = 0x8320;
constexpr plat::MessageId kTraceElapsed = 0x8384;

void Set_Input_Done_Callback(std::function<void()> routine);
void Start_Input_Playback();
void Send_Sync_Marker();
void On_Keywatch_Message();
void End_Input_Playback();
bool Input_Active();
// Blocks of the playback not yet handed on (a playback that has handed on its last waits for its echo).
bool Input_Blocks_Left();

void Start_Heartbeat_Timer(std::uint32_t ms);
void Stop_Heartbeat_Timer();
bool Start_Wait_Timer(std::uint32_t ms);
void Stop_Wait_Timer();
// The routine of both timers: timer 1 checks the heartbeat, timer 2 runs the output's next step.
void Input_Timer(std::uintptr_t id);
void Check_Heartbeat();

void Mark_Time(int slot);
void Log_Elapsed_Time(int slot);

// What sends the records (send_input; tests watch the calls).
using InputSender = std::function<unsigned(const std::vector<plat::Input>&)>;
void Set_Input_Sender(InputSender sender);

// Tests: ends nothing, forgets everything.
void reset_input_playback();

}  // namespace qx
