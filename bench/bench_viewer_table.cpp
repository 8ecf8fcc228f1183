// The viewer table on a 100,000-entry glossary (half words, half phrases). The baseline is loading the glossary
// through the pool; in the same run showing it (Set_Glossary and Go_Last) should stay within 5% of that, paging
// from the top to the end within 1x and a search for a text that no entry holds within 2x.
#include "core/glossary/glossary_pool.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "core/tables/table_library.h"
#include "core/tables/viewer_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"

#include "bench_names.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Together 100,000 entries, the count the benchmarks check their results against.
constexpr int kWords = 50000;
constexpr int kPhrases = 50000;

using qxbench::short_form;

const std::string& glossary_file()
{
    static const std::string path = [] {
        // Written once per process into the system's temp folder, replacing any earlier file of
        // that name.
        std::string p = (std::filesystem::temp_directory_path() / "qx_bench_viewer_100k.glo").string();
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << "[Glossary Bench]\r\n\r\n[Words]\r\n\r\n";
        // The word short forms are single letters, in runs of about 1,923 entries per letter: i =
        // 0 gives 'a', i = 49,999 gives 49999 * 26 / 50000 = 25, 'z'.
        for (int i = 0; i < kWords; ++i)
            out << static_cast<char>('a' + i * 26 / kWords) << '\t' << static_cast<char>('a' + i * 26 / kWords)
                << "word" << short_form(i, 4) << "\r\n";
        out << "\r\n[Phrases]\r\n\r\n";
        // Every phrase differs by its number, and its short form comes from short_form(i, 4).
        for (int i = 0; i < kPhrases; ++i)
            out << short_form(i, 4) << '\t' << "the phrase number " << i << " reads like a sentence, doesn't it\r\n";
        out << "\r\n[end]\r\n";
        return p;
    }();
    return path;
}

// One owner window and a viewer table on it, with the table library loaded.
struct Setup {
    plat::Hwnd owner = 0;
    std::unique_ptr<qx::viewerTableT> viewer;

    // The owner window's procedure answers 0 to every message; the viewer's size sets how many
    // rows a page holds, and so how many pages paging to the end takes.
    Setup()
    {
        qx::Build_Letter_Tables();
        qx::preferences().glossary_word_letters = 1;
        qx::load_table_library(0);
        plat::WindowSpec spec;
        spec.class_name = "TViewerBench";
        spec.rect = {0, 0, 800, 600};
        owner = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
            return plat::LResult{0};
        });
        viewer = std::make_unique<qx::viewerTableT>(owner);
        viewer->Set_Size(780, 560);
    }
};

Setup& setup()
{
    // Built on first use and kept, so all the benchmarks share one owner window and one viewer.
    static Setup s;
    return s;
}

void BM_LoadThroughPool(benchmark::State& state)
{
    // Called before the loop, so loading the table library and making the window are not timed.
    setup();
    int64_t loaded = 0;
    for (auto _ : state) {
        // Acquired and released in every iteration; loaded counts words and phrases, 0 when the
        // pool returns null.
        qx::glossaryT* g = qx::Acquire_Glossary(glossary_file(), qx::kGeneralGlossary);
        loaded = g ? g->words->Count() + g->phrases->Count() : 0;
        qx::Release_Glossary(g);
    }
    // Checked after the loop: the last load must hold all 100,000 entries and have raised no
    // message box.
    if (loaded != kWords + kPhrases || !plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the generated glossary did not load whole");
    state.SetItemsProcessed(state.iterations() * loaded);
}

// The glossary stays loaded for the viewer's own benchmarks.
qx::glossaryT* shown_glossary()
{
    // Acquired once and never released, so the viewer benchmarks time showing the glossary, not
    // loading it.
    static qx::glossaryT* g = qx::Acquire_Glossary(glossary_file(), qx::kGeneralGlossary);
    return g;
}

void BM_SetGlossaryAndGoLast(benchmark::State& state)
{
    qx::viewerTableT& viewer = *setup().viewer;
    qx::glossaryT* g = shown_glossary();
    for (auto _ : state) {
        viewer.Set_Glossary(g);
        viewer.Go_Last();
        benchmark::DoNotOptimize(viewer.Current_Index());
    }
    // With 100,000 entries the last index is 99,999.
    if (viewer.Current_Index() != kWords + kPhrases - 1)
        state.SkipWithError("Go_Last did not reach the last entry");
}

void BM_PageDownToTheEnd(benchmark::State& state)
{
    qx::viewerTableT& viewer = *setup().viewer;
    viewer.Set_Glossary(shown_glossary());
    int64_t pages = 0;
    for (auto _ : state) {
        viewer.Go_First();
        int last_top = -1;
        // Stops when a Page_Down leaves the top index where it was; that last call is counted too,
        // and the counter is averaged per iteration.
        while (viewer.Top_Index() != last_top) {
            last_top = viewer.Top_Index();
            viewer.Page_Down();
            ++pages;
        }
    }
    state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

void BM_SearchAbsentText(benchmark::State& state)
{
    qx::viewerTableT& viewer = *setup().viewer;
    viewer.Set_Glossary(shown_glossary());
    // The benchmark argument, 0 or 1, makes the search case-sensitive or not.
    const bool ignore_case = state.range(0) != 0;
    for (auto _ : state) {
        viewer.Go_First();
        // No entry holds the text, so the search goes on to the end; the items processed count
        // every entry.
        const bool found = viewer.Search("no entry holds this", qx::kSearchForward, ignore_case, false);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * (kWords + kPhrases));
}

BENCHMARK(BM_LoadThroughPool)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetGlossaryAndGoLast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchAbsentText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The table library lies in the program folder beside the build's bench folder.
    if (!std::getenv("QX_PROGRAM_DIR")) {
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        setenv("QX_PROGRAM_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 0);
    }
    // Benchmarks start only here, after the program folder is set, since Setup loads the table
    // library from it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
