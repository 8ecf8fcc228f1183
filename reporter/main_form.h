#pragma once
// The Reporter's main window ("Countbook"): one journal shown through the current report in a read-only grid,
// its totals, the journal commands (open, save, save as, archive, new journal, merge, record editing, log
// clean-up) and the report commands (define, preview, print, HTML export, favourites, the date panel). This
// plain class holds what the window shows and decides what each command does; the Qt window
// (reporter/qt/main_window.h) shows its state and passes clicks in.
//
// Contract:
// - `FormCreate` reads Reporter.ini ([JOURNAL] "LastJournalOpened", default "Journal.txt"; [MAINFORM];
//   [GRID] "SortColumn", default "Date"), opens the journal, makes the wizard and the preview and applies the
//   last report run (the first report when there is none). Without report definitions it shows "The
//   Countbook installation appears to be incorrect." and answers false; `ready()` is set only on success.
// - A bare journal name is a file of the Log folder. A journal that does not exist leaves the table as it was;
//   one that cannot be read gives a box and leaves table and current path as they were.
// - The modified counter rises with every record edit, addition, deletion and archive deletion, and returns to
//   0 when a journal is opened. Saving (Save, and closing with changes) backs the journal up first and writes
//   every record (journal_files.h); a failed backup or write leaves the file alone and says so, and closing
//   then asks whether to close without saving.
// - The window's handle (class "Countbook") takes 0x1972 (the wizard applied a report), 0x1973 (rows choice
//   1 "Current Rows", 2 "All Rows"), 0x1975 (favourites changed) and a second start's WM_SYSCOMMAND SC_RESTORE.
// - The third status panel names the journal. When the journal holds records whose date cannot be read, the
//   undated notice says how many ("3 records have no date that can be read"); such records are counted in
//   the All period only. When it holds other fields that cannot be read as their column's kind, which add
//   nothing to any total, the unread notice says how many records hold them and in which columns ("2 records
//   have fields that could not be read: Cost, Lines").
// - A journal out of the format (journal_reader.h) is named in a box that says how it differs and how it was
//   read; opening never changes the file.
// - Every change of what the window shows calls the change action.
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"
#include "reporter/journal/journal_data.h"
#include "reporter/journal/journal_files.h"
#include "reporter/report/report_preview.h"
#include "reporter/report/report_wizard.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

constexpr const char* kMainFormClass = "Countbook";
constexpr const char* kMainFormCaption = "Countbook";
constexpr int kMainHelpContext = 10;
constexpr int kMergeHelpContext = 30;
constexpr const char* kBadInstallationText = "The Countbook installation appears to be incorrect.";
constexpr const char* kCurrentRows = "Current Rows";
constexpr const char* kAllRows = "All Rows";

struct GridColumn {
    JournalField field = JournalField::Client;
    std::string name;
    std::string caption;
    std::optional<int> width;
};

struct FavoriteButton {
    bool visible = false;
    std::string caption;
    std::string hint;  // the report's name
};

// What the main window lends the Qt side: the windows and services that need the windowing system.
struct MainFormActions {
    std::function<void()> changed;
    std::function<void()> show_preview;  // the preview window comes up (after a successful MakePreview)
    std::function<void()> come_forward;  // a second start asked
    std::function<void()> close_window;  // Exit
    std::function<void(bool busy)> wait_cursor;
    std::function<void()> show_wizard;
    std::function<void()> run_merge;     // "&Merge journals..."
    std::function<void(int context)> help;
};

class TMain_Form {
public:
    TMain_Form();
    ~TMain_Form();
    TMain_Form(const TMain_Form&) = delete;
    TMain_Form& operator=(const TMain_Form&) = delete;

    void Set_Actions(MainFormActions actions) { actions_ = std::move(actions); }
    bool FormCreate(std::vector<std::string> font_families);
    bool ready() const { return ready_; }
    plat::Hwnd handle() const { return hwnd_; }

    // Closing: true when the window may close (after saving a modified journal, or the user's consent).
    bool FormCloseQuery();
    void FormClose();

