#pragma once
// The parts of the Reporter's entry that need the windowing system: the application's name, and the main
// window with the wizard and the preview, with Qt's event loop driving the window layer's queue.
//
// Contract: main thread, after the QApplication exists.
// - `ReporterWindows::Create` runs the main window's creation (Reporter.ini read, journal opened, wizard and
//   preview made) and only then builds the Qt windows, so that the main window takes the size and position
//   saved when it was last closed (kept on a screen when the screens changed since). False when the creation
//   failed: no window is built then.
// - The first preview (no position saved for it yet) is centred on the main window's screen; every window
//   keeps its frame, title bar included, on a screen.
#include "reporter/main_form.h"
#include "reporter/program.h"

#include <memory>

namespace qx {

class MainWindow;
class PreviewWidget;
class WizardWidget;

class ReporterWindows {
public:
    ReporterWindows();
    ~ReporterWindows();
    ReporterWindows(const ReporterWindows&) = delete;
    ReporterWindows& operator=(const ReporterWindows&) = delete;

    bool Create();

    TMain_Form& form() { return form_; }
    MainWindow* main() const { return main_.get(); }
    WizardWidget* wizard() const { return wizard_.get(); }
    PreviewWidget* preview() const { return preview_.get(); }

private:
    TMain_Form form_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<WizardWidget> wizard_;
    std::unique_ptr<PreviewWidget> preview_;
};

// Before the QApplication is made: the preview's web engine may start as root, and keeps its set-up messages to
// itself unless QX_WEBENGINE_DEBUG asks for them. (Its shared OpenGL context is made with the preview's browser,
// reporter/report/qt/preview_browser.h, not here: the application would make it at once, before any window.)
void Prepare_Reporter_Process();
// Once it is made: the user's date, time and number formats, and the Qt message boxes, common dialogs, cursor
// and hints.
void Set_Up_Reporter_Application();

ReporterParts Qt_Reporter_Parts();

}  // namespace qx
