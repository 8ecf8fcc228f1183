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

constexpr const char* kBrowser = "BROWSER";

std::string count_text(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " Record" : " Records");
}

}  // namespace

const char* Print_Fit_Script()
{
    // A run of 24 characters or more is no word a column should be as wide as.
    return "(function () {"
           "  if (document.getElementById('qx-print-fit')) return;"
           "  var style = document.createElement('style');"
           "  style.id = 'qx-print-fit';"
           "  style.media = 'print';"
           "  style.textContent = 'table { width: auto !important; max-width: 100% !important; }'"
           "    + ' td { white-space: normal !important; }'"
           "    + ' td.qx-long { overflow-wrap: anywhere; word-break: break-all; }';"
           "  (document.head || document.documentElement).appendChild(style);"
           "  var cells = document.getElementsByTagName('td');"
           "  for (var i = 0; i < cells.length; ++i)"
           "    if (/\\S{24,}/.test(cells[i].textContent)) cells[i].classList.add('qx-long');"
           "})();";
}

void TBrowser_form::Form_Create(std::vector<std::string> font_families)
{
    settings_ = Read_Preview_Settings();
    fonts_ = std::move(font_families);
    if (std::find(fonts_.begin(), fonts_.end(), settings_.report_font) == fonts_.end())
        fonts_.insert(fonts_.begin(), settings_.report_font);
    characters_ = std::to_string(settings_.max_characters);
    Changed();
}

std::string TBrowser_form::Preview_Path() const
{
    return installation().Report_Folder + "/html/" + kPreviewFileName;
}

bool TBrowser_form::MakePreview(const JournalData& journal, const ReportLayout& layout,
                                const std::string& report_name)
{
    last_limit_ = settings_.max_characters;
    const std::string path = Preview_Path();
    plat::make_folders(installation().Report_Folder + "/html");
    report_name_ = report_name;
    record_count_ = journal.View_Count();
    status_report_ = report_name_;
    status_count_ = count_text(record_count_);
    const bool written = Build_Html4_Report(path, journal, layout, settings_, last_limit_,
                                            [this](int current, int over, int total) {
                                                Show_Width_Result(current, over, total);
                                            });
    Changed();
    if (!written) {
        plat::message_box(0,
                          "An error was encountered while attempting\r\n"
                          "to create the HTML output for the currrent report.",
                          "Error", plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    if (view_)
        view_->navigate(path);
    return true;
}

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

void TBrowser_form::Default_buttonClick()
{
    characters_ = std::to_string(kDefaultCharacters);
    Apply_buttonClick();
}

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
    characters_ = reached;
    Changed();
}

void TBrowser_form::FormShow()
{
    const std::string& ini = installation().Reporter_Ini;
    position_stored_ = !plat::get_profile_string(ini, kBrowser, "Top", "").empty() &&
                       !plat::get_profile_string(ini, kBrowser, "Left", "").empty();
    const int top = plat::get_profile_int(ini, kBrowser, "Top", 0);
    const int left = plat::get_profile_int(ini, kBrowser, "Left", 0);
    const int width = plat::get_profile_int(ini, kBrowser, "Width", 600);
    const int height = plat::get_profile_int(ini, kBrowser, "Height", 400);
    geometry_ = plat::Rect{left, top, left + width, top + height};
    status_report_ = report_name_;
    status_count_ = count_text(record_count_);
    visible_ = true;
    Changed();
}

void TBrowser_form::FormClose()
{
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
    if (answer.ok && view_)
        view_->print(answer.path);
}

void TBrowser_form::Refresh()
{
    Changed();
    if (refresh_)
        refresh_();
}

void TBrowser_form::Changed() const
{
    if (changed_)
        changed_();
}

}  // namespace qx
