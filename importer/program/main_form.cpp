/*
 * Implements the importer's main window as a plain class: it creates the window and its file
 * kinds, runs every click through Guarded, and tracks whether the opened glossary is open and
 * saved. A workshop pass first makes sure a glossary is open, which may prompt an Open. It then
 * starts a step, writes Current_File into Next_Step_File, records the step when something was
 * written, shows a message and marks the glossary unsaved. FormCreate must run before anything
 * that calls file_kind. FormClose empties kinds_, so a later file_kind call throws from
 * vector::at, and Guarded then only marks the run failed.
 */
#include "importer/program/main_form.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/strings/string_table.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/program/input_query_box.h"
#include "importer/tables/text_lines.h"
#include "importer/workshop/about.h"
#include "importer/workshop/completion.h"
#include "importer/workshop/condense.h"
#include "importer/workshop/condense_settings.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/exporter.h"
#include "importer/workshop/glossary_viewer.h"
#include "importer/workshop/lowercase.h"
#include "importer/workshop/repair.h"
#include "importer/workshop/small_passes.h"
#include "importer/workshop/text_utilities.h"
#include "importer/workshop/two_word_phrases.h"
#include "importer/workshop/word_parts_editor.h"
#include "importer/workshop/words_to_phrases.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/dialogs/hint_pauses.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace qx::imp {

namespace {

// The file kinds by their numbers in the window's table.
constexpr int kGlossaryKind = 1;
// file_kind subtracts one from these numbers. kDocumentKind 3 therefore reads kinds_[2], and a
// number beyond what Make_Main_Window_File_Kinds built throws std::out_of_range.
constexpr int kDocumentKind = 3;
constexpr int kEmailKind = 4;
constexpr int kPrdKind = 5;
constexpr int kSmartypeKind = 6;
constexpr int kTextKind = 7;
constexpr int kFlashKind = 8;
constexpr int kAutoCorrectKind = 9;
constexpr int kQuickCorrectKind = 10;
constexpr int kFormulaKind = 11;
constexpr int kShortCutKind = 12;
constexpr int kAbbreviateKind = 13;
constexpr int kShortHandKind = 14;
constexpr int kExportFromKind = 15;
constexpr int kExportKind = 16;
constexpr int kOpenKind = 17;
constexpr int kQuickScriptKind = 18;
constexpr int kAddressKind = 20;
constexpr int kDictaphoneKind = 21;
constexpr int kDocQscribeKind = 22;
constexpr int kSoftMedKind = 23;
constexpr int kDbfKind = 24;

// The most characters Input_Query_Box accepts for a typed number.
constexpr int kNumberQueryLength = 100;
constexpr const char* kLatin1Question = "Do you want to keep Latin1 Characters?";
constexpr const char* kExtractCaption = "Extracting Text from a File";
constexpr const char* kCondenseQuestion =
    "Select Yes to condense the current glossary.\r\n\r\nSelect No to choose the glossary to be condensed.";
constexpr const char* kCondenseCaption = "Condense a Glossary";
constexpr const char* kConfirmCaption = "Confirm";

// The file's name without its folder, with `extension` in place of its own.
std::string name_with_extension(const std::string& path, const std::string& extension)
{
    // The folder and the old extension are dropped, so the save dialog is offered a bare name.
    std::string folder;
    std::string name;
    std::string old_extension;
    Split_At_Last_Dot(path, folder, name, old_extension);
    return name + extension;
}

// The typed text as a whole number, or an error the generic box reports.
int to_number(const std::string& text)
{
    // Accepts surrounding spaces, one sign and then digits only: " -42 " gives -42, while "4x"
    // throws because the scan stops at 'x' before reaching the end. The thrown runtime_error
    // reaches Guarded, which shows the current-function error box.
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    std::string digits;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        digits += text[at++];
    while (at < text.size() && text[at] == ' ')
        ++at;
    std::int32_t value = 0;
    if (at != text.size() || !Digits_Value(digits, value))
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    return negative ? -value : value;
}

}  // namespace

std::string Main_Window_Hint(unsigned id)
{
    // Id 0 means the control has no hint, so the string table is never consulted for it.
    return id == 0 ? std::string() : res_string(id);
}

