/*
 * Keeps the word table in the order of Compare_Word_Texts, inserting each new word at the place
 * Search gives, and finds words either by Search or, after Build_Index, through a map from text to
 * position that any later insertion turns off.
 */
#include "glossary_tools/compile/word_table.h"

#include "core/text/letters.h"
#include "glossary_tools/compile/compile_errors.h"

namespace qx {

// Folded characters decide first, then length, then the raw bytes, so "Apple" and "apple" stay
// distinct: 'A' (0x41) sorts below 'a' (0x61), giving "Apple" first.
int Compare_Word_Texts(std::string_view a, std::string_view b)
{
    const auto& fold = letters().fold;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char fa = fold[static_cast<unsigned char>(a[i])];
        const unsigned char fb = fold[static_cast<unsigned char>(b[i])];
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int exact = a.compare(b);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

bool Word_Table::Insert_New(std::int32_t n, std::string_view text, std::int32_t count)
{
    auto* word = new Word_data(text, count);
    // The word is owned by the table only when At_Insert succeeds; otherwise it is freed here.
    if (!At_Insert(n, word)) {
        delete word;
        return false;
    }
    // Insertion shifts later positions, so the index is stale until rebuilt.
    indexed_ = false;
    return true;
}

bool Word_Table::Insert_In_Order(std::string_view text, std::int32_t count)
{
    std::int32_t n = 0;
    Search(text, n);
    return Insert_New(n, text, count);
}

std::int32_t Word_Table::Find(std::string_view text) const
{
    if (indexed_) {
        auto it = index_.find(text);
        return it == index_.end() ? -1 : it->second;
    }
    std::int32_t n = 0;
    return Search(text, n) ? n : -1;
}

void Word_Table::Build_Index()
{
    index_.clear();
    index_.reserve(static_cast<std::size_t>(Count()));
    for (std::int32_t i = 0; i < Count(); ++i)
        index_.emplace(Item(i)->text, i);
    indexed_ = true;
}

void Word_Table::Error(int code, std::int32_t index) { Compile_Collection_Error(code, index, 0); }

}  // namespace qx
