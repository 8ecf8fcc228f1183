/*
 * Turns the journal's current view into an HTML table report. Build measures every layout column
 * over all view records, lets Report_Columns fit the widths to the character limit, passes the
 * widths to the callback, and sets the alignments. It then emits the lines: the page head and
 * style, the header and title, the caption row, one row per record, a totals row and the footer. A
 * final pass turns any byte still above 127 into a character reference, and Save joins the lines
 * with CR LF and replaces the file.
 */
#include "reporter/report/html_report.h"

#include "platform/files/files.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cmath>

namespace qx {

namespace {

// The opening tags of one style, for numeric cells, text cells, truncated text cells and caption
// cells; the caption tag ends at "width=" so that the column width can follow it.
struct CellTags {
    const char* right;
    const char* left;
    const char* left_truncated;
    const char* title;
};

// In both styles every text tag carries nowrap except the truncated one, so only cut columns wrap.
constexpr CellTags kAttributeTags = {"<td align=\"right\">", "<td align=\"left\" nowrap>", "<td align=\"left\">",
                                     "<td align=\"center\" width="};
constexpr CellTags kStyleSheetTags = {"<td class=\"rightitem\" nowrap>", "<td class=\"leftitem\" nowrap>",
                                      "<td class=\"leftitem\">", "<td class=\"tabletitle\" width="};

const CellTags& tags_of(HtmlStyle style)
{
    // Any style other than Attributes gets the style-sheet tags.
    return style == HtmlStyle::Attributes ? kAttributeTags : kStyleSheetTags;
}

bool is_totalled_kind(JournalField field)
{
    // Only these four fields can show a figure in the totals row; any other field listed among the
    // layout's totals still gets a blank cell.
    return field == JournalField::Cost || field == JournalField::Lines || field == JournalField::Chars ||
           field == JournalField::Words;
}

// After the report's own font, a family every desktop has: a font missing here (the default Tahoma is not on
// Linux desktops) gives a sans-serif face, as the report was laid out for, rather than the browser's serif one.
constexpr const char* kFallbackFamily = "sans-serif";

// The attribute style's font size (1 to 7) nearest to a size in points, as browsers show those sizes
// (7.5, 10, 12, 13.5, 18, 24 and 36 points).
int html_font_size(int points)
{
    constexpr double kShown[] = {7.5, 10, 12, 13.5, 18, 24, 36};
    // The strict comparison keeps the smaller size on a tie: 11 points is 1 away from both 10 and
    // 12 and gives size 2, while 14 points is nearest to 13.5 and gives size 4.
    int best = 1;
    for (int size = 2; size <= 7; ++size)
        if (std::abs(kShown[size - 1] - points) < std::abs(kShown[best - 1] - points))
            best = size;
    return best;
}

bool blank(std::string_view text)
{
    // Spaces, control bytes and an empty text all count as blank; a byte above 127 does not.
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

}  // namespace

std::string html_text(std::string_view text, bool escape_markup)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The byte is read as code page 1252, so 0xE9 becomes "&#233;". The reference is plain
        // ASCII, which is why the final pass in Build leaves it as it is.
        if (byte > 127) {
            out += "&#" + std::to_string(static_cast<unsigned long>(plat::cp1252_to_unicode(byte))) + ";";
            continue;
        }
        // With escape_markup false, markup characters pass through, so any typed tags stay tags.
        if (escape_markup) {
            switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            default: break;
            }
        }
        out += c;
    }
    return out;
}

int Report_Columns::Total_Width() const
{
    int total = 0;
    for (const Report_Column& c : columns_)
        total += c.width;
    return total;
}

Report_Column* Report_Columns::Find_Column(const std::string& name)
{
    for (Report_Column& c : columns_)
        if (same_text(c.name, name))
            return &c;
    return nullptr;
}

void Report_Columns::Cut_Column(const std::string& name)
{
    Report_Column* column = Find_Column(name);
    if (!column)
        return;
    // A column that is already 10 or narrower keeps its width but is still marked truncated, which
    // switches its cells to the wrapping tag.
    if (column->width > 10)
        column->width = 10;
    column->truncated = true;
}

void Report_Columns::Fit_Width(int limit)
{
    int total = Total_Width();
    // The total before fitting is recorded and the over-width value reset, so a fit that succeeds
    // reports 0.
    width_total_ = total;
    over_width_ = 0;
    if (total <= limit)
        return;
    // Worked case: with a limit of 100, a Doc column 40 wide and a total of 130, cutting Doc to 10
    // gives 100, which no longer exceeds the limit, so Report, Company and Client stay whole. A
    // name that is not among the columns changes nothing, and the next name is tried.
    for (const char* name : {"Doc", "Report", "Company", "Client"}) {
        Cut_Column(name);
        total = Total_Width();
        if (total <= limit)
            return;
    }
    // Reached only when all four have been tried and the total still exceeds the limit.
    over_width_ = total;
}

