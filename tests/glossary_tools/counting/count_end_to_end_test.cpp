// A whole count as the statistics window runs it, on a test installation: the configuration and names lists
// read, a document taken from the clipboard and counted, the report built from a template, the log saved and
// the journal line appended.
#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_document.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/counting/count_log.h"
#include "glossary_tools/counting/count_report.h"
#include "platform/richtext/rtf_reader.h"

#include "glossary_tools/counting/count_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace qx;
using qxtest::CountFixture;
using qxtest::read_file;

namespace {

class CountEndToEndTest : public CountFixture {};

// A two-page letter with a footer, bold and italic words, a tab and a change of font.
const char* const kClientRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}\r\n"
    "{\\footer\\pard\\plain\\f0 Confidential\\par}\r\n"
    "\\pard\\plain\\f0 Hello, world.\\par\r\n"
    "\\pard\\plain\\f0\\b Minutes\\b0  of the \\i March\\i0  meeting.\\tab Done.\\par\r\n"
    "\\page\\pard\\plain\\f1 Second page, year-old notes.\\par}\r\n";

const char* const kTemplate =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n"
    "\\pard\\plain #\\b client\\b0  - #doc\\par\r\n"
    "Lines: #lines (#words words, #chars characters)\\par\r\n"
    "Cost: #cost at #unit a line\\par\r\n"
    "#datetime\\par\r\n"
    "}\r\n";

TEST_F(CountEndToEndTest, ADocumentOnTheClipboardIsCountedReportedLoggedAndJournalled)
{
    // ClientName is written in lower case here, yet the report and journal show Beta Labs, the
    // spelling of the $Client.txt entry.
    stats("[Config Section]\r\nConfig name=Office\r\n"
          "[Office]\r\nLineLength=60\r\nLineCost=0.85\r\nClientName=beta labs\r\nTypistName=Ann\r\n");
    // Each $ file in the Log folder holds one entry per CR LF line: clients, companies, typists,
    // templates and configurations.
    log_write("$Client.txt", "Acme Hospital\r\nBeta Labs\r\n");
    log_write("$Company.txt", "Typing Co\r\n");
    log_write("$Typist.txt", "Bob\r\nAnn\r\n");
    log_write("$Template.txt", "Report.rtf\r\n");
    log_write("$config.txt", "base\r\nOffice\r\n");
    log_write("Report.rtf", kTemplate);
    plat::set_clipboard_snapshot({{plat::CF_TEXT, "the client's text"},
                                  {plat::register_clipboard_format(plat::kRichTextFormatName), kClientRtf}});

    // The window opens: configuration, options and lists.
    Load_Count_Paths();
    Read_Count_Options();
    ReportOptionsPage page;
    Read_Report_Options(page);
    // Config name picks Office even though base comes first in $config.txt.
    EXPECT_EQ(*page.configs.selection(), "Office");

    // The document and its count.
    CountTexts texts;
    ASSERT_TRUE(Get_Clipboard_Document(true, texts));
    EXPECT_EQ(plat::clipboard_snapshot().at(plat::CF_TEXT), "the client's text") << "only read";
    // The footer group gives no plain text; it is counted separately below.
    EXPECT_EQ(texts.plain, "Hello, world.\r\nMinutes of the March meeting.\tDone.\r\nSecond page, year-old notes.");
    ASSERT_TRUE(Calculate_Counts(texts));
    const CountTotals& t = count_totals();
    // year-old is one word, because the hyphen counts as alphanumeric as the engine test shows, so
    // the 12 words are Hello, world, Minutes, of, the, March, meeting, Done, Second, page,
    // year-old and notes.
    EXPECT_EQ(t.alphanumerics(), 61);
    EXPECT_EQ(t.symbols(), 6);
    EXPECT_EQ(t.spaces(), 8);
    EXPECT_EQ(t.words(), 12);
    EXPECT_EQ(t.hard_returns, 2);
    EXPECT_EQ(t.tabs, 1);
    EXPECT_EQ(t.bullets, 0);
    // The two pages come from the single \page in the client RTF.
    EXPECT_EQ(t.pages, 2);
    EXPECT_EQ(t.indents, 0);
    // \b and \i appear once each, and the \f1 after \plain is the single font change.
    EXPECT_EQ(t.bold_total, 2);
    EXPECT_EQ(t.font_changes, 1);
    // These are the 80 bytes of plain text less the 2 hard returns.
    EXPECT_EQ(t.characters, 78);
    // These are the 12 letters of Confidential.
    EXPECT_EQ(t.footer_characters, 12);
    EXPECT_EQ(t.footer_words(), 1);
    // 61 + 6 + 8 + 2 returns + 2 pages + 1 tab + 2 x 2 emphasis + 1 font change = 85, and the footer on both
    // pages 24: 109 characters are 1 line of 60 and 49 more, above half a line.
    EXPECT_EQ(Counted_Characters(t, count_config().options), 85);
    EXPECT_EQ(Count_Lines(), 2);
    const CountCost cost = Compute_Count_Cost();
    // Two lines at a LineCost of 0.85, which is 8500 in ten-thousandths, give 2 x 8500 = 17000,
    // shown as $1.70.
    EXPECT_TRUE(cost.cost == 17000);
    EXPECT_EQ(cost.unit, 8500);

    // The report and the log.
    CountReport report;
    report.document_name = "Minutes of March.doc";
    // Each # word in the template is replaced: #client by the list's spelling, #cost and #unit in
    // US currency with two and four decimals, and #datetime from the fixture's local clock.
    ASSERT_TRUE(Build_Count_Report(page, report));
    const std::string expected_report =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\r\n"
        "\\pard\\plain \\b Beta Labs\\b0  - Minutes of March.doc\\par\r\n"
        "Lines: 2 (12 words, 78 characters)\\par\r\n"
        "Cost: $1.70 at $0.8500 a line\\par\r\n"
        "1/31/2009 2:05:09 PM\\par\r\n"
        "}\r\n";
    EXPECT_EQ(report.report_rtf, expected_report);
    ASSERT_TRUE(Save_Count_Log(report));
    // The log is saved twice so that the second save must leave the first file in place.
    ASSERT_TRUE(Save_Count_Log(report));
    EXPECT_EQ(read_file(log_file("logs/2009-01-31 Minutes of March.rtf")), expected_report);
    // The second save of the same name on the same day gets -1 before the extension, and the .doc
    // of the document name is dropped from the file name.
    EXPECT_EQ(read_file(log_file("logs/2009-01-31 Minutes of March-1.rtf")), expected_report);
    const std::string fields =
        "Beta Labs\tMinutes of March.doc\t1/31/2009\t2:05:09 PM\t$1.70\t$0.8500\t2\t12\t78\tAnn\tTyping Co\t";
    // The header line is written once, and each save appends one tab-separated line whose last
    // field is the log's file name.
    EXPECT_EQ(read_file(log_file("Journal.txt")),
              "#client\t#doc\t#date\t#time\t#cost\t#unit\t#lines\t#words\t#chars\t#typist\t#company\t#report\r\n" +
                  fields + "2009-01-31 Minutes of March.rtf\r\n" + fields + "2009-01-31 Minutes of March-1.rtf\r\n");
    // Each save shows one confirmation box, which gives the full path of the log.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "The count Log has been saved as the file:\r\n" +
                                   log_file("logs/2009-01-31 Minutes of March.rtf"));
}

