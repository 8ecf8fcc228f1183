/*
 * Checks the HTML report writer against reference pages, and checks its column fitting, its width
 * callback to the preview, an empty view, a write to a path that does not exist and reading the
 * stored preview settings. The HtmlReport fixture gives each test a three-record journal whose
 * fields hold markup, an ampersand, a Latin-1 byte and blanks. Its layout has six columns, three
 * totals, and a title, header and footer that need escaping. Reference pages are read from
 * tests/data/reporter in the folder named by QX_SOURCE_DIR, so that variable must be set.
 */
#include "reporter/journal/journal_fixture.h"

#include "core/install/environment.h"
#include "reporter/report/html_report.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

using qx::HtmlStyle;
using qx::Report_Column;
using qx::Report_Columns;

namespace {

// Splits only on CRLF. A final CRLF adds no empty line, because the loop stops once start reaches
// the end, and empty text gives no lines at all.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string expected_file(const std::string& name)
{
    return qxtest::read_file(std::string(std::getenv("QX_SOURCE_DIR")) + "/tests/data/reporter/" + name);
}

class HtmlReport : public qxtest::ReporterTest {
protected:
    void SetUp() override
    {
        ReporterTest::SetUp();
        journal.Load_Journal_Bytes(
            "Acme\tMinutes.doc\t3/4/2009\t9:15:00 AM\t$3.70\t$0.1000\t37\t250\t1400\tAnn\tNorth Ltd\tm.rtf\r\n"
            "<b>A & B</b>\tCaf\xE9 menu.doc\t3/5/2009\t2:00:00 PM\t$1,234.50\t$0.2500\t5000\t9000\t50000\tBob\t"
            "South\tc.rtf\r\n"
            "Beta\t \t3/6/2009\t\t\t\t0\t0\t0\tCy\tWest\t\r\n");
        layout.columns = {"Client", "Doc", "Date", "Lines", "Cost", "Unit"};
        layout.headers = {"Client <name>", "Document", "Date", "Time", "Cost", "Unit Price",
                          "Lines", "Words", "Chars", "Typist", "Company", "Report"};
        layout.totals = {"Lines", "Cost", "Unit"};
        layout.title = "Line <i>Count</i>";
        layout.header = "North & South";
        layout.footer = "Thanks \xB6";
    }

    qx::JournalData journal;
    qx::ReportLayout layout;
    qx::PreviewSettings settings;
};

}  // namespace

TEST_F(HtmlReport, BothStylesAreWrittenLineForLine)
{
    struct Case {
        HtmlStyle style;
        int limit;
        const char* expected;
    } cases[] = {
        {HtmlStyle::StyleSheet, 100, "report_html4.htm"},
        {HtmlStyle::Attributes, 40, "report_html3.htm"},
    };
    // Each style is written with its own width limit and then compared three ways: line by line to
    // name the first line that differs, then by line count, then as whole text. The whole-text
    // check also catches what lines_of hides, such as a trailing CRLF.
    for (const Case& c : cases) {
        qxtest::TempDir dir;
        const std::string path = dir.file("report.htm");
        ASSERT_TRUE(qx::Build_Html_Report(path, c.style, journal, layout, settings, c.limit)) << c.expected;
        const std::string written = qxtest::read_file(path);
        const std::vector<std::string> got = lines_of(written);
        const std::vector<std::string> want = lines_of(expected_file(c.expected));
        // An unread or empty reference would give the per-line loop nothing to compare.
        ASSERT_FALSE(want.empty()) << c.expected;
        for (std::size_t i = 0; i < want.size() && i < got.size(); ++i)
            EXPECT_EQ(got[i], want[i]) << c.expected << " line " << i + 1;
        EXPECT_EQ(got.size(), want.size()) << c.expected;
        EXPECT_EQ(written, expected_file(c.expected)) << c.expected;
    }
}

// Fit_Width narrows Doc, Report, Company and Client to 10 in that order and stops once the sum
// fits. In the first case the sum is 120 against a limit of 100, so Doc goes from 35 to 10 and the
// sum becomes 95. A column already at 10 or under keeps its width but is still marked, as Client 8
// and Doc 5 show. over_width is 0 once the sum fits and otherwise the sum reached (38, or 13 with
// a limit of 0), while width_total keeps the sum from before fitting.
TEST(ReportColumns, FittingCutsDocReportCompanyAndClientInTurn)
{
    struct Width {
        const char* name;
        int width;
    };
    struct Case {
        const char* what;
        std::vector<Width> widths;
        int limit;
        std::vector<int> fitted;
        std::vector<bool> truncated;
        int over_width;
    } cases[] = {
        {"one cut is enough",
         {{"Client", 20}, {"Doc", 35}, {"Date", 10}, {"Lines", 10}, {"Cost", 15}, {"Report", 30}},
         100,
         {20, 10, 10, 10, 15, 30},
         {false, true, false, false, false, false},
         0},
        {"still over after four cuts",
         {{"Client", 8}, {"Doc", 50}, {"Report", 50}, {"Company", 30}},
         30,
         {8, 10, 10, 10},
         {true, true, true, true},
         38},
        {"within the limit", {{"Client", 40}, {"Doc", 60}}, 100, {40, 60}, {false, false}, 0},
        {"nothing to cut", {{"Date", 8}, {"Lines", 5}}, 0, {8, 5}, {false, false}, 13},
        {"cut in order, Report before Company",
         {{"Company", 30}, {"Report", 30}, {"Doc", 5}},
         45,
         {30, 10, 5},
         {false, true, true},
         0},
    };
    for (const Case& c : cases) {
        Report_Columns columns;
        int total = 0;
        for (const Width& w : c.widths) {
            Report_Column column;
            column.name = w.name;
            column.width = w.width;
            columns.Add(column);
            total += w.width;
        }
        columns.Fit_Width(c.limit);
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_EQ(columns.columns()[i].width, c.fitted[i]) << c.what << ": " << c.widths[i].name;
            EXPECT_EQ(columns.columns()[i].truncated, c.truncated[i]) << c.what << ": " << c.widths[i].name;
        }
        EXPECT_EQ(columns.over_width(), c.over_width) << c.what;
        EXPECT_EQ(columns.width_total(), total) << c.what;
    }
}

