#pragma once
// The mini and maxi windows: the two child forms of the main window, one for each layout, of which the layout
// shows exactly one over the main window's whole client area. The mini window (lower layout) is a 13-pixel
// caption strip with the program's indicators and buttons above a station panel for the advisory lists; the
// maxi window (full screen) is a 38-pixel tool bar with the glossary combo above a station panel for the
// editor and the lists.
//
// Contract:
// - Each form is a plain class with its state (which pictures show, the strip's colour, the combo's items)
//   and its handlers; a view (set with the factories below) draws it and calls the handlers. Without a view
//   (tests, a program without a screen) the forms work alone.
// - Both forms are windows of the layer, children of the main window; their station panels hold the stations
//   (stations.h). `Place_Layout_Form` gives a form its bounds (the main window's client area).
// - `program_services().glossary_combo` answers the combo of the form the current layout shows.
// - The commands the buttons give go to their routines, or through window_services() where another unit
//   fills them; an empty entry does nothing.
// - Main thread only.
#include "core/program_services.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

// The mini window's pictures, in the order of their bitmap resources 3, 4, 5, 6, 7, 11, 12, 13 and 14.
enum MiniPicture : int {
    kPictureLinkOn,
    kPictureNotLinked,
    kPictureLinkingOff,
    kPictureDockingOn,
    kPictureDockingOff,
    kPictureCapitalsOn,
    kPictureCapitalsOff,
    kPictureSpacingOn,
    kPictureSpacingOff,
};
constexpr int kMiniPictureResources[9] = {3, 4, 5, 6, 7, 11, 12, 13, 14};

constexpr plat::ColorRef kMiniActiveColour = 0xB34137;
constexpr plat::ColorRef kMiniInactiveColour = 0x800000;  // navy

// Where the strip's parts stand along its width (left edges, pixels from the strip's left). The icon, the title
// and the link and docking pictures keep their places at the left, the help, minimise, full-screen and close
// buttons stand at the right. The glossary combo (ending at 540, growing to the left for a long name) and the
// capitals, spacing and client-configuration pictures (at 545, 560 and 579) keep their places on a strip of
// `kMiniStripFullWidth` and more; on a narrower one, docked beside a narrow client, they move left together so
// that they end before the buttons, and the combo's room shrinks toward the title.
constexpr int kMiniTitleEnd = 133;
constexpr int kMiniStripFullWidth = 660;
constexpr int kMiniButtonWidth = 15;
constexpr int kMiniIndicatorWidth = 15;
constexpr int kMiniClientConfigWidth = 20;
constexpr int kMiniComboWidth = 100;
struct MiniStripPlaces {
    int combo_leftmost = 0;  // the combo grows no further left
    int combo_right = 0;     // and ends here
    int capitals = 0;
    int spacing = 0;
    int client_config = 0;
    int help = 0;
    int mini = 0;
    int maxi = 0;
    int close = 0;
    // The combo's left edge for a name `wanted` pixels wide (at least `kMiniComboWidth` where there is room).
    int combo_left(int wanted) const;
};
MiniStripPlaces Mini_Strip_Places(int width);

struct Indicator {
    bool shown = false;
    int picture = 0;
    bool operator==(const Indicator&) const = default;
};

// One item of a popup menu; command 0 is a separator.
struct MenuItem {
    plat::WParam command = 0;
    std::string caption;
    bool enabled = true;
};

class FormView {
public:
    virtual ~FormView() = default;
    // Draws the form's state again.
    virtual void refresh() = 0;
    // Shows a popup menu at the screen point and answers the chosen command (0: none).
    virtual plat::WParam track_menu(const std::vector<MenuItem>& items, plat::Point at) = 0;
};

class TQXMiniForm : public GlossaryComboView {
public:
    explicit TQXMiniForm(plat::Hwnd owner);
    ~TQXMiniForm() override;

    plat::Hwnd Handle() const { return handle_; }
    plat::Hwnd StationPanel() const { return station_panel_; }

    // What the view draws.
    bool client_config_shown = false;
    Indicator link;
    Indicator docking;
    Indicator capitals;
    Indicator spacing;
    plat::ColorRef strip_colour = kMiniInactiveColour;
    bool combo_visible = true;
    std::vector<std::string> combo_items;
    int combo_selected = -1;

