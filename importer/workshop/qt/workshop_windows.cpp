#include "importer/workshop/qt/workshop_windows.h"

#include "importer/workshop/qt/about_window.h"
#include "importer/workshop/qt/condense_settings_dialog.h"
#include "importer/workshop/qt/difference_window.h"
#include "importer/workshop/qt/glossary_viewer_window.h"
#include "importer/workshop/qt/residuals_dialog.h"
#include "importer/workshop/qt/word_parts_dialog.h"

#include <QApplication>
#include <QCursor>

namespace qx::imp {

namespace {

// Shows a Qt window of type Dialog over the plain window `W` modally.
template <class Dialog, class W>
void install_modal()
{
    window_runner<W>().Install([](W& window) {
        Dialog dialog(window, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace

void Install_Workshop_Windows()
{
    Install_Condense_Settings_Dialog();
    install_modal<ResidualsDialog, ResidualsChoice>();
    install_modal<WordPartsDialog, WordPartsEditor>();
    install_modal<DifferenceWindow, Difference>();
    window_runner<GlossaryViewer>().Install([](GlossaryViewer& viewer) {
        // The wait cursor of the pass stays away from the window the user reads.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        GlossaryViewerWindow window(viewer, QApplication::activeWindow());
        window.exec();
        QApplication::restoreOverrideCursor();
    });
    window_runner<ImporterAboutTexts>().Install([](ImporterAboutTexts& texts) {
        AboutWindow window(texts, nullptr);
        window.exec();
    });
}

}  // namespace qx::imp
