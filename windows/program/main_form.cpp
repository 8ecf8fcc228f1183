/*
 * The program's main window: one form, made and torn down here, publishes its window handle and
 * callbacks to the engine and window services, builds the program's parts in a fixed order,
 * dispatches the window's messages and takes everything down again on close. A file-scoped state
 * object holds the form with the modal flag, the active flag and an optional trace that `step`
 * feeds routine names to. `Create_Main_Form` makes the form and runs `FormCreate`, then `Show`
 * picks the layout. Every window message passes through `Guarded_Window_Proc`, which turns
 * exceptions into a message box while the form is active. Closing runs `Close`, `FormCloseQuery`,
 * `FormClose` and `Take_Parts_Down`, then destroys the window and posts the quit message.
 */
#include "windows/program/main_form.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_backup.h"
#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/decor.h"
#include "core/tables/table_library.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/client/glossary_wiring.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/key_hooks.h"
#include "engine/client/message_api.h"
#include "engine/output/output_engine.h"
#include "engine/output/output_wiring.h"
#include "engine/trace.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/input/vk.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "windows/layouts/docking.h"
#include "windows/editor/editor.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layout_wiring.h"
#include "windows/program/menu_module.h"
#include "windows/program/menu_wiring.h"
#include "windows/options/options_dialog.h"
#include "windows/program/popups_module.h"
#include "windows/tools/tool_windows.h"
#include "windows/program/window_commands.h"

#include <cctype>
#include <exception>
#include <type_traits>

