#pragma once
// Count configurations: everything a user sets for counting documents, kept in named sections of Stats.ini,
// with the names lists and report templates that lie in the Log folder.
//
// Contract:
// - Nothing is cached between counts: `Load_Count_Paths` copies Data_Root, Stats_Ini and Log_Folder from the
//   installation and reads the current configuration name, and the routines below read and write the file.
// - [Config Section] "Config name" names the current configuration ("base" when it is missing or empty, and
//   then written back). Each configuration is a section of that name.
// - Y/N keys read one character with the default "Y"; an empty value is "Y"; only an upper-case 'Y' is true.
//   They are written "Y" or "N". "LineLength" outside 25..100 reads (and is written) as 65.
// - Pricing: "PerLine", "PerWord", "PerChar" are read in that order and the first that is set wins; none set is
//   no method (the cost is then counted per character). Price texts are at most 10 characters; the line price is
//   held in ten-thousandths, the word and character prices in thousandths, truncated toward zero, read with the
//   user's decimal separator; an empty or unreadable text is 0.
// - Names lists are "$Client.txt", "$Company.txt", "$Typist.txt", "$Template.txt" and "$config.txt" in the Log
//   folder, one entry per CR LF line. A list is loaded only when its file exists and saved only when it exists
//   (an installation ships the five files). The template list keeps only the templates whose files exist.
// - The statistics window's controls are the plain models below (check boxes, radio buttons, editors and combo
//   boxes as values); the window binds them to widgets, the names-list editor edits the `ChoiceList`s.
// - Boxes go through the message-box service; every routine here is for the main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// ---- the values of a configuration ----

enum CountFlag : int {
    kCountSymbols,
    kCountSpaces,
    kCountTabs,
    kCountReturns,
    kCountPages,
    kCountBullets,
    kCountIndents,
    kCountBold,
    kCountFont,
    kCountFooters,
    kCountAamt,
    kCountLinesFlag,
    kCountOncePerPage,
    kCountFlagTotal
};
// The keys of the thirteen flags, in the order of CountFlag.
extern const std::array<const char*, kCountFlagTotal> kCountFlagKeys;

constexpr int kMinLineLength = 25;
constexpr int kMaxLineLength = 100;
constexpr int kDefaultLineLength = 65;
// Characters per line of the simplified method, and of gross lines outside the AAMT method.
constexpr int kSimplifiedLineLength = 55;

struct CountOptions {
    std::array<bool, kCountFlagTotal> flags;
    int line_length = kDefaultLineLength;

    CountOptions() { flags.fill(true); }
    bool operator[](CountFlag f) const { return flags[f]; }
};

enum ReportFlag : int {
    kReportCompany,
    kReportTypist,
    kReportClient,
    kReportDoc,
    kReportDate,
    kReportTime,
    kReportLine,
    kReportWord,
    kReportChar,
    kReportCost,
    kReportFlagTotal
};
extern const std::array<const char*, kReportFlagTotal> kReportFlagKeys;

struct ReportFlags {
    std::array<bool, kReportFlagTotal> flags;

    ReportFlags() { flags.fill(true); }
    bool operator[](ReportFlag f) const { return flags[f]; }
};

enum class CostMethod { None, PerLine, PerWord, PerChar };

enum CostKind : int { kLineCost, kWordCost, kCharCost, kCostKindTotal };
extern const std::array<const char*, kCostKindTotal> kCostKeys;           // "LineCost", "WordCost", "CharCost"
extern const std::array<const char*, kCostKindTotal> kCostDefaults;       // "0.10", "1.00", "2.00"
extern const std::array<const char*, kCostKindTotal> kCostMethodKeys;     // "PerLine", "PerWord", "PerChar"
extern const std::array<const char*, kCostKindTotal> kCostLabels;         // "Cost Per Line", ...
constexpr std::size_t kPriceTextLimit = 10;

// The parsed prices: the line price in ten-thousandths, the word price (per 100 words) and the character price
// (per 1000 characters) in thousandths of the currency unit.
struct UnitPrices {
    std::int64_t line = 0;
    std::int64_t word = 0;
    std::int64_t chr = 0;
};

// A price text as the currency conversion reads it: blanks around, an optional sign, digits with at most one
// decimal separator (the user's); the value in units of 10^-`decimals`, digits beyond them dropped. False for
// any other text and for more digits than a price can hold.
bool Parse_Price_Text(const std::string& text, int decimals, std::int64_t& value);

// ---- the statistics window's controls ----

// A combo box: its entries and the selected one (-1: none). A sorted combo keeps its entries in the order a
// sorted combo box shows them (letters without regard to case).
struct ChoiceList {
    std::vector<std::string> items;
    int selected = -1;
    bool sorted = false;

