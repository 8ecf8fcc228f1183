#pragma once
// The report wizard ("Define Reports"): where report definitions are chosen, edited on the pages, applied to
// the journal table, saved and deleted. This plain class holds everything the window shows and decides what
// each click does; the Qt window (reporter/report/qt/wizard_widget.h) shows its state and passes clicks in.
//
// Contract:
// - `Form_Create` reads [WIZARDFORM] and the report list; an empty list shows "The list of reports is incorrect
//   or empty." and answers false. Otherwise the pages are made, the report box filled (first entry selected,
//   each entry with its own report object) and the first report loaded. The wizard's own window handle (class
//   "TForm_Wizard") takes the chooser messages 0x1970 (1 clients, 2 companies, 3 typists), 0x1971 (1 columns,
//   2 headers, 3 totals, 4 titles) and 0x1974 (favourite slot 1 to 6).
// - The owner hands in the main window's handle (receiver of 0x1972, with the report's index in the box, and of
//   the favourite page's 0x1975) and its actions (`WizardActions`); each may be missing.
// - `LoadReport` refills the pages from the selected entry's section (nothing when its "ReportName" is empty).
//   `ApplyReport` refuses without columns ("You must select at least one column for the report", the column
//   page shown); otherwise it filters the journal table anew through the pages, takes the header edits, asks
//   the main window to rebuild its grid and totals, sends 0x1972 and writes [REPORT] "LastReportRun".
// - Save refuses without columns likewise, then shows "Save Report". OK refuses (the dialog stays, with a box) a
//   blank name, a name holding CR, LF or "]", and a definition that could not be written; a name of another
//   existing report must be confirmed ("Replace existing report named <name>?", only Yes saves). A new name
//   adds an entry (the old entry keeps designating the old definition); an existing one's entry is selected
//   (never a second entry of one name). After a save the report is applied as by Apply.
// - Delete refuses the two built-in reports, asks, removes the section and the entry, clears the report's
//   favourite slots, then selects, loads and applies the first report.
// - Every change of what the window shows calls the change action (the Qt window redraws from the state).
#include "platform/window/messages.h"
#include "reporter/report/date_period.h"
#include "reporter/report/favorite_page.h"
#include "reporter/report/html_report.h"
#include "reporter/journal/journal_data.h"
#include "reporter/report/report_definitions.h"
#include "reporter/report/report_dialogs.h"
#include "reporter/report/report_pages.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qx {

struct TReport_Object {
    std::string name;
    std::string description;
};

struct ReportEntry {
    std::string name;
    std::shared_ptr<TReport_Object> object;
};

// What the main window lends the wizard.
struct WizardActions {
    plat::Hwnd main_window = 0;
    std::function<void()> build_grid_columns;
    std::function<void()> show_totals;
    // The columns now in the main window's grid: field name and width in pixels ("Save Column Widths").
    std::function<std::vector<std::pair<std::string, int>>()> grid_widths;
    std::function<void(int context)> help;
};

enum class WizardPage { Clients, Companies, Typists, Period, Columns, Headers, Totals, Titles, Favorite };

constexpr int kWizardHelpContext = 20;
constexpr const char* kWizardClass = "TForm_Wizard";

class TForm_Wizard {
public:
    explicit TForm_Wizard(JournalData& journal);
    ~TForm_Wizard();
    TForm_Wizard(const TForm_Wizard&) = delete;
    TForm_Wizard& operator=(const TForm_Wizard&) = delete;

    bool Form_Create();
    void Set_Actions(WizardActions actions);
    void Set_Change_Action(std::function<void()> action) { changed_ = std::move(action); }
    plat::Hwnd handle() const { return hwnd_; }

    // The report box.
    const std::vector<ReportEntry>& entries() const { return entries_; }
    std::vector<std::string> report_names() const;
    int selected() const { return selected_; }
    const TReport_Object* current_report() const { return current_.get(); }
    // The user picks an entry (Report_comboboxChange): it is selected and loaded.
    void Report_comboboxChange(int index);
    // Selects an entry without loading it (the main window's report box follows its own).
    void Select_Entry(int index);

    void LoadReport();
    bool ApplyReport();
    void Button_Apply_Click();
    void SelectStartReport();
    bool Button_SaveClick();
    void Button_DeleteClick();
    void StatusBarDblClick();
    void Close_buttonClick();
    void Help_buttonClick();

