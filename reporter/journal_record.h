#pragma once
// One record of the journal table and the texts its fields show in the grid and in reports.
#include "core/journal/journal_format.h"

#include <optional>
#include <string>

namespace qx {

// Money is held in ten-thousandths of the currency unit: sums of any number of costs stay exact.
constexpr int kMoneyScale = 4;
constexpr long long kNoDate = -1;  // journal dates before 1 January 1970 are read as no date
constexpr int kNoTime = -1;

struct JournalRecord {
    std::string client;
    std::string doc;
    long long date = kNoDate;  // days since 1 January 1970
    int time = kNoTime;        // seconds since midnight
    std::optional<long long> cost;
    std::optional<long long> unit;
    int lines = 0;
    int words = 0;
    int chars = 0;
    std::string typist;
    std::string company;
    std::string report;

    bool has_date() const { return date != kNoDate; }
    bool operator==(const JournalRecord&) const = default;
};

// The text fields (Client, Doc, Typist, Company, Report); nullptr for the others.
const std::string* text_field(const JournalRecord& record, JournalField field);
std::string* text_field(JournalRecord& record, JournalField field);

// "$#,##0.00" (2 decimals, grouped) and "$#0.0000" (4 decimals, not grouped) of an amount in ten-thousandths,
// with the user's separators; a '-' comes before the "$".
std::string money_text(__int128 ten_thousandths, int decimals, bool grouped);
// "###,##0" of a whole number (a fraction given in ten-thousandths is rounded).
std::string count_text(__int128 value, int scale = 0);

// What a report cell or the grid shows for a field: Cost "$#,##0.00", Unit "$#0.0000", counts "###,##0",
// the date in the short date format, the time in the long time format, empty for an empty value, texts as read.
std::string display_text(const JournalRecord& record, JournalField field);

// Ascending order of one field: empty values first, texts without regard to case.
int compare_records(const JournalRecord& a, const JournalRecord& b, JournalField field);

// Windows-1252 texts compared without regard to case.
int compare_text(std::string_view a, std::string_view b);
inline bool same_text(std::string_view a, std::string_view b) { return compare_text(a, b) == 0; }

}  // namespace qx