void Report_Columns::Set_Alignments()
{
    for (Report_Column& c : columns_) {
        const JournalFieldKind kind = journal_field_kind(c.field);
        // Integer and money fields align right (1); every other kind is text (0).
        c.alignment = kind == JournalFieldKind::Integer || kind == JournalFieldKind::Money ? 1 : 0;
    }
}

THtml_Table_Builder::THtml_Table_Builder(const JournalData& journal, const ReportLayout& layout,
                                         const PreviewSettings& settings, int width_limit, HtmlStyle style)
    : journal_(journal), layout_(layout), settings_(settings), width_limit_(width_limit), style_(style)
{
}

std::string THtml_Table_Builder::Style_Block() const
{
    const std::string n = settings_.report_font + ", " + kFallbackFamily;
    const std::string p8 = "padding-top:8pt; padding-bottom:8pt; padding-left:5pt; padding-right:5pt;  ";
    const std::string p5 = "padding-top:5pt; padding-bottom:5pt; padding-left:5pt; padding-right:5pt; ";
    auto size = [](int points) { return std::to_string(points); };
    // The reportheader class serves both the header span and the footer span, so footer_font_size
    // sizes both of them.
    return "<style> <!--  .reportheader{  font-size:" + size(settings_.footer_font_size) + "pt;  font-family:" + n +
           "; " + p8 + "text-align:left; }  " + ".reporttitle{  font-size:" + size(settings_.title_font_size) +
           "pt;  font-family:" + n + "; font-weight:bold; " + p8 + "text-align:center; }  " +
           "td.tabletitle{  font-size:" + size(settings_.heading_font_size) + "pt;  font-family:" + n +
           "; font-weight:bold; " + p8 + "text-align:center; }  " + "td.leftitem{ font-size:" +
           size(settings_.table_font_size) + "pt;  font-family:" + n + "; " + p5 + "text-align:left; } " +
           "td.rightitem{ font-size:" + size(settings_.table_font_size) + "pt;  font-family:" + n + "; " + p5 +
           "text-align:right; } --> </style> ";
}

std::string THtml_Table_Builder::Table_Tag() const
{
    // The character limit is written as the table's width attribute.
    return "<center> <table border=1  cellpadding=5 cellspacing=0 width=" + std::to_string(width_limit_) + " >";
}

std::string THtml_Table_Builder::Cell_Line(const Report_Column& column, const JournalRecord& record) const
{
    const CellTags& tags = tags_of(style_);
    // A right-aligned column ignores its truncated mark.
    const char* tag = column.alignment == 1 ? tags.right : (column.truncated ? tags.left_truncated : tags.left);
    const std::string text = display_text(record, column.field);
    // A blank cell gets a non-breaking space so it is never empty; any other text is escaped.
    return tag + (blank(text) ? std::string("&nbsp;") : html_text(text, true)) + "</td>";
}