namespace qx {
namespace {

// The value `hooks_.platform_id()` is compared with; it is also assumed when no such hook is set,
// so by default `Take_Parts_Down` skips releasing the table library.
constexpr int kPlatformNt = 2;
// Resource numbers of the text and caption of the save prompt `FormCloseQuery` passes to
// `Res_Message_Box`.
constexpr unsigned kTextSaveEditor = 84;
constexpr unsigned kCaptionClosingQuillex = 83;

// The program-wide state the main window keeps for others.
struct MainWindowState {
    // The one form; `main_form()` returns null before `Create_Main_Form` and after
    // `Free_Main_Form`.
    std::unique_ptr<TQXMainForm> form;
    // Set by the modal begin and end events, read by the engine through `Modal_Flag`; while it is
    // set `FormCloseQuery` refuses every close.
    bool modal = false;
    // True between the application's activate and deactivate events; the engine reads it through
    // `Program_Active`.
    bool program_active = false;
    // Empty unless `Set_Main_Form_Trace` set it; it then gets each routine name before that
    // routine runs.
    std::function<void(const std::string&)> trace;
};

MainWindowState& state()
{
    // A function-local static, built on first use; `Free_Main_Form` resets its fields rather than
    // destroying it, so references stay valid.
    static MainWindowState s;
    return s;
}

void trace(const char* routine)
{
    if (state().trace)
        state().trace(routine);
}

// Calls a routine of another unit, reporting it to the trace first.
template <typename F, typename... Args>
void step(const char* routine, const F& f, Args&&... args)
{
    trace(routine);
    // A plain function passed by reference has a function type and is called directly; anything
    // else, such as a service member of the services tables, goes through `call_service`.
    if constexpr (std::is_function_v<F>)
        f(std::forward<Args>(args)...);
    else
        call_service(f, std::forward<Args>(args)...);
}

WindowServices& ws() { return window_services(); }

bool lower_layout() { return current_layout() == kLowerLayout; }

// Vertical advisories: the active alignment is left or right of the lists.
bool vertical_advisories()
{
    // Only the alignment values 3 and 4 count as vertical; any other value, including one for a
    // layout without advisories, gives false.
    const int alignment = Active_Layout().alignment;
    return alignment == 3 || alignment == 4;
}

bool has_lower_switch()
{
    const auto& args = plat::command_line_args();
    // Index 0 is skipped, so the program's own path never matches; from the arguments after it,
    // only an argument of exactly two characters matches, so "/W" or "/w" counts but "/Wide" or
    // "-W" does not.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The cast to unsigned char keeps `toupper` defined for bytes above 127.
        if (a.size() == 2 && a[0] == '/' && std::toupper(static_cast<unsigned char>(a[1])) == 'W')
            return true;
    }
    return false;
}

plat::Hwnd focus_of(plat::Hwnd window)
{
    // The focus inside the window's own thread; when that thread reports none (0), the window
    // itself stands for its focus.
    plat::Hwnd focus = plat::thread_focus_window(plat::window_thread(window));
    return focus ? focus : window;
}

bool own_thread(plat::Hwnd window) { return plat::window_thread(window) == plat::current_thread_id(); }

bool no_activate(plat::Hwnd window) { return (plat::window_ex_style(window) & plat::WS_EX_NOACTIVATE) != 0; }

// The client takes the program beside it and docks automatically.
bool client_docks()
{
    // All three client preferences must agree; with UseQuillex and AutomaticDocking set but
    // PositionQuillexManually also set, the program does not dock.
    return Client_Flag(ClientPref::UseQuillex) && !Client_Flag(ClientPref::PositionQuillexManually) &&
           Client_Flag(ClientPref::AutomaticDocking);
}

void set_min_max_message(plat::MessageId message)
{
    // Does nothing when there is no window watcher or it lacks `SetMinMaxMsg`; 0 stops the client
    // min-max reports and `kMsgClientMinMax` resumes them.
    if (const auto* w = engine_services().wndwatch; w && w->SetMinMaxMsg)
        w->SetMinMaxMsg(message);
}

// False when the service is unset, so callers never call an empty `viewer_exists`.
bool viewer_exists() { return ws().viewer_exists && ws().viewer_exists(); }

// The focus back where the user works: the client's top window in the lower layout (unless it is minimised),
// the editor in full screen.
void give_focus_back()
{
    if (lower_layout()) {
        const plat::Hwnd top = Client_Top_Context().window;
        // A minimised client is left alone, since bringing it forward would not restore it.
        if (plat::is_window(top) && !plat::is_iconic(top))
            plat::set_foreground_window(top);
    }
    else if (ws().editor_exists && ws().editor_exists()) {
        call_service(ws().focus_editor);
    }
}

// The output engine's commands that reach the viewer and the program's own window (the engine wires the
// glossary commands itself).
void connect_output_host()
{
    OutputHost& host = output_engine().host;
    // The previous handler is captured by value, so an empty path still reaches the engine's own
    // view, while a file path opens that file in the viewer for the main window.
    host.view_glossary = [current = host.view_glossary](const std::string& path) {
        if (path.empty())
            call_service(current, path);
        else
            call_service(ws().show_view_glossary_file, engine_services().main_window, path);
    };
    host.minimize_program = Minimize_With_Viewer;
    // After a restore the focus goes back to the client or the editor, as after any other
    // main-window action.
    host.restore_program = [] {
        Restore_With_Viewer();
        give_focus_back();
    };
}

// A window of the layer alone, for a program without a screen (and the tests).
class HeadlessView : public MainFormView {
public:
    plat::Hwnd create_handle(plat::WindowProc proc) override
    {
        plat::WindowSpec spec;
        // A fixed rectangle; the window is never shown on a screen, only used for its messages.
        spec.class_name = kMainWindowClass;
        spec.title = kMainWindowCaption;
        spec.rect = plat::Rect{244, 149, 244 + 663, 149 + 646};
        // The handle is kept so the show, move and destroy calls address the same window.
        hwnd_ = plat::create_window(spec, std::move(proc));
        return hwnd_;
    }
    void show_command(int command) override { plat::show_window(hwnd_, command); }
    void set_bounds(const plat::Rect& rect) override { plat::move_window(hwnd_, rect); }
    // Without a frame there is nothing to limit.
    void set_size_limits(const SizeLimits&) override {}
    void destroy() override { plat::destroy_window(hwnd_); }

private:
    plat::Hwnd hwnd_ = 0;
};

// Runs the work an output's copy of the client's text was made for, then gives the person's clipboard back,
// unless the person copied something else meanwhile (in the window the work opened, or in another program).
template <class Routine>
void return_person_clipboard_after(const Routine& work)
{
    // When there is nothing to keep, `own` stays empty and nothing is put back after the work.
    const std::optional<plat::KeptClipboard> kept = Take_Person_Clipboard();
    // The clipboard as it stands right after the person's contents were taken: the baseline
    // `put_back_unless_changed` is given, so a later change by the person is not overwritten.
    const plat::ClipboardContents own = kept ? plat::clipboard_now() : plat::ClipboardContents{};
    call_service(work);
    if (kept)
        kept->put_back_unless_changed(own);
}

}  // namespace

std::string MainFormView::rich_text_to_plain(const std::string& rtf) { return plat::rtf_to_plain_text(rtf); }

MainAction Action_For_Key(int vk, bool ctrl, bool shift)
{
    // Without Ctrl only an unshifted F1 counts; Shift+F1 and every other key give `kNone`.
    if (!ctrl)
        return vk == plat::kVkF1 && !shift ? MainAction::kHelp : MainAction::kNone;
    // With Ctrl, Shift cancels the period, D and L but not P, W and G: Ctrl+Shift+P gives
    // `kPhraseMenu`, Ctrl+Shift+D gives `kNone`, and Ctrl+F1 falls to the default.
    switch (vk) {
    case 0xBE: return shift ? MainAction::kNone : MainAction::kClientConfigDialog;  // the period key
    case 'D': return shift ? MainAction::kNone : MainAction::kToggleDocking;
    case 'L': return shift ? MainAction::kNone : MainAction::kToggleLinking;
    case 'P': return MainAction::kPhraseMenu;
    case 'W': return MainAction::kWordMenu;
    case 'G': return MainAction::kGlossaryMenu;
    default: return MainAction::kNone;
    }
}

