#pragma once
// The program entry of quillex: one running instance per user, the version gate, the four start-up checks,
// the splash while the main window is made, the message loop, and the clean-up after the loop.
//
// Contract:
// - `Program::Run(args)` does all of it and answers the exit code; it never ends the process itself, so a
//   test can run the whole program in its own process. `main` only makes the QApplication and calls it.
// - A second start (the guard "Quillex_Running" is held by another process of the user) finds the window of
//   class "Quillex" and asks it to come forward (0x8230 with the time of the start in wparam: the running
//   instance restores its window when it is minimised, else brings it to the top, in front and focused on the
//   screen, and traces 0x8232 with 1 or 2); it shows nothing and answers 0.
//   The guard is a lock that the OS drops when its holder dies, so a crashed run never blocks a start.
// - Each refusal and failed check shows its one box (owner none, hand icon, task-modal, foreground) and
//   answers 1; a failed check leaves the checks that passed before it as they are. An installation check that
//   refused a configuration has shown the box that says why: the program shows no second one.
// - The clean-up after the loop runs even when the main window's creation or the loop ended by an exception;
//   each of its steps is harmless when the main window's close already did it.
// - While the program runs, an exception that a window's handler raises stops at the program: until the main
//   window's close it goes to the main window's exception box (or the program's own box while there is no main
//   window) and the loop goes on; from `Install_Shutdown_Handler` on (the close) it, or one that ends the loop,
//   is not shown and ends the run with exit code 1.
// - The parts that need the windowing system come in `ProgramParts` (windows/program/qt/program_parts.h fills them);
//   an empty part does nothing, so the logic runs headless.
// - Main thread only; one `Program` runs at a time.
#include "platform/input/hook_libraries.h"
#include "platform/ipc/instance_guard.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"
#include "windows/program/main_form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

constexpr const char* kInstanceSemaphore = "Quillex_Running";
constexpr const char* kProgramTitle = "Quillex";
constexpr const char* kHelpFileName = "Quillex.chm";
constexpr int kOldestWindowsVersion = 500;
constexpr const char* kVersionRefused =
    "This version requires Windows 2000/Windows XP/Windows Vista/Windows 7/Windows 8";
constexpr const char* kStartupCaption = "Quillex Startup";
// Asks the running instance's main window to come forward (wparam: the window system's time of the second
// start, 0 when unknown); its trace tells restored (1) or raised (2).
constexpr plat::MessageId kMsgComeForward = 0x8230;
constexpr plat::MessageId kTraceCameForward = 0x8232;
constexpr plat::WParam kCameForwardRestored = 1;
constexpr plat::WParam kCameForwardRaised = 2;

// The version probe: major x 100 + minor, and the platform id (2 for the NT family).
void ProbeWindowsVersion();
int Windows_Version();
int Windows_Platform_Id();

// The application's help file: the program folder's "Quillex.chm" once the program has started.
const std::string& Application_Help_File();

// The text of a failed start-up check (1 to 4); for the installation check, the outside library it misses.
plat::ScreenText Startup_Failure_Text(int check);

class Program;

struct ProgramParts {
    // Start-up checks (1) to (4); empty means the real one.
    std::function<bool()> check_installation;
    std::function<bool()> open_client_context;
    std::function<bool()> install_keyboard_hooks;
    std::function<bool()> start_link_monitor;
    // Icon, title and help file of the application.
    std::function<void(const std::string& title, const std::string& help_file)> set_up_application;
    // The splash's view.
    std::function<void()> install_splash_view;
    // Makes the main window (its whole creation); answers its handle (0: none). May throw.
    std::function<plat::Hwnd(Program& program)> create_main_form;
    // Runs the message loop until the application terminates (shows the main window first); its exit code.
    std::function<int()> run_message_loop;
    // Frees what is left of the main window after the loop.
    std::function<void()> free_main_form;
    // Restores (answers 1) or raises (answers 2) the main window, on the screen as well as in the layer, for a
    // second start the person made at `user_time` (the window system's time; 0: unknown, now).
    std::function<int(plat::Hwnd main_window, plat::WParam user_time)> come_forward;
    // A second start: the window system's time of the person's start, handed to the running instance.
    std::function<plat::WParam()> user_time;
    // The first start only, once it knows no other runs: begins watching the desktop's other programs.
    std::function<void()> start_desktop;
};

class Program {
public:
    explicit Program(ProgramParts parts = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int Run(const std::vector<std::string>& args);

    // The main window's close installs it; see the contract.
    void Install_Shutdown_Handler() { shutdown_handler_ = true; }
    bool Shutdown_Handler_Installed() const { return shutdown_handler_; }

    // The windowing system went away under the running program, which can show and ask nothing more: what the
    // person changed and the program writes only at its close (the session's counts) is written, and what the
    // clean-up after the loop takes down (threads, hooks, the client context) goes as it does there. The windows
    // are left to the end of the process.
    void Display_Gone();

    const plat::HookLibraries& hook_libraries() const { return libraries_; }
    plat::Hwnd main_window() const { return main_window_; }

private:
    int start();
    void clean_up();
    bool load_hook_libraries();
    void listen_for_second_starts();
    void handle_exception(const std::string& what);

    ProgramParts parts_;
    std::unique_ptr<plat::InstanceGuard> guard_;
    plat::HookLibraries libraries_;
    plat::Hwnd main_window_ = 0;
    bool started_ = false;
    bool shutdown_handler_ = false;
    bool failed_after_close_ = false;
};

// The clean-up after the loop, in its order; harmless when it already ran, in whole or in part.
void Program_Clean_Up();

}  // namespace qx
