/*
 * Runs the program from its start to an exit code, and keeps the process-wide values other code
 * reads: the version probe and the help file's path, both function-local statics. Run calls start,
 * which takes the instance guard, loads the hook libraries and publishes their tables in
 * engine_services, passes the version gate and the four checks, then makes the main window under
 * the splash and enters the message loop. Run calls clean_up afterwards only when start got past
 * the guard. Whether handle_exception shows a box or ends the loop depends on shutdown_handler_.
 */
#include "windows/program/program.h"

#include "core/install/environment.h"
#include "core/program_services.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_preparation.h"
#include "engine/keys/key_hooks.h"
#include "engine/trace.h"
#include "glossary_tools/date_texts.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/system/os_version.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"
#include "windows/program/splash.h"
#include "windows/program/window_services.h"

#include <cstdio>
#include <exception>

namespace qx {

namespace {

struct VersionProbe {
    int number = 0;
    int platform_id = 0;
};

VersionProbe& version_probe()
{
    static VersionProbe probe;
    return probe;
}

std::string& help_file()
{
    static std::string file;
    return file;
}

bool run_check(const std::function<bool()>& part, bool (*real)())
{
    // An empty std::function in ProgramParts falls back to the real check.
    return part ? part() : real();
}

bool open_context_map() { return Open_Client_Context_Map(); }
bool start_link_monitor() { return Start_Link_Monitor(0); }

// The running instance's answer to a second start.
int come_forward_in_layer(plat::Hwnd hwnd, plat::WParam)
{
    if (plat::is_iconic(hwnd)) {
        plat::show_window(hwnd, plat::SW_RESTORE);
        return static_cast<int>(kCameForwardRestored);
    }
    plat::bring_window_to_top(hwnd);
    return static_cast<int>(kCameForwardRaised);
}

void show_exception(const char* what)
{
    constexpr unsigned kErrorBox = plat::MB_ICONHAND | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND;
    // A null or empty text shows "Unknown error".
    plat::message_box(0, what && *what ? what : "Unknown error", kProgramTitle, kErrorBox);
}

}  // namespace

void ProbeWindowsVersion()
{
    const plat::OsVersion v = plat::os_version();
    // Example: major 5 and minor 1 give 501, which passes the gate of 500; 4.9 gives 409 and is
    // refused.
    version_probe().number = v.major * 100 + v.minor;
    version_probe().platform_id = v.platform_id;
}

const std::string& Application_Help_File() { return help_file(); }

int Windows_Version() { return version_probe().number; }
int Windows_Platform_Id() { return version_probe().platform_id; }

plat::ScreenText Startup_Failure_Text(int check)
{
    // Only check 1 names a missing library; any other check, or none missing, gets the generic
    // text with its number, e.g. check 3 ends in "(3)".
    if (check == 1) {
        const std::string missing = Missing_Outside_Library();
        if (!missing.empty())
            return "Quillex is not correctly installed: " + plat::shown_name(missing) +
                   " is missing. Build the programs again (scripts/run.sh builds them and starts quillex).";
    }
    return plat::ScreenText("Quillex is not correctly installed.(" + std::to_string(check) + ")");
}

void Program_Clean_Up()
{
    Stop_Link_Monitor();
    Remove_Keyboard_Hooks();
    const auto& services = engine_services();
    // Each library hook is removed only when its table is published and has the entry, so tables
    // never loaded or already cleared are skipped.
    if (services.keywatch && services.keywatch->UninstallMouseHook)
        services.keywatch->UninstallMouseHook();
    if (services.penwatch && services.penwatch->RemoveMouseHook)
        services.penwatch->RemoveMouseHook();
    if (services.wndwatch && services.wndwatch->Unhook)
        services.wndwatch->Unhook();
    Remove_Win_Event_Hooks();
    Close_Client_Context_Map();
}

Program::Program(ProgramParts parts) : parts_(std::move(parts)) {}

Program::~Program()
{
    auto& services = engine_services();
    // Only pointers still aimed at this Program's tables are cleared, before the libraries are
    // unloaded, so engine_services never points into unloaded code.
    if (services.keywatch == &libraries_.keywatch)
        services.keywatch = nullptr;
    if (services.penwatch == &libraries_.penwatch)
        services.penwatch = nullptr;
    if (services.wndwatch == &libraries_.wndwatch)
        services.wndwatch = nullptr;
    // A second start never loaded anything and skips the unload.
    if (libraries_.handles[0] || libraries_.handles[1] || libraries_.handles[2])
        plat::unload_hook_libraries(libraries_);
}

int Program::Run(const std::vector<std::string>& args)
{
    plat::set_command_line(args);
    // The engine does not link the glossary tools, so it is handed their date and time texts.
    Set_Date_Texts({&Short_Date_Text, &Long_Date_Text, &Short_Time_Text, &Long_Time_Text});
    const int code = start();
    // What the end of the process releases: threads, hooks and the maps of whatever ran. A second start
    // touched nothing.
    if (started_)
        clean_up();
    // An exception after the close overrides the loop's own code: a loop answering 0 still makes
    // Run answer 1.
    return failed_after_close_ ? 1 : code;
}

bool Program::load_hook_libraries()
{
    std::string error;
    if (!plat::load_hook_libraries(plat::program_folder(), libraries_, &error)) {
        // As a program whose libraries are missing, it cannot start; nothing is shown.
        std::fprintf(stderr, "quillex: %s\n", error.c_str());
        return false;
    }
    // Published only after a complete load.
    auto& services = engine_services();
    services.keywatch = &libraries_.keywatch;
    services.penwatch = &libraries_.penwatch;
    services.wndwatch = &libraries_.wndwatch;
    return true;
}

int Program::start()
{
    // Held in a member, so the lock lasts as long as this Program.
    guard_ = plat::InstanceGuard::take(kInstanceSemaphore);
    if (guard_->already_exists()) {
        // The running instance's own window, through the channel it opened to the user's other processes: on
        // X11 the desktop driver also lists that window as another program's, and a message to that record
        // would only be typed into it.
        plat::Hwnd running = plat::find_remote_window(kMainWindowClass);
        // Falls back to a local lookup when the remote channel finds no window; when neither finds
        // one the request is dropped, and the answer is 0 either way.
        if (!running)
            running = plat::find_window(kMainWindowClass);
        if (running)
            plat::post_message(running, kMsgComeForward, parts_.user_time ? parts_.user_time() : 0, 0);
        return 0;
    }
    // Set before any step that can fail, so every failure below still reaches clean_up through
    // Run.
    started_ = true;
    if (parts_.start_desktop)
        parts_.start_desktop();
    if (!load_hook_libraries())
        return 1;

    ProbeWindowsVersion();
    if (Windows_Version() < kOldestWindowsVersion) {
        Show_Startup_Error(kProgramTitle, kVersionRefused);
        return 1;
    }
    // The four start-up checks, in order; the first that fails ends the start.
    const struct {
        // A reference into parts_, which lives as long as this Program.
        const std::function<bool()>& part;
        bool (*real)();
        const char* caption;
    } checks[] = {
        {parts_.check_installation, &Check_Installation, kProgramTitle},
        {parts_.open_client_context, &open_context_map, kStartupCaption},
        {parts_.install_keyboard_hooks, &Install_Keyboard_Hooks, kStartupCaption},
        {parts_.start_link_monitor, &start_link_monitor, kStartupCaption},
    };
    // Index i stands for check i + 1 in the text: a failed keyboard hook install (i 2) shows "(3)"
    // under the startup caption.
    for (int i = 0; i < 4; ++i) {
        if (!run_check(checks[i].part, checks[i].real)) {
            // A configuration the installation check refused has said why in its own box already.
            if (i == 0 && Installation_Failure_Told())
                return 1;
            Show_Startup_Error(checks[i].caption, Startup_Failure_Text(i + 1));
            return 1;
        }
    }

    help_file() = plat::program_folder() + "/" + kHelpFileName;
    if (parts_.set_up_application)
        parts_.set_up_application(kProgramTitle, help_file());
    if (parts_.install_splash_view)
        parts_.install_splash_view();
    auto& core = program_services();
    // Lets code elsewhere reopen and update the splash; clean_up empties all three again.
    core.open_splash = [](const std::string& text) {
        Splash_Create(kSplashReload);
        Splash_Status(text);
    };
    core.splash_status = [](const plat::ScreenText& text) { Splash_Status(text); };
    core.close_splash = [] { Splash_Close(); };
    // The handler captures this, so clean_up and Display_Gone remove it before the Program goes.
    plat::set_exception_handler([this](const std::string& what) { handle_exception(what); });

    try {
        // The inner catch only closes the splash and rethrows, so the splash never outlives a
        // failed creation and the outer catch decides about the box.
        try {
            Splash_Create(kSplashStartup);
            Splash_Status(kSplashFirstStatus);
            if (parts_.create_main_form)
                main_window_ = parts_.create_main_form(*this);
        } catch (...) {
            Splash_Close();
            throw;
        }
        Splash_Close();
        listen_for_second_starts();
        Set_Link_Monitor_Target(main_window_);
        // Without a loop part the run answers 0 right after the window is made.
        return parts_.run_message_loop ? parts_.run_message_loop() : 0;
    } catch (const std::exception& e) {
        if (!shutdown_handler_)
            show_exception(e.what());
    } catch (...) {
        if (!shutdown_handler_)
            show_exception(nullptr);
    }
    // Reached only after an exception.
    return 1;
}

void Program::handle_exception(const std::string& what)
{
    if (shutdown_handler_) {
        // The process would end here; in a test's process the run ends instead.
        failed_after_close_ = true;
        // Ends the loop; Run then answers 1 through failed_after_close_.
        plat::post_quit_message(1);
        return;
    }
    // The form's own box only while it exists and is not destroyed; otherwise the program's box.
    if (TQXMainForm* form = main_form(); form && !form->Destroyed())
        form->ApplicationEventsException(what.empty() ? "Unknown error" : what);
    else
        show_exception(what.c_str());
}

void Program::Display_Gone()
{
    // A second start never got past the guard, so there is nothing to save or take down.
    if (!started_)
        return;
    if (TQXMainForm* form = main_form(); form && !form->Destroyed() && window_services().save_productivity_history)
        window_services().save_productivity_history();
    // Removed before the teardown, so no later exception reaches handle_exception.
    plat::set_exception_handler(nullptr);
    Program_Clean_Up();
}

void Program::listen_for_second_starts()
{
    if (!main_window_)
        return;
    auto forward = parts_.come_forward ? parts_.come_forward
                                       : std::function<int(plat::Hwnd, plat::WParam)>(come_forward_in_layer);
    // Every other message goes to the previous procedure; without one it answers 0.
    plat::WindowProc previous = plat::window_proc(main_window_);
    plat::set_window_proc(main_window_, [previous, forward](plat::Hwnd hwnd, plat::MessageId message,
                                                            plat::WParam wparam, plat::LParam lparam) {
        if (message != kMsgComeForward)
            return previous ? previous(hwnd, message, wparam, lparam) : plat::LResult{0};
        const int how = forward(hwnd, wparam);
        Post_Trace(kTraceCameForward, static_cast<plat::WParam>(how), 0);
        // The come-forward result (1 restored, 2 raised) is traced and also returned as the
        // message's answer.
        return static_cast<plat::LResult>(how);
    });
}

void Program::clean_up()
{
    plat::set_exception_handler(nullptr);
    Program_Clean_Up();
    if (parts_.free_main_form)
        parts_.free_main_form();
    // Zeroed after the form is freed, so main_window() answers 0 from here on.
    main_window_ = 0;
    reset_splash();
    auto& core = program_services();
    core.open_splash = nullptr;
    core.splash_status = nullptr;
    core.close_splash = nullptr;
}

}  // namespace qx