    // The File menu.
    void Open_Journal_Command();
    bool OpenJournal(const std::string& path);
    void Save_Command();
    void Save_As_Command();
    void Archive_Command();
    void Start_New_Journal_Command();
    void Merge_Command();
    void Delete_Log_Files_Command();
    void About_Command();
    void Exit_Command();
    // The Edit menu and the grid's double click; `row` is the grid's current row (an index into the view).
    void Edit_Record_Command(int row);
    void Add_Record_Command();
    void Delete_Record_Command(int row);
    // The Report menu and the buttons.
    void Define_Reports_Command();
    void Preview_Command();
    void Print_Command();
    void Html_Export_Command(HtmlStyle style);
    void Help_Command();
    void Report_comboboxChange(int index);
    void Favorite_Click(int slot);
    void Title_Click(JournalField field);
    void Prior_Range();
    void Next_Range();
    void Start_Date_Click();
    void End_Date_Click();
    // The rows chooser's popup (the choice goes to the window as 0x1973).
    static std::vector<std::string> Rows_Chooser_Items() { return {kCurrentRows, kAllRows}; }

    // Program-side routines.
    bool SaveIfModified(bool closing);
    void BuildGridColumns();
    void ShowTotals();
    void ShowFavorites();

    // State for the window and for tests.
    JournalData& journal() { return journal_; }
    const JournalData& journal() const { return journal_; }
    TForm_Wizard& wizard() { return *wizard_; }
    TBrowser_form& preview() { return preview_; }
    const std::string& journal_path() const { return journal_path_; }
    int modified() const { return modified_; }
    const std::string& sort_field() const { return sort_field_; }
    const std::vector<GridColumn>& grid_columns() const { return columns_; }
    void Set_Column_Width(std::size_t column, int width);
    std::vector<std::pair<std::string, int>> Grid_Widths() const;
    const std::vector<std::string>& report_names() const { return report_names_; }
    int report_index() const { return report_index_; }
    const std::array<FavoriteButton, 6>& favorites() const { return favorites_; }
    const std::string& rows_caption() const { return rows_caption_; }
    const std::string& date_text() const { return date_text_; }
    // The lines and cost totals, and the journal named as it is written.
    const std::array<plat::ScreenText, 3>& status() const { return status_; }
    // Empty, or how many records of the journal have no date that can be read (shown in the status bar).
    const std::string& undated_notice() const { return undated_notice_; }
    // Empty, or how many records hold fields that could not be read as their column's kind, and which columns.
    const std::string& unread_notice() const { return unread_notice_; }
    bool preview_enabled() const { return preview_enabled_; }
    bool preview_shown() const { return preview_shown_; }
    // Whether the program lent a journal merge ("&Merge journals..." is enabled only then).
    bool merge_available() const { return static_cast<bool>(actions_.run_merge); }
    // Set when the wizard applied a report; the window moves the focus to Preview and clears it.
    bool Take_Preview_Focus();
    // The hint of a control by its string number (2901 to 2912).
    static std::string Hint(unsigned id);

    // [MAINFORM]: read at creation; the window reports moves and sizes, and closing writes them.
    const plat::Rect& geometry() const { return geometry_; }
    void Set_Geometry(const plat::Rect& rect) { geometry_ = rect; }
    // Whether [MAINFORM] held a size (a first start has none, and the window then takes one that shows it all).
    bool geometry_stored() const { return geometry_stored_; }

private:
    plat::LResult Handle_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);
    std::string Resolve_Journal_Path(const std::string& name) const;
    void Read_Journal_Settings();
    void Show_Journal_Status();
    void Apply_Current_Report();
    void Make_Preview();
    void Record_Changed();
    bool Save_Current(bool closing);
    bool Ask_Close_Without_Saving();
    void Changed() const;
    void Busy(bool busy) const;

    MainFormActions actions_;
    JournalData journal_;
    JournalState file_state_;
    std::unique_ptr<TForm_Wizard> wizard_;
    TBrowser_form preview_;
    plat::Hwnd hwnd_ = 0;
    bool ready_ = false;

    std::string journal_path_;
    int modified_ = 0;
    std::string sort_field_ = "Date";
    std::vector<std::string> report_names_;
    int report_index_ = -1;
    bool preview_enabled_ = false;
    bool preview_focus_ = false;
    bool preview_shown_ = false;
    std::vector<GridColumn> columns_;
    std::array<FavoriteButton, 6> favorites_{};
    std::string rows_caption_ = kCurrentRows;
    std::string date_text_;
    std::array<plat::ScreenText, 3> status_;
    std::string undated_notice_;
    std::string unread_notice_;
    plat::Rect geometry_{0, 0, 600, 400};
    bool geometry_stored_ = false;
};

}  // namespace qx
