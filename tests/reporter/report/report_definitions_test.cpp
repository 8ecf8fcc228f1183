/*
 * Tests the report store: the list joining and splitting used for multi-valued keys, saving and
 * reading report definitions in LineReports.ini, reading with keys missing, deleting reports, and
 * the favourite slots in Reporter.ini. ReportStore points the installation's two ini paths into a
 * temp dir and resets the installation and store around each test. Report_Exists also chooses the
 * section that later Read_Report_Key, Read_Date_Filter and Read_Report_Headers calls read from, so
 * those reads always follow a Report_Exists call for the wanted report. Message boxes are
 * scripted: pushed answers are used in order and each call is recorded.
 */
#include "reporter/journal/journal_fixture.h"

#include "core/install/environment.h"
#include "platform/settings/profile.h"
#include "reporter/report/date_period.h"
#include "reporter/report/report_definitions.h"
#include "reporter/report/report_lists.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

using qx::ReportDefinition;
using Items = std::vector<std::string>;

namespace {

class ReportStore : public qxtest::ReporterTest {
protected:
    void SetUp() override
    {
        ReporterTest::SetUp();
        qx::reset_installation();
        qx::reset_report_store();
        // The paths are set after the resets so every read and write below goes to the temp files.
        qx::installation().LineReports_Ini = dir.file("LineReports.ini");
        qx::installation().Reporter_Ini = dir.file("Reporter.ini");
    }
    void TearDown() override
    {
        qx::reset_installation();
        qx::reset_report_store();
        ReporterTest::TearDown();
    }

    // Raw file bytes, so a check can compare the exact key order and CRLF line ends.
    std::string line_reports() const { return qxtest::read_file(dir.file("LineReports.ini")); }

    qxtest::TempDir dir;
};

// Each field checks a case: a client holding the separator, an empty companies list, blank
// headers, quotes in the title, markup in the header and a byte above 127 in the footer.
ReportDefinition weekly()
{
    ReportDefinition r;
    r.name = "Weekly";
    r.description = "Counts of one week";
    r.clients = {"A|B"};  // one client whose name holds the separator
    r.companies = {};
    r.typists = {"Ann", "Bob"};
    r.columns = {"Date", "Client", "Lines", "Cost"};
    // Twelve headers with blanks at indexes 3 and 11; the expected file holds "Time" and "Report"
    // there instead.
    r.headers = {"Client", "Document", "Date", "", "Cost", "Unit", "Lines", "Words", "Chars", "Typist", "Company",
                 ""};
    r.widths = {"Date=80", "Client=120"};
    r.totals = {"Lines", "Cost"};
    r.date_filter = qx::kPeriodWeek;
    r.title = "\"Weekly\" counts";
    r.header = "<i>North Ltd</i>";
    r.footer = "Page \xB6 end";
    return r;
}

}  // namespace

// An item holding "|" or a quote is wrapped in quotes with its inner quotes doubled; others are
// written bare, so {"x\"|y"} joins to "x""|y" in quotes. An empty list and an empty item both join
// to nothing, and each case must split back unchanged.
TEST(ReportLists, JoinAndSplitGiveBackEveryItem)
{
    struct Case {
        Items items;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{"Acme"}, "Acme"},
        {{"Acme", "Beta"}, "Acme|Beta"},
        {{"A|B"}, "\"A|B\""},
        {{"Acme", "A|B", "C"}, "Acme|\"A|B\"|C"},
        {{"x\"|y"}, "\"x\"\"|y\""},
        {{"\"Quoted\" Inc"}, "\"\"\"Quoted\"\" Inc\""},
        {{"Acme", ""}, "Acme|"},
        {{"", "Beta"}, "|Beta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qx::Join_List(c.items), c.text);
        EXPECT_EQ(qx::Split_List(c.text), c.items) << c.text;
    }
}