// A null view is replaced by the headless one, so `view_` is never null in any member.
TQXMainForm::TQXMainForm(std::unique_ptr<MainFormView> view, MainFormHooks hooks)
    : view_(view ? std::move(view) : std::make_unique<HeadlessView>()), hooks_(std::move(hooks))
{
}

TQXMainForm::~TQXMainForm()
{
    // The window goes here only when `FormCreate` made a handle and `FormClose` has not already
    // destroyed it.
    if (!destroyed_ && handle_)
        view_->destroy();
}

void TQXMainForm::FormCreate()
{
    // 1. The window handle, reachable from the user's other processes by its class.
    trace("CreateHandle");
    // The procedure captures `this`, so the form must outlive its window; the destructor and
    // `FormClose` destroy the window first.
    handle_ = view_->create_handle([this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
        return Guarded_Window_Proc(h, m, w, l);
    });
    // The rich-text conversion carries addresses in this process: never from another one.
    if (hooks_.accept_remote_messages)
        plat::accept_remote_messages(handle_, {kMsgRichTextToPlain});
    // From here on the engine addresses the main window and asks the form's modal, active and
    // close state through these callbacks.
    engine_services().main_window = handle_;
    engine_services().modal_open = Modal_Flag;
    engine_services().program_active = Program_Active;
    engine_services().force_close = [] {
        if (auto* form = main_form())
            form->ForceClose();
    };
    engine_services().set_lower_layout = Set_Lower_Layout;
    engine_services().set_full_screen = Set_Full_Screen;
    engine_services().view_current_glossary = [] { call_service(ws().cmd_view_current_glossary, false); };
    engine_services().view_glossary_at_choice = [] { call_service(ws().cmd_view_current_glossary, true); };
    engine_services().alt_equal_entry = [] { call_service(ws().cmd_alt_equal_entry); };
    // Only filled when empty, so a focus routine set before creation is kept.
    if (!engine_services().give_focus_to_client)
        engine_services().give_focus_to_client = Return_Focus;
    program_services().main_window = handle_;
    // The output engine delivers through this window (0x8208, 0x8209 and its timers arrive here).
    step("Connect_Output_Engine", Connect_Output_Engine, handle_);
    step("Connect_Expansion_Engine", Connect_Expansion_Engine);
    step("Connect_Glossary_Core", Connect_Glossary_Core);
    step("Connect_Menus", Connect_Menus);
    step("Connect_Window_Commands", Connect_Window_Commands);
    step("Connect_Layouts", Connect_Layouts);
    // These three connections run without a trace entry.
    Connect_Tool_Windows();
    Connect_Options_Dialog();
    connect_output_host();
    // 2. The private messages may come from processes of lower rank: the remote channel admits the user's own.
    trace("Allow_Main_Messages");
    step("Build_Letter_Tables", Build_Letter_Tables);
    step("Load_Preferences", Load_Preferences);
    step("create_maxi_form", ws().create_maxi_form, handle_);
    step("create_mini_form", ws().create_mini_form, handle_);
    // The message API's hidden window (a stand-in when one is set: tests that run beside the program).
    trace("create_api_form");
    if (ws().create_api_form)
        ws().create_api_form(handle_);
    else
        Create_API_Server(handle_);
    step("Init_Advisory_Colors", Init_Advisory_Colors);
    step("Init_Advisory_Metrics", Init_Advisory_Metrics);
    step("init_layout_metrics", ws().init_layout_metrics);
    // Set only once all modules above exist: until then `ApplicationEventsException` shows nothing
    // and `Run_Guarded` rethrows.
    active_ = true;
    // Refuses a close asked for from inside a sent message until `ForceClose` sets it.
    close_allowed_ = false;
    // A missing table library ends the program once creation is through (load_table_library posts WM_QUIT).
    trace("load_table_library");
    load_table_library(handle_);
    step("create_dialogs_module", ws().create_dialogs_module, handle_);
    step("create_menu_module", ws().create_menu_module, handle_);
    step("create_popups_module", ws().create_popups_module, handle_);
    step("Create_Advisory_Tables", Create_Advisory_Tables, engine_services().penwatch);
    step("create_stations", ws().create_stations, handle_);
    step("Create_Advisory_Lists", Create_Advisory_Lists);
    step("Load_Active_Glossaries", Load_Active_Glossaries);
    step("Reset_Backup_Ini", Reset_Backup_Ini);
    trace("SetQuillexContext");
    // Each watcher and each of its entries is optional; a missing one is skipped without a trace.
    if (const auto* k = engine_services().keywatch; k && k->SetQuillexContext)
        k->SetQuillexContext(handle_, kMsgKeywatchBlock, kMsgClientMinMax);
    trace("Wndwatch_Hook");
    if (const auto* w = engine_services().wndwatch) {
        if (w->SetSubscriberWindow)
            w->SetSubscriberWindow(handle_);
        if (w->SetSetFocusMsg)
            w->SetSetFocusMsg(kMsgFocusChanged);
        if (w->SetMinMaxMsg)
            w->SetMinMaxMsg(kMsgClientMinMax);
        if (w->Hook)
            w->Hook();
    }
    trace("Install_Win_Event_Hooks");
    // Target and message numbers are set before the hooks go in, so the first reports already
    // arrive as `kMsgForeground` and `kMsgMoveSize`.
    Set_Win_Event_Target(handle_);
    Set_Foreground_Event_Message(kMsgForeground);
    Set_Move_Size_Event_Message(kMsgMoveSize);
    Install_Win_Event_Hooks();
}

