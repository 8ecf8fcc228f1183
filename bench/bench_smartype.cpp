// A binary vocabulary of 100,000 "short=expansion" entries converted to a glossary, against the formula import
// of the same pairs (a text file, one "short=expansion" a line) that builds the same entries. The vocabulary's
// group scan and string reading should cost no more than about twice the plain line reading.
#include "core/text/letters.h"
#include "importer/kernel/import_state.h"
#include "importer/documents/smartype_converter.h"
#include "importer/tables/text_imports.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "import_bench_entries.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t kVocabularyEntries = 100000;

std::string folder() { return qxbench::scratch_folder("qx_bench_smartype"); }

using qxbench::import_entry;

struct Sources {
    std::string vocabulary;
    std::string formulas;
};

const Sources& sources()
{
    static const Sources made = [] {
        // The binary vocabulary: its mark, zeros up to the first group, then groups of 100 strings, each group
        // after a run of zeros.
        std::string vocabulary = "\0STEWin323"s;
        vocabulary.resize(qx::imp::kSmartypeStart, '\0');
        std::string formulas;
        for (std::size_t i = 0; i < kVocabularyEntries; ++i) {
            if (i % 100 == 0)
                vocabulary += std::string(16, '\0');
            const auto [short_form, expansion] = import_entry(i);
            vocabulary += short_form + "=" + expansion + '\0';
            formulas += short_form + "=" + expansion + "\r\n";
            if (i % 100 == 99)
                vocabulary += '\0';
        }
        vocabulary += std::string(16, '\0');
        Sources out{folder() + "/Med.vcb", folder() + "/Med.txt"};
        if (!plat::replace_file_atomically(out.vocabulary, vocabulary) ||
            !plat::replace_file_atomically(out.formulas, formulas))
            std::abort();
        return out;
    }();
    return made;
}

void prepare()
{
    qx::Build_Letter_Tables();
    qx::imp::reset_import_state();
    plat::scripted_message_boxes().reset();
    qx::imp::import_state().Keep_Abbreviations = true;
}

void smartype_vocabulary(benchmark::State& state)
{
    const Sources& made = sources();
    const std::string target = folder() + "/Vocabulary.glo";
    for (auto _ : state) {
        prepare();
        if (!qx::imp::Convert_Smartype_File(made.vocabulary, target, "", "", false, false).written())
            state.SkipWithError("nothing written");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kVocabularyEntries));
}

void formula_import(benchmark::State& state)
{
    const Sources& made = sources();
    const std::string target = folder() + "/Formulas.glo";
    for (auto _ : state) {
        prepare();
        qx::imp::reset_short_forms_state();
        qx::imp::short_forms_state().import_mode = qx::imp::TextImportMode::Formulas;
        if (!qx::imp::Build_Text_Glossary(made.formulas, target).written())
            state.SkipWithError("nothing written");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kVocabularyEntries));
}

}  // namespace

BENCHMARK(smartype_vocabulary)->Unit(benchmark::kMillisecond);
BENCHMARK(formula_import)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
