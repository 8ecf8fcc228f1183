/*
 * Writes the [Phrases] section one group at a time: Add collects sorted phrases until their first
 * two key characters change, then flush works the group out in a fixed order. find_parents links
 * each entry to the longest earlier entry it begins with and takes the child's count out of that
 * parent's own count. score_entries turns own counts into typing savings, and credit_long_phrases
 * passes long phrases' scores up to shorter ancestors. select_entries then chooses the first
 * block. Each step relies on fields set by the one before, and the flushed group stays readable as
 * Last_Group.
 */
#include "glossary_tools/compile/output_groups.h"

#include "core/text/letters.h"
#include "glossary_tools/documents/line_reader.h"

#include <algorithm>
#include <cstdio>

namespace qx {

namespace {

constexpr std::int32_t kMaxKey = 63;
constexpr std::int64_t kScoreShown = 999999;
constexpr int kFewScored = 6;

}  // namespace

void Output_Groups::Start(Text_Writer* out, const Word_Table& words, const CompileOptions& options)
{
    out_ = out;
    words_ = &words;
    options_ = options;
    key_.clear();
    group_.clear();
    last_.clear();
}

void Output_Groups::Add(const Phrase_descriptor& phrase)
{
    // The group key is the first two characters of the phrase key, case kept; a phrase without a
    // key has an empty group key.
    const std::string key = phrase.key ? std::string(phrase.key).substr(0, 2) : std::string();
    if (key != key_) {
        flush();
        key_ = key;
    }
    // Phrases past the 200th are dropped, but the group stays open until the key changes.
    if (group_.size() >= static_cast<std::size_t>(kOutputGroupSize))
        return;
    Output_Entry e;
    e.phrase = &phrase;
    e.words = Phrase_Word_Count(phrase);
    e.own_count = phrase.count;
    const std::int32_t n = Code_String_Length(phrase.codes);
    // The length of the phrase's final word, used later when choosing between three- and four-word
    // ancestors.
    e.last_word_length = n > 0 ? Code_Word_Length(phrase.codes[n - 1], *words_) : 0;
    group_.push_back(e);
}

void Output_Groups::End() { flush(); }

void Output_Groups::find_parents()
{
    // The sorted order puts every phrase after the phrases it begins with, so the open chain of entries holds
    // each entry's possible parents, longest last.
    std::vector<std::int32_t> chain;
    const auto n = static_cast<std::int32_t>(group_.size());
    for (std::int32_t i = 1; i <= n; ++i) {
        Output_Entry& e = entry(i);
        auto begins_with = [&](std::int32_t p) {
            const Output_Entry& parent = entry(p);
            return parent.words < e.words &&
                   Compare_Word_Prefix(parent.phrase->codes, e.phrase->codes, parent.words) == 0;
        };
        while (!chain.empty() && !begins_with(chain.back()))
            chain.pop_back();
        if (!chain.empty()) {
            Output_Entry& parent = entry(chain.back());
            e.parent = chain.back();
            // The parent keeps only the sightings that are not inside a longer phrase: a two-word
            // phrase seen 30 times whose three-word child was seen 12 times keeps 18.
            parent.own_count -= e.own_count;
            ++parent.children;
        }
        chain.push_back(i);
    }
}

void Output_Groups::score_entries()
{
    for (Output_Entry& e : group_)
        e.score = e.phrase->characters >= 6 ? e.own_count * (e.phrase->characters - 5) : 0;
}

void Output_Groups::credit_long_phrases()
{
    const auto n = static_cast<std::int32_t>(group_.size());
    for (std::int32_t i = 1; i <= n; ++i) {
        const Output_Entry& e = entry(i);
        // Only phrases of more than three words, with sightings of their own and a parent of three
        // or more words, pass their score on.
        if (e.words <= 3 || e.own_count <= 0 || e.parent == 0 || entry(e.parent).words < 3)
            continue;
        // The ancestors met on the way up, by their word count.
        std::int32_t two = 0, three = 0, four = 0;
        auto record = [&](std::int32_t j) {
            switch (entry(j).words) {
            case 2: two = j; break;
            case 3: three = j; break;
            case 4: four = j; break;
            default: break;
            }
        };
        std::int32_t credited = 0;
        std::int32_t j = e.parent;
        record(j);
        // The climb continues while ancestors have four or more words, crediting each one that has
        // sightings of its own or several children. It stops after recording the first ancestor
        // below four words, or at a root.
        for (;;) {
            Output_Entry& up = entry(j);
            if (up.own_count > 0 || up.children > 1) {
                up.score += e.score;
                credited = j;
            }
            if (up.parent == 0)
                break;
            j = up.parent;
            record(j);
            if (entry(j).words < 4)
                break;
        }
        // credited is an entry number, so this skips the rest when the last credited ancestor is
        // among the group's first four entries.
        if (credited != 0 && credited <= 4)
            continue;
        // Otherwise the score goes to the recorded three-word ancestor. It goes to the four-word
        // one instead when the three-word one's last word is under 4 letters and shorter than the
        // four-word one's; e.g. lengths 3 and 6 choose the four-word ancestor. With neither
        // recorded, the score goes to the ancestor where the climb stopped.
        std::int32_t target = j;
        if (three && four)
            target = entry(three).last_word_length < 4 &&
                             entry(three).last_word_length < entry(four).last_word_length
                         ? four
                         : three;
        else if (three)
            target = three;
        else if (four)
            target = four;
        if (target != credited)
            entry(target).score += e.score;
        // A two-word ancestor met on the climb is credited as well when its own count reaches the
        // minimum word frequency.
        if (two && entry(two).own_count >= options_.min_word_frequency)
            entry(two).score += e.score;
    }
}

void Output_Groups::select_entries()
{
    for (Output_Entry& e : group_) {
        e.candidate = true;
        e.selected = false;
    }
    // At least three entries are sought, even when first_group_lines is smaller.
    const int wanted = std::max(3, options_.first_group_lines);
    int selected = 0;
    while (selected < wanted) {
        Output_Entry* best = nullptr;
        // Greedy choice: the highest score among unchosen entries of fewer than five words wins, a
        // tie keeps the earlier entry, and entries scoring 0 are never chosen.
        for (Output_Entry& e : group_)
            if (e.candidate && e.words < 5 && e.score > 0 && (!best || e.score > best->score))
                best = &e;
        if (!best)
            break;
        best->candidate = false;
        if (best->words == 4 && best->parent != 0 && entry(best->parent).selected) {
            Output_Entry& parent = entry(best->parent);
            // A four-word phrase that adds little to its selected three-word beginning is passed over; one that
            // adds more takes the place of a parent that is rarely typed on its own.
            if (best->children < 2 && best->own_count < 1 && best->last_word_length < 4)
                continue;
            if (parent.children < 2 && parent.own_count < options_.min_word_frequency) {
                parent.selected = false;
                // Dropping the parent frees its place, so the selected count stays the same once
                // the four-word phrase is added.
                --selected;
            }
        }
        best->selected = true;
        ++selected;
    }
}

std::string Output_Groups::Phrase_Line(const Phrase_descriptor& phrase, std::int64_t own_count,
                                       std::int64_t score) const
{
    std::string line;
    if (options_.include_frequencies) {
        char counts[48];
        const long long own = own_count;
        const long long shown = std::min(score, kScoreShown);
        // Counts appear in braces, with columns widening for large own counts, and the score is
        // capped at 999999 for display: own count 42 and score 1500 give "{  42  1500} ".
        std::snprintf(counts, sizeof counts, own >= 100000 ? "{%6lld%7lld} " : own >= 10000 ? "{%6lld%6lld} " : "{%4lld%6lld} ",
                      own, shown);
        line = counts;
    }
    std::string key;
    // The key is cut to 63 characters and loses its commas, and also its hyphens when hyphens
    // separate words.
    for (const char* k = phrase.key; k && *k && static_cast<std::int32_t>(key.size()) < kMaxKey; ++k) {
        if (*k == ',' || (options_.hyphens_separate && *k == '-'))
            continue;
        key += *k;
    }
    line += key;
    line += '\t';
    bool join_next = true;  // nothing before the first word
    std::int32_t i = 0;
    for (const Word_Code* c = phrase.codes; c && *c; ++c, ++i) {
        const std::string& word = Code_Word_Text(*c, *words_);
        const bool hyphen = options_.hyphens_separate && word == "-";
        // A space goes between words except before a comma or a separating hyphen and right after
        // such a hyphen: the words "well", "-", "known" give "well-known".
        if (!join_next && word != "," && !hyphen)
            line += ' ';
        // Words in capitals are upper-cased letter by letter; from word 63 on, the last bit
        // decides for every word.
        if (Written_In_Capitals(phrase.capitals, i))
            for (char ch : word)
                line += static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
        else
            line += word;
        join_next = hyphen;
    }
    return line;
}

void Output_Groups::write_entry(const Output_Entry& e)
{
    // Without a writer nothing is written, but the entry still counts as written.
    if (out_) {
        out_->Write_Text(Phrase_Line(*e.phrase, e.own_count, e.score));
        out_->Write_Line_End();
    }
    ++compile_counters().phrases_written;
}

void Output_Groups::flush()
{
    if (group_.empty())
        return;
    find_parents();
    score_entries();
    credit_long_phrases();
    const auto scored = std::count_if(group_.begin(), group_.end(), [](const Output_Entry& e) { return e.score >= 1; });
    auto end_block = [this] {
        if (out_)
            out_->Write_Line_End();
    };
    // Both blocks keep the group's sorted order, not the score order.
    if (scored < kFewScored) {
        for (const Output_Entry& e : group_)
            if (e.score >= 1)
                write_entry(e);
        end_block();
    } else {
        select_entries();
        for (const Output_Entry& e : group_)
            if (e.selected)
                write_entry(e);
        end_block();
        for (const Output_Entry& e : group_)
            if (!e.selected && e.words >= 4 && e.score >= 1)
                write_entry(e);
        end_block();
    }
    ++compile_counters().groups_written;
    // The worked group moves to last_ for Last_Group, and group_ is emptied for the next key.
    last_ = std::move(group_);
    group_.clear();
}

}  // namespace qx
