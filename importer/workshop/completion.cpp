/*
 * Turns the word entries of a glossary into completion phrases. A sweep over the source collects
 * each word entry into a Completion_Glossary instead of writing it. A callback given to
 * Write_Held_Before_Ends then writes the collected words, sorted and without duplicates, under
 * "[Phrases]", with short forms made by Completion_Short_Forms.
 */
#include "importer/workshop/completion.h"

#include "core/text/letters.h"
#include "importer/workshop/held_lines.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_set>

namespace qx::imp {

namespace {

// Takes the first length characters, folded, and keeps only those allowed in a short form, so the
// result can be shorter than length.
std::string short_of(const std::string& word, std::size_t length)
{
    std::string short_form;
    for (std::size_t i = 0; i < length && i < word.size(); ++i) {
        const unsigned char c = fold_char(static_cast<unsigned char>(word[i]));
        if (Is_Short_Form_Char(c))
            short_form += static_cast<char>(c);
    }
    return short_form;
}

// Writes the collected words as completion entries under "[Phrases]".
void write_completion_entries(Completion_Glossary& collected, int front)
{
    if (collected.Empty())
        return;
    const std::vector<TWorkshopWord> words = collected.Take();
    std::vector<std::string> expansions;
    expansions.reserve(words.size());
    for (const TWorkshopWord& word : words)
        expansions.push_back(word.expansion);
    const std::vector<std::string> shorts = Completion_Short_Forms(expansions, front);
    sweep_output().emplace_back("[Phrases]");
    SweepLine& l = sweep_line();
    for (std::size_t i = 0; i < words.size(); ++i) {
        l.short_form = shorts[i];
        l.display_form.clear();
        l.expansion = words[i].expansion;
        l.first_frequency = words[i].count;
        l.second_frequency = 0;
        Write_Phrase_Entry();
    }
}

}  // namespace

// With by_frequencies a higher count comes first; equal counts, or any pair when it is off, are
// ordered by expansion bytes, and Take removes only pairs that compare equal.
int Completion_Glossary::Compare(const TWorkshopWord& a, const TWorkshopWord& b) const
{
    if (by_frequencies_ && a.count != b.count)
        return a.count > b.count ? -1 : 1;
    const int order = a.expansion.compare(b.expansion);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::vector<TWorkshopWord> Completion_Glossary::Take()
{
    auto before = [this](const TWorkshopWord& a, const TWorkshopWord& b) { return Compare(a, b) < 0; };
    auto same = [this](const TWorkshopWord& a, const TWorkshopWord& b) { return Compare(a, b) == 0; };
    // Stable: of equal words the one collected first stays, as a sorted collection without duplicates keeps it.
    std::stable_sort(words_.begin(), words_.end(), before);
    words_.erase(std::unique(words_.begin(), words_.end(), same), words_.end());
    std::vector<TWorkshopWord> taken;
    // The collection is left empty after the swap.
    taken.swap(words_);
    return taken;
}

std::vector<std::string> Completion_Short_Forms(const std::vector<std::string>& words, int front)
{
    std::vector<std::string> shorts;
    shorts.reserve(words.size());
    std::unordered_set<std::string> used;
    std::string previous = "0";
    std::size_t previous_length = 0;
    const std::size_t n = front < 0 ? 0 : static_cast<std::size_t>(front);
    for (const std::string& word : words) {
        // A word that starts with the previous short form gets one character more than that form
        // had; any other word starts at front characters. With front 2: "about" gives "ab",
        // "abode" gives "abo", and "able" gives "ab", which is taken, so it gets "abl".
        std::size_t length = word.starts_with(previous) ? previous_length + 1 : std::min(n, word.size());
        std::string short_form = short_of(word, length);
        // Lengthening stops once length passes the word's size, and the short form is then kept
        // even when already used.
        while (used.count(short_form) != 0 && word.size() >= length)
            short_form = short_of(word, ++length);
        used.insert(short_form);
        previous = short_form;
        previous_length = length;
        shorts.push_back(std::move(short_form));
    }
    return shorts;
}

bool Build_Completion_Entries(const std::string& source, const std::string& target, int front,
                              bool by_frequencies)
{
    if (source.empty() || target.empty())
        return false;
    std::unique_ptr<Completion_Glossary> collected;
    try {
        collected = std::make_unique<Completion_Glossary>(by_frequencies);
    } catch (const std::bad_alloc&) {
        Lists_Failed_Box();
        return false;
    }
    SweepHandlers handlers = Default_Sweep_Handlers();
    // The words header is not passed on, and each word entry is collected rather than written; the
    // collection lives until this function returns, after the sweep.
    handlers[kSlotWordsHeader] = nullptr;
    handlers[kSlotWordEntry] = [&collected] {
        const SweepLine& l = sweep_line();
        collected->Insert({l.first_frequency, l.short_form, l.expansion});
    };
    // The entries are written through the line state's entry parts; the line itself stays as read.
    Write_Held_Before_Ends(handlers, [&collected, front] { write_completion_entries(*collected, front); });
    const Hourglass hourglass;
    return Sweep_Glossary(source, target, handlers);
}

}  // namespace qx::imp
