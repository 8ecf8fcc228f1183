#pragma once
// The report preview's browser: Qt's web engine, in a library of its own ("ReporterBrowser.so" in the program
// folder) that the preview loads when it first needs it. Linked into the program, the engine's library would set
// up OpenGL while the application starts (it makes the context it shares its textures through), and load its
// own relocations: a good part of a second that the Reporter's window would wait for before it could show.
//
// Contract:
// - `Make_Preview_Browser` first makes the application's shared OpenGL context (as the engine would have made it
//   at the start), then loads the library and makes the browser as a child of `parent`. Null, with the reason in
//   `error`, when the library cannot be loaded or has no browser to make. Main thread.
// - `load` shows a file with `script` run in each page it loads once the page is read (the script replaces the
//   last one given); `loaded` tells when the load has finished and whether it succeeded.
// - `run_script` runs a script in the page shown and hands its result to `done` (on the main thread, later).
// - `print_to_pdf` writes the page shown as a PDF file with its text kept as text; `print` prints it on a
//   device printer as pictures. `printed` tells when either has finished and whether it succeeded.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

class QPageLayout;
class QPageRanges;
class QPrinter;
class QWidget;

namespace qx {

class PreviewBrowser {
public:
    struct Events {
        std::function<void(bool ok)> loaded;
        std::function<void(bool ok)> printed;
    };

    virtual ~PreviewBrowser() = default;
    // The browser's own widget (a QWebEngineView).
    virtual QWidget* view() = 0;
    virtual void load(const QString& path, const QString& script) = 0;
    virtual void run_script(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void print_to_pdf(const QString& path, const QPageLayout& layout, const QPageRanges& ranges) = 0;
    virtual void print(QPrinter* printer) = 0;
};

std::unique_ptr<PreviewBrowser> Make_Preview_Browser(QWidget* parent, PreviewBrowser::Events events,
                                                     std::string& error);

// The library's file name and the function it exports: `PreviewBrowser* (QWidget*, PreviewBrowser::Events*)`.
constexpr const char* kPreviewBrowserLibrary = "ReporterBrowser.so";
constexpr const char* kPreviewBrowserFactory = "qx_make_preview_browser";

}  // namespace qx
