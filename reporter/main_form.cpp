/*
 * Drives the reporter's main window: it loads, saves, archives and edits the journal, keeps the
 * status texts, grid columns and favourite buttons, and hands report work to a TForm_Wizard and a
 * preview. FormCreate must run first. It makes the window, reads settings from the reporter ini,
 * opens the last journal and builds the wizard, whose callbacks call back into this object.
 * Commands change journal_ and then call Record_Changed or ShowTotals. These refresh the view and
 * status texts and end in Changed, through which the window layer redraws.
 */
#include "reporter/main_form.h"

#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/settings/profile.h"
#include "platform/text/screen_text.h"
#include "platform/window/window.h"
#include "reporter/journal/journal_dialogs.h"
#include "reporter/journal/log_files.h"
#include "reporter/reporter_messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace qx {

namespace {

constexpr const char* kJournalSection = "JOURNAL";
constexpr const char* kMainFormSection = "MAINFORM";
constexpr const char* kGridSection = "GRID";
constexpr const char* kLastJournalKey = "LastJournalOpened";
constexpr const char* kSortColumnKey = "SortColumn";
// Description and pattern are separated by '|' for parse_file_filter.
constexpr const char* kJournalFilter = "Text files (*.txt)|*.txt";
constexpr long long kArchiveFloor = 7305;  // 1 January 1990, days since 1970

const std::string& ini() { return installation().Reporter_Ini; }

// The box has no owner window and always carries the main form caption; it returns the id of the
// button pressed.
int box(const plat::ScreenText& text, unsigned flags)
{
    return plat::message_box(0, text, kMainFormCaption, flags);
}

int box(const std::string& text, unsigned flags) { return box(plat::ScreenText(text), flags); }

bool ask(const plat::ScreenText& text)
{
    return box(text, plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::ID_YES;
}

bool ask(const std::string& text) { return ask(plat::ScreenText(text)); }

void error_box(const plat::ScreenText& text)
{
    box(text, plat::MB_OK | plat::MB_ICONERROR);
}

void error_box(const std::string& text) { error_box(plat::ScreenText(text)); }

std::string file_name_of(const std::string& path)
{
    // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes
    // back. "/logs/a.txt" gives "a.txt".
    return path.substr(path.find_last_of('/') + 1);
}

// The system's reason for an error, as the end of a sentence.
std::string reason_of(int error)
{
    std::string text = std::strerror(error);
    // Lower-cases the first letter so the text reads mid-sentence: "No such file or directory"
    // becomes "no such file or directory".
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// Why a journal path that is there cannot be read as a journal; empty when nothing is there at all (a journal
// not made yet is no error).
std::string not_a_journal(const std::string& path)
{
    // stat follows symbolic links, so a link is judged by what it points to.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : reason_of(errno);
    if (S_ISDIR(st.st_mode))
        return "it is a folder, not a file";
    if (S_ISFIFO(st.st_mode))
        return "it is a pipe, not a file";
    // Any other kind of entry lands here.
    return "it is not a file";
}

// What the box says of a journal out of the format: each way it differs and how it was read; empty for a journal
// in the format.
plat::ScreenText format_notice(const std::string& path, const JournalFormat& format)
{
    using Encoding = JournalFormat::Encoding;
    if (format.in_format())
        return {};
    std::vector<std::string> wrong;
    switch (format.encoding) {
    case Encoding::Utf16: wrong.push_back("it is UTF-16 text: it was read as such"); break;
    case Encoding::Utf8Marked:
        wrong.push_back("it begins with a UTF-8 byte order mark: the mark was passed over and the text read as UTF-8");
        break;
    case Encoding::Utf16MarkNotFollowed:
        wrong.push_back("it begins with a UTF-16 byte order mark but is no UTF-16 text: the mark was passed over and "
                        "the rest read as it is");
        break;
    case Encoding::Utf8MarkNotFollowed:
        wrong.push_back("it begins with a UTF-8 byte order mark but is not UTF-8 throughout: the mark was passed "
                        "over and the rest read as it is");
        break;
    case Encoding::Windows1252: break;
    }
    // Zero unheld characters adds no line; one and more than one use singular and plural wording.
    if (format.unheld == 1)
        wrong.push_back("1 character has no Windows-1252 form: it shows as \"?\"");
    else if (format.unheld > 1)
        wrong.push_back(std::to_string(format.unheld) + " characters have no Windows-1252 form: they show as \"?\"");
    if (format.cr_line_ends)
        wrong.push_back("its lines end in CR alone: each CR was read as a line end");
    if (format.no_header)
        wrong.push_back("it has no header line: its first line was read as a record");
    // Lines are separated by "\r", as in the other boxes here. Every item ends in ';' except the
    // last, which ends in '.'.
    plat::ScreenText text = "The journal " + plat::shown_name(path) + " is not in the journal's format:";
    for (std::size_t i = 0; i < wrong.size(); ++i)
        text += "\r- " + wrong[i] + (i + 1 < wrong.size() ? ";" : ".");
    return text + "\rThe file stays as it is until the journal is saved, which writes it in the journal's format.";
}

// realpath resolves links and "..", so two spellings of one file give the same key. When it fails,
// for example for a file not made yet, the path is compared as given.
std::string same_path_key(const std::string& path)
{
    char resolved[4096];
    if (::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

}  // namespace

TMain_Form::TMain_Form() = default;

// The wizard goes first, while the window and the rest of this object it was given actions for
// still exist.
TMain_Form::~TMain_Form()
{
    wizard_.reset();
    if (hwnd_ != 0 && plat::is_window(hwnd_))
        plat::destroy_window(hwnd_);
}

std::string TMain_Form::Hint(unsigned id)
{
    return res_string(id);
}

void TMain_Form::Changed() const
{
    // A no-op until the window layer has installed a changed action.
    if (actions_.changed)
        actions_.changed();
}

void TMain_Form::Busy(bool busy) const
{
    if (actions_.wait_cursor)
        actions_.wait_cursor(busy);
}

// to_native_path runs first, so the '/' test sees the converted form. "Journal.txt" becomes
// Log_Folder + "/Journal.txt", while "sub/J.txt" is kept as is.
std::string TMain_Form::Resolve_Journal_Path(const std::string& name) const
{
    const std::string path = plat::to_native_path(name);
    // The journal lives in the Log folder: a bare name means a file there, wherever the program was started.
    if (path.find('/') == std::string::npos)
        return installation().Log_Folder + "/" + path;
    return path;
}

void TMain_Form::Read_Journal_Settings()
{
    journal_path_ =
        Resolve_Journal_Path(plat::get_profile_string(ini(), kJournalSection, kLastJournalKey, "Journal.txt", 260));
    const int top = plat::get_profile_int(ini(), kMainFormSection, "Top", 0);
    const int left = plat::get_profile_int(ini(), kMainFormSection, "Left", 0);
    const int width = plat::get_profile_int(ini(), kMainFormSection, "Width", 600);
    const int height = plat::get_profile_int(ini(), kMainFormSection, "Height", 400);
    // Stored as edges: the defaults give a 600 by 400 rectangle at 0,0.
    geometry_ = plat::Rect{left, top, left + width, top + height};
    // True only when both Width and Height are present in the ini; the numeric defaults above do
    // not count.
    geometry_stored_ = !plat::get_profile_string(ini(), kMainFormSection, "Width", "", 20).empty() &&
                       !plat::get_profile_string(ini(), kMainFormSection, "Height", "", 20).empty();
    // A provisional list; FormCreate replaces it with the wizard's names once the wizard exists.
    report_names_ = Read_Report_List();
    sort_field_ = plat::get_profile_string(ini(), kGridSection, kSortColumnKey, "Date", 260);
    // An empty stored value falls back to sorting by Date, as a missing key does.
    if (sort_field_.empty())
        sort_field_ = "Date";
}

// Returns false only when the wizard cannot be created or has no report entries, after an error
// box. A journal that fails to open is not fatal.
bool TMain_Form::FormCreate(std::vector<std::string> font_families)
{
    plat::WindowSpec spec;
    spec.class_name = kMainFormClass;
    spec.title = kMainFormCaption;
    // Every message to the window is routed to Handle_Message.
    hwnd_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId message, plat::WParam w, plat::LParam l) {
        return Handle_Message(message, w, l);
    });

    Read_Journal_Settings();
    // On failure, the date range is found over whatever journal_ holds, so the period still has
    // bounds.
    if (!OpenJournal(journal_path_)) {
        // Nothing loaded: the window still names the journal it is about, and the period starts from today.
        journal_.FindDateRange();
        Show_Journal_Status();
    }

    // Built only after the journal is loaded or has failed to load, so it starts from the
    // journal's state.
    wizard_ = std::make_unique<TForm_Wizard>(journal_);
    if (!wizard_->Form_Create() || wizard_->entries().empty()) {
        error_box(kBadInstallationText);
        return false;
    }
    report_names_ = wizard_->report_names();

    preview_.Form_Create(std::move(font_families));
    preview_.Set_Refresh_Action([this] { Make_Preview(); });
    preview_shown_ = false;

    WizardActions actions;
    actions.main_window = hwnd_;
    actions.build_grid_columns = [this] { BuildGridColumns(); };
    actions.show_totals = [this] { ShowTotals(); };
    actions.grid_widths = [this] { return Grid_Widths(); };
    // actions_ is read at call time, so help set later by the window layer still works.
    actions.help = [this](int context) {
        if (actions_.help)
            actions_.help(context);
    };
    wizard_->Set_Actions(std::move(actions));
    // Stores the period's text and asks for a redraw each time the wizard changes the range.
    wizard_->period().set_range_notify([this](const std::string& text) {
        date_text_ = text;
        Changed();
    });

    ShowFavorites();
    wizard_->SelectStartReport();
    // Without a last report run the first report is shown, as if the user had chosen it.
    if (columns_.empty())
        Report_comboboxChange(wizard_->selected() < 0 ? 0 : wizard_->selected());
    ShowTotals();
    // Set only after every step above has succeeded.
    ready_ = true;
    Changed();
    return true;
}

// Every case, handled or not, returns 0.
plat::LResult TMain_Form::Handle_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    switch (message) {
    case kMsgReportApplied:
        // Refreshed from the wizard when it exists, so renamed or added reports reach the combo
        // box.
        report_names_ = wizard_ ? wizard_->report_names() : report_names_;
        report_index_ = static_cast<int>(lparam);
        preview_enabled_ = true;
        // A one-shot flag taken by Take_Preview_Focus.
        preview_focus_ = true;
        Changed();
        return 0;
    case kMsgRowsChoice:
        // lparam 1 re-applies the current report, but only when one exists; lparam 2 clears the
        // filter and shows all rows. Any other value only calls Changed.
        if (lparam == 1 && wizard_ && wizard_->current_report()) {
            rows_caption_ = kCurrentRows;
            wizard_->ApplyReport();
        } else if (lparam == 2) {
            rows_caption_ = kAllRows;
            journal_.Set_Filtered(false);
            ShowTotals();
        }
        Changed();
        return 0;
    case kMsgFavoritesChanged:
        ShowFavorites();
        return 0;
    case plat::WM_SYSCOMMAND:
        // The low four bits of wParam are not part of the command, so they are masked off before
        // comparing.
        if ((wparam & 0xFFF0) == plat::SC_RESTORE && actions_.come_forward)
            actions_.come_forward();
        return 0;
    case plat::WM_CLOSE:
        if (actions_.close_window)
            actions_.close_window();
        return 0;
    default:
        return 0;
    }
}

// Returns true at most once per applied report, then resets.
bool TMain_Form::Take_Preview_Focus()
{
    const bool focus = preview_focus_;
    preview_focus_ = false;
    return focus;
}

bool TMain_Form::OpenJournal(const std::string& path)
{
    if (!plat::file_exists(path)) {
        // Never opened: a pipe would hold the window until some program wrote into it.
        const std::string why = not_a_journal(path);
        if (!why.empty())
            error_box("The journal " + plat::shown_name(path) + " could not be read: " + why + ".");
        return false;
    }
    Busy(true);
    // Read under the lock the counting takes to append, so that the state kept for the next save covers whole
    // lines. The journal is mapped, not copied: a year's journal is a hundred megabytes.
    bool loaded = false;
    plat::ScreenText why;
    {
        // The lock is released at the end of this block, before any error box appears.
        const plat::FileLock lock(path);
        if (!lock.held()) {
            why = "its lock file " + plat::shown_name(plat::lock_file_path(path)) + " could not be made";
        } else {
            // Cleared so a failure that sets no errno falls back to the fixed text.
            errno = 0;
            loaded = journal_.LoadJournal(path);
            if (loaded)
                state_of_loaded_bytes_ = true;
            else
                why = plat::ScreenText(errno != 0 ? reason_of(errno) : "it could not be read to its end");
        }
    }
    if (!loaded) {
        Busy(false);
        error_box("The journal " + plat::shown_name(path) + " could not be read: " + why + ".");
        return false;
    }
    // The stored sort name is applied only when find_journal_field knows it; otherwise no index is
    // set.
    JournalField field = JournalField::Date;
    if (find_journal_field(sort_field_, field))
        journal_.Set_Index(field);
    journal_path_ = path;
    modified_ = 0;
    Show_Journal_Status();
    Busy(false);
    Changed();
    // The warning comes after the window is updated, so the loaded journal is visible behind it.
    const plat::ScreenText notice = format_notice(path, journal_.Format());
    if (!notice.empty())
        box(notice, plat::MB_OK | plat::MB_ICONWARNING);
    return true;
}

void TMain_Form::Show_Journal_Status()
{
    // Slot 2 of the status bar names the journal; slots 0 and 1 hold the totals from ShowTotals.
    status_[2] = " Journal: " + plat::shown_name(journal_path_);
    // Records without a readable date are in the All period only; the user is told they are there.
    const std::size_t undated = journal_.Undated_Count();
    if (undated == 0)
        undated_notice_.clear();
    else if (undated == 1)
        undated_notice_ = "1 record has no date that can be read";
    else
        undated_notice_ = std::to_string(undated) + " records have no date that can be read";
    // A field that could not be read adds nothing to any total: the user is told where such fields are.
    std::vector<JournalField> fields;
    const std::size_t unread = journal_.Unread_Count(&fields);
    unread_notice_.clear();
    if (unread == 0)
        return;
    // One record with only Cost unread gives "1 record has a field that could not be read: Cost".
    // Two records with Cost and Lines unread give "2 records have fields that could not be read:
    // Cost, Lines".
    unread_notice_ = unread == 1 ? "1 record has " : std::to_string(unread) + " records have ";
    unread_notice_ += unread == 1 && fields.size() == 1 ? "a field" : "fields";
    unread_notice_ += " that could not be read: ";
    for (std::size_t i = 0; i < fields.size(); ++i)
        unread_notice_ += (i > 0 ? ", " : "") + std::string(journal_field_name(fields[i]));
}

void TMain_Form::Open_Journal_Command()
{
    // The result is not consulted: the open dialog appears whether or not the save went through.
    SaveIfModified(false);
    plat::FileDialogRequest request;
    request.owner = hwnd_;
    request.folder = installation().Log_Folder;
    request.filters = plat::parse_file_filter(kJournalFilter);
    const plat::DialogAnswer answer = plat::open_file_dialog(request);
    if (!answer.ok)
        return;
    if (!OpenJournal(answer.path))
        return;
    // The ini remembers the journal only after it has opened successfully.
    plat::write_profile_string(ini(), kJournalSection, kLastJournalKey, journal_path_);
    if (wizard_) {
        wizard_->LoadReport();
        wizard_->SelectStartReport();
    }
    ShowTotals();
}

bool TMain_Form::Ask_Close_Without_Saving()
{
    return ask("The changes to the journal " + plat::shown_name(journal_path_) +
               " were not saved.\rClose without saving them?");
}

// A failed backup stops the save before anything is written. file_state_ is what Save_Journal
// checks the file against to detect a change by another program. Unless closing, the journal is
// reopened afterwards to reset the lock-read state and the modified count.
bool TMain_Form::Save_Current(bool closing)
{
    if (!Backup_Journal(journal_path_, hwnd_))
        return false;
    Busy(true);
    if (state_of_loaded_bytes_) {
        file_state_ = State_Of_Bytes(journal_.Loaded_Bytes());
        state_of_loaded_bytes_ = false;
    }
    // Changed means the file on disk no longer matches file_state_; Failed means the write itself
    // did not succeed.
    const JournalWrite written = Save_Journal(journal_path_, journal_, &file_state_);
    Busy(false);
    if (written == JournalWrite::Changed) {
        error_box("The journal " + plat::shown_name(journal_path_) +
                  " was changed by another program since it was opened; it was not overwritten.");
        return false;
    }
    if (written == JournalWrite::Failed) {
        error_box("The journal " + plat::shown_name(journal_path_) +
                  " could not be written; the file is unchanged.");
        return false;
    }
    if (!closing)
        OpenJournal(journal_path_);
    return true;
}

// With no changes this returns true at once. A failed save returns false, except when closing,
// where the user may still choose to close without saving.
bool TMain_Form::SaveIfModified(bool closing)
{
    if (modified_ == 0)
        return true;
    if (Save_Current(closing)) {
        modified_ = 0;
        return true;
    }
    return closing ? Ask_Close_Without_Saving() : false;
}

bool TMain_Form::FormCloseQuery()
{
    return SaveIfModified(true);
}

void TMain_Form::FormClose()
{
    plat::write_profile_string(ini(), kMainFormSection, "Top", std::to_string(geometry_.top));
    plat::write_profile_string(ini(), kMainFormSection, "Left", std::to_string(geometry_.left));
    // Width and height are derived from the stored edges so Read_Journal_Settings can rebuild the
    // same rectangle.
    plat::write_profile_string(ini(), kMainFormSection, "Width", std::to_string(geometry_.right - geometry_.left));
    plat::write_profile_string(ini(), kMainFormSection, "Height", std::to_string(geometry_.bottom - geometry_.top));
}

void TMain_Form::Save_Command()
{
    if (modified_ == 0)
        return;
    // Answering No leaves the changes pending and modified_ untouched.
    if (!ask("Replace existing file " + plat::shown_name(journal_path_) + "?"))
        return;
    if (Save_Current(false))
        modified_ = 0;
}

// Writes a copy to another file. journal_path_, modified_ and file_state_ are left as they were,
// so later saves still go to the open journal.
void TMain_Form::Save_As_Command()
{
    plat::FileDialogRequest request;
    request.owner = hwnd_;
    request.folder = installation().Log_Folder;
    request.default_extension = "txt";
    request.filters = plat::parse_file_filter("Text files (*.txt)|*.txt|All files|*.*");
    const plat::DialogAnswer answer = plat::save_file_dialog(request);
    if (!answer.ok)
        return;
    if (plat::file_exists(answer.path) &&
        !ask("Replace existing file " + plat::shown_name(file_name_of(answer.path)) + "?"))
        return;
    Busy(true);
    const JournalWrite written = Save_Journal(answer.path, journal_);
    Busy(false);
    if (written != JournalWrite::Written)
        error_box("The journal could not be written to " + plat::shown_name(answer.path) +
                  "; the file is unchanged.");
}

void TMain_Form::Archive_Command()
{
    journal_.FindDateRange();
    const DateTime today = date_part(now_date_time());
    const DateTime floor = midnight_of_day(kArchiveFloor);
    // A last date before the floor, including a journal with no dates, falls back to today. The
    // start then falls back to the end, so an undated journal offers today to today.
    DateTime end = journal_.last_date() < floor ? today : journal_.last_date();
    DateTime start = journal_.first_date() < floor ? end : journal_.first_date();
    TArchive_form form(start, end);
    journal_dialogs().run(form);
    if (!form.confirmed())
        return;
    start = date_part(form.start());
    // Widened to the last second of the end day, so records timed late that day are included.
    end = date_part(form.end()) + kSecondsPerDay - 1;
    // The form's file name is always placed in the Log folder.
    const std::string path = installation().Log_Folder + "/" + form.file_name();
    if (same_path_key(path) == same_path_key(journal_path_)) {
        error_box("The journal shown cannot take its own archive: choose another file name.");
        return;
    }
    if (plat::file_exists(path)) {
        if (!ask("Replace existing file " + plat::shown_name(path) + "?"))
            return;
        // An existing file is backed up before it is overwritten; a failed backup cancels the
        // archive.
        if (!Backup_Journal(path, hwnd_))
            return;
    }
    Busy(true);
    const bool written = Save_Journal_Range(path, journal_, start, end);
    Busy(false);
    if (!written) {
        error_box("The archive " + plat::shown_name(path) + " could not be written; nothing was archived.");
        return;
    }
    // Two confirmations precede deletion. Answering No to either keeps the records, while the
    // archive already written stays.
    if (!ask("Press Yes to delete archived records from the current journal\rfrom " + short_date_text(start) +
             " to " + short_date_text(end) + "."))
        return;
    if (!ask("Delete all archived records from the current journal?"))
        return;
    journal_.DeleteDateRange(start, end);
    Record_Changed();
}

void TMain_Form::Start_New_Journal_Command()
{
    if (!ask("This will create a new, empty journal.  Do you want to continue?"))
        return;
    SaveIfModified(false);
    const std::string path = installation().Log_Folder + "/" + std::string(kJournalFileName);
    // The current journal is renamed with a timestamp taken from the current time.
    const std::string renamed = installation().Log_Folder + "/Journal_" + Journal_Stamp(now_date_time()) + ".txt";
    plat::ScreenText failure;
    if (!Start_New_Journal(path, renamed, failure)) {
        error_box(failure);
        return;
    }
    if (!OpenJournal(path))
        return;
    plat::write_profile_string(ini(), kJournalSection, kLastJournalKey, journal_path_);
    if (wizard_)
        wizard_->ApplyReport();
    ShowTotals();
    // Start_New_Journal can fill `failure` even when it succeeds; that text is then shown as
    // information.
    if (!failure.empty())
        box(failure, plat::MB_OK | plat::MB_ICONINFORMATION);
}

void TMain_Form::Merge_Command()
{
    if (actions_.run_merge)
        actions_.run_merge();
}

void TMain_Form::Delete_Log_Files_Command()
{
    qx::Delete_Log_Files_Command(hwnd_);
}

void TMain_Form::About_Command()
{
    journal_dialogs().about();
}

void TMain_Form::Exit_Command()
{
    if (actions_.close_window)
        actions_.close_window();
}

// Counts one more change. Re-applying the current index re-sorts the view with the changed record
// in place; without an index, the view is only refreshed.
void TMain_Form::Record_Changed()
{
    ++modified_;
    if (journal_.index())
        journal_.Set_Index(*journal_.index());
    else
        journal_.Refresh_View();
    journal_.FindDateRange();
    Show_Journal_Status();
    ShowTotals();
    Changed();
}

void TMain_Form::Edit_Record_Command(int row)
{
    // `row` is a view row, mapped to a journal index through view() below.
    if (row < 0 || static_cast<std::size_t>(row) >= journal_.View_Count()) {
        // Editing an empty table makes a new record, as adding does.
        if (journal_.View_Count() == 0)
            Add_Record_Command();
        return;
    }
    const std::uint32_t index = journal_.view()[static_cast<std::size_t>(row)];
    TLine_Editor editor(EditorMode::Edit, journal_.Record(index));
    journal_dialogs().run(editor);
    if (!editor.confirmed())
        return;
    journal_.Replace_Record(index, editor.Record());
    Record_Changed();
}

void TMain_Form::Add_Record_Command()
{
    TLine_Editor editor(EditorMode::Add, JournalRecord{});
    journal_dialogs().run(editor);
    if (!editor.confirmed())
        return;
    journal_.Add_Record(editor.Record());
    Record_Changed();
}

void TMain_Form::Delete_Record_Command(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= journal_.View_Count())
        return;
    const std::uint32_t index = journal_.view()[static_cast<std::size_t>(row)];
    TLine_Editor editor(EditorMode::Delete, journal_.Record(index));
    journal_dialogs().run(editor);
    if (!editor.confirmed())
        return;
    if (editor.delete_confirmed())
        journal_.Erase_Record(index);
    // Answered No, the editor still ends with OK: the journal counts as changed.
    Record_Changed();
}

