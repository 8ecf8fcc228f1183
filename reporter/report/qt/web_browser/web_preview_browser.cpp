// The preview's browser on Qt's web engine: the library "ReporterBrowser.so" (reporter/report/qt/preview_browser.h).
#include "reporter/report/qt/preview_browser.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPrinter>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace qx {

namespace {

// Wraps one QWebEngineView and forwards its load and print completions to the callbacks in Events.
class WebPreviewBrowser : public PreviewBrowser {
public:
    WebPreviewBrowser(QWidget* parent, Events events) : view_(new QWebEngineView(parent))
    {
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, events.loaded);
        // printFinished reports printing to a QPrinter; the next connection covers printToPdf and
        // drops its path argument, so both kinds of printing reach the same printed(bool)
        // callback.
        QObject::connect(view_, &QWebEngineView::printFinished, view_, events.printed);
        QObject::connect(view_->page(), &QWebEnginePage::pdfPrintingFinished, view_,
                         [printed = events.printed](const QString&, bool ok) { printed(ok); });
    }

    QWidget* view() override { return view_; }

    void load(const QString& path, const QString& script) override
    {
        QWebEngineScriptCollection& scripts = view_->page()->scripts();
        // Earlier "page-fit" scripts are removed first so each load carries only the newest
        // script; without this every load would add one more copy to run.
        for (const QWebEngineScript& old : scripts.find(QStringLiteral("page-fit")))
            scripts.remove(old);
        QWebEngineScript page_fit;
        page_fit.setName(QStringLiteral("page-fit"));
        page_fit.setSourceCode(script);
        // Runs once the document is ready, in the page's own script world and only in the top
        // frame, so it sees the page's DOM and globals.
        page_fit.setInjectionPoint(QWebEngineScript::DocumentReady);
        page_fit.setWorldId(QWebEngineScript::MainWorld);
        page_fit.setRunsOnSubFrames(false);
        scripts.insert(page_fit);
        view_->load(QUrl::fromLocalFile(path));
    }

    void run_script(const QString& script, std::function<void(const QVariant&)> done) override
    {
        view_->page()->runJavaScript(script, std::move(done));
    }

    void print_to_pdf(const QString& path, const QPageLayout& layout, const QPageRanges& ranges) override
    {
        view_->page()->printToPdf(path, layout, ranges);
    }

    void print(QPrinter* printer) override { view_->print(printer); }

private:
    QWebEngineView* view_;  // owned by its parent widget
};

}  // namespace

}  // namespace qx

// C linkage keeps the symbol name plain for lookup in the loaded library. The caller owns the
// returned object, while the view belongs to parent; events must not be null and its contents are
// copied.
extern "C" Q_DECL_EXPORT qx::PreviewBrowser* qx_make_preview_browser(QWidget* parent, qx::PreviewBrowser::Events* events)
{
    return new qx::WebPreviewBrowser(parent, *events);
}
