#include "core/strings/string_table.h"
#include "reporter/strings/reporter_strings.h"
#include "support/string_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(ReporterStrings, EveryNumberOnce)
{
    const auto& duplicates = qx::reporter_string_table().duplicate_ids();
    EXPECT_TRUE(duplicates.empty()) << "first duplicate: " << duplicates.front();
}

// The Reporter's numbers carry its own texts where quillex's table has others under the same numbers.
TEST(ReporterStrings, ProgramReadsItsOwnTable)
{
    qx::install_string_table(&qx::reporter_string_table());
    EXPECT_EQ(qx::res_string(2007), "Set title, header, and footer to display in the report.");
    EXPECT_EQ(qx::res_string(2203), "Select a report");
    EXPECT_NE(qx::res_string(2101), qx::quillex_string_table().text(2101));
    qx::install_string_table(nullptr);
    EXPECT_EQ(qx::res_string(2203), qx::quillex_string_table().text(2203));
}

// Every number the Reporter's own sources use has a text in its table.
TEST(ReporterStrings, EveryNumberUsedHasAText)
{
    const auto used = qxtest::string_numbers_used({"reporter"});
    ASSERT_FALSE(used.empty());
    for (const auto& [number, place] : used)
        EXPECT_TRUE(qx::reporter_string_table().has(number)) << number << " used by " << place;
}

}  // namespace