void Load_Parts_List(WordParts& parts, const std::string& file)
{
    // Both lists are cleared first, so a load replaces earlier entries; if a bad line throws, the
    // lists keep the lines read before it.
    parts.patterns.clear();
    parts.shorts.clear();
    // The parts file names start with "/Importer/", so they are appended directly to Data_Root.
    const auto bytes = plat::read_whole_file(installation().Data_Root + file);
    if (!bytes) {
        plat::message_box(0, kIncorrectInstallation, kImporterCaption, plat::MB_ICONEXCLAMATION);
        throw std::runtime_error(kIncorrectInstallation);
    }
    // Blank lines are skipped, and each line splits at its first '=': "ab=c=d" gives short "ab"
    // and pattern "c=d". The two lists grow together, so index i of one matches index i of the
    // other.
    for (const auto& line : Split_Text_Lines(*bytes)) {
        if (line.empty())
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error(kIncorrectFileFormat);
        parts.shorts.push_back(line.substr(0, equals));
        parts.patterns.push_back(line.substr(equals + 1));
    }
}

TMainForm::TMainForm() = default;

TMainForm::~TMainForm()
{
    // FormClose already freed the steps and cleared steps_created_, so this frees them only when
    // the form is destroyed without a close, never twice.
    if (!closed_ && steps_created_)
        Free_Steps();
    // The message callback captures this, so the window is destroyed here to stop it calling into
    // a dead form.
    if (hwnd_ != 0 && plat::is_window(hwnd_))
        plat::destroy_window(hwnd_);
}

void TMainForm::FormCreate()
{
    import_state().Quiet_Mode = false;
    plat::WindowSpec spec;
    spec.class_name = kMainWindowClass;
    spec.title = kMainWindowCaption;
    // Every message of the window is routed to Handle_Message through this capture.
    hwnd_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId message, plat::WParam w, plat::LParam l) {
        return Handle_Message(message, w, l);
    });
    // The file kinds are built for the new window handle, so they must come after create_window.
    kinds_ = Make_Main_Window_File_Kinds(hwnd_);
    Build_Letter_Tables();
    Create_Steps();
    // Set only after Create_Steps returns, so the destructor frees steps only when they exist.
    steps_created_ = true;
    Set_Save_Buttons(false);
    glossary_open_ = false;
    glossary_saved_ = true;
    plat::set_hint_pauses(plat::HintPauses{1000, 10000});
    // The starting selections of the pickers, and the completion preview they show.
    words_ = WordsPicker();
    phrases_ = PhrasesPicker();
    completion_ = CompletionPicker();
    phrases_before_ = {};
    phrases_after_ = {};
    // Computes the completion preview from the freshly reset picker and the current frequency
    // setting.
    Refresh_Completion();
}

void TMainForm::FormShow()
{
    page_ = OuterPage::Importing;
    Changed();
}

plat::LResult TMainForm::Handle_Message(plat::MessageId message, plat::WParam wparam, plat::LParam)
{
    // Restoring the window asks the host to bring it forward. A close request goes through
    // Close_Button_Click, so the save question still applies; every message returns 0.
    if (message == plat::WM_SYSCOMMAND && (wparam & 0xFFF0) == plat::SC_RESTORE) {
        if (hooks_.come_forward)
            hooks_.come_forward();
    } else if (message == plat::WM_CLOSE) {
        Close_Button_Click();
    }
    return 0;
}

void TMainForm::Changed() const
{
    if (hooks_.changed)
        hooks_.changed();
}

int TMainForm::Question(const std::string& text, const std::string& caption, unsigned buttons) const
{
    // Wraps the plain text so both overloads share one message box path.
    return Question(plat::ScreenText(text), caption, buttons);
}

int TMainForm::Question(const plat::ScreenText& text, const std::string& caption, unsigned buttons) const
{
    return plat::message_box(hwnd_, text, caption, buttons | plat::MB_ICONQUESTION);
}

