// The converters of binary abbreviation formats on generated files of a few megabytes, against reading the same
// bytes in the same run (the file loaded and every byte looked at once, as each converter must), and against
// reading them and writing as many (the floor of any conversion, which writes a glossary).
#include "core/text/letters.h"
#include "importer/converters/autocorrect_list.h"
#include "importer/converters/correction_converters.h"
#include "importer/converters/dictaphone_converter.h"
#include "importer/converters/flash_forward_converter.h"
#include "importer/kernel/import_state.h"
#include "importer/converters/shortcut_shorthand.h"
#include "importer/foreign_formats.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "import_bench_entries.h"

namespace {

using namespace qxtest::formats;
using Converter = qx::imp::ConversionResult (*)(const std::string&, const std::string&);

// Four mebibytes, 4 << 20 = 4,194,304 bytes; each generated file grows entry by entry until its
// measured size reaches this.
constexpr std::size_t kFileSize = 4 << 20;

// The \x escapes put single bytes above 0x7F into two of the words, so every converter meets
// letters outside ASCII.
const char* const kWords[] = {"patient", "history", "examination", "caf\xE9", "normal", "the", "and", "was",
                              "reported", "follow-up", "na\xEFve", "appointment", "within", "limits"};
// The word count, 14, is the modulus that picks the words in fill.
constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];

// Entries of one to six words, each different (its last word numbered), with short forms of their own spread
// over many two-letter groups, until the file has the size asked for.
void fill(const std::function<std::size_t()>& size, const std::function<void(const std::string&, const std::string&)>& add,
          std::size_t limit = 200)
{
    // The size is tested before each entry, so a file stops on the first entry that reaches
    // kFileSize and may run past it by that entry.
    for (std::size_t i = 0; size() < kFileSize; ++i) {
        std::string expansion;
        // Cycles through 1 to 6 words: entry 0 has one word, entry 5 six, entry 6 one again.
        const std::size_t words = 1 + i % 6;
        for (std::size_t w = 0; w < words; ++w)
            expansion += std::string(w ? " " : "") + kWords[(i * 7 + w * 3 + i / 11) % kWordCount];
        // The entry's own number closes the expansion, so no two expansions are the same.
        expansion += std::to_string(i);
        // Letters from i % 26 and i / 26 % 26, then the count of whole 676s: i = 27 gives "bb0"
        // and i = 700 gives "ya1". Each i has its own short form.
        std::string short_form{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
        short_form += std::to_string(i / 676);
        // The cut at limit is 200 by default and 120 for QuickCorrect; six words of at most 11
        // letters and a number are far shorter.
        add(short_form, expansion.substr(0, limit));
    }
}

// One benchmark case: the label shown, the converter called and the generated file it reads.
struct Format {
    const char* name;
    Converter convert;
    std::string path;
};

const std::string& folder() { return qxbench::scratch_folder("qx_bench_foreign"); }

// Puts the bytes in the scratch folder under the name given and returns the path that a Format
// keeps.
std::string write(const char* name, const std::string& bytes)
{
    const std::string path = folder() + "/" + name;
    plat::replace_file_atomically(path, bytes);
    return path;
}

const std::vector<Format>& formats()
{
    // Built once, on the first call from any benchmark, so every benchmark reads the same nine
    // files; the push order gives the index that state.range(0) selects.
    static const std::vector<Format> made = [] {
        std::vector<Format> out;
        // Indices 0 and 1 are the two AutoCorrect layouts, both read by Convert_AutoCorrect_File;
        // read_autocorrect_list uses only these two.
        Acl8 acl8;
        fill([&] { return acl8.bytes.size(); }, [&](const std::string& s, const std::string& e) { acl8.add(s, e); });
        out.push_back({"AutoCorrect8", &qx::imp::Convert_AutoCorrect_File, write("list8.acl", acl8.bytes)});
        Acl16 acl16;
        fill([&] { return acl16.bytes.size(); }, [&](const std::string& s, const std::string& e) { acl16.add(s, e); });
        out.push_back({"AutoCorrect16", &qx::imp::Convert_AutoCorrect_File, write("list16.acl", acl16.bytes)});
        QuickCorrect quick;
        fill([&] { return quick.bytes.size(); }, [&](const std::string& s, const std::string& e) { quick.add(s, e); },
             120);
        out.push_back({"QuickCorrect", &qx::imp::Convert_QuickCorrect_File, write("list.qcs", quick.bytes)});
        Dictaphone dictaphone;
        fill([&] { return dictaphone.bytes.size(); },
             [&](const std::string& s, const std::string& e) { dictaphone.add(s, "{BOLD}" + e); });
        out.push_back({"Dictaphone", &qx::imp::Convert_Dictaphone_File, write("list.esp", dictaphone.bytes)});
        FlashForward ff;
        fill([&] { return ff.bytes.size(); }, [&](const std::string& s, const std::string& e) { ff.add(s, e + "\r\n"); });
        out.push_back({"FlashForward", &qx::imp::Convert_Flash_Forward_File, write("list.ff1", ff.bytes)});
        PRD prd;
        fill([&] { return prd.bytes.size(); }, [&](const std::string& s, const std::string& e) { prd.add(s, e + "  "); });
        // The file holds what end() returns, taken after every entry is added.
        out.push_back({"PRD", &qx::imp::Convert_PRD_File, write("list.pp2", prd.end().bytes)});
        ShortCutIndexed indexed;
        // No byte count is read from the indexed builder here, so the size is reckoned: 13 + 6
        // bytes plus the expansion for each entry, so an 8-byte expansion adds 27.
        std::size_t indexed_size = 0;
        fill([&] { return indexed_size; },
             [&](const std::string& s, const std::string& e) {
                 indexed.add(s, e, {"x"});
                 indexed_size += 13 + 6 + e.size();
             });
        out.push_back({"ShortCutIndexed", &qx::imp::Convert_ShortCut_File, write("indexed.sc", indexed.bytes())});
        ShortCutSequential sequential;
        fill([&] { return sequential.bytes.size(); },
             [&](const std::string& s, const std::string& e) { sequential.add(s, e); });
        out.push_back({"ShortCutSequential", &qx::imp::Convert_ShortCut_File, write("sequential.sc", sequential.bytes)});
        ShortHand shorthand;
        fill([&] { return shorthand.bytes.size(); },
             [&](const std::string& s, const std::string& e) { shorthand.add(s, e + "{@KEY tab 2}"); });
        out.push_back({"ShortHand", &qx::imp::Convert_ShortHand_File, write("list.spf", shorthand.bytes)});
        return out;
    }();
    return made;
}

void read_bytes(benchmark::State& state)
{
    // The argument is the index into formats(), 0 to 8.
    const Format& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto content = plat::read_whole_file(format.path);
        // Every byte is added once, as a converter must look at each; DoNotOptimize on the sum
        // keeps the loop from being dropped.
        unsigned sum = 0;
        for (char c : *content)
            sum += static_cast<unsigned char>(c);
        benchmark::DoNotOptimize(sum);
        // Summed over the iterations so that SetBytesProcessed reports bytes read per second.
        bytes += static_cast<std::int64_t>(content->size());
    }
    state.SetBytesProcessed(bytes);
}

