#pragma once
// The wizard "Import Properties" of the CSV and dBASE imports, in three modes: CSV addresses (the columns named
// beforehand in "Field Mappings"), dBASE addresses and dBASE glossary (a short-form field and an expansion
// field). The user moves fields from "All Fields" into "The Used Fields" in the order of the address text,
// with the pseudo-fields "<line break>" and "<comma>"; in the dBASE modes a few steps of double-clicks then
// name the fields with a role. The plain part holds the lists, the steps, the note and status texts and the
// layout rules; a runner shows it (importer/tables/qt/csv_import_dialog.h in the program, a script under test).
//
// Contract:
// - Used list: Add inserts each selected field of All Fields, in order, after the used list's current item (at
//   the end when it has none) and leaves the last one inserted alone selected; a field may be used twice. Back
//   removes the selected items. Up moves each selected item one place up, visiting from the first, and stops
//   at a selected first item; Down is its mirror.
// - CSV mode: a click in All Fields shows the sample line's text of the first selected column (not a
//   pseudo-field) in the first status panel; Import runs `Import_ButtonClick` at once.
// - dBASE modes, steps 0-3: Import in step 0 goes to step 1 (the used list then takes one selection, Back
//   cancels the steps, Add, Up, Down and Import do nothing); a double-click in the used list names the first
//   chosen field (first name, or short form: then the expansion is the first unselected item and step 3
//   follows), in address mode then the second (last name) in step 2; Import in step 3 runs the import. Back in
//   steps 1-3 empties both chosen fields and returns to step 0 with every button's own action. Each step shows
//   its instruction in its colour (black, purple, teal, maroon) and, from step 1, the roles and chosen fields in
//   the two status panels.
// - `Import_ButtonClick` (address modes): the proposed name is the source's name without its folder, cut at
//   its first ".", then ".glo" (no source: nothing happens); the short-form dialog without "End with line
//   break", then the target's save dialog, then the run. The wizard closes with OK afterwards even when a dialog
//   was cancelled, but stays open when the run found a chosen field missing in the table.
//   `Import_DBFGlossary` is the same without the short-form dialog.
// - Layout (`Arrange_Import_Form`) follows the client size: the lists share the width (All Fields the smaller
//   half) and take the height down to the buttons and the status bar, never less than the minimum list height;
//   `Compute_Min_Size` is the smallest window (caption included).
// - The entries set the hint pauses to 1,000 and 5,000 ms while the wizard is open and restore the ones before.
//   Nothing happens for an empty source; a CSV file is first mapped (`Map_CSV_Fields`), a table must open (an
//   error box otherwise).
#include "importer/kernel/build_short_form.h"
#include "importer/tables/dbase_table.h"
#include "importer/kernel/short_builders.h"
#include "importer/tables/table_import.h"
#include "platform/dialogs/hint_pauses.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/messages.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx::imp {

constexpr const char* kImportPropertiesCaption = "Import Properties";

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kWizardNoteColour{238, 235, 230};
constexpr Rgb kStepBlack{0, 0, 0};
constexpr Rgb kStepPurple{128, 0, 128};
constexpr Rgb kStepTeal{0, 128, 128};
constexpr Rgb kStepMaroon{128, 0, 0};

// String numbers of the wizard's texts (importer/strings/table_import.inc).
enum : unsigned {
    kStrImportHint = 2001,
    kStrAddHint = 2002,
    kStrBackHint = 2003,
    kStrUpHint = 2004,
    kStrDownHint = 2005,
    kStrAllFieldsHint = 2006,
    kStrUsedFieldsHint = 2007,
    kStrStatusAddressHint = 2008,
    kStrStatusGlossaryHint = 2009,
    kStrAddressFieldsNote = 2010,
    kStrGlossaryFieldsNote = 2011,
    kStrFirstNameNote = 2012,
    kStrLastNameNote = 2013,
    kStrShortFormNote = 2014,
    kStrPressImportNote = 2015,
};

// A list box with multiple selection (or one, in the steps).
struct FieldList {
    std::vector<std::string> items;
    std::vector<bool> selected;
    int current = -1;
    bool multi_select = true;

    void Clear();
    void Add(std::string item);
    void Insert(std::size_t at, std::string item);
    void Remove(std::size_t at);
    // A click on item i: it becomes current and the only one selected.
    void Click(int index);
    // A click with Ctrl (multiple selection only): item i becomes current and changes its selection.
    void Ctrl_Click(int index);
    void Set_Selected(int index, bool on);
    void Select_Only(int index);
    bool Has_Selection() const;
    int First_Selected() const;
    int Count() const { return static_cast<int>(items.size()); }
};

// The sizes the layout depends on (pixels of the client area; the caption height is the system's).
struct ImportFormMetrics {
    int caption_height = 23;
    int note_top = 8;
    int note_height = 44;
    int label_top = 58;
    int label_height = 16;
    int list_top = 76;
    int list_left = 8;
    int speed_width = 37;  // Add, Back, Up, Down
    int speed_height = 52;
    int button_width = 75;  // Close, Import
    int button_height = 25;
    int status_height = 20;
};

struct ImportFormMinSize {
    int list_height = 0;
    int width = 0;
    int height = 0;  // caption included
};

struct ImportFormLayout {
    FormRect note, all_label, used_label, all_list, used_list, add, back, up, down, close, import, status;
    int status_panel_width = 0;
};

