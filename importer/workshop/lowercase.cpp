#include "importer/workshop/lowercase.h"

#include "core/text/letters.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/line_classifier.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"

#include <cmath>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qx::imp {

namespace {

// Halves to even, as the rest of the program's arithmetic rounds.
double round_even(double value)
{
    return std::nearbyint(value);
}

std::int32_t add_saturated(std::int32_t count, double addition)
{
    const double sum = static_cast<double>(count) + addition;
    if (sum >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (sum <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(sum);
}

}  // namespace

void Merge_Case_Variants(std::deque<Lowercase_Word>& words, int percentage,
                         const std::function<void(const Lowercase_Word&)>& add)
{
    // The list only ever loses words, so "from position i on" is "from this word on in reading order": each
    // word's group is the later words of the same lower-case form that are still there, linked in order.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const std::size_t n = words.size();
    std::vector<std::size_t> next(n, kNone);
    {
        std::unordered_map<std::string_view, std::size_t, Lower_Case_Hash, Same_In_Lower_Case> last;
        last.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto [it, first] = last.try_emplace(words[i].expansion, i);
            if (!first) {
                next[it->second] = i;
                it->second = i;
            }
        }
    }
    std::vector<char> gone(n, 0);
    std::vector<std::size_t> live;
    std::vector<double> shares;
    for (std::size_t i = 0; i < n; ++i) {
        if (gone[i] || next[i] == kNone)
            continue;
        live.clear();
        std::int64_t total = 0;
        for (std::size_t m = i; m != kNone; m = next[m]) {
            if (!gone[m]) {
                live.push_back(m);
                total += words[m].count;
            }
        }
        if (total == words[i].count || total <= 0)
            continue;
        // The all-lower-case form never goes.
        auto may_go = [&words](std::size_t m, double share, int p) { return share < p && !Is_All_Lower(words[m].expansion); };
        shares.clear();
        std::size_t falling = 0;
        for (std::size_t m : live) {
            shares.push_back(round_even(static_cast<double>(words[m].count) * 100.0 / static_cast<double>(total)));
            falling += may_go(m, shares.back(), percentage) ? 1 : 0;
        }
        // No variant would stay: the word keeps all its forms rather than vanish.
        if (falling == live.size())
            continue;
        std::int64_t remaining = total;
        for (std::size_t k = 0; k < live.size(); ++k) {
            if (may_go(live[k], shares[k], percentage)) {
                gone[live[k]] = 1;
                remaining -= words[live[k]].count;
            }
        }
        if (remaining == 0 || remaining == total)
            continue;
        for (std::size_t k = 0; k < live.size(); ++k) {
            const std::size_t m = live[k];
            if (gone[m])
                continue;
            Lowercase_Word& word = words[m];
            word.count = add_saturated(word.count,
                                       round_even(static_cast<double>(total - remaining) * shares[k] / 100.0));
            add(word);
            gone[m] = 1;
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!gone[i])
            add(words[i]);
}

bool Lowercase_Words(const std::string& source, const std::string& target, int percentage)
{
    if (source.empty() || target.empty())
        return false;
    std::unique_ptr<TGlossary> glossary;
    std::deque<Lowercase_Word> words;
    try {
        glossary = std::make_unique<TGlossary>();
        glossary->Init(target);
    } catch (const std::bad_alloc&) {
        Lists_Failed_Box();
        return false;
    } catch (const Silent_Abort&) {
        return false;
    }
    if (!Add_Title_Section(glossary.get(), target))
        return false;
    TGlossary& g = *glossary;
    SweepHandlers handlers = Empty_Sweep_Handlers();
    handlers[kSlotWordEntry] = [&words] {
        const SweepLine& l = sweep_line();
        words.push_back({l.first_frequency, l.short_form, l.expansion});
    };
    handlers[kSlotPhraseEntry] = [&g] {
        const SweepLine& l = sweep_line();
        g.AddPhrase(l.second_frequency, l.first_frequency, l.expansion, l.short_form);
    };
    // The includes stay: without them the glossary would silently lose the files it reads with it.
    handlers[kSlotInclude] = [&g] {
        const std::string name = ClassifyGlossaryLine(sweep_line().line).include_name;
        if (!name.empty())
            g.AddInclude(name);
    };
    const Hourglass hourglass;
    if (!Sweep_Glossary(source, std::string(), handlers))
        return false;
    Merge_Case_Variants(words, percentage, [&g](const Lowercase_Word& word) {
        g.AddWord(word.count, word.short_form, word.expansion);
    });
    // Condensed whatever an earlier import left in Keep_Abbreviations: selection would drop light phrases.
    return g.SaveCondensed();
}

}  // namespace qx::imp
