#pragma once
// The compiler's words: one record per distinct word (`Word_data`) and the word table that keeps them in table
// order: by their characters turned through the fold table, so that case and accents do not separate words,
// and words that fold alike by their exact bytes ("smith" just before "Smith"). A word's position in the table
// is its word code (word_codes.h).
#include "glossary_tools/compile/collections.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qx {

struct Word_data {
    Word_data(std::string_view word, std::int32_t word_count)
        : text(word), count(word_count), length(static_cast<std::uint8_t>(word.size() > 255 ? 255 : word.size()))
    {
    }
    std::string text;
    std::int32_t count;
    std::uint8_t length;
    bool significant = false;
};

// Table order: folded characters first, then the exact bytes.
int Compare_Word_Texts(std::string_view a, std::string_view b);

class Word_Table : public Sorted_Collection_Object<Word_data, std::string_view> {
public:
    Word_Table(std::int32_t limit, std::int32_t delta) : Sorted_Collection_Object(limit, delta) {}

    std::string_view Key_Of(const Word_data* item) const override { return item->text; }
    int Compare(const std::string_view& a, const std::string_view& b) const override
    {
        return Compare_Word_Texts(a, b);
    }

    std::int32_t Count_Of(std::int32_t n) { return At(n) ? At(n)->count : 0; }
    void Add_Count(std::int32_t n, std::int32_t k)
    {
        if (Word_data* w = At(n))
            w->count += k;
    }
    // A new word at position n (from a search), or in order; false when it could not be inserted.
    bool Insert_New(std::int32_t n, std::string_view text, std::int32_t count);
    bool Insert_In_Order(std::string_view text, std::int32_t count);

    // Position of the word with exactly this text, -1 when absent. After Build_Index the answer comes from a
    // hash index (the rewriting pass asks once per word of the text); before, from a binary search.
    std::int32_t Find(std::string_view text) const;
    void Build_Index();

protected:
    void Error(int code, std::int32_t index) override;

private:
    std::unordered_map<std::string_view, std::int32_t> index_;
    bool indexed_ = false;
};

}  // namespace qx