void read_and_write(benchmark::State& state)
{
    const Format& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    // The same bytes written back to one file each round give the least any conversion that writes
    // a glossary can cost.
    const std::string target = folder() + "/Copy.glo";
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto content = plat::read_whole_file(format.path);
        plat::replace_file_atomically(target, *content);
        bytes += static_cast<std::int64_t>(content->size());
    }
    state.SetBytesProcessed(bytes);
}

void convert(benchmark::State& state)
{
    const Format& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    // The letter tables are built once, outside the timed loop, before any conversion.
    qx::Build_Letter_Tables();
    const std::string target = folder() + "/Target.glo";
    // Taken once from the source file, so the throughput counts input bytes, not the glossary
    // written.
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(format.path));
    for (auto _ : state) {
        // The import state and the recorded message boxes are reset each round, so every
        // conversion starts from the same state.
        qx::imp::reset_import_state();
        plat::scripted_message_boxes().reset();
        // The second argument is always 1 here, as formats_and_flags sets it, so
        // Keep_Abbreviations is on for every run.
        qx::imp::import_state().Keep_Abbreviations = state.range(1) != 0;
        // A conversion that writes nothing marks the benchmark as failed.
        if (!format.convert(format.path, target).written())
            state.SkipWithError("nothing written");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * size);
}

// The AutoCorrect list reader alone (the part of a conversion that is the format's own), on both layouts.
void read_autocorrect_list(benchmark::State& state)
{
    const Format& format = formats()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(format.name);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto content = plat::read_whole_file(format.path);
        // The reader walks the loaded bytes; Next fills one entry per call and returns false at
        // the end, so entries counts the list.
        qx::imp::AutoCorrectReader reader(*content);
        qx::imp::AutoCorrectEntry entry;
        std::size_t entries = 0;
        while (reader.Next(entry))
            ++entries;
        benchmark::DoNotOptimize(entries);
        bytes += static_cast<std::int64_t>(content->size());
    }
    state.SetBytesProcessed(bytes);
}

void formats_and_flags(benchmark::internal::Benchmark* b)
{
    // Nine formats, each with the flag 1 that convert turns into Keep_Abbreviations.
    for (int i = 0; i < 9; ++i)
        b->Args({i, 1});
}

}  // namespace

// DenseRange(0, 8) gives one case for each of the nine formats.
BENCHMARK(read_bytes)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(read_and_write)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);
// Only indices 0 and 1, the two AutoCorrect files.
BENCHMARK(read_autocorrect_list)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(convert)->Apply(formats_and_flags)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