void TMainForm::Guarded(const std::function<void()>& action)
{
    // Silent_Abort is caught first so it ends the action without any box, whatever it derives
    // from.
    try {
        action();
    } catch (const Silent_Abort&) {
    } catch (const std::exception& error) {
        // Once the window is closed no box is shown; the failure only turns Exit_Code into 1, and
        // this early return skips Changed.
        if (closed_) {
            failed_after_close_ = true;
            return;
        }
        // std::out_of_range from file_kind after the close is a std::logic_error. This branch
        // shows the previous-actions box and closes, then still falls through to the
        // current-function box.
        if (dynamic_cast<const std::logic_error*>(&error)) {
            plat::message_box(hwnd_, kPreviousActionsError, kErrorCaption, plat::MB_ICONERROR);
            Close_Button_Click();
        }
        plat::message_box(hwnd_, kCurrentFunctionError, kErrorCaption, plat::MB_ICONERROR);
    } catch (...) {
        if (closed_)
            failed_after_close_ = true;
        else
            plat::message_box(hwnd_, kCurrentFunctionError, kErrorCaption, plat::MB_ICONERROR);
    }
    Changed();
}

// ---- Closing -------------------------------------------------------------------------------------------------

bool TMainForm::FormCloseQuery()
{
    if (glossary_saved_)
        return true;
    // Yes goes through Save_As, so cancelling its dialog keeps the window open.
    const int answer = Question(kSaveChangesQuestion, kImporterCaption, plat::MB_YESNOCANCEL);
    if (answer == plat::ID_CANCEL)
        return false;
    if (answer == plat::ID_YES)
        return Save_As();
    return true;
}

void TMainForm::FormClose()
{
    // Repeat calls are harmless: the steps are freed and the kinds cleared only once.
    if (closed_)
        return;
    Free_Steps();
    steps_created_ = false;
    kinds_.clear();
    closed_ = true;
}

bool TMainForm::Close()
{
    if (closed_)
        return true;
    // A cancelled save question leaves the form open and returns false.
    if (!FormCloseQuery())
        return false;
    FormClose();
    return true;
}

void TMainForm::Close_Button_Click()
{
    if (closed_)
        return;
    // With a close_window hook the host closes its window its own way; without one the form closes
    // itself.
    if (hooks_.close_window)
        hooks_.close_window();
    else
        Close();
}

// ---- Open, View, Save, Save As, Undo ------------------------------------------------------------------------

void TMainForm::Set_Save_Buttons(bool on)
{
    save_buttons_ = on;
    Changed();
}

bool TMainForm::Open_Glossary()
{
    // No discards the unsaved changes; Yes with a failed or cancelled Save As abandons the open.
    if (!glossary_saved_) {
        const int answer = Question(kSaveChangesQuestion, kImporterCaption, plat::MB_YESNOCANCEL);
        if (answer == plat::ID_CANCEL)
            return false;
        if (answer == plat::ID_YES && !Save_As())
            return false;
    }
    if (!file_kind(kOpenKind).Execute_Open())
        return false;
    // Repaints before Reset_Steps, which may take a while on a large glossary.
    Changed();
    // Starts a fresh step history from the chosen file, so the history and status are refilled
    // right after.
    Reset_Steps(file_kind(kOpenKind).Get_File_Name());
    Show_History();
    Set_Save_Buttons(true);
    glossary_saved_ = true;
    glossary_open_ = true;
    return true;
}

bool TMainForm::Ensure_Glossary_Open()
{
    // A closed glossary prompts an Open; the result reports whether one is open now, so a
    // cancelled dialog gives false.
    if (!glossary_open_) {
        Open_Glossary();
        Changed();
    }
    return glossary_open_;
}

bool TMainForm::Glossary_Is_Open()
{
    return Ensure_Glossary_Open();
}

void TMainForm::After_Step()
{
    // Every recorded step changes the status text and leaves the glossary unsaved until a Save or
    // Save As.
    status_ = Status_Text();
    glossary_saved_ = false;
    Changed();
}

void TMainForm::Show_History()
{
    Fill_History_Grid(history_);
    status_ = Status_Text();
    Changed();
}

void TMainForm::Set_Workshop_Page(WorkshopPage page)
{
    workshop_page_ = page;
    // Showing the History page refills its grid.
    if (page == WorkshopPage::History)
        Fill_History_Grid(history_);
    Changed();
}

int TMainForm::Chosen_Step() const
{
    if (workshop_page_ == WorkshopPage::History)
        return std::max(history_.selected_row - 1, 0);
    return Step_Count();
}

std::string TMainForm::Chosen_File(int k) const
{
    return k > 0 ? Step_File(k) : Glossary_Path();
}

bool TMainForm::Keep_Frequencies() const
{
    // Frequencies are dropped from a save only when the newest step is the Remove Frequencies
    // pass.
    return Step_Caption(Step_Count()) != kRemoveFrequenciesCaption;
}

