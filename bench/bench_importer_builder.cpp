// The Importer's glossary builder: 500,000 phrases added in random order against one std::sort of the same
// records, and the writing of a glossary (Save, and its formatting alone) against plain appends of the same lines.
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/streams.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "import_bench_entries.h"

using namespace qx::imp;

namespace {

constexpr int kPhrases = 500000;
constexpr int kWords = 100000;

// A phrase with texts of its own (the builder's records only view theirs).
struct Phrase {
    std::string short_form;
    std::string expansion;
    std::int32_t count = 0;
};

// Phrases in random order; one in ten repeats an earlier one, as converted lists do.
const std::vector<Phrase>& phrase_records()
{
    static const std::vector<Phrase> records = [] {
        std::mt19937 rng(7);
        std::vector<Phrase> out;
        out.reserve(kPhrases);
        for (int i = 0; i < kPhrases; ++i) {
            if (i > 10 && rng() % 10 == 0) {
                out.push_back(out[rng() % out.size()]);
                continue;
            }
            Phrase line;
            for (int n = 2 + static_cast<int>(rng() % 4); n > 0; --n)
                line.short_form += static_cast<char>('a' + rng() % 26);
            for (char c : line.short_form)
                line.expansion += std::string(1, c) + "word" + std::to_string(rng() % 1000) + " ";
            line.expansion.pop_back();
            line.count = 5;
            out.push_back(std::move(line));
        }
        return out;
    }();
    return records;
}

// A scratch file in memory-backed storage where there is some, so the disk does not time the writer; the folder
// goes when the benchmark ends (in memory, what is left behind holds the machine's memory).
std::string bench_file(const char* name)
{
    return qxbench::scratch_folder("qx_bench_builder", qxbench::memory_backed_folder()) + "/" + name;
}

void BM_AddPhrasesRandomOrder(benchmark::State& state)
{
    const auto& records = phrase_records();
    for (auto _ : state) {
        TGlossary g;
        g.Init(bench_file("Added.glo"));
        for (const auto& r : records)
            g.AddPhrase(0, r.count, r.expansion, r.short_form);
        benchmark::DoNotOptimize(g.Phrases().Count());
    }
    state.SetItemsProcessed(state.iterations() * kPhrases);
}
BENCHMARK(BM_AddPhrasesRandomOrder)->Unit(benchmark::kMillisecond);

// The yardstick: copies of the same records put in the same order by one sort.
void BM_SortSameRecords(benchmark::State& state)
{
    const auto& records = phrase_records();
    for (auto _ : state) {
        std::vector<TPhrase_Line> copy;
        copy.reserve(records.size());
        for (const Phrase& r : records)
            copy.push_back({r.expansion, r.short_form, r.count, 0});
        std::sort(copy.begin(), copy.end(), [](const TPhrase_Line& a, const TPhrase_Line& b) {
            return Compare_Phrase_Lines(a, b, false) < 0;
        });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kPhrases);
}
BENCHMARK(BM_SortSameRecords)->Unit(benchmark::kMillisecond);

TGlossary& filled_glossary()
{
    static TGlossary* g = [] {
        auto* glossary = new TGlossary;
        glossary->Init(bench_file("Bench.glo"));
        glossary->AddSection(6, 5, "Bench");
        for (const auto& r : phrase_records())
            glossary->AddPhrase(0, r.count, r.expansion, r.short_form);
        std::mt19937 rng(9);
        for (int i = 0; i < kWords; ++i) {
            std::string word = std::string(1, static_cast<char>('a' + rng() % 26)) + "word" + std::to_string(i);
            glossary->AddWord(5, word.substr(0, 1), word);
        }
        glossary->Phrases().Count();
        glossary->Words().Count();
        return glossary;
    }();
    return *g;
}

// The lines of the glossary's file, made once.
const std::vector<std::string>& glossary_lines()
{
    static const std::vector<std::string> lines = [] {
        QX_MemoryStream written;
        filled_glossary().WriteTo(written);
        std::vector<std::string> out;
        const std::string_view text = written.Content();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = text.find("\r\n", start);
            out.emplace_back(text.substr(start, end - start));
            start = end + 2;
        }
        return out;
    }();
    return lines;
}

std::string appended(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// Save whole: the phrase groups weighed and selected, the lines formatted, the file replaced.
void BM_Save(benchmark::State& state)
{
    TGlossary& g = filled_glossary();
    for (auto _ : state)
        benchmark::DoNotOptimize(g.Save());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The yardstick: the same lines, already made, appended to a string and written the same way.
void BM_PlainAppendsWritten(benchmark::State& state)
{
    const auto& lines = glossary_lines();
    const std::string path = bench_file("Plain.glo");
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::replace_file_atomically(path, appended(lines)));
}
BENCHMARK(BM_PlainAppendsWritten)->Unit(benchmark::kMillisecond);

// The formatting alone: what Save writes, into the memory stream it writes through ...
void BM_WriteTo(benchmark::State& state)
{
    TGlossary& g = filled_glossary();
    for (auto _ : state) {
        QX_MemoryStream out;
        g.WriteTo(out);
        benchmark::DoNotOptimize(out.Content().data());
    }
}
BENCHMARK(BM_WriteTo)->Unit(benchmark::kMillisecond);

// ... against the plain appends alone.
void BM_PlainAppends(benchmark::State& state)
{
    const auto& lines = glossary_lines();
    for (auto _ : state) {
        std::string out = appended(lines);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainAppends)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
