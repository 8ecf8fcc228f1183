/*
 * Runs the two Word imports: a form that lists Word templates and turns the AutoText entries of
 * the selected rows into a glossary, and a direct conversion of the Word folder's AutoCorrect
 * lists. The form reads each template as it lists it (add_row) and keeps only readable ones, with
 * their entries, in rows_, so Import_Click works from stored entries and rereads no file.
 * Fill_List rebuilds rows_ from the Word folder and then from added_, the paths the user chose;
 * reported_ keeps an unreadable template's message from coming back on each refill.
 * Show_Word_Import builds the form and hands it to the installed runner.
 */
#include "importer/documents/word_import.h"

#include "core/minidos/clipboard_cursor.h"
#include "importer/converters/autocorrect_list.h"
#include "importer/documents/dialog_glossary.h"
#include "core/minidos/file_routines.h"
#include "core/strings/string_table.h"
#include "importer/documents/document_text.h"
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

WordImportRunner& runner()
{
    // A function-local static: it lives for the whole program and starts as an empty
    // std::function, which Show_Word_Import tests before calling.
    static WordImportRunner installed;
    return installed;
}

void say(const plat::ScreenText& text)
{
    // No owner window (0); every message shares the Word Import caption and the exclamation icon.
    QuietMessageBox(0, text, kWordImportCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void say(std::string_view text) { say(plat::ScreenText(text)); }

void report_unreadable(const WordTemplate& read)
{
    // Read needs no message, so any status may be passed in.
    switch (read.status) {
    case TemplateStatus::Read:
        break;
    case TemplateStatus::Binary_Template:
        say("The AutoText entries of the template\r\n\r\n" + plat::shown_name(read.path) +
            "\r\n\r\ncannot be read: it is a Word 97-2003 template. Open it in a word processor, save it as a Word "
            "template (.dotx) and add that file instead.");
        break;
    case TemplateStatus::Damaged:
        say("The template\r\n\r\n" + plat::shown_name(read.path) +
            "\r\n\r\ncannot be read: it is damaged or it is not a Word template.");
        break;
    case TemplateStatus::Unreadable:
        say("The template\r\n\r\n" + plat::shown_name(read.path) + "\r\n\r\ncannot be opened.");
        break;
    }
}

}  // namespace

std::string Word_Short_Form(const std::string& name)
{
    std::string short_form;
    // Each byte goes to Short_Form_Char as unsigned char, so bytes above 127 stay positive; what
    // is kept of each byte is decided there.
    for (const char c : name)
        Short_Form_Char(static_cast<unsigned char>(c), short_form);
    return short_form;
}

TWordImport_Form::TWordImport_Form(plat::Hwnd owner)
    : owner_(owner),
      glossary_kind_(std::make_unique<Full_Base_file>(owner, main_window_file_kinds()[kGlossaryKind])),
      template_kind_(std::make_unique<Full_Base_file>(owner, kTemplateFileKind))
{
    // The folder is looked up once per form; later refills reuse word_folder_ and word_found_.
    word_folder_ = Word_Directory();
    word_found_ = plat::folder_exists(word_folder_);
    if (!word_found_)
        say(kWordNotInstalled);
    // added_ is still empty here, so only the Word folder's templates are listed at creation.
    Fill_List();
}

std::string TWordImport_Form::Import_Hint()
{
    return res_string(kHintImportAutoText);
}

std::string TWordImport_Form::Add_Template_Hint()
{
    return res_string(kHintAddTemplate);
}

void TWordImport_Form::add_row(const std::string& path, bool report)
{
    // A path already listed is skipped before reading, so its file is not read again.
    if (std::any_of(rows_.begin(), rows_.end(), [&path](const TemplateRow& row) { return row.file == path; }))
        return;
    WordTemplate read = Read_Word_Template(path);
    if (read.status != TemplateStatus::Read) {
        // With report true (Add Template) the message always shows; with false (filling the list)
        // only the first failure of a path shows. Example: a damaged .dotx in the Word folder is
        // reported at creation, then stays silent on the refill after each added template.
        const bool reported = std::find(reported_.begin(), reported_.end(), path) != reported_.end();
        if (report || !reported)
            report_unreadable(read);
        if (!reported)
            reported_.push_back(path);
        return;
    }
    TemplateRow row;
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    row.name = name + extension;
    row.folder = folder;
    row.file = path;
    // The entries move into the row; read is not used afterwards.
    row.entries = std::move(read.entries);
    rows_.push_back(std::move(row));
}

void TWordImport_Form::Fill_List()
{
    // Rows are rebuilt from scratch, the Word folder first, then added_ in the order chosen;
    // add_row drops a chosen template that the Word folder already lists.
    rows_.clear();
    if (word_found_)
        for (const std::string& file : Files_With_Extensions(word_folder_, {".dotx", ".dotm"}))
            add_row(file, false);
    for (const std::string& file : added_)
        add_row(file, false);
}

void TWordImport_Form::Add_Template_Click()
{
    if (!template_kind_->Execute_Open())
        return;
    const std::string path = template_kind_->Get_File_Name();
    const std::size_t before = rows_.size();
    add_row(path, true);
    // An unchanged size means the template was already listed or could not be read; either way it
    // is not remembered in added_.
    if (rows_.size() == before)
        return;
    added_.push_back(path);
    Fill_List();
}

bool TWordImport_Form::Import_Click(const std::vector<int>& selected)
{
    // Reset first, so Last_Result describes this call even when it is cancelled.
    last_result_ = ConversionResult();
    // Cancel returns before any buffer is allocated and leaves modal_result_ alone, so the dialog
    // stays open.
    if (!glossary_kind_->Execute_Save(""))
        return false;
    const std::string target = glossary_kind_->Get_File_Name();
    if (!Alloc_Conversion_Buffers())
        return false;
    Alloc_Text_Buffers();
    TextImportScope scope;
    ImportState& s = import_state();
    // The condensed saving follows Keep_Abbreviations for this run.
    s.Phrases_By_Short = s.Keep_Abbreviations;
    TGlossary glossary;
    if (!Init_Dialog_Glossary(glossary, target, kWordImportCaption, last_result_))
        return false;
    Add_Title_Section(&glossary, target);
    Show_Hourglass();
    // Sorting and dropping repeats give list order and import each row once: {2, 0, 2} becomes {0,
    // 2}.
    std::vector<int> rows = selected;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int index : rows) {
        // Indices outside the list are passed over.
        if (index < 0 || static_cast<std::size_t>(index) >= rows_.size())
            continue;
        for (const AutoTextEntry& entry : rows_[static_cast<std::size_t>(index)].entries) {
            // The entry's texts go into the shared import state before Build_Rtf_Entry and
            // Add_Formatted_Entry use them.
            s.plain_text = entry.value;
            s.rich_text = Read_Clipboard_Rtf(entry.text);
            Add_Formatted_Entry(glossary, Word_Short_Form(entry.name), Build_Rtf_Entry(s.plain_text, s.rich_text),
                                s.plain_text);
        }
    }
    Finish_Dialog_Glossary(glossary, target, kWordImportCaption, last_result_);
    // OK is set once the glossary was started, even if nothing was written; the return value tells
    // whether it was.
    modal_result_ = plat::ID_OK;
    return last_result_.written();
}

