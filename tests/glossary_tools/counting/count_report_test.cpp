/*
 * Tests how a count report is built. Fix_Placeholder_Marks first moves a # that an editor left
 * before RTF control words to just in front of the word it marks. Fill_Report_Placeholders then
 * replaces each #name with its ReportFields value as escaped RTF text, or with spaces when that
 * report flag is off. Make_Report_Fields formats the fields from the options page, totals, cost
 * and a single clock reading under the user's locale, and Build_Journal_Line joins eleven of them
 * with tabs. Build_Count_Report ties these steps to the template selected on the options page.
 */
#include "glossary_tools/counting/count_report.h"

#include "glossary_tools/counting/count_fixture.h"

#include <gtest/gtest.h>

using namespace qx;
using qxtest::CountFixture;

namespace {

class CountReportTest : public CountFixture {
protected:
    // Fixed field values, so each expected output can be read straight from its case.
    static ReportFields fields()
    {
        ReportFields f;
        f.company = "Typing Co";
        f.typist = "Ann";
        f.client = "Acme";
        f.document = "Minutes";
        f.date = "1/31/2009";
        f.time = "2:05:09 PM";
        f.date_time = "1/31/2009 2:05:09 PM";
        f.lines = "37";
        f.words = "250";
        f.characters = "1500";
        f.cost = "$3.70";
        f.unit = "$0.1000";
        return f;
    }
    // Runs the two steps in the order a report needs them: marks are fixed before placeholders are
    // filled.
    static std::string filled(std::string text, const ReportFlags& flags = ReportFlags{},
                              const ReportFields& values = fields())
    {
        Fix_Placeholder_Marks(text);
        Fill_Report_Placeholders(text, values, flags);
        return text;
    }
};

TEST_F(CountReportTest, PlaceholdersAreFilledInTableOrderAtMostFiveEach)
{
    const struct {
        const char* what;
        const char* text;
        const char* expected;
    } cases[] = {
        {"#datetime is not #date and a word", "{\\rtf1 #datetime|#date|#time}",
         "{\\rtf1 1/31/2009 2:05:09 PM|1/31/2009|2:05:09 PM}"},
        {"a capital first letter", "#Client #client #CLIENT", "Acme Acme #CLIENT"},
        {"six #lines", "#lines #lines #lines #lines #lines #lines", "37 37 37 37 37 #lines"},
        {"lower case first, then capitals", "#Doc #doc", "Minutes Minutes"},
        {"every field", "#company/#typist/#client/#doc/#words/#chars/#cost/#unit",
         "Typing Co/Ann/Acme/Minutes/250/1500/$3.70/$0.1000"},
        {"a mark the editor saved before \\b", "{\\rtf1 #\\b company\\b0}", "{\\rtf1 \\b Typing Co\\b0}"},
        {"a mark before two control words", "#\\b\\i lines", "\\b\\i 37"},
        {"no placeholder", "{\\rtf1 # and #x}", "{\\rtf1 # and #x}"},
    };
    // #datetime is matched before #date, so the longer name wins. A placeholder matches in lower
    // case or with just its first letter capital, so #CLIENT stays. Each is filled at most five
    // times, which is why the sixth #lines remains.
    for (const auto& c : cases)
        EXPECT_EQ(filled(c.text), c.expected) << c.what;
}

TEST_F(CountReportTest, AFlagThatIsOffLeavesSpacesOfThePlaceholdersLength)
{
    ReportFlags no_cost;
    no_cost.flags[kReportCost] = false;
    // A placeholder that is switched off becomes one space per character of its name, and the cost
    // flag clears #unit as well: both five-character names become five spaces.
    EXPECT_EQ(filled("[#cost][#unit][#lines]", no_cost), "[     ][     ][37]");
    ReportFlags no_date;
    no_date.flags[kReportDate] = false;
    // #datetime is nine characters, so it becomes nine spaces; the date flag blanks #datetime and
    // #date but leaves #time.
    EXPECT_EQ(filled("[#datetime][#date][#time]", no_date), "[         ][     ][2:05:09 PM]");
    ReportFlags no_time;
    no_time.flags[kReportTime] = false;
    // With time off, #datetime is blanked too, while #Date is still filled.
    EXPECT_EQ(filled("[#datetime][#Date]", no_time), "[         ][1/31/2009]");
}

TEST_F(CountReportTest, ValuesGoInAsRtfTextAndAreNeverTakenForPlaceholders)
{
    ReportFields f = fields();
    f.client = "A{B}\\C";
    f.company = "Caf\xE9 #lines";
    // Braces and backslashes gain a backslash, and a byte above 0x7F becomes \' followed by two
    // hex digits. The #lines inside the company value is left alone because inserted values are
    // never searched again.
    EXPECT_EQ(filled("#client|#company|#lines", ReportFlags{}, f), "A\\{B\\}\\\\C|Caf\\'e9 #lines|37");
    // Nor does a value joined to the template's text after it make one.
    f.client = "#li";
    EXPECT_EQ(filled("#clientnes", ReportFlags{}, f), "#lines");
}

TEST_F(CountReportTest, AMarkMovesBehindAControlWordOnlyWhenItsSpaceIsNear)
{
    const struct {
        const char* text;
        const char* fixed;
    } cases[] = {
        {"#\\b company", "\\b #company"},
        {"x#\\fs20 doc #\\i lines", "x\\fs20 #doc \\i #lines"},
        {"#\\abcdefghijklm x", "\\abcdefghijklm #x"},   // the space 15 characters after the "#"
        {"#\\abcdefghijklmn x", "#\\abcdefghijklmn x"},  // 16: too far
        {"# \\b x", "# \\b x"},
        {"#\\b", "#\\b"},
        {"##\\b x", "#\\b #x"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        Fix_Placeholder_Marks(text);
        EXPECT_EQ(text, c.fixed) << c.text;
    }
}

TEST_F(CountReportTest, TheJournalLineHoldsElevenFieldsWhateverTheyContain)
{
    ReportFields f = fields();
    EXPECT_EQ(Build_Journal_Line(f),
              "Acme\tMinutes\t1/31/2009\t2:05:09 PM\t$3.70\t$0.1000\t37\t250\t1500\tAnn\tTyping Co\t");
    // A tab, CR or LF inside a value becomes a space, so a value cannot add fields or lines; an
    // empty value still keeps its tab.
    f.client = "Acme\tEast";
    f.document = "Two\r\nlines";
    f.company = "";
    EXPECT_EQ(Build_Journal_Line(f),
              "Acme East\tTwo  lines\t1/31/2009\t2:05:09 PM\t$3.70\t$0.1000\t37\t250\t1500\tAnn\t\t");
}

TEST_F(CountReportTest, FieldsTakeTheUsersFormatsAndOneMomentOfTheClock)
{
    ReportOptionsPage page;
    page.client = ChoiceList{{"Acme", "Beta"}, 1, true};
    CountTotals totals;
    totals.text.words = 250;
    totals.characters = 1500;
    totals.gross_lines = 37;
    plat::LocaleFormats formats;
    formats.short_date = "dd.MM.yyyy";
    formats.time = "HH:mm:ss";
    formats.currency_symbol = "\x80";
    formats.decimal_separator = ',';
    formats.thousands_separator = '.';
    formats.currency_positive_layout = 3;
    // This locale gives a day-first dotted date, a 24-hour time, a comma decimal and the currency
    // symbol after the amount with a space.
    plat::set_locale_formats(formats);
    // The amounts carry four decimal places: 12345678 * 10000 + 5000 is 12,345,678.5, and 1000 is
    // 0.1 per unit, shown as 0,1000.
    const CountCost cost{static_cast<__int128>(12345678) * 10000 + 5000, 1000};
    ReportFields f = Make_Report_Fields(page, "Minutes", totals, CountOptions{}, cost, {2009, 1, 31, 0, 0, 0});
    // Selected index 1 picks Beta, and a company list left unset gives an empty company.
    EXPECT_EQ(f.client, "Beta");
    EXPECT_EQ(f.company, "");
    EXPECT_EQ(f.date, "31.01.2009");
    EXPECT_EQ(f.time, "00:00:00");
    EXPECT_EQ(f.date_time, "31.01.2009") << "no time at exactly midnight";
    EXPECT_EQ(f.lines, "37");
    EXPECT_EQ(f.cost, "12.345.678,50 \x80") << "every digit kept";
    EXPECT_EQ(f.unit, "0,1000 \x80");
    // One second past midnight, the time joins date_time.
    f = Make_Report_Fields(page, "Minutes", totals, CountOptions{}, cost, {2009, 1, 31, 0, 0, 1});
    EXPECT_EQ(f.date_time, "31.01.2009 00:00:01");
}

TEST_F(CountReportTest, AMissingTemplateKeepsTheReportButTheJournalLineIsMade)
{
    Load_Count_Paths();
    log_write("Standard.rtf", "{\\rtf1 #Doc: #lines lines\\par\n}");
    ReportOptionsPage page;
    page.templates = ChoiceList{{"Gone.rtf", "Standard.rtf"}, 0, true};
    count_config().prices.line = 1000;
    Set_Gross_Lines(12);  // 65 characters a line under AAMT: 780 characters, 156 words
    CountReport report;
    report.document_name = "Minutes";
    report.report_rtf = "earlier";
    // Template 0 is missing, so the call returns false and the earlier RTF is kept. The journal
    // line is still built, with empty client, typist and company.
    EXPECT_FALSE(Build_Count_Report(page, report));
    EXPECT_EQ(report.report_rtf, "earlier");
    EXPECT_EQ(report.journal_line, "\tMinutes\t1/31/2009\t2:05:09 PM\t$1.20\t$0.1000\t12\t156\t780\t\t\t")
        << "12 gross lines at 0.10 a line";

    // Selecting the template written above lets the fill succeed, with #Doc taking the document
    // name.
    page.templates.selected = 1;
    EXPECT_TRUE(Build_Count_Report(page, report));
    EXPECT_EQ(report.report_rtf, "{\\rtf1 Minutes: 12 lines\\par\r\n}") << "the template's line ends as CR LF";
}

}  // namespace
