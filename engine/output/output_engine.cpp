#include "engine/output/output_engine.h"

#include "core/text/text_routines.h"
#include "engine/client/client_context.h"
#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "engine/output/program_launch.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/desktop.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace qx {

namespace {

constexpr std::uint32_t kMouseWheelFlag = 0x0800;
constexpr int kWheelDelta = 120;
constexpr std::uint32_t kCommandTimeoutMs = 1000;
constexpr std::uint32_t kInputIdleLimitMs = 5000;
constexpr int kOutputTimingSlot = 5;  // the timing trace's slot for the duration of one output

std::unique_ptr<OutputEngine>& engine_slot()
{
    static std::unique_ptr<OutputEngine> engine = std::make_unique<OutputEngine>();
    return engine;
}

OutputHost& host() { return output_engine().host; }

// A push onto a full stack is lost.
void push_operation(OutputOperation op)
{
    OutputEngine& e = output_engine();
    if (e.stack.size() < kOutputStackSize)
        e.stack.push_back(std::move(op));
}

int pref(ClientPref p) { return Output_Client_Value(p); }

plat::Hwnd top_window()
{
    return host().top_window ? host().top_window() : Client_Top_Context().window;
}

plat::Hwnd focus_window()
{
    return host().focus_window ? host().focus_window() : Client_Focus_Context().window;
}

void set_busy(bool busy)
{
    output_engine().busy = busy;
    if (host().busy_changed)
        host().busy_changed(busy);
}

bool modal_open() { return host().modal_open && host().modal_open(); }

bool input_queued() { return host().input_queued ? host().input_queued() : !Input_Idle(); }

// Without a playback of the program's own, the queue goes out at once, block by block.
void start_playback(std::function<void()> done, bool ends_output)
{
    output_engine().completion_is_end = ends_output;
    if (host().start_playback) {
        host().start_playback(std::move(done));
        return;
    }
    for (int b = 1; b <= input_queue().current_block; ++b) {
        const std::vector<plat::Input>& block = Seal_Block(b);
        if (!block.empty())
            plat::send_input(block);
    }
    Clear_Input_Queue();
    done();
}

void reset_typing_state()
{
    if (host().reset_typing_state)
        host().reset_typing_state();
}

// A whole number, or 0 for anything else (a Wait or ScrollWheel argument that is not a number).
int number_of(const std::string& text)
{
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || result.ptr == first)
        return 0;
    return value;
}

// Case of Windows-1252 letters.
unsigned char upper_1252(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<unsigned char>(c - 16);
    if (c == 0xFF)
        return 0x9F;
    return c;
}

unsigned char lower_1252(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<unsigned char>(c + 16);
    if (c == 0x9F)
        return 0xFF;
    return c;
}

void throttle()
{
    const int ms = pref(ClientPref::Throttle);
    if (ms > 0)  // a negative value, written by hand, counts as none
        Push_Output_Operation(kOpThrottleWait, ms);
}

void set_output_timer(int ms)
{
    plat::set_timer(host().main_window, kOutputTimer, static_cast<std::uint32_t>(ms),
                    [](plat::Hwnd hwnd, plat::MessageId, std::uintptr_t id, std::uint32_t) {
                        plat::kill_timer(hwnd, id);
                        Run_Next_Output_Step();
                    });
}

// Continue after `ms` through timer 2, or at once when there is nothing to wait for or no timer.
void wait_then_continue(int ms)
{
    if (ms <= 0 || !host().main_window || !plat::is_window(host().main_window)) {
        Post_Next_Output_Step();
        return;
    }
    set_output_timer(ms);
}

// Drops what is left of the output and finishes it (a paste whose clipboard failed, an abandoned copy).
void abandon_output()
{
    output_engine().stack.clear();
    reset_typing_state();
}

// Puts `formats` on the clipboard, owned by the main window. False when it could not be opened.
bool put_on_clipboard(const std::vector<std::pair<unsigned, std::string>>& formats)
{
    if (!plat::open_clipboard(static_cast<std::uint32_t>(host().main_window)))
        return false;
    plat::empty_clipboard();
    for (const auto& f : formats)
        plat::set_clipboard_data(f.first, f.second);
    plat::close_clipboard();
    return true;
}

