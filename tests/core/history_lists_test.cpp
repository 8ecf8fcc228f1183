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
    ASSERT_TRUE(qx::Add_Glossary_History("D.GLO"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"D.GLO", "e.glo", "c.glo", "b.glo", "a.glo"}));
    ASSERT_TRUE(qx::Add_Glossary_History("f.glo"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"f.glo", "D.GLO", "e.glo", "c.glo", "b.glo"}));
}

TEST_F(HistoryLists, RemovingDeletesTheKeysTheListNoLongerReaches)
{
    dir_.write("Quillex.ini", "[File History]\r\nGlossary Open0=x.glo\r\nGlossary Open1=y.glo\r\n"
                              "Glossary Open2=z.glo\r\nFile Open0=letter.rtf\r\n");
    ASSERT_TRUE(qx::Remove_Glossary_History("X.glo"));
    EXPECT_EQ(ini(), "[File History]\r\nGlossary Open0=y.glo\r\nGlossary Open1=z.glo\r\nFile Open0=letter.rtf\r\n");
    ASSERT_TRUE(qx::Remove_Glossary_History("absent.glo"));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"y.glo", "z.glo"}));
}

TEST_F(HistoryLists, ReadingStopsAtTheFirstMissingKey)
{
    dir_.write("Quillex.ini", "[File History]\r\nGlossary Open0=x.glo\r\nGlossary Open2=z.glo\r\n");
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{"x.glo"}));
    ASSERT_TRUE(qx::Add_Glossary_History("n.glo"));
    EXPECT_EQ(ini(), "[File History]\r\nGlossary Open0=n.glo\r\nGlossary Open1=x.glo\r\n");
}

}  // namespace
