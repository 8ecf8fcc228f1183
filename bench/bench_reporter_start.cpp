// What a user waits for when the Reporter opens a year's journal of a busy office (a million count lines, about
// 97 MB): from the start of the process to the main window painted with the journal's rows and totals, in a
// process of its own each time, on Qt's offscreen platform; against awk summing the Lines and Cost columns of
// the same file. Target: within twice awk's time. The child prints the time of each phase of its start (the
// label of each run), so a slow start shows where it goes.
#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/locale_from_qt.h"
#include "platform/qt/message_box_qt.h"
#include "platform/settings/profile.h"
#include "platform/window/qt/queue_driver.h"
#include "reporter/journal/qt/journal_dialogs_qt.h"
#include "reporter/qt/main_window.h"
#include "reporter/report/qt/report_dialogs_qt.h"
#include "reporter/qt/reporter_parts.h"
#include "reporter/strings/reporter_strings.h"
#include "support/temp_installation.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "bench_journal_file.h"
#include "bench_ratio.h"

namespace {

constexpr const char* kStartOnce = "--start-once";

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Once the grid has painted rows of the journal: the phases are printed and the child ends there (taking the
// program down is not what the user waited for, nor what the program does next, such as starting the preview's
// web engine).
class FirstPaint : public QObject {
public:
    FirstPaint(QTableView* grid, std::function<std::string()> phases) : grid_(grid), phases_(std::move(phases))
    {
        grid_->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != grid_->viewport() || event->type() != QEvent::Paint || grid_->model()->rowCount() == 0)
            return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);  // painted now
        std::fputs(phases_().c_str(), stdout);
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QTableView* grid_;
    std::function<std::string()> phases_;
};

// The child: the Reporter's start as its entry makes it, up to the first painted window; the phases on stdout.
int start_once(int argc, char** argv, Clock::time_point entered)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    plat::set_locale_formats(plat::locale_formats_from_qt(QLocale::system()));
    plat::install_qt_message_boxes();
    qx::install_string_table(&qx::reporter_string_table());
    if (!qx::Check_Configuration())
        return 2;
    const double application = ms_since(entered);
    plat::QueueDriver driver;
    qx::Install_Journal_Dialogs();
    qx::Install_Report_Dialogs();
    qx::ReporterWindows windows;
    const Clock::time_point creating = Clock::now();
    if (!windows.Create())
        return 3;
    const double created = ms_since(creating);
    const Clock::time_point showing = Clock::now();
    FirstPaint paint(windows.main()->grid(), [&] {
        char line[200];
        std::snprintf(line, sizeof line, "application %.0f ms, journal and windows %.0f ms, shown and painted %.0f ms; %s",
                      application, created, ms_since(showing), windows.form().status()[1].c_str());
        return std::string(line);
    });
    windows.main()->show();
    QApplication::exec();
    return 4;  // the window was never painted
}

void BM_ReporterStartToPaintedWindow(benchmark::State& state)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + kStartOnce;
    std::string out;
    for (auto _ : state)
        if (!qxbench::run_command(command, out) || out.empty()) {
            state.SkipWithError("the Reporter's start did not finish");
            return;
        }
    state.SetLabel(out);
}


}  // namespace

int main(int argc, char** argv)
{
    const Clock::time_point entered = Clock::now();
    if (argc >= 2 && std::string(argv[1]) == kStartOnce)
        return start_once(argc, argv, entered);

    benchmark::Initialize(&argc, argv);
    // An installation of its own whose Reporter.ini names the generated journal; no screen.
    qxtest::TempInstallation installation;
    const std::string runtime = installation.dir().file("runtime");
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (::geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (!qx::Check_Configuration()) {
        std::fprintf(stderr, "the scratch installation is not complete\n");
        return 1;
    }
    std::filesystem::copy_file(std::string(QX_SOURCE_TREE) + "/data/root/Settings/LineReports.ini",
                               installation.data_root() + "/Settings/LineReports.ini",
                               std::filesystem::copy_options::overwrite_existing);
    plat::write_profile_string(qx::installation().Reporter_Ini, "JOURNAL", "LastJournalOpened", qxbench::journal_path());

    benchmark::RegisterBenchmark("BM_ReporterStartToPaintedWindow", BM_ReporterStartToPaintedWindow)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_AwkSumColumns", qxbench::BM_AwkSumColumns)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    qxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratio("Reporter start to painted window", "BM_ReporterStartToPaintedWindow", "awk",
                         "BM_AwkSumColumns", 2);
    qxbench::remove_journal();
    benchmark::Shutdown();
    return 0;
}
