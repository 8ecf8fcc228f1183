/*
 * Supplies the Qt parts the Importer runs with: naming the application, and a main loop that shows
 * a fixed window of explanatory text with a Close button. The window is registered under the
 * Importer's window class with a message procedure and opened to remote messages. Another process
 * can therefore restore it or close it. run_main_window owns the driver and the window for exactly
 * the span of QApplication::exec.
 */
#include "importer/qt/importer_parts.h"

#include "importer/only_one.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/queue_driver.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/remote_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

namespace qx::imp {

namespace {

constexpr const char* kMainWindowCaption = "Importer ";
constexpr const char* kStandInText =
    "The import buttons and the workshop pages of the Importer are not part of this build yet.\n\n"
    "Abbreviate, SoftMed and DocQscribe files are converted from the command line:\n\n"
    "    Importer /i ab|sm|dq <source file> <target glossary> [1]\n\n"
    "The last argument 1 keeps the file's own short forms; without it, phrases get the initials of their "
    "words as short forms.";

void come_forward(QWidget* window)
{
    window->showNormal();
    window->raise();
    window->activateWindow();
}

}  // namespace

QWidget* Make_Stand_In_Main_Window()
{
    auto* window = new QWidget;
    window->setWindowTitle(plat::to_qstring(kMainWindowCaption));
    auto* layout = new QVBoxLayout(window);
    auto* text = new QLabel(plat::to_qstring(kStandInText), window);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QWidget::close);
    layout->addWidget(buttons);
    // The width is fixed first so adjustSize can compute the height of the wrapped text; then both
    // are locked.
    window->setFixedWidth(520);
    window->adjustSize();
    window->setFixedSize(window->size());

    const plat::Hwnd hwnd = plat::register_widget(
        window, kImporterInstance.window_class,
        [window](plat::Hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam) -> plat::LResult {
            // The system uses the low four bits of a WM_SYSCOMMAND wParam, so the command is
            // compared masked; every message answers 0.
            if (message == plat::WM_SYSCOMMAND && (wparam & 0xFFF0) == plat::SC_RESTORE)
                come_forward(window);
            else if (message == plat::WM_CLOSE)
                window->close();
            return 0;
        });
    // A second start in another process finds the window and tells it to come forward.
    plat::accept_remote_messages(hwnd);
    return window;
}

ImporterParts Qt_Importer_Parts()
{
    ImporterParts parts;
    // Only the title is used; the second string is ignored.
    parts.set_up_application = [](const std::string& title, const std::string&) {
        QCoreApplication::setApplicationName(plat::to_qstring(title));
    };
    parts.run_main_window = [] {
        // The driver and the window live until exec returns; the window has no parent, so the
        // unique_ptr deletes it then.
        plat::QueueDriver driver;
        std::unique_ptr<QWidget> window(Make_Stand_In_Main_Window());
        window->show();
        return QApplication::exec();
    };
    return parts;
}

}  // namespace qx::imp
