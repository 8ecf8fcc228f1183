/*
 * Tests the counting configuration kept in a profile file. The fixture's stats() writes the
 * profile text, and Load_Count_Paths then reads the current config name; the Read_, Write_, Show_
 * and Save_ functions work on the section of that name. The client, company, typist, template and
 * config lists live in their own files, written with log_write, and are loaded into ChoiceList
 * combos. Each test calls Load_Count_Paths after stats() and before reading, so the reads see the
 * new text. Bad or missing values fall back to defaults, and error boxes are checked through the
 * scripted message-box list.
 */
#include "glossary_tools/counting/count_config.h"

#include "glossary_tools/counting/count_fixture.h"
#include "platform/settings/profile.h"

#include <gtest/gtest.h>

using namespace qx;
using qxtest::CountFixture;

namespace {

class CountConfigTest : public CountFixture {
protected:
    // "###" is the default, so a test can tell a missing key from one that is present but empty.
    std::string key(const std::string& section, const std::string& name)
    {
        return plat::get_profile_string(count_config().Stats_Ini, section, name, "###");
    }
    // The client list is out of letter order and mixes case, so sorting shows. The config list
    // lacks "Day", so that name falls back to the first entry. Standard.rtf is written so that its
    // template entry has a file and stays in the list.
    void names_lists()
    {
        log_write("$Client.txt", "Zeta Clinic\r\nacme Hospital\r\nBeta Labs\r\n");
        log_write("$Company.txt", "Typing Co\r\n");
        log_write("$Typist.txt", "Ann\r\nBob\r\n");
        log_write("$Template.txt", "Standard.rtf\r\n");
        log_write("Standard.rtf", "{\\rtf1 #lines}");
        log_write("$config.txt", "base\r\nNight\r\n");
    }
};

// The [Day] section exists but holds no keys, so every value comes from its default.
TEST_F(CountConfigTest, AnEmptySectionReadsAsEveryFlagOnLineLength65PerLineAtTenCentsAndTheFirstEntries)
{
    stats("[Config Section]\r\nConfig name=Day\r\n[Day]\r\n");
    names_lists();
    Load_Count_Paths();
    EXPECT_EQ(count_config().Count_Config, "Day");
    Read_Count_Options();
    for (int f = 0; f < kCountFlagTotal; ++f)
        EXPECT_TRUE(count_config().options.flags[f]) << kCountFlagKeys[f];
    EXPECT_EQ(count_config().options.line_length, 65);

    ReportOptionsPage page;
    // The include flags are cleared first, so the loop proves Read_Report_Options sets each one
    // rather than leaving it as it was.
    page.include.fill(false);
    Read_Report_Options(page);
    for (int f = 0; f < kReportFlagTotal; ++f)
        EXPECT_TRUE(page.include[f]) << kReportFlagKeys[f];
    EXPECT_EQ(page.method, CostMethod::PerLine);
    EXPECT_EQ(page.prices, (std::array<std::string, 3>{"0.10", "1.00", "2.00"}));
    // Prices are kept as scaled integers: the line price "0.10" at four decimals is 1000, the word
    // price "1.00" at three is 1000, and the character price "2.00" at three is 2000.
    EXPECT_EQ(count_config().prices.line, 1000);
    EXPECT_EQ(count_config().prices.word, 1000);
    EXPECT_EQ(count_config().prices.chr, 2000);
    // The combos are sorted, so the first entry is the first in letter order.
    EXPECT_EQ(page.client.items, (std::vector<std::string>{"acme Hospital", "Beta Labs", "Zeta Clinic"}));
    ASSERT_NE(page.client.selection(), nullptr);
    EXPECT_EQ(*page.client.selection(), "acme Hospital");
    EXPECT_EQ(*page.company.selection(), "Typing Co");
    EXPECT_EQ(*page.typist.selection(), "Ann");
    EXPECT_EQ(*page.templates.selection(), "Standard.rtf");
    ASSERT_NE(page.configs.selection(), nullptr);
    EXPECT_EQ(*page.configs.selection(), "base") << "\"Day\" is not in the list: its first entry";
}

// An absent section and an empty value both give "base", and loading writes "base" back. Writing
// an empty name stores "base" too.
TEST_F(CountConfigTest, AMissingOrEmptyConfigNameIsBaseAndIsWrittenBack)
{
    for (const char* text : {"", "[Config Section]\r\nConfig name=\r\n"}) {
        stats(text);
        Load_Count_Paths();
        EXPECT_EQ(count_config().Count_Config, "base");
        EXPECT_EQ(key("Config Section", "Config name"), "base");
    }
    Write_Count_Config_Name("");
    EXPECT_EQ(key("Config Section", "Config name"), "base");
    Write_Count_Config_Name("Night");
    EXPECT_EQ(key("Config Section", "Config name"), "Night");
}

// The value is read as its leading integer, so "70 chars" gives 70; anything not a number or
// outside 25 to 100 gives 65. Writing 101 stores 65.
TEST_F(CountConfigTest, LineLengthOutside25To100ReadsAndIsWrittenAs65)
{
    const struct {
        const char* value;
        int read;
    } cases[] = {{"24", 65}, {"25", 25}, {"100", 100}, {"101", 65}, {"abc", 65}, {"-30", 65}, {"70 chars", 70}};
    for (const auto& c : cases) {
        stats(std::string("[Config Section]\r\nConfig name=base\r\n[base]\r\nLineLength=") + c.value + "\r\n");
        Load_Count_Paths();
        EXPECT_EQ(Read_Line_Length(), c.read) << c.value;
    }
    Write_Line_Length(101);
    EXPECT_EQ(key("base", "LineLength"), "65");
    Write_Line_Length(100);
    EXPECT_EQ(key("base", "LineLength"), "100");
}

// "Yes" is true because it starts with an upper-case Y, while "y" is false. In the last case the
// Symbols key is absent, which reads as Y.
TEST_F(CountConfigTest, OnlyAnUpperCaseYIsTrueAndAnEmptyValueIsY)
{
    const struct {
        const char* line;
        bool flag;
    } cases[] = {{"Symbols=y", false}, {"Symbols=Yes", true}, {"Symbols=", true},
                 {"Symbols=N", false}, {"Symbols=no", false}, {"Spaces=N", true}};
    for (const auto& c : cases) {
        stats(std::string("[Config Section]\r\nConfig name=base\r\n[base]\r\n") + c.line + "\r\n");
        Load_Count_Paths();
        // The flag starts opposite to the expected value, so the test proves the read overwrites
        // it.
        bool flag = !c.flag;
        Read_Count_YN("Symbols", flag);
        EXPECT_EQ(flag, c.flag) << c.line;
    }
    Write_Count_YN("Symbols", false);
    EXPECT_EQ(key("base", "Symbols"), "N");
}

// A missing key reads as Y, so the method is the first of PerLine, PerWord and PerChar that reads
// Y; when all are N it is None.
TEST_F(CountConfigTest, ThePricingMethodIsTheFirstKeySetInLineWordCharOrder)
{
    const struct {
        const char* keys;
        CostMethod method;
    } cases[] = {
        {"", CostMethod::PerLine},
        {"PerLine=N\r\n", CostMethod::PerWord},
        {"PerLine=N\r\nPerWord=N\r\n", CostMethod::PerChar},
        {"PerLine=N\r\nPerWord=N\r\nPerChar=N\r\n", CostMethod::None},
        {"PerLine=N\r\nPerWord=N\r\nPerChar=Y\r\n", CostMethod::PerChar},
        {"PerLine=Y\r\nPerWord=Y\r\nPerChar=Y\r\n", CostMethod::PerLine},
    };
    for (const auto& c : cases) {
        stats(std::string("[Config Section]\r\nConfig name=base\r\n[base]\r\n") + c.keys);
        Load_Count_Paths();
        Read_Unit_Cost_Method();
        EXPECT_EQ(count_config().method, c.method) << c.keys;
    }
}

// The value is the text times ten to the power of decimals, with the extra digits truncated:
// "0.12345" at 4 gives 1234, and "-1.9999" at 3 gives -1999. Blanks around the text and a leading
// sign are accepted. A second separator, a currency sign, the other separator or a lone separator
// fails. "9999999999" at 4 needs 64 bits.
TEST_F(CountConfigTest, PriceTextsAreReadToTheirDecimalsTruncatedWithTheUsersSeparator)
{
    const struct {
        const char* text;
        int decimals;
        char separator;
        bool ok;
        std::int64_t value;
    } cases[] = {
        {"1.2345", 3, '.', true, 1234},   // a word price keeps thousandths
        {"0.12345", 4, '.', true, 1234},  // a line price keeps ten-thousandths, the rest dropped
        {"0.10", 4, '.', true, 1000},
        {"2", 3, '.', true, 2000},
        {" 1.5 ", 3, '.', true, 1500},
        {"-1.9999", 3, '.', true, -1999},
        {"+.5", 4, '.', true, 5000},
        {"1,25", 3, ',', true, 1250},
        {"1.25", 3, ',', false, 0},
        {"1.2.3", 3, '.', false, 0},
        {"$1.00", 3, '.', false, 0},
        {"abc", 3, '.', false, 0},
        {".", 3, '.', false, 0},
        {"9999999999", 4, '.', true, 99999999990000},
    };
    for (const auto& c : cases) {
        // The decimal separator comes from the platform's locale formats, set anew for each case.
        plat::LocaleFormats formats;
        formats.decimal_separator = c.separator;
        plat::set_locale_formats(formats);
        std::int64_t value = 0;
        EXPECT_EQ(Parse_Price_Text(c.text, c.decimals, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The empty LineCost is filled with "0.10" because the method is PerLine. "abc" and "0.0004" both
// read as zero, so both show empty; 0.0004 truncated to three decimals is 0.
TEST_F(CountConfigTest, ShowingPricesEmptiesThoseThatReadAsZeroAndFillsAMissingLinePriceUnderPerLine)
{
    stats("[Config Section]\r\nConfig name=base\r\n[base]\r\nLineCost=\r\nWordCost=abc\r\nCharCost=0.0004\r\n");
    Load_Count_Paths();
    Read_Unit_Cost_Method();
    ReportOptionsPage page;
    Show_Unit_Costs(page);
    EXPECT_EQ(page.prices, (std::array<std::string, 3>{"0.10", "", ""}));
    EXPECT_EQ(count_config().prices.chr, 0) << "0.0004 per 1000 characters is below a thousandth";
}

// The entry missing.rtf has no file, so it leaves both the combo and the list file, and
// TemplateName selects c.rtf. When every file is missing, the list stays whole in both places.
TEST_F(CountConfigTest, TemplatesWhoseFilesAreMissingLeaveTheListUnlessAllAreMissing)
{
    stats("[Config Section]\r\nConfig name=base\r\n[base]\r\nTemplateName=c.rtf\r\n");
    log_write("$Template.txt", "b.rtf\r\nmissing.rtf\r\nc.rtf\r\n");
    log_write("b.rtf", "{\\rtf1 b}");
    log_write("c.rtf", "{\\rtf1 c}");
    Load_Count_Paths();
    // The second field is the selected index, and -1 means nothing is selected.
    ChoiceList combo{{}, -1, true};
    Load_Names_List(combo, kTemplateList);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"b.rtf", "c.rtf"}));
    EXPECT_EQ(*combo.selection(), "c.rtf");
    EXPECT_EQ(qxtest::read_file(log_file("$Template.txt")), "b.rtf\r\nc.rtf\r\n");

    log_write("$Template.txt", "gone.rtf\r\nlost.rtf\r\n");
    ChoiceList all_missing{{}, -1, true};
    Load_Names_List(all_missing, kTemplateList);
    EXPECT_EQ(all_missing.items, (std::vector<std::string>{"gone.rtf", "lost.rtf"}));
    EXPECT_EQ(qxtest::read_file(log_file("$Template.txt")), "gone.rtf\r\nlost.rtf\r\n");
}

// The key is matched without case. A name that is unknown or absent selects the first entry in
// sorted order, "acme Hospital".
TEST_F(CountConfigTest, TheNameKeySelectsItsEntryWithoutCaseElseTheFirst)
{
    const struct {
        const char* client_name;
        const char* selected;
    } cases[] = {{"BETA LABS", "Beta Labs"}, {"Nobody", "acme Hospital"}, {nullptr, "acme Hospital"}};
    names_lists();
    for (const auto& c : cases) {
        std::string text = "[Config Section]\r\nConfig name=base\r\n[base]\r\n";
        if (c.client_name)
            text += std::string("ClientName=") + c.client_name + "\r\n";
        stats(text);
        Load_Count_Paths();
        ChoiceList combo{{}, -1, true};
        Load_Names_List(combo, kClientList);
        ASSERT_NE(combo.selection(), nullptr);
        EXPECT_EQ(*combo.selection(), c.selected) << (c.client_name ? c.client_name : "(none)");
    }
}

// The existing $Client.txt is rewritten with both items, and the selected "B" goes to its key.
// $Typist.txt did not exist, so it is still not created, though its key is written. With index -1
// the CompanyName key is never written, so it reads "###".
TEST_F(CountConfigTest, ListsAreSavedOnlyIntoFilesThatExistAndTheSelectionIntoItsKey)
{
    stats("[Config Section]\r\nConfig name=base\r\n[base]\r\n");
    log_write("$Client.txt", "A\r\n");
    Load_Count_Paths();
    ChoiceList clients{{"A", "B"}, 1, true};
    Save_Names_List(clients, kClientList);
    EXPECT_EQ(qxtest::read_file(log_file("$Client.txt")), "A\r\nB\r\n");
    EXPECT_EQ(key("base", "ClientName"), "B");

    ChoiceList typists{{"Ann"}, 0, true};
    Save_Names_List(typists, kTypistList);
    EXPECT_FALSE(std::filesystem::exists(log_file("$Typist.txt"))) << "the system never creates a list file";
    EXPECT_EQ(key("base", "TypistName"), "Ann");

    ChoiceList nothing_chosen{{"X"}, -1, true};
    Save_Names_List(nothing_chosen, kCompanyList);
    EXPECT_EQ(key("base", "CompanyName"), "###");
}

// The selected "Night" becomes current and is written to the key. The list file keeps both names.
TEST_F(CountConfigTest, SavingTheConfigListMakesTheSelectedNameCurrent)
{
    stats("[Config Section]\r\nConfig name=base\r\n");
    log_write("$config.txt", "base\r\n");
    Load_Count_Paths();
    ChoiceList configs{{"base", "Night"}, 1, true};
    Save_Config_List(configs);
    EXPECT_EQ(count_config().Count_Config, "Night");
    EXPECT_EQ(key("Config Section", "Config name"), "Night");
    EXPECT_EQ(qxtest::read_file(log_file("$config.txt")), "base\r\nNight\r\n");

    ChoiceList empty_name{{""}, 0, true};
    Save_Config_List(empty_name);
    EXPECT_EQ(count_config().Count_Config, "Night") << "an empty name changes nothing";

    // Deleting with an empty name is called before any section exists. Deleting "Night" removes
    // its section, so its keys read as missing.
    Delete_Count_Config("");
    stats(stats_text() + "[Night]\r\nSymbols=N\r\n");
    Delete_Count_Config("Night");
    EXPECT_EQ(key("Night", "Symbols"), "###");
}

// The fourteen keys are the ten flags, AAMT, CountLines, OncePerPage and LineLength, written in
// that fixed order. The Gross method is stored as AAMT=N and CountLines=N.
TEST_F(CountConfigTest, SavedOptionsWriteAllFourteenKeysAndReadBackTheSame)
{
    stats("[Config Section]\r\nConfig name=base\r\n");
    Load_Count_Paths();
    CountOptionsPage page;
    page.flags[kCountSpaces] = false;
    page.flags[kCountOncePerPage] = false;
    Select_Count_Method(page, CountMethod::Gross);
    page.line_length = "80";
    ASSERT_TRUE(Validate_Line_Length(page));
    Save_Count_Options(page);
    EXPECT_EQ(stats_text(),
              "[Config Section]\r\nConfig name=base\r\n[base]\r\nSymbols=Y\r\nSpaces=N\r\nTabs=Y\r\nReturns=Y\r\n"
              "Pages=Y\r\nBullets=Y\r\nIndents=Y\r\nBold=Y\r\nFont=Y\r\nFooters=Y\r\nAAMT=N\r\nCountLines=N\r\n"
              "OncePerPage=N\r\nLineLength=80\r\n");
    // After the reset the method is read back from the profile, and the test checks it is still
    // Gross. Under Gross the line length editor is disabled and the divisor is 55.
    reset_count_config();
    EXPECT_TRUE(Gross_Lines_Selected());
    Read_Count_Options();
    CountOptionsPage shown;
    Show_Count_Options(shown);
    EXPECT_EQ(shown.flags, page.flags);
    EXPECT_EQ(shown.line_length, "80");
    EXPECT_EQ(Count_Method_Of(shown), CountMethod::Gross);
    EXPECT_FALSE(shown.line_length_enabled);
    EXPECT_EQ(Line_Divisor(), 55);

    // Saving takes the page text without validating it, so "150" is stored and kept as 65.
    page.line_length = "150";
    Save_Count_Options(page);
    EXPECT_EQ(key("base", "LineLength"), "65");
    EXPECT_EQ(count_config().options.line_length, 65);
}

// An out-of-range number shows the box, puts "65" into the editor and fails. A text that is no
// number passes silently and is taken as 65. The config value is zeroed first, so the value taken
// is visible.
TEST_F(CountConfigTest, LineLengthOutsideItsRangeShowsTheLimitsAndPuts65IntoTheEditor)
{
    const struct {
        const char* typed;
        bool ok;
        bool box;
        const char* editor_after;
        int taken;
    } cases[] = {
        {"101", false, true, "65", 0},
        {"24", false, true, "65", 0},
        {"abc", true, false, "abc", 65},
        {"25", true, false, "25", 25},
        {"100", true, false, "100", 100},
    };
    for (const auto& c : cases) {
        plat::scripted_message_boxes().reset();
        count_config().options.line_length = 0;
        CountOptionsPage page;
        page.line_length = c.typed;
        EXPECT_EQ(Validate_Line_Length(page), c.ok) << c.typed;
        EXPECT_EQ(page.line_length, c.editor_after) << c.typed;
        if (c.ok) {
            EXPECT_EQ(count_config().options.line_length, c.taken) << c.typed;
        }
        ASSERT_EQ(boxes().size(), c.box ? 1u : 0u) << c.typed;
        if (c.box) {
            EXPECT_EQ(boxes()[0].text, "The specified Line Length must be\r\n at least 25 and at most 100 characters.");
            EXPECT_EQ(boxes()[0].caption, "Error in Line Length");
            EXPECT_EQ(boxes()[0].flags, plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND);
            EXPECT_EQ(boxes()[0].owner, kMainWindow);
        }
    }
}

// All price texts are parsed before the method's own price is checked, so "ten" reports the line
// price even under PerWord. A price that reads as zero ("0", or "0.0001" at three decimals) is
// incorrect. An empty price matters only for the chosen method.
TEST_F(CountConfigTest, UnitCostsRefuseAPriceThatIsNoNumberThenAMissingPriceOfTheMethod)
{
    const struct {
        std::array<std::string, 3> prices;
        CostMethod method;
        const char* box;  // nullptr: accepted
    } cases[] = {
        {{"0.10", "1.00", "2.00"}, CostMethod::PerLine, nullptr},
        {{"", "", "2.00"}, CostMethod::PerChar, nullptr},
        {{"", "", ""}, CostMethod::None, nullptr},
        {{"ten", "1.00", "2.00"}, CostMethod::PerWord, "Incorrect value specified for Cost Per Line"},
        {{"0.10", "0", "x"}, CostMethod::PerLine, "Incorrect value specified for Cost Per 100 Words"},
        {{"0.10", "1.00", "0.0001"}, CostMethod::PerLine, "Incorrect value specified for Cost Per 1000 Characters"},
        {{"", "1.00", "2.00"}, CostMethod::PerLine, "Please specify a value for Cost Per Line"},
        {{"0.10", "", "2.00"}, CostMethod::PerWord, "Please specify a value for Cost Per 100 Words"},
        {{"0.10", "1.00", ""}, CostMethod::PerChar, "Please specify a value for Cost Per 1000 Characters"},
    };
    for (const auto& c : cases) {
        plat::scripted_message_boxes().reset();
        // The method is preset to PerLine, so an accepted page proves it stores its own method.
        count_config().method = CostMethod::PerLine;
        ReportOptionsPage page;
        page.prices = c.prices;
        page.method = c.method;
        EXPECT_EQ(Validate_Unit_Costs(page), c.box == nullptr) << c.prices[0] << "|" << c.prices[1];
        if (!c.box) {
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(count_config().method, c.method);
            continue;
        }
        ASSERT_EQ(boxes().size(), 1u) << c.box;
        EXPECT_EQ(boxes()[0].text, c.box);
        EXPECT_EQ(boxes()[0].caption, "Error in Unit Costs");
        EXPECT_EQ(boxes()[0].flags, plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND);
    }
}

// The method is saved as three Y/N keys with only the chosen one Y. A price text is cut to ten
// characters, "1.00000000", which reads back as the word price 1000.
TEST_F(CountConfigTest, SavedReportOptionsKeepTheRadioButtonsAndCutPriceTextsAtTen)
{
    stats("[Config Section]\r\nConfig name=base\r\n");
    Load_Count_Paths();
    ReportOptionsPage page;
    page.include[kReportTime] = false;
    page.method = CostMethod::PerWord;
    page.prices = {"0.10", "1.0000000009", "2.00"};
    Save_Report_Options(page);
    EXPECT_EQ(key("base", "Time"), "N");
    EXPECT_EQ(key("base", "PerLine"), "N");
    EXPECT_EQ(key("base", "PerWord"), "Y");
    EXPECT_EQ(key("base", "PerChar"), "N");
    EXPECT_EQ(key("base", "WordCost"), "1.00000000");
    ReportOptionsPage read;
    Read_Report_Options(read);
    EXPECT_FALSE(read.include[kReportTime]);
    EXPECT_EQ(read.method, CostMethod::PerWord);
    EXPECT_EQ(count_config().prices.word, 1000);
}

}  // namespace
