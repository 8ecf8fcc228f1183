#pragma once
// The count report and the journal line of one count.
//
// Contract:
// - A report template is an RTF file of the Log folder named by the template list. Its placeholders ("#company",
//   "#typist", "#client", "#doc", "#datetime", "#date", "#time", "#lines", "#words", "#chars", "#cost", "#unit";
//   each also with a capital first letter after the "#") are filled in that order, at most five occurrences
//   each, the first one in the text each time. A placeholder whose report flag is off becomes as many spaces as
//   it has characters. Values go in as RTF text (backslash and braces escaped, bytes above 127 as \'hh), and the
//   text of a value is never taken for a placeholder.
// - `Fix_Placeholder_Marks` first moves a "#" that the editor saved before a formatting control word ("#\b
//   company") behind that word ("\b #company").
// - The journal line holds the first eleven journal fields, each followed by a TAB; a TAB, CR or LF inside a
//   field becomes a space, so the line keeps its twelve fields. It is made at every report build, with or without
//   a template.
// - Dates and times come from one reading of the local clock: the short date, the long time, and both with a
//   space between them (the time left out at exactly midnight).
#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_engine.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"

#include <array>
#include <optional>
#include <string>

namespace qx {

struct ReportFields {
    std::string company;
    std::string typist;
    std::string client;
    std::string document;
    std::string date;
    std::string time;
    std::string date_time;
    std::string lines;
    std::string words;
    std::string characters;
    std::string cost;
    std::string unit;
};

// The placeholders in the order they are filled, with the flag that decides each ("#datetime" needs Date and Time).
struct ReportPlaceholder {
    const char* mark;
    std::string ReportFields::*field;
    ReportFlag flag;
    ReportFlag also;  // a second flag that must be on too (the same flag for all but "#datetime")
};
extern const std::array<ReportPlaceholder, 12> kReportPlaceholders;
constexpr int kPlaceholderRepeats = 5;

// What the statistics window shows and logs for the count it holds.
struct CountReport {
    std::string document_name = "$Rep ";
    std::string journal_line;  // eleven fields, each followed by a TAB
    std::string report_rtf;    // the report editor's content
    // When the document was counted: the date and time the report shows, however often it is built again, and
    // the journal logs. Unset, each build takes the current time.
    std::optional<plat::LocalDateTime> counted_at;
};

// The money texts of a count: the cost with 2 decimals and the unit price with 4, in the user's currency format.
std::string Cost_Text(__int128 ten_thousandths);
std::string Unit_Text(std::int64_t ten_thousandths);

ReportFields Make_Report_Fields(const ReportOptionsPage& page, const std::string& document_name,
                                const CountTotals& totals, const CountOptions& options, const CountCost& cost,
                                const plat::LocalDateTime& now);

void Fix_Placeholder_Marks(std::string& text);
void Fill_Report_Placeholders(std::string& text, const ReportFields& fields, const ReportFlags& flags);
std::string Build_Journal_Line(const ReportFields& fields);

// Fills the selected template with the current count and makes the journal line. Without the template file the
// report keeps what it had (false); the journal line is made in any case.
bool Build_Count_Report(const ReportOptionsPage& page, CountReport& report);

}  // namespace qx
