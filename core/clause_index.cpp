#include "core/clause_index.h"

#include "core/binary_search.h"
#include "core/glossary_entry.h"
#include "core/program_services.h"
#include "core/text_tests.h"

#include <algorithm>
#include <functional>
#include <utility>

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

// How many characters of a key take part in its order before the address decides.
constexpr int kKeyDepth = 64;

// A key beside the next eight of its characters (ASCII letters in lower case, zeros after the terminator),
// packed so that comparing the numbers compares the characters.
struct KeyChunk {
    uint64_t chars;
    const char* key;
};

uint64_t chunk_at(const char* key, int depth)
{
    uint64_t chars = 0;
    int i = 0;
    for (; i < 8; ++i) {
        unsigned char c = static_cast<unsigned char>(key[depth + i]);
        if (c == 0)
            break;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        chars = (chars << 8) | c;
    }
    return i == 8 ? chars : chars << (8 * (8 - i));
}

// The keys of a loaded glossary share long beginnings (the same words open many clauses), so a comparison sort
// would read the same characters again and again. This sort reads each character of a key about once: it splits
// the keys by eight characters at one depth into smaller, equal and greater, and goes eight characters deeper
// only with the equal ones. Keys equal through their terminator or through the compared length go by address,
// which is exactly the order of Compare_Clause_Keys.
void sort_clause_keys(KeyChunk* keys, size_t count, int depth)
{
    while (count > 1) {
        if (count < 16) {
            std::sort(keys, keys + count, [](const KeyChunk& a, const KeyChunk& b) {
                if (a.chars != b.chars)
                    return a.chars < b.chars;
                // The characters before `depth` are equal too, so the whole comparison gives the order.
                return clause_key_less(a.key, b.key);
            });
            return;
        }
        const uint64_t a = keys[0].chars;
        const uint64_t b = keys[count / 2].chars;
        const uint64_t c = keys[count - 1].chars;
        const uint64_t pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        size_t lt = 0;
        size_t i = 0;
        size_t gt = count;
        while (i < gt) {
            const uint64_t k = keys[i].chars;
            if (k < pivot)
                std::swap(keys[lt++], keys[i++]);
            else if (k > pivot)
                std::swap(keys[i], keys[--gt]);
            else
                ++i;
        }
        sort_clause_keys(keys, lt, depth);
        sort_clause_keys(keys + gt, count - gt, depth);
        keys += lt;
        count = gt - lt;
        depth += 8;
        if ((pivot & 0xFF) == 0 || depth >= kKeyDepth) {
            std::sort(keys, keys + count, [](const KeyChunk& x, const KeyChunk& y) {
                return std::less<const char*>()(x.key, y.key);
            });
            return;
        }
        // The keys lie all over the heap: ask for the lines ahead so that the reads overlap.
        constexpr size_t kAhead = 16;
        for (size_t k = 0; k < count; ++k) {
            if (k + kAhead < count)
                __builtin_prefetch(keys[k + kAhead].key + depth);
            keys[k].chars = chunk_at(keys[k].key, depth);
        }
    }
}

void sort_clause_keys(std::vector<const char*>& keys)
{
    std::vector<KeyChunk> chunks(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        chunks[i] = {chunk_at(keys[i], 0), keys[i]};
    sort_clause_keys(chunks.data(), chunks.size(), 0);
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = chunks[i].key;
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
    sort_clause_keys(collecting_list_);
    if (services.log_elapsed_time)
        services.log_elapsed_time(kClauseSortTimingSlot);
    keys_.reserve(std::max(keys_.capacity(), keys_.size() + collecting_list_.size() + kGrowth));
    const auto middle = keys_.insert(keys_.end(), collecting_list_.begin(), collecting_list_.end());
    std::inplace_merge(keys_.begin(), middle, keys_.end(), clause_key_less);
    collecting_list_.clear();
}

}  // namespace qx