void THtml_Table_Builder::Build()
{
    // Measure: each column as wide as its longest cell text.
    columns_ = Report_Columns{};
    std::vector<Report_Column> measured;
    for (const std::string& name : layout_.columns) {
        JournalField field;
        // Unknown field names are dropped here, so they get no column, no caption and no total.
        if (!find_journal_field(name, field))
            continue;
        Report_Column column;
        column.field = field;
        column.name = std::string(journal_field_name(field));
        // Captions are indexed by field, not by display position.
        column.caption = layout_.headers[static_cast<std::size_t>(field)];
        measured.push_back(std::move(column));
    }
    // Row by row: the table reads each record once.
    for (std::size_t i = 0; i < journal_.View_Count(); ++i) {
        // A width counts the bytes of the same display text the cells later write, before any
        // escaping.
        const JournalRecord record = journal_.View_Record(i);
        for (Report_Column& column : measured)
            column.width = std::max(column.width, static_cast<int>(display_text(record, column.field).size()));
    }
    for (Report_Column& column : measured)
        columns_.Add(std::move(column));
    // Fitting runs only after every column has been added. The callback then receives the fitted
    // total, the over-width value and the total before fitting, before the alignments are set.
    columns_.Fit_Width(width_limit_);
    if (width_result_)
        width_result_(columns_.Total_Width(), columns_.over_width(), columns_.width_total());
    columns_.Set_Alignments();

    const CellTags& tags = tags_of(style_);
    std::vector<std::string>& out = lines_;
    out.clear();
    out.push_back("<html>\r<body>");
    const bool attributes = style_ == HtmlStyle::Attributes;
    // The attribute style opens one font tag at size 1 for the whole body; the style-sheet style
    // writes the CSS block built from the preview settings.
    out.push_back(attributes ? std::string("<font face=\"tahoma,arial,") + kFallbackFamily + "\" size=1>"
                             : Style_Block());
    // Without a style sheet the title takes its stored size (and weight) from a font tag of its own; the
    // body's smallest size would make it smaller than the table.
    const std::string title_open =
        attributes ? "<span class=\"reporttitle\"><font size=" + std::to_string(html_font_size(settings_.title_font_size)) +
                         "><b>"
                   : "<span class=\"reporttitle\">";
    const std::string title_close = attributes ? "</b></font></span>" : "</span>";
    // Header, title and footer are pushed unescaped, so any markup typed in them takes effect.
    for (const std::string& line :
         {std::string("<span class=\"reportheader\">"), layout_.header, std::string("</span>"), std::string("<br/>"),
          std::string("<center>"), title_open, layout_.title, title_close, std::string("<br/>"),
          std::string("</center>"), std::string("<br/>")})
        out.push_back(line);
    out.push_back(Table_Tag());
    out.push_back("<tr>");
    for (const Report_Column& c : columns_.columns()) {
        const std::string caption = html_text(c.caption, true);
        // The caption cell's width attribute is the column's character count, for example
        // width="10" for a cut column.
        std::string line = std::string(tags.title) + "\"" + std::to_string(c.width) + "\">";
        line += style_ == HtmlStyle::Attributes ? "<b>" + caption + "</b>" : caption;
        out.push_back(line + "</td>");
    }
    for (std::size_t i = 0; i < journal_.View_Count(); ++i) {
        const JournalRecord& record = journal_.View_Record(i);
        out.push_back("<tr>");
        for (const Report_Column& c : columns_.columns())
            out.push_back(Cell_Line(c, record));
        out.push_back("</tr>");
    }
    out.push_back("<tr>");
    for (const Report_Column& c : columns_.columns()) {
        // A column with no total still gets a cell, so the totals row stays as wide as the table.
        std::string total = "&nbsp;";
        if (is_totalled_kind(c.field)) {
            for (const std::string& t : layout_.totals) {
                if (same_text(t, c.name)) {
                    total = html_text(journal_.ColumnTotal(c.field), true);
                    break;
                }
            }
        }
        // Every totals cell uses the numeric tag, blank ones included.
        out.push_back(std::string(tags.right) + total + "</td>");
    }
    out.push_back("</tr>");
    for (const std::string& line : {std::string("</table> </center>"), std::string("<br/>"),
                                    std::string("<span class=\"reportheader\">"), layout_.footer,
                                    std::string("</span>"), std::string("</body>\r</html>")})
        out.push_back(line);
    // Title, header, footer and the font name stay as typed, their bytes above 127 as references.
    for (std::string& line : out)
        line = html_text(line, false);
}

std::string THtml_Table_Builder::Text() const
{
    std::string text;
    for (const std::string& line : lines_) {
        // Every line, the last one included, ends with CR LF.
        text += line;
        text += "\r\n";
    }
    return text;
}

bool THtml_Table_Builder::Save(const std::string& path) const
{
    // The whole text is built in memory before the file is touched.
    return plat::replace_file_atomically(path, Text());
}

bool Build_Html_Report(const std::string& path, HtmlStyle style, const JournalData& journal,
                       const ReportLayout& layout, const PreviewSettings& settings, int width_limit,
                       const WidthResult& width_result)
{
    THtml_Table_Builder builder(journal, layout, settings, width_limit, style);
    builder.Set_Width_Result(width_result);
    builder.Build();
    return builder.Save(path);
}

bool Build_Html3_Report(const std::string& path, const JournalData& journal, const ReportLayout& layout,
                        const PreviewSettings& settings, int width_limit)
{
    // The attribute style is built without a width callback.
    return Build_Html_Report(path, HtmlStyle::Attributes, journal, layout, settings, width_limit);
}

bool Build_Html4_Report(const std::string& path, const JournalData& journal, const ReportLayout& layout,
                        const PreviewSettings& settings, int width_limit, const WidthResult& width_result)
{
    return Build_Html_Report(path, HtmlStyle::StyleSheet, journal, layout, settings, width_limit, width_result);
}

}  // namespace qx