std::string converted_for_clipboard(const std::string& text)
{
    return Pilcrow_To_CrLf(text, pref(ClientPref::DoubleFinalPara) != 0);
}

void message_through_84(int kind, plat::Hwnd window, plat::MessageId message, plat::WParam wparam,
                        plat::LParam lparam, std::uint32_t flags, std::uint32_t timeout_ms, bool copies = false)
{
    OutputMessageRecord& r = output_engine().message_record;
    r.kind = kind;
    r.window = window;
    r.message = message;
    r.wparam = wparam;
    r.lparam = lparam;
    r.timeout_flags = flags;
    r.timeout_ms = timeout_ms;
    r.copies = copies;
    Push_Output_Operation(kOpSendMessage);
}

void copy_selection()
{
    output_engine().clipboard_changes_at_copy = plat::clipboard_changes();
    switch (pref(ClientPref::CopySelectionMethod)) {
    case 2:
        message_through_84(3, top_window(), plat::WM_COMMAND,
                           static_cast<plat::WParam>(pref(ClientPref::CopyCommandId)), 0, plat::SMTO_ABORTIFHUNG,
                           kCommandTimeoutMs, true);
        break;
    case 3:
        // A hung client could hold a WM_COPY for good: it gets the synchronisation wait's limit.
        message_through_84(3, focus_window(), plat::WM_COPY, 0, 0, plat::SMTO_ABORTIFHUNG, kSyncWaitLimitMs, true);
        break;
    default:
        Type_Ctrl_C();
        throttle();
    }
}

void select_all()
{
    if (pref(ClientPref::SelectAllMethod) == 2) {
        message_through_84(3, top_window(), plat::WM_COMMAND,
                           static_cast<plat::WParam>(pref(ClientPref::SelectAllCommandId)), 0,
                           plat::SMTO_ABORTIFHUNG, kCommandTimeoutMs);
        return;
    }
    Type_Ctrl_A();
    throttle();
}

void press_left()
{
    switch (pref(ClientPref::LeftArrowMethod)) {
    case 2:
        message_through_84(1, top_window(), plat::WM_COMMAND,
                           static_cast<plat::WParam>(pref(ClientPref::LeftCommandId)), 0, 0, 0);
        break;
    case 3:
        message_through_84(1, focus_window(), plat::WM_KEYDOWN, 37, 0, 0, 0);
        break;
    default:
        Type_Left();
        throttle();
    }
}

// Operation 84. False when a copy of the client's selection went unanswered: the output it belongs to is
// abandoned, so the old clipboard is never counted, added or pasted.
bool send_window_message()
{
    const OutputMessageRecord r = output_engine().message_record;
    switch (r.kind) {
    case 1:
        plat::post_message(r.window, r.message, r.wparam, r.lparam);
        return true;
    case 2:
        plat::send_message(r.window, r.message, r.wparam, r.lparam);
        return true;
    default: {
        const bool answered =
            plat::send_message_timeout(r.window, r.message, r.wparam, r.lparam, r.timeout_flags, r.timeout_ms, nullptr);
        return answered || !r.copies;
    }
    }
}

void paste()
{
    if (pref(ClientPref::PasteMethod) == 2)
        Type_Shift_Insert();
    else
        Type_Ctrl_V();
    throttle();
}

void play_text(int n, const std::string& text)
{
    if (pref(ClientPref::Throttle) > 0) {
        if (n > 0) {
            Type_Backspaces(1);
            if (n > 1 || !text.empty())
                Push_Output_Operation(kCmdPlayText, n - 1, text);
        } else if (!text.empty()) {
            Type_Char(static_cast<unsigned char>(text[0]));
            if (text.size() > 1)
                Push_Output_Operation(kCmdPlayText, 0, text.substr(1));
        }
        throttle();
        return;
    }
    if (n > 0)
        Type_Backspaces(n);
    Type_Text(text);
}

void post_text(int n, const std::string& text)
{
    for (const PostedMessage& m : Post_Text_Messages(n, text, top_window(), focus_window()))
        plat::post_message(m.window, m.message, m.wparam, m.lparam);
}