std::string TMainForm::Newest_File() const
{
    return Chosen_File(Step_Count());
}

void TMainForm::Select_buttonClick()
{
    Guarded([this] { Open_Glossary(); });
}

void TMainForm::View_ButtonClick()
{
    Guarded([this] {
        if (!glossary_open_)
            return;
        const int k = Chosen_Step();
        // The viewer shows the chosen step's file with that step's own status text.
        View_Glossary_File(Chosen_File(k), View_File(), Status_Text_For(k));
    });
}

void TMainForm::Save_buttonClick()
{
    Guarded([this] {
        // With no step there is nothing newer than the opened glossary to write back.
        if (Step_Count() == 0)
            return;
        const std::string target = Glossary_Path();
        const std::string source = Step_File(Step_Count());
        if (source.empty())
            return;
        // The target name goes through ScreenText so it is shown as it is written.
        if (Question("Save changes to " + plat::shown_name(target) + "?", kConfirmCaption, plat::MB_YESNO) !=
            plat::ID_YES)
            return;
        // Only a glossary that was written is saved: after a failed write closing still asks.
        if (Retitle_Glossary(source, target, Keep_Frequencies()))
            glossary_saved_ = true;
    });
}

bool TMainForm::Save_As()
{
    // An empty glossary name means nothing is open to save.
    if (Glossary_File_Name().empty())
        return false;
    if (!file_kind(kGlossaryKind).Execute_Save(Glossary_File_Name()))
        return false;
    Changed();
    const std::string target = file_kind(kGlossaryKind).Get_File_Name();
    if (target.empty())
        return false;
    const std::string chosen = Chosen_File(Chosen_Step());
    // A target equal to the chosen file needs no copy but still counts as saved.
    if (target != chosen && !Retitle_Glossary(chosen, target, Keep_Frequencies()))
        return false;
    glossary_saved_ = true;
    return true;
}

void TMainForm::SaveAs_buttonClick()
{
    Guarded([this] { Save_As(); });
}

void TMainForm::Undo_buttonClick()
{
    Guarded([this] {
        // The count is clamped at 0. Only when no step remains does the opened glossary match its
        // file again, so only then is it marked saved.
        Undo_To_Step(std::max(Step_Count() - 1, 0));
        Show_History();
        glossary_saved_ = Step_Count() == 0;
    });
}

void TMainForm::Help_Button_Click()
{
    Guarded([this] {
        if (hooks_.help)
            hooks_.help(page_ == OuterPage::Importing ? kImportingHelpContext : kWorkshopHelpContext);
    });
}

void TMainForm::About_buttonClick()
{
    Guarded([] { Show_About(); });
}

// ---- Workshop passes ----------------------------------------------------------------------------------------

void TMainForm::Run_Pass(const std::string& caption,
                         const std::function<bool(const std::string&, const std::string&)>& pass,
                         const std::function<int()>& not_converted)
{
    // Begin_Step, the pass and Finish_Step run in this order, and the pass writes from the current
    // file into the next step's file.
    if (!Begin_Step())
        return;
    // A pass that wrote nothing leaves no step and no message: its own boxes said what went wrong.
    if (!Finish_Step(pass(Current_File(), Next_Step_File()), caption))
        return;
    // Called after the pass, so it reads the counts that pass just produced; a count above 0 picks
    // the message that shows it.
    const int count = not_converted ? not_converted() : 0;
    if (count > 0)
        Show_Transform_Done_Count(Status_Text(), count);
    else
        Show_Transform_Done(Status_Text());
    After_Step();
}

bool TMainForm::Ask_Number(const std::string& prompt, std::string& typed, int& value)
{
    // Cancelling or leaving the box empty returns false without a value. Text that is not a number
    // throws from to_number.
    typed.clear();
    if (!Input_Query_Box(kImporterCaption, prompt, &typed, kNumberQueryLength) || typed.empty())
        return false;
    value = to_number(typed);
    return true;
}

void TMainForm::Repair_ButtonClick()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        if (!Begin_Step())
            return;
        // Repair also receives the opened glossary's own path besides the current and next step
        // files.
        if (!Finish_Step(Repair_Glossary(Glossary_Path(), Current_File(), Next_Step_File()), "Repair"))
            return;
        Show_Repair_Done(Status_Text());
        After_Step();
    });
}

