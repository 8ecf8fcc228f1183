#pragma once
// What the key road of the engine reads from and asks of the parts built above it: the state of the program's
// windows (layout, an open modal dialog, the program in front), the window routines it calls (arrange the
// stations, the indicators of the mini and maxi windows, docking, the keystroke count, the glossary combo),
// and the engine routines that the expansion and output engines provide (typed characters, the typing state,
// output, the advisory highlight). The main window and the later engine units fill this record; every entry
// left empty does nothing and every question left empty answers its default, so the key road runs in tests
// with a recording stand-in.
//
// Contract:
// - `engine_services()` is the one record; `reset_engine_services()` empties it (tests).
// - The layout itself is the glossary core's (`program_services().layout`, `current_layout()`): one value for
//   the whole program. Tests set it there.
// - `keywatch` points at the loaded hook library's functions; null means the library is not there (hooks and
//   links that need it fail, playback cannot start).
// - Everything here is used on the main thread only.
#include "platform/input/hook_libraries.h"
#include "platform/input/input.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qx {

// Messages of the main window that the key road posts.
constexpr plat::MessageId kMsgSwitchLayout = 0x9B3;
constexpr plat::MessageId kMsgMinimizeWithClient = 0x1986;
constexpr plat::MessageId kMsgMinimizeProgram = 0x1987;
constexpr plat::MessageId kMsgFocusHotKey = 0x1988;
constexpr plat::MessageId kMsgViewGlossary = 0x1991;
constexpr plat::MessageId kMsgClientThreadEnded = 0x8206;
constexpr plat::MessageId kMsgKeywatchBlock = 0x8209;
constexpr plat::MessageId kMsgMouseClick = 0x8211;
constexpr plat::MessageId kMsgForeground = 0x8213;
constexpr plat::MessageId kMsgFocusChanged = 0x8214;
constexpr plat::MessageId kMsgMoveSize = 0x8215;

struct pairT;
class glossaryT;

// The advisory lists a lines popup is for.
enum AdvisoryListId : int { kWordListId = 0, kPhraseListId = 1, kGlossaryListId = 2 };

struct EngineServices {
    plat::Hwnd main_window = 0;
    const plat::KeywatchApi* keywatch = nullptr;
    // The other two hook libraries, in the same way (null: not loaded).
    const plat::PenwatchApi* penwatch = nullptr;
    const plat::WndwatchApi* wndwatch = nullptr;

    // State of the program's windows.
    std::function<bool()> modal_open;        // one of the program's modal dialogs is open
    std::function<bool()> program_active;    // the program is the active application
    std::function<bool()> main_minimized;    // default: the main window's own state
    std::function<bool()> editor_has_focus;  // full screen: the built-in editor's text holds the focus
    std::function<bool()> glossary_list_shown;

    // Window routines.
    std::function<void()> arrange_stations;
    std::function<void()> refresh_mini_indicators;
    std::function<void()> refresh_maxi_indicators;
    std::function<void()> refresh_glossary_views;
    std::function<void()> place_at_client_position;  // PositionQuillexManually
    std::function<void()> dock_to_client;            // AutomaticDocking
    std::function<void()> refit_size;
    std::function<void()> count_keystroke;           // the productivity count
    // The productivity count of what the engine typed: keystrokes and the characters they left in the client.
    std::function<void(int keystrokes, int characters)> count_typing;
    std::function<void()> bring_active_form_forward;
    std::function<void(int item)> drop_glossary_combo;  // select item, take the focus, drop down
    std::function<void()> toggle_auto_caps;
    std::function<void()> toggle_auto_spacing;
    std::function<void()> give_focus_to_client;
    // Clicks on the advisory tables; popups open at the click's cursor position (screen).
    std::function<void(int list, plat::Point at)> lines_popup;  // AdvisoryListId
    std::function<void(plat::Point at)> phrase_popup;
    std::function<void(plat::Point at)> glossary_popup;
    std::function<void(const pairT* entry, const glossaryT* glossary)> view_entry;  // the viewer at that entry
    std::function<void()> view_current_glossary;
    // Gives a hidden window of the engine a (hidden) widget, so that windows made in it get theirs.
    std::function<void(plat::Hwnd window)> give_widget;

    // Engine routines.
    std::function<bool(unsigned char c)> typed_char;  // true: the engine sent output in the key's place
    // A character the client composed itself from a dead key and the key after it (two keystrokes).
    std::function<bool(unsigned char c)> typed_composed_char;
    std::function<void(unsigned char first, unsigned char second)> typed_char_pair;
    std::function<void()> reset_typing_state;
    std::function<void()> undo_last_expansion;
    std::function<void()> start_copy_and_add_entry;
    std::function<void()> cancel_output;
    std::function<void()> end_output;
    std::function<void()> next_output_step;  // the wait timer ran out
    // A key the user typed during an output: virtual key, scan code, flags (KEYEVENTF_EXTENDEDKEY,
    // KEYEVENTF_KEYUP) and time; the output engine marks it with its own extra information.
    std::function<void(const plat::KeyInput& key)> defer_key;
    std::function<void(int step)> move_highlight;  // +1 down, -1 up
    std::function<void(int number)> activate_glossary;  // 1 to 8 of the active glossaries
    std::function<void(const std::string& glossary)> make_glossary_current;
    std::function<int()> current_glossary_number;

    // What the message API asks of the main window and the windows above it. Where an entry is empty the API
    // does the part the engine and the glossary core can do themselves (said beside each).
    std::function<void()> force_close;       // close the main window, even from inside a sent message
    std::function<void()> set_lower_layout;  // empty: only the layout value changes
    std::function<void()> set_full_screen;   // empty: only the layout value changes
    std::function<void(bool on)> set_main_topmost;  // empty: the main window's WS_EX_TOPMOST style
    // Cmd_Set_Hor_Advisory_Lines; empty: the active count and the client's value change.
    std::function<void(int lines)> set_hor_advisory_lines;
    // Cmd_View_Current_Glossary with the advisory-choice flag: at the highlighted choice when there is one.
    std::function<void()> view_glossary_at_choice;
    // The viewer on the current glossary, adding an entry with this expansion.
    std::function<void(const std::string& expansion)> add_glossary_entry;
    std::function<void()> alt_equal_entry;           // Cmd_Alt_Equal_Entry
    std::function<void()> close_current_glossary;    // Cmd_Close_Glossary; empty: the active list's close
    std::function<void()> reopen_current_glossary;   // Cmd_Reopen_Glossary; empty: the active list's reload
};

EngineServices& engine_services();
void reset_engine_services();

// The questions, with their defaults.
bool modal_dialog_open();
bool main_window_minimized();

// The actions, with their defaults: the glossary core activates active glossary `number` (1 to 8) unless a
// window above the engine takes the activation over.
void activate_glossary(int number);
// The main window kept above other windows or not: the main window's own routine when set, else its
// WS_EX_TOPMOST style.
void set_main_topmost(bool on);
// Calls a routine when it is set.
template <typename F, typename... Args>
void call_service(const F& routine, Args&&... args)
{
    if (routine)
        routine(std::forward<Args>(args)...);
}

}  // namespace qx
