/*
 * Drives the report-definition wizard. It picks a stored report, loads its saved keys into the
 * name, column, header, total, title and period pages, and applies them to the journal as a filter
 * and to the main window's grid. It also saves, deletes and describes definitions. entries_ keeps
 * one name and one shared TReport_Object per report; selected_ indexes it and current_ points at
 * the chosen object, so edits through current_ show in the entry too. Form_Create must succeed
 * before anything else is used; each change ends in Changed, and the main window hears of applied
 * reports through WizardActions and kMsgReportApplied.
 */
#include "reporter/report/report_wizard.h"

#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/settings/profile.h"
#include "platform/text/screen_text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "reporter/report/report_definitions.h"
#include "reporter/report/report_dialogs.h"
#include "reporter/report/report_lists.h"
#include "reporter/reporter_messages.h"

namespace qx {

namespace {

// Ini section for the wizard window's position.
constexpr const char* kWizardSection = "WIZARDFORM";
// Shown whenever Apply or Save finds no column chosen.
constexpr const char* kNoColumns = "You must select at least one column for the report";

// The hint line above each page.
unsigned hint_of(WizardPage page)
{
    // Returns string-table ids for res_string. The Favorite page returns 0, and 0 means the page
    // has no hint line.
    switch (page) {
    case WizardPage::Clients: return 2001;
    case WizardPage::Companies: return 2002;
    case WizardPage::Typists: return 2003;
    case WizardPage::Columns: return 2004;
    case WizardPage::Headers: return 2005;
    case WizardPage::Totals: return 2006;
    case WizardPage::Titles: return 2007;
    case WizardPage::Period: return 2008;
    case WizardPage::Favorite: return 0;
    }
    return 0;
}

void information(const std::string& text)
{
    plat::message_box(0, text, "Information", plat::MB_OK | plat::MB_ICONINFORMATION);
}

void error_box(const plat::ScreenText& text)
{
    plat::message_box(0, text, "Error", plat::MB_OK | plat::MB_ICONERROR);
}

// Strips only spaces and tabs from both ends. "  A b\t" gives "A b"; a text of blanks alone gives
// an empty string.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace

// The period page starts from the span the journal covers.
TForm_Wizard::TForm_Wizard(JournalData& journal) : journal_(journal), period_(journal.span()) {}

TForm_Wizard::~TForm_Wizard()
{
    // The window is destroyed only when one was created and the handle is still a window.
    if (hwnd_ != 0 && plat::is_window(hwnd_))
        plat::destroy_window(hwnd_);
}

// The position is read before the report list, so geometry_ is set even when the function returns
// false. In that case no window is created.
bool TForm_Wizard::Form_Create()
{
    const std::string& ini = installation().Reporter_Ini;
    const int top = plat::get_profile_int(ini, kWizardSection, "Top", 20);
    const int left = plat::get_profile_int(ini, kWizardSection, "Left", 20);
    const int width = plat::get_profile_int(ini, kWizardSection, "Width", 510);
    const int height = plat::get_profile_int(ini, kWizardSection, "Height", 400);
    geometry_ = plat::Rect{left, top, left + width, top + height};

    const std::vector<std::string> names = Read_Report_List();
    if (names.empty()) {
        plat::message_box(0, "The list of reports is incorrect or empty.", "Countbook",
                          plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }

    plat::WindowSpec spec;
    spec.class_name = kWizardClass;
    spec.title = "Define Reports";
    hwnd_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId message, plat::WParam w, plat::LParam l) {
        return Handle_Message(message, w, l);
    });

    // The three name pages share names_memo_, and the column, total and title pages share
    // columns_memo_. Whichever page reports its summary last fills the memo.
    clients_.Set_Summary_Action([this](const std::string& text) { names_memo_ = text; });
    companies_.Set_Summary_Action([this](const std::string& text) { names_memo_ = text; });
    typists_.Set_Summary_Action([this](const std::string& text) { names_memo_ = text; });
    columns_.Set_Summary_Action([this](const std::string& text) { columns_memo_ = text; });
    totals_.Set_Summary_Action([this](const std::string& text) { columns_memo_ = text; });
    titles_.Set_Summary_Action([this](const std::string& text) { columns_memo_ = text; });
    period_.set_description_notify([this](const std::string& text) { period_memo_ = text; });
    favorite_.Load();