void run_command_text(int n, const std::string& text)
{
    if (n > 0) {
        Push_Output_Operation(kOpRunCommandText, 0, text);
        Push_Output_Operation(kCmdPlayText, n);
        return;
    }
    std::size_t position = 0;
    CommandRecord record;
    while (Next_Command(text, position, record)) {
        if (record.count == 0)
            continue;
        const CommandPair first = record.pairs[0];
        if (Is_Key_Command(first.code)) {
            Type_Key_Combination(record);
            const int ms = pref(ClientPref::Throttle);
            if (ms > 0) {
                if (position < text.size())
                    Push_Output_Operation(kOpRunCommandText, 0, text.substr(position));
                Push_Output_Operation(kOpThrottleWait, ms);
                return;
            }
            continue;
        }
        if (position < text.size())
            Push_Output_Operation(kOpRunCommandText, 0, text.substr(position));
        Push_Output_Operation(first.code, first.parameter, record.argument);
        return;
    }
}

void change_clipboard_case(int parameter)
{
    if (!plat::open_clipboard(static_cast<std::uint32_t>(host().main_window)))
        return;
    const std::optional<std::string> data = plat::get_clipboard_data(plat::CF_TEXT);
    plat::close_clipboard();
    if (!data)
        return;
    // The clipboard's line breaks are CR LF already; each counts as one, or the conversion below would add
    // a line feed to every line of the user's text.
    std::string text;
    text.reserve(data->size());
    for (std::size_t i = 0; i < data->size(); ++i)
        if (!((*data)[i] == '\n' && i > 0 && (*data)[i - 1] == '\r'))
            text += (*data)[i];
    if (parameter == 1) {
        if (!text.empty())
            text[0] = static_cast<char>(upper_1252(static_cast<unsigned char>(text[0])));
    } else {
        for (char& c : text)
            c = static_cast<char>(parameter == 2 ? lower_1252(static_cast<unsigned char>(c))
                                                 : upper_1252(static_cast<unsigned char>(c)));
    }
    output_engine().clipboard_buffer = converted_for_clipboard(text);
    put_on_clipboard({{plat::CF_TEXT, output_engine().clipboard_buffer}});
}

bool rich_text_to_clipboard(const std::string& rtf, bool typed_final_paragraph)
{
    std::string& buffer = output_engine().clipboard_buffer;
    buffer.clear();
    if (host().main_window && plat::is_window(host().main_window))
        plat::send_message(host().main_window, kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                           reinterpret_cast<plat::LParam>(&buffer));
    else
        buffer = plat::rtf_to_plain_text(rtf);
    if (typed_final_paragraph)
        buffer += "\r\n";
    return put_on_clipboard(
        {{plat::register_clipboard_format(plat::kRichTextFormatName), rtf}, {plat::CF_TEXT, buffer}});
}

bool text_to_clipboard(const std::string& text)
{
    output_engine().clipboard_buffer = converted_for_clipboard(text);
    return put_on_clipboard({{plat::CF_TEXT, output_engine().clipboard_buffer}});
}

void activate_window(const std::string& title)
{
    if (title.empty())
        return;
    for (plat::Hwnd w : plat::top_level_windows()) {
        if (!plat::is_window_visible(w))
            continue;
        std::string name = plat::window_text(w);
        if (name.size() > 260)
            name.resize(260);
        if (name.empty() || name.find(title) == std::string::npos)
            continue;
        if (plat::is_iconic(w))
            plat::show_window(w, plat::SW_RESTORE);
        plat::set_foreground_window(w);
        return;
    }
}

void scroll_wheel(const std::string& text)
{
    const int turns = number_of(text);
    if (turns == 0)
        return;
    plat::Input in;
    in.type = plat::INPUT_MOUSE;
    in.mi.flags = kMouseWheelFlag;
    // Wide enough that any count from a glossary wraps as the 32-bit field does, without a signed overflow.
    in.mi.mouse_data = static_cast<std::uint32_t>(static_cast<std::int64_t>(turns) * kWheelDelta);
    in.mi.extra_info = plat::kOwnInputExtraInfo;
    plat::send_input(&in, 1);
}

void post_to_main(plat::MessageId message, plat::WParam wparam = 0)
{
    if (!modal_open())
        plat::post_message(host().main_window, message, wparam, 0);
}

