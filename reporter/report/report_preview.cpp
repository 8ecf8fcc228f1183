/*
 * Builds the HTML report preview and holds the preview window's settings and status texts.
 * MakePreview has THtml_Table_Builder write the journal's view to the preview file. It then hands
 * the path and the table's long-text columns (Long_Columns) to the PreviewView, whose page is
 * fitted by the script Page_Fit_Script returns. The font, size and limit controls change settings_
 * and call Refresh, which notifies the change action and then the refresh action. Form_Create must
 * run first: it reads the settings that the other methods read and change.
 */
#include "reporter/report/report_preview.h"

#include "core/install/environment.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/locale/number_formats.h"
#include "platform/settings/profile.h"

#include <algorithm>
#include <cstdio>

namespace qx {

namespace {

// Section of the reporter's ini file that holds the preview window's position.
constexpr const char* kBrowser = "BROWSER";

// Status-bar record count: 1 gives "1 Record"; 0 and 2 give "0 Records" and "2 Records".
std::string count_text(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " Record" : " Records");
}

}  // namespace

// Yields one flag per column, in the columns' order. A Text field is always long; any other field
// is long only when its width passes kLongestShortValue. For example, an amount column of width 12
// is short and one of width 55 is long.
LongColumns Long_Columns(const Report_Columns& columns)
{
    // The widest a short value is written: "Wednesday, September 30, 2026", a 64-bit count with its separators.
    constexpr int kLongestShortValue = 40;
    LongColumns long_columns;
    for (const Report_Column& column : columns.columns())
        long_columns.push_back(journal_field_kind(column.field) == JournalFieldKind::Text ||
                               column.width > kLongestShortValue);
    return long_columns;
}

// Builds the script as one self-running function; a second run on the same page returns at once,
// because qxFitPaper is already set. For printing, qxFitPaper measures the table collapsed to its
// narrowest. For example, narrowest 1000 and paper 700 give floor(70)/100 = 0.7 as the print zoom;
// a narrowest of 600 gives 1 and no zoom rule.
std::string Page_Fit_Script(const LongColumns& long_columns)
{
    // The rules go by the column's place in its row. A short column's title may still wrap between its words.
    auto cells = [&](bool long_column, const char* table) {
        std::string list;
        // Joins the cells whose flag equals long_column into one selector group, numbered from 1
        // for nth-child. For example, flags {false, true, false} with long_column false give
        // "…td:nth-child(1), …td:nth-child(3)".
        for (std::size_t i = 0; i < long_columns.size(); ++i)
            if (long_columns[i] == long_column)
                list += (list.empty() ? "" : ", ") + std::string(table) + "td:nth-child(" + std::to_string(i + 1) + ")";
        return list;
    };
    // A long text keeps room for a few words however many short columns stand beside it. Fitted, the widths the
    // titles were written with (characters, read by the browser as pixels) give way to the texts' own.
    const std::string fit = "width: auto !important; max-width: 100% !important;";
    const std::string own_width = "td { width: auto !important; } ";
    const std::string wrap = "white-space: normal !important; overflow-wrap: anywhere; min-width: 6em;";
    // The rules end up inside a single-quoted JavaScript string in the script, so none of them may
    // hold a quote or a backslash.
    std::string rules;
    // Short columns never wrap in any row but the first, so a title in the header row still may.
    // The rule is left out when every column is long.
    if (const std::string whole = cells(false, "table.qx-report tr:not(:first-child) > "); !whole.empty())
        rules += whole + " { white-space: nowrap !important; } ";
    // qx-fit lets the table shrink to the window with each cell at its own width. qx-narrowest,
    // set only while qxFitPaper measures, collapses the table to its minimum.
    rules += "table.qx-report.qx-fit { " + fit + " } table.qx-report.qx-fit " + own_width;
    rules += "table.qx-report.qx-fit.qx-narrowest { width: 0 !important; max-width: none !important; } ";
    // On screen, long columns wrap only while the table is fitted.
    if (const std::string wraps = cells(true, "table.qx-report.qx-fit "); !wraps.empty())
        rules += wraps + " { " + wrap + " } ";
    // For print the fitting holds whether or not qx-fit is set; the media block opened here is
    // closed by the brace added below.
    rules += "@media print { table.qx-report { " + fit + " } table.qx-report " + own_width;
    if (const std::string wraps = cells(true, "table.qx-report "); !wraps.empty())
        rules += wraps + " { " + wrap + " } ";
    rules += "} ";

    // The report's table is the one with a cell per column in its first row and the most rows: the header and
    // footer an author typed may hold tables of their own. The paper's width is known only when printing: the
    // preview tells the page (qxFitPaper, in CSS pixels), and a table whose narrowest fitted width is wider than
    // the paper is scaled down to it.
    return "(function () {"
           "  if (window.qxFitPaper) return;"
           "  var tables = document.getElementsByTagName('table'), table = null;"
           "  for (var i = 0; i < tables.length; ++i) {"
           "    var rows = tables[i].rows;"
           "    if (rows.length && rows[0].cells.length === " +
           std::to_string(long_columns.size()) +
           " && (!table || rows.length > table.rows.length)) table = tables[i];"
           "  }"
           "  if (!table) return;"
           "  var head = document.head || document.documentElement;"
           "  var style = document.createElement('style');"
           "  style.textContent = '" +
           rules +
           "';"
           "  head.appendChild(style);"
           "  var paper = document.createElement('style');"
           "  head.appendChild(paper);"
           "  table.classList.add('qx-report');"
           "  var page = document.documentElement;"
           "  var fit = function () {"
           "    table.classList.remove('qx-fit');"
           "    if (page.scrollWidth > page.clientWidth) table.classList.add('qx-fit');"
           "  };"
           "  fit();"
           "  window.addEventListener('resize', fit);"
           "  window.qxFitPaper = function (width) {"
           "    var fitted = table.classList.contains('qx-fit');"
           "    table.classList.add('qx-fit', 'qx-narrowest');"
           "    var narrowest = table.getBoundingClientRect().width;"
           "    table.classList.remove('qx-narrowest');"
           "    if (!fitted) table.classList.remove('qx-fit');"
           "    var zoom = narrowest > width ? Math.floor(width / narrowest * 100) / 100 : 1;"
           "    paper.textContent = zoom < 1 ? '@media print { table.qx-report { zoom: ' + zoom + '; } }' : '';"
           "    return zoom;"
           "  };"
           "})();";
}

