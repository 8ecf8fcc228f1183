/*
 * Keeps the process-wide count configuration and moves it between Stats.ini, the Log folder's list
 * files and the statistics window's page models. Load_Count_Paths must run first, because every
 * read and write goes through the Stats_Ini path and the section name it stores. Read_ routines
 * fill count_config() from the file, and Show_ routines copy the state onto a page. Validate_
 * routines check a page and take it into the state, and Save_ and Write_ routines put page values
 * into both the state and the file. Prices are parsed into scaled integers using the locale's
 * decimal separator.
 */
#include "glossary_tools/counting/count_config.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/program_services.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/locale/locale_formats.h"
#include "platform/locale/number_formats.h"
#include "platform/settings/profile.h"

#include <algorithm>

namespace qx {

// Indexed by CountFlag; the array size only checks the count, so the order here must follow the
// enum or each flag reads and writes another flag's key.
const std::array<const char*, kCountFlagTotal> kCountFlagKeys = {
    "Symbols", "Spaces", "Tabs", "Returns", "Pages", "Bullets", "Indents",
    "Bold", "Font", "Footers", "AAMT", "CountLines", "OncePerPage"};
const std::array<const char*, kReportFlagTotal> kReportFlagKeys = {
    "Company", "Typist", "Client", "Doc", "Date", "Time", "Line", "Word", "Char", "Cost"};
const std::array<const char*, kCostKindTotal> kCostKeys = {"LineCost", "WordCost", "CharCost"};
const std::array<const char*, kCostKindTotal> kCostDefaults = {"0.10", "1.00", "2.00"};
const std::array<const char*, kCostKindTotal> kCostMethodKeys = {"PerLine", "PerWord", "PerChar"};
const std::array<const char*, kCostKindTotal> kCostLabels = {"Cost Per Line", "Cost Per 100 Words",
                                                             "Cost Per 1000 Characters"};

namespace {

constexpr unsigned kErrorBoxFlags = plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND;
constexpr std::size_t kNameKeyBuffer = 101;
// The default for a missing selected-name key; select_named then falls back to the first entry
// unless an entry matches this text without regard to case.
constexpr const char* kMissing = "###";

// Every key of a configuration lives in the section named by the current configuration name, so
// that name must have been read first.
const std::string& section()
{
    return count_config().Count_Config;
}

std::string read_value(const std::string& key, const std::string& def, std::size_t buffer)
{
    return plat::get_profile_string(count_config().Stats_Ini, section(), key, def, buffer);
}

void write_value(const std::string& key, const std::string& value)
{
    plat::write_profile_string(count_config().Stats_Ini, section(), key, value);
}

// The lines of a list file: CR LF (or a lone LF) ends a line; the last line needs no line end.
std::vector<std::string> read_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Bytes that end with a line end give no empty last line, since the loop stops at the end of
    // the text.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // For "a\r\nb" the first pass takes "a" and start moves to 3; "b" has no LF, so its line
        // ends at the end of the text.
        std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos)
            end = bytes.size();
        // Only a single CR just before the line end is dropped; a CR elsewhere stays in the line.
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.push_back(bytes.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool write_lines(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // Every line, the last included, ends with CR LF, and the whole text goes to
    // plat::replace_file_atomically as one buffer.
    return plat::replace_file_atomically(path, bytes);
}

void select_named(ChoiceList& combo, const std::string& name)
{
    int found = combo.find(name);
    // When nothing matches, the first entry is selected; an empty list selects nothing (-1).
    combo.selected = found >= 0 ? found : (combo.items.empty() ? -1 : 0);
}

bool in_line_range(int length)
{
    return length >= kMinLineLength && length <= kMaxLineLength;
}

}  // namespace

CountConfigState& count_config()
{
    static CountConfigState state;
    return state;
}

void reset_count_config()
{
    // Replaces the whole state with its defaults: all flags true, line length 65, method PerLine,
    // prices 0 and empty paths.
    count_config() = CountConfigState{};
}

bool Parse_Price_Text(const std::string& text, int decimals, std::int64_t& value)
{
    const char separator = plat::locale_formats().decimal_separator;
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    bool negative = false;
    // Only one sign is taken, after the leading blanks; a second sign, or a sign after a digit,
    // fails the digit check below.
    if (i < end && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    // A price text has at most 10 characters, so 18 digits are far beyond any that is typed.
    constexpr int kMaxDigits = 18;
    std::int64_t units = 0;
    int digits = 0;
    int held = 0;       // digits that went into `units`
    int fraction = -1;  // decimals read so far, -1 before the separator
    for (; i < end; ++i) {
        const char c = text[i];
        // Only the first separator switches to decimals; a second one is not a digit and fails the
        // parse.
        if (c == separator && fraction < 0) {
            fraction = 0;
            continue;
        }
        // Blanks inside the text fail here like any other character; only the two ends were
        // trimmed.
        if (c < '0' || c > '9')
            return false;
        ++digits;
        // With decimals 3, "1.23456" keeps 1, 2, 3 and 4 as 1234 and counts but drops 5 and 6,
        // truncating toward zero.
        if (fraction >= decimals)
            continue;  // beyond the held decimals: dropped
        if (fraction >= 0)
            ++fraction;
        // held counts the integer digits and the kept decimal digits; capping it at 18 - decimals
        // leaves room for the padding below, so units never exceeds 18 digits.
        if (++held > kMaxDigits - decimals)
            return false;
        units = units * 10 + (c - '0');
    }
    // Empty text, or text of only blanks, a sign or a separator, has no digits and is refused.
    if (digits == 0)
        return false;
    // Pads the missing decimals: with 3 decimals "2" becomes 2000 and "2.1" goes from 21 to 2100.
    for (int f = fraction < 0 ? 0 : fraction; f < decimals; ++f)
        units *= 10;
    value = negative ? -units : units;
    return true;
}

void ChoiceList::set_items(std::vector<std::string> entries)
{
    items = std::move(entries);
    if (sorted)
        std::stable_sort(items.begin(), items.end(), less_text_no_case);
    // Old indexes no longer fit the new entries, so the selection is cleared and callers select
    // afterwards.
    selected = -1;
}

const std::string* ChoiceList::selection() const
{
    return selected >= 0 && selected < static_cast<int>(items.size()) ? &items[selected] : nullptr;
}

int ChoiceList::find(const std::string& text) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (same_text_no_case(items[i], text))
            return static_cast<int>(i);
    return -1;
}

CountMethod Count_Method_Of(const CountOptionsPage& page)
{
    // AAMT wins over CountLines; with neither flag set the method is gross lines.
    if (page.flags[kCountAamt])
        return CountMethod::Aamt;
    return page.flags[kCountLinesFlag] ? CountMethod::Simplified : CountMethod::Gross;
}

void Select_Count_Method(CountOptionsPage& page, CountMethod method)
{
    page.flags[kCountAamt] = method == CountMethod::Aamt;
    // AAMT and simplified both set CountLines and only gross clears it, which Gross_Lines_Selected
    // reads back.
    page.flags[kCountLinesFlag] = method != CountMethod::Gross;
    page.line_length_enabled = method == CountMethod::Aamt;
}

void Load_Count_Paths()
{
    CountConfigState& s = count_config();
    const InstallPaths& paths = installation();
    s.Data_Root = paths.Data_Root.substr(0, kMaxPath);
    s.Stats_Ini = paths.Stats_Ini.substr(0, kMaxPath);
    s.Log_Folder = paths.Log_Folder.substr(0, kMaxPath);
    // Read last, because the name comes from the Stats_Ini path copied just above.
    Read_Count_Config_Name();
}

void Read_Count_Config_Name()
{
    CountConfigState& s = count_config();
    // A missing key or an empty value installs "base" and writes it back, so the key exists
    // afterwards.
    s.Count_Config = plat::get_profile_string(s.Stats_Ini, kConfigSection, kConfigNameKey, "", kConfigNameLimit + 1);
    if (s.Count_Config.empty()) {
        s.Count_Config = kBaseConfig;
        Write_Count_Config_Name(s.Count_Config);
    }
}

void Write_Count_Config_Name(const std::string& name)
{
    CountConfigState& s = count_config();
    // An empty name becomes "base", and a longer one is cut to 100 characters before it is stored
    // and written.
    s.Count_Config = name.empty() ? std::string(kBaseConfig) : name.substr(0, kConfigNameLimit);
    plat::write_profile_string(s.Stats_Ini, kConfigSection, kConfigNameKey, s.Count_Config);
}

void Delete_Count_Config(const std::string& name)
{
    // An empty name is ignored, so no section is deleted for it.
    if (!name.empty())
        plat::delete_profile_section(count_config().Stats_Ini, name);
}

void Read_Count_YN(const std::string& key, bool& flag)
{
    const std::string value = read_value(key, "Y", 2);
    // A missing key defaults to "Y", and anything but an upper-case 'Y', including 'y', is false.
    flag = value.empty() || value[0] == 'Y';
}

void Write_Count_YN(const std::string& key, bool flag)
{
    write_value(key, flag ? "Y" : "N");
}

int Read_Line_Length()
{
    const int length = plat::get_profile_int(count_config().Stats_Ini, section(), "LineLength", kDefaultLineLength);
    // A stored value outside 25..100, such as 120, reads as 65.
    return in_line_range(length) ? length : kDefaultLineLength;
}

void Write_Line_Length(int length)
{
    write_value("LineLength", std::to_string(in_line_range(length) ? length : kDefaultLineLength));
}

void Read_Count_Options()
{
    CountOptions& options = count_config().options;
    for (int f = 0; f < kCountFlagTotal; ++f)
        Read_Count_YN(kCountFlagKeys[f], options.flags[f]);
    options.line_length = Read_Line_Length();
}

void Save_Count_Options(const CountOptionsPage& page)
{
    CountOptions& options = count_config().options;
    options.flags = page.flags;
    int length = kDefaultLineLength;
    // The flags are taken as they are; a line length that is not a number or is out of range is
    // stored and written as 65 without a box, unlike in Validate_Line_Length.
    options.line_length =
        plat::parse_integer(page.line_length, length) && in_line_range(length) ? length : kDefaultLineLength;
    for (int f = 0; f < kCountFlagTotal; ++f)
        Write_Count_YN(kCountFlagKeys[f], options.flags[f]);
    Write_Line_Length(options.line_length);
}

void Show_Count_Options(CountOptionsPage& page)
{
    const CountOptions& options = count_config().options;
    page.flags = options.flags;
    page.line_length = std::to_string(options.line_length);
    // The editor is enabled only under AAMT, the same as in Select_Count_Method.
    page.line_length_enabled = options.flags[kCountAamt];
}

bool Gross_Lines_Selected()
{
    // Reloads the paths and the configuration name first, so a configuration switched elsewhere is
    // seen; a missing key reads as Y, which is not gross.
    Load_Count_Paths();
    bool count_lines = true;
    Read_Count_YN(kCountFlagKeys[kCountLinesFlag], count_lines);
    return !count_lines;
}

int Line_Divisor(const CountOptions& options)
{
    // AAMT with line length 70 divides by 70; simplified and gross both divide by 55.
    return options[kCountAamt] ? options.line_length : kSimplifiedLineLength;
}

int Line_Divisor()
{
    return Line_Divisor(count_config().options);
}

void Show_Line_Length_Error()
{
    const std::string text = "The specified Line Length must be\r\n at least " + std::to_string(kMinLineLength) +
                             " and at most " + std::to_string(kMaxLineLength) + " characters.";
    plat::message_box(program_services().main_window, text, "Error in Line Length", kErrorBoxFlags);
}

bool Validate_Line_Length(CountOptionsPage& page)
{
    int length = kDefaultLineLength;
    if (!plat::parse_integer(page.line_length, length))
        length = kDefaultLineLength;
    if (!in_line_range(length)) {
        Show_Line_Length_Error();
        // The editor is reset to 65, and the state keeps its previous flags and length.
        page.line_length = std::to_string(kDefaultLineLength);
        return false;
    }
    CountOptions& options = count_config().options;
    options.flags = page.flags;
    options.line_length = length;
    return true;
}

void Read_Report_Flags()
{
    ReportFlags& report = count_config().report;
    for (int f = 0; f < kReportFlagTotal; ++f)
        Read_Count_YN(kReportFlagKeys[f], report.flags[f]);
}

void Write_Report_Flags(const ReportOptionsPage& page)
{
    ReportFlags& report = count_config().report;
    report.flags = page.include;
    for (int f = 0; f < kReportFlagTotal; ++f)
        Write_Count_YN(kReportFlagKeys[f], report.flags[f]);
}

void Read_Unit_Cost_Method()
{
    std::array<bool, kCostKindTotal> set{};
    for (int k = 0; k < kCostKindTotal; ++k)
        Read_Count_YN(kCostMethodKeys[k], set[k]);
    CostMethod& method = count_config().method;
    // The first set key wins, in line, word, character order; missing keys read as "Y", so a
    // configuration without pricing keys prices per line.
    method = set[kLineCost]   ? CostMethod::PerLine
             : set[kWordCost] ? CostMethod::PerWord
             : set[kCharCost] ? CostMethod::PerChar
                              : CostMethod::None;
}

void Parse_Unit_Costs(const ReportOptionsPage& page)
{
    UnitPrices& prices = count_config().prices;
    auto parse = [](const std::string& text, int decimals) {
        std::int64_t value = 0;
        // Empty and unreadable texts both give 0, which the later checks treat as no price.
        if (text.empty() || !Parse_Price_Text(text, decimals, value))
            return std::int64_t{0};
        return value;
    };
    // "0.10" with 4 decimals becomes 1000 ten-thousandths, and "1.00" with 3 decimals also becomes
    // 1000 thousandths.
    prices.line = parse(page.prices[kLineCost], 4);
    prices.word = parse(page.prices[kWordCost], 3);
    prices.chr = parse(page.prices[kCharCost], 3);
}

void Show_Unit_Costs(ReportOptionsPage& page)
{
    for (int k = 0; k < kCostKindTotal; ++k)
        page.prices[k] = read_value(kCostKeys[k], kCostDefaults[k], kPriceTextLimit + 1);
    // Under PerLine an empty line price is shown as the default "0.10".
    if (page.prices[kLineCost].empty() && count_config().method == CostMethod::PerLine)
        page.prices[kLineCost] = kCostDefaults[kLineCost];
    Parse_Unit_Costs(page);
    const UnitPrices& prices = count_config().prices;
    const std::array<std::int64_t, kCostKindTotal> parsed = {prices.line, prices.word, prices.chr};
    // A price that parses to 0, whether "0" or unreadable text, is shown as an empty editor; the
    // parsed prices also stay in the state.
    for (int k = 0; k < kCostKindTotal; ++k)
        if (parsed[k] == 0)
            page.prices[k].clear();
}

bool Validate_Unit_Costs(const ReportOptionsPage& page)
{
    Parse_Unit_Costs(page);
    const UnitPrices& prices = count_config().prices;
    const std::array<std::int64_t, kCostKindTotal> parsed = {prices.line, prices.word, prices.chr};
    auto fail = [](const std::string& lead, int kind) {
        plat::message_box(program_services().main_window, lead + kCostLabels[kind], "Error in Unit Costs",
                          kErrorBoxFlags);
        return false;
    };
    // A typed price that parses to 0 is refused before the method is checked.
    for (int k = 0; k < kCostKindTotal; ++k)
        if (!page.prices[k].empty() && parsed[k] == 0)
            return fail("Incorrect value specified for ", k);
    const std::array<CostMethod, kCostKindTotal> methods = {CostMethod::PerLine, CostMethod::PerWord,
                                                            CostMethod::PerChar};
    // The chosen method needs a nonzero price of its kind; CostMethod::None matches no kind and
    // passes.
    for (int k = 0; k < kCostKindTotal; ++k)
        if (page.method == methods[k] && parsed[k] == 0)
            return fail("Please specify a value for ", k);
    // The method changes only after both checks pass, but the prices were already parsed into the
    // state by Parse_Unit_Costs.
    count_config().method = page.method;
    return true;
}

void Write_Unit_Costs(const ReportOptionsPage& page)
{
    // At most one key is written Y, and none under CostMethod::None, so Read_Unit_Cost_Method
    // reads back the same choice.
    Write_Count_YN(kCostMethodKeys[kLineCost], page.method == CostMethod::PerLine);
    Write_Count_YN(kCostMethodKeys[kWordCost], page.method == CostMethod::PerWord);
    Write_Count_YN(kCostMethodKeys[kCharCost], page.method == CostMethod::PerChar);
    for (int k = 0; k < kCostKindTotal; ++k)
        write_value(kCostKeys[k], page.prices[k].substr(0, kPriceTextLimit));
}

std::string Names_List_Path(const std::string& list_name)
{
    // The list "Client" gives <Log_Folder>/$Client.txt.
    return count_config().Log_Folder + "/$" + list_name + ".txt";
}

void Load_Names_List(ChoiceList& combo, const std::string& list_name)
{
    const std::string path = Names_List_Path(list_name);
    // Without the file, the combo keeps its entries and selection unchanged.
    if (!plat::file_exists(path))
        return;
    // A failed read gives an empty text and so an empty list.
    std::vector<std::string> entries = read_lines(plat::read_whole_file(path).value_or(""));
    if (list_name == kTemplateList) {
        std::vector<std::string> present;
        for (const std::string& entry : entries)
            if (plat::file_exists(count_config().Log_Folder + "/" + entry))
                present.push_back(entry);
        // A list whose templates are all gone is left for the user to mend rather than emptied.
        if (!present.empty() && present.size() < entries.size()) {
            // The pruned list is written back to the file as well as shown.
            write_lines(path, present);
            entries = std::move(present);
        }
    }
    combo.set_items(std::move(entries));
    // The selected name is kept under "<list>Name" in the configuration's section; a missing key
    // selects the first entry.
    const std::string chosen = read_value(list_name + "Name", kMissing, kNameKeyBuffer);
    select_named(combo, chosen);
}

void Save_Names_List(const ChoiceList& combo, const std::string& list_name)
{
    const std::string path = Names_List_Path(list_name);
    // The file is written only when it already exists, so no list file is created here.
    if (plat::file_exists(path))
        write_lines(path, combo.items);
    // With no selection, the stored name is left as it was.
    if (const std::string* chosen = combo.selection())
        write_value(list_name + "Name", *chosen);
}

void Load_Config_List(ChoiceList& combo)
{
    const std::string path = count_config().Log_Folder + "/" + kConfigListFile;
    if (!plat::file_exists(path))
        return;
    combo.set_items(read_lines(plat::read_whole_file(path).value_or("")));
    // Selects the current configuration by name, or the first entry when it is not listed.
    select_named(combo, count_config().Count_Config);
}

void Save_Config_List(const ChoiceList& combo)
{
    const std::string* chosen = combo.selection();
    // With no selection or an empty name, neither the list nor the configuration name is written.
    if (!chosen || chosen->empty())
        return;
    const std::string path = count_config().Log_Folder + "/" + kConfigListFile;
    if (plat::file_exists(path))
        write_lines(path, combo.items);
    Write_Count_Config_Name(*chosen);
}

void Read_Report_Options(ReportOptionsPage& page, bool with_config_list)
{
    Read_Report_Flags();
    page.include = count_config().report.flags;
    Load_Names_List(page.client, kClientList);
    Load_Names_List(page.company, kCompanyList);
    Load_Names_List(page.typist, kTypistList);
    Load_Names_List(page.templates, kTemplateList);
    if (with_config_list)
        Load_Config_List(page.configs);
    // The method is read before Show_Unit_Costs, because the default line price shown depends on
    // it.
    Read_Unit_Cost_Method();
    page.method = count_config().method;
    Show_Unit_Costs(page);
}

void Save_Report_Options(const ReportOptionsPage& page)
{
    Save_Names_List(page.client, kClientList);
    Save_Names_List(page.company, kCompanyList);
    Save_Names_List(page.typist, kTypistList);
    Save_Names_List(page.templates, kTemplateList);
    // Runs before the flags and prices are written, so a configuration chosen in the combo becomes
    // current and receives them, rather than the section the page was read from.
    Save_Config_List(page.configs);
    Write_Report_Flags(page);
    count_config().method = page.method;
    Write_Unit_Costs(page);
}

}  // namespace qx