void TQXMainForm::Show()
{
    // The layout is chosen before the window shows, then `FormActivate` puts the focus on the
    // editor when full screen was chosen.
    FormShow();
    view_->show_command(plat::SW_SHOW);
    FormActivate();
}

void TQXMainForm::FormShow()
{
    step("show_editor", ws().show_editor);
    // The preference or a /W switch on the command line starts in the lower layout; otherwise full
    // screen.
    if (preferences().start_qx_lower || has_lower_switch())
        Set_Lower_Layout();
    else
        Set_Full_Screen();
    // Posted rather than called, so the tip shows once the window is up and the message loop runs.
    if (preferences().tips_du_jour)
        plat::post_message(handle_, kMsgShowTip, 0, 0);
}

void TQXMainForm::Apply_Size_Limits()
{
    // After `FormClose` the handle is gone and its rectangle cannot be read.
    if (destroyed_)
        return;
    SizeLimits limits = ws().layout_limits ? ws().layout_limits(current_layout()) : SizeLimits{};
    // Only in the lower layout with vertical advisories are the limits the width alone; the
    // current height is passed either way.
    const bool width_only = lower_layout() && vertical_advisories();
    view_->set_size_limits(SizingRules(limits).Frame_Limits(width_only, plat::window_rect(handle_).height()));
}

void TQXMainForm::FormActivate()
{
    if (current_layout() == kFullScreenLayout && ws().editor_exists && ws().editor_exists())
        call_service(ws().focus_editor);
}

void TQXMainForm::FormResize()
{
    // The client area is placed from its own origin: a 600 by 400 client area gives the layout
    // form 0, 0, 600, 400.
    plat::Rect client = plat::client_rect(handle_);
    call_service(ws().place_layout_form, current_layout(), plat::Rect{0, 0, client.width(), client.height()});
    // A new height, or advisories that went vertical with the arrangement that resized the window, change
    // what a window system that drags the edges itself may allow.
    Apply_Size_Limits();
}

void TQXMainForm::Set_Caption(const plat::ScreenText& caption)
{
    if (destroyed_)
        return;
    // Both the window's own text, in ANSI, and the view's caption are set, so the two agree.
    plat::set_window_text(handle_, caption.ansi());
    view_->set_caption(caption);
}

void TQXMainForm::ApplicationEventsActivate()
{
    state().program_active = true;
    call_service(ws().set_mini_active_colour, true);
    FormActivate();
}

void TQXMainForm::ApplicationEventsDeactivate()
{
    state().program_active = false;
    call_service(ws().set_mini_active_colour, false);
}

void TQXMainForm::ApplicationEventsModalBegin() { Set_Modal_Flag(true); }
void TQXMainForm::ApplicationEventsModalEnd() { Set_Modal_Flag(false); }

void TQXMainForm::ApplicationEventsException(const std::string& text)
{
    // A failure while the form is inactive (before creation ends or once closing begins) is not
    // shown.
    if (!active_)
        return;
    if (hooks_.show_exception)
        hooks_.show_exception(text);
    else
        plat::message_box(handle_, text, "Quillex", plat::MB_ICONHAND | plat::MB_OK);
}

