#pragma once
// The window side of the X11 driver: other programs' top-level windows as the desktop model shows them, and
// what the program asks of them carried to the X server.
//
// Contract (main thread only, between the driver's start and stop):
// - The client list is _NET_CLIENT_LIST while an EWMH window manager runs (_NET_SUPPORTING_WM_CHECK); without
//   one it is the mapped top-level windows (children of the root that are not override-redirect). The driver
//   takes and drops window records from it.
// - X to model: minimised (WM_STATE iconic or _NET_WM_STATE_HIDDEN) and maximised (both _NET_WM_STATE_MAXIMIZED
//   atoms) become the record's show state through `show_window`, so the model raises its window events (minimise
//   start and end) and tells the desktop listeners the show commands 6, 3 and 9. A new geometry is taken at once;
//   once it has stayed put with no pointer button held for a moment, the move/size start and end events follow
//   (not for the program's own requests, nor for a change of maximised state). The z-order follows
//   _NET_CLIENT_LIST_STACKING (without a window manager, the stacking of the root's children). Without a window
//   manager the foreground follows the X input focus (under PointerRoot, the window under the pointer).
// - Model to X: a record the program minimises, maximises or restores (`show_window`) or moves and sizes
//   (`move_window`, `set_window_pos`) is asked of the window manager with EWMH client messages (minimise: the
//   ICCCM WM_CHANGE_STATE; leaving the minimised state: _NET_ACTIVE_WINDOW); without a window manager a move is
//   made directly and the show state stays as X has it. A place in the z-order (`set_window_pos` without
//   SWP_NOZORDER) is _NET_RESTACK_WINDOW (without a window manager, XConfigureWindow's stack mode): the top, the
//   bottom, or just below another window: another program's, or one of the program's own (`own_xid` gives its X
//   window; one without an X window keeps the place in the model alone); topmost is _NET_WM_STATE_ABOVE.
//   `activate` is _NET_ACTIVE_WINDOW, or without a window manager raise and input focus.
// - Monitors: the RandR monitors (the whole screen without RandR 1.5), given to the desktop model with their work
//   areas at the start and again whenever the monitors (the server tells of a RandR monitor set or deleted only
//   by a ConfigureNotify of the root), _NET_WORKAREA, the current desktop or a window's struts
//   change. With one monitor the work area is _NET_WORKAREA (of the current desktop) within it. With several it
//   is each monitor less the struts (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT) of the windows that reach into
//   it: _NET_WORKAREA is one rectangle for all monitors, so a panel on one monitor would shrink the others too.
//   Without a window manager nobody keeps windows off a strut: the work area is the whole monitor.
// - Messages to a record (posted or sent) are typed into the window by the driver, silently (they never reach
//   the low-level chains, as posted messages never pass the hooks): WM_CHAR as its character, WM_KEYDOWN as a
//   press of its key (a WM_CHAR that repeats the key just pressed is the same keystroke), WM_COPY as Ctrl+C.
//   WM_KEYUP and WM_COMMAND (a menu command id means nothing to an X client) are answered without effect, and so
//   is the WM_KEYDOWN of a key the window got from X itself (the input layer hands it on to the window's handler).
// - After the program's output typed a copy (Ctrl+C or Ctrl+Insert, or a WM_COPY), the next synchronisation
//   marker sent on its own waits until the CLIPBOARD owner is set again (XFixes) or `kCopyWaitMs` passed, so
//   the clipboard read after the synchronisation holds the copied text.
// - After the program's output typed a paste (Ctrl+V or Shift+Insert), the keys sent after it wait until a client
//   has been given a selection's text (`selection_delivered`, from the record of the answers) or `kPasteWaitMs`
//   passed: the output ends, and the person's keys held back meanwhile are typed, only behind the pasted text.
//   A client may ask in several targets one after another, taking the text from the last answer only (a text
//   view first asks for its toolkit's own buffer format, then for a charset-tagged text/plain it cannot read in
//   the type it comes in, and only then for UTF8_STRING). So the wait ends at once at an answer in a plain text
//   target (`paste_fetched`); any other answer, or a refusal, ends it only when no further answer follows within
//   `kPasteAskAgainMs` (the bound stays). An expansion is far below the size an owner sends in parts (INCR), so
//   the answer carries the whole text. Not so in the program's own window, whose editor reads the program's
//   clipboard without the server. Once fetched, the wait lasts until the client has asked nothing for
//   `kPasteQuietMs` (at most `kPasteQuietMaxMs` after the first answer): a client may read the text again as it
//   pastes it, and drops the whole paste when the clipboard has changed meanwhile (the next expansion pasted).
#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace plat::x11 {

