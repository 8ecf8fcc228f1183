#pragma once
// Key states: each thread's keyboard state, the attachment of one thread's input to another's, and the
// asynchronous (physical) state of the keys.
//
// Contract:
// - A thread's state is 256 bytes: bit 0x80 the key is down, bit 0x01 the key is toggled (CapsLock on,
//   and so on). It changes when a key event is delivered to the thread (platform/input/input.h), for the
//   key itself and, for a left or right Shift, Ctrl or Alt, for the plain key too; `set_keyboard_state`
//   replaces it. A thread that never got a key has an all-zero state.
// - `attach_thread_input(from, to, true)`: from then on both threads read and write one shared state (the
//   state of `to`, which all threads attached to either one share too); detaching gives `from` a copy of
//   its own. It fails for equal or zero ids and while a test has made attaching fail.
// - The calling thread is `current_thread_id()` of the window layer, so a simulated program's handler reads
//   its own thread's state.
// - `get_key_state(vk)`: the calling thread's entry as the system's short: negative (bit 15) when down,
//   bit 0 when toggled. `get_async_key_state(vk)`: bit 15 when the key is physically down now.
// - `async_key_toggled(vk)`: the toggle as of the last key event that left the hook chain (a thread's state
//   hears of it only once the key is delivered, after the keys of a burst already queued). A driver that reads
//   the window system's own lock state with each key sets it with `set_async_key_toggled` before the key goes
//   into the chain.
// - The asynchronous state changes as key events leave the low-level hook chain unswallowed; a test can set
//   it (and the toggles) directly.
// - Safe from any thread.
#include "platform/window/messages.h"

#include <array>
#include <cstdint>

namespace plat {

using KeyStateBytes = std::array<std::uint8_t, 256>;

bool get_keyboard_state(std::uint8_t out[256]);
bool set_keyboard_state(const std::uint8_t in[256]);
std::int16_t get_key_state(int vk);
std::int16_t get_async_key_state(int vk);
bool async_key_toggled(int vk);
void set_async_key_toggled(int vk, bool on);

bool attach_thread_input(ThreadId from, ThreadId to, bool attach);

// The state of any thread (tests, and the input layer when it delivers a key).
KeyStateBytes thread_key_state(ThreadId thread);
// Notes a key down or up in a thread's state (and its plain key for left/right modifiers); a key down
// flips the toggle bit.
void note_thread_key(ThreadId thread, int vk, bool down);
// Notes a key in the asynchronous state (and its toggle).
void note_async_key(int vk, bool down);

// Tests.
void set_attach_thread_input_fails(bool fails);
void set_async_key(int vk, bool down);
void set_key_toggled(int vk, bool on);  // the asynchronous toggle and every thread's toggle bit
void reset_key_states();

}  // namespace plat