void TQXMainForm::Run_Action(MainAction action)
{
    if (action == MainAction::kNone)
        return;
    // The client configuration dialog opens in either layout; every other action needs the lower
    // layout.
    if (action == MainAction::kClientConfigDialog) {
        call_service(ws().cmd_client_config);
        return;
    }
    if (!lower_layout())
        return;
    // Menus pop up at the window's top centre: a window at left 100, top 50 and 400 wide gives the
    // point 300, 50.
    const plat::Rect r = plat::window_rect(handle_);
    const int x = r.left + r.width() / 2;
    const int y = r.top;
    switch (action) {
    case MainAction::kToggleDocking: call_service(ws().toggle_docking); break;
    case MainAction::kToggleLinking: call_service(ws().toggle_linking); break;
    case MainAction::kPhraseMenu: call_service(ws().popup_phrase_menu, x, y); break;
    case MainAction::kWordMenu: call_service(ws().popup_word_lines_menu, x, y); break;
    case MainAction::kGlossaryMenu: call_service(ws().popup_glossary_menu, x, y); break;
    // Help returns without `Return_Focus`; the other actions break out and send the focus back to
    // the client.
    case MainAction::kHelp: call_service(ws().help_contents); return;
    default: return;
    }
    Return_Focus();
}

bool TQXMainForm::Shortcut_Key(int vk, bool ctrl, bool shift)
{
    MainAction action = Action_For_Key(vk, ctrl, shift);
    Run_Action(action);
    // True for every recognised key, even when `Run_Action` ignored it in full screen, so the key
    // is still treated as used.
    return action != MainAction::kNone;
}

bool TQXMainForm::FormCloseQuery()
{
    // A close asked for inside a sent message is refused unless `ForceClose` allowed it.
    if (plat::in_send_message() && !close_allowed_)
        return false;
    if (Modal_Flag())
        return false;
    // AskSaveEditor
    if (!preferences().save_expansion || !ws().editor_modified || !ws().editor_modified())
        return true;
    switch (Res_Message_Box(handle_, kTextSaveEditor, kCaptionClosingQuillex,
                            plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION)) {
    // Yes closes only when saving succeeded; a missing save service counts as a failed save, and
    // Cancel or any other answer keeps the program open.
    case plat::ID_YES: return ws().save_editor && ws().save_editor();
    case plat::ID_NO: return true;
    default: return false;
    }
}

void TQXMainForm::FormClose()
{
    // Cleared before anything is taken down, so the hook reports are ignored and a failure during
    // the teardown propagates rather than showing a box.
    active_ = false;
    view_->show_command(plat::SW_HIDE);
    try {
        Take_Parts_Down();
    } catch (...) {
        // A close broken off halfway would leave a hidden program without its hooks that a second start only
        // "restores": the failure ends the program, as one after the close does.
        step("install_shutdown_handler", hooks_.install_shutdown_handler);
        throw;
    }
    step("install_shutdown_handler", hooks_.install_shutdown_handler);
    // The close action "free": the window goes, and with it the message loop.
    trace("destroy");
    // Remote messages stop before the window goes, so none arrive for a destroyed handle.
    plat::stop_remote_messages(handle_);
    Destroy_API_Server();  // the windows the form owns go with it
    view_->destroy();
    destroyed_ = true;
    // Cleared only while still this window's handle, so a handle set by another form stays.
    if (engine_services().main_window == handle_)
        engine_services().main_window = 0;
    if (program_services().main_window == handle_)
        program_services().main_window = 0;
    // Ends the message loop that `Run` waits in.
    plat::post_quit_message(0);
}

void TQXMainForm::Take_Parts_Down()
{
    // The history is saved first, then every hook comes out before the tables and lists the hooks
    // report into are freed.
    step("save_productivity_history", ws().save_productivity_history);
    step("Remove_Keyboard_Hooks", Remove_Keyboard_Hooks);
    trace("Keywatch_UninstallMouseHook");
    if (const auto* k = engine_services().keywatch; k && k->UninstallMouseHook)
        k->UninstallMouseHook();
    trace("Penwatch_RemoveMouseHook");
    if (const auto* p = engine_services().penwatch; p && p->RemoveMouseHook)
        p->RemoveMouseHook();
    trace("Wndwatch_Unhook");
    if (const auto* w = engine_services().wndwatch; w && w->Unhook)
        w->Unhook();
    step("Remove_Win_Event_Hooks", Remove_Win_Event_Hooks);
    // On the NT family the table library stays loaded until the process ends.
    const int platform = hooks_.platform_id ? hooks_.platform_id() : kPlatformNt;
    // With the default platform the table library is never released here.
    if (platform != kPlatformNt)
        step("release_table_library", release_table_library);
    // The viewer holds pool references of its own; they go before the glossaries are closed.
    step("free_viewer", ws().free_viewer);
    step("Close_All_Glossaries", Close_All_Glossaries);
    step("Free_Advisory_Lists", Free_Advisory_Lists);
    step("free_stations", ws().free_stations);
    step("Free_Advisory_Tables", Free_Advisory_Tables);
    step("free_dialogs_module", ws().free_dialogs_module);
}

