// The one sort of a loaded glossary's clause keys gives exactly the order of Compare_Clause_Keys, on the keys
// where a sort by characters could go wrong: long shared beginnings, letters in both cases, bytes above 127,
// texts that end early and texts equal through all the compared characters.
#include "core/clause_index.h"
#include "core/glossary_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<const char*> sorted_through_the_index(const std::vector<const char*>& keys)
{
    qx::clauseCollectionT index;
    for (const char* k : keys)
        index.Add(k);
    index.Sort();
    std::vector<const char*> out;
    for (int32_t i = 0; i < index.Count(); ++i)
        out.push_back(index.At(i));
    return out;
}

TEST(ClauseSort, GivesTheComparatorsOrder)
{
    const std::string long_tail(70, 'x');
    const std::vector<std::string> stems = {
        "",
        "a",
        "A",
        "the phrase",
        "The Phrase",
        "the phrase number",
        "the phrase number ",
        "THE PHRASE NUMBER 12",
        "the phrase number 12 reads",
        "the phrase \xE9t\xE9",
        "the phrase \xC9T\xC9",
        "the phrase [",
        "the phrase _",
        "the phrase @",
        "the phrase " + long_tail,
        "the phrase " + long_tail + "a",
        "the phrase " + long_tail + "b",
        "THE PHRASE " + long_tail + "c",
        "zz",
    };
    // Each text several times over (keys of equal text go by address), the whole in a shuffled order.
    std::vector<std::string> texts;
    for (int copy = 0; copy < 40; ++copy)
        for (const std::string& s : stems)
            texts.push_back(s);
    std::vector<const char*> keys;
    for (const std::string& t : texts) {
        keys.push_back(t.c_str());
        if (t.size() > 4)
            keys.push_back(t.c_str() + 4);  // a key inside a text, as clauses after the first word are
    }
    std::shuffle(keys.begin(), keys.end(), std::mt19937(42));

    std::vector<const char*> expected = keys;
    std::sort(expected.begin(), expected.end(),
              [](const char* a, const char* b) { return qx::Compare_Clause_Keys(a, b) < 0; });
    EXPECT_EQ(sorted_through_the_index(keys), expected);
}

}  // namespace
