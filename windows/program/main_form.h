#pragma once
// The main window: the one top-level window of the program that the program entry creates. It builds every
// other window and module at its creation, carries the private messages through which the hooks, the hook
// libraries, the link monitor, the output engine and the hot keys reach the main thread, keeps its geometry
// inside the current layout's limits, decides whether the program may close, and takes the program's own
// parts down in a fixed order when it closes.
//
// Contract:
// - `Create_Main_Form(view)` makes the one form and runs its creation (FormCreate); the window handle has the
//   class "Quillex", takes messages from the user's other processes (a second start finds it by its class),
//   and is the main window of engine_services() and program_services(). Without a view the form is a plain
//   window of the layer (headless; tests pump it with plat::run_until_idle). The Qt widget lives in
//   windows/program/qt/main_widget.h and hands in a view of its own.
// - A missing table library shows "Table DLL not loaded!" and tells the application to terminate (a WM_QUIT,
//   so the program's loop ends as soon as it starts); the creation still runs to its end.
// - The output engine's commands for the viewer and the program's window (view a named glossary, minimise and
//   restore the program) act through the form's routines from its creation on.
// - `FormShow` is called when the message loop starts; it reads the process command line.
// - `Close` asks (FormCloseQuery) and, when allowed, runs FormClose, destroys the window and posts WM_QUIT;
//   WM_CLOSE on the handle does the same; a failure inside the close installs the shutdown handler before it
//   travels on (the program ends with exit code 1 instead of staying hidden). `ForceClose` lets a close through that would otherwise be refused
//   because it came from inside a message sent by another thread or process.
// - The form object outlives its window: `Free_Main_Form` drops it (the entry, after its loop; tests).
// - Everything runs on the main thread.
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"
#include "windows/program/window_services.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

// The main window's own message numbers beside those the engine names.
constexpr plat::MessageId kMsgClientMinMax = 0x8212;
constexpr plat::MessageId kMsgShowTip = 0x9A2;
constexpr plat::MessageId kTraceForegroundReplaced = 0x8191;
constexpr plat::MessageId kTraceClientMoved = 0x8258;
constexpr plat::MessageId kTraceClientMinMax = 0x8262;

constexpr const char* kMainWindowClass = "Quillex";
constexpr const char* kMainWindowCaption = "Quillex - Untitled";

// What the form asks of whatever shows it on the screen.
class MainFormView {
public:
    virtual ~MainFormView() = default;
    // Makes the window's handle (class "Quillex", caption "Quillex - Untitled") answering with `proc`.
    virtual plat::Hwnd create_handle(plat::WindowProc proc) = 0;
    // SW_SHOW, SW_HIDE, SW_MINIMIZE, SW_RESTORE.
    virtual void show_command(int command) = 0;
    // The window's rectangle in screen coordinates.
    virtual void set_bounds(const plat::Rect& rect) = 0;
    // The limits of the current layout, for a window system that drags the edges itself.
    virtual void set_size_limits(const SizeLimits& limits) = 0;
    // The close action "free": the window goes.
    virtual void destroy() = 0;
    // The hidden rich edit `Coulisses`: loads the rich text and gives its window text.
    virtual std::string rich_text_to_plain(const std::string& rtf);
    // The caption the window system shows.
    virtual void set_caption(const plat::ScreenText&) {}
    // A window with or without its caption and frame, kept above other programs' windows or not.
    virtual void set_frame(bool /*caption*/, bool /*topmost*/) {}
    // The user drags the window by a part of its client area, as by its caption.
    virtual void start_move() {}
};

// The seven actions of the lower layout's shortcuts.
enum class MainAction {
    kNone,
    kClientConfigDialog,  // Ctrl+.
    kToggleDocking,       // Ctrl+D
    kToggleLinking,       // Ctrl+L
    kPhraseMenu,          // Ctrl+P, Shift+Ctrl+P
    kWordMenu,            // Ctrl+W, Shift+Ctrl+W
    kGlossaryMenu,        // Ctrl+G, Shift+Ctrl+G
    kHelp,                // F1
};

// The action a key (virtual key with its Ctrl and Shift state) stands for while the main window has the focus.
MainAction Action_For_Key(int vk, bool ctrl, bool shift);

// What the program entry hands to the form.
struct MainFormHooks {
    // From the close on, an exception that reaches the last-chance handler ends the process with exit code 1;
    // the program object installs that handler (so that a test running the program in-process is not ended).
    std::function<void()> install_shutdown_handler;
    // The application's standard exception box; default: a message box captioned "Quillex".
    std::function<void(const std::string& text)> show_exception;
    // The platform id of the version probe; on the NT family (2) the table library stays loaded at close.
    std::function<int()> platform_id;
    // The window takes messages from the user's other processes (off for tests that run beside the program).
    bool accept_remote_messages = true;
};

