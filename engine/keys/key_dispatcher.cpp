// The dispatcher: classification of a key, the hot keys, and the character path.
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hook_state.h"
#include "engine/keys/keyboard_snapshot.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/input/input_driver.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <cstring>

namespace qx {

namespace {

bool is_shift(std::uint32_t vk) { return vk == 16 || vk == 160 || vk == 161; }
bool is_ctrl(std::uint32_t vk) { return vk == 17 || vk == 162 || vk == 163; }
bool is_alt(std::uint32_t vk) { return vk == 18 || vk == 164 || vk == 165; }

void post_main(plat::MessageId message)
{
    plat::post_message(engine_services().main_window, message, 0, 0);
}

// The hot keys of steps 1 and 4 act through a post, or bring the program's open dialog forward.
void hot_key_action(const std::function<void()>& action)
{
    if (modal_dialog_open())
        call_service(engine_services().bring_active_form_forward);
    else
        action();
}

void reset_typing()
{
    call_service(engine_services().reset_typing_state);
}

// The key trace's account of a rule that decided.
void note(const char* decision)
{
    if (Key_Trace_On())
        Note_Key_Decision(decision);
}

// The Alt hot keys, in the order they are tested: the character and what it does.
struct AltHotKey {
    unsigned char c;
    plat::MessageId message;  // 0: the copy-and-add-entry output
};
constexpr AltHotKey kAltHotKeys[] = {
    {'/', kMsgSwitchLayout}, {'\\', kMsgMinimizeWithClient}, {'-', kMsgMinimizeProgram}, {'=', 0}, {'+', kMsgViewGlossary}};

// The key of a character with its Shift state matches the key and the Shift held now.
bool is_key_of(unsigned char c, std::uint32_t vk)
{
    const int scan = plat::vk_key_scan(c);
    if (scan == -1 || static_cast<std::uint32_t>(scan & 0xFF) != vk)
        return false;
    return ((scan & 0x100) != 0) == Shift_Down();
}

bool shift_as_asked(int setting)
{
    return (setting == 0 && !Shift_Down()) || (setting == 1 && Shift_Down());
}

int character_path(bool down, std::uint32_t vk, std::uint32_t scan)
{
    auto& st = key_hook_state();
    char out[2] = {0, 0};
    const int n = plat::to_ascii(vk, scan | (down ? 0u : plat::kKeyUpScanBit), keyboard_snapshot().keys, out);
    if (n == 0) {
        note("passed: types no character");
        return 0;
    }
    st.chars[0] = out[0];
    st.chars[1] = n == 2 ? out[1] : 0;
    if (st.dead_pending && n > 0) {
        if (down && n == 1 && plat::clients_compose_dead_keys()) {
            // The client has composed the character from the keys it was given: it stays there and counts as
            // typed. Taking it back and typing it again would race the keys typed after it.
            st.dead_pending = false;
            const auto& typed = engine_services().typed_composed_char;
            st.swallow = typed ? typed(static_cast<unsigned char>(st.chars[0])) : false;
            return st.swallow ? 1 : 0;
        }
        if (down) {
            st.dead_pending = false;
            // The composed key is the program's: its key up must not reach the client either.
            st.swallow = true;
            const auto first = static_cast<unsigned char>(st.chars[0]);
            const auto second = static_cast<unsigned char>(st.chars[1]);
            if (engine_services().typed_char_pair)
                engine_services().typed_char_pair(first, second);
        }
        return 1;
    }
    if (n < 0) {
        st.chars[0] = 0;
        note("a dead key: waits for the next key");
        if (down)
            st.dead_pending = true;
        // A client that composes for itself needs the dead key too.
        return plat::clients_compose_dead_keys() ? 0 : 1;
    }
    if (down) {
        const auto& typed = engine_services().typed_char;
        st.swallow = typed ? typed(static_cast<unsigned char>(st.chars[0])) : false;
    }
    return st.swallow ? 1 : 0;
}

}  // namespace

int Classify_Key()
{
    if (current_layout() == kLowerLayout) {
        const plat::Hwnd fg = plat::foreground_window();
        if (!fg) {
            note("passed unread: no window is in front");
            return kKeyIgnore;
        }
        const plat::ThreadId thread = plat::window_thread(fg);
        if (thread != plat::main_thread_id()) {
            plat::Hwnd focus = plat::thread_focus_window(thread);
            if (!focus)
                focus = fg;
            Context_Changed(kReasonKeyTyped, fg, focus);
            if (Client_Own_Tool() || Client_Shell() || Client_Hidden() || !Client_Linked()) {
                note(Client_Own_Tool() ? "passed unread: the window in front is one of the program's tools"
                     : Client_Shell()  ? "passed unread: the window in front is the desktop's shell"
                     : Client_Hidden() ? "passed unread: the window in front is hidden"
                                       : "passed unread: no client is linked (UseQuillex off for it)");
                return kKeyIgnore;
            }
            if (!Client_Flag(ClientPref::ActivateLinking)) {
                note("passed unread: linking is off for this client");
                return kKeyLinkingOff;
            }
            return kKeyLinkedClient;
        }
        if (modal_dialog_open()) {
            note("passed unread: a dialog of the program is open");
            return kKeyIgnore;
        }
        note("passed unread: the program's own window is in front");
        return kKeyOwnWindow;
    }
    if (modal_dialog_open()) {
        note("passed unread: a dialog of the program is open");
        return kKeyIgnore;
    }
    const auto& editor = engine_services().editor_has_focus;
    if (editor && editor())
        return kKeyLinkedClient;
    note("passed unread: the full-screen editor does not have the focus");
    return kKeyOwnWindow;
}

void Ctrl_Digit_Key(int digit)
{
    const auto& s = engine_services();
    if (digit >= '1' && digit <= '8') {
        activate_glossary(digit - '0');
        // The combo only stands in for the glossary list while that list is hidden (the active layout's
        // visibility, unless the windows answer for themselves).
        const bool list_shown = s.glossary_list_shown ? s.glossary_list_shown() : preferences().active_glossary_visible;
        if (!list_shown)
            call_service(s.drop_glossary_combo, digit - '1');
    } else if (digit == '9') {
        if (preferences().auto_capitals)
            call_service(s.toggle_auto_caps);
    } else if (digit == '0') {
        if (preferences().auto_spaces)
            call_service(s.toggle_auto_spacing);
    }
}

int Dispatch_Key(int context, bool down, std::uint32_t vk, std::uint32_t scan)
{
    auto& st = key_hook_state();
    std::memset(st.chars, 0, sizeof st.chars);
    if (context == kKeyIgnore)
        return 0;
    if (down)
        st.last_key_down = vk;
    Snapshot_Keyboard_State();
    const bool shift = Shift_Down(), ctrl = Ctrl_Down(), alt = Alt_Down();
    const bool win = Left_Win_Down() || Right_Win_Down();
    const auto& prefs = preferences();

    const int slash_key = Slash_Key();
    // 1. The focus hot key.
    if (ctrl && !alt && slash_key && vk == static_cast<std::uint32_t>(slash_key) &&
        shift_as_asked(prefs.focus_key_usage)) {
        if (down)
            hot_key_action([] { post_main(kMsgFocusHotKey); });
        note("the focus hot key");
        return 1;
    }
    // 2.
    if (context == kKeyLinkingOff)
        return 0;
    // 3. Ctrl and a digit of the top row.
    if (ctrl && !alt && vk >= '0' && vk <= '9' && shift_as_asked(prefs.change_glossary_key)) {
        if (down)
            Ctrl_Digit_Key(static_cast<int>(vk));
        note("a glossary hot key");
        return 1;
    }
    // 4. The Alt hot keys.
    if (alt && !ctrl) {
        for (const auto& hot : kAltHotKeys) {
            if (!is_key_of(hot.c, vk))
                continue;
            if (down) {
                // A Ctrl tap keeps the Alt release from opening the client's menu.
                plat::keybd_event(17, 0, 0, 0);
                plat::keybd_event(17, 0, plat::KEYEVENTF_KEYUP, 0);
                const plat::MessageId message = hot.message;
                hot_key_action([message] {
                    if (message)
                        post_main(message);
                    else
                        call_service(engine_services().start_copy_and_add_entry);
                });
            }
            note("an Alt hot key");
            return 1;
        }
    }
    // 5.
    if (context == kKeyOwnWindow)
        return 0;
    const auto& s = engine_services();
    const bool last = st.last_key_down == vk;
    // 6 to 8. A lone modifier.
    if (is_shift(vk)) {
        if (!down && last) {
            call_service(s.count_keystroke);
            call_service(s.move_highlight, 1);
        }
        return 0;
    }
    if (is_ctrl(vk)) {
        if (!down && last && !alt) {
            call_service(s.count_keystroke);
            call_service(s.move_highlight, -1);
        }
        return 0;
    }
    if (is_alt(vk)) {
        if (!down && last)
            reset_typing();
        return 0;
    }
    // 9, 10. Space.
    if (vk == plat::kVkSpace && shift && !ctrl && prefs.shift_space) {
        note("Shift+Space: swallowed, typing state reset");
        if (down)
            reset_typing();
        return 1;
    }
    if (vk == plat::kVkSpace && ctrl && !alt && !shift && Client_Flag(ClientPref::EnableCtrlSpace)) {
        note("Ctrl+Space: the last expansion undone");
        if (down)
            call_service(s.undo_last_expansion);
        return 1;
    }
    // 11 to 14.
    if (vk == plat::kVkEscape || (vk >= plat::kVkPageUp && vk <= plat::kVkDown)) {
        note("passed: a moving key, typing state reset");
        if (down)
            reset_typing();
        return 0;
    }
    if (vk >= plat::kVkF1 && vk <= plat::kVkF24) {
        note(prefs.function_keys_reset_advisories ? "passed: a function key, typing state reset"
                                                  : "passed: a function key");
        if (down && prefs.function_keys_reset_advisories)
            reset_typing();
        return 0;
    }
    const bool any_modifier = shift || ctrl || alt;
    if (vk == plat::kVkBackspace && any_modifier) {
        note("passed: BackSpace with a modifier, typing state reset");
        if (down)
            reset_typing();
        return 0;
    }
    if ((vk == plat::kVkReturn || (vk >= plat::kVkNumpad0 && vk <= plat::kVkNumpad0 + 9)) && any_modifier) {
        note("passed: Return or a keypad digit with a modifier, typing state reset");
        reset_typing();
        return 0;
    }
    // 15, 16. Tab with modifiers; a plain Tab is typed like Enter, so it can be a phrase key and end a word.
    if (vk == plat::kVkTab && any_modifier) {
        if ((alt && !ctrl && !shift) || (alt && ctrl && !shift)) {
            note("passed: a window switch");
            return 0;
        }
        note("passed: Tab with a modifier, typing state reset");
        reset_typing();
        return 0;
    }
    // 17 to 20.
    if (vk == 'V' && ctrl) {
        note("passed: a paste, typing state reset");
        if (down)
            reset_typing();
        return 0;
    }
    if ((vk == 'B' || vk == 'I' || vk == 'U') && ctrl) {
        note("passed: a formatting key");
        return 0;
    }
    if ((vk == 'D' || vk == 'M') && win) {
        note("passed: a desktop key");
        return 0;
    }
    if ((ctrl && !alt) || (alt && !ctrl) || win) {
        note("passed: a key combination, typing state reset");
        if (down)
            reset_typing();
        if (st.dead_pending) {
            st.dead_pending = false;
            plat::clear_stored_dead_key();
        }
        return 0;
    }
    // 21. Ctrl and Alt together count as AltGr.
    return character_path(down, vk, scan);
}

int Slash_Key()
{
    // Read again after each switch of keyboard layout: on a German keyboard '/' is Shift+7, and the focus hot
    // key moves with it.
    auto& st = key_hook_state();
    const std::uint64_t generation = plat::keyboard_layout_generation();
    if (!st.slash_key || st.slash_generation != generation) {
        const int scan = plat::vk_key_scan('/');
        st.slash_key = scan == -1 ? 0 : scan & 0xFF;
        st.slash_generation = generation;
    }
    return st.slash_key;
}

void Publish_Hot_Keys()
{
    const auto& prefs = preferences();
    plat::set_hot_key_choice({prefs.focus_key_usage, prefs.change_glossary_key});
}

int Last_Key_Down()
{
    return static_cast<int>(key_hook_state().last_key_down);
}

const char* Key_Chars()
{
    return key_hook_state().chars;
}

}  // namespace qx