void TMain_Form::Define_Reports_Command()
{
    if (!wizard_)
        return;
    wizard_->Show();
    if (actions_.show_wizard)
        actions_.show_wizard();
}

// With no current report the preview is made with an empty name. The preview is shown only when
// MakePreview succeeds.
void TMain_Form::Make_Preview()
{
    if (!wizard_)
        return;
    const TReport_Object* report = wizard_->current_report();
    Busy(true);
    const bool made = preview_.MakePreview(journal_, wizard_->Report_Layout(), report ? report->name : std::string());
    Busy(false);
    if (!made)
        return;
    preview_.FormShow();
    if (actions_.show_preview)
        actions_.show_preview();
    preview_shown_ = true;
}

void TMain_Form::Preview_Command()
{
    Make_Preview();
}

void TMain_Form::Print_Command()
{
    // The first Print only shows the preview; printing happens from the second call on, after the
    // preview is rebuilt.
    if (!preview_shown_) {
        Make_Preview();
        return;
    }
    Make_Preview();
    preview_.Print_actionExecute();
}

void TMain_Form::Html_Export_Command(HtmlStyle style)
{
    if (!wizard_)
        return;
    const std::string folder = installation().Report_Folder + "/html";
    plat::make_folders(folder);
    plat::FileDialogRequest request;
    request.owner = hwnd_;
    request.folder = folder;
    request.default_extension = "htm";
    request.filters = plat::parse_file_filter("Htm files (*.htm)|*.htm");
    const plat::DialogAnswer answer = plat::save_file_dialog(request);
    if (!answer.ok)
        return;
    if (plat::file_exists(answer.path) &&
        !ask("Replace existing file " + plat::shown_name(file_name_of(answer.path)) + "?"))
        return;
    // The export width follows the limit last used by the preview.
    const int limit = Export_Width_Limit(preview_.last_limit());
    Busy(true);
    const bool written = Build_Html_Report(answer.path, style, journal_, wizard_->Report_Layout(),
                                           preview_.settings(), limit);
    Busy(false);
    if (!written)
        error_box("An error was encountered while attempting\rto create the HTML output for the currrent report.");
    // The intermediate text file in the html folder is removed whether or not the export
    // succeeded.
    std::remove((folder + "/Report_For_HTML_Conversion.txt").c_str());
}

