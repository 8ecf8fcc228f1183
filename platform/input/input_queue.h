#pragma once
// Inside the input layer only: the records of the input queue, shared by input.cpp (hook chains, injected input,
// delivery) and hardware.cpp (the test hardware).
#include "platform/input/input.h"

namespace plat::detail {

// One queued keyboard event.
struct KeyRecord {
    int vk = 0;
    std::uint32_t scan = 0;
    bool up = false;
    bool extended = false;
    bool injected = false;
    std::uint32_t time = 0;
    std::uintptr_t extra_info = 0;
    // The window the key goes to when the chain passes it; 0: the focus then (a desktop driver that knows where
    // the key was typed names it).
    std::uint32_t target = 0;  // a window handle
};

// One queued mouse event: a single button message (or a move) at a screen point.
struct MouseRecord {
    MessageId message = 0;
    Point pt{};
    std::uint32_t mouse_data = 0;
    bool injected = false;
    std::uint32_t time = 0;
    std::uintptr_t extra_info = 0;
};

// Queue an event; it is handled when the main thread pumps. An unfilled scan code of a key is taken from the
// layout (with its extended flag).
void queue_key(KeyRecord k);
void queue_mouse(MouseRecord m);

}  // namespace plat::detail
