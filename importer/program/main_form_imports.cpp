/*
 * Runs each button of the "Importing" page: `Import_Click` dispatches inside `Guarded` to a
 * handler, and most handlers go through `Ask_Source_And_Target`. That helper opens a file of the
 * button's kind, proposes a glossary of the same name with ".glo", and may ask whether to keep
 * abbreviations. Handlers set the shared `import_state()` flags before they call `Changed()` and
 * then the converter. A cancelled dialog ends the import before `Changed()`, so the form is only
 * marked changed once every choice has been made.
 */
#include "importer/program/main_form.h"

#include "core/dialogs/folder.h"
#include "importer/converters/correction_converters.h"
#include "importer/tables/csv_fields.h"
#include "importer/tables/csv_import.h"
#include "importer/converters/dictaphone_converter.h"
#include "importer/converters/flash_forward_converter.h"
#include "importer/kernel/import_state.h"
#include "importer/documents/outlook_import.h"
#include "importer/converters/shortcut_shorthand.h"
#include "importer/documents/smartype_converter.h"
#include "importer/converters/text_converters.h"
#include "importer/tables/text_imports.h"
#include "importer/documents/word_import.h"
#include "platform/dialogs/message_box.h"

#include <cctype>

// The "Importing" page of the main window: one button per foreign source.
namespace qx::imp {

namespace {

// Numbers handed to `file_kind` to pick each source's dialog settings; every target glossary is
// saved through `kGlossaryKind`.
constexpr int kGlossaryKind = 1;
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
constexpr int kQuickScriptKind = 18;
constexpr int kAddressKind = 20;
constexpr int kDictaphoneKind = 21;
constexpr int kDocQscribeKind = 22;
constexpr int kSoftMedKind = 23;
constexpr int kDbfKind = 24;

// Asked after the dialogs of a QuickCorrect import and of an AutoCorrect import from a file; Yes
// sets `Ignore_Spelling_Entries`.
constexpr const char* kSpellingQuestion =
    "Select Yes to ignore entries that correspond to spelling\r\ncorrections. This will only import abbreviation "
    "entries.\r\n\r\nSelect No to import all entries, including\r\nspelling correction entries.";
// Yes leads to a chosen file, No to `Import_Word_AutoCorrect`, and Cancel does nothing.
constexpr const char* kAutoCorrectSourceQuestion =
    "Select Yes to import from a chosen Autocorrect acl file.\r\n\r\nSelect No to import directly from Microsoft "
    "Word.";
constexpr const char* kAutoCorrectCaption = "Importing AutoCorrect Entries";
// Yes makes `Import_Smartype` ask where to save a separate "Blocks.glo"; cancelling that save ends
// the import.
constexpr const char* kBlocksQuestion =
    "The Importer can create a separate glossary for\r\nall entries contained in Smartype Blocks and \r\ngenerate a "
    "Glossary Include to the Blocks glossary.\r\n\r\nClick on Yes to use a Glossary Include.\r\nClick on No to "
    "import blocks directly.";
// Asked only for ".vcb" sources; No means formatted blocks.
constexpr const char* kPlainBlocksQuestion =
    "Blocks of Smartype for Word can be imported either\r\nas plain text entries or as formatted entries.\r\n\r\n"
    "Click on Yes to import blocks as plain text.\r\nClick on No to import blocks with formatting.";
constexpr const char* kBlocksCaption = "Importing the Blocks Folder";
// Asked only when a ".txt" address file passes `Is_CSV_Address_File`.
constexpr const char* kCsvQuestion =
    "The address file you submitted appears to be a\r\nCSV file (comma separated values) instead of a\r\ntext file "
    "with addresses separated by blank lines.\r\n\r\nClick on Yes to import as a CSV file.\r\nClick on No to "
    "import as a text file.";
constexpr const char* kAddressCaption = "Importing an Address File";
// Asked by `Ask_Source_And_Target` whenever it is given a caption; only Yes keeps the
// abbreviations.
constexpr const char* kKeepQuestion = "Do you want to keep your current abbreviations?";

// Where the file's name begins: after its last '/' or '\\'.
std::size_t name_start(const std::string& path)
{
    // Both separators count, so "C:\\a/b.txt" gives 5, the index of 'b'; a bare name gives 0.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The extension from the name's last dot ("" without one).
std::string extension_of(const std::string& path)
{
    const auto dot = path.rfind('.');
    // A dot before the name's start belongs to a folder: "my.dir/file" has its dot at 2, before 7,
    // so the answer is "". Case is kept, so callers lower it before comparing.
    return dot == std::string::npos || dot < name_start(path) ? std::string() : path.substr(dot);
}

// The file's name without its folder, with `extension` in place of its own.
std::string name_with_extension(const std::string& path, const std::string& extension)
{
    std::string name = path.substr(name_start(path));
    // Example: "C:/x/med.prd" with ".glo" gives "med.prd" minus ".prd", plus ".glo", which is
    // "med.glo"; "med" alone gives "med.glo".
    return name.substr(0, name.size() - extension_of(name).size()) + extension;
}

std::string folder_of(const std::string& path)
{
    // Keeps the trailing separator: "C:/x/med.prd" gives "C:/x/", and a bare name gives "".
    return path.substr(0, name_start(path));
}

std::string lower(std::string text)
{
    // The cast to unsigned char keeps `std::tolower` defined for bytes above 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// Built once on first call; each entry holds a button, its caption (with '&' before the mnemonic
// letter) and a number. The last two entries have 0.
const std::array<ImportButtonSpec, kImportButtons>& Import_Buttons()
{
    static const std::array<ImportButtonSpec, kImportButtons> buttons{{
        {ImportButton::PRD, "&PRD+ File", 3000},
        {ImportButton::Smartype, "&Smartype File", 3008},
        {ImportButton::Addresses, "A&ddresses", 3011},
        {ImportButton::TextFile, "&Text File", 3013},
        {ImportButton::Formulas, "For&mulas", 3014},
        {ImportButton::QuickCorrect, "&QuickCorrect File", 3002},
        {ImportButton::AutoCorrect, "&AutoCorrect File", 3001},
        {ImportButton::FlashForward, "&Flash Forward File", 3003},
        {ImportButton::ShortCut, "S&hortCut File", 3006},
        {ImportButton::Abbreviate, "Abb&reviate File", 3010},
        {ImportButton::ShortHand, "ShortHa&nd File", 3005},
        {ImportButton::AutoText, "AutoTe&xt", 3009},
        {ImportButton::QuickScript, "Quic&kScript File", 3004},
        {ImportButton::Outlook, "&Outlook Addresses", 3012},
        {ImportButton::DBF, "DBF Data &Base", 3015},
        {ImportButton::Dictaphone, "D&ictaphone File", 3007},
        {ImportButton::DocQscribe, "DocQscribe File", 0},
        {ImportButton::ChartScript, "ChartScript File", 0},
    }};
    return buttons;
}

// ---- The import buttons -------------------------------------------------------------------------------------

bool TMainForm::Ask_Source_And_Target(int kind, const char* keep_caption, std::string& source, std::string& target)
{
    // Cancelling the open dialog answers false with `source`, `target` and the flags untouched.
    if (!file_kind(kind).Execute_Open())
        return false;
    source = file_kind(kind).Get_File_Name();
    // Proposed in the source's extension's place, for example "med.prd" becomes "med.glo"; the
    // save dialog's choice replaces it.
    target = name_with_extension(source, ".glo");
    if (!source.empty()) {
        if (!file_kind(kGlossaryKind).Execute_Save(target))
            return false;
        target = file_kind(kGlossaryKind).Get_File_Name();
    }
    // A null caption skips the question, leaving `Keep_Abbreviations` as the caller set it.
    if (keep_caption)
        import_state().Keep_Abbreviations = Question(kKeepQuestion, keep_caption, plat::MB_YESNO) == plat::ID_YES;
    return true;
}

// keep: 0 or 1 sets Keep_Abbreviations first; -1 leaves it to the question.
void TMainForm::Import_Foreign(int kind, const char* keep_caption, int keep,
                               const std::function<void(const std::string&, const std::string&)>& convert)
{
    // Set before the dialogs, and kept even if they are cancelled. Callers pass -1 with a caption,
    // where the question decides, and 0 or 1 with none: the text file uses 0 and ShortHand uses 1.
    if (keep >= 0)
        import_state().Keep_Abbreviations = keep == 1;
    std::string source;
    std::string target;
    if (!Ask_Source_And_Target(kind, keep_caption, source, target))
        return;
    // Reached only after both dialogs succeeded and before any conversion starts.
    Changed();
    convert(source, target);
}

void TMainForm::Import_QuickCorrect()
{
    std::string source;
    std::string target;
    if (!Ask_Source_And_Target(kQuickCorrectKind, nullptr, source, target))
        return;
    // QuickCorrect passes no caption, so abbreviations are always kept and only the spelling
    // question is asked.
    import_state().Keep_Abbreviations = true;
    import_state().Ignore_Spelling_Entries =
        Question(kSpellingQuestion, "Importing QuickCorrect Entries", plat::MB_YESNO) == plat::ID_YES;
    Changed();
    Convert_QuickCorrect_File(source, target);
}

void TMainForm::Import_AutoCorrect()
{
    // Any answer other than Yes or No, such as Cancel, ends without a dialog.
    const int answer = Question(kAutoCorrectSourceQuestion, kAutoCorrectCaption, plat::MB_YESNOCANCEL);
    if (answer == plat::ID_YES) {
        std::string source;
        std::string target;
        if (!Ask_Source_And_Target(kAutoCorrectKind, nullptr, source, target))
            return;
        import_state().Keep_Abbreviations = true;
        import_state().Ignore_Spelling_Entries =
            Question(kSpellingQuestion, kAutoCorrectCaption, plat::MB_YESNO) == plat::ID_YES;
        Changed();
        Convert_AutoCorrect_File(source, target);
    } else if (answer == plat::ID_NO) {
        import_state().Keep_Abbreviations = true;
        // Nothing is opened here: Word itself is the source, so only a target glossary is asked
        // for, with no proposed name.
        if (!file_kind(kGlossaryKind).Execute_Save(""))
            return;
        Changed();
        Import_Word_AutoCorrect(hwnd_, file_kind(kGlossaryKind).Get_File_Name());
    }
}

void TMainForm::Import_Smartype()
{
    // Reset first, although the question asked for the given caption overwrites it once the
    // dialogs succeed.
    import_state().Keep_Abbreviations = false;
    std::string source;
    std::string target;
    if (!Ask_Source_And_Target(kSmartypeKind, "Importing a Smartype File", source, target))
        return;
    const bool include = Question(kBlocksQuestion, kBlocksCaption, plat::MB_YESNO) == plat::ID_YES;
    bool formatted = false;
    // Lowered so ".VCB" counts too; other extensions stay unformatted.
    if (lower(extension_of(source)) == ".vcb")
        formatted = Question(kPlainBlocksQuestion, kBlocksCaption, plat::MB_YESNO) == plat::ID_NO;

    std::string blocks_folder = Smartype_Blocks_Folder(source);
    // With no blocks folder found, the user browses from the source's folder; a cancelled browse
    // leaves the folder empty.
    if (blocks_folder.empty()) {
        if (Browse_Folder_Dialog(hwnd_, folder_of(source)))
            blocks_folder = Chosen_Folder_Path();
        // Ends a chosen folder with a separator, so "C:/sm" becomes "C:/sm/".
        if (!blocks_folder.empty() && blocks_folder.back() != '/' && blocks_folder.back() != '\\')
            blocks_folder += '/';
    }
    std::string blocks_glossary;
    if (include) {
        if (!file_kind(kGlossaryKind).Execute_Save("Blocks.glo"))
            return;
        blocks_glossary = file_kind(kGlossaryKind).Get_File_Name();
    }
    Changed();
    Convert_Smartype_File(source, target, blocks_folder, blocks_glossary, include, formatted);
}

void TMainForm::Import_Addresses()
{
    if (!file_kind(kAddressKind).Execute_Open())
        return;
    const std::string source = file_kind(kAddressKind).Get_File_Name();
    std::string extension = lower(extension_of(source));
    // Only ".txt" can switch to ".csv", and the question is asked only when detection says CSV;
    // for example "addr.TXT" lowers to ".txt".
    if (extension == ".txt" && Is_CSV_Address_File(source) &&
        Question(kCsvQuestion, kAddressCaption, plat::MB_YESNO) == plat::ID_YES)
        extension = ".csv";
    // Any other extension is ignored without a message.
    if (extension == ".txt")
        Import_Address_Text_File(hwnd_, source);
    else if (extension == ".csv")
        Import_CSV_Addresses(hwnd_, source);
    else if (extension == ".dbf")
        Import_DBF_Addresses(hwnd_, source);
}

void TMainForm::Import_Click(ImportButton button)
{
    // Captures `this` and the button; the whole switch runs as one call of `Guarded`.
    Guarded([this, button] {
        auto& state = import_state();
        switch (button) {
        case ImportButton::PRD:
            Import_Foreign(kPrdKind, "Importing a PRD File", -1, Convert_PRD_File);
            break;
        case ImportButton::Smartype:
            Import_Smartype();
            break;
        case ImportButton::Addresses:
            Import_Addresses();
            break;
        case ImportButton::TextFile:
            // Always replaces abbreviations and asks no keep question.
            Import_Foreign(kTextKind, nullptr, 0, Import_Text_Lines);
            break;
        case ImportButton::Formulas:
            Import_Foreign(kFormulaKind, "Importing Formulas", -1, Import_Formulas);
            break;
        case ImportButton::QuickCorrect:
            Import_QuickCorrect();
            break;
        case ImportButton::AutoCorrect:
            Import_AutoCorrect();
            break;
        case ImportButton::FlashForward:
            Import_Foreign(kFlashKind, "Importing a Flash Forward File", -1, Convert_Flash_Forward_File);
            break;
        case ImportButton::ShortCut:
            Import_Foreign(kShortCutKind, "Importing Shortcut Entries", -1, Convert_ShortCut_File);
            break;
        case ImportButton::Abbreviate:
            Import_Foreign(kAbbreviateKind, "Importing Abbreviate Entries", -1, Convert_Abbreviate_File);
            break;
        case ImportButton::ShortHand:
            // Always keeps abbreviations and asks no keep question.
            Import_Foreign(kShortHandKind, nullptr, 1, Convert_ShortHand_File);
            break;
        case ImportButton::AutoText:
            // AutoText and Outlook set only the keep flag here and hand over to their own dialogs;
            // `Changed()` is not called.
            state.Keep_Abbreviations = true;
            Show_Word_Import(hwnd_);
            break;
        case ImportButton::QuickScript:
            // Shares Flash Forward's converter and differs only in its file kind and caption.
            Import_Foreign(kQuickScriptKind, "Importing a QuickScript File", -1, Convert_Flash_Forward_File);
            break;
        case ImportButton::Outlook:
            state.Keep_Abbreviations = true;
            Show_Outlook_Import(hwnd_);
            break;
        case ImportButton::DBF:
            // Opens a DBF file only; there is no target glossary dialog and no `Changed()` here.
            state.Keep_Abbreviations = false;
            if (file_kind(kDbfKind).Execute_Open())
                Import_DBF_Glossary(hwnd_, file_kind(kDbfKind).Get_File_Name());
            break;
        case ImportButton::Dictaphone:
            Import_Foreign(kDictaphoneKind, "Importing a Dictaphone File", -1, Convert_Dictaphone_File);
            break;
        case ImportButton::DocQscribe:
            Import_Foreign(kDocQscribeKind, "Importing a DocQscribe File", -1, Convert_DocQscribe_File);
            break;
        // The ChartScript button uses the SoftMed kind and converter.
        case ImportButton::ChartScript:
            Import_Foreign(kSoftMedKind, "Importing a SoftMed File", -1, Convert_SoftMed_File);
            break;
        }
    });
}

}  // namespace qx::imp