    // Each report gets its own shared object, with its description read now.
    for (const std::string& name : names)
        entries_.push_back({name, std::make_shared<TReport_Object>(
                                      TReport_Object{name, Read_Report_Description(name)})});
    // Starts on the first report; SelectStartReport may then switch to the last one run.
    selected_ = 0;
    LoadReport();

    // Selection and column kinds start at 1 (Clients, Columns), and the favorite slot at 1.
    selection_kind_ = 1;
    column_kind_ = 1;
    Show_Page(WizardPage::Clients);
    favorite_slot_ = 1;
    favorite_.Show_Slot(1);
    Changed();
    return true;
}

void TForm_Wizard::Set_Actions(WizardActions actions)
{
    actions_ = std::move(actions);
    // The favorite page needs the main window to send its notifications, so it is handed on here.
    favorite_.Set_Main_Window(actions_.main_window);
}

std::vector<std::string> TForm_Wizard::report_names() const
{
    std::vector<std::string> names;
    for (const ReportEntry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

std::vector<std::string> TForm_Wizard::Favorite_Chooser_Items()
{
    std::vector<std::string> items;
    for (int slot = 1; slot <= kFavoriteSlots; ++slot)
        items.push_back("Favorite " + std::to_string(slot));
    return items;
}

// Only lparam carries the chosen kind or slot; every message returns 0.
plat::LResult TForm_Wizard::Handle_Message(plat::MessageId message, plat::WParam, plat::LParam lparam)
{
    switch (message) {
    case kMsgSelectionPage:
        Choose_Selection_Page(static_cast<int>(lparam));
        return 0;
    case kMsgColumnPage:
        Choose_Column_Page(static_cast<int>(lparam));
        return 0;
    case kMsgFavoriteSlot:
        Choose_Favorite_Slot(static_cast<int>(lparam));
        return 0;
    default:
        return 0;
    }
}

// An index out of range leaves selected_ as it was, and the current report is reloaded anyway.
void TForm_Wizard::Report_comboboxChange(int index)
{
    Select_Entry(index);
    LoadReport();
    Changed();
}

void TForm_Wizard::Select_Entry(int index)
{
    if (index >= 0 && index < static_cast<int>(entries_.size()))
        selected_ = index;
    Changed();
}

// Each page gets the journal's distinct names for the field, together with the saved value of the
// page's own key.
void TForm_Wizard::Refill_Name_Page(TForm_Names& page, JournalField field)
{
    // The names as the records hold them now; the table's view is left as it was.
    page.Fill(journal_.Distinct_Names(field), Read_Report_Key(page.key()));
}

// Returns without loading when selected_ is out of range, or when the report's section is missing.
// In the second case, current_ has already moved to the new entry.
void TForm_Wizard::LoadReport()
{
    if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size()))
        return;
    current_ = entries_[static_cast<std::size_t>(selected_)].object;
    if (!Report_Exists(current_->name))
        return;
    Refresh_Status();
    Refill_Name_Page(clients_, JournalField::Client);
    Refill_Name_Page(typists_, JournalField::Typist);
    Refill_Name_Page(companies_, JournalField::Company);
    period_.LoadPeriod(Read_Date_Filter());
    columns_.Fill(Read_Report_Key("Columns"), Read_Report_Key("Widths"));
    totals_.Fill(Read_Report_Key("Totals"));
    headers_.Load(Read_Report_Headers());
    titles_.Load(Read_Report_Key("ReportTitle"), Read_Report_Key("ReportHeader"), Read_Report_Key("ReportFooter"));
    // The column page is shown first and the selection page last, so the selection page is the one
    // left showing.
    Show_Column_Page();
    Show_Selection_Page();
    Changed();
}

// status_favorite_ stays empty when the report is in no slot (0). For example, "Sales" in slot 2
// gives "Sales is Favorite2".
void TForm_Wizard::Refresh_Status()
{
    if (!current_)
        return;
    status_description_ = current_->description;
    const int slot = Favorite_Slot_Of(current_->name);
    status_favorite_ = slot != 0 ? current_->name + " is Favorite" + std::to_string(slot) : std::string();
}

// Explains the refusal and switches to the Columns page, where columns are chosen.
void TForm_Wizard::Refuse_Without_Columns()
{
    information(kNoColumns);
    column_kind_ = 1;
    Choose_Column_Page(1);
}

// Refused without a column. Otherwise the period text is refreshed and the filter is built from
// the period and the three name pages. Filtering is then switched off and on again, and the grid,
// totals and main window are updated. The report's name is stored as LastReportRun.
bool TForm_Wizard::ApplyReport()
{
    if (columns_.selected().empty()) {
        Refuse_Without_Columns();
        return false;
    }
    period_.RefreshPeriodText();
    journal_.Set_Filter(JournalFilter{&period_, &clients_, &typists_, &companies_});
    journal_.Set_Filtered(false);
    journal_.Set_Filtered(true);
    headers_.Collect_Headers();
    if (actions_.build_grid_columns)
        actions_.build_grid_columns();
    if (actions_.show_totals)
        actions_.show_totals();
    if (actions_.main_window != 0)
        plat::send_message(actions_.main_window, kMsgReportApplied, 0, selected_);
    if (current_)
        plat::write_profile_string(installation().Reporter_Ini, "REPORT", "LastReportRun", current_->name);
    Changed();
    return true;
}

// The period type is restored and kept inside the journal's span before it is applied.
void TForm_Wizard::Button_Apply_Click()
{
    period_.Restore_Type();
    period_.Clamp_To_Journal();
    period_.ApplyPeriod();
    period_.ApplyPeriod();
    ApplyReport();
}

// When LastReportRun is empty, matches no entry or has no section, only the first entry is
// selected: nothing is loaded or applied.
void TForm_Wizard::SelectStartReport()
{
    const std::string last =
        plat::get_profile_string(installation().Reporter_Ini, "REPORT", "LastReportRun", "", 260);
    int found = -1;
    for (std::size_t i = 0; i < entries_.size() && !last.empty(); ++i)
        if (same_text(entries_[i].name, last)) {
            found = static_cast<int>(i);
            break;
        }
    if (found < 0 || !Report_Exists(last)) {
        Select_Entry(0);
        return;
    }
    Select_Entry(found);
    LoadReport();
    period_.Clamp_To_Journal();
    period_.ApplyPeriod();
    ApplyReport();
}

// The widths come from columns_, which Use_Grid_Widths may have replaced while the name dialog was
// open.
ReportDefinition TForm_Wizard::Definition(const std::string& name, const std::string& description) const
{
    ReportDefinition report;
    report.name = name;
    report.description = description;
    report.clients = clients_.Saved_Names();
    report.companies = companies_.Saved_Names();
    report.typists = typists_.Saved_Names();
    report.columns = columns_.selected();
    report.headers = headers_.edits();
    report.widths = columns_.widths();
    report.totals = totals_.selected();
    report.date_filter = period_.type();
    report.title = titles_.title();
    report.header = titles_.header();
    report.footer = titles_.footer();
    return report;
}

// When unchecked, or when there is no grid_widths action, the widths are cleared. When checked,
// each grid column gives "name=pixels", for example "Client=120".
void TForm_Wizard::Use_Grid_Widths(bool checked)
{
    std::vector<std::string> widths;
    if (checked && actions_.grid_widths)
        for (const auto& [name, pixels] : actions_.grid_widths())
            widths.push_back(name + "=" + std::to_string(pixels));
    columns_.Set_Widths(std::move(widths));
}

// Returning false keeps the name dialog open. saved_ is set only after a definition is written,
// and Button_SaveClick checks it.
bool TForm_Wizard::Save_Ok(const TForm_Report_Name& dialog)
{
    // The name becomes a section name of LineReports.ini: blanks at its ends would not come back, and a line
    // break or "]" would end the section's header early.
    const std::string name = trimmed(dialog.name());
    if (name.empty()) {
        information("You must enter a report name.");
        return false;
    }
    if (name.find_first_of("\r\n]") != std::string::npos) {
        information("A report name cannot hold a line break or \"]\".");
        return false;
    }
    if (Report_Exists(name) &&
        plat::message_box(0, "Replace existing report named " + name + "?", "Confirmation",
                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION) != plat::ID_YES) {
        if (current_)
            Report_Exists(current_->name);  // the section the pages came from stays the current one
        return true;  // nothing is saved; the dialog closes
    }
    if (!Save_Report_Definition(Definition(name, dialog.description()))) {
        error_box("The report could not be saved in " + plat::shown_name(installation().LineReports_Ini) + ".");
        return false;
    }
    saved_ = true;

    // The saved name is looked up among the entries with same_text, so saving under an existing
    // name reuses that entry.
    int index = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (same_text(entries_[i].name, name)) {
            index = static_cast<int>(i);
            break;
        }
    const bool same_report = current_ && same_text(current_->name, name);
    if (index < 0) {
        // A new name: a new entry of its own, so the old one keeps designating the old definition.
        entries_.push_back({name, std::make_shared<TReport_Object>(TReport_Object{name, dialog.description()})});
        index = static_cast<int>(entries_.size()) - 1;
    } else {
        TReport_Object& object = *entries_[static_cast<std::size_t>(index)].object;
        object.name = name;
        object.description = dialog.description();
        entries_[static_cast<std::size_t>(index)].name = name;
    }
    selected_ = index;
    current_ = entries_[static_cast<std::size_t>(index)].object;
    if (actions_.main_window != 0)
        plat::send_message(actions_.main_window, kMsgReportApplied, 0, selected_);
    // Saving the loaded report again only refreshes the status bar. Any other name reloads every
    // page from the section just written.
    if (same_report)
        Refresh_Status();
    else
        LoadReport();
    return true;
}

// Checked before the dialog opens, so a report without columns never reaches the name dialog.
bool TForm_Wizard::Button_SaveClick()
{
    if (columns_.selected().empty()) {
        Refuse_Without_Columns();
        return false;
    }
    saved_ = false;
    TForm_Report_Name dialog(
        current_ ? current_->name : std::string(), current_ ? current_->description : std::string(),
        [this](const TForm_Report_Name& d) { return Save_Ok(d); }, [this](bool checked) { Use_Grid_Widths(checked); });
    Show_Report_Dialog(dialog);
    Changed();
    if (!dialog.confirmed() || !saved_)
        return false;
    // The saved definition is applied only after a confirmed, successful save.
    Button_Apply_Click();
    return true;
}

// Does nothing without a current report. A declined or other result returns silently, and only a
// completed deletion changes the list.
void TForm_Wizard::Button_DeleteClick()
{
    if (!current_ || selected_ < 0)
        return;
    const std::string name = current_->name;
    switch (Delete_Report(name)) {
    case DeleteResult::Deleted:
        break;
    case DeleteResult::Failed:
        error_box("The report could not be deleted from " + plat::shown_name(installation().LineReports_Ini) + ".");
        return;
    default:
        return;
    }
    // Removes the entry at selected_, then the favorites are reloaded to match the file.
    entries_.erase(entries_.begin() + selected_);
    favorite_.Reload();
    // With no reports left, nothing is selected or current.
    if (entries_.empty()) {
        selected_ = -1;
        current_.reset();
        Changed();
        return;
    }
    // Otherwise the first report is selected, loaded and applied.
    selected_ = 0;
    if (actions_.main_window != 0)
        plat::send_message(actions_.main_window, kMsgReportApplied, 0, selected_);
    LoadReport();
    ApplyReport();
}

// The new description goes into the shared object and the status bar; nothing is written to the
// ini here.
void TForm_Wizard::StatusBarDblClick()
{
    if (!current_)
        return;
    TForm_Description dialog(current_->description);
    Show_Report_Dialog(dialog);
    if (!dialog.confirmed())
        return;
    current_->description = dialog.text();
    status_description_ = dialog.text();
    Changed();
}

void TForm_Wizard::Show()
{
    visible_ = true;
    Changed();
}

void TForm_Wizard::Close_buttonClick()
{
    FormClose();
}

// Close_buttonClick ends here too, so the position is saved however the window closes.
void TForm_Wizard::FormClose()
{
    const std::string& ini = installation().Reporter_Ini;
    plat::write_profile_string(ini, kWizardSection, "Top", std::to_string(geometry_.top));
    plat::write_profile_string(ini, kWizardSection, "Left", std::to_string(geometry_.left));
    plat::write_profile_string(ini, kWizardSection, "Width", std::to_string(geometry_.width()));
    plat::write_profile_string(ini, kWizardSection, "Height", std::to_string(geometry_.height()));
    visible_ = false;
    Changed();
}

void TForm_Wizard::Help_buttonClick()
{
    if (actions_.help)
        actions_.help(kWizardHelpContext);
}

// Only the name, column, total and title pages report a summary to the memos.
void TForm_Wizard::Show_Page(WizardPage page)
{
    page_ = page;
    hint_line_ = hint_of(page) != 0 ? res_string(hint_of(page)) : std::string();
    switch (page) {
    case WizardPage::Clients: clients_.Report_Summary(); break;
    case WizardPage::Companies: companies_.Report_Summary(); break;
    case WizardPage::Typists: typists_.Report_Summary(); break;
    case WizardPage::Columns: columns_.Report_Summary(); break;
    case WizardPage::Totals: totals_.Report_Summary(); break;
    case WizardPage::Titles: titles_.Report_Summary(); break;
    default: break;
    }
    Changed();
}

// selection_kind_ must be 1 to 3; Choose_Selection_Page stores only those values.
void TForm_Wizard::Show_Selection_Page()
{
    static constexpr WizardPage kPages[] = {WizardPage::Clients, WizardPage::Companies, WizardPage::Typists};
    Show_Page(kPages[selection_kind_ - 1]);
}

// column_kind_ must be 1 to 4; Choose_Column_Page stores only those values.
void TForm_Wizard::Show_Column_Page()
{
    static constexpr WizardPage kPages[] = {WizardPage::Columns, WizardPage::Headers, WizardPage::Totals,
                                            WizardPage::Titles};
    Show_Page(kPages[column_kind_ - 1]);
}

void TForm_Wizard::Button_Selected_Click()
{
    Show_Selection_Page();
}

void TForm_Wizard::Button_ColumnsClick()
{
    Show_Column_Page();
}

void TForm_Wizard::Button_Dates_Click()
{
    // The period text is brought up to date before its page shows.
    period_.RefreshPeriodText();
    Show_Page(WizardPage::Period);
}

void TForm_Wizard::Favorite_buttonClick()
{
    favorite_.Show_Slot(favorite_slot_);
    Show_Page(WizardPage::Favorite);
}

// Kinds outside 1 to 3 are ignored. A kind picks the caption and two hint ids by offset; kind 2
// gives 2021 and 2205.
void TForm_Wizard::Choose_Selection_Page(int kind)
{
    static const char* const kCaptions[] = {"Client", "Company", "Typist"};
    if (kind < 1 || kind > 3)
        return;
    selection_kind_ = kind;
    selection_caption_ = kCaptions[kind - 1];
    selection_hints_ = {2020u + static_cast<unsigned>(kind - 1), 2204u + static_cast<unsigned>(kind - 1)};
    Show_Selection_Page();
}

// Kinds outside 1 to 4 are ignored. For example, kind 3 gives "Total" with ids 2025 and 2209.
void TForm_Wizard::Choose_Column_Page(int kind)
{
    static const char* const kCaptions[] = {"Column", "Header", "Total", "Title"};
    if (kind < 1 || kind > 4)
        return;
    column_kind_ = kind;
    column_caption_ = kCaptions[kind - 1];
    column_hints_ = {2023u + static_cast<unsigned>(kind - 1), 2207u + static_cast<unsigned>(kind - 1)};
    Show_Column_Page();
}

// Slots run from 1 to kFavoriteSlots; any other value is ignored.
void TForm_Wizard::Choose_Favorite_Slot(int slot)
{
    if (slot < 1 || slot > kFavoriteSlots)
        return;
    favorite_slot_ = slot;
    favorite_caption_ = "Favorite " + std::to_string(slot);
    Favorite_buttonClick();
}

void TForm_Wizard::Period_Radio_Click(int type)
{
    // The memo is updated directly here rather than through the description notify.
    period_.Select_Type(type);
    period_memo_ = period_.description();
    Changed();
}

// After a slot is set, the status bar may now name the current report as a favorite.
void TForm_Wizard::Favorite_Set_Button()
{
    favorite_.Set_Button();
    Refresh_Status();
    Changed();
}

// An empty header edit is replaced by the field name at the same index in kJournalFields, so the
// header list must not be longer than kJournalFields.
ReportLayout TForm_Wizard::Report_Layout() const
{
    ReportLayout layout;
    layout.columns = columns_.selected();
    layout.headers = headers_.edits();
    for (std::size_t i = 0; i < layout.headers.size(); ++i)
        if (layout.headers[i].empty())
            layout.headers[i] = std::string(kJournalFields[i]);
    layout.totals = totals_.selected();
    layout.title = titles_.title();
    layout.header = titles_.header();
    layout.footer = titles_.footer();
    return layout;
}

// The callback is optional; when it is unset, nothing is notified.
void TForm_Wizard::Changed() const
{
    if (changed_)
        changed_();
}

}  // namespace qx
