/*
 * Tests the recently used lists kept in the main settings file. Adding puts an item on top and
 * drops the oldest once the list is longer than its length. Removing closes the gap and deletes
 * keys the list no longer reaches. Reading stops at the first missing numbered key. The fixture
 * points Main_Ini at a file in a temporary folder, and items are matched without regard to case.
 */
#include "core/history_lists.h"

#include "core/install/environment.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class HistoryLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        // reset_installation runs first so the assignment is not undone, and TearDown resets again
        // so later tests do not write here.
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
    }
    void TearDown() override { qx::reset_installation(); }
    std::string ini() const { return qxtest::read_file(dir_.file("Quillex.ini")); }

    qxtest::TempDir dir_;
};

TEST_F(HistoryLists, AddingMovesAKnownItemToTheTopAndDropsTheOldest)
{
    for (const char* path : {"a.glo", "b.glo", "c.glo", "d.glo", "e.glo"})
        ASSERT_TRUE(qx::Add_Glossary_History(path));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"e.glo", "d.glo", "c.glo", "b.glo", "a.glo"}));
    // "D.GLO" matches "d.glo" without regard to case, so it moves to the top in its new spelling
    // instead of adding a sixth entry.
    ASSERT_TRUE(qx::Add_Glossary_History("D.GLO"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"D.GLO", "e.glo", "c.glo", "b.glo", "a.glo"}));
    // With five items already held, a new one pushes "a.glo" off the end.
    ASSERT_TRUE(qx::Add_Glossary_History("f.glo"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"f.glo", "D.GLO", "e.glo", "c.glo", "b.glo"}));
}

TEST_F(HistoryLists, RemovingDeletesTheKeysTheListNoLongerReaches)
{
    dir_.write("Quillex.ini", "[File History]\r\nGlossary Open0=x.glo\r\nGlossary Open1=y.glo\r\n"
                              "Glossary Open2=z.glo\r\nFile Open0=letter.rtf\r\n");
    ASSERT_TRUE(qx::Remove_Glossary_History("X.glo"));
    // Keys are renumbered from 0 and Glossary Open2 is deleted, while the File Open key in the
    // same section stays.
    EXPECT_EQ(ini(), "[File History]\r\nGlossary Open0=y.glo\r\nGlossary Open1=z.glo\r\nFile Open0=letter.rtf\r\n");
    // Removing an item that is not there still succeeds and changes nothing.
    ASSERT_TRUE(qx::Remove_Glossary_History("absent.glo"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"y.glo", "z.glo"}));
}

TEST_F(HistoryLists, ReadingStopsAtTheFirstMissingKey)
{
    dir_.write("Quillex.ini", "[File History]\r\nGlossary Open0=x.glo\r\nGlossary Open2=z.glo\r\n");
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"x.glo"}));
    // Adding rewrites the list from what was read, so z.glo, which lay past the gap, is lost.
    ASSERT_TRUE(qx::Add_Glossary_History("n.glo"));
    EXPECT_EQ(ini(), "[File History]\r\nGlossary Open0=n.glo\r\nGlossary Open1=x.glo\r\n");
}

// Each named list keeps its own section, key prefix and length, and lists never meet.
TEST_F(HistoryLists, NamedListsKeepTheirSectionPrefixAndLength)
{
    struct Case {
        bool (*add)(const std::string&);
        Strings (*read)();
        const char* section;
        const char* prefix;
        int items;
    };
    const Case cases[] = {
        {&qx::Add_File_History, &qx::Read_File_History, "File History", "File Open", 5},
        {&qx::Add_Transfer_History, &qx::Read_Transfer_History, "File History", "Transfer to Glossary", 10},
        {&qx::Add_Search_History, &qx::Read_Search_History, "Search History", "SearchTerm", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        Strings expected;
        // This loop makes items + 1 adds, one more than the list holds, so exactly one item falls
        // off.
        for (int n = 0; n <= c.items; ++n) {
            const std::string item = std::string(c.prefix) + " item " + std::to_string(n);
            ASSERT_TRUE(c.add(item));
            expected.insert(expected.begin(), item);
        }
        expected.pop_back();  // the oldest dropped off
        EXPECT_EQ(c.read(), expected);
        // Read_History with the same section, prefix and length reads the same keys as the named
        // reader.
        EXPECT_EQ(qx::Read_History(c.section, c.prefix, c.items), expected);
        EXPECT_NE(ini().find("[" + std::string(c.section) + "]"), std::string::npos);
        // Keys run from prefix0 to prefix(items-1), so for File Open with 5 items "File Open5="
        // must never appear.
        EXPECT_EQ(ini().find(std::string(c.prefix) + std::to_string(c.items) + "="), std::string::npos);
    }
    // Filling the other lists left the glossary list empty.
    EXPECT_EQ(qx::Read_Glossary_History(), Strings{});
}

}  // namespace