// Text that did not come from Join_List: a quote that does not wrap a whole item, or is never
// closed, is kept as typed and "|" still splits, so "\"open|Beta" gives two items.
TEST(ReportLists, TextsWrittenByHandSplitAsTheyStand)
{
    struct Case {
        const char* text;
        Items items;
    } cases[] = {
        {"|", {"", ""}},
        {"\"Bob\" Inc|Beta", {"\"Bob\" Inc", "Beta"}},
        {"\"open|Beta", {"\"open", "Beta"}},
        {"Acme|\"A|B\"", {"Acme", "A|B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qx::Split_List(c.text), c.items) << c.text;
}

TEST_F(ReportStore, ASavedDefinitionIsWrittenInKeyOrderAndReadsBackWhole)
{
    // The joined client "A|B", already in quotes, is written with one more pair of quotes around
    // it, yet reads back as the one client.
    ASSERT_TRUE(qx::Save_Report_Definition(weekly()));
    EXPECT_EQ(line_reports(),
              "[Weekly]\r\n"
              "ReportName=Weekly\r\n"
              "Description=Counts of one week\r\n"
              "Companies=\r\n"
              "Clients=\"\"A|B\"\"\r\n"
              "Typists=Ann|Bob\r\n"
              "Columns=Date|Client|Lines|Cost\r\n"
              "Headers=Client|Document|Date|Time|Cost|Unit|Lines|Words|Chars|Typist|Company|Report\r\n"
              "Widths=Date=80|Client=120\r\n"
              "DateFilter=2\r\n"
              "Totals=Lines|Cost\r\n"
              "ReportTitle=\"Weekly\" counts\r\n"
              "ReportHeader=<i>North Ltd</i>\r\n"
              "ReportFooter=Page \xB6 end\r\n");

    // Looking up "weekly" finds the "Weekly" section, so names match whatever their case.
    ASSERT_TRUE(qx::Report_Exists("weekly"));
    const ReportDefinition back = qx::Read_Report_Definition("Weekly");
    ReportDefinition expected = weekly();
    // Blank headers read back as their field names, so the comparison uses a copy with those two
    // filled in.
    expected.headers[3] = "Time";
    expected.headers[11] = "Report";
    EXPECT_EQ(back.name, expected.name);
    EXPECT_EQ(back.description, expected.description);
    EXPECT_EQ(back.clients, expected.clients);
    EXPECT_EQ(back.companies, expected.companies);
    EXPECT_EQ(back.typists, expected.typists);
    EXPECT_EQ(back.columns, expected.columns);
    EXPECT_EQ(back.headers, expected.headers);
    EXPECT_EQ(back.widths, expected.widths);
    EXPECT_EQ(back.totals, expected.totals);
    EXPECT_EQ(back.date_filter, expected.date_filter);
    EXPECT_EQ(back.title, expected.title);
    EXPECT_EQ(back.header, expected.header);
    EXPECT_EQ(back.footer, expected.footer);

    // Saved again under the same name, the section is rewritten in place.
    ReportDefinition changed = weekly();
    changed.clients = {};
    changed.title = "'Weekly'";
    changed.footer = "  indented  ";
    ASSERT_TRUE(qx::Save_Report_Definition(changed));
    // Saving under an existing name keeps a single section instead of adding a second one.
    EXPECT_EQ(qx::Read_Report_List(), Items{"Weekly"});
    // Called only to choose the Weekly section for the key reads that follow.
    qx::Report_Exists("Weekly");
    EXPECT_EQ(qx::Read_Report_Key("Clients"), "");
    EXPECT_EQ(qx::Read_Report_Key("ReportTitle"), "'Weekly'");
    // Single quotes and leading and trailing spaces are expected to survive the round trip.
    EXPECT_EQ(qx::Read_Report_Key("ReportFooter"), "  indented  ");
}

TEST_F(ReportStore, MissingKeysShortHeadersAndLongValues)
{
    // Clients holds 70000 characters so the test can check that a long value comes back at full
    // length.
    const std::string long_list(70000, 'x');
    dir.write("LineReports.ini", "[Bare]\r\nReportName=Bare\r\nHeaders=Customer|Document\r\nClients=" + long_list +
                                     "\r\n[Nameless]\r\nDescription=no name\r\n");
    // Nameless is listed as a section but does not count as existing; unlike Bare it has no
    // ReportName key.
    EXPECT_EQ(qx::Read_Report_List(), (Items{"Bare", "Nameless"}));
    EXPECT_FALSE(qx::Report_Exists("Nameless"));
    EXPECT_FALSE(qx::Report_Exists("Missing"));
    ASSERT_TRUE(qx::Report_Exists("Bare"));
    // With Bare chosen, a missing DateFilter reads as 0 and a missing Totals as empty.
    EXPECT_EQ(qx::Read_Date_Filter(), 0);
    EXPECT_EQ(qx::Read_Report_Key("Totals"), "");
    EXPECT_EQ(qx::Read_Report_Key("Clients").size(), long_list.size()) << "values are read whole";
    // Only two headers are stored; the other ten come from the default captions.
    EXPECT_EQ(qx::Read_Report_Headers(),
              (std::array<std::string, 12>{"Customer", "Document", "Date", "Time", "Cost", "Unit", "Lines", "Words",
                                           "Chars", "Typist", "Company", "Report"}));
    EXPECT_EQ(qx::Read_Report_Description("Nameless"), "no name");
    // None of these reads of missing or short data may show a message box.
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(ReportStore, TheTwoBuiltInReportsAreNeverDeleted)
{
    dir.write("LineReports.ini",
              "[Standard Report]\r\nReportName=Standard Report\r\n[Monthly Report]\r\nReportName=Monthly Report\r\n");
    // Refused whatever the case of the name, with no confirmation asked; the messages use the
    // stored casing, "Monthly Report".
    for (const char* name : {"Standard Report", "monthly report"})
        EXPECT_EQ(qx::Delete_Report(name), qx::DeleteResult::Refused) << name;
    const auto& calls = plat::scripted_message_boxes().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Standard Report cannot be deleted");
    EXPECT_EQ(calls[1].text, "Monthly Report cannot be deleted");
    EXPECT_EQ(qx::Read_Report_List(), (Items{"Standard Report", "Monthly Report"}));
}

TEST_F(ReportStore, DeletingAReportAsksAndClearsOnlyItsOwnFavourites)
{
    dir.write("LineReports.ini", "[Weekly]\r\nReportName=Weekly\r\n[My Weekly]\r\nReportName=My Weekly\r\n");
    dir.write("Reporter.ini",
              "[FAVORITES]\r\nFavorite1Report=My Weekly\r\nFavorite1Caption=Mine\r\nFavorite3Report=Weekly\r\n"
              "Favorite3Caption=Week\r\nFavorite5Report=weekly\r\nFavorite5Caption=Again\r\n");
    // Slots 3 and 5 both name this report in different case; the lookup gives 3.
    EXPECT_EQ(qx::Favorite_Slot_Of("Weekly"), 3);

    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    // Both No and Cancel count as declined and leave the report in place.
    EXPECT_EQ(qx::Delete_Report("Weekly"), qx::DeleteResult::Declined);
    plat::scripted_message_boxes().push_answer(plat::ID_CANCEL);
    EXPECT_EQ(qx::Delete_Report("Weekly"), qx::DeleteResult::Declined);
    EXPECT_EQ(qx::Read_Report_List(), (Items{"Weekly", "My Weekly"}));

    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    EXPECT_EQ(qx::Delete_Report("Weekly"), qx::DeleteResult::Deleted);
    const auto& calls = plat::scripted_message_boxes().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].text, "Delete this report?");
    EXPECT_EQ(calls[2].flags & plat::MB_TYPEMASK, plat::MB_YESNOCANCEL);
    EXPECT_EQ(qx::Read_Report_List(), Items{"My Weekly"});
    // Slots 3 and 5 lose their Report and Caption keys, while slot 1's "My Weekly" stays although
    // it contains "Weekly".
    EXPECT_EQ(qx::Read_Favorites(), (Items{"Favorite1Report=My Weekly", "Favorite1Caption=Mine"}));
    EXPECT_EQ(qx::Favorite_Slot_Of("Weekly"), 0);
}

// Keys are named FavoriteNReport and FavoriteNCaption; quotes in a caption are kept, an empty
// value is still written as a key, and a missing key reads as empty.
TEST_F(ReportStore, FavouriteSlotsAreWrittenReadAndDeleted)
{
    ASSERT_TRUE(qx::Write_Favorite_Key(qx::Favorite_Report_Key(2), "Monthly Report"));
    ASSERT_TRUE(qx::Write_Favorite_Key(qx::Favorite_Caption_Key(2), "\"Month\""));
    ASSERT_TRUE(qx::Write_Favorite_Key(qx::Favorite_Report_Key(6), ""));
    EXPECT_EQ(qx::Read_Favorite_Key("Favorite2Report"), "Monthly Report");
    EXPECT_EQ(qx::Read_Favorite_Key("Favorite2Caption"), "\"Month\"");
    EXPECT_EQ(qx::Read_Favorite_Key("Favorite4Report"), "");
    EXPECT_EQ(qx::Favorite_Slot_Of("Monthly Report"), 2);
    ASSERT_TRUE(qx::Delete_Favorite_Key("Favorite2Report"));
    // Deleting the Report key of slot 2 keeps its Caption key; Read_Favorites gives "key=value"
    // lines in file order.
    EXPECT_EQ(qx::Read_Favorites(), (Items{"Favorite2Caption=\"Month\"", "Favorite6Report="}));
}

TEST_F(ReportStore, ANewInstallationHasTheTwoReportsTheReporterStartsWith)
{
    // Reads the file shipped in the source tree, so QX_SOURCE_DIR must be set for this test.
    qx::installation().LineReports_Ini =
        std::string(std::getenv("QX_SOURCE_DIR")) + "/data/root/Settings/LineReports.ini";
    EXPECT_EQ(qx::Read_Report_List(), (Items{"Standard Report", "Monthly Report"}));
    for (const char* name : {"Standard Report", "Monthly Report"}) {
        ASSERT_TRUE(qx::Report_Exists(name)) << name;
        const ReportDefinition r = qx::Read_Report_Definition(name);
        EXPECT_FALSE(r.columns.empty()) << name;
        for (const std::string& column : r.columns) {
            qx::JournalField field;
            // Every column of both reports must name a journal field.
            EXPECT_TRUE(qx::find_journal_field(column, field)) << name << ": " << column;
        }
    }
    // Chooses the Monthly Report section for Read_Date_Filter, which is expected to give the month
    // period.
    qx::Report_Exists("Monthly Report");
    EXPECT_EQ(qx::Read_Date_Filter(), qx::kPeriodMonth);
}
