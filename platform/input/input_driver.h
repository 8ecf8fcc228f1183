#pragma once
// The input side of a desktop driver (platform/desktop/desktop_driver.h): what the real window system brings in
// and carries out in place of the simulated queue.
//
// Contract:
// - `set_input_sink`: while set, `send_input` and `keybd_event` hand every keyboard record to the sink (in
//   order, one call per send) instead of queueing it. The sink carries the keys out and brings each back
//   through `feed_key_event`, marked injected with its extra information. Mouse records stay simulated.
// - `feed_key_event` / `feed_mouse_event`: on the main thread, run one event through the low-level chain and,
//   unless a hook swallows it, the key states and the delivery, exactly as a queued event; they answer true
//   when a hook swallowed it. An unfilled scan code of a key is taken from the layout.
// - `hold_person_input`: the program calls it as an output begins (true) and ends (false). While a hold is set
//   (`set_input_hold`, by a driver that can keep the person's keyboards and pointers from the other programs), it
//   is passed on; the person's keys and buttons then reach the chain alone, as hardware. Without one, nothing.
// - `drop_unsent_output`: the program calls it as Esc stops an output, before the hold ends: the output's keys
//   the sink has taken but not carried out yet (`set_output_drop`, by a driver that keeps them back for a while)
//   never go; the person's keys typed again among them still do; the output's keys already carried out no longer
//   reach the chain as typed when they come back. `give_back_key`: the output stood for the person's key that
//   began it (typed again with an automatic space after it, or as a capital): when none of it has gone out, the
//   driver types that key back as the person typed it, without the chain reading it. True when any key of the
//   output was kept from going. Without one, nothing (false).
// - `output_caps_lock`: whether CapsLock is on for the keys the program types, as a driver whose output keyboard
//   keeps a lock state of its own says (`set_output_caps_lock`: an X server's core keyboard, which the program
//   types through, need not share the lock of the keyboard the person typed on, and is ahead of the keys the
//   chain has read). Without one, nothing (the program's own key state answers).
// - `set_echo_allowance_ms`: a driver whose keys come back through a server (and so can take long on a busy
//   machine) says how long the program's own keys may take to come back before a playback counts as stalled;
//   0 (the default, and after `reset_desktop`) leaves the program's own limit alone.
// - `set_hot_key_choice`: the program says which Ctrl hot keys its settings ask for (the focus key with the slash
//   key, the glossary keys with a digit): 0 without Shift, 1 with Shift, anything else none. A driver that must
//   take hot keys away from the other programs before the chain has seen them (X11 grabs them) reads
//   `hot_key_choice` and is told of each change through its listener, on the caller's thread.
// - `note_modifier_let_go`: a modifier's release that a hook swallowed, which the window system has carried out
//   all the same (an X server lets go of a key before anyone reads it): the window with the focus hears it let
//   go, in its place among the keys delivered to it, so the keys it gets next are read unshifted, as every other
//   program reads them. The release the chain may hand on later changes nothing more.
#include "platform/input/input_queue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plat {

using InputSink = std::function<void(const std::vector<Input>& keys)>;
void set_input_sink(InputSink sink);
bool has_input_sink();

using InputHold = std::function<void(bool held)>;
void set_input_hold(InputHold hold);
void hold_person_input(bool held);

using OutputDrop = std::function<bool(bool give_back_key)>;
void set_output_drop(OutputDrop drop);
bool drop_unsent_output(bool give_back_key);

using OutputCapsLock = std::function<bool()>;
void set_output_caps_lock(OutputCapsLock caps);
std::optional<bool> output_caps_lock();

void set_echo_allowance_ms(std::uint32_t ms);
std::uint32_t echo_allowance_ms();

struct HotKeyChoice {
    int focus = 0;     // Ctrl with the slash key
    int glossary = 0;  // Ctrl with a digit of the top row
    bool operator==(const HotKeyChoice&) const = default;
};
void set_hot_key_choice(HotKeyChoice choice);
HotKeyChoice hot_key_choice();
void set_hot_key_listener(std::function<void()> listener);

bool feed_key_event(detail::KeyRecord key);
bool feed_mouse_event(detail::MouseRecord mouse);
void note_modifier_let_go(int vk);

}  // namespace plat