ImportFormMinSize Compute_Min_Size(const ImportFormMetrics& m);
ImportFormLayout Arrange_Import_Form(int client_width, int client_height, const ImportFormMetrics& m,
                                     int min_list_height);

// The wizard's controls that carry hints.
enum class WizardControl { Import, Add, Back, Up, Down, All_Fields, Used_Fields };

class TCSVImport_Form {
public:
    static constexpr int kClientWidth = 540;
    static constexpr int kClientHeight = 380;

    TCSVImport_Form(plat::Hwnd owner, TableImportMode mode, std::string source);

    plat::Hwnd Owner() const { return owner_; }
    TableImportMode Mode() const { return mode_; }
    const std::string& Source() const { return source_; }
    bool Address_Mode() const { return mode_ == TableImportMode::DBF_Addresses; }
    bool Csv_Mode() const { return mode_ == TableImportMode::CSV_Addresses; }

    // Set-up by the entries.
    void Fill_All_Fields();
    bool Read_Sample_String();
    DbfTable& Table() { return table_; }
    const std::string& Sample_Line() const { return sample_line_; }

    // What the user does: each runs the action the control has now.
    void Press_Add();
    void Press_Back();
    void Press_Up();
    void Press_Down();
    void Press_Import();
    void Press_Close() { modal_result_ = plat::ID_OK; }
    void Double_Click_Used(int index);
    void Click_All_Fields(int index);

    // The handlers by name.
    void Add_ButtonClick();
    void Back_ButtonClick();
    void Up_ButtonClick();
    void Down_ButtonClick();
    void Import_ButtonClick();
    void Import_DBFGlossary();
    void ZeroStep_ButtonClick();
    void FirstStep_ButtonClick();
    void SecondStep_ButtonClick();
    void ThirdStep_ButtonClick();
    void CancelStep_ButtonClick();
    void AllFields_ListClick();

    FieldList& All_Fields() { return all_; }
    FieldList& Used_Fields() { return used_; }
    const FieldList& All_Fields() const { return all_; }
    const FieldList& Used_Fields() const { return used_; }

    int Step() const { return step_; }
    const std::string& Note_Text() const { return note_text_; }
    Rgb Note_Colour() const { return note_colour_; }
    const std::string& Status_Panel(int i) const { return status_[static_cast<std::size_t>(i)]; }
    unsigned Status_Hint_Id() const { return Csv_Mode() || Address_Mode() ? kStrStatusAddressHint
                                                                          : kStrStatusGlossaryHint; }
    const std::string& First_Chosen_Field() const { return first_chosen_; }
    const std::string& Second_Chosen_Field() const { return second_chosen_; }
    // Add, Up, Down and Import do something (false in steps 1 and 2 of the dBASE modes).
    bool Add_Active() const { return add_action_ != Action::None; }
    bool Import_Active() const { return import_action_ != Action::None; }

    static std::string Hint(WizardControl control);

    // 0 while open; ID_OK when closed by Close or an import, ID_CANCEL when the window was closed.
    int Modal_Result() const { return modal_result_; }
    void Close_Window() { modal_result_ = plat::ID_CANCEL; }

private:
    enum class Action { None, Add, Back, Cancel_Step, Up, Down, Import, Zero_Step, Third_Step, First_Step,
                        Second_Step };
    void run(Action action);
    void Show_Step(int step);
    void Choose_Short_Form_And_Import(bool ask_short_form);

    plat::Hwnd owner_;
    TableImportMode mode_;
    std::string source_;
    DbfTable table_;
    std::string sample_line_;
    FieldList all_;
    FieldList used_;
    std::string first_chosen_;
    std::string second_chosen_;
    bool ignore_titles_ = false;
    int step_ = 0;
    std::string note_text_;
    Rgb note_colour_ = kStepBlack;
    std::array<std::string, 2> status_;
    Action add_action_ = Action::Add;
    Action back_action_ = Action::Back;
    Action up_action_ = Action::Up;
    Action down_action_ = Action::Down;
    Action import_action_ = Action::Import;
    Action double_click_action_ = Action::None;
    int modal_result_ = 0;
};

// Program-wide: the hint pauses saved while a wizard is open (first those in force at start), the minimum size.
struct CsvImportState {
    plat::HintPauses saved_pauses = plat::hint_pauses();
    ImportFormMinSize min_size;
};
CsvImportState& csv_import_state();
void reset_csv_import_state();

void Lengthen_Hint_Pauses();
void Restore_Wizard_Hint_Pauses();

using ImportWizardRunner = std::function<void(TCSVImport_Form&)>;
// An empty runner goes back to the scripted one.
void Set_Import_Wizard_Runner(ImportWizardRunner runner);

// The scripted runner: each showing runs the next script (none queued: the window is closed).
class ScriptedImportWizards {
public:
    void push_script(ImportWizardRunner script) { scripts_.push_back(std::move(script)); }
    void reset() { scripts_.clear(); }
    void run(TCSVImport_Form& form);

private:
    std::deque<ImportWizardRunner> scripts_;
};
ScriptedImportWizards& scripted_import_wizards();

void Import_CSV_Addresses(plat::Hwnd owner, const std::string& source);
void Import_DBF_Addresses(plat::Hwnd owner, const std::string& source);
void Import_DBF_Glossary(plat::Hwnd owner, const std::string& source);

}  // namespace qx::imp
