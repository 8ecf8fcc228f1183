#pragma once
// The Word imports: the AutoText entries of chosen Word templates (the dialog "Import Word AutoText Entries") and
// the AutoCorrect entries of the Word folder. Word is not driven on this system: its folder (office_folders.h)
// stands for it. Its templates (".dotx", ".dotm") are read by the template reader (word_template.h).
//
// Contract:
// - Messages are QuietMessageBoxes captioned "Word Import: " with the exclamation icon. A missing Word folder
//   says "Word may not be installed.".
// - The dialog's plain part `TWordImport_Form` (the Qt dialog is importer/documents/qt/word_import_dialog.h): at
//   creation it makes its two file kinds (the glossary kind of the main window and the template kind "Templates"),
//   looks for the Word folder (missing: the message, and the list stays empty), fills the list and takes its hints
//   (strings 2060, 2061). A row is a template: its name (file name), the number of its AutoText entries and its
//   folder. The rows are the Word folder's templates in name order, then the templates added.
// - "&Add Template": the template kind's open dialog; the chosen template joins the list for the dialog's life
//   (a template already listed is not listed twice). A template that cannot be read is not listed: a Word
//   97-2003 template (".dot") gets a message that its entries cannot be read and that saving it as a Word
//   template (".dotx") helps; a damaged one a message that it cannot be read. The Word folder's own templates
//   are read when the list is filled, and each one that cannot be read is reported once.
// - "&Import" (the selected rows, in list order): the glossary kind's save dialog gives the target (Cancel does
//   nothing and the dialog stays). A TGlossary on the target gets its title section (the target's base name);
//   each AutoText entry becomes a formatted entry: its Value is the plain text, its formatted text the RTF
//   (`Read_Clipboard_Rtf`), the expansion `Build_Rtf_Entry`; the short form its name folded, keeping "-",
//   "0"-"9", "_", "a"-"z", at most 63; added by `Add_Formatted_Entry` (document_text.h). The glossary is
//   saved (condensed when `Keep_Abbreviations` is set), the completion message follows a written file, then
//   "Words/Phrases partially imported." when a list was full; the dialog closes with OK. No row selected: a
//   glossary with only its title section.
// - `Import_Word_AutoCorrect(owner, target)`: the AutoCorrect lists (".acl") of the Word folder, in name order,
//   give their entries (none of them formatted): the name folded and filtered as above is the short form, the
//   value the expansion, added by the conversion run's entry rules (`Add_Read_Entry`) without a spelling test.
//   The title section is the target's base name. A list whose layout is not known holds no entries; one that
//   breaks its rules ends there; a record whose texts hold a NUL byte is left out and named as damage (the list
//   and the byte), a loss. No Word folder: "Word may not be installed." and then "Conversion of
//   AutoCorrect failed.", nothing written; so too when a list cannot be read or the title section cannot be
//   added. Saving, the completion message and "Words/Phrases partially imported." as for AutoText.
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/file_kind.h"
#include "importer/documents/word_template.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/messages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx::imp {

constexpr const char* kWordImportCaption = "Word Import: ";
constexpr const char* kWordNotInstalled = "Word may not be installed.";
constexpr const char* kAutoCorrectFailed = "Conversion of AutoCorrect failed.";
constexpr const char* kWordImportTitle = "Import Word AutoText Entries";
constexpr const char* kWordImportPrompt = "Select a Word Template from which to Import:";
constexpr unsigned kHintImportAutoText = 2060;
constexpr unsigned kHintAddTemplate = 2061;

// The short form of a Word entry's name.
std::string Word_Short_Form(const std::string& name);

struct TemplateRow {
    std::string name;    // the file name
    std::string folder;  // the folder it lies in
    std::string file;    // the full path
    std::vector<AutoTextEntry> entries;
};

class TWordImport_Form {
public:
    static constexpr int kClientWidth = 508;
    static constexpr int kClientHeight = 232;

    explicit TWordImport_Form(plat::Hwnd owner = 0);

    plat::Hwnd Owner() const { return owner_; }
    bool Word_Found() const { return word_found_; }
    const std::vector<TemplateRow>& Rows() const { return rows_; }
    static std::string Import_Hint();
    static std::string Add_Template_Hint();

    void Fill_List();
    void Add_Template_Click();
    // The rows selected, by their indices; true when a glossary was written.
    bool Import_Click(const std::vector<int>& selected);
    void Close() { modal_result_ = plat::ID_CANCEL; }
    int Modal_Result() const { return modal_result_; }
    // The last import's result (Not_Written before any).
    const ConversionResult& Last_Result() const { return last_result_; }

private:
    void add_row(const std::string& path, bool report);

    plat::Hwnd owner_;
    std::unique_ptr<Full_Base_file> glossary_kind_;
    std::unique_ptr<Full_Base_file> template_kind_;
    bool word_found_ = false;
    std::string word_folder_;
    std::vector<std::string> added_;
    std::vector<std::string> reported_;
    std::vector<TemplateRow> rows_;
    int modal_result_ = 0;
    ConversionResult last_result_;
};

ConversionResult Import_Word_AutoCorrect(plat::Hwnd owner, const std::string& target);

// Shows the form modally and leaves its modal result; the default runner shows nothing.
using WordImportRunner = std::function<void(TWordImport_Form&)>;
void Set_Word_Import_Runner(WordImportRunner runner);
// The AutoText button: the dialog, owned by the main window.
void Show_Word_Import(plat::Hwnd owner);

}  // namespace qx::imp
