// Loading a 200,000-entry glossary, beside reading the same file's bytes: how much of a load is the disk and
// how much is parsing, duplicate tests and sorted inserts.
#include "core/glossary.h"
#include "core/glossary_files.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"

#include "bench_names.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kWords = 50000;
constexpr int kPhrases = 150000;

using qxbench::short_form;

// A glossary as the writer lays it out: words by letter, phrases by their two-letter groups.
const std::string& glossary_file()
{
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "qx_bench_200k.glo").string();
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << "[Glossary Bench]\r\n\r\n[Words]\r\n\r\n";
        for (int i = 0; i < kWords; ++i)
            out << static_cast<char>('a' + i * 26 / kWords) << '\t' << static_cast<char>('a' + i * 26 / kWords)
                << "word" << short_form(i, 4) << "\r\n";
        out << "\r\n[Phrases]\r\n\r\n";
        for (int i = 0; i < kPhrases; ++i)
            out << short_form(i, 4) << '\t' << "the phrase number " << i << " reads like a sentence, doesn't it\r\n";
        out << "\r\n[end]\r\n";
        return p;
    }();
    return path;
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

void BM_LoadGlossary(benchmark::State& state)
{
    const std::string& path = glossary_file();
    qx::preferences().glossary_word_letters = 1;
    qx::preferences().continue_phrases = state.range(0) != 0;
    int64_t loaded = 0;
    for (auto _ : state) {
        qx::glossaryT glossary(path, qx::kGeneralGlossary);
        loaded = glossary.words->Count() + glossary.phrases->Count();
        benchmark::DoNotOptimize(loaded);
    }
    if (loaded != kWords + kPhrases || !plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the generated glossary did not load whole");
    state.SetItemsProcessed(state.iterations() * loaded);
    state.counters["entries"] = static_cast<double>(loaded);
}

BENCHMARK(BM_ReadGlossaryBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGlossary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
