#include "core/strings/string_table.h"
#include "support/string_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, FindsTextsByNumber)
{
    EXPECT_EQ(qx::res_string(98), "Error in file: ");
    EXPECT_EQ(qx::res_string(100), "Opening File Fails");
    EXPECT_EQ(qx::res_string(65535), "");
    EXPECT_FALSE(qx::has_res_string(65535));
}

TEST(StringTable, EveryNumberOnce)
{
    const auto& duplicates = qx::quillex_string_table().duplicate_ids();
    EXPECT_TRUE(duplicates.empty()) << "first duplicate: " << duplicates.front();
}

// Another program's table replaces quillex's for every reader of texts, and going back restores it.
TEST(StringTable, InstalledTableIsTheOneRead)
{
    const qx::StringEntry entries[] = {{100, "Other text"}, {9, "Nine"}, {100, "Again"}};
    const qx::StringTable other(std::begin(entries), std::end(entries));
    EXPECT_EQ(other.duplicate_ids(), std::vector<unsigned>{100});

    qx::install_string_table(&other);
    EXPECT_EQ(qx::res_string(100), "Other text");
    EXPECT_EQ(qx::res_string(9), "Nine");
    EXPECT_EQ(qx::res_string(98), "") << "quillex's texts are not mixed in";
    qx::install_string_table(nullptr);
    EXPECT_EQ(qx::res_string(100), "Opening File Fails");
    EXPECT_FALSE(qx::has_res_string(9));
}

// Every number the program's sources use has a text: a missing one shows a box without words (an enrich whose
// compilation failed said nothing).
TEST(StringTable, EveryNumberUsedHasAText)
{
    const auto used = qxtest::string_numbers_used({"core", "engine", "platform", "windows", "glossary_tools"});
    ASSERT_FALSE(used.empty());
    for (const auto& [number, place] : used)
        EXPECT_TRUE(qx::quillex_string_table().has(number)) << number << " used by " << place;
}

}  // namespace