bool TQXMainForm::Close()
{
    // False when the window is already gone or the close was refused; only a true result means the
    // form was destroyed.
    if (destroyed_ || !FormCloseQuery())
        return false;
    FormClose();
    return true;
}

void TQXMainForm::ForceClose()
{
    // Stays set, so any later close asked for inside a sent message is allowed too.
    close_allowed_ = true;
    Close();
}

void TQXMainForm::System_Command_Done(plat::WParam command)
{
    // The low four bits are masked off so variants of a command compare equal to the `SC_`
    // constants.
    command &= 0xFFF0;
    const bool viewer = viewer_exists();
    if (command == plat::SC_MINIMIZE) {
        if (viewer)
            call_service(ws().hide_viewer);
    }
    else if (command == plat::SC_RESTORE) {
        if (viewer)
            call_service(ws().show_viewer);
        const plat::Hwnd top = Client_Top_Context().window;
        // A restored program gives the linked client back: minimised it is restored, otherwise
        // brought to the front.
        if (lower_layout() && Client_Linked() && plat::is_window(top)) {
            if (plat::is_iconic(top))
                plat::show_window(top, plat::SW_RESTORE);
            else
                plat::set_foreground_window(top);
        }
    }
}

void TQXMainForm::Run_Guarded(const std::function<void()>& handler)
{
    // While active, a failure is shown and the message loop goes on; while inactive it propagates
    // to the caller.
    try {
        handler();
    } catch (const std::exception& e) {
        if (!active_)
            throw;
        ApplicationEventsException(e.what());
    } catch (...) {
        if (!active_)
            throw;
        ApplicationEventsException("Unknown error");
    }
}

plat::LResult TQXMainForm::Guarded_Window_Proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                               plat::LParam lparam)
{
    plat::LResult result = 0;
    // The window procedure's result is 0 whenever the handler threw.
    Run_Guarded([&] { result = Window_Proc(hwnd, message, wparam, lparam); });
    return result;
}

