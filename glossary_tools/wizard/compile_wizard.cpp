/*
 * Drives the glossary compile wizard through its steps: choosing a source (a folder of documents
 * or a single file), marking files and extracting their text, compiling with limits the user sets,
 * and saving the compiled glossary. Full_MultiFile_dialog holds the wizard's state (mode, page,
 * step bits, hint text, pending result) and pushes every change to its WizardView through refresh.
 * mask_ holds the kStep bits the current state allows; Set_Busy clears it while work runs.
 * pending_ marks a compiled glossary that has not been saved yet, and Cancel_Compilation and Close
 * ask about it before dropping it. The two file-dialog helpers store their last folder, file and
 * type in the main ini file.
 */
#include "glossary_tools/wizard/compile_wizard.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/dialogs/folder.h"
#include "core/glossary/glossary_files.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/glossary_merge.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace qx {

namespace {

// String numbers of the wizard.
enum : unsigned {
    kStrGlossaryFilter = 3,
    kStrBeforeYouCancel = 7,
    kStrBeforeClosing = 8,
    kStrUnsavedGlossary = 16,
    kStrSaveGlossaryQuestion = 35,
    kStrSaveNewGlossary = 36,
    kStrSelectSourceHint = 161,
    kStrFolderChosenHint = 162,
    kStrNoFileSelected = 163,
    kStrSelectAnotherType = 164,
    kStrSelectAtLeastOne = 165,
    kStrFilesReadyHint = 166,
    kStrExtractingHint = 169,
    kStrNoFileIncluded = 170,
    kStrCompilingNotPossible = 171,
    kStrExtractedHint = 172,
    kStrAdjustLimitsHint = 173,
    kStrInterruptedHint = 175,
    kStrCompiledHint = 176,
    kStrNameGlossaryHint = 177,
    kStrSavedHint = 178,
    kStrNotTextHint = 179,
    kStrAnsiTextHint = 180,
    kStrNeedsExtractionHint = 181,
    kStrExtractingSingleHint = 182,
    kStrSelectSourceTitle = 183,
    kStrSelectFolderButton = 184,
    kStrSelectFileButton = 185,
    kStrSingleCaption = 186,
    kStrSourceFile = 187,
    kStrMultipleCaption = 188,
    kStrCompilingFor = 325,
    kStrGlossaryNotSaved = 2475,
};

// These are the path lengths given to Shorten_Path for the source line and for the compile
// caption.
constexpr std::size_t kSourcePathLimit = 41;
constexpr std::size_t kCompilePathLimit = 24;
// Limit values are read and stored as at most 5 characters.
constexpr std::size_t kLimitTextSize = 5;
constexpr unsigned kQuestion = plat::MB_YESNO | plat::MB_ICONQUESTION;
constexpr unsigned kExclamation = plat::MB_OK | plat::MB_ICONEXCLAMATION;

std::string number_field(std::uint64_t value)
{
    char text[32];
    // The number is right-aligned in 8 columns and followed by two spaces: 1234 becomes "    1234
    // ". A value with more digits widens the field.
    std::snprintf(text, sizeof text, "%8llu  ", static_cast<unsigned long long>(value));
    return text;
}

std::string file_name_of(const std::string& path)
{
    // Both kinds of slash count as separators; a path with neither is taken as a bare file name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string without_extension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot is kept, so ".glo" stays ".glo". Only the last dot counts, so "a.b.doc" gives
    // "a.b".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string extension_of(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string limit_text(const std::string& section, const std::string& key)
{
    // A missing key reads as " 10", and the value is cut to 5 characters.
    return plat::get_profile_string(installation().Main_Ini, section, key, " 10").substr(0, kLimitTextSize);
}

}  // namespace

plat::FittedFileLayout Fitted_File_Layout(const plat::Rect& wizard, const plat::Rect& button_column,
                                          const plat::Rect& hint_line)
{
    // The dialog sits 3 pixels below the wizard's caption and border, 7 pixels right of the button
    // column, and 14 pixels narrower than the space right of that column. For example, with the
    // wizard's left edge at 100 and the column's right edge at 120, x is 227.
    const int top = plat::caption_height() + plat::border_height() + 3;
    const int x = wizard.left + button_column.right + 7;
    const int y = wizard.top + top;
    const int width = wizard.width() - button_column.right - 14;
    // With a hint line, the dialog ends 3 pixels above it; otherwise it ends 3 pixels above the
    // wizard's bottom edge.
    const int bottom = hint_line.top > 0 ? wizard.top + plat::caption_height() + plat::border_height() + hint_line.top - 3
                                         : wizard.bottom - 3;
    plat::FittedFileLayout layout;
    // The width never goes below 0, and the bottom never goes above the top.
    layout.dialog = {x, y, x + std::max(0, width), std::max(y, bottom)};
    return layout;
}

bool Choose_Single_Source(plat::Hwnd owner, std::string& path, const std::optional<plat::FittedFileLayout>& fitted)
{
    const InstallPaths& paths = installation();
    Show_Note(kStrSelectSourceHint);
    plat::FileDialogRequest request;
    request.owner = owner;
    request.title = res_string(kStrSelectSourceTitle);
    request.folder = plat::to_native_path(
        plat::get_profile_string(paths.Main_Ini, kLastUseSection, kSingleCompileDirKey, paths.Text_Folder));
    // If the remembered folder no longer exists, the dialog opens in the text folder instead.
    if (!plat::folder_exists(request.folder))
        request.folder = paths.Text_Folder;
    request.options = plat::OFN_FILEMUSTEXIST | plat::OFN_PATHMUSTEXIST | plat::OFN_HIDEREADONLY;
    const std::string stored = plat::get_profile_string(paths.Main_Ini, kLastUseSection, kSingleCompileTypeKey, "");
    for (const SourceFileType& type : Source_File_Types()) {
        request.filters.push_back({type.description, type.pattern});
        // The filter preselected is one whose pattern contains the stored type; once the index has
        // moved off 1 it is not changed again. An empty stored type keeps the first filter.
        if (request.filter_index == 1 && !stored.empty() && std::string(type.pattern).find(stored) != std::string::npos)
            request.filter_index = static_cast<int>(request.filters.size());
    }
    request.fitted = fitted;
    const plat::DialogAnswer answer = plat::open_file_dialog(request);
    if (!answer.ok || answer.path.empty())
        return false;
    path = answer.path;
    const std::string extension = extension_of(file_name_of(path));
    plat::write_profile_string(paths.Main_Ini, kLastUseSection, kSingleCompileDirKey, folder_of(path));
    plat::write_profile_string(paths.Main_Ini, kLastUseSection, kSingleTextNameKey, path);
    plat::write_profile_string(paths.Main_Ini, kLastUseSection, kSingleCompileTypeKey,
                               extension.empty() ? "*.*" : "*" + extension);
    return true;
}

bool Choose_Glossary_Target(plat::Hwnd owner, const std::string& suggested_name, std::string& path,
                            const std::optional<plat::FittedFileLayout>& fitted)
{
    const InstallPaths& paths = installation();
    Show_Note(kStrNameGlossaryHint);
    plat::FileDialogRequest request;
    request.owner = owner;
    request.title = res_string(kStrSaveNewGlossary);
    request.folder = plat::to_native_path(
        plat::get_profile_string(paths.Main_Ini, kDirectoriesSection, kGlossaryDirectoryKey, paths.Glossary_Folder));
    if (!plat::folder_exists(request.folder))
        request.folder = paths.Glossary_Folder;
    // The suggested name comes from the compiled text's name, with ".glo" added.
    request.file_name = suggested_name + ".glo";
    request.default_extension = "glo";
    request.filters = plat::parse_file_filter(res_string(kStrGlossaryFilter));
    request.options = plat::OFN_OVERWRITEPROMPT | plat::OFN_PATHMUSTEXIST | plat::OFN_HIDEREADONLY;
    request.fitted = fitted;
    const plat::DialogAnswer answer = plat::save_file_dialog(request);
    if (!answer.ok || answer.path.empty())
        return false;
    path = answer.path;
    // A name typed without an extension gets ".glo" added, so the saved file is always recognised
    // as a glossary.
    if (extension_of(file_name_of(path)).empty())
        path += ".glo";
    plat::write_profile_string(paths.Main_Ini, kDirectoriesSection, kGlossaryDirectoryKey, folder_of(path));
    plat::write_profile_string(paths.Main_Ini, kLastUseSection, kGlossaryNameKey, path);
    return true;
}

Full_MultiFile_dialog::Full_MultiFile_dialog(WizardView& view) : view_(view)
{
    // While the wizard exists, the program's notes land in its hint line. The destructor undoes
    // this redirection and the meter's hint routine.
    Set_Note_Label([this](const std::string& text) {
        hint_text_ = text;
        refresh();
    });
    Set_Meter_Hint_Routine([this](unsigned id) { Set_Wizard_Hint(id); });
    table_.changed = [this] { refresh(); };
    table_.hint = [this](unsigned id) { Set_Wizard_Hint(id); };
}

Full_MultiFile_dialog::~Full_MultiFile_dialog()
{
    Set_Meter_Hint_Routine(nullptr);
    Clear_Note_Label();
}

void Full_MultiFile_dialog::refresh() { view_.Refresh(); }

std::optional<plat::FittedFileLayout> Full_MultiFile_dialog::file_dialog_place() const
{
    const plat::Rect column = view_.Button_Column();
    // Without a window handle or a visible button column, no placement is returned and the file
    // dialog uses its own.
    if (!view_.Handle() || column.width() <= 0)
        return std::nullopt;
    return Fitted_File_Layout(plat::window_rect(view_.Handle()), column, view_.Hint_Line());
}

void Full_MultiFile_dialog::set_mask(int mask)
{
    mask_ = mask;
    // Each state change through set_mask makes closing possible again after Set_Busy turned it
    // off.
    close_enabled_ = true;
    refresh();
}

void Full_MultiFile_dialog::Set_Wizard_Hint(unsigned string_id)
{
    hint_id_ = string_id;
    hint_text_ = Note_Text(string_id);
    refresh();
}

void Full_MultiFile_dialog::Set_Busy()
{
    mask_ = 0;
    close_enabled_ = false;
    refresh();
}

void Full_MultiFile_dialog::Files_Ready()
{
    if (mode_ == kWizardMultipleFiles) {
        Set_Wizard_Hint(kStrFilesReadyHint);
        set_mask(kStepSelect | kStepMarkFiles | kStepExtract);
    } else {
        Set_Wizard_Hint(kStrAnsiTextHint);
        set_mask(kStepSelect | kStepCompile);
    }
}

void Full_MultiFile_dialog::Compilation_Open()
{
    set_mask(mode_ == kWizardMultipleFiles ? kStepSelect | kStepMarkFiles : kStepSelect);
}

void Full_MultiFile_dialog::Compilation_Done()
{
    pending_ = true;
    set_mask(mode_ == kWizardMultipleFiles ? kStepSelect | kStepMarkFiles | kStepSave : kStepSelect | kStepSave);
}

void Full_MultiFile_dialog::Abandon()
{
    // The wizard is put back to its first step before the view closes, so nothing stays offered.
    mask_ = kStepSelect;
    state_ = 1;
    view_.Close_Wizard();
}

void Full_MultiFile_dialog::Start(int mode)
{
    // Any mode other than kWizardMultipleFiles is treated as single-file mode.
    mode_ = mode == kWizardMultipleFiles ? kWizardMultipleFiles : kWizardSingleFile;
    caption_ = res_string(mode_ == kWizardMultipleFiles ? kStrMultipleCaption : kStrSingleCaption);
    select_text_ = res_string(mode_ == kWizardMultipleFiles ? kStrSelectFolderButton : kStrSelectFileButton);
    state_ = 1;
    Set_Document_Message_Owner(view_.Handle());
    set_mask(kStepSelect);
    if (mode_ == kWizardMultipleFiles)
        view_.When_Shown([this] { Select(); });
    else
        Set_Wizard_Hint(kStrSelectSourceHint);
}

void Full_MultiFile_dialog::Select()
{
    state_ = 1;
    if (mode_ == kWizardMultipleFiles) {
        mask_ = kStepSelect;
        // Closing is blocked while the folder chooser is open.
        close_enabled_ = false;
        refresh();
        std::string chosen;
        if (!Choose_Source_Folder(view_.Handle(), view_.Select_Button(), view_.Close_Button(), chosen)) {
            // Closing is re-enabled first, because Close returns false while it is disabled.
            close_enabled_ = true;
            // Going away still asks for a glossary that waits to be saved.
            if (Close())
                Abandon();
            else
                refresh();
            return;
        }
        folder_ = chosen;
        std::string display = Chosen_Folder_Display_Name();
        // When no display name is given, the folder's last part is used after trailing slashes are
        // trimmed: "/home/docs/" gives "docs", and the root gives an empty name.
        if (display.empty()) {
            std::string trimmed = chosen;
            while (trimmed.size() > 1 && trimmed.back() == '/')
                trimmed.pop_back();
            display = trimmed == "/" ? std::string() : file_name_of(trimmed);
        }
        table_.Show_File_Table(view_.Table_Page(), view_.Table_Area(), view_.Handle(), display, chosen);
        state_ = 3;
        page_ = Page::file_table;
        table_.Set_Table_Hint(kStrFolderChosenHint);
        set_mask(kStepSelect | kStepMarkFiles);
        return;
    }
    std::string path;
    if (!Choose_Single_Source(view_.Handle(), path, file_dialog_place())) {
        if (Close())
            Abandon();
        return;
    }
    Show_Single_File(path);
}

void Full_MultiFile_dialog::Show_Single_File(const std::string& path)
{
    state_ = 2;
    page_ = Page::single_file;
    single_ = SinglePage{};
    single_.source = path;
    single_.source_text = res_string(kStrSourceFile) + Shorten_Path(path, kSourcePathLimit);
    // The text goes to the Temp folder under the source's name: "Report.doc" becomes
    // Temp/Report.txt.
    single_.text_path = installation().Temp_Folder + "/" + without_extension(file_name_of(path)) + ".txt";
    // A source lying in the Temp folder under that very name must not be overwritten by its own text.
    if (same_file_path(single_.text_path, path))
        single_.text_path += ".txt";
    single_.code = Detect_Document_Format(path);
    single_.format = Document_Format_Name(single_.code);
    // The size is shown only for a recognised format.
    if (single_.code != kFormatUnknown)
        single_.size = number_field(Get_File_Size(path));
    // An ANSI text can be compiled at once, an unknown file can only be replaced, and any other
    // format needs its text extracted first.
    if (single_.code == kFormatAnsiText) {
        Set_Wizard_Hint(kStrAnsiTextHint);
        set_mask(kStepSelect | kStepCompile);
    } else if (single_.code == kFormatUnknown) {
        Set_Wizard_Hint(kStrNotTextHint);
        set_mask(kStepSelect);
    } else {
        Set_Wizard_Hint(kStrNeedsExtractionHint);
        set_mask(kStepSelect | kStepExtract);
    }
}

void Full_MultiFile_dialog::Mark_Files()
{
    if (mode_ != kWizardMultipleFiles)
        return;
    page_ = Page::file_table;
    // When no file is marked, the step bits stay as they were and a message asks for another type.
    if (table_.Mark_Files() == 0) {
        refresh();
        Res_Message_Box(view_.Handle(), kStrSelectAnotherType, kStrNoFileSelected, kExclamation);
        return;
    }
    Files_Ready();
}

void Full_MultiFile_dialog::Extract_Text()
{
    if (mode_ == kWizardMultipleFiles) {
        if (table_.Count_Selected() == 0) {
            Res_Message_Box(view_.Handle(), kStrSelectAtLeastOne, kStrNoFileSelected, kExclamation);
            return;
        }
        table_.Set_Table_Hint(kStrExtractingHint);
        Set_Busy();
        if (table_.Extract_Marked_Files(view_.Handle())) {
            table_.Set_Table_Hint(kStrExtractedHint);
            set_mask(kStepSelect | kStepMarkFiles | kStepExtract | kStepCompile);
        } else {
            // A failed extraction goes back to the files-ready step, so the user can extract
            // again.
            Files_Ready();
        }
        return;
    }
    state_ = 4;
    Set_Wizard_Hint(kStrExtractingSingleHint);
    Set_Busy();
    // The single file's state is 4 during extraction and 2 again afterwards, whether or not the
    // extraction succeeded.
    const bool done = make_single_text();
    state_ = 2;
    if (!done) {
        Set_Wizard_Hint(kStrNeedsExtractionHint);
        set_mask(kStepSelect | kStepExtract);
        return;
    }
    single_.code = kFormatAnsiText;
    single_.format = Document_Format_Name(kFormatAnsiText);
    single_.size = number_field(Get_File_Size(single_.text_path));
    Set_Wizard_Hint(kStrExtractedHint);
    set_mask(kStepSelect | kStepCompile);
}

bool Full_MultiFile_dialog::make_single_text()
{
    const std::string& version = Document_Version();
    // A conversion that writes nothing must not leave an older text to be compiled in its place.
    Erase_File(single_.text_path);
    single_.current_text.clear();
    // The first character of the document version is passed on, or '\0' when the version is empty.
    const bool done = Extract_Single_Document_Text(single_.source, single_.text_path, single_.code,
                                                   version.empty() ? '\0' : version[0]);
    // A text cut short (a full disk, a file-size limit) is no text: compiled, it would be a shorter document.
    if (const int why = documents_state().text_write_error; !done && why != 0) {
        plat::message_box(view_.Handle(),
                          Text_Not_Written(single_.source, single_.text_path, why) + " Nothing is compiled.",
                          "Extract Text", kExclamation);
        Erase_File(single_.text_path);
    }
    // Success needs both a true result and an existing file; current_text is set only then, so a
    // failed run leaves nothing to compile.
    if (!done || !plat::file_exists(plat::to_native_path(single_.text_path)))
        return false;
    single_.current_text = single_.text_path;
    return true;
}

void Full_MultiFile_dialog::Compilation()
{
    if (mode_ == kWizardMultipleFiles) {
        if (table_.Count_Included() == 0) {
            Res_Message_Box(view_.Handle(), kStrNoFileIncluded, kStrCompilingNotPossible, kExclamation);
            return;
        }
        table_.Remember_File_Type();
        Compilation_Open();
        // Compilation reads the joined text of the included files.
        Start_Compilation(table_.Joined_Text_Path());
        return;
    }
    // A text file is read as every other road reads it (a UTF-8 text converted, its mark dropped), never compiled
    // from its own bytes; a document whose text could not be made has nothing to compile.
    if (single_.current_text.empty() && (single_.code != kFormatAnsiText || !make_single_text()))
        return;
    Compilation_Open();
    Start_Compilation(single_.current_text);
}

void Full_MultiFile_dialog::clear_statistics()
{
    compile_.size.clear();
    compile_.words.clear();
    compile_.words_loaded.clear();
    compile_.phrases.clear();
    compile_.groups.clear();
    compile_.average.clear();
}

void Full_MultiFile_dialog::Start_Compilation(const std::string& text_path)
{
    state_ = 5;
    page_ = Page::compilation;
    compile_.text_path = text_path;
    compile_.min_frequency = limit_text(kGlossaryCompileSection, kMinWordFrequencyKey);
    compile_.max_phrase = limit_text(kGlossaryCompileSection, kMaxGlossaryPhraseKey);
    clear_statistics();
    // The caption reads the compiling-for text, the shortened path, " - ", and the file's size in
    // bytes.
    compile_.caption = res_string(kStrCompilingFor) + Shorten_Path(text_path, kCompilePathLimit) + " - " +
                       std::to_string(Get_File_Size(text_path)) + " bytes";
    Set_Wizard_Hint(kStrAdjustLimitsHint);
}

void Full_MultiFile_dialog::Go()
{
    if (page_ != Page::compilation)
        return;
    const std::string& ini = installation().Main_Ini;
    // Values typed by the user are cut to 5 characters before they are stored. atoi turns a value
    // with no leading digits into 0.
    compile_.min_frequency = compile_.min_frequency.substr(0, kLimitTextSize);
    compile_.max_phrase = compile_.max_phrase.substr(0, kLimitTextSize);
    plat::write_profile_string(ini, kGlossaryCompileSection, kMinWordFrequencyKey, compile_.min_frequency);
    plat::write_profile_string(ini, kGlossaryCompileSection, kMaxGlossaryPhraseKey, compile_.max_phrase);
    Set_Compile_Limits(std::atoi(compile_.min_frequency.c_str()), std::atoi(compile_.max_phrase.c_str()));
    Set_Busy();
    Set_Enrich_Mode(false);
    if (mode_ == kWizardMultipleFiles)
        table_.Reset_Included();
    CompileResult result;
    // An interrupted compile goes back to the open-compilation step with its statistics and errors
    // cleared, and nothing is left pending.
    if (!Compile_Glossary(compile_.text_path, view_.Handle(), compile_.all_words, &result)) {
        Set_Wizard_Hint(kStrInterruptedHint);
        Compilation_Open();
        clear_statistics();
        Reset_Compile_Errors();
        return;
    }
    Set_Wizard_Hint(kStrCompiledHint);
    compile_.size = number_field(Get_File_Size(Compiled_Glossary_Path()));
    compile_.words = number_field(static_cast<std::uint64_t>(result.words));
    compile_.words_loaded = number_field(static_cast<std::uint64_t>(result.words_loaded));
    compile_.phrases = number_field(static_cast<std::uint64_t>(result.phrases));
    compile_.groups = number_field(static_cast<std::uint64_t>(result.groups));
    compile_.average.clear();
    if (result.groups > 0) {
        // The average number of phrases per group is computed in tenths and truncated, widened to
        // 64 bits before the multiplication. For example, 25 phrases in 4 groups give 62 tenths,
        // shown as "       6.2 ".
        const auto tenths = static_cast<unsigned>(static_cast<std::int64_t>(result.phrases) * 10 / result.groups);
        char text[32];
        std::snprintf(text, sizeof text, "%8u.%1u ", tenths / 10, tenths % 10);
        compile_.average = text;
    }
    Compilation_Done();
}

void Full_MultiFile_dialog::Cancel_Compilation()
{
    if (pending_) {
        // Only an explicit No drops the pending glossary; any other answer keeps it and leaves the
        // compile page open.
        if (Res_Message_Box(view_.Handle(), kStrUnsavedGlossary, kStrBeforeYouCancel, kQuestion) != plat::ID_NO)
            return;
        // The user has chosen not to keep it.
        pending_ = false;
    }
    page_ = mode_ == kWizardMultipleFiles ? Page::file_table : Page::single_file;
    Files_Ready();
}

void Full_MultiFile_dialog::Save_Glossary()
{
    const std::string compiled = Compiled_Glossary_Path();
    // With no pending result or no compiled file, there is nothing to save.
    if (!pending_ || compiled.empty())
        return;
    std::string target;
    if (!Choose_Glossary_Target(view_.Handle(), without_extension(file_name_of(compile_.text_path)), target,
                                file_dialog_place())) {
        refresh();
        return;
    }
    int kind = 0;
    // A target that names one of the special glossaries is refused, and kind selects which message
    // is shown.
    if (Is_Special_Glossary(target, kind)) {
        Res_Message_Box(view_.Handle(), kStrMergeCollides[kind], kStrGlossaryCannotBeOverwritten, kExclamation);
        refresh();
        return;
    }
    // Overwrite_File returns 0 on failure; the glossary then stays pending and can be saved again.
    if (Overwrite_File(target, compiled) == 0) {
        Res_Path_Message_Box(view_.Handle(), kStrGlossaryNotSaved, target, plat::MB_OK | plat::MB_ICONSTOP,
                             kStrSaveNewGlossary);
        refresh();
        return;
    }
    saved_ = target;
    // The saved glossary is opened, and the result is no longer pending.
    Open_Glossary(target);
    pending_ = false;
    Set_Wizard_Hint(kStrSavedHint);
    set_mask(mode_ == kWizardMultipleFiles ? kStepSelect | kStepMarkFiles : kStepSelect);
}

bool Full_MultiFile_dialog::Close()
{
    // While the wizard is busy, closing is refused outright.
    if (!close_enabled_)
        return false;
    // No closes without saving. Yes saves, and the loop ends once nothing is pending. A save that
    // fails or is refused also leaves the glossary pending and keeps the wizard open.
    while (pending_) {
        if (Res_Message_Box(view_.Handle(), kStrSaveGlossaryQuestion, kStrBeforeClosing, kQuestion) == plat::ID_NO)
            return true;
        Save_Glossary();
        // Yes followed by a cancelled save dialog keeps the wizard open with its glossary.
        if (pending_)
            return false;
    }
    return true;
}

}  // namespace qx