TEST_F(HtmlReport, ThePreviewIsToldTheWidthsAfterFitting)
{
    qxtest::TempDir dir;
    std::vector<int> told;
    ASSERT_TRUE(qx::Build_Html4_Report(dir.file("r.htm"), journal, layout, settings, 40,
                                       [&](int current, int over, int total) { told = {current, over, total}; }));
    // After fitting against 40 the table still needs 49, so over equals current, and total is the
    // width before fitting.
    EXPECT_EQ(told, (std::vector<int>{49, 49, 54}));
}

TEST_F(HtmlReport, AnEmptyViewGivesCaptionsAndATotalsRow)
{
    // A filter built from this list leaves the view empty, yet the table still gets its captions
    // and a totals row.
    const qx::NameList nobody({}, {"Acme"});
    journal.Set_Filter({nullptr, &nobody, nullptr, nullptr});
    journal.Set_Filtered(true);
    qx::THtml_Table_Builder builder(journal, layout, settings, 100, HtmlStyle::StyleSheet);
    builder.Build();
    const std::vector<std::string>& lines = builder.lines();
    ASSERT_EQ(lines.size(), 2u + 11 + 2 + 6 + 8 + 6);
    EXPECT_EQ(lines[15], "<td class=\"tabletitle\" width=\"0\">Client &lt;name&gt;</td>");
    EXPECT_EQ(lines[21], "<tr>");
    EXPECT_EQ(lines[22], "<td class=\"rightitem\" nowrap>&nbsp;</td>");
    EXPECT_EQ(lines[25], "<td class=\"rightitem\" nowrap>0</td>");
    EXPECT_EQ(lines[26], "<td class=\"rightitem\" nowrap>$0.00</td>");
}

TEST_F(HtmlReport, AFailedWriteAnswersFalseAndLeavesNoFile)
{
    qxtest::TempDir dir;
    // The parent folder "missing" does not exist, and the builder neither creates it nor leaves
    // anything behind.
    EXPECT_FALSE(qx::Build_Html3_Report(dir.file("missing/r.htm"), journal, layout, settings, 100));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST_F(HtmlReport, PreviewSettingsAndTheExportLimitBeforeAnyPreview)
{
    qxtest::TempDir dir;
    qx::reset_installation();
    qx::installation().Reporter_Ini = dir.file("Reporter.ini");
    // An empty file, zero or blank values, and text that is not a number all leave the defaults of
    // 10, 14, Tahoma and 100. Only the third case's values take effect.
    struct Case {
        const char* browser;
        int table, title;
        const char* font;
        int limit;
    } cases[] = {
        {"", 10, 14, "Tahoma", 100},
        {"[BROWSER]\r\nTitleFontSize=0\r\nMaxCharacters=0\r\nReportFont=\r\n", 10, 14, "Tahoma", 100},
        {"[BROWSER]\r\nTableFontSize=12\r\nTitleFontSize=18\r\nReportFont=Verdana\r\nMaxCharacters=60\r\n", 12, 18,
         "Verdana", 60},
        {"[BROWSER]\r\nTableFontSize=big\r\nMaxCharacters=\r\n", 10, 14, "Tahoma", 100},
    };
    for (const Case& c : cases) {
        dir.write("Reporter.ini", c.browser);
        const qx::PreviewSettings s = qx::Read_Preview_Settings();
        EXPECT_EQ(s.table_font_size, c.table) << c.browser;
        EXPECT_EQ(s.title_font_size, c.title) << c.browser;
        EXPECT_EQ(s.report_font, c.font) << c.browser;
        // A negative argument asks for the stored MaxCharacters or its default, while a limit
        // taken from a preview passes through unchanged.
        EXPECT_EQ(qx::Export_Width_Limit(-1), c.limit) << c.browser;
        EXPECT_EQ(qx::Export_Width_Limit(35), 35) << "the limit a preview took counts";
    }
    // The stored limit keeps the export's columns whole, where a limit of 0 would cut all four.
    qx::THtml_Table_Builder builder(journal, layout, qx::Read_Preview_Settings(), qx::Export_Width_Limit(-1),
                                    HtmlStyle::Attributes);
    builder.Build();
    for (const Report_Column& column : builder.columns().columns())
        EXPECT_FALSE(column.truncated) << column.name;
    // Restores the default installation so that later tests do not read this temporary
    // Reporter.ini.
    qx::reset_installation();
}
