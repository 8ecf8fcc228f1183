#pragma once
// The state the keyboard hook and the dispatcher share (one object; internal to the key road).
#include "engine/keys/key_hooks.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace qx {

struct KeyHookState {
    plat::HookHandle keyboard_hook = 0;
    int slash_key = 0;
    std::uint64_t slash_generation = 0;  // the keyboard layout's generation slash_key was read in
    std::uint32_t last_key_down = 0;
    char chars[4] = {};
    bool dead_pending = false;
    bool swallow = false;  // the engine's answer to the latest key down it got
    KeyRecorder recorder;

    // The mouse-hook thread and what it reads.
    std::thread mouse_thread;
    std::atomic<plat::ThreadId> mouse_thread_id{0};
    std::atomic<bool> output_running{false};
    std::atomic<bool> playback_active{false};
    std::atomic<int> layout{0};
    std::atomic<plat::Hwnd> main_window{0};

    // Window-event hooks.
    std::uintptr_t win_hooks[3] = {0, 0, 0};
    plat::Hwnd event_target = 0;
    plat::MessageId foreground_message = 0;
    plat::MessageId move_size_message = 0;
};

KeyHookState& key_hook_state();

}  // namespace qx
