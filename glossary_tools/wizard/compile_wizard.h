#pragma once
// The compile wizard's controller: the steps that turn documents into a new glossary. In single-file mode the
// user picks one document, extracts its text when it is not plain ANSI text, compiles it and saves the
// result; in multiple-file mode the user picks a folder, marks documents of one kind in the file table,
// extracts and joins their texts, compiles and saves.
//
// Contract:
// - The controller never touches a widget: it keeps what the wizard shows (caption, step mask, hint line,
//   which page is up and each page's fields) and tells its `WizardView` to show it again after each change.
//   Buttons of the view call the steps.
// - Step mask bits: 1 Select, 2 Mark Files, 4 Extract Text, 8 Compilation, 16 Save Glossary. While busy the
//   mask is 0 and Close is disabled too.
// - While the wizard is open its hint line is the program's note label and the meter's hint routine.
// - Boxes and file dialogs are owned by the view's window; the compilation's meter is a page of it.
// - Saving copies "$gloss$.glo" over the chosen file (never one of the special glossaries: 840 to 870) and
//   opens it among the active glossaries (reloaded when it is active already).
#include "glossary_tools/compile/compile_driver.h"
#include "glossary_tools/wizard/file_table.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/window/messages.h"

#include <functional>
#include <optional>
#include <string>

namespace qx {

constexpr int kWizardMultipleFiles = 21;
constexpr int kWizardSingleFile = 22;
constexpr int kHelpCompilePage = 1370;

enum WizardStep : int {
    kStepSelect = 1,
    kStepMarkFiles = 2,
    kStepExtract = 4,
    kStepCompile = 8,
    kStepSave = 16,
};

constexpr const char* kGlossaryCompileSection = "Glossary Compile";
constexpr const char* kMinWordFrequencyKey = "Min Word Frequency";
constexpr const char* kMaxGlossaryPhraseKey = "Max Glossary Phrase";
constexpr const char* kSingleCompileDirKey = "Single Compile Dir";
constexpr const char* kSingleTextNameKey = "Single Text name";
constexpr const char* kSingleCompileTypeKey = "Single Compile Type";

// What the controller sees of its window.
class WizardView {
public:
    virtual ~WizardView() = default;
    // Everything the controller keeps is shown again.
    virtual void Refresh() = 0;
    virtual plat::Hwnd Handle() const = 0;
    // The wizard closes (Abandon).
    virtual void Close_Wizard() = 0;
    // Where the step buttons and the Close button stand (client coordinates), for the fitted folder browser.
    virtual plat::Rect Button_Column() const { return {}; }
    virtual plat::Rect Close_Button() const { return {}; }
    // The Select button (client coordinates): the folder browser's OK and Cancel take its height.
    virtual plat::Rect Select_Button() const { return Button_Column(); }
    // The file-table page's window and where the table's panel goes in it (0: the table has a window of its
    // own, as without a screen).
    virtual plat::Hwnd Table_Page() const { return 0; }
    virtual plat::Rect Table_Area() const { return {0, 0, 480, 200}; }
    // Where the hint line stands (client coordinates): the file dialogs stay above it.
    virtual plat::Rect Hint_Line() const { return {}; }
    // Runs `step` once the wizard is on the screen, so that what it opens beside the wizard takes its place
    // from the wizard as shown; a view without a screen runs it at once.
    virtual void When_Shown(std::function<void()> step) { step(); }
};

// Where the wizard's file dialogs stand: beside its button column (both rectangles in the wizard's client
// coordinates, the wizard's own in screen pixels), from under its caption down to just above its hint line,
// their file list and controls narrowed to fit.
plat::FittedFileLayout Fitted_File_Layout(const plat::Rect& wizard, const plat::Rect& button_column,
                                          const plat::Rect& hint_line);

// The file dialogs of the wizard. Both write their [Last Use] keys on success.
// The single document to compile: title 183, the eleven kinds, [Last Use] "Single Compile Dir" and "Single
// Compile Type"; hint 161 meanwhile.
// With `fitted` the dialog stands there.
bool Choose_Single_Source(plat::Hwnd owner, std::string& path,
                          const std::optional<plat::FittedFileLayout>& fitted = std::nullopt);
// Where to save the compiled glossary: title 36, "<suggested>.glo" in [Directories] "Glossary Directory"
// (else the Glossary folder), overwrite prompt; hint 177 meanwhile.
bool Choose_Glossary_Target(plat::Hwnd owner, const std::string& suggested_name, std::string& path,
                            const std::optional<plat::FittedFileLayout>& fitted = std::nullopt);

class Full_MultiFile_dialog {
public:
    enum class Page { none, single_file, file_table, compilation };