plat::LResult TQXMainForm::Window_Proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                       plat::LParam lparam)
{
    const bool lower = lower_layout();
    // Hook and thread reports matter only while the form is active and beside a client in the
    // lower layout.
    const bool events = active_ && lower;  // the hook and thread reports are acted on only then
    switch (message) {
    case plat::WM_NCHITTEST: {
        // The coordinates are signed 16-bit, so points on a screen left of or above the primary
        // one stay negative.
        const plat::Point p{static_cast<std::int16_t>(plat::loword(static_cast<std::uintptr_t>(lparam))),
                            static_cast<std::int16_t>(plat::hiword(static_cast<std::uintptr_t>(lparam)))};
        plat::LResult hit = SizingRules::Frame_Hit(plat::window_rect(hwnd), p);
        // With vertical advisories in the lower layout, the hit is filtered for a frame that sizes
        // by width alone.
        return SizingRules::Hit_Test(hit, lower && vertical_advisories());
    }
    case plat::WM_SIZING: {
        // The rectangle being dragged is adjusted in place to the current layout's limits; 1 tells
        // the system it was handled.
        auto* dragged = reinterpret_cast<plat::Rect*>(lparam);
        if (dragged) {
            SizeLimits limits = ws().layout_limits ? ws().layout_limits(current_layout()) : SizeLimits{};
            *dragged = SizingRules(limits).Sizing(static_cast<int>(wparam), plat::window_rect(hwnd), *dragged);
        }
        return 1;
    }
    case plat::WM_SIZE:
        FormResize();  // the default handling
        if (wparam == plat::SIZE_MAXIMIZED)
            call_service(engine_services().arrange_stations);
        return 0;
    case plat::WM_EXITSIZEMOVE: {
        plat::Rect r = plat::window_rect(hwnd);
        // With horizontal advisories in the lower layout, the window height snaps to the station
        // height, and the rectangle is read again so the saved size is the one the window got.
        if (!vertical_advisories()) {
            call_service(ws().horizontal_pane_size_changed);
            if (lower && ws().station_height) {
                r.bottom = r.top + ws().station_height();
                view_->set_bounds(r);
                r = plat::window_rect(hwnd);
            }
        }
        call_service(ws().save_layout_rect, current_layout(), r.left, r.top, r.width(), r.height());
        return 0;
    }
    case plat::WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<plat::WindowPos*>(lparam);
        const plat::Hwnd fg = plat::foreground_window();
        constexpr std::uint32_t z_only = plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE;
        // A z-order-only change while another window of this thread is in front keeps the order,
        // so the main window does not rise over that window.
        if (pos && fg && fg != hwnd && own_thread(fg) && (pos->flags & z_only) == z_only)
            pos->flags |= plat::SWP_NOZORDER;
        return 0;
    }
    case plat::WM_SYSCOMMAND: {
        const plat::WParam command = wparam & 0xFFF0;
        // The view carries out the system command; `System_Command_Done` then hides or shows the
        // viewer and the client to match.
        if (command == plat::SC_MINIMIZE)
            view_->show_command(plat::SW_MINIMIZE);
        else if (command == plat::SC_RESTORE)
            view_->show_command(plat::SW_RESTORE);
        else if (command == plat::SC_MAXIMIZE)
            view_->show_command(plat::SW_MAXIMIZE);
        else if (command == plat::SC_CLOSE)
            Close();
        else if (command == plat::SC_MOVE)
            view_->start_move();
        System_Command_Done(command);
        return 0;
    }
    case plat::WM_COMMAND:
        // The menu items reuse the system command numbers and act only in the lower layout.
        if (lower) {
            const plat::WParam item = plat::loword(wparam);
            if (item == plat::SC_MINIMIZE)
                Minimize_With_Viewer();
            else if (item == plat::SC_MAXIMIZE)
                Set_Full_Screen();
            else if (item == plat::SC_CLOSE)
                Close();
        }
        return 0;
    case plat::WM_CLOSE:
        Close();
        return 0;
    case kMsgClientThreadEnded:
        // The client is unlinked only when its thread's end really removed the linked client.
        if (lower && Linked_Client_Gone()) {
            Unlink_Client();
            call_service(engine_services().refresh_mini_indicators);
        }
        return 0;
    case kMsgOutputStep:
        Output_Main_Window_Message(message);
        return 0;
    case kMsgKeywatchBlock:
        On_Keywatch_Message();
        return 0;
    case kMsgMouseClick:
        if (events)
            On_Mouse_Click(plat::Point{static_cast<int>(wparam), static_cast<int>(lparam)});
        return 0;
    case kMsgClientMinMax:
        // The result tells the watcher whether the program handled the client's minimise or
        // maximise.
        return events ? On_Client_Min_Max(static_cast<plat::Hwnd>(wparam), plat::loword(static_cast<std::uintptr_t>(lparam))) : 0;
    case kMsgForeground:
        if (events)
            On_Foreground(static_cast<plat::Hwnd>(wparam));
        return 0;
    case kMsgFocusChanged:
        if (events)
            On_Focus(static_cast<plat::Hwnd>(wparam));
        return 0;
    case kMsgMoveSize:
        if (events)
            On_Move_Size(static_cast<plat::Hwnd>(wparam));
        return 0;
    case kMsgRichTextToPlain: {
        // The addresses it carries mean something only inside this thread.
        if (plat::in_send_message())
            return 0;
        const auto* rtf = reinterpret_cast<const std::string*>(wparam);
        auto* out = reinterpret_cast<std::string*>(lparam);
        if (rtf && out)
            *out = view_->rich_text_to_plain(*rtf);
        return 0;
    }
    case kMsgShowTip: call_service(ws().show_tip_of_day); return 0;
    // The clipboard handlers run between taking and putting back the person's clipboard.
    case kMsgAddEntryFromClipboard: return_person_clipboard_after(ws().cmd_alt_equal_entry); return 0;
    case kMsgSwitchLayout:
        // Toggles between the two layouts.
        if (lower)
            Set_Full_Screen();
        else
            Set_Lower_Layout();
        return 0;
    case kMsgMinimizeWithClient: call_service(ws().cmd_toggle_minimize_client); return 0;
    case kMsgMinimizeProgram: call_service(ws().cmd_toggle_minimize); return 0;
    case kMsgFocusHotKey: call_service(ws().cmd_switch_foreground); return 0;
    case kMsgViewGlossary: call_service(ws().cmd_view_current_glossary, true); return 0;
    case kMsgRequestEnrich: return_person_clipboard_after(ws().cmd_enrich_now); return 0;
    case kMsgClipboardStatistics:
        return_person_clipboard_after(ws().document_statistics);
        Return_Focus();
        return 0;
    default: return 0;
    }
}

void TQXMainForm::On_Mouse_Click(plat::Point point)
{
    const plat::Hwnd under = plat::window_from_point(point);
    // Clicks on the program's own windows or on windows that never activate are not a change of
    // context.
    if (under && (own_thread(under) || no_activate(under) || no_activate(plat::root_window(under))))
        return;
    const plat::Hwnd fg = plat::foreground_window();
    Context_Changed(kReasonMouseClick, fg, focus_of(fg));
}