// Takes out of `keys` those of a stopped output (not the person's keys typed again among them): each press, and
// each release whose press was taken out here or before (`pressed`, kept across calls), so that a key the output
// pressed in a block sent already is still let go. Returns how many went.
std::size_t drop_output_keys(std::vector<Input>& keys, std::multiset<int>& pressed);

constexpr std::uint32_t kCopyWaitMs = 2000;
constexpr std::uint32_t kPasteWaitMs = 2000;
constexpr std::uint32_t kPasteAskAgainMs = 500;
constexpr std::uint32_t kPasteQuietMs = 150;
constexpr std::uint32_t kPasteQuietMaxMs = 600;
constexpr std::uint32_t kSettleMs = 250;
constexpr std::uint32_t kAskedStateMs = 3000;

// Whether a client answered its request for a selection in `target` has the text it pastes: a plain text target
// that every toolkit reads as it comes. After any other answer, or a refusal, it may ask again in another target.
bool paste_fetched(std::string_view target, bool refused);

// The process of the X client that owns the resource `xid` (a window, or a connection's resource base), as the
// server knows it from the connection's socket; 0 when it does not (a client over the network).
int x_client_pid(Display* dpy, unsigned long xid);

// A window's property of 32-bit values (CARDINAL, WINDOW, ATOM lists); empty when it has none.
std::vector<unsigned long> property_values(Display* dpy, unsigned long w, unsigned long property);

struct WindowHooks {
    // Types keys through the driver; `silent` keys never reach the low-level chains.
    std::function<void(const std::vector<Input>& keys, bool silent)> type;
    std::function<Hwnd(unsigned long xid)> own_window;  // the program's own window of an X id, 0 for none
    std::function<unsigned long(Hwnd)> own_xid;         // the X id of the program's own window, 0 for none
    std::function<bool(Hwnd)> adopted;                  // whether the driver keeps a record of the window
    std::function<void(const char* format, unsigned long value)> trace;
};

class WindowSide {
public:
    enum class Handled { no, done, clients };

    // `dpy` asks and requests (main thread); `watch` is the connection the driver's events thread reads, on which
    // this side selects what it needs before that thread starts.
    WindowSide(Display* dpy, Display* watch, unsigned long root, WindowHooks hooks);
    ~WindowSide();
    WindowSide(const WindowSide&) = delete;
    WindowSide& operator=(const WindowSide&) = delete;

    bool managed() const { return managed_; }
    std::vector<unsigned long> client_list();
    // Events to select on each window the driver takes, besides its own.
    long event_mask() const;
    // The outer rectangle: the client window's with the frame extents around it.
    Rect frame_rect(unsigned long w);
    void adopted(Hwnd hwnd);
    void forgotten(Hwnd hwnd);
    // After each refresh of the client list: the monitors, the z-order and, without a window manager, the
    // foreground.
    void refreshed();
    Handled handle(const XEvent& e);
    // Orders the model's z-order as X stacks the windows. The model brings a new foreground window to the top;
    // on X activation and stacking are apart (a window may be put above the active one), so the driver calls
    // this again after each foreground change it notes.
    void restack();
    // Reads the monitors and work areas again and gives them to the desktop model when they changed.
    void refresh_monitors();
    void activate(Hwnd hwnd);
    // What of the program's keys goes out now; the rest waits for a copy to reach the clipboard. Keys typed for a
    // message (`silent`) never wait.
    std::vector<Input> keys_to_send(const std::vector<Input>& keys, bool silent);
    // A client has been answered its request for a selection in `target` (`refused`: told there is none): the
    // keys after a paste go on, at once or when the client asks no more. `requestor` is the window the answer
    // went to: the answer counts only when it went to the process the paste was typed into, which may ask through
    // a connection of its own; another program's (a clipboard manager keeps every new text), or one whose process
    // is not known, tells nothing of the paste.
    void selection_delivered(unsigned long target, bool refused, unsigned long requestor);
    // A client asks for the clipboard (its window `requestor`) while the keys after a paste wait: its process is
    // taken now, while it is connected (a reader run once per read, as xclip, is gone by the answer).
    void note_requestor(unsigned long requestor);
    // Whether the keys after a paste wait for a client to fetch it.
    bool paste_waiting() const { return paste_pending_; }
    // A client asked for the clipboard while the keys after a paste wait.
    void paste_asked();
    // Esc stopped the output: its keys waiting behind a paste or a copy never go (the person's typed again still
    // do); with `paste_unsent` its paste combination never went out either, and nothing waits for the client.
    // `pressed`: as for `drop_output_keys`, carried from the keys dropped before these. The number of keys dropped.
    std::size_t drop_output(bool paste_unsent, std::multiset<int>& pressed);

private:
    unsigned long atom(const char* name);
    std::vector<unsigned long> cardinals(unsigned long w, unsigned long property);
    bool read_managed();
    std::vector<MonitorInfo> read_monitors();
    void cut_struts(std::vector<MonitorInfo>& monitors, const Rect& screen);
    void refresh_focus();
    struct XState {
        bool minimized = false;
        bool maximized = false;
    };
    XState read_state(unsigned long w);
    void follow_state(Hwnd hwnd);
    void follow_geometry(Hwnd hwnd);
    void settle(Hwnd hwnd);
    void on_model_change(Hwnd hwnd, WindowChange change);
    void request_state(Hwnd hwnd, WindowChange change);
    void request_geometry(Hwnd hwnd);
    void request_stacking(Hwnd hwnd, Hwnd insert_after);
    void send_state(unsigned long w, bool add, unsigned long first, unsigned long second);
    void client_message(unsigned long w, unsigned long type, long l0, long l1 = 0, long l2 = 0, long l3 = 0,
                        long l4 = 0);
    LResult on_message(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam);
    void copy_sent();
    void copy_arrived();
    void paste_sent();
    void paste_ended();
    void bound_wait(std::uintptr_t WindowSide::*timer, std::uint32_t ms, const char* missed,
                    void (WindowSide::*done)());
    bool end_wait(bool& pending, std::uintptr_t& timer);
    void type_held();