// What a new installation is given counts with the base configuration and reports through its template.
TEST_F(CountEndToEndTest, TheShippedConfigurationListsAndTemplateMakeAReport)
{
    // The shipped data is read from the source tree, so this test needs QX_SOURCE_DIR set.
    const char* source = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path root = std::filesystem::path(source) / "data/root";
    // This overwrites the empty Stats.ini that the fixture made; the Log folder, with its lists
    // and templates, is copied whole.
    std::filesystem::copy(root / "Settings/Stats.ini", dir.file("Settings/Stats.ini"),
                          std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy(root / "Log", dir.file("Log"),
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);

    Load_Count_Paths();
    EXPECT_EQ(count_config().Count_Config, "base");
    Read_Count_Options();
    EXPECT_EQ(count_config().options.line_length, 65);
    ReportOptionsPage page;
    Read_Report_Options(page);
    EXPECT_EQ(page.method, CostMethod::PerLine);
    EXPECT_EQ(page.prices, (std::array<std::string, 3>{"0.10", "1.00", "2.00"}));
    ASSERT_NE(page.templates.selection(), nullptr);
    ASSERT_NE(page.configs.selection(), nullptr);
    EXPECT_EQ(*page.configs.selection(), "base");

    // Default options and a gross count of 10 lines keep the figures apart from any document: 10
    // lines at the shipped per-line price of 0.10 give $1.00.
    count_config().options = CountOptions{};
    Set_Gross_Lines(10);
    CountReport report;
    report.document_name = "Letter";
    ASSERT_TRUE(Build_Count_Report(page, report));
    // With no # left, every placeholder in the shipped template has been given a value.
    EXPECT_EQ(report.report_rtf.find('#'), std::string::npos) << report.report_rtf;
    EXPECT_NE(report.report_rtf.find("Lines:\\tab 10\\par"), std::string::npos);
    EXPECT_NE(report.report_rtf.find("Cost:\\tab $1.00\\par"), std::string::npos);
    const std::string plain = plat::rtf_to_plain_text(report.report_rtf);
    EXPECT_NE(plain.find("Document:\tLetter"), std::string::npos) << plain;
}

}  // namespace
