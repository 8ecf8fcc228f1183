/*
 * Drives the field-selection wizard shared by the CSV address import and the two dBASE imports,
 * for addresses and for glossaries. Each entry point builds a TCSVImport_Form and fills its
 * left-hand list of all fields, which always begins with the line-break and comma pseudo-fields.
 * It then shows the form through show_wizard, which lengthens the hint pauses, runs the installed
 * or scripted runner, and restores the pauses. The buttons are indirect: each Press_* runs
 * whichever Action is bound at that moment, and the step handlers rebind them. The wizard moves
 * from step 0 (arranging the used list) to step 1 (first or short field), step 2 (second field)
 * and step 3 (import). Importing asks for a short form where needed and for a target glossary,
 * then calls Run_Table_Import.
 */
#include "importer/tables/csv_import.h"

#include "core/minidos/file_routines.h"
#include "core/strings/string_table.h"
#include "importer/kernel/build_short_form.h"
#include "importer/tables/csv_fields.h"
#include "importer/tables/glossary_target.h"
#include "importer/tables/text_lines.h"
#include "platform/files/files.h"
#include "platform/window/gdi.h"

namespace qx::imp {

namespace {

// Texts from the string table are cut to these lengths: hints to 511 bytes and step notes to 255.
constexpr std::size_t kHintLimit = 511;
constexpr std::size_t kNoteLimit = 255;

ImportWizardRunner& runner()
{
    static ImportWizardRunner installed;
    return installed;
}

std::string note(unsigned id)
{
    std::string text = res_string(id);
    if (text.size() > kNoteLimit)
        text.resize(kNoteLimit);
    return text;
}

void show_wizard(TCSVImport_Form& form)
{
    Lengthen_Hint_Pauses();
    // The minimum size is kept in program-wide state so the runner can apply it while it lays out
    // the form.
    csv_import_state().min_size = Compute_Min_Size(ImportFormMetrics{plat::caption_height()});
    if (runner())
        runner()(form);
    else
        scripted_import_wizards().run(form);
    // Restores the pauses saved by Lengthen_Hint_Pauses; the two calls must stay paired around the
    // runner.
    Restore_Wizard_Hint_Pauses();
}

}  // namespace

// --- FieldList ---

void FieldList::Clear()
{
    items.clear();
    selected.clear();
    current = -1;
}

void FieldList::Add(std::string item)
{
    Insert(items.size(), std::move(item));
}

void FieldList::Insert(std::size_t at, std::string item)
{
    // items and selected are parallel vectors and must always change together.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    selected.insert(selected.begin() + static_cast<std::ptrdiff_t>(at), false);
    // The focus follows its item. With current at 2, inserting at 1 moves it to 3; inserting at 3
    // leaves it at 2.
    if (current >= static_cast<int>(at))
        ++current;
}

void FieldList::Remove(std::size_t at)
{
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(at));
    // Removing an item before the focus shifts it down. Removing the last item while it has the
    // focus moves the focus to the new last item, or to -1 when the list becomes empty.
    if (current > static_cast<int>(at) || current >= Count())
        --current;
}

void FieldList::Click(int index)
{
    if (index < 0 || index >= Count())
        return;
    Select_Only(index);
}

void FieldList::Ctrl_Click(int index)
{
    if (index < 0 || index >= Count())
        return;
    // In single-select mode a Ctrl-click acts as a plain click.
    if (!multi_select) {
        Select_Only(index);
        return;
    }
    current = index;
    Set_Selected(index, !selected[static_cast<std::size_t>(index)]);
}

void FieldList::Set_Selected(int index, bool on)
{
    if (index >= 0 && index < Count())
        selected[static_cast<std::size_t>(index)] = on;
}

void FieldList::Select_Only(int index)
{
    // An out-of-range index such as -1 clears every selection and leaves current unchanged.
    std::fill(selected.begin(), selected.end(), false);
    Set_Selected(index, true);
    if (index >= 0 && index < Count())
        current = index;
}

bool FieldList::Has_Selection() const
{
    return First_Selected() >= 0;
}

int FieldList::First_Selected() const
{
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            return static_cast<int>(i);
    return -1;
}

// --- layout ---

