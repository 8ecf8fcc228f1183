/*
 * Holds the state of the "Build the Short Form" dialog (the radio choices, the two check boxes
 * with their visibility, and the panel layout) and shows it through whichever runner is installed.
 * Show_Build_Short_Form first calls FormShow to fill the example, then runs the runner; the runner
 * ends the showing through Import_Click or Close, and the caller tests the modal result for OK.
 * When no runner is installed, ScriptedShortForms takes over: it records each showing and replays
 * the queued answers in order. Choose_Field_Short_Form hides "End with line break", shows the form
 * and turns the chosen radio and the titles box into a FieldShortFormChoice.
 */
#include "importer/kernel/build_short_form.h"

#include "core/strings/string_table.h"

namespace qx::imp {

namespace {

constexpr std::size_t kHintLimit = 511;

BuildShortFormRunner& runner()
{
    static BuildShortFormRunner installed;
    return installed;
}

}  // namespace

TBuildShort_Form::TBuildShort_Form(plat::Hwnd owner) : owner_(owner)
{
    radios_[static_cast<std::size_t>(ShortFormChoice::Initials)] = true;
}

const char* TBuildShort_Form::Radio_Caption(ShortFormChoice choice)
{
    static constexpr std::array<const char*, kShortFormChoices> captions = {
        "Initials", "First name", "Last name", "First and Last", "Last and First", "As a word entry",
    };
    return captions[static_cast<std::size_t>(choice)];
}

std::string TBuildShort_Form::Hint(ShortFormControl control)
{
    // The ids follow the order of ShortFormControl. Slot 7 is Titles, and its 0 means it has no
    // hint, so 2057 belongs to Import.
    static constexpr std::array<unsigned, 9> ids = {2050, 2051, 2052, 2053, 2054, 2055, 2056, 0, 2057};
    const unsigned id = ids[static_cast<std::size_t>(control)];
    if (id == 0)
        return {};
    std::string text = res_string(id);
    // A hint is cut to kHintLimit characters: a resource string of 600 characters comes back as
    // its first 511.
    if (text.size() > kHintLimit)
        text.resize(kHintLimit);
    return text;
}

void TBuildShort_Form::Click_Radio(ShortFormChoice choice)
{
    // Clearing every radio before setting one leaves exactly one checked, so First_Checked then
    // gives the clicked choice.
    radios_.fill(false);
    Set_Radio(choice, true);
    RadioChange_Click();
}

std::optional<ShortFormChoice> TBuildShort_Form::First_Checked() const
{
    for (int i = 0; i < kShortFormChoices; ++i)
        if (radios_[static_cast<std::size_t>(i)])
            return static_cast<ShortFormChoice>(i);
    return std::nullopt;
}

void TBuildShort_Form::Update_Short_Example()
{
    address_text_ = kShortFormSampleName;
    // When no radio is checked, only the address text is set and the short form keeps its previous
    // text.
    if (const auto choice = First_Checked())
        Line_Builder_For(*choice)(address_text_, short_form_text_);
}

void TBuildShort_Form::Set_Trailing_CheckBox_Visibility(bool visible)
{
    // The early return keeps a repeated call from shifting the panels twice.
    if (visible == trailing_visible_)
        return;
    trailing_visible_ = visible;
    // With the box's height of 20, hiding it moves the options panel from top 136 and height 54 to
    // top 156 and height 34, and the example panel grows from 100 to 120.
    const int shift = visible ? -trailing_box_.height : trailing_box_.height;
    options_panel_.top += shift;
    options_panel_.height -= shift;
    example_panel_.height += shift;
}

void TBuildShort_Form::Set_Titles_CheckBox_Visibility(bool visible)
{
    if (visible == titles_visible_)
        return;
    titles_visible_ = visible;
    // "End with line break" takes the place of "Ignore Titles" (or gives it back).
    std::swap(trailing_box_.top, title_box_.top);
    // The swap above has put "End with line break" at the title box's old top, so its height is
    // the amount the panels shift.
    const int shift = visible ? -trailing_box_.height : trailing_box_.height;
    options_panel_.top += shift;
    options_panel_.height -= shift;
    example_panel_.height += shift;
}

void Set_Build_Short_Form_Runner(BuildShortFormRunner installed)
{
    runner() = std::move(installed);
}

void ScriptedShortForms::reset()
{
    answers_.clear();
    calls_.clear();
}

void ScriptedShortForms::run(TBuildShort_Form& form)
{
    // The showing is recorded before any answer is taken, so a showing that ends in Close is
    // listed too.
    calls_.push_back({form.Owner(), form.Trailing_Visible(), form.Titles_Visible()});
    std::optional<ShortFormAnswer> answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    // An empty queue and a queued nullopt both cancel the dialog.
    if (!answer) {
        form.Close();
        return;
    }
    form.Click_Radio(answer->choice);
    form.trailing_checked = answer->end_with_line_break;
    form.titles_checked = answer->ignore_titles;
    form.Import_Click();
}

ScriptedShortForms& scripted_short_forms()
{
    static ScriptedShortForms scripted;
    return scripted;
}

bool Show_Build_Short_Form(TBuildShort_Form& form)
{
    form.FormShow();
    // An empty std::function tests false, so the scripted runner handles the form until a runner
    // is installed.
    if (runner())
        runner()(form);
    else
        scripted_short_forms().run(form);
    return form.Modal_Result() == plat::ID_OK;
}

std::optional<FieldShortFormChoice> Choose_Field_Short_Form(plat::Hwnd owner)
{
    TBuildShort_Form form(owner);
    form.Set_Trailing_CheckBox_Visibility(false);
    if (!Show_Build_Short_Form(form))
        return std::nullopt;
    FieldShortFormChoice chosen;
    chosen.ignore_titles = form.titles_checked;
    chosen.word_entry = form.Radio_Checked(ShortFormChoice::Word_Entry);
    // The Initials fallback is used only when a runner has left every radio clear; a new form
    // starts with Initials checked.
    chosen.builder = Field_Builder_For(form.First_Checked().value_or(ShortFormChoice::Initials));
    return chosen;
}

}  // namespace qx::imp