void TQXMainForm::On_Foreground(plat::Hwnd window)
{
    // Only the newest foreground change counts; the ones it replaces are traced.
    plat::Message later;
    // Queued foreground reports replace the current one: with A handled and B and C queued, A and
    // B are traced as replaced and only C is acted on.
    while (plat::peek_remove(later, handle_, kMsgForeground, kMsgForeground)) {
        Post_Trace(kTraceForegroundReplaced, window, 0);
        window = static_cast<plat::Hwnd>(later.wparam);
    }
    const plat::Hwnd fg = plat::foreground_window();
    // A window no longer in front by now is only traced, with the real foreground window.
    if (window == fg)
        Context_Changed(kReasonForeground, window, focus_of(window));
    else
        Post_Trace(kTraceForegroundReplaced, window, static_cast<plat::LParam>(fg));
}

void TQXMainForm::On_Focus(plat::Hwnd window)
{
    const plat::Hwnd top = Client_Top_Context().window;
    // Focus changes in the client thread already known are ignored.
    if (plat::window_thread(window) == Client_Focus_Context().thread)
        return;
    // Only the client's top window or one of its children counts as a focus change.
    if (window == top || plat::is_child_of(top, window))
        Context_Changed(kReasonFocus, top, window);
}

void TQXMainForm::On_Move_Size(plat::Hwnd window)
{
    // Nothing happens while the program is minimised or when another window than the client's top
    // one moved.
    if (plat::is_iconic(handle_) || window != Client_Top_Context().window)
        return;
    Post_Trace(kTraceClientMoved, window, 0);
    if (client_docks())
        call_service(engine_services().dock_to_client);
}

plat::LResult TQXMainForm::On_Client_Min_Max(plat::Hwnd window, int show)
{
    if (plat::is_iconic(handle_) || window != Client_Top_Context().window)
        return 0;
    Post_Trace(kTraceClientMinMax, window, show);
    if (!client_docks())
        return 0;
    // The reports are switched off while the program moves beside the client, so its own moves do
    // not come back as new reports.
    if (show == plat::SW_MAXIMIZE) {
        // No further such reports while the program moves itself beside the client.
        set_min_max_message(0);
        call_service(ws().fit_beside_maximized_client);
        set_min_max_message(kMsgClientMinMax);
        return 1;
    }
    if (show == plat::SW_RESTORE) {
        set_min_max_message(0);
        plat::show_window(window, plat::SW_RESTORE);
        call_service(engine_services().dock_to_client);
        set_min_max_message(kMsgClientMinMax);
        return 1;
    }
    // Other show states are left to the client.
    return 0;
}

void Return_Focus()
{
    // A set `return_focus` service replaces the built-in way.
    if (ws().return_focus)
        ws().return_focus();
    else
        give_focus_back();
}

void Minimize_With_Viewer()
{
    // A set service replaces the built-in minimise entirely.
    if (ws().minimize_with_viewer) {
        ws().minimize_with_viewer();
        return;
    }
    if (viewer_exists())
        call_service(ws().hide_viewer);
    // A destroyed form is not shown again.
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Show_Window(plat::SW_MINIMIZE);
}

void Restore_With_Viewer()
{
    if (ws().restore_with_viewer) {
        ws().restore_with_viewer();
        return;
    }
    if (auto* form = main_form(); form && !form->Destroyed()) {
        // The restore comes before the viewer shows, and the form is put in front explicitly.
        form->Show_Window(plat::SW_RESTORE);
        // Restoring the application activates its main window. The client only gets a foreground change (and
        // with it the arrangement held back while the program was minimised) when the focus goes back to it.
        plat::set_foreground_window(form->Handle());
    }
    if (viewer_exists())
        call_service(ws().show_viewer);
}

TQXMainForm* main_form() { return state().form.get(); }

TQXMainForm& Create_Main_Form(std::unique_ptr<MainFormView> view, MainFormHooks hooks)
{
    // A form already held is destroyed by this assignment, and with it its window if not yet
    // destroyed.
    state().form = std::make_unique<TQXMainForm>(std::move(view), std::move(hooks));
    // Creation runs at once, so every service is wired before the caller sees the form.
    state().form->FormCreate();
    return *state().form;
}

void Free_Main_Form()
{
    auto& s = state();
    // The form goes before the modules it used are freed and the layouts and docking are reset.
    s.form.reset();
    s.modal = false;
    s.program_active = false;
    Free_Popups_Module();
    Free_Menu_Module();
    Free_Editor_Form();
    Free_Layout_Forms();
    reset_layouts();
    reset_docking();
}

bool Modal_Flag() { return state().modal; }
void Set_Modal_Flag(bool on) { state().modal = on; }
bool Program_Active() { return state().program_active; }

// An empty function stops the tracing.
void Set_Main_Form_Trace(std::function<void(const std::string&)> trace) { state().trace = std::move(trace); }

}  // namespace qx
