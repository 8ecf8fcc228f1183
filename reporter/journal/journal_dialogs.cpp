/*
 * Checks archive file names, moves a journal record into the record editor's text fields and back,
 * and validates those fields on OK. Dialogs are opened through a backend: one installed with
 * set_journal_dialog_backend, or otherwise a process-wide scripted backend. The scripted backend
 * records each dialog kind it opens. It plays queued scripts against the dialogs in order and
 * queues answers for calendar requests.
 */
#include "reporter/journal/journal_dialogs.h"

#include "platform/dialogs/message_box.h"
#include "platform/locale/locale_formats.h"
#include "platform/locale/number_formats.h"
#include "reporter/journal/log_files.h"

#include <stdexcept>

namespace qx {

namespace {

constexpr const char* kEditorCaption = "Record Editor";

// Refused at any position: control bytes 1 to 31, the punctuation listed, and the listed high
// bytes.
bool refused_anywhere(unsigned char c)
{
    if (c >= 0x01 && c <= 0x1F)
        return true;
    switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
    case 0x80: case 0x81: case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x9D: case 0x9E:
        return true;
    default:
        return false;
    }
}

void plain_box(const std::string& text, const char* caption)
{
    plat::message_box(0, text, caption, plat::MB_OK);
}

// An absent amount shows as an empty editor, not as zero; a present one is formatted from its
// kMoneyScale fixed point with the given number of decimals.
std::string money_edit_text(const std::optional<long long>& amount, int decimals)
{
    if (!amount)
        return {};
    return plat::format_decimal(plat::locale_formats(), *amount, kMoneyScale, decimals, false);
}

bool integer_of(const std::string& text, long long& value)
{
    return plat::parse_integer(text, value);
}

bool money_of(const std::string& text, long long& value)
{
    return plat::parse_decimal(plat::locale_formats(), text, kMoneyScale, value);
}

// Starts as null, and stays null until set_journal_dialog_backend; journal_dialogs then falls back
// to the scripted backend.
JournalDialogBackend*& installed_backend()
{
    static JournalDialogBackend* backend = nullptr;
    return backend;
}

// Each opening of a dialog consumes at most one script, front first. An empty queue leaves the
// dialog untouched, and a dialog the script did not confirm, or that had no script, ends
// cancelled.
template <typename Dialog, typename Queue>
void play(Queue& queue, Dialog& dialog)
{
    if (!queue.empty()) {
        auto script = std::move(queue.front());
        queue.pop_front();
        script(dialog);
    }
    if (!dialog.confirmed())
        dialog.Cancel();
}

}  // namespace

// Gives the index of the first refused byte, or -1 when every byte is accepted (an empty name
// included). A space or dot is refused only as the first character: " a" gives 0, "a.b" gives -1
// and "a:b" gives 1.
int First_Invalid_Name_Char(const std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if ((i == 0 && (c == ' ' || c == '.')) || refused_anywhere(c))
            return static_cast<int>(i);
    }
    return -1;
}

bool TArchive_form::Ok()
{
    // Cleared first so that a selection is left only by a name that fails the character check.
    selected_ = -1;
    if (file_name_.empty()) {
        plain_box("Please enter a Journal name.", "Archive by Date");
        return confirmed_ = false;
    }
    const int bad = First_Invalid_Name_Char(file_name_);
    if (bad >= 0) {
        selected_ = bad;
        plain_box("The File Name contains one or more invalid characters.\r\rThe first invalid character is selected "
                  "in the File Name editor.",
                  "Archive by Date");
        return confirmed_ = false;
    }
    return confirmed_ = true;
}

// Add mode leaves the three counts blank, but the texts and amounts are still copied from the
// given record.
TLine_Editor::TLine_Editor(EditorMode mode, const JournalRecord& record) : mode_(mode)
{
    Set_Text(EditorField::Client, record.client);
    Set_Text(EditorField::Company, record.company);
    Set_Text(EditorField::Typist, record.typist);
    Set_Text(EditorField::Doc, record.doc);
    Set_Text(EditorField::Report, record.report);
    const bool blank = mode == EditorMode::Add;
    if (!blank) {
        Set_Text(EditorField::Chars, std::to_string(record.chars));
        Set_Text(EditorField::Words, std::to_string(record.words));
        Set_Text(EditorField::Lines, std::to_string(record.lines));
    }
    Set_Text(EditorField::Unit, money_edit_text(record.unit, kMoneyScale));
    Set_Text(EditorField::Cost, money_edit_text(record.cost, plat::locale_formats().currency_digits));
    const DateTime now = now_date_time();
    // With no date or time in the record, the pickers start at today's date and at the seconds
    // elapsed since midnight now.
    date_ = record.has_date() ? midnight_of_day(record.date) : date_part(now);
    time_ = record.time != kNoTime ? record.time : static_cast<int>(now - date_part(now));
    if (mode != EditorMode::Add) {
        // A date or time the record lacks (or whose text could not be read) stays so unless the user picks one:
        // the pickers cannot show nothing, and what they show then is no part of the record.
        line_ = record.line;
        unread_ = record.unread;
        dateless_ = !record.has_date();
        timeless_ = record.time == kNoTime;
        shown_date_ = date_;
        shown_time_ = time_;
    }
}