// A copy failed: the rest of the output goes, nothing reads the clipboard; an enrich is told why.
void copy_failed(CopyFailure why)
{
    OutputEngine& e = output_engine();
    e.copy_failure = why;
    const bool enrich = std::any_of(e.stack.begin(), e.stack.end(),
                                    [](const OutputOperation& op) { return op.id == kOpRequestEnrich; });
    abandon_output();
    if (enrich)
        post_to_main(kMsgRequestEnrich, static_cast<plat::WParam>(why));
}

// Whether the copy reached the clipboard (as far as the program can see other programs' changes).
void copy_arrived()
{
    if (plat::clipboard_changes_seen() && plat::clipboard_changes() == output_engine().clipboard_changes_at_copy)
        copy_failed(CopyFailure::nothing_copied);
}

// The client in front before its copy keys: see the contract. Answers false while it waits (the step continues
// by itself).
bool client_in_front(bool first_look)
{
    OutputEngine& e = output_engine();
    const plat::Hwnd top = top_window();
    // Nothing to bring forward (no client, or the program's own editor in full screen, whose copy keys stay in
    // the program): the copy goes ahead, and its arrival is checked.
    if (!top || !plat::is_window(top) || plat::window_process(top) == plat::current_process_id())
        return true;
    const std::uint64_t now = plat::now_ms();
    const bool in_front = plat::foreground_window() == top;
    if (first_look) {
        e.front_wait_began = now;
        e.front_since = in_front ? now : 0;
        e.front_asked = now;
        if (!in_front)
            plat::set_foreground_window(top);
    } else if (!in_front) {
        e.front_since = 0;
        if (now - e.front_wait_began >= kClientInFrontLimitMs) {
            copy_failed(CopyFailure::client_not_in_front);
            Post_Next_Output_Step();  // finishes the output
            return false;
        }
        if (now - e.front_asked >= kClientInFrontAskAgainMs) {
            e.front_asked = now;
            plat::set_foreground_window(top);
        }
    } else if (!e.front_since) {
        e.front_since = now;
    } else if (now - e.front_since >= kClientInFrontSettleMs) {
        return true;
    }
    Push_Output_Operation(kOpClientInFront, 1);
    wait_then_continue(static_cast<int>(kClientInFrontPollMs));
    return false;
}

// The person's clipboard back where it was, when the output still holds it.
void put_back_person_clipboard()
{
    OutputEngine& e = output_engine();
    if (!e.person_clipboard)
        return;
    const plat::KeptClipboard kept = std::move(*e.person_clipboard);
    e.person_clipboard.reset();
    kept.put_back();
}

// Posts the message that starts the work the copy was made for, handing the person's clipboard with it; when no
// message goes (a dialog of the program is open) the clipboard is put back at once.
void start_work_on_copy(plat::MessageId message)
{
    OutputEngine& e = output_engine();
    if (modal_open()) {
        put_back_person_clipboard();
        return;
    }
    if (e.person_clipboard) {
        e.handed_clipboard = std::move(e.person_clipboard);
        e.person_clipboard.reset();
    }
    plat::post_message(host().main_window, message, 0, 0);
}

bool needs_empty_queue(int id)
{
    switch (id) {
    case kCmdChangeCase:
    case kOpCopySelection:
    case kOpErase:
    case kCmdParagraph:
    case kOpPaste:
    case kCmdPasteRichText:
    case kCmdPasteText:
    case kOpRunCommandText:
    case kCmdPlayText:
    case kOpSelectAll:
    case kCmdText:
    case kOpPressLeft:
        return false;
    default:
        return true;
    }
}