ImportFormMinSize Compute_Min_Size(const ImportFormMetrics& m)
{
    ImportFormMinSize min;
    // Example: speed buttons 20 high give a list of at least 64, two buttons plus gaps.
    min.list_height = 2 * m.speed_height + 24;
    // Room for two buttons of one and a half widths each, margins and two speed-button columns.
    // Buttons 75 wide and speed buttons 24 wide give 112*2+32+48 = 304.
    min.width = 2 * (m.button_width * 3 / 2) + 32 + 2 * m.speed_width;
    min.height = m.caption_height + m.list_top + min.list_height + 10 + m.button_height + 10 + m.status_height;
    return min;
}

ImportFormLayout Arrange_Import_Form(int client_width, int client_height, const ImportFormMetrics& m,
                                     int min_list_height)
{
    ImportFormLayout l;
    // The 20 covers the two 10-pixel gaps around the button row; the list never shrinks below the
    // minimum.
    const int list_height = std::max(
        client_height - m.list_top - 20 - m.button_height - m.status_height, min_list_height);
    const int lists_width = client_width - m.list_left - 32 - 2 * m.speed_width;
    // The all-fields list takes the lower half and the used list the rest, so a width of 301 gives
    // 150 and 151.
    const int all_width = lists_width / 2;
    l.all_list = {m.list_left, m.list_top, all_width, list_height};
    const int speed_left = l.all_list.left + all_width + 8;
    const int used_left = speed_left + m.speed_width + 8;
    l.used_list = {used_left, m.list_top, lists_width - all_width, list_height};
    const int right_left = used_left + l.used_list.width + 8;
    // Centres the two stacked speed buttons and their 8-pixel gap beside the lists.
    const int speed_top = m.list_top + (list_height - 8 - 2 * m.speed_height) / 2;
    l.add = {speed_left, speed_top, m.speed_width, m.speed_height};
    l.up = {right_left, speed_top, m.speed_width, m.speed_height};
    l.back = {speed_left, speed_top + m.speed_height + 8, m.speed_width, m.speed_height};
    l.down = {right_left, l.back.top, m.speed_width, m.speed_height};
    const int buttons_top = m.list_top + list_height + 10;
    // Close is centred under the all-fields list and Import under the used list.
    l.close = {l.all_list.left + (all_width - m.button_width) / 2, buttons_top, m.button_width, m.button_height};
    l.import = {used_left + (l.used_list.width - m.button_width) / 2, buttons_top, m.button_width,
                m.button_height};
    l.note = {m.list_left, m.note_top, used_left + l.used_list.width - m.list_left, m.note_height};
    l.all_label = {l.all_list.left, m.label_top, all_width, m.label_height};
    l.used_label = {used_left, m.label_top, l.used_list.width, m.label_height};
    l.status = {0, client_height - m.status_height, client_width, m.status_height};
    l.status_panel_width = client_width / 2;
    return l;
}

// --- the wizard ---

TCSVImport_Form::TCSVImport_Form(plat::Hwnd owner, TableImportMode mode, std::string source)
    : owner_(owner), mode_(mode), source_(std::move(source))
{
    note_text_ = note(mode == TableImportMode::DBF_Glossary ? kStrGlossaryFieldsNote : kStrAddressFieldsNote);
    // In CSV mode the mapping dialog has already named the columns, so Import imports at once. The
    // dBASE modes start by entering step 1.
    import_action_ = Csv_Mode() ? Action::Import : Action::Zero_Step;
}

std::string TCSVImport_Form::Hint(WizardControl control)
{
    static constexpr std::array<unsigned, 7> ids = {kStrImportHint, kStrAddHint,       kStrBackHint,      kStrUpHint,
                                                    kStrDownHint,   kStrAllFieldsHint, kStrUsedFieldsHint};
    // ids follows the order of WizardControl, so both must change together.
    std::string text = res_string(ids[static_cast<std::size_t>(control)]);
    if (text.size() > kHintLimit)
        text.resize(kHintLimit);
    return text;
}

void TCSVImport_Form::Fill_All_Fields()
{
    all_.Clear();
    if (Csv_Mode()) {
        // Field_Mapping already begins with the line-break and comma records, so both modes start
        // with the same two pseudo-fields.
        for (const FieldMappingRecord& record : csv_fields_state().Field_Mapping)
            all_.Add(record.name);
        return;
    }
    all_.Add(kLineBreakField);
    all_.Add(kCommaField);
    for (const DbfField& field : table_.Fields())
        all_.Add(field.name);
}

