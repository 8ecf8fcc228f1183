#include "core/strings/string_table.h"
#include "importer/strings/importer_strings.h"
#include "support/string_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(ImporterStrings, EveryNumberOnce)
{
    const auto& duplicates = qx::imp::importer_string_table().duplicate_ids();
    EXPECT_TRUE(duplicates.empty()) << "first duplicate: " << duplicates.front();
}

// The Importer's numbers carry its own texts, not quillex's.
TEST(ImporterStrings, ProgramReadsItsOwnTable)
{
    EXPECT_EQ(qx::res_string(251), " is not a glossary file or is empty.");
    EXPECT_EQ(qx::res_string(98), "");
    EXPECT_EQ(qx::quillex_string_table().text(98), "Error in file: ");
}

// Every number the Importer's own sources use has a text in its table.
TEST(ImporterStrings, EveryNumberUsedHasAText)
{
    const auto used = qxtest::string_numbers_used({"importer"});
    ASSERT_FALSE(used.empty());
    for (const auto& [number, place] : used)
        EXPECT_TRUE(qx::imp::importer_string_table().has(number)) << number << " used by " << place;
}

}  // namespace