// The step's own continuation: false for the operations that continue by themselves, or that ended the output.
bool execute(const OutputOperation& op)
{
    switch (op.id) {
    case kCmdActivateWindow:
        activate_window(op.text);
        break;
    case kCmdAddGlossaryEntry:
        start_work_on_copy(kMsgAddEntryFromClipboard);
        break;
    case kOpChangeClipboardCase:
        change_clipboard_case(op.count);
        break;
    case kCmdChangeCase:
        Push_Output_Operation(kOpPaste);
        Push_Output_Operation(kOpChangeClipboardCase, op.count);
        Push_Output_Operation(kOpCopyArrived);
        Push_Output_Operation(kCmdHookLoop);
        Push_Output_Operation(kOpCopySelection);
        break;
    case kCmdCloseCurrentGlossary:
        if (host().close_current_glossary)
            host().close_current_glossary();
        break;
    case kOpCopySelection:
        copy_selection();
        break;
    case kOpRichTextToClipboard:
    case kOpTextToClipboard:
        if (!(op.id == kOpTextToClipboard ? text_to_clipboard(op.text)
                                          : rich_text_to_clipboard(op.text, op.typed_final_paragraph))) {
            // The paste that follows would give the client whatever the clipboard held before.
            abandon_output();
        }
        break;
    case kOpRequestEnrich:
        start_work_on_copy(kMsgRequestEnrich);
        break;
    case kOpErase:
        if (op.count > 0)
            Type_Backspaces(op.count);
        else
            Type_Delete_Previous_Word();
        throttle();
        break;
    case kCmdHookLoop:
        output_engine().completion_is_end = false;
        if (host().synchronise)
            host().synchronise(Post_Next_Output_Step);
        else
            Post_Next_Output_Step();
        return false;
    case kCmdLaunch: {
        const std::size_t bar = op.text.find('|');
        const std::string program = op.text.substr(0, bar);
        const std::string parameters = bar == std::string::npos ? std::string() : op.text.substr(bar + 1);
        if (host().launch)
            host().launch(program, parameters);
        else
            Launch_Program(program, parameters, kLaunchWaitMs);
        break;
    }
    case kOpClipboardStatistics:
        start_work_on_copy(kMsgClipboardStatistics);
        break;
    case kCmdLoadGlossary:
        if (host().load_glossary)
            host().load_glossary(op.text);
        break;
    case kCmdMaximizeClient:
        plat::show_window(top_window(), plat::SW_MAXIMIZE);
        break;
    case kCmdMinimizeClient:
        plat::show_window(top_window(), plat::SW_MINIMIZE);
        break;
    case kCmdRestoreClient:
        plat::show_window(top_window(), plat::SW_RESTORE);
        break;
    case kCmdMinimizeQuillex:
        if (!modal_open() && host().minimize_program)
            host().minimize_program();
        break;
    case kCmdParagraph:
        Type_Char(0xB6);
        throttle();
        break;
    case kOpPaste:
        paste();
        break;
    case kCmdPasteRichText:
    case kCmdPasteText:
        Push_Output_Operation(kOpPaste);
        if (op.count > 0)
            Push_Output_Operation(kCmdPlayText, op.count);
        push_operation({op.id == kCmdPasteText ? kOpTextToClipboard : kOpRichTextToClipboard, 0, op.text,
                        op.typed_final_paragraph});
        break;
    case kOpRunCommandText:
        run_command_text(op.count, op.text);
        break;
    case kCmdPlayText:
        play_text(op.count, op.text);
        break;
    case kCmdPostText:
        post_text(op.count, op.text);
        break;
    case kCmdRestoreQuillex:
        if (!modal_open() && host().restore_program)
            host().restore_program();
        break;
    case kCmdScrollWheel:
        scroll_wheel(op.text);
        break;
    case kOpSelectAll:
        select_all();
        break;
    case kCmdText:
        switch (pref(ClientPref::SendCommandTextMethod)) {
        case 2:
            Push_Output_Operation(kCmdPasteText, 0, op.text);
            break;
        case 3:
            Push_Output_Operation(kCmdPostText, 0, op.text);
            Push_Output_Operation(kCmdHookLoop);
            break;
        default:
            Push_Output_Operation(kCmdPlayText, 0, op.text);
        }
        break;
    case kOpThrottleWait:
        wait_then_continue(op.count);
        return false;
    case kOpPressLeft:
        press_left();
        break;
    case kCmdViewCurrentGlossary:
        if (host().view_glossary)
            host().view_glossary(std::string());
        break;
    case kCmdViewGlossary:
        if (host().view_glossary)
            host().view_glossary(op.text);
        break;
    case kCmdWait:
        wait_then_continue(number_of(op.text));
        return false;
    case kOpWaitInputIdle:
        if (host().wait_input_idle)
            host().wait_input_idle(Client_Focus_Context().process, kInputIdleLimitMs);
        break;
    case kOpSendMessage:
        if (!send_window_message())
            copy_failed(CopyFailure::unanswered);
        break;
    case kOpClientInFront:
        return client_in_front(op.count == 0);
    case kOpCopyArrived:
        copy_arrived();
        break;
    default:  // the engine's own commands, no action, rotate, tap, volume
        break;
    }
    return true;
}

