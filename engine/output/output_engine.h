#pragma once
// The output engine: delivers an expansion to the client. An output is a stack of operations run one per
// posted message 0x8208 on the main thread, so the program keeps its message loop going while the client
// digests the input; the user's keys typed meanwhile are held back and replayed after the output.
//
// Contract:
// - The stack holds at most 64 operations, last in first out; a push onto a full stack is lost. Compound
//   actions push their steps in reverse order of execution.
// - Every entry point begins an output (busy on, the stack and the held-back keys emptied), pushes and posts
//   0x8208 to the main window; the main window calls Run_Next_Output_Step for it (and timer 2 calls it too).
// - At most 5000 held-back keys; they are sent with one send_input call, marked 1940, when the output ends.
// - How each step reaches the client follows the per-client methods of the focus context; tests replace the
//   way preferences are read and the playback through `OutputHost`.
// - The clipboard text after pilcrow conversion is a growable string: no length makes it overflow.
// - A client that does not answer its copy message ends the output there, so the old clipboard is never counted,
//   added or pasted. Nor is it enriched, counted or pasted back in another case when the copy left the
//   clipboard's change count as it was (where other programs' changes are seen; the add-entry copy opens the
//   editor on the clipboard as it is, which the person sees before anything is saved). An enrich is still asked
//   for, with the reason as its message's wparam (`CopyFailure`), so that it can say why it has nothing.
// - Enrich and Clipboard Statistics are chosen in the program's own window, which the focus has only just left:
//   their copy from another program's window first waits until the client has stayed in front for `kClientInFrontSettleMs` (its activation
//   asked again whenever another window came in front, at most `kClientInFrontLimitMs`), for the program's
//   window can take the front back late, after its menu closed, and the copy keys go to the window in front.
// - Main thread only; the keyboard hook reads `Output_Busy` and calls `Defer_User_Key`.
#include "core/main_window_messages.h"
#include "engine/client/client_prefs.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input/input.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

constexpr plat::MessageId kMsgOutputStep = 0x8208;
constexpr plat::MessageId kMsgAddEntryFromClipboard = 0x9A4;
constexpr plat::MessageId kMsgRequestEnrich = 0x1999;
constexpr plat::MessageId kMsgClipboardStatistics = 0x19C4;
constexpr std::uintptr_t kOutputTimer = 2;
constexpr std::size_t kOutputStackSize = 64;
constexpr std::size_t kDeferredKeyLimit = 5000;
// The synchronisation wait's limit, also the longest a client may hold a sent WM_COPY.
constexpr std::uint32_t kSyncWaitLimitMs = 10000;

// Internal operation ids (beside the codes of the command table).
enum OutputOp : int {
    kOpChangeClipboardCase = 8,
    kOpCopySelection = 13,
    kOpRichTextToClipboard = 14,
    kOpTextToClipboard = 15,
    kOpRequestEnrich = 21,
    kOpErase = 23,
    kOpClipboardStatistics = 31,
    kOpPaste = 50,
    kOpRunCommandText = 55,
    kOpSelectAll = 66,
    kOpThrottleWait = 73,
    kOpPressLeft = 77,
    kOpWaitInputIdle = 82,
    kOpSendMessage = 84,
    kOpClientInFront = 85,
    kOpCopyArrived = 86,
};

// Why a copy of the client's selection failed: the client never stayed in front for its copy keys, it did not
// answer its copy message, or nothing reached the clipboard (nothing was selected, or the keys went elsewhere).
enum class CopyFailure : int { none = 0, client_not_in_front = 1, unanswered = 2, nothing_copied = 3 };

// The wait for the client in front before a copy that a command of the program's own window asked for.
constexpr std::uint32_t kClientInFrontPollMs = 50;
constexpr std::uint32_t kClientInFrontSettleMs = 250;
constexpr std::uint32_t kClientInFrontAskAgainMs = 500;
constexpr std::uint32_t kClientInFrontLimitMs = 3000;

// The one shared record of operation 84.
struct OutputMessageRecord {
    int kind = 1;  // 1 post, 2 send, 3 send with time-out
    plat::Hwnd window = 0;
    plat::MessageId message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
    std::uint32_t timeout_flags = 0;
    std::uint32_t timeout_ms = 0;
    bool copies = false;  // it copies the client's selection: unanswered, the output that wanted it is dropped
};

struct OutputOperation {
    int id = 0;
    int count = 0;     // a count or a parameter
    std::string text;  // a text
    bool typed_final_paragraph = false;  // rich text whose closing \par was typed: its plain text ends the line
};