void TMainForm::PhraseToWord_Click()
{
    Guarded([this] {
        if (Glossary_Is_Open())
            Run_Pass("Phrases to words", Phrases_To_Words, Phrases_To_Words_Not_Converted);
    });
}

void TMainForm::RemoveSmallWords_Click()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        std::string typed;
        int n = 0;
        if (!Ask_Number("Input the minimum length for words:", typed, n))
            return;
        // The caption uses the text as typed, so " 3" stays " 3" even though n is 3.
        Run_Pass("Remove small words " + typed,
                 [n](const std::string& source, const std::string& target) {
                     return Remove_Small_Words(source, target, n);
                 });
    });
}

void TMainForm::NoDigits_Click()
{
    Guarded([this] {
        if (Glossary_Is_Open())
            Run_Pass("No digits in short", Remove_Digits_In_Shorts);
    });
}

void TMainForm::LowercaseWord_Click()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        std::string typed;
        int percentage = 0;
        if (!Ask_Number("Input the percentage for upper case letters:", typed, percentage))
            return;
        // Typing 40 gives the caption "Lowercase words 40%".
        Run_Pass("Lowercase words " + typed + "%",
                 [percentage](const std::string& source, const std::string& target) {
                     return Lowercase_Words(source, target, percentage);
                 });
    });
}

void TMainForm::AbczConvert_buttonClick()
{
    Guarded([this] {
        if (Glossary_Is_Open())
            Run_Pass("Convert to ABCZ form", Convert_To_Abcz, Abcz_Not_Converted);
    });
}

void TMainForm::RemoveFrequency_buttonClick()
{
    Guarded([this] {
        if (Glossary_Is_Open())
            Run_Pass(kRemoveFrequenciesCaption, Remove_Frequencies);
    });
}

// ---- Words --------------------------------------------------------------------------------------------------

void TMainForm::Words_Front_Letter_Pick(int cell)
{
    Guarded([this, cell] { words_.Front_Click(cell); });
}

void TMainForm::Words_End_letter_Pick(int cell)
{
    Guarded([this, cell] { words_.End_Click(cell); });
}

void TMainForm::WordToPhrase_buttonClick()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        WordsToPhrasesOptions options;
        // The picker counts are read at the click, so later picks do not change this pass.
        options.front = words_.Front_Count();
        options.end = words_.End_Count();
        options.keep_words = keep_word_entries;
        // A missing or broken parts file stops the conversion before its step begins.
        if (use_prefixes)
            Load_Parts_List(options.prefixes, kPrefixesFile);
        if (use_endings)
            Load_Parts_List(options.endings, kEndingsFile);
        // Capturing options by reference holds because Run_Pass calls the pass before this lambda
        // returns.
        Run_Pass(words_.Step_Caption(), [&options](const std::string& source, const std::string& target) {
            return Convert_Words_To_Phrases(source, target, options);
        });
    });
}

void TMainForm::Prefix_buttonClick()
{
    Guarded([this] { Edit_Word_Parts(installation().Data_Root + kPrefixesFile, hwnd_); });
}

void TMainForm::Endings_buttonClick()
{
    Guarded([this] { Edit_Word_Parts(installation().Data_Root + kEndingsFile, hwnd_); });
}

void TMainForm::ShowWordsBefore_buttonClick()
{
    Guarded([this] {
        // Shows the newest step's file as it stands, through the old view file; nothing is
        // recorded.
        if (glossary_open_)
            View_Glossary_File(Newest_File(), Old_View_File(), Status_Text_For(Step_Count()));
    });
}

void TMainForm::ShowWordsAfter_ButtonClick()
{
    Guarded([this] {
        if (!glossary_open_)
            return;
        // The preview writes the new view file, and the viewer opens only when something was
        // written.
        if (Preview_Words_To_Phrases(Newest_File(), New_View_File(), words_.Front_Count(), words_.End_Count()))
            Show_Glossary_Viewer(New_View_File(), Status_Text_For(Step_Count()));
    });
}

// ---- Phrases ------------------------------------------------------------------------------------------------

void TMainForm::Phrase_Front_Pick(int word, int cell)
{
    Guarded([this, word, cell] { phrases_.Front_Click(word, cell); });
}

