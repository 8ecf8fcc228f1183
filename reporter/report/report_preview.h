#pragma once
// The report preview ("Report Preview"): the current report as HTML in a browser, with the report font, four
// font sizes and the table's character limit, and printing. This plain class holds the settings and what the
// controls and the status bar show; the Qt window (reporter/report/qt/preview_widget.h) puts the browser behind the
// view interface and passes clicks in.
//
// Contract:
// - `Form_Create` reads [BROWSER] (Read_Preview_Settings: "0" or empty sizes and font are the defaults,
//   "MaxCharacters" "0" or empty is 100) and puts the limit into "Characters:".
// - `MakePreview` writes `Report_Folder`/html/html_preview.htm in the style-sheet style with the window's
//   limit (making the html folder when it is missing), hands the report name and the view's record count to
//   the status bar and has the browser show the file, with the table's long-text columns (Page_Fit_Script).
//   When the file cannot be written it shows the error box and the browser keeps the page it had.
// - "&Apply" (and Enter in "Characters:") takes the edit's whole number as the limit and runs the refresh
//   action; a text that is no whole number leaves the limit (the edit shows it again) and refreshes nothing.
//   "&Default" puts 100 into the edit and applies. A font or size choice is stored and refreshes.
// - `Show_Width_Result` (told by the HTML writer) puts one of its three texts into the third status panel and
//   the width reached into "Characters:".
// - `FormShow` reads the position from [BROWSER] (telling whether one was stored); `FormClose` deletes the preview file and writes the position
//   and the six settings.
// - Printing asks the platform's print dialog first; on OK the browser prints what it shows to the chosen
//   target, the table fitted to the paper's width. A failed print is not reported (the user sees the printout
//   or not).
#include "platform/window/messages.h"
#include "reporter/report/html_report.h"
#include "reporter/journal/journal_data.h"
#include "reporter/report/preview_settings.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

// Which columns of a report's table hold long texts (client, document, typist, company and report names), in the
// table's order: those wrap to fit; the others (dates, times, amounts and numbers) are never broken.
using LongColumns = std::vector<bool>;

// What the preview asks of its browser.
class PreviewView {
public:
    virtual ~PreviewView() = default;
    // Shows the file (a new navigation each time), its table fitted by Page_Fit_Script(long_columns).
    virtual void navigate(const std::string& path, const LongColumns& long_columns) = 0;
    // Prints the page shown, once it has loaded. `target`: the PDF file the print dialog chose, or empty for
    // the printer the dialog set up.
    virtual void print(const std::string& target) = 0;
};

enum class PreviewSize { Table, Heading, Title, Footer };

constexpr const char* kPreviewFileName = "html_preview.htm";
constexpr int kDefaultCharacters = 100;

// The long-text columns of a measured table. A column of another kind counts as one when a cell of it is longer
// than any date, time, amount or number is written: such a cell holds no value of its kind.
LongColumns Long_Columns(const Report_Columns& columns);

// The script the preview's page runs once it is read. A date, a time, an amount or a number is never broken: its
// column is as wide as its widest text, as the browser measures it in the font it prints with. The long texts
// take the width that is left and wrap, inside a word when one is longer than their column. On paper the table
// is never wider than the page; on screen, the page is left as written while it fits the window, and fitted in
// the same way when it would be wider (again whenever the window is resized).
std::string Page_Fit_Script(const LongColumns& long_columns);

class TBrowser_form {
public:
    void Form_Create(std::vector<std::string> font_families);
    void Set_View(PreviewView* view) { view_ = view; }
    void Set_Refresh_Action(std::function<void()> action) { refresh_ = std::move(action); }
    void Set_Change_Action(std::function<void()> action) { changed_ = std::move(action); }

    // Writes the preview file of the journal's view and shows it; false (after the error box) when it could not
    // be written.
    bool MakePreview(const JournalData& journal, const ReportLayout& layout, const std::string& report_name);
    std::string Preview_Path() const;
    // The limit the last preview took; -1 before the first one (HTML exports read it).
    int last_limit() const { return last_limit_; }

    const PreviewSettings& settings() const { return settings_; }
    // The font combo's choices: the installed families (the stored font first when it is not installed).
    const std::vector<std::string>& font_choices() const { return fonts_; }
    static std::vector<int> Size_Choices(PreviewSize which);
    int size(PreviewSize which) const;
    void Font_Change(const std::string& family);
    void Size_Change(PreviewSize which, int points);

    const std::string& characters_text() const { return characters_; }
    void Set_Characters_Text(std::string text) { characters_ = std::move(text); }
    void Apply_buttonClick();
    void Default_buttonClick();

    void Show_Width_Result(int current_total, int over_width, int width_total);

    // The status bar: report name, record count, width result.
    const std::string& status_report() const { return status_report_; }
    const std::string& status_count() const { return status_count_; }
    const std::string& status_width() const { return status_width_; }

    const plat::Rect& geometry() const { return geometry_; }
    void Set_Geometry(const plat::Rect& rect) { geometry_ = rect; }
    // Whether [BROWSER] held a position when the window was last shown (a first preview has none).
    bool position_stored() const { return position_stored_; }
    bool visible() const { return visible_; }
    void FormShow();
    void FormClose();

    void Print_actionExecute();

private:
    void Refresh();
    void Changed() const;

    PreviewSettings settings_;
    std::vector<std::string> fonts_;
    std::string characters_;
    int last_limit_ = -1;
    std::string report_name_;
    std::size_t record_count_ = 0;
    std::string status_report_;
    std::string status_count_;
    std::string status_width_;
    plat::Rect geometry_{0, 0, 600, 400};
    bool position_stored_ = false;
    bool visible_ = false;
    PreviewView* view_ = nullptr;
    std::function<void()> refresh_;
    std::function<void()> changed_;
};

}  // namespace qx
