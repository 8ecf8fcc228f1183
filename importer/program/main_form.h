#pragma once
// The Importer's main window as a plain class: the "Importing" page's import buttons, the "Workshop" page's
// passes on one opened glossary (each result a step of importer/workshop/steps.h), the file and history buttons
// (Open, View, Save, Save As, Undo), Close, Help and About. The Qt window (importer/program/qt/main_window.h) shows
// this state and passes clicks in; tests drive it directly.
//
// Contract:
// - `FormCreate` makes the window handle (class "QX3_Importer", caption "Importer "), the 24 file kinds, the
//   character tables and the step history; View, Save and Save As start disabled; no glossary is open and
//   nothing is unsaved. `FormShow` makes "Importing" the active page.
// - Every click handler runs its action under `Guarded`: a Silent_Abort ends it quietly; a broken invariant
//   (std::logic_error) first shows "An error occurred in the previous actions..." and closes the window; every
//   other exception shows "An error occurred in the current function..." captioned "Error in the Importer",
//   without the exception's own message. After the close any error marks the run failed (`Exit_Code` 1).
// - Glossary_Saved is true at start, after Open, and after a Save or Save As whose target holds the chosen file
//   afterwards (written, or the chosen file itself); a pass that records a step makes it false; Undo makes it
//   true only when no step remains. A pass that writes nothing records no step and shows no message.
// - The close (`Close`) asks "Save changes of a current glossary?" while something is unsaved; `FormClose`
//   deletes every step and view file.
// - Condense and Remove Frequencies are actions without a control.
#include "importer/kernel/file_kind.h"
#include "importer/workshop/letter_pickers.h"
#include "importer/workshop/steps.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx::imp {

struct WordParts;

constexpr const char* kMainWindowClass = "QX3_Importer";
constexpr const char* kMainWindowCaption = "Importer ";
constexpr int kImportingHelpContext = 10;
constexpr int kWorkshopHelpContext = 20;
constexpr const char* kErrorCaption = "Error in the Importer";
constexpr const char* kPreviousActionsError =
    "An error occurred in the previous actions.\r\n\r\nThe Importer will be terminated.";
constexpr const char* kCurrentFunctionError =
    "An error occurred in the current function\r\n\r\nwhich prevented its completion.";
constexpr const char* kSaveChangesQuestion = "Save changes of a current glossary?";
constexpr const char* kRemoveFrequenciesCaption = "Remove Frequencies";
constexpr const char* kPrefixesFile = "/Importer/prefixes.txt";
constexpr const char* kEndingsFile = "/Importer/endings.txt";
constexpr const char* kIncorrectFileFormat = "Incorrect file format.";
constexpr const char* kIncorrectInstallation = "Incorrect Importer installation.";

enum class OuterPage { Importing, Workshop };
enum class WorkshopPage { Transform, Words, Phrases, History, Export, Utilities, Completion };
constexpr int kWorkshopPages = 7;

// The import buttons, in the order the page shows them.
enum class ImportButton {
    PRD,
    Smartype,
    Addresses,
    TextFile,
    Formulas,
    QuickCorrect,
    AutoCorrect,
    FlashForward,
    ShortCut,
    Abbreviate,
    ShortHand,
    AutoText,
    QuickScript,
    Outlook,
    DBF,
    Dictaphone,
    DocQscribe,
    ChartScript,
};
constexpr int kImportButtons = 18;

struct ImportButtonSpec {
    ImportButton button;
    const char* caption;
    unsigned hint;  // 0: none
};
const std::array<ImportButtonSpec, kImportButtons>& Import_Buttons();

// The hint of a control: its string-table text (0 gives "").
std::string Main_Window_Hint(unsigned id);

// What the Qt window lends the form.
struct MainFormHooks {
    std::function<void()> changed;       // the state shown changed (also the repaint before a long action)
    std::function<void()> close_window;  // closes the window the way its close button does
    std::function<void()> come_forward;  // a second start asked
    std::function<void(int context)> help;
};

// Loads "short=pattern" lines of `Data_Root` + `file`: shorts to the left list, patterns to the right. A file
// that cannot be read shows "Incorrect Importer installation." captioned "Importer"; it and a line without "="
// ("Incorrect file format.") raise an error.
void Load_Parts_List(WordParts& parts, const std::string& file);

class TMainForm {
public:
    TMainForm();
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    void Set_Hooks(MainFormHooks hooks) { hooks_ = std::move(hooks); }
    void FormCreate();
    void FormShow();
    // The close query and, when it agrees, the close; true when the window may go.
    bool Close();
    bool FormCloseQuery();
    void FormClose();
    bool closed() const { return closed_; }
    // 1 once an error reached the form after its close, else 0.
    int Exit_Code() const { return failed_after_close_ ? 1 : 0; }
    plat::Hwnd handle() const { return hwnd_; }

    // Runs an action under the window's error handling.
    void Guarded(const std::function<void()>& action);