bool TCSVImport_Form::Read_Sample_String()
{
    sample_line_.clear();
    const auto text = plat::read_whole_file(source_);
    if (!text)
        return false;
    const std::vector<std::string> lines = Split_Text_Lines(*text);
    // An empty file still succeeds, with an empty sample line.
    if (!lines.empty())
        sample_line_ = lines.front();
    return true;
}

void TCSVImport_Form::run(Action action)
{
    switch (action) {
    // A button bound to None does nothing; the steps use this to disable buttons.
    case Action::None:
        break;
    case Action::Add:
        Add_ButtonClick();
        break;
    case Action::Back:
        Back_ButtonClick();
        break;
    case Action::Cancel_Step:
        CancelStep_ButtonClick();
        break;
    case Action::Up:
        Up_ButtonClick();
        break;
    case Action::Down:
        Down_ButtonClick();
        break;
    case Action::Import:
        Import_ButtonClick();
        break;
    case Action::Zero_Step:
        ZeroStep_ButtonClick();
        break;
    case Action::Third_Step:
        ThirdStep_ButtonClick();
        break;
    case Action::First_Step:
        FirstStep_ButtonClick();
        break;
    case Action::Second_Step:
        SecondStep_ButtonClick();
        break;
    }
}

void TCSVImport_Form::Press_Add() { run(add_action_); }
void TCSVImport_Form::Press_Back() { run(back_action_); }
void TCSVImport_Form::Press_Up() { run(up_action_); }
void TCSVImport_Form::Press_Down() { run(down_action_); }
void TCSVImport_Form::Press_Import() { run(import_action_); }

void TCSVImport_Form::Double_Click_Used(int index)
{
    if (index < 0 || index >= used_.Count())
        return;
    // Selects the clicked item first, because the step handlers read First_Selected.
    used_.Click(index);
    run(double_click_action_);
}

void TCSVImport_Form::Click_All_Fields(int index)
{
    all_.Click(index);
    // Only CSV mode has a sample line to preview.
    if (Csv_Mode())
        AllFields_ListClick();
}

void TCSVImport_Form::Add_ButtonClick()
{
    if (!all_.Has_Selection())
        return;
    for (int i = 0; i < all_.Count(); ++i) {
        if (!all_.selected[static_cast<std::size_t>(i)])
            continue;
        // Each field goes right after the focused used item, or at the end when nothing has the
        // focus. Select_Only then moves the focus onto it, so several picks keep their order:
        // [A,B] with focus on A and picks X,Y gives [A,X,Y,B]. Nothing stops the same field being
        // added twice.
        const std::size_t at = used_.current < 0 ? used_.items.size() : static_cast<std::size_t>(used_.current) + 1;
        used_.Insert(at, all_.items[static_cast<std::size_t>(i)]);
        used_.Select_Only(static_cast<int>(at));
    }
}

void TCSVImport_Form::Back_ButtonClick()
{
    // Walks backwards so that each removal shifts only indices already visited.
    for (int i = used_.Count() - 1; i >= 0; --i)
        if (used_.selected[static_cast<std::size_t>(i)])
            used_.Remove(static_cast<std::size_t>(i));
}

void TCSVImport_Form::Up_ButtonClick()
{
    for (int i = 0; i < used_.Count(); ++i) {
        if (!used_.selected[static_cast<std::size_t>(i)])
            continue;
        // Only a selected item at the top gets here before any move, so a block touching the top
        // stays where it is.
        if (i == 0)
            return;
        const auto at = static_cast<std::size_t>(i);
        std::swap(used_.items[at - 1], used_.items[at]);
        // The selection flags move with their items. A swapped item lands at i-1, so the loop
        // never visits it again and each selected item moves up exactly once.
        std::vector<bool>::swap(used_.selected[at - 1], used_.selected[at]);
        if (used_.current == i)
            used_.current = i - 1;
    }
}

void TCSVImport_Form::Down_ButtonClick()
{
    // Walks from the end, mirroring Up_ButtonClick, so each selected item moves down once and a
    // block touching the bottom stays put.
    for (int i = used_.Count() - 1; i >= 0; --i) {
        if (!used_.selected[static_cast<std::size_t>(i)])
            continue;
        if (i == used_.Count() - 1)
            return;
        const auto at = static_cast<std::size_t>(i);
        std::swap(used_.items[at + 1], used_.items[at]);
        std::vector<bool>::swap(used_.selected[at + 1], used_.selected[at]);
        if (used_.current == i)
            used_.current = i + 1;
    }
}

