#include "core/clause_index.h"

#include "core/binary_search.h"
#include "core/glossary_entry.h"
#include "core/program_services.h"
#include "core/text_tests.h"

#include <algorithm>

namespace qx {

namespace {

// The slot of the program's timing trace that measures the one sort of a loaded glossary's clause keys.
constexpr int kClauseSortTimingSlot = 3;

struct WordSpan {
    int start;
    int end;
};

bool clause_key_less(const char* a, const char* b)
{
    return Compare_Clause_Keys(a, b) < 0;
}

}  // namespace

std::vector<const char*> Clause_Keys(std::string_view long_form, ClauseRules rules)
{
    std::vector<const char*> keys;
    if (starts_with_nocase(long_form, kCommandPrefix) || starts_with_nocase(long_form, kRtfPrefix))
        return keys;
    const int min_words = std::max(rules.min_words, 0);
    const int length = static_cast<int>(long_form.size());
    int position = 0;
    std::vector<WordSpan> words;
    while (position >= 0 && position < length) {
        words.clear();
        for (;;) {
            const ClauseWord w = Find_Clause_End(long_form, true, position);
            if (!w.found)
                break;
            if (static_cast<int>(words.size()) < kMaxClauseWords)
                words.push_back({w.start, w.end});
            if (w.ends_clause)
                break;
        }
        const int k = static_cast<int>(words.size());
        if (k <= min_words)
            continue;
        const int last = words.back().end;
        for (int j = 1; j <= k - min_words; ++j) {
            const int rest_start = words[static_cast<size_t>(j + min_words - 1)].start;
            if (last - rest_start + 1 < rules.min_length)
                break;
            keys.push_back(long_form.data() + words[static_cast<size_t>(j - 1)].start);
        }
    }
    return keys;
}

clauseCollectionT::clauseCollectionT()
{
    collecting_list_.reserve(kGrowth);
}

void clauseCollectionT::Add(const char* position)
{
    if (collecting_) {
        collecting_list_.push_back(position);
        return;
    }
    if (keys_.size() == keys_.capacity())
        keys_.reserve(keys_.capacity() + kGrowth);
    int32_t index = 0;
    Search(position, &index);
    keys_.insert(keys_.begin() + index, position);
}

void clauseCollectionT::Remove(const char* position)
{
    if (collecting_) {
        // A key must never outlive its text: an entry deleted before the index is sorted takes its keys along.
        const auto it = std::find(collecting_list_.rbegin(), collecting_list_.rend(), position);
        if (it != collecting_list_.rend())
            collecting_list_.erase(std::next(it).base());
    }
    int32_t index = 0;
    if (Search(position, &index))
        keys_.erase(keys_.begin() + index);
}

bool clauseCollectionT::Search(const char* position, int32_t* index) const
{
    return binary_search_at(
        Count(), [&](int32_t i) { return Compare_Clause_Keys(keys_[static_cast<size_t>(i)], position); }, index);
}

void clauseCollectionT::Sort()
{
    collecting_ = false;
    const ProgramServices& services = program_services();
    if (services.mark_time)
        services.mark_time(kClauseSortTimingSlot);
    std::sort(collecting_list_.begin(), collecting_list_.end(), clause_key_less);
    if (services.log_elapsed_time)
        services.log_elapsed_time(kClauseSortTimingSlot);
    keys_.reserve(std::max(keys_.capacity(), keys_.size() + collecting_list_.size() + kGrowth));
    const auto middle = keys_.insert(keys_.end(), collecting_list_.begin(), collecting_list_.end());
    std::inplace_merge(keys_.begin(), middle, keys_.end(), clause_key_less);
    collecting_list_.clear();
}

}  // namespace qx
