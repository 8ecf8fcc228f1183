// Loaded into the real Reporter by bench_reporter_start (LD_PRELOAD), so that the benchmark times the program a user
// starts, from its own entry on: this library only watches. Once the main window's grid has painted rows and its
// totals panels their text, and a round trip on the program's own X connection has found the pixels at the server,
// it writes one line on standard output and ends the process (the user does not wait for the program to end, nor
// for what it does once its window is there, such as starting the preview's web engine).
//
//   painted <ms> (libraries loaded <ms>, application <ms>); <lines total>, <cost total>
//
// The moments are milliseconds since QX_BENCH_SPAWNED_US, the benchmark's monotonic clock just before the spawn
// (the clock is the same for every process of the machine): "libraries loaded" is when this library's own
// initialisation ran, after the program's libraries were loaded and before its main; "application" is when the
// QApplication was made.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const long long loaded_us = now_us();

double ms_since_spawn(long long us)
{
    const char* spawned = std::getenv("QX_BENCH_SPAWNED_US");
    return spawned ? (us - std::atoll(spawned)) / 1000.0 : 0.0;
}

// A window's widgets paint and its backing store goes to the server in one turn of the event loop: the watch
// looks at the next turn, armed by the first paint of that turn.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(long long application_us) : application_us_(application_us) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* window = widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr;
        if (!window || !window->inherits("qx::MainWindow"))
            return false;
        auto* grid = window->findChild<QTableView*>(QStringLiteral("Data_Grid"));
        auto* cost = window->findChild<QLabel*>(QStringLiteral("CostTotal"));
        if (grid && widget == grid->viewport() && grid->model() && grid->model()->rowCount() > 0)
            grid_ = true;
        if (cost && widget == cost && !cost->text().isEmpty())
            totals_ = true;
        if (!armed_) {
            armed_ = true;
            QTimer::singleShot(0, this, [this, window] { look(window); });
        }
        return false;
    }

private:
    void look(QMainWindow* window)
    {
        armed_ = false;
        if (!grid_ || !totals_)
            return;
        // Not QGuiApplication::sync, which runs the event loop and so what the Reporter queued after its paint.
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* connection = x11->connection();
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        const long long painted = now_us();
        auto* lines = window->findChild<QLabel*>(QStringLiteral("LinesTotal"));
        auto* cost = window->findChild<QLabel*>(QStringLiteral("CostTotal"));
        std::printf("painted %.1f ms (libraries loaded %.1f ms, application %.1f ms); %s, %s\n",
                    ms_since_spawn(painted), ms_since_spawn(loaded_us), ms_since_spawn(application_us_),
                    lines ? lines->text().toStdString().c_str() : "", cost ? cost->text().toStdString().c_str() : "");
        std::fflush(stdout);
        std::_Exit(0);
    }

    long long application_us_;
    bool grid_ = false;
    bool totals_ = false;
    bool armed_ = false;
};

void watch_the_application()
{
    QCoreApplication::instance()->installEventFilter(new PaintWatch(now_us()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watch_the_application)
