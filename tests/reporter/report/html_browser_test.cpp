// The report as a real browser reads it: Debian's chromium (headless) loads the written file and dumps the DOM
// it built, and the test reads back the table a person would see.
#include "reporter/journal/journal_fixture.h"

#include "reporter/report/html_report.h"
#include "support/temp_dir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <regex>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// Text of a cell as shown: entities decoded, the no-break space as a plain space, no markup left to decode.
std::string shown_text(const std::string& inner)
{
    // "&amp;" comes last so that a cell typed as "&lt;" (written "&amp;lt;") ends as "&lt;" and is
    // not decoded a second time into "<". Each search resumes one past the replaced text, so that
    // text is never searched again.
    std::string text = inner;
    const std::pair<const char*, const char*> entities[] = {
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    }
    return text;
}

// Every <tr> in the dump becomes a row of its cells' shown text, and the caption row is included
// because its cells are <td> too. [\s\S] lets a cell span line breaks, which '.' would not match,
// and the lazy match stops at the first closing tag. raw_cells collects each cell's undecoded
// inner HTML.
std::vector<Row> table_rows(const std::string& dom, std::vector<std::string>& raw_cells)
{
    std::vector<Row> rows;
    const std::regex row_pattern("<tr[^>]*>([\\s\\S]*?)</tr>");
    const std::regex cell_pattern("<td[^>]*>([\\s\\S]*?)</td>");
    for (std::sregex_iterator r(dom.begin(), dom.end(), row_pattern), end; r != end; ++r) {
        const std::string row_html = (*r)[1];
        Row row;
        // A default-built `end` is the end of any sregex_iterator, so the same `end` also closes
        // the cell loop.
        for (std::sregex_iterator c(row_html.begin(), row_html.end(), cell_pattern); c != end; ++c) {
            raw_cells.push_back((*c)[1]);
            row.push_back(shown_text((*c)[1]));
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(HtmlInABrowser, ChromiumShowsTheTableAsTyped)
{
    const QString chromium = QStandardPaths::findExecutable("chromium");
    ASSERT_FALSE(chromium.isEmpty()) << "Debian's chromium is needed (scripts/setup.sh installs it)";
    // The expected dates and thousands separators below rely on the formats this restores.
    plat::reset_locale_formats();

    qx::JournalData journal;
    journal.Load_Journal_Bytes(
        "Acme\tMinutes.doc\t3/4/2009\t9:15:00 AM\t$3.70\t$0.1000\t37\t250\t1400\tAnn\tNorth Ltd\tm.rtf\r\n"
        "<b>A & B</b>\tCaf\xE9 menu.doc\t3/5/2009\t2:00:00 PM\t$1,234.50\t$0.2500\t5000\t9000\t50000\tBob\tS\tc.rtf\r\n"
        "Caf\xE9 Rouge\t\"Quoted\" & <i>\t3/6/2009\t\t\t\t0\t0\t0\tCy\tWest\t\r\n");
    qx::ReportLayout layout;
    layout.columns = {"Client", "Doc", "Date", "Lines", "Cost"};
    layout.headers = {"Client <name>", "Document", "Date", "Time", "Cost & fee", "Unit",
                      "Lines", "Words", "Chars", "Typist", "Company", "Report"};
    layout.totals = {"Lines", "Cost"};
    layout.title = "Line Count";

    qxtest::TempDir dir;
    const std::string page = dir.file("report.htm");
    ASSERT_TRUE(qx::Build_Html4_Report(page, journal, layout, qx::PreviewSettings{}, 100));

    QProcess browser;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the profile folder both point into the temporary directory, so the browser writes
    // its state there.
    env.insert("HOME", QString::fromStdString(dir.str()));
    browser.setProcessEnvironment(env);
    browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu",
                             QString::fromStdString("--user-data-dir=" + dir.file("profile")), "--dump-dom",
                             QString::fromStdString("file://" + page)});
    // waitForFinished counts milliseconds, so 300000 is five minutes.
    ASSERT_TRUE(browser.waitForFinished(300000)) << "chromium did not finish";
    ASSERT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
    const std::string dom = browser.readAllStandardOutput().toStdString();

    std::vector<std::string> raw_cells;
    const std::vector<Row> rows = table_rows(dom, raw_cells);
    // Only the layout's five columns appear, each headed by the `headers` entry for its field, so
    // Cost is headed "Cost & fee". The journal's one-byte character comes back in its UTF-8 form,
    // and a blank cost shows as a no-break space. The totals row sums Lines to 37 + 5000 + 0 =
    // 5,037 and Cost to 3.70 + 1,234.50 = 1,238.20.
    const std::vector<Row> expected = {
        {"Client <name>", "Document", "Date", "Lines", "Cost & fee"},
        {"Acme", "Minutes.doc", "3/4/2009", "37", "$3.70"},
        {"<b>A & B</b>", "Caf\xC3\xA9 menu.doc", "3/5/2009", "5,000", "$1,234.50"},
        {"Caf\xC3\xA9 Rouge", "\"Quoted\" & <i>", "3/6/2009", "0", " "},
        {" ", " ", " ", "5,037", "$1,238.20"},
    };
    EXPECT_EQ(rows, expected) << dom;
    // The DOM dump writes a text '<' as "&lt;", so a '<' left in a cell's raw HTML can only be a
    // tag. Typed markup must therefore come through as text.
    for (const std::string& cell : raw_cells)
        EXPECT_EQ(cell.find('<'), std::string::npos) << "an element inside a cell: " << cell;
    EXPECT_EQ(dom.find("<b>"), std::string::npos);
    EXPECT_EQ(dom.find("<i>"), std::string::npos);
}