void TMain_Form::Help_Command()
{
    if (actions_.help)
        actions_.help(kMainHelpContext);
}

void TMain_Form::Apply_Current_Report()
{
    if (!wizard_)
        return;
    wizard_->ApplyReport();
    ShowTotals();
}

void TMain_Form::Report_comboboxChange(int index)
{
    if (!wizard_ || index < 0 || index >= static_cast<int>(wizard_->entries().size()))
        return;
    wizard_->Report_comboboxChange(index);
    report_index_ = index;
    // The period is clamped to the journal's dates and applied before the report is applied.
    wizard_->period().Clamp_To_Journal();
    wizard_->period().ApplyPeriod();
    Apply_Current_Report();
}

void TMain_Form::Favorite_Click(int slot)
{
    // Slots are numbered from 1 to kFavoriteSlots.
    if (!wizard_ || slot < 1 || slot > kFavoriteSlots)
        return;
    const std::string name = Read_Favorite_Key(Favorite_Report_Key(slot));
    const std::vector<std::string> names = wizard_->report_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            Report_comboboxChange(static_cast<int>(i));
            return;
        }
    box(name + " has been deleted or renamed.\rYou should reassign this button.", plat::MB_OK | plat::MB_ICONWARNING);
}

void TMain_Form::Title_Click(JournalField field)
{
    journal_.Set_Index(field);
    sort_field_ = std::string(journal_field_name(field));
    // The choice is stored so OpenJournal sorts the same way next time.
    plat::write_profile_string(ini(), kGridSection, kSortColumnKey, sort_field_);
    Changed();
}