class TQXMainForm {
public:
    TQXMainForm(std::unique_ptr<MainFormView> view, MainFormHooks hooks);
    ~TQXMainForm();
    TQXMainForm(const TQXMainForm&) = delete;
    TQXMainForm& operator=(const TQXMainForm&) = delete;

    plat::Hwnd Handle() const { return handle_; }
    bool Active() const { return active_; }
    bool Destroyed() const { return destroyed_; }

    // Shows the form when the message loop starts: FormShow, then visible and activated.
    void Show();
    // The layout's limits handed to the view (after a layout change, and when the form is shown).
    void Apply_Size_Limits();
    // Shows the window minimised, restored, hidden or shown (SW_ values) as the window system does it.
    void Show_Window(int command) { view_->show_command(command); }
    // The part of a system command that follows its default handling (a window system that minimises and
    // restores the window itself reports it here).
    void System_Command_Done(plat::WParam command);
    // The window's caption (a file's name in it as it is written), and its frame (with or without caption,
    // topmost or not), for the layouts.
    void Set_Caption(const plat::ScreenText& caption);
    void Set_Caption(const std::string& caption) { Set_Caption(plat::ScreenText(caption)); }
    // The layout's frame, and no size limits until the new layout's place is taken: the old layout's limits
    // (the strip's height) would otherwise cut the full-screen rectangle down.
    void Set_Frame(bool caption, bool topmost)
    {
        view_->set_frame(caption, topmost);
        view_->set_size_limits(SizeLimits{});
    }

    // Form events.
    void FormCreate();
    void FormShow();
    void FormActivate();
    void FormResize();
    bool FormCloseQuery();
    void FormClose();

    // Application events.
    void ApplicationEventsActivate();
    void ApplicationEventsDeactivate();
    void ApplicationEventsModalBegin();
    void ApplicationEventsModalEnd();
    void ApplicationEventsException(const std::string& text);

    // Actions of the shortcuts; `Run_Action` runs the one a key stands for (false: none).
    void Run_Action(MainAction action);
    bool Shortcut_Key(int vk, bool ctrl, bool shift);

    // Closing: ask, then close and free; false when the close was refused.
    bool Close();
    void ForceClose();

    // Runs one of the form's event handlers. An exception that leaves it is shown (ApplicationEventsException)
    // while the form is active, so the program goes on; after the close it travels on to the program's
    // last-chance handler. The window's handler and the widget's events go through here.
    void Run_Guarded(const std::function<void()>& handler);
    plat::LResult Guarded_Window_Proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                      plat::LParam lparam);
    plat::LResult Window_Proc(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

private:
    void On_Mouse_Click(plat::Point point);
    void On_Foreground(plat::Hwnd window);
    void On_Focus(plat::Hwnd window);
    void On_Move_Size(plat::Hwnd window);
    plat::LResult On_Client_Min_Max(plat::Hwnd window, int show);
    // FormClose's steps between hiding the window and the shutdown handler.
    void Take_Parts_Down();

    std::unique_ptr<MainFormView> view_;
    MainFormHooks hooks_;
    plat::Hwnd handle_ = 0;
    bool active_ = false;
    bool close_allowed_ = false;
    bool destroyed_ = false;
};

// The one form: null before `Create_Main_Form` and after `Free_Main_Form`.
TQXMainForm* main_form();
TQXMainForm& Create_Main_Form(std::unique_ptr<MainFormView> view = nullptr, MainFormHooks hooks = {});
void Free_Main_Form();

// The keyboard focus back after a command: the command unit's routine when it fills it; otherwise in the lower
// layout to the client's top window unless that is minimised, in full screen to the editor.
void Return_Focus();

// The program minimised with the glossary viewer hidden, and restored with it shown again (the viewer's
// routines when it fills them).
void Minimize_With_Viewer();
void Restore_With_Viewer();

// The modal flag: true while one of the program's modal dialogs is up (the application events set it; the
// glossary viewer sets it around its own message boxes).
bool Modal_Flag();
void Set_Modal_Flag(bool on);
// The program is the active application (the application events).
bool Program_Active();

// Tests: each routine of the creation and of the close is reported by name as it is called.
void Set_Main_Form_Trace(std::function<void(const std::string& routine)> trace);


}  // namespace qx
