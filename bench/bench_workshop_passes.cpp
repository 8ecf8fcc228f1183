// The workshop's short-form and merge passes on a generated 200,000-entry glossary: 100,000 words, a fifth of
// them with a capitalised or shouted twin, and 100,000 phrases, half of them two words with a two-letter short
// form. The baseline, in the same run, is the default sweep of the same file. Lowercase words, two-word phrase
// shorts, words to phrases and completion should each stay within 4x of it; the difference of two such glossaries
// within 4x of sweeping both.
#include "core/text/letters.h"
#include "core/strings/string_table.h"
#include "importer/strings/importer_strings.h"
#include "importer/workshop/completion.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/lowercase.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/two_word_phrases.h"
#include "importer/workshop/words_to_phrases.h"
#include "platform/dialogs/message_box.h"

#include "workshop_bench_words.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWords = 100000;
constexpr int kPhrases = 100000;
using workshop_bench::kPhraseWords;
using workshop_bench::letters_of;

std::string word_line(int count, const std::string& word)
{
    return "{" + std::string(count < 10 ? "   " : "  ") + std::to_string(count) + "}\t" +
           static_cast<char>(qx::fold_char(static_cast<unsigned char>(word[0]))) + "\t" + word;
}

// `seed` varies the entries so that two glossaries differ in about a tenth of them (words without twins, which
// would cancel them out without regard to case).
void write_glossary(const std::string& path, int seed)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Glossary Bench   5   6]\r\n\r\n[Words]\r\n\r\n";
    for (int i = 0, written = 0; written < kWords; ++i) {
        const std::string word = letters_of(i, 3) + "ing" + letters_of(i / 7 + (i % 10 == 3 ? seed : 0), 2);
        out << word_line(i % 100, word) << "\r\n";
        ++written;
        if (i % 5 == 0 && written < kWords) {
            std::string twin = word;
            twin[0] = static_cast<char>(twin[0] - 'a' + 'A');
            if (i % 10 == 0)
                for (char& c : twin)
                    c = static_cast<char>(qx::upper_char(static_cast<unsigned char>(c)));
            out << word_line(i % 13, twin) << "\r\n";
            ++written;
        }
    }
    out << "\r\n[Phrases]\r\n\r\n";
    for (int i = 0; i < kPhrases; ++i) {
        std::string expansion;
        std::string short_form;
        const int words = i % 2 == 0 ? 2 : 3 + i % 4;
        for (int w = 0, n = i + (i % 10 == 0 ? seed : 0); w < words; ++w, n = n / 5 + 7 * w) {
            const std::string word = kPhraseWords[n % 20];
            expansion += (w ? " " : "") + word;
            short_form += word[0];
        }
        if (words > 2) {
            expansion += " " + std::to_string(i);
            short_form += letters_of(i, 2);
        }
        out << "{   5    " << 10 + i % 90 << "} " << short_form << "\t" << expansion << "\r\n";
    }
    out << "\r\n[end]\r\n";
}

struct Files {
    fs::path folder;
    std::string glossary;
    std::string other;
    std::string output;

    Files()
    {
        qx::Build_Letter_Tables();
        qx::install_string_table(&qx::imp::importer_string_table());
        folder = fs::temp_directory_path() / "qx_bench_workshop_passes";
        fs::create_directories(folder);
        glossary = (folder / "Bench.glo").string();
        other = (folder / "Other.glo").string();
        output = (folder / "out.glo").string();
        write_glossary(glossary, 0);
        write_glossary(other, 3);
    }
};

const Files& files()
{
    static Files f;
    return f;
}

void report(benchmark::State& state, bool ok, int entries = kWords + kPhrases)
{
    if (!ok || !plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the pass failed or showed a box");
    state.SetItemsProcessed(state.iterations() * entries);
}

void BM_Baseline_DefaultSweep(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Sweep_Glossary(f.glossary, f.output, qx::imp::Default_Sweep_Handlers()) && ok;
    report(state, ok);
}

void BM_LowercaseWords(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Lowercase_Words(f.glossary, f.output, 30) && ok;
    report(state, ok);
}

void BM_TwoWordPhraseShorts(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Convert_Two_Word_Phrases(f.glossary, f.output, {2, 0, 2, 0}) && ok;
    report(state, ok);
}

void BM_WordsToPhrases(benchmark::State& state)
{
    const Files& f = files();
    qx::imp::WordsToPhrasesOptions options;
    options.front = 2;
    options.end = 2;
    options.endings = {{"ing", "ness"}, {"g", "s"}};
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Convert_Words_To_Phrases(f.glossary, f.output, options) && ok;
    report(state, ok);
}

void BM_Completion(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Build_Completion_Entries(f.glossary, f.output, 2, false) && ok;
    report(state, ok);
}

void BM_Baseline_SweepBoth(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state) {
        ok = qx::imp::Sweep_Glossary(f.glossary, std::string(), qx::imp::Default_Sweep_Handlers()) && ok;
        ok = qx::imp::Sweep_Glossary(f.other, std::string(), qx::imp::Default_Sweep_Handlers()) && ok;
    }
    report(state, ok, 2 * (kWords + kPhrases));
}

void BM_Difference(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state) {
        qx::imp::Difference window(0);
        window.Set_Left_Path(f.glossary);
        window.Set_Right_Path(f.other);
        window.Show_Phrases();
        ok = window.computed() && !window.words_result().empty() && ok;
    }
    report(state, ok, 2 * (kWords + kPhrases));
}

BENCHMARK(BM_Baseline_DefaultSweep)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LowercaseWords)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TwoWordPhraseShorts)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WordsToPhrases)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Completion)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Baseline_SweepBoth)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Difference)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