void TMain_Form::Prior_Range()
{
    if (!wizard_)
        return;
    wizard_->period().PriorRange();
    Apply_Current_Report();
}

void TMain_Form::Next_Range()
{
    if (!wizard_)
        return;
    wizard_->period().NextRange();
    Apply_Current_Report();
}

void TMain_Form::Start_Date_Click()
{
    if (!wizard_)
        return;
    std::optional<DateTime> chosen;
    // Any exception from the calendar becomes an error box, and the period stays as it was.
    try {
        chosen = journal_dialogs().calendar(CalendarRequest{wizard_->period().start(), false});
    } catch (...) {
        error_box("Error creating calendar");
        return;
    }
    if (!chosen)
        return;
    wizard_->period().Set_Start_Date(*chosen);
    Apply_Current_Report();
}

void TMain_Form::End_Date_Click()
{
    if (!wizard_)
        return;
    std::optional<DateTime> chosen;
    try {
        chosen = journal_dialogs().calendar(CalendarRequest{wizard_->period().end(), true});
    } catch (...) {
        error_box("Error creating calendar");
        return;
    }
    if (!chosen)
        return;
    wizard_->period().Set_End_Date(*chosen);
    Apply_Current_Report();
}

void TMain_Form::BuildGridColumns()
{
    columns_.clear();
    if (!wizard_)
        return;
    for (const std::string& name : wizard_->columns().selected()) {
        GridColumn column;
        // Names that match no journal field are skipped, so the grid can have fewer columns than
        // the wizard selected.
        if (!find_journal_field(name, column.field))
            continue;
        column.name = std::string(journal_field_name(column.field));
        column.caption = wizard_->headers().Header_Caption(column.name);
        if (column.caption.empty())
            column.caption = column.name;
        // The width may be absent; Grid_Widths then uses 64.
        column.width = wizard_->columns().Saved_Column_Width(column.name);
        columns_.push_back(std::move(column));
    }
    rows_caption_ = kCurrentRows;
    Changed();
}

