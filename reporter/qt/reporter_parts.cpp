#include "reporter/qt/reporter_parts.h"

#include "core/help/help_books.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/cursor_qt.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/qt/screen_placement.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/remote_window.h"
#include "reporter/journal/qt/journal_dialogs_qt.h"
#include "reporter/journal/qt/journal_merge_window.h"
#include "reporter/qt/main_window.h"
#include "reporter/report/qt/preview_widget.h"
#include "reporter/report/qt/report_dialogs_qt.h"
#include "reporter/report/qt/wizard_widget.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace qx {

namespace {

// Qt's web engine (the preview) describes its set-up on standard error at every start: its GL and sandbox
// choices, and Chromium's own log lines. That is for whoever debugs the engine: QX_WEBENGINE_DEBUG=1 lets it
// speak; otherwise only its fatal messages come through. Settings the user gave the engine stay in force.
void quiet_web_engine()
{
    const char* debug = std::getenv("QX_WEBENGINE_DEBUG");
    if (debug && *debug && std::strcmp(debug, "0") != 0)
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
    if (flags.find("--log-level") == std::string::npos) {
        flags += flags.empty() ? "--log-level=3" : " --log-level=3";
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    }
}

// Starts the preview's web engine once the main window has first painted: the engine takes a good part of a
// second to start, which the user then does not wait for before seeing the journal.
class BrowserAfterFirstPaint : public QObject {
public:
    BrowserAfterFirstPaint(QWidget* window, PreviewWidget* preview) : QObject(window), preview_(preview)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !scheduled_) {
            scheduled_ = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [preview = preview_] {
                if (preview)
                    preview->browser();
            });
        }
        return false;
    }

private:
    QPointer<PreviewWidget> preview_;
    bool scheduled_ = false;
};

}  // namespace

ReporterWindows::ReporterWindows() = default;

ReporterWindows::~ReporterWindows()
{
    form_.preview().Set_View(nullptr);
    preview_.reset();
    wizard_.reset();
    main_.reset();
}

bool ReporterWindows::Create()
{
    MainFormActions actions;
    // The windows are built after the form's creation (it reads their saved places): until then there is
    // nothing to redraw.
    actions.changed = [this] {
        if (main_)
            main_->Schedule_Sync();
    };
    actions.come_forward = [this] {
        if (!main_)
            return;
        main_->showNormal();
        main_->raise();
        main_->activateWindow();
    };
    actions.close_window = [this] {
        if (main_)
            main_->close();
    };
    actions.wait_cursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    actions.show_preview = [this] {
        if (preview_) {
            preview_->show();
            preview_->raise();
        }
    };
    actions.show_wizard = [this] {
        if (wizard_) {
            wizard_->show();
            wizard_->raise();
        }
    };
    actions.help = [this](int context) { Open_Help_Topic(Reporter_Help_Book(), context, form_.handle()); };
    // The merge writes a file only: the journal shown stays as it is.
    actions.run_merge = [this] {
        Run_Journal_Merge(main_.get(),
                          [this](int topic) { Open_Help_Topic(Reporter_Help_Book(), topic, form_.handle()); });
    };
    form_.Set_Actions(actions);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ready = form_.FormCreate(Installed_Font_Families());
    QApplication::restoreOverrideCursor();
    if (!ready)
        return false;

    main_ = std::make_unique<MainWindow>(form_);
    wizard_ = std::make_unique<WizardWidget>(form_.wizard());
    preview_ = std::make_unique<PreviewWidget>(form_.preview());
    preview_->Set_Owner(main_.get());
    form_.preview().Set_View(preview_.get());
    main_->Set_Closed_Action([this] {
        if (wizard_)
            wizard_->close();
        if (preview_ && preview_->isVisible())
            preview_->close();
        QApplication::quit();
    });
    new BrowserAfterFirstPaint(main_.get(), preview_.get());
    main_->sync();
    return true;
}

namespace {

int run_main_window()
{
    plat::QueueDriver driver;
    Install_Journal_Dialogs();
    Install_Report_Dialogs();

    ReporterWindows windows;
    if (!windows.Create())
        return 1;
    // A second start finds this window and tells it to come forward.
    plat::accept_remote_messages(windows.form().handle());
    windows.main()->show();
    return QApplication::exec();
}

}  // namespace

void Prepare_Reporter_Process()
{
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    quiet_web_engine();
}

void Set_Up_Reporter_Application()
{
    // Journals are read and written in the user's own date, time and number formats.
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));
    plat::install_qt_message_boxes();
    plat::install_qt_common_dialogs();
    plat::keep_frames_on_screen();
    plat::install_qt_cursor();
    plat::install_qt_hint_style();
}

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
