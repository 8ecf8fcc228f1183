/*
 * Tests JournalData loading a TAB-separated journal into JournalRecord values, and then the view
 * built over them: sorting by a field, filtering, deleting a date range, the first and last dates,
 * and formatted column totals. edge_journal builds one text that holds every awkward line shape.
 * full spells out the record each line must give, including the bit mask of fields that could not
 * be read. Loads go through LoadJournal for a file or Load_Journal_Bytes for text in memory, and
 * the view is read back through View_Count and View_Record.
 */
#include "journal_fixture.h"

#include "core/journal/journal_format.h"
#include "reporter/journal/journal_data.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

using qx::JournalData;
using qx::JournalField;
using qx::JournalRecord;
using qxtest::day;

namespace {

class JournalLoad : public qxtest::ReporterTest {};

// Used both in the journal text and in the expected record, so the report field must come back at
// full length.
const std::string kLongLog = "2009-03-06 A report name well over forty characters long.rtf";

// The edge lines of a real journal: the header (also once more, merged in), a "#" inside a document name, a
// line without any TAB (its other fields are empty), money with and without "$" and with a thousands separator,
// a date before 1970, an empty client, bad numbers and times (noted as fields that could not be read), a count
// beyond 32 bits, a blank line, LF and CR LF line ends and no line end at the very end.
std::string edge_journal()
{
    // The header appears first and once more mid-text. Neither becomes a record: six records come
    // out of eight non-blank lines.
    const std::string header(qx::kJournalHeader);
    return header + "\r\n" +
           "Acme\tMinutes.doc\t3/4/2009\t9:15:00 AM\t$3.70\t$0.1000\t37\t250\t1400\tAnn\tNorth Ltd\t2009-03-04 "
           "Minutes.rtf\r\n" +
           "Beta\tMemo #2\t3/5/2009\t2:00:00 PM\t3.70\t0.1\t1234\t9000\t50000\tBob\tSouth\t2009-03-05 Memo "
           "#2.rtf\n" +
           " \t \r\n" +
           "Acme\r\n" +
           "Cobalt\tBig.doc\t3/6/2009\t10:00:00 AM\t$1,234.50\t$0.2500\t5000\tx\t12\tann\tNorth Ltd\t" + kLongLog +
           "\r\n" +
           "\tNo client.doc\t12/31/1969\tnoon\tabc\t\t-\t99999999999\t\tBob\t\t\r\n" + header + "\r\n" +
           "Delta\tLast.doc\t4/1/2009\t11:59:59 PM\t$0.05\t$0.0010\t1\t2\t3\tCy\tWest\tlast.rtf";
}

// unread gets one bit per listed field through journal_field_bit, and every other field is set as
// given.
JournalRecord full(std::string client, std::string doc, long long date, int time, std::optional<long long> cost,
                   std::optional<long long> unit, long long lines, long long words, long long chars, std::string typist,
                   std::string company, std::string report, std::vector<JournalField> unread = {})
{
    JournalRecord r;
    for (JournalField field : unread)
        r.unread |= qx::journal_field_bit(field);
    r.client = std::move(client);
    r.doc = std::move(doc);
    r.date = date;
    r.time = time;
    r.cost = cost;
    r.unit = unit;
    r.lines = lines;
    r.words = words;
    r.chars = chars;
    r.typist = std::move(typist);
    r.company = std::move(company);
    r.report = std::move(report);
    return r;
}

// Documents in view order, that is, after sorting and filtering.
std::vector<std::string> docs_of_view(const JournalData& data)
{
    std::vector<std::string> docs;
    for (std::size_t i = 0; i < data.View_Count(); ++i)
        docs.push_back(data.View_Record(i).doc);
    return docs;
}

}  // namespace

