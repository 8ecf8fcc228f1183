#pragma once
// The small dialogs of the Reporter's main window: "Archive by Date", the "Record Editor" (edit, add and
// delete modes), "Delete Log Files" (a date range), the calendar of the date panel and the About box. Each is a
// plain object that the main window makes and a backend shows until it closes: the scripted backend (the
// default; tests queue a script per dialog that plays the user) or the Qt dialogs (reporter/qt/), which the
// Reporter installs at start.
//
// Contract:
// - `Ok()` answers whether the dialog closes; a refused OK keeps it open with what was typed (and shows its
//   box). `Cancel()` closes it unconfirmed.
// - Archive: OK refuses an empty name ("Please enter a Journal name.") and a name holding a refused character
//   (the first one is selected); see `First_Invalid_Name_Char`.
// - Record editor: OK in edit and add modes runs the five number checks in order, each failing one showing
//   its box and taking the focus (so it ends on the last failing edit); then an empty Client is refused with
//   its box (the journal needs a client). Delete mode runs no check and asks "Are you sure you want to delete
//   current record from journal?"; `delete_confirmed()` tells the answer, and OK closes in either case.
//   `Record()` gives the record the edits describe (texts and numbers as typed, the pickers' date and time; a
//   record without a date or time keeps none while its picker shows what it showed at first), with the line
//   the edited record was read from (journal_files.h writes what was not changed as it stood).
// - The scripted backend records each dialog's kind as it opened and runs the next queued script for its
//   kind; a dialog still open after its script (or without one) is cancelled.
#include "reporter/journal/journal_record.h"
#include "reporter/journal/journal_time.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// Index of the first character a journal name may not hold, -1 when it is acceptable. A name may not begin
// with a space or "."; anywhere: codes 1-31, '"', '*', '/', ':', '<', '>', '?', '\', '|', 0x80, 0x81, 0x8D-0x90,
// 0x9D, 0x9E.
int First_Invalid_Name_Char(const std::string& name);

class TArchive_form {
public:
    TArchive_form(DateTime start, DateTime end) : start_(start), end_(end) {}

    DateTime start() const { return start_; }
    DateTime end() const { return end_; }
    const std::string& file_name() const { return file_name_; }
    void Set_Start(DateTime when) { start_ = when; }
    void Set_End(DateTime when) { end_ = when; }
    void Set_File_Name(std::string name) { file_name_ = std::move(name); }
    // The character selected in the name edit after a refused name (-1: none).
    int selected_char() const { return selected_; }

    bool Ok();
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }

private:
    DateTime start_;
    DateTime end_;
    std::string file_name_;
    int selected_ = -1;
    bool confirmed_ = false;
};

enum class EditorMode { Edit = 0, Add = 1, Delete = 2 };

// The record editor's edits, in tab order.
enum class EditorField { Client, Company, Typist, Doc, Report, Chars, Words, Lines, Unit, Cost };
constexpr int kEditorFieldCount = 10;

class TLine_Editor {
public:
    TLine_Editor(EditorMode mode, const JournalRecord& record);

    EditorMode mode() const { return mode_; }
    std::string heading() const;
    std::string first_button() const;  // "&Close" or "&Delete"
    bool fields_enabled() const { return mode_ != EditorMode::Delete; }

    const std::string& text(EditorField field) const { return texts_[static_cast<std::size_t>(field)]; }
    void Set_Text(EditorField field, std::string text) { texts_[static_cast<std::size_t>(field)] = std::move(text); }
    DateTime date() const { return date_; }  // the date picker (a whole day)
    int time() const { return time_; }        // the time picker (seconds since midnight)
    void Set_Date(DateTime when) { date_ = date_part(when); }
    void Set_Time(int seconds) { time_ = seconds; }
    // The edit that has the focus after a refused OK.
    std::optional<EditorField> focus() const { return focus_; }

