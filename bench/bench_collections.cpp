// Searches over glossary collections of 200,000 entries, and filling them from a whole glossary.
#include "core/collections/collections.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace qx;

namespace {

// Each collection gets this many entries; the search loops below wrap their index at Count(), not
// at this constant.
constexpr int kEntries = 200000;

// Seeded with 11, so every run builds the same entries. Each entry pairs 2 to 6 random letters (2
// + 0..4) with a text that holds its index i. The letter strings therefore repeat often, since
// there are only 676 two-letter strings, while every text stays distinct. The last field is 0, 1
// or 2.
std::vector<pairT> phrase_entries()
{
    std::mt19937 rng(11);
    std::vector<pairT> out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        std::string s;
        for (int n = 2 + static_cast<int>(rng() % 5); n > 0; --n)
            s += static_cast<char>('a' + rng() % 26);
        out.emplace_back(s, "expansion of " + s + " number " + std::to_string(i) + ". More text here", "",
                         static_cast<int32_t>(rng() % 3));
    }
    return out;
}

// Seeded with 12. Each word has 3 to 10 letters (3 + 0..7) followed by its index, so every word
// differs. The one-character field is taken from the word's first three positions, and those are
// always letters.
std::vector<pairT> word_entries()
{
    std::mt19937 rng(12);
    std::vector<pairT> out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        std::string w;
        for (int n = 3 + static_cast<int>(rng() % 8); n > 0; --n)
            w += static_cast<char>('a' + rng() % 26);
        w += std::to_string(i);  // distinct words
        out.emplace_back(std::string(1, w[rng() % 3]), w, "", 0);
    }
    return out;
}

PhraseCollectionOptions general_options(bool clauses)
{
    return Phrase_Options_For_Kind(0, PhraseOrder{false, false}, clauses, ClauseRules{2, 8});
}

const phraseCollectionT& phrases()
{
    // Built on the first call and never freed, so the filled collection is shared by every search
    // benchmark and is not rebuilt per benchmark.
    static phraseCollectionT* c = [] {
        auto* p = new phraseCollectionT(general_options(false));
        p->Insert_All(phrase_entries());
        return p;
    }();
    return *c;
}

wordCollectionT& words()
{
    static wordCollectionT* c = [] {
        auto* w = new wordCollectionT();
        w->Insert_All(word_entries());
        return w;
    }();
    return *c;
}

void BM_FillPhrases(benchmark::State& state)
{
    // Generated before the loop, so only construction, insertion and the clause sort are timed.
    const std::vector<pairT> entries = phrase_entries();
    for (auto _ : state) {
        // Arg(0) and Arg(1) run the fill once without clauses and once with them.
        phraseCollectionT c(general_options(state.range(0) != 0));
        c.Insert_All(entries);
        // Clauses() is checked first because there are clauses only when the option was passed.
        if (c.Clauses())
            c.Clauses()->Sort();
        benchmark::DoNotOptimize(c.Count());
    }
}
BENCHMARK(BM_FillPhrases)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FillWords(benchmark::State& state)
{
    const std::vector<pairT> entries = word_entries();
    for (auto _ : state) {
        wordCollectionT c;
        c.Insert_All(entries);
        benchmark::DoNotOptimize(c.Count());
    }
}
BENCHMARK(BM_FillWords)->Unit(benchmark::kMillisecond);

void BM_SearchPhrase(benchmark::State& state)
{
    const auto& c = phrases();
    int32_t i = 0;
    for (auto _ : state) {
        const pairT& e = c[i];
        int32_t index = 0;
        benchmark::DoNotOptimize(c.Search(e.short_form, e.long_form, e.number, &index));
        // Steps by 7919 so consecutive searches land far apart, e.g. 0, 7919, 15838, and the index
        // wraps at Count().
        i = (i + 7919) % c.Count();
    }
}
BENCHMARK(BM_SearchPhrase);

void BM_FirstOfPrefix(benchmark::State& state)
{
    const auto& c = phrases();
    int n = 0;
    for (auto _ : state) {
        // Walks the 676 two-letter prefixes in turn, e.g. n = 27 gives 'b' then 'b'.
        benchmark::DoNotOptimize(c.First_Of_Prefix('a' + n % 26, 'a' + (n / 26) % 26));
        ++n;
    }
}
BENCHMARK(BM_FirstOfPrefix);

void BM_ContainsShort(benchmark::State& state)
{
    const auto& c = phrases();
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.Contains_Short(c[i].short_form));
        i = (i + 7919) % c.Count();
    }
}
BENCHMARK(BM_ContainsShort);

// The exact find of a general glossary scans the two-letter group (about 300 entries here).
void BM_FindExactPhrase(benchmark::State& state)
{
    // Find_Exact is called through a non-const reference, so const is cast away; the collection
    // was created non-const by new.
    auto& c = const_cast<phraseCollectionT&>(phrases());
    int32_t i = 0;
    for (auto _ : state) {
        const pairT& e = c[i];
        benchmark::DoNotOptimize(c.Find_Exact(e.short_form, e.long_form, e.number));
        i = (i + 7919) % c.Count();
    }
}
BENCHMARK(BM_FindExactPhrase);

void BM_FirstOfLetter(benchmark::State& state)
{
    const auto& c = words();
    int n = 0;
    for (auto _ : state) {
        // Cycles through the 26 lower-case letters, one per iteration.
        benchmark::DoNotOptimize(c.First_Of_Letter('a' + n % 26));
        ++n;
    }
}
BENCHMARK(BM_FirstOfLetter);

void BM_FindExactWord(benchmark::State& state)
{
    auto& c = words();
    int32_t i = 0;
    for (auto _ : state) {
        const pairT& e = c[i];
        benchmark::DoNotOptimize(c.Find_Exact(e.short_form, e.long_form, e.number));
        i = (i + 7919) % c.Count();
    }
}
BENCHMARK(BM_FindExactWord);

}  // namespace

BENCHMARK_MAIN();
