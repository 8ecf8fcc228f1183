#pragma once
// Report definitions and favourites: one section of LineReports.ini per report, and six favourite slots in
// Reporter.ini [FAVORITES]. The settings files are the only store: every read goes to the file and every write
// is immediate (and atomic).
//
// Contract:
// - Values are read whole; a missing key reads empty ("DateFilter" 0).
// - `Report_Exists` makes the named section the current one for `Read_Report_Key` and `Write_Report_Key`.
// - A value that a settings file would not give back as written (one beginning and ending with the same quote
//   character, or with blanks at an end) is written inside one more pair of double quotes.
// - `Save_Report_Definition` writes the keys in the order ReportName, Description, Companies, Clients, Typists,
//   Columns, Headers, Widths, DateFilter, Totals, ReportTitle, ReportHeader, ReportFooter; false when a write
//   failed.
// - `Delete_Report` refuses "Standard Report" and "Monthly Report" with a box, asks "Delete this report?" (only
//   Yes deletes), removes the section and clears every favourite slot that names the report.
#include "core/journal/journal_format.h"

#include <array>
#include <string>
#include <vector>

namespace qx {

constexpr const char* kStandardReport = "Standard Report";
constexpr const char* kMonthlyReport = "Monthly Report";
constexpr int kFavoriteSlots = 6;
constexpr std::size_t kFavoriteCaptionLength = 10;

// What the wizard's pages hand over for a save.
struct ReportDefinition {
    std::string name;
    std::string description;
    std::vector<std::string> clients;    // empty: every client
    std::vector<std::string> companies;  // empty: every company
    std::vector<std::string> typists;    // empty: every typist
    std::vector<std::string> columns;    // field names in display order
    std::array<std::string, kJournalFieldCount> headers;  // captions in field order; empty ones become field names
    std::vector<std::string> widths;     // "Client=120" entries; empty when not saved
    std::vector<std::string> totals;     // of Cost, Lines, Words, Chars
    int date_filter = 0;
    std::string title;
    std::string header;
    std::string footer;
};

// The section names of LineReports.ini in file order.
std::vector<std::string> Read_Report_List();

bool Report_Exists(const std::string& name);
const std::string& Current_Report_Section();

std::string Read_Report_Key(const std::string& key);
int Read_Date_Filter();
// The twelve captions in field order; a stored list that is short (or has empty captions) is filled with the
// field names.
std::array<std::string, kJournalFieldCount> Read_Report_Headers();
std::string Read_Report_Description(const std::string& section);

bool Write_Report_Key(const std::string& key, const std::string& value);
bool Delete_Report_Section(const std::string& name);
bool Save_Report_Definition(const ReportDefinition& report);

// The definition stored under a name (empty lists and texts for what is missing).
ReportDefinition Read_Report_Definition(const std::string& name);

enum class DeleteResult { Deleted, Refused, Declined, Failed };
DeleteResult Delete_Report(const std::string& name);

// [FAVORITES] as "key=value" entries in file order.
std::vector<std::string> Read_Favorites();
std::string Read_Favorite_Key(const std::string& key);
bool Write_Favorite_Key(const std::string& key, const std::string& value);
bool Delete_Favorite_Key(const std::string& key);

std::string Favorite_Report_Key(int slot);   // "Favorite3Report"
std::string Favorite_Caption_Key(int slot);  // "Favorite3Caption"
// The first slot (1 to 6) whose report is `name` (without regard to case); 0 when none.
int Favorite_Slot_Of(const std::string& name);
// Deletes the report and caption keys of every slot whose report is `name`; gives the slots cleared.
std::vector<int> Clear_Favorites_Of(const std::string& name);

// Reporter program state of this unit: the current report section.
struct ReportStoreState {
    std::string current_section;
};
ReportStoreState& report_store();
void reset_report_store();

}  // namespace qx