TEST_F(JournalLoad, EdgeLinesLoadIntoTheExactRecords)
{
    qxtest::TempDir dir;
    JournalData data;
    ASSERT_TRUE(data.LoadJournal(dir.write("Journal.txt", edge_journal())));

    // Money is held in ten-thousandths of a dollar: "$3.70" gives 37000, "0.1" gives 1000, and
    // "$1,234.50" gives 12345000. The blank " \t " line gives no record, while "Acme" alone gives
    // one whose other fields are empty. An empty unit is nullopt without being marked unread, but
    // "abc", "-", "noon" and 12/31/1969 are marked unread.
    const std::vector<JournalRecord> expected = {
        full("Acme", "Minutes.doc", day(2009, 3, 4), 9 * 3600 + 15 * 60, 37000, 1000, 37, 250, 1400, "Ann",
             "North Ltd", "2009-03-04 Minutes.rtf"),
        full("Beta", "Memo #2", day(2009, 3, 5), 14 * 3600, 37000, 1000, 1234, 9000, 50000, "Bob", "South",
             "2009-03-05 Memo #2.rtf"),
        full("Acme", "", qx::kNoDate, qx::kNoTime, std::nullopt, std::nullopt, 0, 0, 0, "", "", ""),
        full("Cobalt", "Big.doc", day(2009, 3, 6), 10 * 3600, 12345000, 2500, 5000, 0, 12, "ann", "North Ltd",
             kLongLog, {JournalField::Words}),
        full("", "No client.doc", qx::kNoDate, qx::kNoTime, std::nullopt, std::nullopt, 0, 99999999999LL, 0, "Bob",
             "", "", {JournalField::Date, JournalField::Time, JournalField::Cost, JournalField::Lines}),
        full("Delta", "Last.doc", day(2009, 4, 1), 23 * 3600 + 59 * 60 + 59, 500, 10, 1, 2, 3, "Cy", "West",
             "last.rtf"),
    };
    ASSERT_EQ(data.records().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(data.records()[i], expected[i]) << "record " << i << " (" << expected[i].doc << ")";
    EXPECT_FALSE(data.filtered());
    EXPECT_EQ(data.View_Count(), expected.size());

    // Names come out sorted and once each, without the empty client, and "ann" is not listed
    // beside "Ann".
    EXPECT_EQ(data.clients(), (std::vector<std::string>{"Acme", "Beta", "Cobalt", "Delta"}));
    EXPECT_EQ(data.typists(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(data.companies(), (std::vector<std::string>{"North Ltd", "South", "West"}));
    // Only dated records count: 3/4/2009 to 4/1/2009.
    EXPECT_EQ(data.first_date(), qxtest::at(2009, 3, 4));
    EXPECT_EQ(data.last_date(), qxtest::at(2009, 4, 1));

    EXPECT_EQ(data.ColumnTotal(JournalField::Lines), "6,272");
    EXPECT_EQ(data.ColumnTotal(JournalField::Words), "100,000,009,251");
    EXPECT_EQ(data.ColumnTotal(JournalField::Chars), "51,415");
    EXPECT_EQ(data.ColumnTotal(JournalField::Cost), "$1,241.95");
}

TEST_F(JournalLoad, SortingIsAscendingAndKeepsTheFileOrderOfEqualValues)
{
    JournalData data;
    data.Load_Journal_Bytes(edge_journal());
    // The empty client sorts first, and the two Acme records keep their file order (Minutes.doc,
    // then the no-TAB line).
    data.Set_Index(JournalField::Client);
    EXPECT_EQ(docs_of_view(data),
              (std::vector<std::string>{"No client.doc", "Minutes.doc", "", "Memo #2", "Big.doc", "Last.doc"}));
    // Equal values keep their order from the previous view: the two empty costs stay "No
    // client.doc" first, as the client sort left them, and the two 37000 costs keep Minutes.doc
    // before Memo #2.
    data.Set_Index(JournalField::Cost);  // empty costs first
    EXPECT_EQ(docs_of_view(data),
              (std::vector<std::string>{"No client.doc", "", "Last.doc", "Minutes.doc", "Memo #2", "Big.doc"}));
    // A new load keeps the table's index: the empty costs in file order first.
    data.Load_Journal_Bytes(edge_journal());
    // After a reload the ties start again from file order, so the no-TAB line comes before "No
    // client.doc".
    EXPECT_EQ(docs_of_view(data),
              (std::vector<std::string>{"", "No client.doc", "Last.doc", "Minutes.doc", "Memo #2", "Big.doc"}));
}

TEST_F(JournalLoad, SortingByADateATimeOrACountPutsTheEmptyFirstAndKeepsTheFileOrderOfEqualValues)
{
    const struct {
        JournalField field;
        std::vector<std::string> docs;
    } cases[] = {
        // The line without a TAB ("Acme") has no document: it is the empty name first.
        {JournalField::Date, {"", "No client.doc", "Minutes.doc", "Memo #2", "Big.doc", "Last.doc"}},
        {JournalField::Time, {"", "No client.doc", "Minutes.doc", "Big.doc", "Memo #2", "Last.doc"}},
        {JournalField::Lines, {"", "No client.doc", "Last.doc", "Minutes.doc", "Memo #2", "Big.doc"}},
    };
    // Each case uses a fresh load, so ties keep file order. Both undated records tie on Date and
    // Time, and both have 0 lines, the unread count included.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(journal_field_name(c.field)));
        JournalData data;
        data.Load_Journal_Bytes(edge_journal());
        data.Set_Index(c.field);
        EXPECT_EQ(docs_of_view(data), c.docs);
    }
}

// With no record both dates are 2009-06-15 10:30. Dates all after that give a first date of 6/16,
// and undated records alone give 6/15 to 6/16. A date in 1985 still gives a last date of
// 1990-01-01, and undated records are ignored beside dated ones.
TEST_F(JournalLoad, FirstAndLastDatesStayWithinTomorrowAnd1990)
{
    struct Case {
        const char* name;
        std::vector<long long> dates;  // kNoDate for a record without a date
        qx::DateTime first, last;
    } cases[] = {
        {"no record", {}, qxtest::at(2009, 6, 15, 10, 30), qxtest::at(2009, 6, 15, 10, 30)},
        {"all next week", {day(2009, 6, 24), day(2009, 6, 22)}, qxtest::at(2009, 6, 16), qxtest::at(2009, 6, 24)},
        {"no dates", {qx::kNoDate, qx::kNoDate}, qxtest::at(2009, 6, 15), qxtest::at(2009, 6, 16)},
        {"before 1990", {day(1985, 5, 5)}, qxtest::at(1985, 5, 5), qxtest::at(1990, 1, 1)},
        {"ordinary", {day(2009, 1, 2), qx::kNoDate, day(2008, 7, 1)}, qxtest::at(2008, 7, 1), qxtest::at(2009, 1, 2)},
    };
    for (const Case& c : cases) {
        JournalData data;
        for (long long d : c.dates)
            data.records().push_back(qxtest::record("A", "d", d));
        data.FindDateRange();
        EXPECT_EQ(data.first_date(), c.first) << c.name;
        EXPECT_EQ(data.last_date(), c.last) << c.name;
    }
}

// 1,000,000 × 12345678900 = 1.23456789e16 ten-thousandths, which fits in 64 bits, and
// 2,000,000,000 lines exceed a signed 32-bit count.
TEST_F(JournalLoad, AMillionCostsTotalToTheCent)
{
    // Summed as binary fractions these would drift by whole dollars.
    JournalData data;
    JournalRecord r = qxtest::record("A", "d", day(2009, 1, 1));
    r.cost = 12345678900LL;  // $1,234,567.89
    r.lines = 2000;
    data.records().assign(1000000, r);
    data.Refresh_View();
    EXPECT_EQ(data.ColumnTotal(JournalField::Cost), "$1,234,567,890,000.00");
    EXPECT_EQ(data.ColumnTotal(JournalField::Lines), "2,000,000,000");
}

TEST_F(JournalLoad, DeletingADateRangeKeepsUndatedRecordsAndThoseOutsideTheView)
{
    JournalData data;
    data.Load_Journal_Bytes(edge_journal());
    qx::NameList only_acme({"Acme"}, {"Beta", "Cobalt", "Delta"});
    data.Set_Filter({nullptr, &only_acme, nullptr, nullptr});
    data.Set_Filtered(true);
    // The Acme filter leaves Minutes.doc and the undated no-TAB record in view, so only
    // Minutes.doc is deleted. Beta and Cobalt are dated in March 2009 but stay, being outside the
    // view.
    EXPECT_EQ(data.DeleteDateRange(qxtest::at(2009, 3, 1), qxtest::at(2009, 3, 31)), 1u);
    data.Set_Filtered(false);
    EXPECT_EQ(docs_of_view(data),
              (std::vector<std::string>{"Memo #2", "", "Big.doc", "No client.doc", "Last.doc"}));
}

TEST_F(JournalLoad, AJournalThatCannotBeReadLeavesTheTable)
{
    qxtest::TempDir dir;
    JournalData data;
    data.Load_Journal_Bytes(edge_journal());
    // A missing file returns false and keeps the six records already loaded.
    EXPECT_FALSE(data.LoadJournal(dir.file("missing.txt")));
    EXPECT_EQ(data.records().size(), 6u);
}

TEST_F(JournalLoad, TextsOutliveTheBytesTheyWereReadFrom)
{
    // A loaded journal's texts are read in place from the file: a copy of a record, an edited record, a failed
    // load and the next load must each still show whole texts, also once the first file is gone.
    qxtest::TempDir dir;
    JournalData data;
    ASSERT_TRUE(data.LoadJournal(dir.write("Journal.txt", edge_journal())));
    // A copy taken now must keep whole texts after the file is removed and another journal is
    // loaded.
    const JournalRecord kept = data.records()[3];
    data.records()[1].doc = "Edited memo.doc";
    // Byte order puts the empty name first, and the edited name sorts among the rest.
    data.Set_Index(JournalField::Doc);
    EXPECT_FALSE(data.LoadJournal(dir.file("missing.txt")));
    EXPECT_EQ(docs_of_view(data), (std::vector<std::string>{"", "Big.doc", "Edited memo.doc", "Last.doc",
                                                            "Minutes.doc", "No client.doc"}));
    const JournalRecord& cobalt = data.View_Record(1);
    EXPECT_EQ(cobalt.client, "Cobalt");
    EXPECT_EQ(cobalt.report, kLongLog);

    std::filesystem::remove(dir.file("Journal.txt"));
    // The new load replaces all records with the single line, and the first file is already gone.
    ASSERT_TRUE(data.LoadJournal(dir.write("Other.txt", "Zed\tz.doc\r\n")));
    EXPECT_EQ(docs_of_view(data), (std::vector<std::string>{"z.doc"}));
    EXPECT_EQ(kept.client, "Cobalt");
    EXPECT_EQ(kept.doc, "Big.doc");
    EXPECT_EQ(kept.typist, "ann");
    EXPECT_EQ(kept.company, "North Ltd");
    EXPECT_EQ(kept.report, kLongLog);
}

TEST_F(JournalLoad, SeparatorsOfTheLocaleReadMoneyAndCounts)
{
    plat::LocaleFormats german;
    german.short_date = "dd.MM.yyyy";
    german.time = "HH:mm:ss";
    german.decimal_separator = ',';
    german.thousands_separator = '.';
    // These formats govern reading: a day-first date, a 24-hour time, ',' for decimals and '.' for
    // thousands.
    plat::set_locale_formats(german);
    JournalData data;
    data.Load_Journal_Bytes("Acme\tA.doc\t04.03.2009\t14:05:00\t$1.234,50\t$0,1000\t1234\t1\t1\tAnn\tN\tr.rtf");
    ASSERT_EQ(data.records().size(), 1u);
    const JournalRecord& r = data.records()[0];
    EXPECT_EQ(r.date, day(2009, 3, 4));
    EXPECT_EQ(r.time, 14 * 3600 + 5 * 60);
    // "$1.234,50" reads as 1234.50, which is 12345000, and totals are printed back with the same
    // separators.
    EXPECT_EQ(r.cost, 12345000);
    EXPECT_EQ(r.unit, 1000);
    EXPECT_EQ(data.ColumnTotal(JournalField::Lines), "1.234");
    EXPECT_EQ(data.ColumnTotal(JournalField::Cost), "$1.234,50");
}

TEST_F(JournalLoad, ALoadAfterAFilteredViewShowsEveryNewRecord)
{
    JournalData data;
    data.Load_Journal_Bytes(edge_journal());
    qx::NameList only_acme({"Acme"}, {"Beta", "Cobalt", "Delta"});
    data.Set_Filter({nullptr, &only_acme, nullptr, nullptr});
    data.Set_Filtered(true);
    ASSERT_EQ(data.View_Count(), 2u);
    // The load drops the filter: filtered() turns false and both new records show, though neither
    // is an Acme record.
    data.Load_Journal_Bytes("X\ta\r\nY\tb\r\n");
    EXPECT_FALSE(data.filtered());
    EXPECT_EQ(docs_of_view(data), (std::vector<std::string>{"a", "b"}));
}