    void set_items(std::vector<std::string> entries);
    // The selected entry, or nullptr.
    const std::string* selection() const;
    // The index of the entry equal to `text` without regard to case, or -1.
    int find(const std::string& text) const;
};

enum class CountMethod { Aamt, Simplified, Gross };

// The "Count Options " page: the check boxes and the two groups of radio buttons as the flags they set
// (AAMT and CountLines by the method buttons, OncePerPage by the footer buttons), and the line-length editor.
struct CountOptionsPage {
    std::array<bool, kCountFlagTotal> flags;
    std::string line_length;
    bool line_length_enabled = true;

    CountOptionsPage() { flags.fill(true); }
};

CountMethod Count_Method_Of(const CountOptionsPage& page);
// The method buttons: the AAMT and CountLines flags follow them; the line length is editable only under AAMT.
void Select_Count_Method(CountOptionsPage& page, CountMethod method);

// The "Report Options " page.
struct ReportOptionsPage {
    std::array<bool, kReportFlagTotal> include;
    CostMethod method = CostMethod::PerLine;             // the "Unit costs:" radio buttons
    std::array<std::string, kCostKindTotal> prices;      // the three price editors
    ChoiceList client{{}, -1, true};
    ChoiceList company{{}, -1, true};
    ChoiceList typist{{}, -1, true};
    ChoiceList templates{{}, -1, true};
    ChoiceList configs{{}, -1, true};

    ReportOptionsPage() { include.fill(true); }
};

// ---- the store ----

struct CountConfigState {
    std::string Data_Root;
    std::string Stats_Ini;
    std::string Log_Folder;
    std::string Count_Config;  // at most 100 characters
    CountOptions options;
    ReportFlags report;
    CostMethod method = CostMethod::PerLine;
    UnitPrices prices;
};

CountConfigState& count_config();
void reset_count_config();

constexpr const char* kConfigSection = "Config Section";
constexpr const char* kConfigNameKey = "Config name";
constexpr const char* kBaseConfig = "base";
constexpr std::size_t kConfigNameLimit = 100;

// The list names of `Load_Names_List` and `Save_Names_List`.
constexpr const char* kClientList = "Client";
constexpr const char* kCompanyList = "Company";
constexpr const char* kTypistList = "Typist";
constexpr const char* kTemplateList = "Template";
constexpr const char* kConfigListFile = "$config.txt";

void Load_Count_Paths();
void Read_Count_Config_Name();
void Write_Count_Config_Name(const std::string& name);
void Delete_Count_Config(const std::string& section);

void Read_Count_YN(const std::string& key, bool& flag);
void Write_Count_YN(const std::string& key, bool flag);
int Read_Line_Length();
void Write_Line_Length(int length);
// The thirteen flags and the line length of the current configuration into the state.
void Read_Count_Options();
// The page's values into the state and all fourteen keys (a line length that is not a number in 25..100 as 65).
void Save_Count_Options(const CountOptionsPage& page);
// The state's options onto the page.
void Show_Count_Options(CountOptionsPage& page);
// "CountLines" of the current configuration is not set (the paths are loaded again first).
bool Gross_Lines_Selected();
// The characters per line of the current method: the line length under AAMT, otherwise 55.
int Line_Divisor();
int Line_Divisor(const CountOptions& options);

// The line-length editor: true for 25..100, and then the page's options are taken into the state. Outside that
// range a box tells the limits, the editor gets "65" and the answer is false; a text that is not a number is
// taken as 65 without a box.
bool Validate_Line_Length(CountOptionsPage& page);
void Show_Line_Length_Error();

void Read_Report_Flags();
void Write_Report_Flags(const ReportOptionsPage& page);

void Read_Unit_Cost_Method();
void Show_Unit_Costs(ReportOptionsPage& page);
void Parse_Unit_Costs(const ReportOptionsPage& page);
// Every price typed must be a number other than 0, and the chosen method needs its price; the first fault shows
// its box and answers false. On success the method is taken from the radio buttons.
bool Validate_Unit_Costs(const ReportOptionsPage& page);
void Write_Unit_Costs(const ReportOptionsPage& page);

std::string Names_List_Path(const std::string& list_name);
void Load_Names_List(ChoiceList& combo, const std::string& list_name);
void Save_Names_List(const ChoiceList& combo, const std::string& list_name);
void Load_Config_List(ChoiceList& combo);
void Save_Config_List(const ChoiceList& combo);

// Report flags, the four names lists, the configuration list (unless `with_config_list` is false, as when the
// configuration is switched) and the pricing, onto the page.
void Read_Report_Options(ReportOptionsPage& page, bool with_config_list = true);
void Save_Report_Options(const ReportOptionsPage& page);

}  // namespace qx
