// dBASE tables written from the format's description, read back field by field.
#include "importer/tables/dbase_table.h"
#include "importer/importer_fixture.h"
#include "support/dbf_builder.h"

namespace qxtest {
namespace {

using namespace qx::imp;

// Fixture for reading dBASE tables that DbfBuilder writes from the format's layout.
class DbaseTableTest : public ImporterTest {
protected:
    // Writes the table (and its memo file, when it has one) as <name>.dbf / <name><memo extension>.
    std::string write(const DbfBuilder& builder, const std::string& name, const std::string& memo_extension)
    {
        // The builder hands back the memo bytes through its out-parameter. The memo file is
        // written only when there are memo bytes and an extension is given, so an empty extension
        // models a table whose memo file is absent.
        std::string memo;
        const std::string path = dir.write(name + ".dbf", builder.table(&memo));
        if (!memo.empty() && !memo_extension.empty())
            dir.write(name + memo_extension, memo);
        return path;
    }

    // Walks the table with First, Eof and Next and keeps every field's text per record. Records
    // the reader passes over are missing from the result.
    static std::vector<std::vector<std::string>> rows(DbfTable& table)
    {
        std::vector<std::vector<std::string>> out;
        for (table.First(); !table.Eof(); table.Next()) {
            out.emplace_back();
            for (int i = 0; i < table.Field_Count(); ++i)
                out.back().push_back(table.Field_Text(i));
        }
        return out;
    }
};

TEST_F(DbaseTableTest, FieldsReadAsTextWithMemosBesideTheTable)
{
    using M = DbfBuilder::Memo;
    // The memo holds a CR LF pair and bytes above 0x7F, which must come back byte for byte.
    const std::string memo_text = "first line\r\nsecond line \xB6 caf\xE9";
    struct Case {
        M memo;
        const char* extension;
        std::string expected_memo;
    };
    const std::vector<Case> cases = {
        {M::Dbase3, ".dbt", memo_text},
        {M::Dbase4, ".DBT", memo_text},
        {M::Foxpro, ".fpt", memo_text},
        {M::Dbase3, "", ""},  // no memo file: empty memos
    };
    // Each case writes to its own file name, so files from earlier cases cannot be read by
    // mistake.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string name = "People" + std::to_string(++n);
        DbfBuilder builder(c.memo);
        builder.field("Name", 'C', 14).field("AGE", 'N', 5).field("BORN", 'D', 8).field("OK", 'L', 1)
            .field("NOTES", 'M', 10);
        // Leading spaces in a character field are kept, as the expected row shows.
        builder.record({"  Anna Clark", "42", "19810203", "T", memo_text});
        // This record is marked deleted, so it is absent from the rows read back.
        builder.record({"Gone", "1", "", "F", "deleted memo"}, true);
        // A logical field holding "?" comes back as the text "?".
        builder.record({"Ren\xE9", "", "", "?", ""});
        DbfTable table;
        plat::ScreenText error;
        ASSERT_TRUE(table.Open(write(builder, name, c.extension), error)) << error.utf8();
        EXPECT_EQ(table.Field_Count(), 5);
        EXPECT_EQ(table.Record_Count(), 3u);
        // Field lookup ignores case. An unknown name or an empty name gives -1.
        EXPECT_EQ(table.Field_Index("name"), 0);
        EXPECT_EQ(table.Field_Index("Notes"), 4);
        EXPECT_EQ(table.Field_Index("CITY"), -1);
        EXPECT_EQ(table.Field_Index(""), -1);
        EXPECT_EQ(rows(table), (std::vector<std::vector<std::string>>{
                                   {"  Anna Clark", "42", "19810203", "T", c.expected_memo},
                                   {"Ren\xE9", "", "", "?", ""},
                               }));
        EXPECT_EQ(table.Field_Text(0), "");  // at the end
        // An index past the last field also gives "".
        EXPECT_EQ(table.Field_Text(7), "");
    }
}

TEST_F(DbaseTableTest, DeletedRecordsArePassedOverAtEitherEnd)
{
    DbfBuilder builder;
    builder.field("CODE", 'C', 4);
    // Deleted records sit at the start, in the middle and at the end, so skipping is checked at
    // both ends and between live records.
    builder.record({"a"}, true).record({"b"}).record({"c"}, true).record({"d"}).record({"e"}, true);
    DbfTable table;
    plat::ScreenText error;
    ASSERT_TRUE(table.Open(write(builder, "Codes", ""), error));
    EXPECT_EQ(rows(table), (std::vector<std::vector<std::string>>{{"b"}, {"d"}}));
}

TEST_F(DbaseTableTest, OtherFilesAreRefusedWithTheirReason)
{
    DbfBuilder builder;
    builder.field("CODE", 'C', 4).field("TEXT", 'C', 20);
    builder.record({"ab", "alpha"}).record({"cd", "gamma"});
    const std::string good = builder.table();

    std::string wrong_version = good;
    // A version byte the reader refuses, with the rest of the file intact.
    wrong_version[0] = 0x04;
    // Keeps the 32-byte file header and the two 32-byte field descriptors, then pads with 'x' so
    // no 0x0D terminator ever follows. The total of 136 fits in byte 8 alone, so byte 9 is zeroed.
    std::string no_end = good.substr(0, 32 + 64) + std::string(40, 'x');
    no_end[8] = static_cast<char>(no_end.size());  // the header claims every byte; no 0x0D in it
    no_end[9] = 0;
    std::string too_wide = good;
    // A record length of 10 cannot hold CODE (4) plus TEXT (20).
    too_wide[10] = 10;  // records shorter than their fields
    // Dropping the last 10 bytes leaves fewer record bytes than the header's count promises.
    const std::string cut = good.substr(0, good.size() - 10);

    const std::vector<std::pair<std::string, const char*>> cases = {
        {"This is a text file, not a table at all.", " is not a dBASE table."},
        {"", " is not a dBASE table."},
        {wrong_version, " is not a dBASE table."},
        {no_end, " is not a dBASE table."},
        {too_wide, " is not a dBASE table."},
        {cut, " is cut short: it holds fewer records than its header says."},
    };
    for (const auto& [bytes, reason] : cases) {
        const std::string path = dir.write("Bad.dbf", bytes);
        DbfTable table;
        plat::ScreenText error;
        EXPECT_FALSE(table.Open(path, error));
        EXPECT_EQ(error.utf8(), path + reason);
        // A failed Open leaves the table closed and at Eof, so reading it yields nothing.
        EXPECT_FALSE(table.Is_Open());
        EXPECT_TRUE(table.Eof());
    }
    DbfTable table;
    plat::ScreenText error;
    // A missing file gets "Cannot open file …" and not the path-first reason used for bad content.
    EXPECT_FALSE(table.Open(dir.file("missing.dbf"), error));
    EXPECT_EQ(error.utf8(), "Cannot open file " + dir.file("missing.dbf") + ".");
}

}  // namespace
}  // namespace qxtest