    // The Importing page.
    void Import_Click(ImportButton button);
    // Open, View, Save, Save As, Undo, Close, Help, About.
    void Select_buttonClick();
    void View_ButtonClick();
    void Save_buttonClick();
    void SaveAs_buttonClick();
    void Undo_buttonClick();
    void Close_Button_Click();
    void Help_Button_Click();
    void About_buttonClick();
    // Transform.
    void Repair_ButtonClick();
    void PhraseToWord_Click();
    void RemoveSmallWords_Click();
    void NoDigits_Click();
    void LowercaseWord_Click();
    void AbczConvert_buttonClick();
    // Words.
    void Words_Front_Letter_Pick(int cell);
    void Words_End_letter_Pick(int cell);
    void WordToPhrase_buttonClick();
    void Prefix_buttonClick();
    void Endings_buttonClick();
    void ShowWordsBefore_buttonClick();
    void ShowWordsAfter_ButtonClick();
    // Phrases (word 0 "family", 1 "history").
    void Phrase_Front_Pick(int word, int cell);
    void Phrase_End_Pick(int word);
    void Phrases_Apply_buttonClick();
    void ShowPhrasesBefore_buttonClick();
    void ShowPhrasesAfter_ButtonClick();
    // Completion.
    void CompLetter_staticClick(int position);
    void Set_Completion_By_Frequencies(bool on);
    void CompApply_buttonClick();
    void ShowCompBefore_buttonClick();
    void ShowCompAfter_ButtonClick();
    // Export (mode 0 words and phrases, 1 words, 2 phrases, 3 formulas) and Utilities.
    void Export_Click(int mode);
    void Diff_ButtonClick();
    void Extract_Button_Click();
    void Reduce_Button_Click();
    // Without a control.
    void Condense_Button_Click();
    void RemoveFrequency_buttonClick();

    // Pages and the History grid.
    void Set_Page(OuterPage page) { page_ = page; }
    void Set_Workshop_Page(WorkshopPage page);
    void Select_History_Row(int row) { history_.selected_row = row; }
    OuterPage page() const { return page_; }
    WorkshopPage workshop_page() const { return workshop_page_; }
    const HistoryGrid& history() const { return history_; }

    // The rest of what the window shows.
    bool glossary_open() const { return glossary_open_; }
    bool glossary_saved() const { return glossary_saved_; }
    bool save_buttons_enabled() const { return save_buttons_; }
    // The glossary's path and step (the system's bytes), shown as it is written.
    const std::string& status_text() const { return status_; }
    const WordsPicker& words_picker() const { return words_; }
    const PhrasesPicker& phrases_picker() const { return phrases_; }
    const CompletionPicker& completion_picker() const { return completion_; }
    const std::vector<std::string>& completion_shorts() const { return completion_shorts_; }
    bool completion_by_frequencies() const { return completion_by_frequencies_; }
    bool use_prefixes = false;
    bool use_endings = false;
    bool keep_word_entries = false;
    // The hidden count boxes of the Phrases page: text and whether it is red.
    struct CountBox {
        std::string text;
        bool red = false;
    };
    const CountBox& phrases_before_count() const { return phrases_before_; }
    const CountBox& phrases_after_count() const { return phrases_after_; }
    // After the close the kinds are gone: asking for one is a broken invariant.
    Full_Base_file& file_kind(int number) { return *kinds_.at(static_cast<std::size_t>(number - 1)); }

    // The routines the passes share.
    void Set_Save_Buttons(bool on);
    bool Ensure_Glossary_Open();
    bool Glossary_Is_Open();
    void After_Step();
    // Open; false when a question or dialog was cancelled.
    bool Open_Glossary();
    // Save As; true when the target holds the chosen file afterwards.
    bool Save_As();

private:
    plat::LResult Handle_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);
    void Changed() const;
    int Question(const std::string& text, const std::string& caption, unsigned buttons) const;
    // A question naming a file (as it is written).
    int Question(const plat::ScreenText& text, const std::string& caption, unsigned buttons) const;
    // Steps 2 to 4 of an import button: source, target and, with a caption, the keep question.
    bool Ask_Source_And_Target(int kind, const char* keep_caption, std::string& source, std::string& target);
    void Import_Foreign(int kind, const char* keep_caption, int keep,
                        const std::function<void(const std::string&, const std::string&)>& convert);
    void Import_AutoCorrect();
    void Import_QuickCorrect();
    void Import_Smartype();
    void Import_Addresses();
    int Chosen_Step() const;
    std::string Chosen_File(int k) const;
    bool Keep_Frequencies() const;
    void Show_History();
    // A pass from the current file to the next step's; `not_converted` gives the count shown, when it has one.
    void Run_Pass(const std::string& caption, const std::function<bool(const std::string&, const std::string&)>& pass,
                  const std::function<int()>& not_converted = nullptr);
    bool Ask_Number(const std::string& prompt, std::string& typed, int& value);
    std::string Newest_File() const;
    bool Condense_In_Place(const std::string& file);
    void Refresh_Completion();

    MainFormHooks hooks_;
    plat::Hwnd hwnd_ = 0;
    std::vector<std::unique_ptr<Full_Base_file>> kinds_;
    bool glossary_open_ = false;
    bool glossary_saved_ = true;
    bool save_buttons_ = false;
    bool closed_ = false;
    bool failed_after_close_ = false;
    bool steps_created_ = false;
    OuterPage page_ = OuterPage::Importing;
    WorkshopPage workshop_page_ = WorkshopPage::Transform;
    HistoryGrid history_;
    std::string status_;
    WordsPicker words_;
    PhrasesPicker phrases_;
    CompletionPicker completion_;
    bool completion_by_frequencies_ = false;
    std::vector<std::string> completion_shorts_;
    CountBox phrases_before_;
    CountBox phrases_after_;
};

}  // namespace qx::imp
