// What a user waits for when the Reporter opens a year's journal of a busy office (a million count lines, about
// 134 MB) on an X11 desktop: from the start of the process to its main window shown by the window manager and
// painted with the journal's rows and totals. Each round starts a process of its own on an Xvfb server of the
// benchmark's own with openbox managing the windows (not Qt's offscreen platform), once with that journal and
// once with a journal of 31 lines (the start's fixed cost); and awk summing the Lines and Cost columns of the
// same large file. The Reporter and awk run pinned to the same core. Target: within twice awk's time, at the
// median of the rounds.
//
//   bench_reporter_start [--rounds=N] [--core=C]     (9 rounds; the last core)
//
// The timing is taken from outside: from just before the process is spawned to the line it writes once both the
// grid (with rows) and the totals have painted. That process runs the Reporter's own entry (the same set-up,
// Run_Reporter and its windows); only an event filter is added to see the paint. It also writes when its main
// entered and when its QApplication stood, so a slow start shows where it goes.
#include "core/install/environment.h"
#include "platform/settings/profile.h"
#include "reporter/program.h"
#include "reporter/qt/main_window.h"
#include "reporter/qt/reporter_parts.h"
#include "support/child_process.h"
#include "support/temp_installation.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench_journal_file.h"

namespace {

constexpr const char* kStartOnce = "--start-once";
constexpr int kTinyJournalLines = 31;

using Clock = std::chrono::steady_clock;

// The monotonic clock is the same for every process of the machine: the child's moments are told as
// milliseconds since the parent's spawn.
long long now_us()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The child's watch on its own windows: done once the grid has painted rows and the totals panel its text. A
// window's widgets paint and its backing store goes to the server in one turn of the event loop; the watch
// looks at the next turn, armed at the main window's own paint, which comes first: before the Reporter's own
// work queued for after its first paint (the preview's web engine starts there).
class FirstPaint : public QObject {
public:
    FirstPaint(long long spawned_us, long long entered_us, long long application_us)
        : spawned_(spawned_us), entered_(entered_us), application_(application_us)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* window = widget ? qobject_cast<qx::MainWindow*>(widget->window()) : nullptr;
        if (!window)
            return false;
        if (widget == window->grid()->viewport() && window->grid()->model()->rowCount() > 0)
            grid_ = true;
        if (widget == window->status_panel(1) && !window->status_panel(1)->text().isEmpty())
            totals_ = true;
        if (!armed_) {
            armed_ = true;
            QTimer::singleShot(0, [this, window] { look(window); });
        }
        return false;
    }

private:
    void look(qx::MainWindow* window)
    {
        armed_ = false;
        if (!grid_ || !totals_)
            return;
        // A round trip on the program's own connection: the server has drawn the window's pixels. (Not
        // QGuiApplication::sync, which runs the event loop and so what the Reporter queued after its paint.)
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* connection = x11->connection();
            std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        const long long painted = now_us();
        std::printf("painted %.1f ms (main entered %.1f ms, application %.1f ms); %s, %s\n",
                    (painted - spawned_) / 1000.0, (entered_ - spawned_) / 1000.0, (application_ - spawned_) / 1000.0,
                    window->status_panel(0)->text().toStdString().c_str(),
                    window->status_panel(1)->text().toStdString().c_str());
        std::fflush(stdout);
        std::_Exit(0);  // the user does not wait for the program to end, nor for what it does next
    }

    long long spawned_;
    long long entered_;
    long long application_;
    bool grid_ = false;
    bool totals_ = false;
    bool armed_ = false;
};

// The child: the Reporter's entry (reporter/main.cpp) with the paint watched.
int start_once(int argc, char** argv, long long entered_us)
{
    const long long spawned_us = std::atoll(argv[2]);
    qx::Prepare_Reporter_Process();
    QApplication app(argc, argv);
    qx::Set_Up_Reporter_Application();
    FirstPaint paint(spawned_us, entered_us, now_us());
    app.installEventFilter(&paint);
    qx::Run_Reporter({}, qx::Qt_Reporter_Parts());
    return 4;  // the window was never painted
}

