#include "reporter/qt/reporter_parts.h"

#include "core/help/help_books.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/remote_window.h"
#include "reporter/main_form.h"
#include "reporter/qt/journal_dialogs_qt.h"
#include "reporter/qt/journal_merge_window.h"
#include "reporter/qt/main_window.h"
#include "reporter/qt/preview_widget.h"
#include "reporter/qt/report_dialogs_qt.h"
#include "reporter/qt/wizard_widget.h"

#include <QApplication>
#include <memory>

namespace qx {

namespace {

int run_main_window()
{
    plat::QueueDriver driver;
    Install_Journal_Dialogs();
    Install_Report_Dialogs();

    TMain_Form form;
    auto window = std::make_unique<MainWindow>(form);
    std::unique_ptr<WizardWidget> wizard;
    std::unique_ptr<PreviewWidget> preview;
    MainWindow* main = window.get();

    MainFormActions actions;
    actions.changed = [main] { main->Schedule_Sync(); };
    actions.come_forward = [main] {
        main->showNormal();
        main->raise();
        main->activateWindow();
    };
    actions.close_window = [main] { main->close(); };
    actions.wait_cursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    actions.show_preview = [&preview] {
        if (preview) {
            preview->show();
            preview->raise();
        }
    };
    actions.show_wizard = [&wizard] {
        if (wizard) {
            wizard->show();
            wizard->raise();
        }
    };
    actions.help = [&form](int context) { Open_Help_Topic(Reporter_Help_Book(), context, form.handle()); };
    // The merge writes a file only: the journal shown stays as it is.
    actions.run_merge = [main, &form] {
        Run_Journal_Merge(main, [&form](int topic) { Open_Help_Topic(Reporter_Help_Book(), topic, form.handle()); });
    };
    form.Set_Actions(actions);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ready = form.FormCreate(Installed_Font_Families());
    QApplication::restoreOverrideCursor();
    if (!ready)
        return 1;
    // A second start finds this window and tells it to come forward.
    plat::accept_remote_messages(form.handle());

    wizard = std::make_unique<WizardWidget>(form.wizard());
    preview = std::make_unique<PreviewWidget>(form.preview());
    form.preview().Set_View(preview.get());
    main->Set_Closed_Action([&wizard, &preview] {
        if (wizard)
            wizard->close();
        if (preview && preview->isVisible())
            preview->close();
        QApplication::quit();
    });
    main->sync();
    main->show();
    const int code = QApplication::exec();
    form.preview().Set_View(nullptr);
    return code;
}

}  // namespace

ReporterParts Qt_Reporter_Parts()
{
    ReporterParts parts;
    parts.set_up_application = [](const std::string& title) {
        QCoreApplication::setApplicationName(plat::to_qstring(title));
    };
    parts.run_main_window = run_main_window;
    return parts;
}

}  // namespace qx
