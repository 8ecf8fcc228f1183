/*
 * Builds the full-screen form: a form window that fills its owner, a station panel under a top
 * strip for the menu and the tool bar, and a fixed list of tool buttons. The form's window
 * procedure runs lay_out on every resize. lay_out places the station panel and refreshes the
 * attached view, and changing the tool bar's visibility or the menu height re-runs it. Button
 * clicks and glossary combo events go to window services, the layout switches and the indicator
 * toggles.
 */
#include "windows/layouts/layout_forms.h"

#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "engine/engine_services.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/panels.h"
#include "windows/program/window_commands.h"
#include "windows/program/window_services.h"

namespace qx {
namespace {

constexpr plat::ColorRef kStationPanelColour = 0xF0CAA6;  // sky blue

// Separators are the entries with a negative second value and a zero third value.
std::vector<ToolButton> tool_bar()
{
    return {
        {"FileNewButton", 0, 2101, 30, {}},
        {"FileOpenButton", 1, 2102, 30, {}},
        {"FileSaveButton", 2, 2103, 30, {}},
        {"Separator1_Button", -1, 0, 12, {}},
        {"ViewWordsButton", 3, 2104, 30, {}},
        {"ViewPhrasesButton", 4, 2105, 30, {}},
        {"ViewGlossaryListButton", 5, 2106, 30, {}},
        {"Separator2_Button", -1, 0, 12, {}},
        {"HorAdvBottomButton", 15, 2108, 30, {}},
        {"HorAdvTopButton", 16, 2109, 30, {}},
        {"VerAdvLeftButton", 17, 2110, 30, {}},
        {"VerAdvRightButton", 18, 2111, 30, {}},
        {"Separator3_Button", -1, 0, 8, {}},
        {"SwitchToMiniButton", 9, 2112, 30, {}},
        {"CapitalizationIndicatorButton", 11, 2114, 30, {}},
        {"SpacingIndicatorButton", 12, 2115, 30, {}},
    };
}

}  // namespace

// The form window is created hidden at the owner's full client rect. The station panel is a
// visible child made with fill_children, so any window parented to it is stretched over its whole
// client area on each resize.
TQXMaxiForm::TQXMaxiForm(plat::Hwnd owner) : buttons(tool_bar())
{
    PanelLook form;
    form.kind = PanelKind::form;
    form.class_name = "TQXMaxiForm";
    handle_ = Create_Panel(owner, form, plat::client_rect(owner), false,
                           [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
                               if (m == plat::WM_SIZE)
                                   lay_out();
                               return 0;
                           });
    PanelLook station;
    station.colour = kStationPanelColour;
    station.caption = "Station panel";
    station_panel_ = Create_Panel(handle_, station, {}, true, {}, true);
    tool_bar_visible = preferences().toolbar_visible;
    // WM_SIZE may arrive while the form is still being created, before station_panel_ exists. This
    // call places the station panel once both windows exist.
    lay_out();
}

TQXMaxiForm::~TQXMaxiForm()
{
    // The view is released first, while the form's window still exists.
    view_.reset();
    if (plat::is_window(handle_))
        plat::destroy_window(handle_);
}

void TQXMaxiForm::lay_out()
{
    const plat::Rect all = plat::client_rect(handle_);
    const int top = Strip_Height();
    // The panel starts at the strip height and is never shorter than it. For example, with a menu
    // 20 pixels high and the tool bar shown, top is 58.
    Place_Window_At(station_panel_, plat::Rect{0, top, all.width(), std::max(all.height(), top)});
    Refresh_View();
}

void TQXMaxiForm::Set_Tool_Bar_Visible(bool visible)
{
    tool_bar_visible = visible;
    lay_out();
}

void TQXMaxiForm::Set_Menu_Height(int height)
{
    // An unchanged height skips the re-layout and the view refresh.
    if (menu_height == height)
        return;
    menu_height = height;
    lay_out();
}

// The strip is the menu height alone when the tool bar is hidden.
int TQXMaxiForm::Strip_Height() const { return menu_height + (tool_bar_visible ? kMaxiToolBarHeight : 0); }

ToolButton* TQXMaxiForm::Button(const std::string& name)
{
    // Returns the first button with this exact name, or nullptr when none matches.
    for (ToolButton& b : buttons)
        if (name == b.name)
            return &b;
    return nullptr;
}

void TQXMaxiForm::set_items(const std::vector<std::string>& items, int selected)
{
    combo_items = items;
    combo_selected = selected;
    Refresh_View();
}

void TQXMaxiForm::Set_View(std::unique_ptr<FormView> view)
{
    view_ = std::move(view);
    Refresh_View();
}

void TQXMaxiForm::Refresh_View()
{
    if (view_)
        view_->refresh();
}

void TQXMaxiForm::FormCreate()
{
    // Hints are loaded from the string table here rather than in the constructor. A zero hint id
    // leaves the hint empty.
    for (ToolButton& b : buttons)
        if (b.hint_id)
            b.hint = res_string(b.hint_id);
    Refresh_Maxi_Indicators();
    // The editor form lives in the editor pane; the unit that builds it makes it here.
    if (const auto& make = window_services().create_editor_form)
        editor_ = make(handle_);
}

void TQXMaxiForm::Button_Click(const std::string& name)
{
    WindowServices& w = window_services();
    // Names with no branch do nothing, so a separator click is ignored.
    if (name == "FileNewButton")
        call_service(w.cmd_file_new);
    else if (name == "FileOpenButton")
        call_service(w.cmd_file_open);
    else if (name == "FileSaveButton")
        call_service(w.cmd_file_save);
    else if (name == "ViewWordsButton")
        call_service(w.cmd_view_words);
    else if (name == "ViewPhrasesButton")
        call_service(w.cmd_view_phrases);
    else if (name == "ViewGlossaryListButton")
        call_service(w.cmd_view_glossary_list);
    else if (name == "HorAdvBottomButton")
        call_service(w.cmd_set_advisory_alignment, 2);
    else if (name == "HorAdvTopButton")
        call_service(w.cmd_set_advisory_alignment, 1);
    else if (name == "VerAdvLeftButton")
        call_service(w.cmd_set_advisory_alignment, 3);
    else if (name == "VerAdvRightButton")
        call_service(w.cmd_set_advisory_alignment, 4);
    else if (name == "SwitchToMiniButton")
        Set_Lower_Layout();
    else if (name == "CapitalizationIndicatorButton")
        Toggle_Capitalization();
    else if (name == "SpacingIndicatorButton")
        Toggle_Spacing();
}

// Combo items count from 0, and the glossary number passed on is one more: picking the first item
// activates glossary 1.
void TQXMaxiForm::GlossaryComboBoxChange(int item_index) { activate_glossary(item_index + 1); }

void TQXMaxiForm::GlossaryComboBoxCloseUp() { call_service(window_services().focus_editor); }

}  // namespace qx
