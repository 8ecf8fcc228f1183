// Backups before a glossary changes: ".bak" once per run, ".~glo" every time, Backup.ini as the record.
#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_files.h"
#include "core/install/environment.h"

#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class GlossaryBackupTest : public ::testing::Test {
protected:
    GlossaryBackupTest()
    {
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        plat::scripted_message_boxes().reset();
    }
    ~GlossaryBackupTest() override
    {
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
    }
    qxtest::TempDir dir;
    qxtest::ScopedEnv config_home{"XDG_CONFIG_HOME", dir.file("config")};
};

TEST_F(GlossaryBackupTest, BakIsMadeOncePerRunAndTildeGloEveryTime)
{
    const std::string path = dir.write("med.glo", "one");
    ASSERT_TRUE(qx::Backup_Glossary(path));
    dir.write("med.glo", "two");
    ASSERT_TRUE(qx::Backup_Glossary(path));
    EXPECT_EQ(qxtest::read_file(dir.file("med.bak")), "one");
    EXPECT_EQ(qxtest::read_file(dir.file("med.~glo")), "two");

    // A new run starts with an empty record, so the next change makes a fresh ".bak".
    qx::Reset_Backup_Ini();
    EXPECT_EQ(qxtest::read_file(dir.file("Backup.ini")), "");
    dir.write("med.glo", "three");
    ASSERT_TRUE(qx::Backup_Glossary_Once(path));
    EXPECT_EQ(qxtest::read_file(dir.file("med.bak")), "three");
}

TEST_F(GlossaryBackupTest, MissingGlossaryCountsAsBackedUp)
{
    const std::string path = dir.file("new.glo");
    EXPECT_EQ(qx::Copy_With_Extension(path, ".bak"), qx::CopyResult::no_file);
    ASSERT_TRUE(qx::Backup_Glossary_Once(path));
    EXPECT_TRUE(qx::Is_Backed_Up(path));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.bak")));
}

// Med.glo and med.glo are two files: backing up one says nothing about the other.
TEST_F(GlossaryBackupTest, RecordKeepsNamesThatDifferOnlyInCaseApart)
{
    const std::string upper = dir.write("Med.glo", "upper");
    const std::string lower = dir.write("med.glo", "lower");
    ASSERT_TRUE(qx::Backup_Glossary_Once(upper));
    EXPECT_TRUE(qx::Is_Backed_Up(upper));
    EXPECT_FALSE(qx::Is_Backed_Up(lower));
    ASSERT_TRUE(qx::Backup_Glossary_Once(lower));
    EXPECT_EQ(qxtest::read_file(dir.file("Med.bak")), "upper");
    EXPECT_EQ(qxtest::read_file(dir.file("med.bak")), "lower");
    // The same file under another spelling of its path is the same record.
    EXPECT_TRUE(qx::Is_Backed_Up(dir.str() + "/./med.glo"));
}

TEST_F(GlossaryBackupTest, ResetLeavesAMissingOrReadOnlyRecordAlone)
{
    qx::Reset_Backup_Ini();
    EXPECT_FALSE(std::filesystem::exists(dir.file("Backup.ini")));

    const std::string path = dir.write("g.glo", "g");
    ASSERT_TRUE(qx::Backup_Glossary_Once(path));
    ::chmod(dir.file("Backup.ini").c_str(), 0444);
    qx::Reset_Backup_Ini();
    EXPECT_TRUE(qx::Is_Backed_Up(path));
}

TEST_F(GlossaryBackupTest, FailedCopyIsReportedAndNotRecorded)
{
    const std::string path = dir.write("g.glo", "g");
    std::filesystem::create_directory(dir.file("g.~glo"));
    EXPECT_FALSE(qx::Backup_Glossary(path));
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_NE(plat::scripted_message_boxes().calls()[0].text.find(dir.file("g.~glo")), std::string::npos);
    // The ".bak" itself was made and recorded; only the failed ".~glo" is missing.
    EXPECT_TRUE(qx::Is_Backed_Up(path));
}

TEST_F(GlossaryBackupTest, ExtensionIsReplacedAfterTheLastDot)
{
    EXPECT_EQ(qx::replace_extension("/a/b.c/name.glo", ".bak"), "/a/b.c/name.bak");
    EXPECT_EQ(qx::replace_extension("/a/b.c/name", ".bak"), "/a/b.c/name.bak");
    EXPECT_EQ(qx::replace_extension("/a/report.final.glo", ".~glo"), "/a/report.final.~glo");
}

}  // namespace
