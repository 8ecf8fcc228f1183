#pragma once
// HTML reports of the journal table's view: the column list that measures and fits the columns to a character
// limit, and the builder that writes the file in the attribute style (Html 3) or the style-sheet style (Html 4,
// also the preview's).
//
// Contract:
// - Columns are the report's fields in its order (names that are no journal field are passed over); a column's
//   width is the longest cell text of its field over the view, in characters.
// - `Fit_Width`: when the widths add up to more than the limit, Doc, Report, Company and Client are cut in this
//   order (to at most 10, and marked truncated: their cells wrap) until the total no longer exceeds it; when
//   it still does after the four, the over-width value is that total.
// - The file is written line by line with CR LF line ends and replaces any file of that path atomically; false
//   when anything failed (the old file then stays).
// - Cell texts and captions are escaped (&, <, >, "); title, header and footer are written as typed (a report's
//   author may put markup there). Bytes above 127 are written everywhere as numeric character references of
//   their Unicode code points, so any browser shows them right whatever encoding it assumes.
// - The report font is named as stored, followed by a sans-serif fallback for a system that lacks it. The
//   attribute style writes the title in the attribute size nearest to the stored title size, bold.
#include "reporter/journal/journal_data.h"
#include "reporter/report/preview_settings.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace qx {

struct Report_Column {
    int width = 0;  // characters
    std::string caption;
    int alignment = 0;  // 0 text, 1 numeric
    bool truncated = false;
    std::string name;
    JournalField field = JournalField::Client;
};

class Report_Columns {
public:
    void Add(Report_Column column) { columns_.push_back(std::move(column)); }
    int Total_Width() const;
    void Fit_Width(int limit);
    void Cut_Column(const std::string& name);
    Report_Column* Find_Column(const std::string& name);
    void Set_Alignments();

    const std::vector<Report_Column>& columns() const { return columns_; }
    int width_total() const { return width_total_; }  // before fitting
    int over_width() const { return over_width_; }

private:
    std::vector<Report_Column> columns_;
    int width_total_ = 0;
    int over_width_ = 0;
};

enum class HtmlStyle { Attributes, StyleSheet };

// What a report shows, as the wizard's pages give it.
struct ReportLayout {
    std::vector<std::string> columns;                         // field names in display order
    std::array<std::string, kJournalFieldCount> headers;      // captions in field order
    std::vector<std::string> totals;                          // totalled fields
    std::string title;
    std::string header;
    std::string footer;
};

// Told after fitting: the total width reached, the over-width value and the total before fitting.
using WidthResult = std::function<void(int current_total, int over_width, int width_total)>;

class THtml_Table_Builder {
public:
    THtml_Table_Builder(const JournalData& journal, const ReportLayout& layout, const PreviewSettings& settings,
                        int width_limit, HtmlStyle style);

    void Set_Width_Result(WidthResult result) { width_result_ = std::move(result); }
    // Measures, fits and makes the lines.
    void Build();
    const std::vector<std::string>& lines() const { return lines_; }
    const Report_Columns& columns() const { return columns_; }
    std::string Text() const;  // the lines with their CR LF ends
    bool Save(const std::string& path) const;

    std::string Style_Block() const;
    std::string Table_Tag() const;

private:
    std::string Cell_Line(const Report_Column& column, const JournalRecord& record) const;

    const JournalData& journal_;
    const ReportLayout& layout_;
    PreviewSettings settings_;
    int width_limit_;
    HtmlStyle style_;
    WidthResult width_result_;
    Report_Columns columns_;
    std::vector<std::string> lines_;
};

// Builds the report and writes it; true when the file was written.
bool Build_Html_Report(const std::string& path, HtmlStyle style, const JournalData& journal,
                       const ReportLayout& layout, const PreviewSettings& settings, int width_limit,
                       const WidthResult& width_result = {});
bool Build_Html3_Report(const std::string& path, const JournalData& journal, const ReportLayout& layout,
                        const PreviewSettings& settings, int width_limit);
bool Build_Html4_Report(const std::string& path, const JournalData& journal, const ReportLayout& layout,
                        const PreviewSettings& settings, int width_limit, const WidthResult& width_result = {});

// Text for an HTML page: &, <, > and " escaped (when `escape_markup`) and bytes above 127 as "&#N;".
std::string html_text(std::string_view text, bool escape_markup);

}  // namespace qx
