/*
 * Runs the address-book import. The form looks for the contacts folder when it is created.
 * Import_Click then asks for a target file and a short-form rule, and builds a glossary from the
 * contacts of each chosen folder. How Show_Outlook_Import presents the form is decided by a
 * process-wide runner that the UI layer installs.
 */
#include "importer/documents/outlook_import.h"

#include "core/minidos/clipboard_cursor.h"
#include "core/strings/string_table.h"
#include "importer/documents/dialog_glossary.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/documents/office_folders.h"
#include "platform/files/files.h"

#include <algorithm>

namespace qx::imp {

namespace {

constexpr std::size_t kGlossaryKind = 0;  // the main window's glossary kind

// As a function-local static, the runner exists on first use whatever the order of static
// initialisation. It starts empty.
OutlookImportRunner& runner()
{
    static OutlookImportRunner installed;
    return installed;
}

void say(std::string_view text)
{
    // The owner is 0, so the box has no owner window.
    QuietMessageBox(0, text, kOutlookImportCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// How the user wants short forms made; nullopt when the dialog was cancelled.
std::optional<ContactChoice> ask_short_forms(plat::Hwnd owner)
{
    TBuildShort_Form form(owner);
    form.Set_Titles_CheckBox_Visibility(false);
    if (!Show_Build_Short_Form(form))
        return std::nullopt;
    // If the dialog was confirmed with nothing checked, the choice falls back to Initials.
    const ShortFormChoice chosen = form.First_Checked().value_or(ShortFormChoice::Initials);
    ContactChoice choice;
    // Initials of a contact take all three of its names, which the address imports' field builder does not.
    choice.builder = chosen == ShortFormChoice::Initials ? nullptr : Field_Builder_For(chosen);
    choice.word_entry = chosen == ShortFormChoice::Word_Entry;
    // The short-form dialog's trailing box decides whether the text's final pilcrow is kept.
    choice.end_with_line_break = form.trailing_checked;
    return choice;
}

}  // namespace

TOutlookImport_Form::TOutlookImport_Form(plat::Hwnd owner)
    : owner_(owner), glossary_kind_(std::make_unique<Full_Base_file>(owner, main_window_file_kinds()[kGlossaryKind]))
{
    const std::string root = Contacts_Directory();
    // When the folder is missing, the constructor returns right after the message. rows_ stays
    // empty, so the list shows nothing and no index can match.
    outlook_found_ = plat::folder_exists(root);
    if (!outlook_found_) {
        say(kOutlookNotInstalled);
        return;
    }
    rows_ = Contact_Folders(root);
}

std::string TOutlookImport_Form::Import_Hint()
{
    return res_string(kHintImportAddresses);
}

OutlookLayout TOutlookImport_Form::Layout_For(int client_width, int client_height)
{
    OutlookLayout layout;
    // A client width of 560 gives 560 - 16 = 544. Width 0 gives the minimum, 420.
    const int width = std::max(client_width - 2 * kMargin, kMinListWidth);
    // A client height of 300 gives 300 - 30 - 16 - 26 = 228. Anything that would fall below 150 is
    // raised to 150.
    const int height = std::max(client_height - kListTop - 2 * kMargin - kButtonHeight, kMinListHeight);
    layout.list = {kMargin, kListTop, width, height};
    // With a list width of 544, rest is 352, so Path and Description get 176 each. When rest is
    // odd, Description gets the extra pixel.
    const int rest = std::max(width - 120 - 72, 0);
    layout.columns = {120, 72, rest / 2, rest - rest / 2};
    const int buttons_top = kListTop + height + kMargin;
    const int gap = 12;
    // This centres two 132-wide buttons with a 12-pixel gap. At width 544, (544 - 264 - 12) / 2 =
    // 134, so Import sits at x 142 and Close at x 286.
    const int left = kMargin + (width - 2 * kButtonWidth - gap) / 2;
    layout.import_button = {left, buttons_top, kButtonWidth, kButtonHeight};
    layout.close_button = {left + kButtonWidth + gap, buttons_top, kButtonWidth, kButtonHeight};
    return layout;
}

bool TOutlookImport_Form::Import_Click(const std::vector<int>& selected)
{
    // The result is reset first, so a cancelled or failed run reports an empty result instead of
    // the previous run's.
    last_result_ = ConversionResult();
    // The save dialog comes before the short-form dialog. Cancelling either one returns before any
    // buffer or glossary is made.
    if (!glossary_kind_->Execute_Save(""))
        return false;
    const std::string target = glossary_kind_->Get_File_Name();
    const std::optional<ContactChoice> choice = ask_short_forms(owner_);
    if (!choice)
        return false;
    ConversionResult& result = last_result_;
    // The scope is declared before the glossary, so it outlives the glossary and ends on every
    // return below.
    ConversionScope scope;
    TGlossary glossary;
    Show_Hourglass();
    if (!Alloc_Conversion_Buffers()) {
        result.reason = NotWrittenReason::No_Buffers;
        return false;
    }
    ImportState& s = import_state();
    // For this run, phrases are filed by short form exactly when abbreviations are kept.
    s.Phrases_By_Short = s.Keep_Abbreviations;
    if (!Init_Dialog_Glossary(glossary, target, kOutlookImportCaption, result))
        return false;
    if (!Add_Title_Section(&glossary, target)) {
        result.reason = NotWrittenReason::Glossary_Not_Created;
        return false;
    }
    std::vector<int> rows = selected;
    // Sorting and removing duplicates means each folder's contacts are added once, in list order,
    // even if an index is passed twice.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int index : rows) {
        // Indices outside the rows are skipped rather than trusted.
        if (index < 0 || static_cast<std::size_t>(index) >= rows_.size())
            continue;
        for (const VCardContact& contact : Folder_Contacts(rows_[static_cast<std::size_t>(index)].folder))
            Add_Contact(glossary, contact, *choice);
    }
    Finish_Dialog_Glossary(glossary, target, kOutlookImportCaption, result);
    // The return value only tells whether a file was written. The details stay in last_result_ for
    // Last_Result.
    return result.written();
}

void Set_Outlook_Import_Runner(OutlookImportRunner run)
{
    runner() = std::move(run);
}

void Show_Outlook_Import(plat::Hwnd owner)
{
    TOutlookImport_Form form(owner);
    // With no runner installed, the form is built (including any missing-folder message) and then
    // destroyed without being shown.
    if (runner())
        runner()(form);
}

}  // namespace qx::imp
