// The glossary viewer's search over a 100,000-entry glossary (half words, half phrases, every tenth phrase with a
// display form) for a text that no entry holds, ignoring case: a full wrap through the entries. The baseline is a
// plain case-folding substring scan of the same short, display and long forms in one loop; the viewer's search
// should stay within 3x of it.
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "core/tables/table_library.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"
#include "windows/glossary/glossary_viewer.h"

#include "bench_names.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Word and phrase counts; together 100,000, the items each search reports.
constexpr int kWords = 50000;
constexpr int kPhrases = 50000;
// Mixed case on purpose: both searches ignore case, and no word or phrase generated below holds
// this text, so each search runs through every entry.
const std::string kAbsent = "No Entry Holds This";

using qxbench::short_form;

const std::string& glossary_file()
{
    // Written once per process at a fixed path in the temporary folder, truncating any earlier
    // copy.
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "qx_bench_glossary_viewer_100k.glo").string();
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << "[Glossary Bench]\r\n[Words]\r\n";
        // The letter is 'a' + i*26/50000: i = 1923 gives 'a' (49,998 / 50,000) and i = 1924 gives
        // 'b', so words come in letter order, about 1,923 a letter.
        for (int i = 0; i < kWords; ++i)
            out << static_cast<char>('a' + i * 26 / kWords) << '\t' << static_cast<char>('a' + i * 26 / kWords)
                << "word" << short_form(i, 4) << "\r\n";
        out << "[Phrases]\r\n";
        for (int i = 0; i < kPhrases; ++i) {
            out << short_form(i, 4) << '\t';
            // Every tenth phrase, 5,000 in all, gets a display form as well as its long form.
            if (i % 10 == 0)
                out << "<displayform>Phrase " << i << "</displayform>";
            out << "The Phrase number " << i << " reads like a sentence, doesn't it\r\n";
        }
        out << "[end]\r\n";
        return p;
    }();
    return path;
}

// The viewer, the window that owns it and the glossary it loaded, shared by both benchmarks.
struct Setup {
    plat::Hwnd owner = 0;
    std::unique_ptr<qx::TViewGlossaryForm> viewer;
    qx::glossaryT* glossary = nullptr;

    Setup()
    {
        // The letter tables and the word-letter preference are set before SetGlossary loads the
        // file.
        qx::Build_Letter_Tables();
        qx::preferences().glossary_word_letters = 1;
        qx::load_table_library(0);
        const std::string folder = (std::filesystem::temp_directory_path() / "qx_bench_glossary_viewer").string();
        std::filesystem::create_directories(folder);
        qx::installation().Main_Ini = folder + "/quillex.ini";
        plat::WindowSpec spec;
        spec.class_name = "TViewGlossaryForm";
        spec.rect = {0, 0, 800, 600};
        // The owner window's procedure returns 0 for every message.
        owner = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
            return plat::LResult{0};
        });
        viewer = std::make_unique<qx::TViewGlossaryForm>(owner);
        viewer->SetGlossary(glossary_file(), qx::kGeneralGlossary);
        // The baseline scans this same loaded glossary, so both benchmarks see the same entries.
        glossary = viewer->glossary();
    }
};

Setup& setup()
{
    // Built on the first call, inside a benchmark but before its timed loop.
    static Setup s;
    return s;
}

// Lower-cases the text into a buffer kept across calls, then looks for the pattern, which must
// already be lower case: "The Phrase" becomes "the phrase".
bool contains_folded(std::string_view text, const std::string& folded_pattern, std::string& buffer)
{
    buffer.resize(text.size());
    std::transform(text.begin(), text.end(), buffer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return buffer.find(folded_pattern) != std::string::npos;
}

void BM_PlainFoldingScan(benchmark::State& state)
{
    const qx::glossaryT& g = *setup().glossary;
    // Lower-cased once, outside the loop.
    std::string pattern = kAbsent;
    std::transform(pattern.begin(), pattern.end(), pattern.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string buffer;
    for (auto _ : state) {
        int hits = 0;
        // Words first, then phrases; with text that no entry holds, the || never stops early, so
        // all three forms of every entry are folded and scanned.
        for (const qx::pairCollectionT* c : {static_cast<const qx::pairCollectionT*>(g.words.get()),
                                             static_cast<const qx::pairCollectionT*>(g.phrases.get())})
            for (int32_t i = 0; i < c->Count(); ++i) {
                const qx::pairT& p = (*c)[i];
                hits += contains_folded(p.short_form, pattern, buffer) ||
                        contains_folded(p.display_form, pattern, buffer) ||
                        contains_folded(p.long_form, pattern, buffer);
            }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * (kWords + kPhrases));
}

void BM_ViewerSearchAbsentText(benchmark::State& state)
{
    qx::TViewGlossaryForm& viewer = *setup().viewer;
    // Set once; every round searches the same text.
    viewer.search_text = kAbsent;
    for (auto _ : state) {
        viewer.Search_With(true, false, true);
        // The "not found" box is recorded by the scripted backend; the record is dropped each round.
        plat::scripted_message_boxes().reset();
    }
    state.SetItemsProcessed(state.iterations() * (kWords + kPhrases));
}

BENCHMARK(BM_PlainFoldingScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerSearchAbsentText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The table library lies in the program folder beside the build's bench folder.
    if (!std::getenv("QX_PROGRAM_DIR")) {
        // The executable's folder's parent, with "bin" added, is where the table library is looked
        // for.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe");
        setenv("QX_PROGRAM_DIR", (exe.parent_path().parent_path() / "bin").c_str(), 0);
    }
    // The variable is set before any benchmark runs, and so before Setup loads the table library.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
