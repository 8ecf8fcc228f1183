/*
 * Reads and writes report definitions and favourites in two settings files named by the
 * installation: one section per report in the line-reports file, and a FAVORITES section in the
 * reporter file. The key readers and writers all act on one shared current section held in
 * report_store, which Report_Exists, Save_Report_Definition and Read_Report_Definition set. A
 * caller must therefore set that section before using Read_Report_Key, Write_Report_Key or
 * Read_Date_Filter. Values pass through stored_form on writing so they read back as written, and
 * an absent key reads as empty. Deleting a report also clears every favourite slot that names it.
 */
#include "reporter/report/report_definitions.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/settings/profile.h"
#include "reporter/journal/journal_record.h"
#include "reporter/report/report_lists.h"

#include <limits>

namespace qx {

namespace {

// Given as the default for an absent key; read_value turns it into an empty string, so callers
// treat a missing key as empty.
constexpr const char* kMissing = "###";
constexpr const char* kFavorites = "FAVORITES";
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

std::string read_value(const std::string& file, const std::string& section, const std::string& key)
{
    std::string value = plat::get_profile_string(file, section, key, kMissing, kWhole);
    return value == kMissing ? std::string() : value;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The settings files drop one pair of quotes around a whole value and the blanks at its ends: such a value is
// written inside one more pair of quotes, so it reads back as written.
std::string stored_form(const std::string& value)
{
    // A value of "x" with its quotes is stored as ""x"", and one of " a" with a leading blank as "
    // a" inside quotes; a single quote character alone is too short to count as quoted and is
    // stored unchanged.
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted || (!value.empty() && (is_blank(value.front()) || is_blank(value.back()))))
        return '"' + value + '"';
    return value;
}

const std::string& line_reports()
{
    return installation().LineReports_Ini;
}

const std::string& reporter_ini()
{
    return installation().Reporter_Ini;
}

}  // namespace

ReportStoreState& report_store()
{
    // A function-local static holds the current section for every function here;
    // reset_report_store puts it back to its defaults.
    static ReportStoreState state;
    return state;
}

void reset_report_store()
{
    report_store() = ReportStoreState{};
}

std::vector<std::string> Read_Report_List()
{
    return plat::get_profile_sections(line_reports());
}

bool Report_Exists(const std::string& name)
{
    // This also makes name the current section, and a report counts as existing only if its
    // ReportName is non-empty.
    report_store().current_section = name;
    return !read_value(line_reports(), name, "ReportName").empty();
}

const std::string& Current_Report_Section()
{
    return report_store().current_section;
}

std::string Read_Report_Key(const std::string& key)
{
    return read_value(line_reports(), report_store().current_section, key);
}

int Read_Date_Filter()
{
    return plat::get_profile_int(line_reports(), report_store().current_section, "DateFilter", 0);
}

std::array<std::string, kJournalFieldCount> Read_Report_Headers()
{
    const std::vector<std::string> stored = Split_List(Read_Report_Key("Headers"));
    std::array<std::string, kJournalFieldCount> headers;
    for (int i = 0; i < kJournalFieldCount; ++i) {
        const std::size_t n = static_cast<std::size_t>(i);
        // Each field keeps its stored header unless that entry is empty or missing, in which case
        // the journal field's own name is used, so a stored list shorter than kJournalFieldCount
        // is filled out with field names.
        headers[n] = n < stored.size() && !stored[n].empty() ? stored[n] : std::string(kJournalFields[n]);
    }
    return headers;
}

std::string Read_Report_Description(const std::string& section)
{
    return read_value(line_reports(), section, "Description");
}

bool Write_Report_Key(const std::string& key, const std::string& value)
{
    // Always writes under the current section, in stored form.
    return plat::write_profile_string(line_reports(), report_store().current_section, key, stored_form(value));
}

bool Delete_Report_Section(const std::string& name)
{
    return plat::delete_profile_section(line_reports(), name);
}

bool Save_Report_Definition(const ReportDefinition& report)
{
    report_store().current_section = report.name;
    std::vector<std::string> headers(report.headers.begin(), report.headers.end());
    // Empty headers are replaced with the field names before writing, so the file always holds a
    // full header list.
    for (std::size_t i = 0; i < headers.size(); ++i)
        if (headers[i].empty())
            headers[i] = std::string(kJournalFields[i]);
    const std::pair<const char*, std::string> keys[] = {
        {"ReportName", report.name},
        {"Description", report.description},
        {"Companies", Join_List(report.companies)},
        {"Clients", Join_List(report.clients)},
        {"Typists", Join_List(report.typists)},
        {"Columns", Join_List(report.columns)},
        {"Headers", Join_List(headers)},
        {"Widths", Join_List(report.widths)},
        {"DateFilter", std::to_string(report.date_filter)},
        {"Totals", Join_List(report.totals)},
        {"ReportTitle", report.title},
        {"ReportHeader", report.header},
        {"ReportFooter", report.footer},
    };
    bool ok = true;
    for (const auto& [key, value] : keys)
        ok = Write_Report_Key(key, value) && ok;
    return ok;
}

ReportDefinition Read_Report_Definition(const std::string& name)
{
    ReportDefinition report;
    report_store().current_section = name;
    report.name = Read_Report_Key("ReportName");
    report.description = Read_Report_Key("Description");
    report.clients = Split_List(Read_Report_Key("Clients"));
    report.companies = Split_List(Read_Report_Key("Companies"));
    report.typists = Split_List(Read_Report_Key("Typists"));
    report.columns = Split_List(Read_Report_Key("Columns"));
    report.headers = Read_Report_Headers();
    report.widths = Split_List(Read_Report_Key("Widths"));
    report.totals = Split_List(Read_Report_Key("Totals"));
    report.date_filter = Read_Date_Filter();
    report.title = Read_Report_Key("ReportTitle");
    report.header = Read_Report_Key("ReportHeader");
    report.footer = Read_Report_Key("ReportFooter");
    return report;
}

DeleteResult Delete_Report(const std::string& name)
{
    // The standard and monthly reports are refused with a message, matched by same_text against
    // the name.
    for (const char* kept : {kStandardReport, kMonthlyReport}) {
        if (same_text(name, kept)) {
            plat::message_box(0, std::string(kept) + " cannot be deleted", "Information",
                              plat::MB_OK | plat::MB_ICONINFORMATION);
            return DeleteResult::Refused;
        }
    }
    // Only an explicit Yes goes on: No, Cancel or closing the box all answer Declined.
    if (plat::message_box(0, "Delete this report?", "Confirmation", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION) !=
        plat::ID_YES)
        return DeleteResult::Declined;
    if (!Delete_Report_Section(name))
        return DeleteResult::Failed;
    // Favourites are cleared only after the section delete succeeds.
    Clear_Favorites_Of(name);
    return DeleteResult::Deleted;
}

std::vector<std::string> Read_Favorites()
{
    std::vector<std::string> entries;
    for (const std::string& key : plat::get_profile_keys(reporter_ini(), kFavorites))
        entries.push_back(key + "=" + read_value(reporter_ini(), kFavorites, key));
    return entries;
}

std::string Read_Favorite_Key(const std::string& key)
{
    return read_value(reporter_ini(), kFavorites, key);
}

bool Write_Favorite_Key(const std::string& key, const std::string& value)
{
    return plat::write_profile_string(reporter_ini(), kFavorites, key, stored_form(value));
}

bool Delete_Favorite_Key(const std::string& key)
{
    return plat::delete_profile_key(reporter_ini(), kFavorites, key);
}

std::string Favorite_Report_Key(int slot)
{
    // Slot 3 gives "Favorite3Report"; Favorite_Caption_Key builds the matching "Favorite3Caption".
    return "Favorite" + std::to_string(slot) + "Report";
}

std::string Favorite_Caption_Key(int slot)
{
    return "Favorite" + std::to_string(slot) + "Caption";
}

int Favorite_Slot_Of(const std::string& name)
{
    // Answers the first slot, counting from 1 up to kFavoriteSlots, whose report matches the name
    // under same_text, or 0 if none does.
    for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
        const std::string report = Read_Favorite_Key(Favorite_Report_Key(slot));
        if (!report.empty() && same_text(report, name))
            return slot;
    }
    return 0;
}

std::vector<int> Clear_Favorites_Of(const std::string& name)
{
    // Only a slot that names this very report: "Report" must not clear the favourite of "Monthly Report".
    std::vector<int> cleared;
    for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
        const std::string report = Read_Favorite_Key(Favorite_Report_Key(slot));
        if (report.empty() || !same_text(report, name))
            continue;
        // Both keys of the slot are removed, and the answer lists the cleared slots in ascending
        // order.
        Delete_Favorite_Key(Favorite_Report_Key(slot));
        Delete_Favorite_Key(Favorite_Caption_Key(slot));
        cleared.push_back(slot);
    }
    return cleared;
}

}  // namespace qx
