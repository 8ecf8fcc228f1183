#include "windows/program/qt/program_parts.h"

#include "core/dialogs/dialogs_module.h"
#include "core/tables/qt/panel_widget.h"
#include "core/dialogs/qt/find_replace_dialogs.h"
#include "glossary_tools/wizard/qt/glossary_meter.h"
#include "platform/desktop/desktop.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/x11_desktop_qt.h"
#include "platform/qt/window_front.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "windows/program/main_form.h"
#include "windows/layouts/qt/layout_widgets.h"
#include "windows/glossary/qt/command_input_views.h"
#include "windows/editor/qt/editor_widget.h"
#include "windows/glossary/qt/entry_editor_view.h"
#include "windows/glossary/qt/glossary_viewer_view.h"
#include "windows/glossary/qt/glossary_windows.h"
#include "windows/program/qt/main_widget.h"
#include "windows/program/qt/menu_views.h"
#include "windows/options/qt/options_view.h"
#include "windows/program/qt/splash_view.h"
#include "windows/tools/qt/tool_window_views.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QWidget>

namespace qx {

ProgramParts Qt_Program_Parts()
{
    ProgramParts parts;
    // The help file is kept by the program object (Application_Help_File); without artwork of its own the
    // application keeps the platform's default icon. The title is the application's name, not a display name:
    // the window system appends a display name to every window's caption.
    parts.set_up_application = [](const std::string& title, const std::string&) {
        QCoreApplication::setApplicationName(plat::to_qstring(title));
        // Long operations show their phases in the meter on the screen from here on.
        Set_Meter_View_Factory(&Make_Glossary_Meter);
        // A table's panel made inside a window is a widget there, so that the table shows too.
        Install_Qt_Panels();
        Install_Qt_Command_Inputs();
        Install_Qt_Entry_Editor();
        Install_Qt_Tool_Windows();
        Install_Qt_Options_Dialog();
    };
    parts.install_splash_view = [] { Set_Splash_View_Factory(&Make_Splash_View); };
    parts.create_main_form = [](Program& program) {
        Install_Layout_Widgets();
        Install_Qt_Editor();
        Install_Qt_Menus();
        WindowServices& services = window_services();
        services.create_dialogs_module = [](plat::Hwnd owner) {
            Install_Qt_Find_Replace_Dialogs(Create_Dialogs_Module(owner));
        };
        services.free_dialogs_module = &Free_Dialogs_Module;
        Fill_Glossary_Window_Services();
        Install_Qt_Glossary_Viewer();
        Fill_Entry_Editor_Window_Services();
        MainFormHooks hooks;
        hooks.install_shutdown_handler = [&program] { program.Install_Shutdown_Handler(); };
        hooks.platform_id = &Windows_Platform_Id;
        return Create_Main_Form(Make_Main_Widget(), std::move(hooks)).Handle();
    };
    parts.run_message_loop = [] {
        // Only the layer's WM_QUIT ends the loop: hiding the last window (the close hides the main window
        // first) must not.
        QApplication::setQuitOnLastWindowClosed(false);
        plat::QueueDriver driver;
        if (TQXMainForm* form = main_form(); form && !form->Destroyed())
            form->Show();
        plat::x11_desktop_loop_starting();
        return QApplication::exec();
    };
    parts.free_main_form = &Free_Main_Form;
    // The window manager is asked the standard way, with the time of the person's second start, so that it puts
    // the window in front of the one in use rather than only marking it.
    parts.come_forward = [](plat::Hwnd hwnd, plat::WParam user_time) {
        QWidget* widget = plat::widget_of(hwnd);
        const bool minimized = plat::is_iconic(hwnd) || (widget && widget->isMinimized());
        if (minimized)
            plat::show_window(hwnd, plat::SW_RESTORE);
        else
            plat::bring_window_to_top(hwnd);
        plat::bring_to_front(widget, static_cast<unsigned long>(user_time));
        return static_cast<int>(minimized ? kCameForwardRestored : kCameForwardRaised);
    };
    parts.user_time = [] { return static_cast<plat::WParam>(plat::x11_server_time()); };
    return parts;
}

}  // namespace qx
