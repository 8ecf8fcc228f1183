/*
 * Builds quillex's table from the gathered entries on first use and lets a program swap in another
 * through an atomic pointer that every lookup reads. Lookups binary-search a copy of the entries
 * sorted by number.
 */
#include "core/strings/string_table.h"

#include <algorithm>
#include <atomic>

namespace qx {

namespace {

// Every .inc file of core/strings, gathered by the build into one include.
const StringEntry kQuillexEntries[] = {
#include "qx_string_tables.inc"
};

std::atomic<const StringTable*> installed_table{nullptr};

}  // namespace

StringTable::StringTable(const StringEntry* first, const StringEntry* last) : sorted_(first, last)
{
    // The stable sort keeps entries of one number in the order given, so find returns the first of
    // them, and repeats end up adjacent. For example, ids 5, 5, 5 record 5 only once, because
    // back() already equals it.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    for (size_t i = 1; i < sorted_.size(); ++i)
        if (sorted_[i].id == sorted_[i - 1].id && (duplicates_.empty() || duplicates_.back() != sorted_[i].id))
            duplicates_.push_back(sorted_[i].id);
}

const StringEntry* StringTable::find(unsigned id) const
{
    // lower_bound gives the first entry whose id is not below the one asked for; it counts as
    // found only when that id is equal.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), id,
                               [](const StringEntry& e, unsigned v) { return e.id < v; });
    return it != sorted_.end() && it->id == id ? &*it : nullptr;
}

std::string StringTable::text(unsigned id) const
{
    const StringEntry* e = find(id);
    return e ? std::string(e->text) : std::string();
}

bool StringTable::has(unsigned id) const
{
    return find(id) != nullptr;
}

const StringTable& quillex_string_table()
{
    static const StringTable table(std::begin(kQuillexEntries), std::end(kQuillexEntries));
    return table;
}

void install_string_table(const StringTable* table)
{
    installed_table.store(table);
}

const StringTable& installed_string_table()
{
    const StringTable* table = installed_table.load();
    return table ? *table : quillex_string_table();
}

std::string res_string(unsigned id)
{
    return installed_string_table().text(id);
}

bool has_res_string(unsigned id)
{
    return installed_string_table().has(id);
}

}  // namespace qx
