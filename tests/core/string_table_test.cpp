/*
 * Checks that texts are found by number, that an unknown number gives an empty text and reports
 * none, and that no number appears twice.
 */
#include "core/strings/string_table.h"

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
    EXPECT_TRUE(qx::duplicate_res_string_ids().empty())
        << "first duplicate: " << qx::duplicate_res_string_ids().front();
}

}  // namespace