ConversionResult Import_Word_AutoCorrect(plat::Hwnd /*owner*/, const std::string& target)
{
    ConversionResult result;
    ConversionScope scope;
    // Failing to allocate the buffers shows no message; only the reason is recorded.
    if (!Alloc_Conversion_Buffers()) {
        result.reason = NotWrittenReason::No_Buffers;
        return result;
    }
    ImportState& s = import_state();
    s.Phrases_By_Short = s.Keep_Abbreviations;
    TGlossary glossary;
    if (!Init_Dialog_Glossary(glossary, target, kWordImportCaption, result))
        return result;
    Show_Hourglass();
    // Restores the arrow cursor, shows the failure message, records the reason and returns the
    // result; the early return skips Finish_Dialog_Glossary, so nothing is written.
    auto fail = [&result](NotWrittenReason reason) {
        Show_Arrow();
        say(kAutoCorrectFailed);
        result.reason = reason;
        return result;
    };
    if (!Add_Title_Section(&glossary, target))
        return fail(NotWrittenReason::Glossary_Not_Created);
    const std::string folder = Word_Directory();
    if (!plat::folder_exists(folder)) {
        say(kWordNotInstalled);
        return fail(NotWrittenReason::Source_Unreadable);
    }
    for (const std::string& file : Files_With_Extensions(folder, {".acl"})) {
        const auto bytes = plat::read_whole_file(file);
        // One unreadable list ends the whole conversion, including the entries already read from
        // earlier lists.
        if (!bytes)
            return fail(NotWrittenReason::Source_Unreadable);
        AutoCorrectReader list(*bytes);
        AutoCorrectEntry entry;
        while (list.Next(entry))
            Add_Read_Entry(glossary, Word_Short_Form(entry.name), entry.value);
        // Each damaged place becomes a line such as "x.acl, byte 512".
        for (const std::size_t place : list.Damaged())
            result.damaged.push_back(file + ", byte " + std::to_string(place));
    }
    Finish_Dialog_Glossary(glossary, target, kWordImportCaption, result);
    return result;
}

void Set_Word_Import_Runner(WordImportRunner run)
{
    runner() = std::move(run);
}

void Show_Word_Import(plat::Hwnd owner)
{
    TWordImport_Form form(owner);
    // An empty runner (the default) shows nothing, and the form is discarded.
    if (runner())
        runner()(form);
}

}  // namespace qx::imp
