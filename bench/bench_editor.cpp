// Loading a megabyte of RTF into the full-screen editor (reading it, then building the editor's formatted
// document) beside the RTF reader alone on the same bytes.
#include "platform/desktop/desktop.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "windows/editor.h"
#include "windows/qt/editor_widget.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// About a megabyte of formatted paragraphs, as a letter or report written in the editor is.
const std::string& document()
{
    static const std::string rtf = [] {
        std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
                        "{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\r\n";
        while (s.size() < 1000000)
            s += "\\pard\\plain\\f0\\fs24 The patient, a 45-year-old man, was seen on {\\b Monday} for "
                 "{\\i follow-up}\\tab caf\\'e9 and {\\ul review} of his {\\cf1 results}.\\par\r\n";
        s += "}";
        return s;
    }();
    return rtf;
}

void BM_RtfReaderAlone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::read_rtf(document()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}
BENCHMARK(BM_RtfReaderAlone)->Unit(benchmark::kMillisecond);

void BM_LoadIntoEditor(benchmark::State& state)
{
    plat::reset_desktop();
    // The editor's control lives in a host window on the screen, as the maxi window holds it.
    plat::WindowSpec host_spec;
    host_spec.rect = plat::Rect{0, 0, 1000, 800};
    const plat::Hwnd host = plat::create_window(host_spec, {});
    auto* widget = new QWidget;
    widget->resize(1000, 800);
    plat::attach_widget(host, widget, true);
    plat::WindowSpec form_spec;
    form_spec.parent = host;
    form_spec.style = plat::WS_CHILD | plat::WS_VISIBLE;
    form_spec.rect = plat::Rect{0, 0, 1000, 800};
    const plat::Hwnd form = plat::create_window(form_spec, {});
    plat::WindowSpec edit_spec = form_spec;
    edit_spec.parent = form;
    const plat::Hwnd edit = plat::create_window(edit_spec, {});
    std::unique_ptr<qx::EditorControl> control = qx::Make_Qt_Editor_Control(form, edit);
    if (!control) {
        state.SkipWithError("no editor control");
        return;
    }
    for (auto _ : state)
        control->load(plat::read_rtf(document()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
    control.reset();
    plat::reset_desktop();
}
BENCHMARK(BM_LoadIntoEditor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