    // The five number checks, in order; true when all pass.
    bool Validate_Record_Fields();
    bool Ok();
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }
    bool delete_confirmed() const { return delete_confirmed_; }
    // The record the edits describe (edit and add modes, after a successful OK).
    JournalRecord Record() const;

private:
    EditorMode mode_;
    std::array<std::string, kEditorFieldCount> texts_;
    DateTime date_ = 0;
    int time_ = 0;
    JournalText line_;  // the line the record edited was read from, and its fields that could not be read
    std::uint16_t unread_ = 0;
    bool dateless_ = false;
    bool timeless_ = false;
    DateTime shown_date_ = 0;
    int shown_time_ = 0;
    std::optional<EditorField> focus_;
    bool confirmed_ = false;
    bool delete_confirmed_ = false;
};

class TRTF_Date_form {
public:
    TRTF_Date_form();  // runs Preset_Log_Range
    DateTime start() const { return start_; }
    DateTime end() const { return end_; }
    void Set_Start(DateTime when) { start_ = when; }
    void Set_End(DateTime when) { end_ = when; }
    void Ok() { confirmed_ = true; }
    void Cancel() { confirmed_ = false; }
    bool confirmed() const { return confirmed_; }

private:
    DateTime start_ = 0;
    DateTime end_ = 0;
    bool confirmed_ = false;
};

// The calendar of the date panel.
struct CalendarRequest {
    DateTime shown = 0;
    bool at_end_button = false;
};

class JournalDialogBackend {
public:
    virtual ~JournalDialogBackend() = default;
    virtual void run(TArchive_form& dialog) = 0;
    virtual void run(TLine_Editor& dialog) = 0;
    virtual void run(TRTF_Date_form& dialog) = 0;
    // The chosen date, nullopt on Cancel; throws when the calendar cannot be made.
    virtual std::optional<DateTime> calendar(const CalendarRequest& request) = 0;
    virtual void about() = 0;
};

enum class JournalDialogKind { Archive, Editor, LogRange, Calendar, About };

class ScriptedJournalDialogs : public JournalDialogBackend {
public:
    void run(TArchive_form& dialog) override;
    void run(TLine_Editor& dialog) override;
    void run(TRTF_Date_form& dialog) override;
    std::optional<DateTime> calendar(const CalendarRequest& request) override;
    void about() override { opened_.push_back(JournalDialogKind::About); }

    void push_archive(std::function<void(TArchive_form&)> script) { archive_.push_back(std::move(script)); }
    void push_editor(std::function<void(TLine_Editor&)> script) { editor_.push_back(std::move(script)); }
    void push_log_range(std::function<void(TRTF_Date_form&)> script) { log_range_.push_back(std::move(script)); }
    void push_calendar(std::optional<DateTime> answer) { calendar_.push_back(answer); }
    void fail_calendar() { calendar_fails_ = true; }

    const std::vector<JournalDialogKind>& opened() const { return opened_; }
    const std::vector<CalendarRequest>& calendar_requests() const { return calendar_requests_; }
    // What the record editors showed when they opened.
    const std::vector<TLine_Editor>& editors() const { return editors_; }
    void reset();

private:
    std::deque<std::function<void(TArchive_form&)>> archive_;
    std::deque<std::function<void(TLine_Editor&)>> editor_;
    std::deque<std::function<void(TRTF_Date_form&)>> log_range_;
    std::deque<std::optional<DateTime>> calendar_;
    bool calendar_fails_ = false;
    std::vector<JournalDialogKind> opened_;
    std::vector<CalendarRequest> calendar_requests_;
    std::vector<TLine_Editor> editors_;
};

ScriptedJournalDialogs& scripted_journal_dialogs();
// Installs a backend (not owned); nullptr goes back to the scripted one.
void set_journal_dialog_backend(JournalDialogBackend* backend);
JournalDialogBackend& journal_dialogs();

}  // namespace qx