void TCSVImport_Form::AllFields_ListClick()
{
    status_[0].clear();
    // Items 0 and 1 are the pseudo-fields, so item i previews column i-2 of the sample line; item
    // 4 shows column 2.
    for (int i = 2; i < all_.Count(); ++i) {
        if (all_.selected[static_cast<std::size_t>(i)]) {
            status_[0] = CSV_Field(sample_line_, i - 2);
            return;
        }
    }
}

void TCSVImport_Form::Show_Step(int step)
{
    step_ = step;
    static constexpr std::array<Rgb, 4> colours = {kStepBlack, kStepPurple, kStepTeal, kStepMaroon};
    // step must be 0 to 3, the size of the colour table.
    note_colour_ = colours[static_cast<std::size_t>(step)];
    const bool glossary = mode_ == TableImportMode::DBF_Glossary;
    switch (step) {
    case 0:
        note_text_ = note(Address_Mode() ? kStrAddressFieldsNote : kStrGlossaryFieldsNote);
        status_ = {first_chosen_, second_chosen_};
        return;
    case 1:
        note_text_ = note(glossary ? kStrShortFormNote : kStrFirstNameNote);
        break;
    case 2:
        note_text_ = note(kStrLastNameNote);
        break;
    default:
        note_text_ = note(kStrPressImportNote);
        break;
    }
    // Steps 1 to 3 label the two choices by mode: short form and expansion for glossaries, first
    // and last name for addresses.
    status_ = {(glossary ? "Short: " : "First Name: ") + first_chosen_,
               (glossary ? "Expansion: " : "Last Name: ") + second_chosen_};
}

void TCSVImport_Form::ZeroStep_ButtonClick()
{
    Show_Step(1);
    back_action_ = Action::Cancel_Step;
    // During the steps only Back, which cancels, and double-clicks stay active.
    import_action_ = add_action_ = up_action_ = down_action_ = Action::None;
    used_.multi_select = false;
    // Switches the used list to single selection and keeps the focused item only if it was already
    // selected; -1 makes Set_Selected a no-op.
    const int keep = used_.current >= 0 && used_.selected[static_cast<std::size_t>(used_.current)] ? used_.current
                                                                                                  : -1;
    std::fill(used_.selected.begin(), used_.selected.end(), false);
    used_.Set_Selected(keep, true);
    double_click_action_ = Action::First_Step;
}

void TCSVImport_Form::FirstStep_ButtonClick()
{
    const int chosen = used_.First_Selected();
    if (chosen < 0)
        return;
    first_chosen_ = used_.items[static_cast<std::size_t>(chosen)];
    if (mode_ == TableImportMode::DBF_Glossary) {
        second_chosen_.clear();
        for (int i = 0; i < used_.Count(); ++i) {
            // In single-select mode the expansion is the first used item other than the chosen
            // one: from [Word, Meaning, Notes] with Meaning chosen it is Word.
            if (!used_.selected[static_cast<std::size_t>(i)]) {
                second_chosen_ = used_.items[static_cast<std::size_t>(i)];
                break;
            }
        }
        Show_Step(3);
        // Glossaries skip step 2, and Import leads to Import_DBFGlossary, which asks no short-form
        // question.
        import_action_ = Action::Third_Step;
        return;
    }
    Show_Step(2);
    double_click_action_ = Action::Second_Step;
}

void TCSVImport_Form::SecondStep_ButtonClick()
{
    const int chosen = used_.First_Selected();
    if (chosen < 0)
        return;
    second_chosen_ = used_.items[static_cast<std::size_t>(chosen)];
    Show_Step(3);
    import_action_ = Action::Import;
}

void TCSVImport_Form::ThirdStep_ButtonClick()
{
    if (mode_ == TableImportMode::DBF_Glossary)
        Import_DBFGlossary();
    else
        Import_ButtonClick();
}

void TCSVImport_Form::CancelStep_ButtonClick()
{
    first_chosen_.clear();
    second_chosen_.clear();
    Show_Step(0);
    // Restores the step-0 bindings so Import can enter step 1 again.
    import_action_ = Action::Zero_Step;
    add_action_ = Action::Add;
    back_action_ = Action::Back;
    up_action_ = Action::Up;
    down_action_ = Action::Down;
    // Double-clicks name fields only inside the steps.
    double_click_action_ = Action::None;
    used_.multi_select = true;
}