// Settings are read first because both the font check and the "Characters:" text use them.
void TBrowser_form::Form_Create(std::vector<std::string> font_families)
{
    settings_ = Read_Preview_Settings();
    fonts_ = std::move(font_families);
    if (std::find(fonts_.begin(), fonts_.end(), settings_.report_font) == fonts_.end())
        fonts_.insert(fonts_.begin(), settings_.report_font);
    characters_ = std::to_string(settings_.max_characters);
    Changed();
}

// The one path that MakePreview writes and FormClose deletes.
std::string TBrowser_form::Preview_Path() const
{
    return installation().Report_Folder + "/html/" + kPreviewFileName;
}

// last_limit_, the name and the count are set before the file is written, so they hold even when
// saving fails.
bool TBrowser_form::MakePreview(const JournalData& journal, const ReportLayout& layout,
                                const std::string& report_name)
{
    last_limit_ = settings_.max_characters;
    const std::string path = Preview_Path();
    // The html folder is made before Save, which writes into it.
    plat::make_folders(installation().Report_Folder + "/html");
    report_name_ = report_name;
    record_count_ = journal.View_Count();
    status_report_ = report_name_;
    status_count_ = count_text(record_count_);
    THtml_Table_Builder builder(journal, layout, settings_, last_limit_, HtmlStyle::StyleSheet);
    // When the builder calls back during Build, Show_Width_Result rewrites characters_ and
    // status_width_.
    builder.Set_Width_Result([this](int current, int over, int total) { Show_Width_Result(current, over, total); });
    builder.Build();
    const bool written = builder.Save(path);
    // Changed runs before the error box, so the status bar already shows the new name and count.
    Changed();
    if (!written) {
        plat::message_box(0,
                          "An error was encountered while attempting\r\n"
                          "to create the HTML output for the currrent report.",
                          "Error", plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    // With no view set, the file is written but not shown.
    if (view_)
        view_->navigate(path, Long_Columns(builder.columns()));
    return true;
}

// Table, Heading and Footer offer 8 to 16 points (9 sizes). Title adds 18 to 30 in steps of 2, 16
// sizes in all.
std::vector<int> TBrowser_form::Size_Choices(PreviewSize which)
{
    std::vector<int> sizes;
    for (int points = 8; points <= 16; ++points)
        sizes.push_back(points);
    if (which == PreviewSize::Title)
        for (int points = 18; points <= 30; points += 2)
            sizes.push_back(points);
    return sizes;
}

int TBrowser_form::size(PreviewSize which) const
{
    switch (which) {
    case PreviewSize::Table: return settings_.table_font_size;
    case PreviewSize::Heading: return settings_.heading_font_size;
    case PreviewSize::Title: return settings_.title_font_size;
    case PreviewSize::Footer: return settings_.footer_font_size;
    }
    // Reached only for a value outside the enum.
    return 0;
}

void TBrowser_form::Font_Change(const std::string& family)
{
    settings_.report_font = family;
    Refresh();
}

void TBrowser_form::Size_Change(PreviewSize which, int points)
{
    switch (which) {
    case PreviewSize::Table: settings_.table_font_size = points; break;
    case PreviewSize::Heading: settings_.heading_font_size = points; break;
    case PreviewSize::Title: settings_.title_font_size = points; break;
    case PreviewSize::Footer: settings_.footer_font_size = points; break;
    }
    Refresh();
}

// Any parsed integer, even 0 or a negative one, is stored as it is. Text such as "abc" puts the
// stored limit back into the edit and skips the refresh.
void TBrowser_form::Apply_buttonClick()
{
    int limit = 0;
    if (!plat::parse_integer(characters_, limit)) {
        characters_ = std::to_string(settings_.max_characters);
        Changed();
        return;
    }
    settings_.max_characters = limit;
    Refresh();
}

// Goes through Apply, so the default is parsed and stored like typed text.
void TBrowser_form::Default_buttonClick()
{
    characters_ = std::to_string(kDefaultCharacters);
    Apply_buttonClick();
}

// Compares the typed limit, or the stored one when the edit holds no number, with the builder's
// bounds. Typed 30 with over_width 45 gives "minimum"; typed 200 with width_total 150 gives
// "maximum"; a value between them gives the plain text.
void TBrowser_form::Show_Width_Result(int current_total, int over_width, int width_total)
{
    int typed = 0;
    if (!plat::parse_integer(characters_, typed))
        typed = settings_.max_characters;
    const std::string reached = std::to_string(current_total);
    if (typed < over_width)
        status_width_ = "Width adjusted to minimum: " + reached;
    else if (width_total < typed)
        status_width_ = "Width adjusted to maximum: " + reached;
    else
        status_width_ = "Width adjusted: " + reached;
    // The edit then shows the width reached, so a later Apply takes it as the limit.
    characters_ = reached;
    Changed();
}

void TBrowser_form::FormShow()
{
    const std::string& ini = installation().Reporter_Ini;
    // Counts as stored only when both Top and Left hold text. Missing values fall back to 0,0 and
    // 600 by 400.
    position_stored_ = !plat::get_profile_string(ini, kBrowser, "Top", "").empty() &&
                       !plat::get_profile_string(ini, kBrowser, "Left", "").empty();
    const int top = plat::get_profile_int(ini, kBrowser, "Top", 0);
    const int left = plat::get_profile_int(ini, kBrowser, "Left", 0);
    const int width = plat::get_profile_int(ini, kBrowser, "Width", 600);
    const int height = plat::get_profile_int(ini, kBrowser, "Height", 400);
    // Rect holds left, top, right and bottom, so the stored width and height become offsets from
    // the corner.
    geometry_ = plat::Rect{left, top, left + width, top + height};
    status_report_ = report_name_;
    status_count_ = count_text(record_count_);
    visible_ = true;
    Changed();
}

void TBrowser_form::FormClose()
{
    // The preview file is removed only when it exists; the position and all settings are written
    // on every close.
    const std::string path = Preview_Path();
    if (plat::file_exists(path))
        std::remove(path.c_str());
    const std::string& ini = installation().Reporter_Ini;
    plat::write_profile_string(ini, kBrowser, "Top", std::to_string(geometry_.top));
    plat::write_profile_string(ini, kBrowser, "Left", std::to_string(geometry_.left));
    plat::write_profile_string(ini, kBrowser, "Width", std::to_string(geometry_.width()));
    plat::write_profile_string(ini, kBrowser, "Height", std::to_string(geometry_.height()));
    Write_Preview_Settings(settings_);
    visible_ = false;
    Changed();
}

void TBrowser_form::Print_actionExecute()
{
    plat::PrintDialogRequest request;
    const plat::DialogAnswer answer = plat::print_dialog(request);
    // On cancel, or with no view set, nothing is printed.
    if (answer.ok && view_)
        view_->print(answer.path);
}

// Changed runs first, so the window shows the new settings before the refresh action rebuilds
// anything.
void TBrowser_form::Refresh()
{
    Changed();
    if (refresh_)
        refresh_();
}

// The callback is optional; when it is unset, nothing is notified.
void TBrowser_form::Changed() const
{
    if (changed_)
        changed_();
}

}  // namespace qx
