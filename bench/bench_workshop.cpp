// The workshop's passes on a generated 200,000-entry glossary (50,000 words, 150,000 phrases, with frequency
// prefixes). The baseline, in the same run, is the least a pass can do: load the file through the Importer's
// text stream, read every line with its line reader and save the lines unchanged through the same save routine.
// The default sweep, Repair and export mode 0 should each stay within 4x of it; condense modes 0 and 1 of the
// same entries in shuffled order within 6x.
#include "core/text/letters.h"
#include "core/strings/string_table.h"
#include "importer/kernel/streams.h"
#include "importer/strings/importer_strings.h"
#include "importer/workshop/condense.h"
#include "importer/workshop/exporter.h"
#include "importer/workshop/repair.h"
#include "importer/workshop/sweep.h"
#include "platform/dialogs/message_box.h"

#include "workshop_bench_words.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWords = 50000;
constexpr int kPhrases = 150000;
using workshop_bench::kPhraseWords;
using workshop_bench::letters_of;

// The entry lines, words first, in a stable order.
std::vector<std::string> entry_lines()
{
    std::vector<std::string> lines;
    lines.reserve(kWords + kPhrases);
    for (int i = 0; i < kWords; ++i) {
        const std::string word = letters_of(i, 3) + "ing" + letters_of(i / 7, 2);
        lines.push_back("{" + std::string(i % 100 < 10 ? "   " : "  ") + std::to_string(i % 100) + "}\t" + word[0] +
                        "\t" + word);
    }
    for (int i = 0; i < kPhrases; ++i) {
        std::string expansion;
        std::string short_form;
        for (int w = 0, n = i; w < 3 + i % 4; ++w, n = n / 5 + 7 * w) {
            const std::string word = kPhraseWords[n % 20];
            expansion += (w ? " " : "") + word;
            short_form += word[0];
        }
        expansion += " " + std::to_string(i);
        short_form += letters_of(i, 2);
        lines.push_back("{   5    " + std::to_string(10 + i % 90) + "} " + short_form + "\t" + expansion);
    }
    return lines;
}

void write_glossary(const std::string& path, const std::vector<std::string>& entries)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "[Glossary Bench   5   6]\r\n\r\n[Words]\r\n\r\n";
    for (int i = 0; i < kWords; ++i)
        out << entries[static_cast<std::size_t>(i)] << "\r\n";
    out << "\r\n[Phrases]\r\n\r\n";
    for (std::size_t i = kWords; i < entries.size(); ++i)
        out << entries[i] << "\r\n";
    out << "\r\n[end]\r\n";
}

struct Files {
    fs::path folder;
    std::string glossary;  // words and phrases in order
    std::string shuffled;  // the same entries, each section shuffled
    std::string output;

    Files()
    {
        qx::Build_Letter_Tables();
        qx::install_string_table(&qx::imp::importer_string_table());
        folder = fs::temp_directory_path() / "qx_bench_workshop";
        fs::create_directories(folder);
        glossary = (folder / "Bench.glo").string();
        shuffled = (folder / "Shuffled.glo").string();
        output = (folder / "out.glo").string();
        std::vector<std::string> entries = entry_lines();
        write_glossary(glossary, entries);
        std::mt19937 random(38);
        std::shuffle(entries.begin(), entries.begin() + kWords, random);
        std::shuffle(entries.begin() + kWords, entries.end(), random);
        write_glossary(shuffled, entries);
    }
};

const Files& files()
{
    static Files f;
    return f;
}

void report(benchmark::State& state, bool ok)
{
    if (!ok || !plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the pass failed or showed a box");
    state.SetItemsProcessed(state.iterations() * (kWords + kPhrases));
}

void BM_Baseline_LoadReadSave(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state) {
        qx::imp::TTextStream stream;
        ok = stream.Load_From_File(f.glossary) && ok;
        std::vector<std::string> lines;
        std::string line;
        while (qx::imp::Read_Stream_Line(stream, line, qx::imp::kSweepLineChars))
            lines.push_back(line);
        ok = qx::imp::Save_Strings_To_File(lines, f.output) && ok;
    }
    report(state, ok);
}

void BM_DefaultSweep(benchmark::State& state)
{
    const Files& f = files();
    qx::imp::Reset_Sweep_Handlers();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Sweep_Glossary(f.glossary, f.output) && ok;
    report(state, ok);
}

void BM_Repair(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state)
        ok = qx::imp::Repair_Glossary(f.glossary, f.glossary, f.output) && ok;
    report(state, ok);
}

void BM_ExportMode0(benchmark::State& state)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state) {
        ok = qx::imp::Export_Glossary(0, f.glossary, f.output) && ok;
        // Only its completion message, each time.
        ok = plat::scripted_message_boxes().calls().size() == 1 && ok;
        plat::scripted_message_boxes().reset();
    }
    report(state, ok);
}

void condense(benchmark::State& state, int mode)
{
    const Files& f = files();
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(f.shuffled, f.output, fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        ok = qx::imp::Condense_Glossary(f.output, mode != 2, mode == 1) && ok;
    }
    report(state, ok);
}

void BM_CondenseShuffledMode0(benchmark::State& state)
{
    condense(state, 0);
}

void BM_CondenseShuffledMode1(benchmark::State& state)
{
    condense(state, 1);
}

BENCHMARK(BM_Baseline_LoadReadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultSweep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repair)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportMode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CondenseShuffledMode0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CondenseShuffledMode1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