void TMainForm::Phrase_End_Pick(int word)
{
    Guarded([this, word] { phrases_.End_Click(word); });
}

namespace {

TwoWordPattern pattern_of(const PhrasesPicker& picker)
{
    // The fields go in the order word 0 front, word 0 end, word 1 front, word 1 end.
    return TwoWordPattern{picker.Front_Count(0), picker.End_Count(0), picker.Front_Count(1), picker.End_Count(1)};
}

}  // namespace

void TMainForm::Phrases_Apply_buttonClick()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        const TwoWordPattern pattern = pattern_of(phrases_);
        Run_Pass(
            phrases_.Step_Caption(),
            [this, pattern](const std::string& source, const std::string& target) {
                const bool written = Convert_Two_Word_Phrases(source, target, pattern, false);
                if (written) {
                    // After Apply both count boxes turn red; the previews below set them black.
                    phrases_before_ = {std::to_string(Two_Word_Counts().before), true};
                    phrases_after_ = {std::to_string(Two_Word_Counts().after), true};
                }
                return written;
            },
            [] { return Two_Word_Counts().not_converted; });
    });
}

void TMainForm::ShowPhrasesBefore_buttonClick()
{
    Guarded([this] {
        if (glossary_open_ && Preview_Phrases_Before(Newest_File(), Old_View_File(), pattern_of(phrases_))) {
            // Only the before box changes; the after box keeps its last text and colour.
            phrases_before_ = {std::to_string(Two_Word_Counts().before), false};
            Show_Glossary_Viewer(Old_View_File(), Status_Text_For(Step_Count()));
        }
    });
}

void TMainForm::ShowPhrasesAfter_ButtonClick()
{
    Guarded([this] {
        if (glossary_open_ && Preview_Phrases_After(Newest_File(), New_View_File(), pattern_of(phrases_))) {
            phrases_after_ = {std::to_string(Two_Word_Counts().after), false};
            Show_Glossary_Viewer(New_View_File(), Status_Text_For(Step_Count()));
        }
    });
}

// ---- Completion ---------------------------------------------------------------------------------------------

void TMainForm::Refresh_Completion()
{
    // Refreshed on each letter click. Set_Completion_By_Frequencies only stores the flag, so the
    // preview follows it at the next click.
    completion_shorts_ = Completion_Preview(completion_.Letters(), completion_by_frequencies_);
    Changed();
}

void TMainForm::CompLetter_staticClick(int position)
{
    Guarded([this, position] {
        completion_.Click(position);
        Refresh_Completion();
    });
}

void TMainForm::Set_Completion_By_Frequencies(bool on)
{
    completion_by_frequencies_ = on;
}

void TMainForm::CompApply_buttonClick()
{
    Guarded([this] {
        if (!Glossary_Is_Open())
            return;
        // Copied at the click so the pass uses the settings shown at that moment.
        const int letters = completion_.Letters();
        const bool by_frequencies = completion_by_frequencies_;
        Run_Pass(completion_.Step_Caption(),
                 [letters, by_frequencies](const std::string& source, const std::string& target) {
                     return Build_Completion_Entries(source, target, letters, by_frequencies);
                 });
    });
}

void TMainForm::ShowCompBefore_buttonClick()
{
    // The before view is the same for Completion as for Words: the newest step's file.
    ShowWordsBefore_buttonClick();
}

void TMainForm::ShowCompAfter_ButtonClick()
{
    Guarded([this] {
        // Builds completion entries straight into the new view file as a preview; no step is
        // recorded.
        if (glossary_open_ && Build_Completion_Entries(Newest_File(), New_View_File(), completion_.Letters(),
                                                       completion_by_frequencies_))
            Show_Glossary_Viewer(New_View_File(), Status_Text_For(Step_Count()));
    });
}

// ---- Export and Utilities -----------------------------------------------------------------------------------

void TMainForm::Export_Click(int mode)
{
    Guarded([this, mode] {
        // The glossary to export comes from kind 15, and the text file is saved through kind 16
        // under the glossary's name with ".txt".
        if (!file_kind(kExportFromKind).Execute_Open())
            return;
        const std::string glossary = file_kind(kExportFromKind).Get_File_Name();
        if (!file_kind(kExportKind).Execute_Save(name_with_extension(glossary, ".txt")))
            return;
        Changed();
        Export_Glossary(mode, glossary, file_kind(kExportKind).Get_File_Name());
    });
}

