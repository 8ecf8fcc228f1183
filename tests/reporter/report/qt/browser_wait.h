#pragma once
// Waiting for the web engine: it loads, runs scripts and prints in processes of its own and answers through
// Qt's event loop, so a test runs that loop until the answer has come. A guard ends a wait that never gets its
// answer, so a broken engine fails the test instead of hanging it.
#include "reporter/report/qt/preview_widget.h"

#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <functional>
#include <string>

namespace qxtest {

// The engine's own sandbox needs user namespaces that a root test run does not get.
inline void allow_web_engine_as_root()
{
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
}

// Calls `start` with a `done` routine and runs the event loop until `done` was called; false when the guard ran
// out first.
inline bool await(const std::function<void(std::function<void()> done)>& start)
{
    QEventLoop loop;
    bool finished = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(120000);
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished)
        loop.exec();
    return finished;
}

// Runs `act` and waits for the preview's signal (`loaded` or `printed`) that it brings about; true when the
// signal came and said the work succeeded.
inline bool await_signal(qx::PreviewWidget& widget, void (qx::PreviewWidget::*signal)(bool),
                         const std::function<void()>& act)
{
    bool ok = false;
    QMetaObject::Connection connection;
    const bool finished = await([&](std::function<void()> done) {
        connection = QObject::connect(&widget, signal, [&ok, done](bool succeeded) {
            ok = succeeded;
            done();
        });
        act();
    });
    QObject::disconnect(connection);
    return finished && ok;
}

inline bool await_load(qx::PreviewWidget& widget, const std::function<void()>& act)
{
    return await_signal(widget, &qx::PreviewWidget::loaded, act);
}

inline bool await_print(qx::PreviewWidget& widget, const std::function<void()>& act)
{
    return await_signal(widget, &qx::PreviewWidget::printed, act);
}

// The preview's browser widget as the web engine's view.
inline QWebEngineView* web_view(QWidget* browser)
{
    return qobject_cast<QWebEngineView*>(browser);
}

inline QString page_text(QWidget* browser)
{
    QWebEngineView* view = web_view(browser);
    QString text;
    await([&](std::function<void()> done) {
        view->page()->toPlainText([&text, done](const QString& plain) {
            text = plain;
            done();
        });
    });
    return text;
}

inline QString run_script(QWidget* browser, const QString& script)
{
    QWebEngineView* view = web_view(browser);
    QString result;
    await([&](std::function<void()> done) {
        view->page()->runJavaScript(script, [&result, done](const QVariant& value) {
            result = value.toString();
            done();
        });
    });
    return result;
}

}  // namespace qxtest