std::string TLine_Editor::heading() const
{
    switch (mode_) {
    case EditorMode::Edit: return "Edit Fields of the Current Record:";
    case EditorMode::Add: return "Add a New Record:";
    default: return "Delete the Current Record:";
    }
}

std::string TLine_Editor::first_button() const
{
    return mode_ == EditorMode::Delete ? "&Delete" : "&Close";
}

bool TLine_Editor::Validate_Record_Fields()
{
    struct Check {
        EditorField field;
        bool money;
        const char* message;
    };
    static constexpr Check kChecks[] = {
        {EditorField::Chars, false, "Characters field must contain an integer"},
        {EditorField::Words, false, "Words field must contain an integer"},
        {EditorField::Lines, false, "Lines field must contain an integer"},
        {EditorField::Unit, true, "Unit field must contain a currency amount"},
        {EditorField::Cost, true, "Cost field must contain a currency amount (no $)"},
    };
    // Every check runs even after a failure, so each bad field shows its own message and focus
    // ends on the last bad one (Cost over Chars).
    bool all = true;
    for (const Check& check : kChecks) {
        long long count = 0;
        long long amount = 0;
        const bool ok = check.money ? money_of(text(check.field), amount) : integer_of(text(check.field), count);
        if (!ok) {
            plain_box(check.message, kEditorCaption);
            focus_ = check.field;
            all = false;
        }
    }
    return all;
}

bool TLine_Editor::Ok()
{
    // Delete mode always confirms the dialog; the user's yes or no is carried only by
    // delete_confirmed_.
    if (mode_ == EditorMode::Delete) {
        delete_confirmed_ = plat::message_box(0, "Are you sure you want to delete current record from journal?",
                                              "Confirm", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::ID_YES;
        return confirmed_ = true;
    }
    focus_.reset();
    if (!Validate_Record_Fields())
        return confirmed_ = false;
    // Client is checked only once all numeric fields have passed.
    if (text(EditorField::Client).empty()) {
        plain_box("Field 'Client' must have a value", kEditorCaption);
        focus_ = EditorField::Client;
        return confirmed_ = false;
    }
    return confirmed_ = true;
}

JournalRecord TLine_Editor::Record() const
{
    // The record keeps the line it was read from, so that what the edits leave as it was is written as it stood.
    JournalRecord r;
    r.line = line_;
    r.unread = unread_;
    r.client = text(EditorField::Client);
    r.doc = text(EditorField::Doc);
    // The record stays dateless only while the picker still holds the value set in the
    // constructor. Picking any other day gives it a date.
    r.date = dateless_ && date_ == shown_date_ ? kNoDate : day_of(date_);
    r.time = timeless_ && time_ == shown_time_ ? kNoTime : time_;
    // A Cost or Unit text that does not parse leaves that amount empty on the record.
    long long amount = 0;
    if (money_of(text(EditorField::Cost), amount))
        r.cost = amount;
    if (money_of(text(EditorField::Unit), amount))
        r.unit = amount;
    integer_of(text(EditorField::Lines), r.lines);
    integer_of(text(EditorField::Words), r.words);
    integer_of(text(EditorField::Chars), r.chars);
    r.typist = text(EditorField::Typist);
    r.company = text(EditorField::Company);
    r.report = text(EditorField::Report);
    return r;
}

TRTF_Date_form::TRTF_Date_form()
{
    Preset_Log_Range(start_, end_);
}

void ScriptedJournalDialogs::run(TArchive_form& dialog)
{
    opened_.push_back(JournalDialogKind::Archive);
    play(archive_, dialog);
}

void ScriptedJournalDialogs::run(TLine_Editor& dialog)
{
    opened_.push_back(JournalDialogKind::Editor);
    // The copy is taken before the script runs, so it holds the editor as it was constructed.
    editors_.push_back(dialog);
    play(editor_, dialog);
}

void ScriptedJournalDialogs::run(TRTF_Date_form& dialog)
{
    opened_.push_back(JournalDialogKind::LogRange);
    play(log_range_, dialog);
}

std::optional<DateTime> ScriptedJournalDialogs::calendar(const CalendarRequest& request)
{
    // The request is recorded even when the call then throws. An empty answer queue gives no date,
    // like a cancelled calendar.
    opened_.push_back(JournalDialogKind::Calendar);
    calendar_requests_.push_back(request);
    if (calendar_fails_)
        throw std::runtime_error("calendar");
    if (calendar_.empty())
        return std::nullopt;
    const std::optional<DateTime> answer = calendar_.front();
    calendar_.pop_front();
    return answer;
}

void ScriptedJournalDialogs::reset()
{
    *this = ScriptedJournalDialogs();
}

ScriptedJournalDialogs& scripted_journal_dialogs()
{
    static ScriptedJournalDialogs dialogs;
    return dialogs;
}

void set_journal_dialog_backend(JournalDialogBackend* backend)
{
    installed_backend() = backend;
}

JournalDialogBackend& journal_dialogs()
{
    // Resolved on each call, so installing or clearing a backend takes effect at the next dialog.
    JournalDialogBackend* backend = installed_backend();
    return backend ? *backend : scripted_journal_dialogs();
}

}  // namespace qx
