/*
 * Finds the rest of a clause in the phrases' clause index and turns it into phrase-list
 * candidates. Add_Continuations resets the per-search state, collects up to six word starts at the
 * end of the typed text, and tries the longest start first. For each start, search_start
 * binary-searches for the keys that begin with that text, and add_slots cuts each continuation
 * into one-word, two-word and longer slots, keeping each text once per level. drop_covered_words
 * then hides the one-word slots that a two-word slot begins with. fill_list shares the lines among
 * the levels and copies the texts into entries the expert owns, which the candidates point at.
 */
#include "engine/advisories/continuations.h"

#include "core/collections/clause_index.h"
#include "core/collections/collections.h"
#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "core/text/text_tests.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

unsigned char ascii_lower(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII A to Z fold, so bytes above 127 compare as they are.
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Orders a clause key against the typed text over the text's length only, with the index's own folding, so
// that all keys beginning with the text compare equal and stand together.
int compare_key_prefix(const char* key, std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char k = ascii_lower(key[i]);
        const unsigned char t = ascii_lower(text[i]);
        if (k != t)
            return k < t ? -1 : 1;
    }
    return 0;
}

// Blank-class characters and the pilcrow both count as white.
bool is_white(unsigned char c) { return class_of(c) == kBlankClass || c == static_cast<unsigned char>(kPilcrow); }

// Nothing after the match but the fill-in marks of a form.
bool nothing_follows(const char* after)
{
    // An empty rest also counts, so a key that the typed text matches whole adds no slot.
    for (; *after; ++after)
        if (*after != '_' && *after != '|')
            return false;
    return true;
}

}  // namespace

void continuationExpertT::Add_Continuations(advisoryListT& list, const glossaryT* glossary,
                                            const phraseCollectionT* phrases, std::string_view typed_text,
                                            std::string_view current_word, ContinuationMode mode,
                                            const ContinuationSettings& settings)
{
    // All per-search state is reset before any early return, so a search that adds nothing keeps
    // no slots of the previous one, and the list's prefix is still the current word.
    list.Set_Prefix(current_word);
    slots_.clear();
    for (auto& texts : known_)
        texts.clear();
    level_count_.fill(0);
    highest_level_ = kMaxContinuationLevel;
    previous_.clear();
    if (!settings.continue_phrases || !phrases || phrases->Is_Empty() || !phrases->Clauses() ||
        phrases->Clauses()->Count() == 0)
        return;

    collect_clause_starts(typed_text);
    // A one-character current word asks for one more word: with min_words 2 and current word "e",
    // needed is 3.
    const int needed = std::max(settings.min_words, 0) + (current_word.size() == 1 ? 1 : 0);
    // No more than six starts are ever collected, so a larger need cannot be met.
    if (needed > kMaxClauseStarts)
        return;
    const int collected = static_cast<int>(clause_starts_.size());
    const int text_length = static_cast<int>(typed_text.size());
    // k counts words back from the end, so clause_starts_[k - 1] begins the longest text still to
    // be tried; the loop stops early once search_start ends the whole search.
    for (int k = collected; k >= std::max(needed, 1); --k) {
        // The words typed beyond those needed already belong to the clause's rest, so less is asked of what
        // remains of it.
        int min_length = settings.min_length;
        if (k > needed)
            min_length -= text_length - clause_starts_[static_cast<size_t>(k - needed - 1)];
        const auto start = static_cast<size_t>(clause_starts_[static_cast<size_t>(k - 1)]);
        const std::string_view text = typed_text.substr(start);
        if (!search_start(*phrases, text, current_word, mode, min_length))
            break;
    }
    drop_covered_words();
    fill_list(list, glossary, settings.active_lines);
}

void continuationExpertT::collect_clause_starts(std::string_view typed_text)
{
    clause_starts_.clear();
    int position = static_cast<int>(typed_text.size()) - 1;
    // Stops at six starts, at a word that ends a clause, when no word is found, or when a start
    // lies more than 64 characters before the end of the text.
    while (static_cast<int>(clause_starts_.size()) < kMaxClauseStarts) {
        const ClauseWord word = Find_Clause_End(typed_text, false, position);
        if (!word.found || word.ends_clause)
            break;
        if (typed_text.size() - static_cast<size_t>(word.start) > kMaxClauseStartText)
            break;
        clause_starts_.push_back(word.start);
    }
}

