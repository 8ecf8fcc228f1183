#include "reporter/report/qt/preview_browser.h"

#include "platform/files/library.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtGui/private/qopenglcontext_p.h>

namespace qx {

namespace {

using Factory = PreviewBrowser* (*)(QWidget*, PreviewBrowser::Events*);

QtMessageHandler g_previous_handler = nullptr;

void without_attribute_warning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.contains(QLatin1String("AA_ShareOpenGLContexts")))
        return;
    if (g_previous_handler)
        g_previous_handler(type, context, text);
}

// The context the engine shares its frames through, made as the engine makes it when it is loaded before the
// application: found, the engine does not turn to drawing without OpenGL. Qt warns that the sharing attribute
// belongs before the application; set then, it would have the application make this context at once, which is
// what the start is spared.
void make_shared_context()
{
    g_previous_handler = qInstallMessageHandler(without_attribute_warning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(g_previous_handler);
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    context->create();
    qt_gl_set_global_share_context(context);
}

}  // namespace

std::unique_ptr<PreviewBrowser> Make_Preview_Browser(QWidget* parent, PreviewBrowser::Events events,
                                                     std::string& error)
{
    make_shared_context();
    // Kept loaded until the program ends, once loaded: the engine's library cannot be unloaded.
    static plat::LibraryHandle library = nullptr;
    if (!library)
        library = plat::load_library(kPreviewBrowserLibrary);
    if (!library) {
        error = plat::library_error();
        return nullptr;
    }
    const auto make = reinterpret_cast<Factory>(plat::library_symbol(library, kPreviewBrowserFactory));
    if (!make) {
        error = std::string(kPreviewBrowserLibrary) + " has no " + kPreviewBrowserFactory;
        return nullptr;
    }
    return std::unique_ptr<PreviewBrowser>(make(parent, &events));
}

}  // namespace qx