// What the engine asks of the program around it. Entries left empty take the defaults named.
struct OutputHost {
    plat::Hwnd main_window = 0;
    std::function<int(ClientPref)> client_value;       // default: the focus context's preference
    std::function<plat::Hwnd()> top_window;            // default: the top context's window
    std::function<plat::Hwnd()> focus_window;          // default: the focus context's window
    std::function<bool()> modal_open;                  // default: no
    // The keystroke playback: input still queued; start sending it and call `done` when the client has
    // taken it all; active; end it as the watchdog does. Default: the queue is sent at once.
    std::function<bool()> input_queued;
    std::function<void(std::function<void()> done)> start_playback;
    std::function<bool()> playback_active;
    // Keys of the playback still to be handed on. Default: as many as are queued.
    std::function<bool()> playback_blocks_left;
    std::function<void()> end_playback;
    // Sends the synchronisation marker; `done` when the client has taken all input. Default: `done` at once.
    std::function<void(std::function<void()> done)> synchronise;
    std::function<void()> reset_typing_state;
    std::function<void()> close_current_glossary;
    std::function<void(const std::string& path)> load_glossary;
    std::function<void(const std::string& path)> view_glossary;  // empty path: the current glossary
    std::function<void()> minimize_program;
    std::function<void()> restore_program;
    // Waits until the process shows its first window, at most `limit_ms`.
    std::function<void(plat::ProcessId process, std::uint32_t limit_ms)> wait_input_idle;
    std::function<void(const std::string& program, const std::string& parameters)> launch;
    // Told when an output begins and ends, so the keyboard hook holds the user's keys back meanwhile.
    std::function<void(bool busy)> busy_changed;
    // Esc stopped the output: keys of it already handed on but not typed yet must not go; `give_back_key`: the
    // output stood for the key that began it, which goes back to the client if none of the output went out.
    // True when any key was kept from going. Default: nothing.
    std::function<bool(bool give_back_key)> drop_unsent;
};

struct OutputEngine {
    OutputHost host;
    bool busy = false;
    std::vector<OutputOperation> stack;
    std::vector<plat::Input> deferred;
    OutputMessageRecord message_record;
    std::string clipboard_buffer;
    bool completion_is_end = false;  // the playback's completion callback is End_Output
    // The output types, in the place of the key that began it, that key's own character (a ':' with the automatic
    // space after it, a capital): Esc stopping it before any of it went out leaves that key as it was typed.
    bool stands_for_key = false;
    // The last copy of the client's selection: the clipboard's change count when it was asked for, and why it
    // failed (none while it has not).
    std::uint64_t clipboard_changes_at_copy = 0;
    CopyFailure copy_failure = CopyFailure::none;
    // The wait for the client in front: when it began, when the client was last asked to come, since when it has
    // been in front (0: it is not).
    std::uint64_t front_wait_began = 0;
    std::uint64_t front_asked = 0;
    std::uint64_t front_since = 0;
    // The person's clipboard while the output copies the client's text for the program's own work, and once
    // that output has handed the work to the main window (see Take_Person_Clipboard).
    std::optional<plat::KeptClipboard> person_clipboard;
    std::optional<plat::KeptClipboard> handed_clipboard;
};

OutputEngine& output_engine();
void reset_output_engine();

// A preference of the focus context, as the engine reads it.
int Output_Client_Value(ClientPref pref);

// Entry points; n is the number of characters to erase first (the typed short form).
bool Text_Wants_Pasting(const std::string& text);
void Output_Plain_Text(int n, const std::string& text);
// The output just begun stands for the key that began it (see `OutputEngine::stands_for_key`).
void Output_Stands_For_Key();
void Output_Text_By_Method(int n, const std::string& text);
void Output_Paste_Text(int n, const std::string& text);
void Output_Paste_Rich_Text(int n, const std::string& rtf);
// `typed_final_paragraph`: the RTF's closing \par is a typed CR, so the plain text beside it ends with CR LF.
void Output_Rich_Text(int n, const std::string& rtf, bool typed_final_paragraph = false);
void Output_Command_Text(int n, const std::string& text);
void Output_Backspaces(int n);
// The copies of the client's text for the program's own work (adding an entry, enriching, counting): each
// keeps the person's clipboard first. The output hands it to the main window with the message that starts the
// work (0x9A4, 0x1999, 0x19C4), whose handler takes it (`Take_Person_Clipboard`) and puts it back when the work
// is done; an output that ends without that message (stopped, its copy unanswered, a dialog of the program
// open) puts it back at once.
void Queue_Copy_And_Add_Entry();
void Queue_Copy_And_Enrich();
void Queue_Clipboard_Statistics();
// The person's clipboard handed over with the message being handled, or nothing (the message came otherwise).
std::optional<plat::KeptClipboard> Take_Person_Clipboard();

// Control.
void Begin_Output();
void Push_Output_Operation(int id, int count = 0, std::string text = {});
bool Pop_Output_Operation(OutputOperation& out);
void Post_Next_Output_Step();
void Run_Next_Output_Step();
// The main window's part: true when the message was the output's step (0x8208) and has been handled.
bool Output_Main_Window_Message(plat::MessageId message);
void End_Output();
void Cancel_Output();
bool Output_Busy();
void Defer_User_Key(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags, std::uint32_t time);

// The messages that posting a text (operation 57) sends, in order, for tests and for the posting itself.
struct PostedMessage {
    plat::Hwnd window = 0;
    plat::MessageId message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
};
std::vector<PostedMessage> Post_Text_Messages(int backspaces, const std::string& text, plat::Hwnd top,
                                              plat::Hwnd focus);

}  // namespace qx
