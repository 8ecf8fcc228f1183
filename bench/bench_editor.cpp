// The full-screen editor against the programs it stands beside:
// - a key typed by a person into the editor, through the whole key road (the text edit hands it to the input
//   path, the keyboard hook and the expansion engine see it, the rich edit's window turns it into a character
//   and applies it), beside the same keys typed into the simulated client in the lower layout;
// - loading a megabyte of RTF into the editor (reading it, then building the editor's formatted document)
//   beside the RTF reader alone on the same bytes.
#include "engine_bench_setup.h"

#include "core/program_services.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hooks.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/simulated_client.h"
#include "platform/input/input.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "windows/editor/editor.h"
#include "windows/editor/qt/editor_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// What a person types: lower-case words, single spaces and a return at the end of the line. Nothing here
// expands, so the figures are the road's and not an output's.
constexpr const char* kTyped = "the quick brown fox jumps over the lazy dog and thanks the typist\r";

// A small glossary current; nothing the benchmarks type is one of its short forms.
std::string write_glossary(const std::string& folder)
{
    const std::string path = folder + "/General.glo";
    std::ofstream(path, std::ios::binary)
        << "[Glossary General]\r\n[Words]\r\nt\tthank you\r\nqu\tquick\r\n[Phrases]\r\n"
           "ty\tthank you very much\r\nqbf\tthe quick brown fox\r\n[end]\r\n";
    return path;
}

// The program's engine with its keyboard hook on the input path, keys typed in `layout`.
class KeyRoad {
public:
    explicit KeyRoad(int layout) : engine_("editor", layout, write_glossary)
    {
        if (!engine_.ok())
            return;
        hook_ = plat::set_keyboard_hook(qx::Keyboard_Hook_Proc);
        // Counted on the way, so that a figure of keys the engine never saw cannot pass for one.
        auto& typed = qx::engine_services().typed_char;
        typed = [this, engine = typed](unsigned char c) {
            ++seen_;
            return engine(c);
        };
    }

    ~KeyRoad()
    {
        if (hook_)
            plat::unhook(hook_);
        qx::reset_key_hooks();
    }

    bool ok() const { return hook_ != 0; }
    // Characters the expansion engine was given.
    long seen() const { return seen_; }

private:
    qxbench::BenchEngine engine_;
    plat::HookHandle hook_ = 0;
    long seen_ = 0;
};

int vk_of(char c)
{
    if (c == ' ')
        return 0x20;
    if (c == '\r')
        return 0x0D;
    return c - 'a' + 'A';
}

// Types the line over and over, one key (down and up) an iteration; "engine" is the share of the keys typed
// that reached the expansion engine (1 when the whole road was taken).
void type_keys(benchmark::State& state, const KeyRoad& road, const std::function<void(char)>& key)
{
    const std::string text = kTyped;
    std::size_t i = 0;
    for (auto _ : state) {
        key(text[i]);
        i = (i + 1) % text.size();
    }
    state.counters["keys"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["engine"] = static_cast<double>(road.seen()) / static_cast<double>(state.iterations());
}

void BM_KeyIntoSimulatedClient(benchmark::State& state)
{
    KeyRoad road(qx::kLowerLayout);
    if (!road.ok()) {
        state.SkipWithError("no key road");
        return;
    }
    plat::SimulatedClient client;
    client.activate();
    plat::run_until_idle();
    type_keys(state, road, [](char c) {
        plat::hardware::press(vk_of(c));
        plat::run_until_idle();
    });
    if (client.text().empty())
        state.SkipWithError("the client got no text");
}
BENCHMARK(BM_KeyIntoSimulatedClient)->Unit(benchmark::kMicrosecond);

void BM_KeyIntoEditor(benchmark::State& state)
{
    KeyRoad road(qx::kFullScreenLayout);
    if (!road.ok()) {
        state.SkipWithError("no key road");
        return;
    }
    // The program's window in front holding the editor, as in full screen.
    plat::WindowSpec host_spec;
    host_spec.style = plat::WS_VISIBLE;
    host_spec.rect = plat::Rect{0, 0, 1000, 800};
    const plat::Hwnd host = plat::create_window(host_spec, {});
    auto* widget = new QWidget;
    widget->resize(1000, 800);
    plat::attach_widget(host, widget, true);
    qx::Set_Editor_Control_Factory(&qx::Make_Qt_Editor_Control);
    if (!qx::Create_Editor_Form(host)) {
        state.SkipWithError("no editor");
        return;
    }
    qx::Show_Editor();
    widget->show();
    plat::set_foreground_window(host);
    qx::Focus_Editor();
    qx::engine_services().editor_has_focus = [] { return qx::Editor_Has_Focus(); };
    plat::run_until_idle();
    QTextEdit* edit = qx::Editor_Text_Edit();
    type_keys(state, road, [edit](char c) {
        const int key = c == ' ' ? Qt::Key_Space : c == '\r' ? Qt::Key_Return : Qt::Key_A + (c - 'a');
        const QString text = c == '\r' ? QString("\r") : QString(QChar(c));
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &down);
        QApplication::sendEvent(edit, &up);
    });
    if (edit->document()->isEmpty())
        state.SkipWithError("the editor got no text");
    qx::Free_Editor_Form();
    qx::Set_Editor_Control_Factory({});
}
BENCHMARK(BM_KeyIntoEditor)->Unit(benchmark::kMicrosecond);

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

// Read as the editor reads a file: every character kept (UTF-8).
void BM_RtfReaderAlone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::read_rtf(document(), plat::RichEncoding::utf8));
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
        control->load(plat::read_rtf(document(), plat::RichEncoding::utf8));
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