void finish_output()
{
    if (input_queued())
        start_playback(End_Output, true);
    else
        End_Output();
}

// Begins an output of argument-free steps, given in their order of execution; `keep_clipboard`: the person's
// clipboard is kept first (the steps copy the client's text for the program's own work).
void begin_steps(std::initializer_list<int> steps, bool keep_clipboard = false)
{
    Begin_Output();
    if (keep_clipboard)
        output_engine().person_clipboard = plat::KeptClipboard::take();
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it)
        Push_Output_Operation(*it);
    Post_Next_Output_Step();
}

void begin_with(int id, int count, const std::string& text)
{
    Begin_Output();
    Push_Output_Operation(id, count, text);
    Post_Next_Output_Step();
}

}  // namespace

OutputEngine& output_engine() { return *engine_slot(); }

int Output_Client_Value(ClientPref p)
{
    return host().client_value ? host().client_value(p) : Client_Value(p);
}

void reset_output_engine()
{
    // The keyboard hook must not keep holding keys back for an output that no longer exists.
    if (engine_slot() && engine_slot()->busy && engine_slot()->host.busy_changed)
        engine_slot()->host.busy_changed(false);
    engine_slot() = std::make_unique<OutputEngine>();
}

bool Text_Wants_Pasting(const std::string& text)
{
    if (pref(ClientPref::ClipPara) != 0 && text.find('\r') != std::string::npos)
        return true;
    if (pref(ClientPref::ClipTab) != 0 && text.find('\t') != std::string::npos)
        return true;
    return static_cast<long long>(text.size()) > pref(ClientPref::CopyPasteLevel);
}

void Output_Plain_Text(int n, const std::string& text)
{
    if (Text_Wants_Pasting(text))
        Output_Paste_Text(n, text);
    else
        Output_Text_By_Method(n, text);
}

void Output_Text_By_Method(int n, const std::string& text)
{
    Begin_Output();
    switch (pref(ClientPref::SendOneByOneMethod)) {
    case 2:
        Push_Output_Operation(kCmdPostText, n, text);
        Push_Output_Operation(kCmdHookLoop);
        break;
    case 3:
        Push_Output_Operation(kCmdPostText, n, text);
        Push_Output_Operation(kOpWaitInputIdle);
        break;
    default:
        Push_Output_Operation(kCmdPlayText, n, text);
    }
    Post_Next_Output_Step();
}

void Output_Paste_Text(int n, const std::string& text) { begin_with(kCmdPasteText, n, text); }
void Output_Paste_Rich_Text(int n, const std::string& rtf) { begin_with(kCmdPasteRichText, n, rtf); }
void Output_Rich_Text(int n, const std::string& rtf, bool typed_final_paragraph)
{
    Begin_Output();
    push_operation({kCmdPasteRichText, n, rtf, typed_final_paragraph});
    Post_Next_Output_Step();
}
void Output_Command_Text(int n, const std::string& text) { begin_with(kOpRunCommandText, n, text); }
void Output_Backspaces(int n) { begin_with(kOpErase, n, {}); }

// Each copies the client's text for the program's own work: the person's clipboard is kept before the copy. The
// person sees what the entry editor opens with before anything is saved: a copy that brought nothing leaves it the
// clipboard as it was, as it always did.
void Queue_Copy_And_Add_Entry() { begin_steps({kOpCopySelection, kCmdHookLoop, kCmdAddGlossaryEntry}, true); }
void Queue_Copy_And_Enrich()
{
    begin_steps({kOpClientInFront, kOpCopySelection, kCmdHookLoop, kOpCopyArrived, kOpRequestEnrich}, true);
}
void Queue_Clipboard_Statistics()
{
    begin_steps({kOpClientInFront, kOpSelectAll, kOpCopySelection, kCmdHookLoop, kOpCopyArrived, kOpPressLeft,
                 kOpClipboardStatistics},
                true);
}

std::optional<plat::KeptClipboard> Take_Person_Clipboard()
{
    OutputEngine& e = output_engine();
    std::optional<plat::KeptClipboard> kept = std::move(e.handed_clipboard);
    e.handed_clipboard.reset();
    return kept;
}

