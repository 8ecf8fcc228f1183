/*
 * Holds the mini and maxi forms in one function-static record and builds each with a view from the
 * stored factory. Routes the mini strip's handlers to the layout, command and glossary routines.
 * The refresh routines work out each indicator from the client link, the client's flags and the
 * preferences, store it on the form, and then ask the view to redraw; without a view the state is
 * only stored. Set_Layout_Form_Views must run before Create_Mini_Form or Create_Maxi_Form for a
 * form to get a view.
 */
#include "windows/layouts/layout_forms.h"

#include "core/preferences.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "windows/layouts/layouts.h"
#include "windows/program/main_form.h"
#include "windows/layouts/panels.h"
#include "windows/program/window_commands.h"
#include "windows/program/window_services.h"

#include <algorithm>

namespace qx {
namespace {

constexpr plat::WParam kMoveByCaption = 0xF012;
constexpr plat::ColorRef kStationPanelColour = 0xF0CAA6;  // sky blue

// Owns both forms; Free_Layout_Forms empties the two pointers while the view factories stay for a
// later creation.
struct Forms {
    std::unique_ptr<TQXMiniForm> mini;
    std::unique_ptr<TQXMaxiForm> maxi;
    MiniViewFactory mini_view;
    MaxiViewFactory maxi_view;
};

Forms& forms()
{
    static Forms f;
    return f;
}

}  // namespace

TQXMiniForm::TQXMiniForm(plat::Hwnd owner)
{
    PanelLook form;
    form.kind = PanelKind::form;
    form.class_name = "TQXMiniForm";
    // The form panel covers the owner's whole client area and hands its messages to window_proc
    // through a lambda that captures this; the destructor destroys that window while it still
    // exists.
    handle_ = Create_Panel(owner, form, plat::client_rect(owner), false,
                           [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
                               return window_proc(m, w, l);
                           });
    PanelLook station;
    station.colour = kStationPanelColour;
    station.caption = "Station panel";
    const plat::Rect all = plat::client_rect(handle_);
    // The station panel starts below the strip, and its bottom is kept at least at the strip's
    // height, so the rectangle never turns inside out: a form shorter than the strip gives top and
    // bottom both at the strip's height.
    station_panel_ = Create_Panel(handle_, station,
                                  plat::Rect{0, kMiniStripHeight, all.width(), std::max(all.height(), kMiniStripHeight)},
                                  true, {}, true);
}

TQXMiniForm::~TQXMiniForm()
{
    // The view is released before the window is destroyed, and the window is destroyed only while
    // it still exists.
    view_.reset();
    if (plat::is_window(handle_))
        plat::destroy_window(handle_);
}

plat::LResult TQXMiniForm::window_proc(plat::MessageId message, plat::WParam wparam, plat::LParam)
{
    switch (message) {
    case plat::WM_SIZE: {
        const plat::Rect all = plat::client_rect(handle_);
        Place_Window_At(station_panel_, plat::Rect{0, kMiniStripHeight, all.width(),
                                                   std::max(all.height(), kMiniStripHeight)});
        Refresh_View();  // the strip repaints itself when resized
        return 0;
    }
    // Answers 0 when the character was handled and 1 otherwise; every other message answers 0.
    case plat::WM_SYSCHAR: return On_Sys_Char(static_cast<char>(wparam)) ? 0 : 1;
    default: return 0;
    }
}

void TQXMiniForm::set_visible(bool visible)
{
    combo_visible = visible;
    Refresh_View();
}

void TQXMiniForm::set_items(const std::vector<std::string>& items, int selected)
{
    combo_items = items;
    combo_selected = selected;
    Refresh_View();
}

void TQXMiniForm::Set_View(std::unique_ptr<FormView> view)
{
    view_ = std::move(view);
    Refresh_View();
}

void TQXMiniForm::Refresh_View()
{
    if (view_)
        view_->refresh();
}

void TQXMiniForm::FormCreate() { Refresh_Mini_Indicators(); }

void TQXMiniForm::SmallCaptionPanelMouseDown()
{
    // The whole strip drags the window, as its caption would.
    plat::send_message(engine_services().main_window, plat::WM_SYSCOMMAND, kMoveByCaption, 0);
}

void TQXMiniForm::SmallCaptionPanelDblClick() { Set_Full_Screen(); }

void TQXMiniForm::QXIconImageClick() { Show_Mini_System_Menu(); }

bool TQXMiniForm::On_Sys_Char(char c)
{
    // Only a space is handled, and it opens the strip's own system menu in place of the window's.
    if (c != ' ')
        return false;
    Show_Mini_System_Menu();
    return true;
}

void TQXMiniForm::GlossaryComboBoxDropDown() { Set_Mini_Active_Colour(true); }

// The combo counts items from 0, while activate_glossary is given one more: item 0 activates
// glossary 1.
void TQXMiniForm::GlossaryComboBoxChange(int item_index) { activate_glossary(item_index + 1); }

void TQXMiniForm::GlossaryComboBoxCloseUp()
{
    // Focus goes back to the client only while it is linked; the two indicator handlers below keep
    // the same rule.
    if (Client_Linked())
        Return_Focus();
}

void TQXMiniForm::GlossaryComboBoxContextPopup(plat::Point combo_top_left)
{
    call_service(window_services().popup_glossary_menu, combo_top_left.x, combo_top_left.y);
}

void TQXMiniForm::CapitalizationIndicatorImageClick()
{
    Toggle_Capitalization();
    if (Client_Linked())
        Return_Focus();
}

void TQXMiniForm::SpacingIndicatorImageClick()
{
    Toggle_Spacing();
    if (Client_Linked())
        Return_Focus();
}

void TQXMiniForm::ClientConfigImageClick() { call_service(window_services().cmd_client_config); }
void TQXMiniForm::HelpImageClick() { call_service(window_services().help_contents); }

void TQXMiniForm::HelpImageMouseDown(bool right_button)
{
    if (right_button)
        call_service(window_services().cmd_about);
}

void TQXMiniForm::MiniImageClick() { Minimize_With_Viewer(); }
void TQXMiniForm::MaxiImageClick() { Set_Full_Screen(); }

void TQXMiniForm::CloseImageClick()
{
    // Closes the main form unless it is already destroyed; with no main form nothing happens.
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Close();
}

// ---- the strip's places ----

int MiniStripPlaces::combo_left(int wanted) const
{
    // The combo ends at combo_right and is at least kMiniComboWidth wide, but its left edge never
    // passes combo_leftmost. With combo_right 540, a 60-pixel name starts at 440, while a
    // 450-pixel name would reach 90 and stops at 140.
    return std::max(combo_right - std::max(wanted, kMiniComboWidth), combo_leftmost);
}

MiniStripPlaces Mini_Strip_Places(int width)
{
    MiniStripPlaces p;
    // The four buttons stand right to left from the strip's right edge, each kMiniButtonWidth
    // wide: at width 660, close, maxi, mini and help start at 645, 630, 615 and 600.
    p.close = width - kMiniButtonWidth;
    p.maxi = p.close - kMiniButtonWidth;
    p.mini = p.maxi - kMiniButtonWidth;
    p.help = p.mini - kMiniButtonWidth;
    // Below the full width the right-hand group moves left by the shortfall. At width 600 the
    // shift is 60, so capitals, spacing and client configuration start at 485, 500 and 519, and
    // the last ends at 539, just before help at 540.
    const int shift = std::max(0, kMiniStripFullWidth - width);
    p.combo_leftmost = kMiniTitleEnd + 7;
    p.combo_right = 540 - shift;
    p.capitals = 545 - shift;
    p.spacing = 560 - shift;
    p.client_config = 579 - shift;
    return p;
}

// ---- module routines ----

void Set_Layout_Form_Views(MiniViewFactory mini, MaxiViewFactory maxi)
{
    forms().mini_view = std::move(mini);
    forms().maxi_view = std::move(maxi);
}

void Create_Mini_Form(plat::Hwnd owner)
{
    Forms& f = forms();
    f.mini = std::make_unique<TQXMiniForm>(owner);
    // A form without a factory gets no view and only keeps its state; FormCreate runs after the
    // view is set, so its first refresh reaches the view.
    if (f.mini_view)
        f.mini->Set_View(f.mini_view(*f.mini));
    f.mini->FormCreate();
}

void Create_Maxi_Form(plat::Hwnd owner)
{
    Forms& f = forms();
    f.maxi = std::make_unique<TQXMaxiForm>(owner);
    if (f.maxi_view)
        f.maxi->Set_View(f.maxi_view(*f.maxi));
    f.maxi->FormCreate();
}

plat::Hwnd Editor_Form_Window() { return Maxi_Form() ? Maxi_Form()->Editor_Window() : 0; }

void Refresh_Maxi_Indicators()
{
    TQXMaxiForm* m = Maxi_Form();
    if (!m)
        return;
    const Preferences& p = preferences();
    // Each indicator button shows only while its preference is on, and its image follows the
    // client's flag; a button name that isn't found is skipped.
    if (ToolButton* b = m->Button("CapitalizationIndicatorButton")) {
        b->shown = p.auto_capitals;
        b->image = Client_Flag(ClientPref::EnableCaps) ? 11 : 13;
    }
    if (ToolButton* b = m->Button("SpacingIndicatorButton")) {
        b->shown = p.auto_spaces;
        b->image = Client_Flag(ClientPref::EnableSpacing) ? 12 : 14;
    }
    m->Refresh_View();
}

TQXMiniForm* Mini_Form() { return forms().mini.get(); }
TQXMaxiForm* Maxi_Form() { return forms().maxi.get(); }

void Free_Layout_Forms()
{
    Forms& f = forms();
    f.mini.reset();
    f.maxi.reset();
}

void Show_Layout_Form(int layout, bool shown)
{
    // Any layout other than the lower one means the maxi form; a missing form gives handle 0,
    // which is_window rejects.
    const plat::Hwnd h = layout == kLowerLayout ? (Mini_Form() ? Mini_Form()->Handle() : 0)
                                                : (Maxi_Form() ? Maxi_Form()->Handle() : 0);
    if (!plat::is_window(h))
        return;
    if (shown) {
        const plat::Hwnd main = engine_services().main_window;
        // Before it is shown, the form is fitted to the main window's client area; SW_SHOWNA shows
        // it without activating it.
        if (plat::is_window(main))
            Place_Window_At(h, plat::client_rect(main));
    }
    plat::show_window(h, shown ? plat::SW_SHOWNA : plat::SW_HIDE);
}

void Place_Layout_Form(int layout, const plat::Rect& bounds)
{
    if (layout == kLowerLayout) {
        if (TQXMiniForm* m = Mini_Form())
            Place_Window_At(m->Handle(), bounds);
    }
    else if (TQXMaxiForm* m = Maxi_Form()) {
        Place_Window_At(m->Handle(), bounds);
    }
}

plat::Hwnd Station_Panel(int layout)
{
    if (layout == kLowerLayout)
        return Mini_Form() ? Mini_Form()->StationPanel() : 0;
    return Maxi_Form() ? Maxi_Form()->StationPanel() : 0;
}

void Refresh_Mini_Indicators()
{
    TQXMiniForm* m = Mini_Form();
    if (!m)
        return;
    const plat::Hwnd top = Client_Top_Context().window;
    const bool has_top = plat::is_window(top);
    const bool linked = Client_Linked();
    const bool linking = Client_Flag(ClientPref::ActivateLinking);
    m->client_config_shown = has_top;
    // The link picture reads not linked when there is no link; otherwise it shows linking on or
    // off by the client's flag.
    m->link = Indicator{true, !linked ? kPictureNotLinked : linking ? kPictureLinkOn : kPictureLinkingOff};
    // Docking is hidden when there is no client top window, no link, or manual positioning is set;
    // a hidden indicator keeps its last picture, so only its visibility changes.
    if (!has_top || !linked || Client_Flag(ClientPref::PositionQuillexManually))
        m->docking = Indicator{false, m->docking.picture};
    else
        m->docking = Indicator{true, Client_Flag(ClientPref::AutomaticDocking) ? kPictureDockingOn : kPictureDockingOff};
    const Preferences& p = preferences();
    // Capitals and spacing show only while the client is linked with linking on and their own
    // preference is set; the picture then follows the client's flag.
    const bool active = linked && linking;
    if (p.auto_capitals && active)
        m->capitals = Indicator{true, Client_Flag(ClientPref::EnableCaps) ? kPictureCapitalsOn : kPictureCapitalsOff};
    else
        m->capitals = Indicator{false, m->capitals.picture};
    if (p.auto_spaces && active)
        m->spacing = Indicator{true, Client_Flag(ClientPref::EnableSpacing) ? kPictureSpacingOn : kPictureSpacingOff};
    else
        m->spacing = Indicator{false, m->spacing.picture};
    m->Refresh_View();
}

void Set_Mini_Active_Colour(bool active)
{
    if (TQXMiniForm* m = Mini_Form()) {
        m->strip_colour = active ? kMiniActiveColour : kMiniInactiveColour;
        m->Refresh_View();
    }
}

void Show_Mini_System_Menu()
{
    TQXMiniForm* m = Mini_Form();
    const plat::Hwnd main = engine_services().main_window;
    if (!m || !plat::is_window(main))
        return;
    // The strip cannot be restored, moved or sized like a window; minimise, full screen and close remain.
    const std::vector<MenuItem> items{
        {plat::SC_RESTORE, "&Restore", false},  {plat::SC_MOVE, "&Move", false},
        {plat::SC_SIZE, "&Size", false},        {plat::SC_MINIMIZE, "Mi&nimize", true},
        {plat::SC_MAXIMIZE, "Ma&ximize", true}, {0, "", true},
        {plat::SC_CLOSE, "&Close\tAlt+F4", true},
    };
    // The menu opens under the strip's left end, converted to screen coordinates; with no view
    // nothing is chosen and nothing is sent.
    const plat::Point at = plat::client_to_screen(m->Handle(), plat::Point{0, kMiniStripHeight});
    const plat::WParam chosen = m->View() ? m->View()->track_menu(items, at) : 0;
    // A chosen command goes to the main window as WM_COMMAND; 0 means no item was chosen.
    if (chosen)
        plat::send_message(main, plat::WM_COMMAND, chosen, 0);
}

GlossaryComboView* Current_Glossary_Combo()
{
    // The maxi form answers for every layout but the lower one; either form may be null before
    // creation or after Free_Layout_Forms.
    if (Layout_Value() == kLowerLayout)
        return Mini_Form();
    return Maxi_Form();
}

}  // namespace qx
