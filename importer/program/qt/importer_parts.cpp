/*
 * Supplies the Qt side of the Importer's entry: the application name and a main window over a
 * `TMainForm`, run by Qt's event loop.
 */
#include "importer/program/qt/importer_parts.h"

#include "importer/program/main_form.h"
#include "importer/program/qt/main_window.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/remote_window.h"

#include <QApplication>
#include <memory>

namespace qx::imp {

int Run_Importer_Main_Window()
{
    // Lives until the loop ends, so the window layer's queue is driven throughout.
    plat::QueueDriver driver;
    TMainForm form;
    form.FormCreate();
    auto window = std::make_unique<ImporterMainWindow>(form);
    // A second start in another process finds the window and tells it to come forward.
    plat::accept_remote_messages(form.handle());
    // Closing the window ends `QApplication::exec`.
    window->Set_Closed_Action([] { QApplication::quit(); });
    form.FormShow();
    window->sync();
    window->show();
    const int code = QApplication::exec();
    // A nonzero code held by the form wins over the loop's own code.
    return form.Exit_Code() != 0 ? form.Exit_Code() : code;
}

ImporterParts Qt_Importer_Parts()
{
    ImporterParts parts;
    parts.set_up_application = [](const std::string& title, const std::string&) {
        QCoreApplication::setApplicationName(plat::to_qstring(title));
    };
    parts.run_main_window = Run_Importer_Main_Window;
    return parts;
}

}  // namespace qx::imp
