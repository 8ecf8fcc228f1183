// The continuation search after a word end: a general glossary whose 100,000 phrases are sentences over a small
// vocabulary, so the typed words begin many clauses at once and the slot collecting runs into its limits.
#include "core/collections/collections.h"
#include "core/text/letters.h"
#include "engine/advisories/continuations.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPhrases = 100000;

void BM_ContinuationSearch(benchmark::State& state)
{
    // Filled before any phrase is inserted or searched.
    qx::Build_Letter_Tables();
    const std::vector<std::string> vocabulary = {"the", "patient", "was", "seen", "today", "and", "given",
                                                 "a", "new", "prescription", "for", "pain", "with", "follow",
                                                 "up", "in", "two", "weeks", "at", "clinic"};
    std::mt19937 random(20261212);
    std::uniform_int_distribution<size_t> pick(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> words(4, 12);
    // Passes true so the collection keeps clauses, with default order and rules.
    qx::phraseCollectionT phrases(qx::Phrase_Options_For_Kind(0, {}, true, {}));
    for (int n = 0; n < kPhrases; ++n) {
        // Every phrase starts "The patient" and goes on with 4 to 12 words from a 20-word
        // vocabulary. The typed prefixes below therefore match many clauses at once.
        std::string text = "The patient";
        for (int w = words(random); w > 0; --w)
            text += " " + vocabulary[pick(random)];
        // Short forms "p0" to "p99999" are all distinct.
        phrases.Insert("p" + std::to_string(n), text + ".", "", 0);
    }
    // Sorted once after all insertions and before any search.
    phrases.Clauses()->Sort();

    // Each typed text ends with a space, a word end; one text is used per iteration in turn.
    const std::vector<std::string> typed = {"The patient ", "The patient was ", "The patient was seen ",
                                            "The patient was seen today and "};
    qx::continuationExpertT expert;
    qx::advisoryListT list;
    size_t i = 0;
    double shown = 0;
    for (auto _ : state) {
        // Emptied first, so list.Count() is this search's result alone.
        list.Empty();
        expert.Add_Continuations(list, nullptr, &phrases, typed[i], "", qx::ContinuationMode::kStandard, {});
        shown += list.Count();
        i = (i + 1) % typed.size();
    }
    // "shown" is the mean number of continuations per search, and "keys" is the clause count.
    state.counters["shown"] = shown / static_cast<double>(state.iterations());
    state.counters["keys"] = phrases.Clauses()->Count();
}
BENCHMARK(BM_ContinuationSearch);

}  // namespace

BENCHMARK_MAIN();