void TMainForm::Diff_ButtonClick()
{
    Guarded([this] { Show_Glossary_Differences(hwnd_); });
}

void TMainForm::Extract_Button_Click()
{
    Guarded([this] {
        // Abbreviations are reset before each extraction.
        import_state().Keep_Abbreviations = false;
        if (!file_kind(kDocumentKind).Execute_Open())
            return;
        const std::string document = file_kind(kDocumentKind).Get_File_Name();
        std::string text_file = name_with_extension(document, ".txt");
        // The Latin1 question is asked before the save dialog, so its answer stands even if that
        // dialog is cancelled.
        const bool keep_latin1 = Question(kLatin1Question, kExtractCaption, plat::MB_YESNO) == plat::ID_YES;
        Changed();
        // An empty document name skips the save dialog and keeps the suggested ".txt" name.
        if (!document.empty()) {
            if (!file_kind(kTextKind).Execute_Save(text_file))
                return;
            text_file = file_kind(kTextKind).Get_File_Name();
        }
        Extract_Text_File(document, text_file, keep_latin1);
    });
}

void TMainForm::Reduce_Button_Click()
{
    Guarded([this] {
        import_state().Keep_Abbreviations = false;
        if (!file_kind(kEmailKind).Execute_Open())
            return;
        const std::string source = file_kind(kEmailKind).Get_File_Name();
        std::string target = name_with_extension(source, ".txt");
        if (!source.empty()) {
            // One file kind serves both the open and the save, so its file name is read right
            // after each dialog.
            if (!file_kind(kEmailKind).Execute_Save(target))
                return;
            target = file_kind(kEmailKind).Get_File_Name();
        }
        Changed();
        Reduce_Email_File(source, target);
    });
}

// ---- Condense -----------------------------------------------------------------------------------------------

bool TMainForm::Condense_In_Place(const std::string& file)
{
    int mode = 0;
    // Ask_Condense_Mode chooses the flags: mode 1 passes true, true; mode 2 passes false, false;
    // any other mode passes true, false.
    if (!Ask_Condense_Mode(mode))
        return false;
    Changed();
    // A pass that wrote nothing is no step and no completion.
    return Condense_Glossary(file, mode != 2, mode == 1);
}

void TMainForm::Condense_Button_Click()
{
    Guarded([this] {
        int answer = plat::ID_NO;
        // Without status text there is no open glossary to condense, so the choose-a-file path
        // runs.
        if (!status_.empty())
            answer = Question(kCondenseQuestion, kCondenseCaption, plat::MB_YESNOCANCEL);
        if (answer == plat::ID_CANCEL)
            return;
        import_state().Keep_Abbreviations = false;
        if (answer == plat::ID_YES) {
            if (!Begin_Step())
                return;
            const std::string current = Current_File();
            const std::string next = Next_Step_File();
            // The current file is copied into the next step's file so that condensing happens in
            // place on the new step.
            if (current != next) {
                const auto bytes = plat::read_whole_file(current);
                if (!bytes || !plat::replace_file_atomically(next, *bytes)) {
                    // A failed read or write, or a cancelled mode, cancels the started step so no
                    // empty step stays in the history.
                    Cancel_Step();
                    return;
                }
            }
            Changed();
            if (!Condense_In_Place(next)) {
                Cancel_Step();
                return;
            }
            // The step file was already written in place, so the step is recorded directly rather
            // than through Finish_Step.
            Record_Step("Condense glossary");
            Show_Transform_Done(Status_Text());
            After_Step();
            return;
        }
        if (!file_kind(kGlossaryKind).Execute_Open())
            return;
        const std::string source = file_kind(kGlossaryKind).Get_File_Name();
        // The suggested target is the source name followed by "2.glo".
        if (!file_kind(kGlossaryKind).Execute_Save(name_with_extension(source, "2.glo")))
            return;
        const std::string target = file_kind(kGlossaryKind).Get_File_Name();
        Changed();
        // A different target first receives a copy of the source; choosing the source itself
        // condenses it in place.
        if (target != source && !file_kind(kGlossaryKind).Copy_From(source))
            return;
        if (Condense_In_Place(target))
            Show_File_Conversion_Done(target);
    });
}

}  // namespace qx::imp