    // Page switching.
    void Button_Selected_Click();
    void Button_ColumnsClick();
    void Button_Dates_Click();
    void Favorite_buttonClick();
    void Choose_Selection_Page(int kind);
    void Choose_Column_Page(int kind);
    void Choose_Favorite_Slot(int slot);
    static std::vector<std::string> Selection_Chooser_Items() { return {"Client", "Company", "Typist"}; }
    static std::vector<std::string> Column_Chooser_Items() { return {"Column", "Header", "Total", "Title"}; }
    static std::vector<std::string> Favorite_Chooser_Items();
    // A radio button of the period page: the type is computed (not applied to the table until Apply).
    void Period_Radio_Click(int type);
    // "Set Button" of the favourite page: the slot is written and the status bar follows.
    void Favorite_Set_Button();

    // The pages.
    TForm_Client& clients() { return clients_; }
    TForm_Company& companies() { return companies_; }
    TForm_Typist& typists() { return typists_; }
    TForm_Column& columns() { return columns_; }
    TTotal_form& totals() { return totals_; }
    THeader_form& headers() { return headers_; }
    TTitle_form& titles() { return titles_; }
    DatePeriod& period() { return period_; }
    TFavorite_form& favorite() { return favorite_; }
    const TForm_Column& columns() const { return columns_; }
    const THeader_form& headers() const { return headers_; }

    // What the HTML writer prints of the current report.
    ReportLayout Report_Layout() const;

    // What the window shows.
    WizardPage page() const { return page_; }
    const std::string& hint_line() const { return hint_line_; }
    int selection_kind() const { return selection_kind_; }
    int column_kind() const { return column_kind_; }
    const std::string& selection_caption() const { return selection_caption_; }
    const std::string& column_caption() const { return column_caption_; }
    // The string numbers of the hints of the selection and column buttons and of their memos.
    std::pair<unsigned, unsigned> selection_hints() const { return selection_hints_; }
    std::pair<unsigned, unsigned> column_hints() const { return column_hints_; }
    const std::string& names_memo() const { return names_memo_; }
    const std::string& columns_memo() const { return columns_memo_; }
    const std::string& period_memo() const { return period_memo_; }
    int favorite_slot() const { return favorite_slot_; }
    const std::string& favorite_caption() const { return favorite_caption_; }
    const std::string& status_description() const { return status_description_; }
    const std::string& status_favorite() const { return status_favorite_; }

    // [WIZARDFORM]: read at creation; the window reports moves and sizes, and closing writes them.
    const plat::Rect& geometry() const { return geometry_; }
    void Set_Geometry(const plat::Rect& rect) { geometry_ = rect; }
    bool visible() const { return visible_; }
    void Show();
    void FormClose();

private:
    plat::LResult Handle_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);
    void Show_Page(WizardPage page);
    void Show_Selection_Page();
    void Show_Column_Page();
    void Refill_Name_Page(TForm_Names& page, JournalField field);
    bool Save_Ok(const TForm_Report_Name& dialog);
    void Use_Grid_Widths(bool checked);
    ReportDefinition Definition(const std::string& name, const std::string& description) const;
    void Refresh_Status();
    void Refuse_Without_Columns();
    void Changed() const;

    JournalData& journal_;
    WizardActions actions_;
    std::function<void()> changed_;
    plat::Hwnd hwnd_ = 0;

    std::vector<ReportEntry> entries_;
    int selected_ = -1;
    std::shared_ptr<TReport_Object> current_;
    bool saved_ = false;

    TForm_Client clients_;
    TForm_Company companies_;
    TForm_Typist typists_;
    TForm_Column columns_;
    TTotal_form totals_;
    THeader_form headers_;
    TTitle_form titles_;
    DatePeriod period_;
    TFavorite_form favorite_;

    WizardPage page_ = WizardPage::Clients;
    std::string hint_line_;
    int selection_kind_ = 1;
    int column_kind_ = 1;
    std::string selection_caption_ = "Client";
    std::string column_caption_ = "Column";
    std::pair<unsigned, unsigned> selection_hints_{2020, 2204};
    std::pair<unsigned, unsigned> column_hints_{2023, 2207};
    std::string names_memo_;
    std::string columns_memo_;
    std::string period_memo_;
    int favorite_slot_ = 1;
    std::string favorite_caption_ = "Favorite 1";
    std::string status_description_;
    std::string status_favorite_;
    plat::Rect geometry_{};
    bool visible_ = false;
};

}  // namespace qx
