// Adding one phrase entry to a glossary file of 100,000 lines, beside parsing every line of that file once:
// the line edits parse each line once per operation, so an addition should cost a small multiple of one parse
// of the file (the target is within 3x).
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/line_editor.h"
#include "core/preferences.h"
#include "glossary_tools/edits/line_edits.h"
#include "platform/dialogs/message_box.h"

#include "bench_names.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kWords = 30000;
constexpr int kPhrases = 70000;

using qxbench::short_form;

// Words by letter, phrases in two-letter groups, as the writer lays a glossary out (about 100,000 lines).
const std::string& glossary_file()
{
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "qx_bench_line_edits.glo").string();
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << "[Glossary Bench]\r\n\r\n[Words]\r\n";
        for (int i = 0; i < kWords; ++i) {
            const char letter = static_cast<char>('a' + i * 26 / kWords);
            out << letter << '\t' << letter << "word" << short_form(i, 4) << "\r\n";
        }
        out << "\r\n[Phrases]\r\n";
        for (int i = 0; i < kPhrases; ++i)
            out << short_form(i, 4) << '\t' << "the phrase number " << i << " reads like a sentence, doesn't it\r\n";
        out << "\r\n[end]\r\n";
        return p;
    }();
    return path;
}

void BM_ParseEveryLine(benchmark::State& state)
{
    qx::lineEditorT lines;
    lines.load(glossary_file());
    for (auto _ : state) {
        int entries = 0;
        for (const auto& line : lines.lines())
            entries += qx::is_entry_kind(qx::Parse_Glossary_Line(line).kind);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["lines"] = lines.count();
}

// Arg 0: a phrase of an existing group (its lines are gathered); arg 1: a new group.
void BM_AddPhraseEntry(benchmark::State& state)
{
    qx::preferences().glossary_word_letters = 1;
    qx::glossaryT glossary(glossary_file(), qx::kGeneralGlossary);
    qx::lineEditorT original;
    original.load(glossary_file());
    const std::string short_form = state.range(0) == 0 ? "aaab" : "zz-new";
    const std::string long_form = "a phrase added by the benchmark";
    const std::string entry_line = qx::Format_Glossary_Line("", short_form, "", long_form);
    for (auto _ : state) {
        state.PauseTiming();
        qx::lineEditorT lines = original;
        state.ResumeTiming();
        qx::Add_Phrase_Entry_To_File(glossary, lines, short_form, entry_line, "", long_form);
        benchmark::DoNotOptimize(lines.count());
        state.PauseTiming();
        glossary.phrases->Delete_At(glossary.phrases->Find_Numbered(short_form, long_form, 0));
        state.ResumeTiming();
    }
    if (!plat::scripted_message_boxes().calls().empty())
        state.SkipWithError("the generated glossary did not load whole");
    state.counters["lines"] = original.count();
}

BENCHMARK(BM_ParseEveryLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddPhraseEntry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