void TCSVImport_Form::Import_ButtonClick()
{
    Choose_Short_Form_And_Import(true);
}

void TCSVImport_Form::Import_DBFGlossary()
{
    Choose_Short_Form_And_Import(false);
}

void TCSVImport_Form::Choose_Short_Form_And_Import(bool ask_short_form)
{
    std::string folder, name, extension;
    Split_File_Name(source_, folder, name, extension);
    if (source_.empty())
        return;
    // The proposed target takes the source's base name with a .glo extension.
    const std::string proposed = name + ".glo";
    TableImportJob job;
    job.mode = mode_;
    job.used_items = used_.items;
    bool go = true;
    if (ask_short_form) {
        const auto chosen = Choose_Field_Short_Form(owner_);
        // Cancelling the short-form question skips the save dialog and the import.
        go = chosen.has_value();
        if (chosen) {
            ignore_titles_ = chosen->ignore_titles;
            table_import_state().word_entry = chosen->word_entry;
            table_import_state().Short_Builder = chosen->builder;
        }
    }
    const auto target = go ? Save_Glossary_Dialog(owner_, proposed) : std::nullopt;
    if (target) {
        job.first_chosen_field = first_chosen_;
        job.second_chosen_field = second_chosen_;
        job.ignore_titles = ignore_titles_;
        // dBASE modes pass the opened table; CSV mode passes none.
        job.table = Csv_Mode() ? nullptr : &table_;
        if (Run_Table_Import(job, source_, *target).table_error)
            return;  // the user may correct the choice and press Import again
    }
    // Only a table error keeps the wizard open. A finished import, or a dialog closed without a
    // choice, ends it here.
    modal_result_ = plat::ID_OK;
}

// --- program-wide ---

CsvImportState& csv_import_state()
{
    static CsvImportState state;
    return state;
}

void reset_csv_import_state()
{
    csv_import_state() = CsvImportState();
}

void Lengthen_Hint_Pauses()
{
    csv_import_state().saved_pauses = plat::hint_pauses();
    // Saves the current pauses in program-wide state first; a second call before
    // Restore_Wizard_Hint_Pauses would overwrite that saved copy.
    plat::set_hint_pauses({1000, 5000});
}

void Restore_Wizard_Hint_Pauses()
{
    plat::set_hint_pauses(csv_import_state().saved_pauses);
}

void Set_Import_Wizard_Runner(ImportWizardRunner installed)
{
    runner() = std::move(installed);
}

void ScriptedImportWizards::run(TCSVImport_Form& form)
{
    // With no script queued the form is only closed, which cancels the wizard.
    if (!scripts_.empty()) {
        const ImportWizardRunner script = std::move(scripts_.front());
        scripts_.pop_front();
        script(form);
    }
    if (form.Modal_Result() == 0)
        form.Close_Window();
}

ScriptedImportWizards& scripted_import_wizards()
{
    static ScriptedImportWizards scripted;
    return scripted;
}

void Import_CSV_Addresses(plat::Hwnd owner, const std::string& source)
{
    // The mapping has to be confirmed first because Fill_All_Fields reads the Field_Mapping it
    // writes.
    if (source.empty() || !Map_CSV_Fields(owner, source))
        return;
    TCSVImport_Form form(owner, TableImportMode::CSV_Addresses, source);
    form.Fill_All_Fields();
    if (!form.Read_Sample_String()) {
        Table_Error_Box(Cannot_Open_Text(source));
        return;
    }
    show_wizard(form);
}

void Import_DBF_Addresses(plat::Hwnd owner, const std::string& source)
{
    if (source.empty())
        return;
    TCSVImport_Form form(owner, TableImportMode::DBF_Addresses, source);
    plat::ScreenText error;
    // The table must be open before Fill_All_Fields, which lists its fields.
    if (!form.Table().Open(source, error)) {
        Table_Error_Box(error);
        return;
    }
    form.Fill_All_Fields();
    show_wizard(form);
}

void Import_DBF_Glossary(plat::Hwnd owner, const std::string& source)
{
    if (source.empty())
        return;
    TCSVImport_Form form(owner, TableImportMode::DBF_Glossary, source);
    plat::ScreenText error;
    if (!form.Table().Open(source, error)) {
        Table_Error_Box(error);
        return;
    }
    form.Fill_All_Fields();
    show_wizard(form);
}

}  // namespace qx::imp