void TMain_Form::Set_Column_Width(std::size_t column, int width)
{
    if (column < columns_.size())
        columns_[column].width = width;
}

std::vector<std::pair<std::string, int>> TMain_Form::Grid_Widths() const
{
    std::vector<std::pair<std::string, int>> widths;
    for (const GridColumn& column : columns_)
        widths.emplace_back(column.name, column.width.value_or(64));
    return widths;
}

void TMain_Form::ShowTotals()
{
    // Both totals cover the rows the journal currently counts, after any filter.
    status_[0] = plat::ScreenText(journal_.ColumnTotal(JournalField::Lines) + " lines");
    status_[1] = plat::ScreenText(journal_.ColumnTotal(JournalField::Cost));
    Changed();
}

void TMain_Form::ShowFavorites()
{
    for (int slot = 1; slot <= kFavoriteSlots; ++slot) {
        // Slot 1 uses favorites_[0]. A slot with no stored report is hidden and has its caption
        // cleared.
        FavoriteButton& button = favorites_[static_cast<std::size_t>(slot - 1)];
        const std::string report = Read_Favorite_Key(Favorite_Report_Key(slot));
        button.visible = !report.empty();
        button.caption = button.visible ? Read_Favorite_Key(Favorite_Caption_Key(slot)) : std::string();
        button.hint = report;
    }
    Changed();
}

}  // namespace qx
