// The Abbreviate and SoftMed converters on generated lists of a few megabytes, against the floor of any
// conversion: reading the same bytes and writing as many. The converters should stay within five times that.
#include "core/text/letters.h"
#include "importer/kernel/import_state.h"
#include "importer/converters/text_converters.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

#include "import_bench_entries.h"

namespace {

// 4 << 20 is 4,194,304 bytes; the list stops at the first entry that reaches it, and the reported
// bytes use this figure rather than the file's exact size.
constexpr std::size_t kListSize = 4 << 20;

// Fourteen words, two of them holding a byte above 127, to send non-ASCII letters through the
// converters.
const char* const kWords[] = {"patient", "history", "examination", "caf\xE9", "normal", "the", "and", "was",
                              "reported", "follow-up", "na\xEFve", "appointment", "within", "limits"};
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

// Entries of one to six words, each different (its last word numbered), with short forms of their own spread
// over many two-letter groups, as a user's list has them.
template <class Entry>
std::string list(const std::string& start, Entry entry)
{
    std::string out = start;
    // The extra 256 bytes take the last entry, which carries the list past kListSize.
    out.reserve(kListSize + 256);
    for (std::size_t i = 0; out.size() < kListSize; ++i) {
        std::string expansion;
        const std::size_t words = 1 + i % 6;
        for (std::size_t w = 0; w < words; ++w)
            expansion += std::string(w ? " " : "") + kWords[(i * 7 + w * 3 + i / 11) % kWordCount];
        expansion += std::to_string(i);
        // The two letters come from i % 26 and i / 26 % 26, and i / 676 is appended, so i = 27
        // gives "bb0" and no two entries share a short form.
        const std::string short_form{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
        entry(out, short_form + std::to_string(i / 676), expansion);
    }
    return out;
}

struct Files {
    std::string folder;
    std::string abbreviate;
    std::string softmed;
    std::string target;
};

const Files& files()
{
    static const Files f = [] {
        Files made;
        made.folder = qxbench::scratch_folder("qx_bench_converters");
        made.abbreviate = made.folder + "/list.abr";
        made.softmed = made.folder + "/list.txt";
        made.target = made.folder + "/Target.glo";
        plat::replace_file_atomically(
            made.abbreviate,
            list("Abbreviate Data File\r\n", [](std::string& out, const std::string& s, const std::string& e) {
                // Abbreviate's form: a header line, then the short form and expansion each in
                // double quotes.
                out += "\"" + s + "\" \"" + e + "\"\r\n";
            }));
        plat::replace_file_atomically(made.softmed, list("", [](std::string& out, const std::string& s,
                                                                 const std::string& e) { out += s + " " + e + "\r\n"; }));
        return made;
    }();
    return f;
}

// The floor: load the whole source and write it back whole to the target, in every iteration.
void read_and_write(benchmark::State& state, const std::string& source)
{
    // Called before the loop, so generating the list falls outside the timed iterations.
    files();
    for (auto _ : state) {
        auto bytes = plat::read_whole_file(source);
        plat::replace_file_atomically(files().target, *bytes);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kListSize));
}

void convert(benchmark::State& state, qx::imp::ConversionResult (*converter)(const std::string&, const std::string&),
             const std::string& source)
{
    qx::Build_Letter_Tables();
    files();
    for (auto _ : state) {
        // Import state is reset in every round, so what one conversion left there does not change
        // the next.
        qx::imp::reset_import_state();
        // The scripted boxes (the default here) answer at once.
        plat::scripted_message_boxes().reset();
        // The benchmark argument, 0 or 1, turns Keep_Abbreviations off or on.
        qx::imp::import_state().Keep_Abbreviations = state.range(0) != 0;
        if (!converter(source, files().target).written())
            state.SkipWithError("nothing written");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kListSize));
}

void BM_ReadAndWriteAbbreviate(benchmark::State& state) { read_and_write(state, files().abbreviate); }
void BM_ConvertAbbreviate(benchmark::State& state) { convert(state, &qx::imp::Convert_Abbreviate_File, files().abbreviate); }
void BM_ReadAndWriteSoftMed(benchmark::State& state) { read_and_write(state, files().softmed); }
void BM_ConvertSoftMed(benchmark::State& state) { convert(state, &qx::imp::Convert_SoftMed_File, files().softmed); }

}  // namespace

BENCHMARK(BM_ReadAndWriteAbbreviate)->Unit(benchmark::kMillisecond);
// Each converter runs twice, once with Keep_Abbreviations off and once with it on.
BENCHMARK(BM_ConvertAbbreviate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndWriteSoftMed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertSoftMed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
