#pragma once
// The dialog "Build the Short Form": the user picks how an address's short form is made from its name (six
// radio buttons), whether the entry ends with a line break and whether titles are ignored. The plain part holds
// the choices, the example and the layout rules; a runner shows it (the Qt dialog in the program,
// importer/tables/qt/build_short_form_dialog.h; a scripted one under test).
//
// Contract:
// - At creation "Initials" is checked, both check boxes are clear and visible, and the hints are the Importer's
//   strings 2050-2057 ("Ignore Titles" has none). `FormShow` and every radio click update the example: the
//   sample name "Anna B. Clark" and the short form that the first checked radio's line builder makes of it
//   (abc, anna, clark, annaclark, clarkanna, a); with none checked the short form keeps its text.
// - "&Import" closes with ID_OK; closing the dialog any other way cancels (ID_CANCEL).
// - `Set_Trailing_CheckBox_Visibility(false)` hides "End with line break": the options panel moves down by the
//   box's height and loses that much height, and the example panel gains it. `Set_Titles_CheckBox_Visibility
//   (false)` hides "Ignore Titles": "End with line break" takes its top, then the panels shift as above by the
//   height of "End with line break". Showing a box again undoes its shift.
// - `Show_Build_Short_Form(form)` runs `FormShow` and the installed runner; true when the form closed with OK.
// - `Choose_Field_Short_Form(owner)` is the table and contact imports' question: the dialog without "End with
//   line break"; on OK the field builder of the first checked radio (Initials when none), the word-entry flag
//   and the ignore-titles flag.
#include "importer/kernel/short_builders.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/messages.h"

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx::imp {

constexpr const char* kBuildShortFormCaption = "Build the Short Form";
constexpr const char* kShortFormSampleName = "Anna B. Clark";

struct FormRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FormRect&) const = default;
};

// The controls that carry hints, in the order of the hint table.
enum class ShortFormControl { Initials, First_Name, Last_Name, First_Last, Last_First, Word_Entry, Trailing, Titles,
                              Import };

class TBuildShort_Form {
public:
    // The design's client size and the places that do not move.
    static constexpr int kClientWidth = 372;
    static constexpr int kClientHeight = 234;
    static constexpr FormRect kModeLabel{12, 10, 158, 16};
    static constexpr FormRect kModePanel{12, 28, 158, 162};
    static constexpr FormRect kExampleLabel{182, 10, 178, 16};
    static constexpr FormRect kImportButton{146, 198, 80, 28};
    // Radio i of the mode panel, in panel coordinates.
    static FormRect Radio_Rect(int i) { return {10, 8 + 25 * i, 140, 20}; }
    static constexpr FormRect kAddressLabel{8, 6, 162, 16};
    static constexpr FormRect kAddressStatic{8, 24, 162, 18};
    static constexpr FormRect kShortLabel{8, 52, 162, 16};
    static constexpr FormRect kShortStatic{8, 70, 162, 18};

    explicit TBuildShort_Form(plat::Hwnd owner = 0);

    plat::Hwnd Owner() const { return owner_; }

    static const char* Radio_Caption(ShortFormChoice choice);
    // The hint of a control (cut at 511 characters); "" for "Ignore Titles".
    static std::string Hint(ShortFormControl control);

    void FormShow() { Update_Short_Example(); }
    // A click on a radio: it becomes the only checked one, and the example follows.
    void Click_Radio(ShortFormChoice choice);
    void RadioChange_Click() { Update_Short_Example(); }
    // Sets one radio's check alone (the radios' own state; nothing else follows).
    void Set_Radio(ShortFormChoice choice, bool checked) { radios_[static_cast<std::size_t>(choice)] = checked; }
    bool Radio_Checked(ShortFormChoice choice) const { return radios_[static_cast<std::size_t>(choice)]; }
    std::optional<ShortFormChoice> First_Checked() const;
    void Update_Short_Example();

    bool trailing_checked = false;  // "End with line break"
    bool titles_checked = false;    // "Ignore Titles"

    void Set_Trailing_CheckBox_Visibility(bool visible);
    void Set_Titles_CheckBox_Visibility(bool visible);
    bool Trailing_Visible() const { return trailing_visible_; }
    bool Titles_Visible() const { return titles_visible_; }

    const FormRect& Example_Panel() const { return example_panel_; }
    const FormRect& Options_Panel() const { return options_panel_; }
    // In options-panel coordinates.
    const FormRect& Trailing_Box() const { return trailing_box_; }
    const FormRect& Title_Box() const { return title_box_; }

    const std::string& Address_Text() const { return address_text_; }
    const std::string& Short_Form_Text() const { return short_form_text_; }

    void Import_Click() { modal_result_ = plat::ID_OK; }
    void Close() { modal_result_ = plat::ID_CANCEL; }
    int Modal_Result() const { return modal_result_; }

private:
    plat::Hwnd owner_;
    std::array<bool, kShortFormChoices> radios_{};
    bool trailing_visible_ = true;
    bool titles_visible_ = true;
    FormRect example_panel_{182, 28, 178, 100};
    FormRect options_panel_{182, 136, 178, 54};
    FormRect title_box_{8, 4, 162, 20};
    FormRect trailing_box_{8, 28, 162, 20};
    std::string address_text_;
    std::string short_form_text_;
    int modal_result_ = 0;
};

// Shows the form modally and leaves its modal result.
using BuildShortFormRunner = std::function<void(TBuildShort_Form&)>;
// An empty runner goes back to the scripted one.
void Set_Build_Short_Form_Runner(BuildShortFormRunner runner);

// What a scripted user does in the dialog: the radio clicked, the two boxes, then Import.
struct ShortFormAnswer {
    ShortFormChoice choice = ShortFormChoice::Initials;
    bool end_with_line_break = false;
    bool ignore_titles = false;
};

// The scripted runner: each showing takes the next answer (nullopt, or none queued: the dialog is closed).
class ScriptedShortForms {
public:
    struct Shown {
        plat::Hwnd owner = 0;
        bool trailing_visible = true;
        bool titles_visible = true;
    };
    void push_answer(std::optional<ShortFormAnswer> answer) { answers_.push_back(answer); }
    const std::vector<Shown>& calls() const { return calls_; }
    void reset();
    void run(TBuildShort_Form& form);

private:
    std::deque<std::optional<ShortFormAnswer>> answers_;
    std::vector<Shown> calls_;
};
ScriptedShortForms& scripted_short_forms();

bool Show_Build_Short_Form(TBuildShort_Form& form);

struct FieldShortFormChoice {
    FieldShortBuilder builder = &Field_Short_By_Initials;
    bool word_entry = false;
    bool ignore_titles = false;
};
std::optional<FieldShortFormChoice> Choose_Field_Short_Form(plat::Hwnd owner);

}  // namespace qx::imp
