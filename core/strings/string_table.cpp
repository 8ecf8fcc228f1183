#include "core/strings/string_table.h"

#include <algorithm>

namespace qx {

namespace {

// Every .inc file of core/strings, gathered by the build into one include.
const StringEntry kEntries[] = {
#include "qx_string_tables.inc"
};

struct Table {
    std::vector<StringEntry> sorted;
    std::vector<unsigned> duplicates;
};

const Table& table()
{
    static const Table t = [] {
        Table built;
        built.sorted.assign(std::begin(kEntries), std::end(kEntries));
        std::stable_sort(built.sorted.begin(), built.sorted.end(),
                         [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
        for (size_t i = 1; i < built.sorted.size(); ++i)
            if (built.sorted[i].id == built.sorted[i - 1].id &&
                (built.duplicates.empty() || built.duplicates.back() != built.sorted[i].id))
                built.duplicates.push_back(built.sorted[i].id);
        return built;
    }();
    return t;
}

const StringEntry* find(unsigned id)
{
    const auto& s = table().sorted;
    auto it = std::lower_bound(s.begin(), s.end(), id,
                               [](const StringEntry& e, unsigned v) { return e.id < v; });
    return it != s.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

std::string res_string(unsigned id)
{
    const StringEntry* e = find(id);
    return e ? std::string(e->text) : std::string();
}

bool has_res_string(unsigned id)
{
    return find(id) != nullptr;
}

const std::vector<StringEntry>& all_res_strings()
{
    return table().sorted;
}

std::vector<unsigned> duplicate_res_string_ids()
{
    return table().duplicates;
}

}  // namespace qx