    explicit Full_MultiFile_dialog(WizardView& view);
    ~Full_MultiFile_dialog();
    Full_MultiFile_dialog(const Full_MultiFile_dialog&) = delete;
    Full_MultiFile_dialog& operator=(const Full_MultiFile_dialog&) = delete;

    // Sets the mode's caption and Select text; in mode 21 the folder choice starts as soon as the wizard is shown.
    void Start(int mode);

    // The step buttons and Close. `Close` answers true when the wizard may close.
    void Select();
    void Mark_Files();
    void Extract_Text();
    void Compilation();
    void Save_Glossary();
    bool Close();
    // The compilation page's Go and Cancel.
    void Go();
    void Cancel_Compilation();

    // The virtual operations of the design's controller.
    void Set_Busy();
    void Files_Ready();
    void Compilation_Open();
    void Compilation_Done();
    bool Glossary_Pending() const { return pending_; }
    void Abandon();

    void Set_Wizard_Hint(unsigned string_id);

    // What the wizard shows.
    int mode() const { return mode_; }
    int mask() const { return mask_; }
    bool close_enabled() const { return close_enabled_; }
    int state() const { return state_; }
    Page page() const { return page_; }
    const std::string& caption() const { return caption_; }
    const std::string& select_text() const { return select_text_; }
    const std::string& hint_text() const { return hint_text_; }
    unsigned hint_id() const { return hint_id_; }

    // The single-file page.
    struct SinglePage {
        plat::ScreenText source_text;  // "Source File: " and the shortened path
        std::string format;
        std::string size;
        std::string source;
        std::string text_path;     // Temp: the source's name + ".txt"
        std::string current_text;  // the text compiled: empty until the source's text is made
        int code = 0;
    };
    const SinglePage& single() const { return single_; }

    // The compilation page.
    struct CompilePage {
        std::string min_frequency;
        std::string max_phrase;
        bool all_words = false;
        plat::ScreenText caption;
        // `words` counts the word lines written; `words_loaded` those the saved glossary loads and its viewer
        // counts (the words of at least "Glossary Word Letters" characters).
        std::string size, words, words_loaded, phrases, groups, average;
        std::string text_path;
    };
    CompilePage& compile_page() { return compile_; }
    const CompilePage& compile_page() const { return compile_; }

    Full_FileTable_dialog& table() { return table_; }
    const Full_FileTable_dialog& table() const { return table_; }
    // The folder chosen in mode 21 and its display name.
    const std::string& folder() const { return folder_; }
    // The last saved glossary.
    const std::string& saved_glossary() const { return saved_; }

private:
    void refresh();
    // Where the file dialogs stand beside the wizard (none without a window).
    std::optional<plat::FittedFileLayout> file_dialog_place() const;
    void set_mask(int mask);
    void Start_Compilation(const std::string& text_path);
    void Show_Single_File(const std::string& path);
    void clear_statistics();
    // Makes the text of the single source in the Temp folder with the reader of its format; false, after a box
    // when the text could not be written whole, when there is none.
    bool make_single_text();

    WizardView& view_;
    int mode_ = kWizardSingleFile;
    int mask_ = kStepSelect;
    bool close_enabled_ = true;
    bool pending_ = false;
    int state_ = 1;
    Page page_ = Page::none;
    std::string caption_;
    std::string select_text_;
    std::string hint_text_;
    unsigned hint_id_ = 0;
    SinglePage single_;
    CompilePage compile_;
    Full_FileTable_dialog table_;
    std::string folder_;
    std::string saved_;
};

}  // namespace qx