void Begin_Output()
{
    OutputEngine& e = output_engine();
    // An output that a new one replaces before its copy reached the program's work gives the person's clipboard
    // back first.
    put_back_person_clipboard();
    Mark_Time(kOutputTimingSlot);
    set_busy(true);
    e.stack.clear();
    e.deferred.clear();
    e.completion_is_end = false;
    e.stands_for_key = false;
    e.copy_failure = CopyFailure::none;
}

void Output_Stands_For_Key()
{
    OutputEngine& e = output_engine();
    if (e.busy)
        e.stands_for_key = true;
}

void Push_Output_Operation(int id, int count, std::string text)
{
    push_operation({id, count, std::move(text)});
}

bool Pop_Output_Operation(OutputOperation& out)
{
    OutputEngine& e = output_engine();
    if (e.stack.empty())
        return false;
    out = std::move(e.stack.back());
    e.stack.pop_back();
    return true;
}

void Post_Next_Output_Step() { plat::post_message(host().main_window, kMsgOutputStep, 0, 0); }

void Run_Next_Output_Step()
{
    if (!output_engine().busy)
        return;
    OutputOperation op;
    if (!Pop_Output_Operation(op)) {
        finish_output();
        return;
    }
    if (needs_empty_queue(op.id) && input_queued()) {
        Push_Output_Operation(op.id, op.count, std::move(op.text));
        start_playback(Post_Next_Output_Step, false);
        return;
    }
    if (!execute(op))
        return;
    Post_Next_Output_Step();
}

bool Output_Main_Window_Message(plat::MessageId message)
{
    if (message != kMsgOutputStep)
        return false;
    Run_Next_Output_Step();
    return true;
}

void End_Output()
{
    OutputEngine& e = output_engine();
    // Ended without handing its copy to the program's work (the copy went unanswered): nothing will read it.
    put_back_person_clipboard();
    set_busy(false);
    e.completion_is_end = false;
    if (!e.deferred.empty()) {
        std::vector<plat::Input> keys;
        keys.swap(e.deferred);
        plat::send_input(keys);
    }
    Log_Elapsed_Time(kOutputTimingSlot);
}

void Cancel_Output()
{
    OutputEngine& e = output_engine();
    if (host().main_window)
        plat::kill_timer(host().main_window, kOutputTimer);
    // Whether anything of the output is still to go: an Esc read once it has all gone out (its last keys on their
    // way back) stops nothing, and the typing state stays as that output left it, for the keys typed before the
    // Esc and held back meanwhile (a space typed after a ':' is still taken into its automatic space).
    bool left = !e.stack.empty();
    if (host().playback_active && host().playback_active())
        left = left || !host().playback_blocks_left || host().playback_blocks_left();
    else
        left = left || input_queued();
    // First: ending the playback may end the output, and the hold with it, which lets the keys still kept back
    // go to the client (the rest of a long typed text, read there as keys the person typed).
    if (host().drop_unsent && host().drop_unsent(e.stands_for_key))
        left = true;
    if (host().playback_active && host().playback_active() && host().end_playback)
        host().end_playback();  // its completion callback runs
    // Keys the output queued that no playback has taken yet would otherwise go out ahead of the next output's.
    else if (input_queued())
        Clear_Input_Queue();
    e.stack.clear();
    if (left)
        reset_typing_state();
    put_back_person_clipboard();
    set_busy(false);
    // The keys the person typed before the Esc are theirs, not the output's: they go as at an output's end, also
    // when the output is stopped before its keys were handed on (they would otherwise be lost, erased already
    // where they landed).
    if (!e.deferred.empty()) {
        std::vector<plat::Input> keys;
        keys.swap(e.deferred);
        plat::send_input(keys);
    }
}

bool Output_Busy() { return output_engine().busy; }

void Defer_User_Key(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags, std::uint32_t time)
{
    OutputEngine& e = output_engine();
    if (e.deferred.size() >= kDeferredKeyLimit)
        return;
    plat::Input in;
    in.type = plat::INPUT_KEYBOARD;
    in.ki.vk = static_cast<std::uint16_t>(vk);
    in.ki.scan = static_cast<std::uint16_t>(scan);
    in.ki.flags = flags;
    in.ki.time = time;
    in.ki.extra_info = plat::kReplayedInputExtraInfo;
    e.deferred.push_back(in);
}

}  // namespace qx
