/*
 * Implements the order-keeping glossary builder: a phrase list whose store stays in first-read
 * order while a sorted index of positions serves lookups, and a builder that installs that list
 * and writes its own file layout. Each time the list is put in order, it merges equal phrases into
 * their earliest copy, compacts the store and rebuilds the index from scratch.
 */
#include "importer/workshop/conservative_glossary.h"

#include "core/minidos/message_boxes.h"
#include "importer/strings/glossary_builder_strings.h"
#include "platform/dialogs/message_box.h"

#include <algorithm>
#include <new>
#include <numeric>

namespace qx::imp {

namespace {

constexpr std::int32_t kPhraseLimit = 10000;
constexpr std::int32_t kPhraseDelta = 5000;

}  // namespace

Conservative_Phrases_List::Conservative_Phrases_List(std::int32_t limit, std::int32_t delta)
    : limit_(limit), delta_(delta)
{
    positions_.reserve(static_cast<std::size_t>(std::max(limit, 0)));
}

// Both trailing arguments are ignored, so every call re-sorts and re-merges the whole store.
// Example: items A, B, A2 with A2 equal to A sort to index 0, 2, 1; A2 merges into A, the store
// becomes A, B, and positions_ becomes 0, 1.
void Conservative_Phrases_List::put_in_order(Records& items, Order& order, std::size_t /*first_new*/,
                                             bool /*again*/) const
{
    // The index is made again over all items: of equal phrases the earliest comes first (a stable sort of
    // positions), and the later ones merge into it.
    std::vector<std::int32_t> index(items.size());
    std::iota(index.begin(), index.end(), 0);
    auto before = [&](std::int32_t a, std::int32_t b) {
        return compare(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]) < 0;
    };
    std::stable_sort(index.begin(), index.end(), before);
    std::vector<bool> merged(items.size(), false);
    std::size_t first = 0;
    // Equal phrases sit next to each other after the sort; first marks the head of the current
    // run, which takes in every later member.
    for (std::size_t i = 1; i < index.size(); ++i) {
        TPhrase_Line& kept = items[static_cast<std::size_t>(index[first])];
        const TPhrase_Line& line = items[static_cast<std::size_t>(index[i])];
        if (compare(kept, line) == 0) {
            merge_into(kept, line);
            merged[static_cast<std::size_t>(index[i])] = true;
        } else {
            first = i;
        }
    }
    // The surviving phrases keep their own order; the index learns their new positions.
    std::vector<std::int32_t> new_position(items.size(), -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (merged[i])
            continue;
        new_position[i] = static_cast<std::int32_t>(kept);
        // kept never passes i, so each survivor only moves toward the front, over slots already
        // moved or merged.
        if (kept != i)
            items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
    // Merged phrases are gone from the store, so the list's order is the store's.
    order.resize(kept);
    std::iota(order.begin(), order.end(), 0u);
    positions_.clear();
    for (std::int32_t old : index)
        if (!merged[static_cast<std::size_t>(old)])
            positions_.push_back(new_position[static_cast<std::size_t>(old)]);
}

bool Conservative_Phrases_List::Search(const TPhrase_Line& key, std::int32_t& position) const
{
    Count();  // puts what was added since in order
    // Binary search over positions_, which is ordered by the phrases it points at: lower_bound
    // finds the first one not below key, and the equality check confirms a match.
    auto below = [&](std::int32_t at, const TPhrase_Line& k) { return compare((*this)[at], k) < 0; };
    const auto it = std::lower_bound(positions_.begin(), positions_.end(), key, below);
    if (it == positions_.end() || compare((*this)[*it], key) != 0)
        return false;
    position = *it;
    return true;
}

void Conservative_Glossary::Init(const std::string& name)
{
    TGlossary::Init(name);
    try {
        Replace_Phrase_List(std::make_unique<Conservative_Phrases_List>(kPhraseLimit, kPhraseDelta));
    } catch (const std::bad_alloc&) {
        // An allocation failure is shown here and becomes Silent_Abort, which Condense_Glossary
        // answers by returning false with no further box.
        Path_Res_Message_Box(0, name, kStrInCollection, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
        throw Silent_Abort();
    }
}

bool Conservative_Glossary::WriteTo(QX_MemoryStream& stream)
{
    // Phrases are written in the list's traversal order, and includes come after the "[end]" line;
    // the method returns true in every case.
    for (const auto& section : Sections())
        Write_Stream_Line(stream, Section_Line_Text(section));
    stream.Write("\r\n\r\n[Words]\r\n\r\n");
    Words().For_Each([&](const TWord_Line& line) { Write_Stream_Line(stream, Word_Line_Text(line)); });
    stream.Write("\r\n[Phrases]\r\n");
    Phrases().For_Each([&](const TPhrase_Line& line) { Write_Stream_Line(stream, Phrase_Line_Text(line)); });
    stream.Write("\r\n[end]\r\n\r\n\r\n");
    for (const auto& include : Includes()) {
        Write_Stream_Line(stream, Include_Line_Text(include));
        stream.Write("\r\n", 2);
    }
    return true;
}

}  // namespace qx::imp