bool continuationExpertT::search_start(const phraseCollectionT& phrases, std::string_view text,
                                       std::string_view current_word, ContinuationMode mode, int min_length)
{
    const clauseCollectionT& clauses = *phrases.Clauses();
    // An empty text would match every key; it is skipped and the search goes on.
    if (text.empty())
        return true;
    int32_t low = 0;
    int32_t high = clauses.Count();
    // Lower bound: low ends on the first key that does not order below the text, and every key
    // beginning with the text follows it in one run.
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (compare_key_prefix(clauses.At(middle), text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // In initial and word-stem modes the continuation starts back at the beginning of the current
    // word, so each slot repeats the word being typed.
    const size_t back = mode == ContinuationMode::kStandard ? 0 : current_word.size();
    for (int32_t i = low; i < clauses.Count(); ++i) {
        const char* key = clauses.At(i);
        if (compare_key_prefix(key, text) != 0)
            break;
        const char* after = key + text.size();
        // A back larger than the matched text would put the continuation before the key, so such a
        // key is skipped.
        if (nothing_follows(after) || back > text.size())
            continue;
        const auto last = static_cast<unsigned char>(after[-1]);
        const auto next = static_cast<unsigned char>(after[0]);
        // A stem goes on into a longer word; a finished word must not be offered the rest of a longer one.
        if (mode == ContinuationMode::kWordStem && is_word_char(last) && is_white(next))
            continue;
        // Standard: text "the cat" against key "the catalog" gives 't' then 'a', so "alog" is not
        // offered.
        if (mode == ContinuationMode::kStandard && is_word_char(last) && is_word_char(next))
            continue;
        const char* continuation = after - back;
        const std::string_view head(continuation, strnlen(continuation, kMaxContinuationText));
        // Keys sharing their first 128 characters stand next to each other in key order, so
        // comparing with the previous continuation alone drops their repeats.
        if (head == previous_)
            continue;
        previous_.assign(head);
        if (!add_slots(continuation, min_length))
            return false;
    }
    return true;
}

bool continuationExpertT::add_slots(const char* continuation, int min_length)
{
    // One character past the longest slot is enough to see where a word ends; anything longer is refused.
    const std::string_view text(continuation, strnlen(continuation, kMaxContinuationText + 1));
    int position = 0;
    // highest_level_ falls as levels fill, so later continuations are cut into fewer slots.
    for (int level = 1; level <= kMaxContinuationLevel && level <= highest_level_; ++level) {
        const ClauseWord word = Find_Clause_End(text, true, position);
        if (!word.found)
            break;
        // word.end is the index of the slot's last character, so the length includes it.
        const size_t length = static_cast<size_t>(word.end) + 1;
        if (length > kMaxContinuationText)
            break;
        const std::string_view slot = text.substr(0, length);
        auto& known = known_[static_cast<size_t>(level)];
        // A slot shorter than min_length is not added, but the loop goes on, so a longer slot of
        // the same continuation can still pass.
        if (static_cast<int>(length) >= min_length && known.find(slot) == known.end()) {
            if (static_cast<int>(slots_.size()) >= kMaxContinuationSlots)
                return false;
            // slots_ was reserved for all 576 slots and the check above stops before that, so no
            // push_back moves the strings that known_ views.
            slots_.push_back({std::string(slot), continuation, level, false});
            known.insert(slots_.back().text);
            // When a level reaches 64 slots, it and every level above it take no more; if level 3
            // fills, highest_level_ becomes 2. With one level or fewer left, the search ends.
            if (++level_count_[static_cast<size_t>(level)] == kMaxSlotsPerLevel) {
                highest_level_ = std::min(highest_level_, level - 1);
                if (highest_level_ <= 1)
                    return false;
            }
        }
        if (word.ends_clause)
            break;
    }
    return true;
}

void continuationExpertT::drop_covered_words()
{
    for (Slot& one : slots_) {
        if (one.level != 1)
            continue;
        // "soon" is hidden when "soon as" was found; any two-word slot beginning with the text
        // hides it, so "so" goes too.
        one.dropped = std::any_of(slots_.begin(), slots_.end(), [&](const Slot& two) {
            return two.level == 2 && std::string_view(two.text).starts_with(one.text);
        });
    }
}

void continuationExpertT::fill_list(advisoryListT& list, const glossaryT* glossary, int active_lines)
{
    std::array<int, kMaxContinuationLevel + 1> kept{};
    for (const Slot& s : slots_)
        if (!s.dropped)
            ++kept[static_cast<size_t>(s.level)];
    // Short continuations are the likeliest: every one- and two-word slot gets a line, longer ones the rest.
    int lines = std::min(std::max(active_lines, kept[1] + kept[2]), kMaxCandidates);
    std::array<int, kMaxContinuationLevel + 1> share{};
    for (int level = 1; level <= kMaxContinuationLevel; ++level) {
        share[static_cast<size_t>(level)] = std::min(kept[static_cast<size_t>(level)], lines);
        lines -= share[static_cast<size_t>(level)];
    }
    size_t used = 0;
    // Slots are taken in found order; once a level has used its share, its later slots are
    // skipped.
    for (const Slot& s : slots_) {
        if (s.dropped || share[static_cast<size_t>(s.level)] == 0 || used >= entries_.size() ||
            list.candidates.Is_Full())
            continue;
        --share[static_cast<size_t>(s.level)];
        // Entries are reused from the first one at each search, which is why earlier candidates
        // last only until the next search.
        pairT& entry = entries_[used++];
        entry.short_form.clear();
        entry.display_form.clear();
        entry.long_form = s.text;
        list.Add({&entry, kContinuationCandidate, glossary, s.position, false, 0});
    }
}

}  // namespace qx
