/*
 * Builds the desktop layer's monitor list from Qt's screens. take_screens rebuilds the whole list
 * through set_monitors, and use_qt_screens runs it at once and again on each geometry change,
 * added or removed screen, and primary change. After leave_screens_to_driver, every rebuild is
 * skipped.
 */
#include "platform/qt/screens_qt.h"

#include "platform/desktop/desktop.h"

#include <QGuiApplication>
#include <QScreen>

namespace plat {
namespace {

// Qt's right() is inclusive, so left plus width gives the exclusive edge: a 1920x1080 screen at
// 0,0 becomes {0, 0, 1920, 1080}.
Rect rect_of(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

bool& left_to_driver()
{
    static bool left = false;
    return left;
}

void take_screens(const QScreen* gone = nullptr)
{
    if (left_to_driver())
        return;
    std::vector<MonitorInfo> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens())
        if (s != gone)
            monitors.push_back(MonitorInfo{rect_of(s->geometry()), rect_of(s->availableGeometry()), s == primary});
    set_monitors(monitors);
}

void watch(QScreen* screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, qApp, [] { take_screens(); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, qApp, [] { take_screens(); });
}

}  // namespace

void leave_screens_to_driver() { left_to_driver() = true; }

void use_qt_screens()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    take_screens();
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    QObject::connect(app, &QGuiApplication::screenAdded, app, [](QScreen* s) {
        watch(s);
        take_screens();
    });
    // The removed screen is passed as `gone` so it is kept out of the rebuilt list.
    QObject::connect(app, &QGuiApplication::screenRemoved, app, [](QScreen* s) { take_screens(s); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, app, [] { take_screens(); });
}

}  // namespace plat
