// Loading a 200,000-entry glossary, beside reading the same file's bytes: how much of a load is the disk and
// how much is parsing, duplicate tests and sorted inserts; the same entries with every phrase in one two-letter
// group (where a duplicate test that walks the group would cost the square of its size); and the resident memory
// that the loaded glossary holds. BM_LoadGlossary/0 is the load repeated in one process (load, drop, load, as
// quillex reloads), BM_LoadGlossaryFresh the same load into fresh memory.
//
//     build/bench/bench_glossary_load
//
// reports each load's time and, for BM_LoadedGlossaryMemory, "added_bytes" and "times_file" (the resident memory
// a loaded glossary adds, against the file's size).
#include "core/collections/clause_index.h"
#include "core/collections/collections.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_files.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"

#include "bench_names.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kWords = 50000;
constexpr int kPhrases = 150000;

using qxbench::short_form;

// A glossary as the writer lays it out: words by letter, phrases by their two-letter groups (spread over all
// groups, or all in "th").
// Each run writes its own files (the process id in the name) and removes them at exit, so that two runs at once on
// one machine never read each other's half-written glossary.
struct GeneratedFile {
    std::string path;
    ~GeneratedFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

std::string write_glossary(const char* name, const std::string& phrase_prefix)
{
    std::string p = (std::filesystem::temp_directory_path() /
                     (std::string(name) + "." + std::to_string(::getpid()) + ".glo"))
                        .string();
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << "[Glossary Bench]\r\n\r\n[Words]\r\n\r\n";
    for (int i = 0; i < kWords; ++i)
        out << static_cast<char>('a' + i * 26 / kWords) << '\t' << static_cast<char>('a' + i * 26 / kWords)
            << "word" << short_form(i, 4) << "\r\n";
    out << "\r\n[Phrases]\r\n\r\n";
    for (int i = 0; i < kPhrases; ++i)
        out << phrase_prefix << short_form(i, 4) << '\t' << "the phrase number " << i
            << " reads like a sentence, doesn't it\r\n";
    out << "\r\n[end]\r\n";
    return p;
}

const std::string& glossary_file()
{
    static const GeneratedFile file{write_glossary("qx_bench_200k", "")};
    return file.path;
}

const std::string& one_group_file()
{
    static const GeneratedFile file{write_glossary("qx_bench_200k_one_group", "th")};
    return file.path;
}

// Resident memory of the process, in bytes.
int64_t resident_bytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

void BM_ReadGlossaryBytes(benchmark::State& state)
{
    const std::string& path = glossary_file();
    std::string bytes;
    for (auto _ : state) {
        qx::read_regular_file(path, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetItemsProcessed(state.iterations() * (kWords + kPhrases));
}

// Loads the file again and again with or without the clause index, each load dropped before the next (as
// quillex reloads its glossaries), or with `fresh` into fresh memory: the memory earlier loads freed is handed
// back to the system before each load (outside the timing), as for the first glossary a process loads.
void load_repeatedly(benchmark::State& state, const std::string& path, bool continue_phrases, bool fresh = false)
{
    qx::preferences().glossary_word_letters = 1;
    qx::preferences().continue_phrases = continue_phrases;
    int64_t loaded = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            qx::Release_Spare_Blocks();
            malloc_trim(0);
            state.ResumeTiming();
        }
        qx::glossaryT glossary(path, qx::kGeneralGlossary);
        loaded = glossary.words->Count() + glossary.phrases->Count();
        benchmark::DoNotOptimize(loaded);
    }
    if (loaded != kWords + kPhrases || !plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the generated glossary did not load whole");
    state.SetItemsProcessed(state.iterations() * loaded);
    state.counters["entries"] = static_cast<double>(loaded);
}

void BM_LoadGlossary(benchmark::State& state)
{
    load_repeatedly(state, glossary_file(), state.range(0) != 0);
}

// The plain load of BM_LoadGlossary/0 into fresh memory: a load repeated in one process should not be slower.
void BM_LoadGlossaryFresh(benchmark::State& state)
{
    load_repeatedly(state, glossary_file(), false, true);
}

// The spread glossary's phrases all in the group "th": the load should take about as long.
void BM_LoadGlossaryOneGroup(benchmark::State& state)
{
    load_repeatedly(state, one_group_file(), false);
}

// The clause index's own part of a load, apart from reading the entries: every phrase's keys collected and
// (with argument 1) sorted, as a load with phrase continuations does.
void BM_ClauseIndexOfLoadedPhrases(benchmark::State& state)
{
    qx::preferences().glossary_word_letters = 1;
    qx::preferences().continue_phrases = false;
    const qx::glossaryT glossary(glossary_file(), qx::kGeneralGlossary);
    const qx::ClauseRules rules = qx::preferences().clause_rules();
    const bool sort = state.range(0) != 0;
    int64_t keys = 0;
    for (auto _ : state) {
        qx::clauseCollectionT index;
        for (int32_t i = 0; i < glossary.phrases->Count(); ++i)
            index.Add_Keys((*glossary.phrases)[i].long_form, rules);
        if (sort)
            index.Sort();
        keys = index.Count();
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
}

// What a loaded glossary (without clause index) holds in memory: resident memory with the glossary loaded less
// resident memory before, the freed memory of earlier loads handed back first.
void BM_LoadedGlossaryMemory(benchmark::State& state)
{
    const std::string& path = glossary_file();
    qx::preferences().glossary_word_letters = 1;
    qx::preferences().continue_phrases = false;
    int64_t added = 0;
    for (auto _ : state) {
        qx::Release_Spare_Blocks();
        malloc_trim(0);
        const int64_t before = resident_bytes();
        qx::glossaryT glossary(path, qx::kGeneralGlossary);
        malloc_trim(0);
        added = resident_bytes() - before;
        benchmark::DoNotOptimize(glossary.phrases->Count());
    }
    const double file_bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["added_bytes"] = static_cast<double>(added);
    state.counters["file_bytes"] = file_bytes;
    state.counters["times_file"] = static_cast<double>(added) / file_bytes;
}

BENCHMARK(BM_ReadGlossaryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGlossary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGlossaryFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClauseIndexOfLoadedPhrases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGlossaryOneGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadedGlossaryMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