    // GlossaryComboView.
    void set_visible(bool visible) override;
    bool has_window() const override { return handle_ != 0; }
    void set_items(const std::vector<std::string>& items, int selected) override;

    void Set_View(std::unique_ptr<FormView> view);
    FormView* View() const { return view_.get(); }
    void Refresh_View();

    // Handlers.
    void FormCreate();
    void SmallCaptionPanelMouseDown();
    void SmallCaptionPanelDblClick();
    void QXIconImageClick();
    void GlossaryComboBoxDropDown();
    void GlossaryComboBoxChange(int item_index);
    void GlossaryComboBoxCloseUp();
    void GlossaryComboBoxContextPopup(plat::Point combo_top_left);
    void CapitalizationIndicatorImageClick();
    void SpacingIndicatorImageClick();
    void ClientConfigImageClick();
    void HelpImageClick();
    void HelpImageMouseDown(bool right_button);
    void MiniImageClick();
    void MaxiImageClick();
    void CloseImageClick();
    // WM_SYSCHAR: true when handled (the space character).
    bool On_Sys_Char(char c);

private:
    plat::LResult window_proc(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

    plat::Hwnd handle_ = 0;
    plat::Hwnd station_panel_ = 0;
    std::unique_ptr<FormView> view_;
};

struct ToolButton {
    const char* name;
    int image;
    unsigned hint_id;  // 0: a separator
    int width;         // separators
    std::string hint;
    bool shown = true;
};

class TQXMaxiForm : public GlossaryComboView {
public:
    explicit TQXMaxiForm(plat::Hwnd owner);
    ~TQXMaxiForm() override;

    plat::Hwnd Handle() const { return handle_; }
    plat::Hwnd StationPanel() const { return station_panel_; }
    plat::Hwnd Editor_Window() const { return editor_; }

    std::vector<ToolButton> buttons;
    bool tool_bar_visible = true;
    // The main menu's bar at the top while it is attached (0: none); the tool bar stands below it.
    int menu_height = 0;
    std::vector<std::string> combo_items;
    int combo_selected = -1;

    void set_visible(bool) override {}
    bool has_window() const override { return handle_ != 0; }
    void set_items(const std::vector<std::string>& items, int selected) override;

    void Set_View(std::unique_ptr<FormView> view);
    FormView* View() const { return view_.get(); }
    void Refresh_View();
    // Shows or hides the tool bar; the station panel takes the room.
    void Set_Tool_Bar_Visible(bool visible);
    void Set_Menu_Height(int height);
    // The height above the station panel: the menu bar and the tool bar when shown.
    int Strip_Height() const;
    ToolButton* Button(const std::string& name);

    // Handlers.
    void FormCreate();
    // A button's click by its name ("FileNewButton", ...).
    void Button_Click(const std::string& name);
    void GlossaryComboBoxChange(int item_index);
    void GlossaryComboBoxCloseUp();

private:
    void lay_out();

    plat::Hwnd handle_ = 0;
    plat::Hwnd station_panel_ = 0;
    plat::Hwnd editor_ = 0;
    std::unique_ptr<FormView> view_;
};

using MiniViewFactory = std::function<std::unique_ptr<FormView>(TQXMiniForm&)>;
using MaxiViewFactory = std::function<std::unique_ptr<FormView>(TQXMaxiForm&)>;
void Set_Layout_Form_Views(MiniViewFactory mini, MaxiViewFactory maxi);

// Module routines.
void Create_Mini_Form(plat::Hwnd owner);
void Create_Maxi_Form(plat::Hwnd owner);
void Free_Layout_Forms();
TQXMiniForm* Mini_Form();
TQXMaxiForm* Maxi_Form();
void Show_Layout_Form(int layout, bool shown);
void Place_Layout_Form(int layout, const plat::Rect& bounds);
plat::Hwnd Station_Panel(int layout);
// The editor form's window the maxi window made (0: none).
plat::Hwnd Editor_Form_Window();
void Refresh_Mini_Indicators();
void Refresh_Maxi_Indicators();
void Set_Mini_Active_Colour(bool active);
void Show_Mini_System_Menu();
GlossaryComboView* Current_Glossary_Combo();

}  // namespace qx