    Display* dpy_;
    Display* watch_;
    unsigned long root_;
    WindowHooks hooks_;
    // Tells the model observer, the settle timers and the copy timer whether this side still exists.
    std::shared_ptr<WindowSide*> self_;
    int observer_ = 0;
    bool managed_ = false;
    int following_ = 0;  // the model is being told what X did: its changes are not asked back of X
    std::map<Hwnd, std::pair<Rect, int>> requested_;  // asked of X, and how many geometries may still pass
    std::set<Hwnd> maximize_changed_;
    // A show state asked of the window manager: X's reports that still show another state (earlier changes, the
    // request still on its way) do not undo it in the model until it is reached or `kAskedStateMs` passed.
    struct AskedState {
        bool minimized = false;
        bool maximized = false;
        std::uint64_t until = 0;  // the layer's clock
    };
    std::map<Hwnd, AskedState> asked_state_;
    std::map<Hwnd, std::uintptr_t> settling_;
    // The key the input layer is handing to a window right now: the window has it from X already.
    HookHandle delivery_hook_ = 0;
    Hwnd delivered_window_ = 0;
    WParam delivered_key_ = 0;
    MessageId last_key_message_ = 0;
    WParam last_key_ = 0;
    int fixes_event_base_ = -1;
    bool copy_pending_ = false;
    std::uintptr_t copy_timer_ = 0;
    bool paste_pending_ = false;  // the keys after a paste wait for the client to fetch it
    std::uintptr_t paste_timer_ = 0;
    std::uintptr_t paste_again_timer_ = 0;           // a client answered may still ask in another target
    std::uintptr_t paste_quiet_timer_ = 0;           // the client has fetched the paste, and may read it again
    bool paste_fetched_ = false;
    std::chrono::steady_clock::time_point paste_fetched_at_;
    int paste_pid_ = 0;                       // the process the paste was typed into (0: not known)
    std::map<unsigned long, int> requestor_pids_;  // by a requestor's window, its process (0: not known)
    std::map<unsigned long, std::string> atom_names_;  // the targets clients asked for
    std::vector<Input> held_;
    unsigned long net_wm_state_ = 0, hidden_ = 0, max_vert_ = 0, max_horz_ = 0, wm_state_ = 0, wm_change_state_ = 0;
    unsigned long net_active_ = 0, net_moveresize_ = 0, net_stacking_ = 0, net_frame_ = 0, wm_check_ = 0;
    unsigned long clipboard_ = 0;
    unsigned long net_restack_ = 0, state_above_ = 0;
    unsigned long net_workarea_ = 0, net_desktop_ = 0, net_client_list_ = 0, strut_ = 0, strut_partial_ = 0;
    int randr_event_base_ = -1;  // RandR 1.5 (monitors), else -1
    std::vector<MonitorInfo> monitors_;  // as last given to the model
    std::set<unsigned long> strut_watched_;  // windows not taken as records whose struts are watched
};

}  // namespace plat::x11
