/*
 * Simulates device keyboard and mouse input: each call turns a key or button action into a record
 * and queues it, so it is handled later on the main thread as device input is. Generic Shift,
 * Control and Alt become their left-hand keys. Text is typed by pressing the key the layout gives
 * each character, with its modifiers around it, or by an Alt and numeric-pad sequence when the
 * layout has none.
 */
#include "platform/input/input_queue.h"
#include "platform/input/keyboard_layout.h"

namespace plat {

using detail::KeyRecord;
using detail::MouseRecord;
using detail::queue_key;
using detail::queue_mouse;

namespace hardware {
namespace {

int hardware_key(int vk)
{
    // A device reports sided modifier keys, so the generic codes are replaced by the left ones.
    switch (vk) {
    case kVkShift: return kVkLeftShift;
    case kVkControl: return kVkLeftControl;
    case kVkAlt: return kVkLeftAlt;
    default: return vk;
    }
}

MessageId button_message(Button b, bool down)
{
    switch (b) {
    case Button::left: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Button::right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Button::middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    // Reached only by a Button value outside the three named ones.
    return 0;
}

}  // namespace

void key_down(int vk)
{
    KeyRecord k;
    k.vk = hardware_key(vk);
    queue_key(k);
}

void key_up(int vk)
{
    KeyRecord k;
    k.vk = hardware_key(vk);
    k.up = true;
    queue_key(k);
}

void press(int vk)
{
    // Down then up, both queued in that order.
    key_down(vk);
    key_up(vk);
}

void type(std::string_view text)
{
    for (const char ch : text) {
        const int scan = vk_key_scan(static_cast<unsigned char>(ch));
        // vk_key_scan answers -1 when no key of the layout produces the character.
        if (scan == -1) {
            // Alt and the ANSI code on the numeric pad, with its leading zero.
            const auto code = static_cast<unsigned char>(ch);
            key_down(kVkAlt);
            press(kVkNumpad0);
            // Example: code 233 presses numeric-pad 0, then 2, 3 and 3 while Alt is held.
            press(kVkNumpad0 + code / 100);
            press(kVkNumpad0 + code / 10 % 10);
            press(kVkNumpad0 + code % 10);
            key_up(kVkAlt);
            continue;
        }
        // The high byte holds the modifiers (1 Shift, 2 Control, 4 Alt) and the low byte the key;
        // modifiers go down in that order and up in the reverse one.
        const int shifts = scan >> 8;
        if (shifts & 1)
            key_down(kVkShift);
        if (shifts & 2)
            key_down(kVkControl);
        if (shifts & 4)
            key_down(kVkAlt);
        press(scan & 0xFF);
        if (shifts & 4)
            key_up(kVkAlt);
        if (shifts & 2)
            key_up(kVkControl);
        if (shifts & 1)
            key_up(kVkShift);
    }
}

void mouse_move(Point screen)
{
    // No wheel data, not marked injected and time 0, which queue_mouse replaces with the tick
    // count when the record is handled.
    queue_mouse(MouseRecord{WM_MOUSEMOVE, screen, 0, false, 0, 0});
}

void mouse_down(Button button, Point screen)
{
    queue_mouse(MouseRecord{button_message(button, true), screen, 0, false, 0, 0});
}

void mouse_up(Button button, Point screen)
{
    queue_mouse(MouseRecord{button_message(button, false), screen, 0, false, 0, 0});
}

void click(Button button, Point screen)
{
    mouse_down(button, screen);
    mouse_up(button, screen);
}

}  // namespace hardware

}  // namespace plat