std::string load_average()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string utc_now()
{
    const std::time_t t = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A journal of a few lines, as a small office's first weeks.
std::string write_tiny_journal(const std::string& folder)
{
    std::string text(qx::kJournalHeader);
    text += "\r\n";
    for (int i = 0; i < kTinyJournalLines; ++i)
        text += "Client " + std::to_string(i % 5) + "\tLetter " + std::to_string(i) + ".doc\t5/" +
                std::to_string(1 + i % 28) + "/2009\t10:" + std::to_string(10 + i) + ":00 AM\t$" +
                std::to_string(3 + i) + ".40\t$0.1700\t" + std::to_string(20 + i) + "\t180\t1100\tAnn Smith\t" +
                "Company 1\tLetter " + std::to_string(i) + ".rtf\r\n";
    const std::string path = folder + "/Tiny.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// An X server of the benchmark's own and openbox on it; the display's name.
struct Desktop {
    qxtest::Child server;
    qxtest::Child window_manager;
    std::string display;

    bool start()
    {
        if (!server.start({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, false))
            return false;
        std::string line;
        if (!server.next_line(line, Clock::now() + std::chrono::seconds(60)) || line.empty())
            return false;
        display = ":" + line;
        if (!window_manager.start({"openbox", "--sm-disable"}, {{"DISPLAY", display}}, true))
            return false;
        // openbox is up once it has put its check window on the root window.
        Display* dpy = XOpenDisplay(display.c_str());
        if (!dpy)
            return false;
        const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
        bool up = false;
        for (int i = 0; i < 600 && !up; ++i) {
            Atom type;
            int format;
            unsigned long count = 0, after;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, AnyPropertyType, &type, &format,
                                   &count, &after, &data) == Success && data) {
                up = count > 0;
                XFree(data);
            }
            if (!up)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        XCloseDisplay(dpy);
        return up;
    }
};

// One start of the Reporter on `journal`: milliseconds from the spawn to its painted line, or -1.
double reporter_start(const std::string& self, const std::string& ini, const std::string& journal, std::string& line)
{
    plat::write_profile_string(ini, "JOURNAL", "LastJournalOpened", journal);
    qxtest::Child child;
    const long long spawned = now_us();
    if (!child.start({self, kStartOnce, std::to_string(spawned)}, {}, false))
        return -1;
    if (!child.wait_line("painted", line, std::chrono::seconds(120)))
        return -1;
    const double ms = (now_us() - spawned) / 1000.0;
    child.wait_exit();
    return ms;
}

// awk summing the Lines and Cost columns of `journal`: milliseconds from the spawn to its total, or -1.
double awk_sum(const std::string& journal, std::string& line)
{
    qxtest::Child child;
    const long long spawned = now_us();
    if (!child.start({"awk", "-F\t",
                      "NR > 1 { lines += $7; cost = $5; gsub(/[$,]/, \"\", cost); total += cost } "
                      "END { printf \"%d %.2f\\n\", lines, total }",
                      journal},
                     {}, false))
        return -1;
    if (!child.next_line(line, Clock::now() + std::chrono::seconds(120)))
        return -1;
    const double ms = (now_us() - spawned) / 1000.0;
    child.wait_exit();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const long long entered = now_us();
    if (argc >= 3 && std::string(argv[1]) == kStartOnce)
        return start_once(argc, argv, entered);

    int rounds = 9;
    int core = static_cast<int>(std::thread::hardware_concurrency()) - 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::max(1, std::atoi(arg.c_str() + 9));
        else if (arg.rfind("--core=", 0) == 0)
            core = std::atoi(arg.c_str() + 7);
    }

    // An installation of its own whose Reporter.ini names the journal of each start.
    qxtest::TempInstallation installation;
    const std::string runtime = installation.dir().file("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!qx::Check_Configuration()) {
        std::fprintf(stderr, "the scratch installation is not complete\n");
        return 1;
    }
    std::filesystem::copy_file(std::string(QX_SOURCE_TREE) + "/data/root/Settings/LineReports.ini",
                               installation.data_root() + "/Settings/LineReports.ini",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string ini = qx::installation().Reporter_Ini;
    const std::string& large = qxbench::journal_path();
    const std::string tiny = write_tiny_journal(installation.dir().str());

    Desktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "Xvfb and openbox could not be started (scripts/setup.sh installs them)\n");
        return 1;
    }
    setenv("DISPLAY", desktop.display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    // The X server and the window manager run where the system puts them; the Reporter and awk on one core.
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    CPU_SET(core, &cpus);
    if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) {
        std::fprintf(stderr, "cannot pin to core %d\n", core);
        return 1;
    }

    const std::string self = "/proc/" + std::to_string(::getpid()) + "/exe";
    std::printf("%s, core %d, load average %s at the start\n", utc_now().c_str(), core, load_average().c_str());
    std::vector<double> reporter_times, awk_times, tiny_times;
    for (int round = 1; round <= rounds; ++round) {
        std::string reporter_line, awk_line, tiny_line;
        const double reporter = reporter_start(self, ini, large, reporter_line);
        const double awk = awk_sum(large, awk_line);
        const double small = reporter_start(self, ini, tiny, tiny_line);
        if (reporter < 0 || awk < 0 || small < 0) {
            std::fprintf(stderr, "round %d did not finish\n", round);
            return 1;
        }
        reporter_times.push_back(reporter);
        awk_times.push_back(awk);
        tiny_times.push_back(small);
        std::printf("round %d: Reporter %.0f ms [%s]; awk %.0f ms [%s]; Reporter, %d lines, %.0f ms\n", round,
                    reporter, reporter_line.c_str(), awk, awk_line.c_str(), kTinyJournalLines, small);
        std::fflush(stdout);
    }
    const double reporter = median(reporter_times);
    const double awk = median(awk_times);
    std::printf("load average %s at the end\n", load_average().c_str());
    std::printf("Reporter start to its painted window on X11 with %d lines %.0f ms (%.0f-%.0f), awk %.0f ms "
                "(%.0f-%.0f), ratio %.2f (target at most 2.00); with %d lines %.0f ms (%.0f-%.0f); medians of %d "
                "rounds\n",
                qxbench::kJournalLines, reporter, *std::min_element(reporter_times.begin(), reporter_times.end()),
                *std::max_element(reporter_times.begin(), reporter_times.end()), awk,
                *std::min_element(awk_times.begin(), awk_times.end()),
                *std::max_element(awk_times.begin(), awk_times.end()), reporter / awk, kTinyJournalLines,
                median(tiny_times), *std::min_element(tiny_times.begin(), tiny_times.end()),
                *std::max_element(tiny_times.begin(), tiny_times.end()), rounds);
    qxbench::remove_journal();
    return 0;
}
