/*
 * Keeps the layout state: which of the two layouts shows, the screen metrics, and the rectangle
 * each layout last had, stored as values in the main ini file. The switches reset the main
 * window's frame, show the matching form and report the change to the client context code, and
 * stations and placement follow. Heights come from the active layout's line counts (Lines_Height,
 * Station_Height), and the size limits add the main window's frame and strip to the stations'
 * limits. Init_Layout_Metrics must run before the rectangles load, because their fallback test
 * uses those metrics.
 */
#include "windows/layouts/layouts.h"

#include "core/glossary/active_glossaries.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/decor.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/keys/key_hooks.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/system_metrics.h"
#include "platform/settings/profile.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"
#include "windows/layouts/docking.h"
#include "windows/layouts/layout_forms.h"
#include "windows/program/main_form.h"
#include "windows/layouts/stations.h"
#include "windows/program/window_services.h"

#include <algorithm>
#include <cstdio>

namespace qx {
namespace {

constexpr std::uint32_t kCaptionStyles = 0x00C10000;  // WS_CAPTION | WS_MAXIMIZEBOX
constexpr const char* kLowerCaption = "Quillex";

constexpr const char* kViewerKeys[4] = {"ViewerX", "ViewerY", "ViewerW", "ViewerH"};
constexpr const char* kEditGloKeys[4] = {"EditGloX", "EditGloY", "EditGloW", "EditGloH"};
constexpr const char* kEditMoveKeys[4] = {"EditMoveX", "EditMoveY", "EditMoveW", "EditMoveH"};
constexpr const char* kEditIncludesKeys[4] = {"EditIncludesX", "EditIncludesY", "EditIncludesW", "EditIncludesH"};
constexpr const char* kEditEnrichKeys[4] = {"EditEnrichX", "EditEnrichY", "EditEnrichW", "EditEnrichH"};
constexpr const char* kLowerKeys[4] = {"LowerLayoutX", "LowerLayoutY", "LowerLayoutW", "LowerLayoutH"};
constexpr const char* kFullKeys[4] = {"SALayoutX", "SALayoutY", "SALayoutW", "SALayoutH"};

plat::Hwnd main_window() { return engine_services().main_window; }
bool have_main() { return plat::is_window(main_window()); }
const std::string& main_ini() { return installation().Main_Ini; }

bool lower() { return layout_state().layout == kLowerLayout; }
// Alignments 3 and 4 count as vertical; each visible list then adds its own height with its own
// line count.
bool vertical(int alignment) { return alignment == 3 || alignment == 4; }

// A whole number: an optional sign and nothing but digits.
bool whole_number(const std::string& text, int& value)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    // Empty text, a lone sign, or more than nine digits is refused; nine digits stay below the
    // largest int, so stoi cannot overflow (999999999 passes, 1234567890 does not).
    if (i == text.size() || text.size() - i > 9)
        return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    value = std::stoi(text);
    return true;
}

bool in_rect(const plat::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Large enough, and both its top-left corner and its centre on the virtual screen.
bool visible_rect(int x, int y, int w, int h, int min_w, int min_h)
{
    const plat::Rect v = Virtual_Screen_Rect();
    // Both points are tested half-open against the virtual screen, so a window whose left edge
    // sits exactly on the screen's right edge fails.
    return w >= min_w && h >= min_h && in_rect(v, x, y) && in_rect(v, x + w / 2, y + h / 2);
}

void write_rect(const char* const keys[4], int x, int y, int w, int h)
{
    Write_Layout_Value(keys[0], x);
    Write_Layout_Value(keys[1], y);
    Write_Layout_Value(keys[2], w);
    Write_Layout_Value(keys[3], h);
}

int strip_height(int layout)
{
    if (layout == kLowerLayout)
        return kMiniStripHeight;
    const TQXMaxiForm* maxi = Maxi_Form();
    // The maxi strip is the attached menu bar plus the tool bar while the preference shows it; the
    // lower layout's strip has a fixed height.
    return (maxi ? maxi->menu_height : 0) + (preferences().toolbar_visible ? kMaxiToolBarHeight : 0);
}

plat::Hwnd editor_window()
{
    const auto& w = window_services().editor_window;
    const plat::Hwnd h = w ? w() : 0;
    // When there is no editor window service, or it answers 0, the main window stands in.
    return h ? h : main_window();
}

ActiveLayout active() { return Active_Layout(); }

void restore_main()
{
    const plat::Hwnd main = main_window();
    // Only a minimised or maximised main window is restored: through the main form while it is
    // alive, and directly otherwise.
    if (!plat::is_iconic(main) && !plat::is_zoomed(main))
        return;
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Show_Window(plat::SW_RESTORE);
    else
        plat::show_window(main, plat::SW_RESTORE);
}

void apply_limits()
{
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Apply_Size_Limits();
}

}  // namespace

LayoutState& layout_state()
{
    static LayoutState s;
    return s;
}

// Puts back the default state, including the layout, the remembered client windows and the
// metrics.
void reset_layouts() { layout_state() = LayoutState{}; }

int Layout_Value() { return layout_state().layout; }

void Note_Layout_Value(int layout)
{
    layout_state().layout = layout;
    Note_Layout(layout);
}

// ---- the switches ----

void Load_Layout_Defaults()
{
    Preferences& p = preferences();
    ActiveLayout a = Active_Layout();
    a.alignment = p.advisories_alignment;
    a.order = p.advisories_order;
    a.words_visible = p.words_visible;
    a.phrases_visible = p.phrases_visible;
    a.glossary_visible = p.glossary_visible;
    // Line counts are copied only for the orientation in use; the other orientation keeps the
    // values it had in the active layout.
    if (vertical(a.alignment)) {
        a.word_lines = p.word_lines;
        a.phrase_lines = p.phrase_lines;
        a.glossary_lines = p.glossary_lines;
    }
    else {
        a.horizontal_lines = p.horizontal_lines;
    }
    Set_Active_Layout(a);
}

void Set_Lower_Layout()
{
    if (!have_main())
        return;
    const plat::Hwnd main = main_window();
    Load_Layout_Defaults();
    restore_main();
    Note_Layout_Value(kLowerLayout);
    Show_Layout_Form(kFullScreenLayout, false);
    Show_Layout_Form(kLowerLayout, true);
    plat::set_focus(main);
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Set_Caption(kLowerCaption);
    call_service(window_services().show_main_menu, false);
    Set_Window_Frame();
    call_service(engine_services().reset_typing_state);
    apply_limits();
    LayoutState& s = layout_state();
    // A client top window remembered by Set_Full_Screen that still exists and isn't minimised gets
    // the context change, and the remaining steps below are skipped.
    if (plat::is_window(s.remembered_top) && !plat::is_iconic(s.remembered_top)) {
        Context_Changed(kReasonLowerLayout, s.remembered_top, s.remembered_focus);
        Return_Focus();
        return;
    }
    // With no usable client, the contexts are cleared and the strip is arranged and placed where
    // it stands.
    Clear_Client_Contexts();
    Arrange_Stations();
    Place_At_Current_Position();
    Refresh_Mini_Indicators();
    Refresh_Glossary_Views();
    Return_Focus();
}

void Set_Full_Screen()
{
    if (!have_main())
        return;
    restore_main();
    // The guard raises switching for the whole switch and lowers it on every way out; while it is
    // up, Layout_Limits answers a default SizeLimits.
    struct Switching {
        Switching() { layout_state().switching = true; }
        ~Switching() { layout_state().switching = false; }
    } switching;
    Note_Layout_Value(kFullScreenLayout);
    Show_Layout_Form(kLowerLayout, false);
    Show_Layout_Form(kFullScreenLayout, true);
    call_service(window_services().focus_editor);
    call_service(window_services().show_main_menu, true);
    Set_Window_Frame();
    call_service(engine_services().reset_typing_state);
    LayoutState& s = layout_state();
    // The client's top and focus windows are remembered before the context moves to the main
    // window and editor, so Set_Lower_Layout can return to them.
    s.remembered_top = Client_Top_Context().window;
    s.remembered_focus = Client_Focus_Context().window;
    Context_Changed(kReasonFullScreen, main_window(), editor_window());
    layout_state().switching = false;
    // Only now are the stations arranged for full screen: the lower layout's limits (a strip's height at most)
    // would cut the window down to them.
    apply_limits();
    Return_Focus();
}

void Set_Window_Frame()
{
    if (!have_main())
        return;
    const plat::Hwnd main = main_window();
    const bool low = lower();
    const std::uint32_t style = plat::window_style(main);
    // The lower layout drops the caption and maximise box, and full screen gets them back; only
    // the lower layout can stay on top, and only when the preference asks for it.
    plat::set_window_style(main, low ? (style & ~kCaptionStyles) : (style | kCaptionStyles));
    const bool on_top = low && preferences().qx_on_top;
    if (auto* form = main_form(); form && !form->Destroyed())
        form->Set_Frame(!low, on_top);
    // With SWP_FRAMECHANGED the style change takes effect without moving, sizing or activating the
    // window.
    plat::set_window_pos(main, 0, 0, 0, 0, 0,
                         plat::SWP_NOSIZE | plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE |
                             plat::SWP_FRAMECHANGED);
    int x = 0, y = 0, w = 0, h = 0;
    Get_Layout_Rect(layout_state().layout, x, y, w, h);
    // Then the window takes the layout's rectangle; for the lower layout the height is
    // Station_Height rather than a stored value.
    plat::set_window_pos(main, on_top ? plat::HWND_TOPMOST : plat::HWND_NOTOPMOST, x, y, w, h, plat::SWP_NOACTIVATE);
}

namespace {

void apply_change(int reason)
{
    if (!have_main())
        return;
    // In the lower layout, a linked client whose top window exists and isn't minimised gets the
    // context change; otherwise the strip is rearranged in place. Full screen always reports the
    // change with the main and editor windows.
    if (lower()) {
        const plat::Hwnd top = Client_Top_Context().window;
        if (plat::is_window(top) && !plat::is_iconic(top) && Client_Linked()) {
            Context_Changed(reason, top, Client_Focus_Context().window);
            return;
        }
        Arrange_Stations();
        Place_At_Current_Position();
        Refresh_Glossary_Views();
        return;
    }
    Context_Changed(reason, main_window(), editor_window());
}

}  // namespace

void Apply_Line_Count_Change() { apply_change(kReasonAdvisoryLines); }
void Apply_Options_Change() { apply_change(kReasonOptionsClosed); }

void Set_Hor_Lines(int n)
{
    ActiveLayout a = active();
    a.horizontal_lines = n;
    Set_Active_Layout(a);
    // Each of these setters changes one line count of the active layout and hands the same number
    // to the client's matching setting.
    Set_Client_Hor_Nb_Advisory_Lines(n);
}

void Set_Ver_Word_Lines(int n)
{
    ActiveLayout a = active();
    a.word_lines = n;
    Set_Active_Layout(a);
    Set_Client_Ver_Nb_Word_Advisory_Lines(n);
}

void Set_Ver_Phrase_Lines(int n)
{
    ActiveLayout a = active();
    a.phrase_lines = n;
    Set_Active_Layout(a);
    Set_Client_Ver_Nb_Phrase_Advisory_Lines(n);
}

void Set_Ver_Glossary_Lines(int n)
{
    ActiveLayout a = active();
    a.glossary_lines = n;
    Set_Active_Layout(a);
    Set_Client_Ver_Nb_Glossary_Advisory_Lines(n);
}

// ---- metrics ----

void Init_Layout_Metrics()
{
    LayoutMetrics& m = layout_state().metrics;
    m.dialog_unit_x = plat::dialog_base_unit_x();
    m.dialog_unit_y = plat::dialog_base_unit_y();
    m.icon_x = plat::get_system_metrics(plat::SM_CXICON) + 4;
    m.icon_y = plat::get_system_metrics(plat::SM_CYICON) + 4;
    m.vscroll = plat::get_system_metrics(plat::SM_CXVSCROLL);
    m.cx_min = plat::get_system_metrics(plat::SM_CXMIN);
    m.cy_min = plat::get_system_metrics(plat::SM_CYMIN);
    m.cy_caption = plat::get_system_metrics(plat::SM_CYCAPTION);
    m.cy_menu = plat::get_system_metrics(plat::SM_CYMENU);
    m.glossary_width = plat::get_system_metrics(plat::SM_CXMINTRACK);
    m.header_height = decor().header_height;
    // The rectangles load last, because their fallback test uses cx_min and cy_min, which are read
    // just above.
    Load_Layout_Rect(kLowerLayout);
    Load_Layout_Rect(kFullScreenLayout);
}

void Set_Layout_Row_Height(int pixels)
{
    layout_state().metrics.row_height = pixels;
    // The header height is read again from decor with each new row height.
    layout_state().metrics.header_height = decor().header_height;
}

// ---- rectangles ----

void Get_Layout_Rect(int layout, int& x, int& y, int& width, int& height)
{
    const LayoutState& s = layout_state();
    if (layout == kLowerLayout) {
        x = s.lower.x;
        y = s.lower.y;
        width = s.lower.width;
        // The lower layout's height is always derived from the active line counts rather than
        // taken from the stored rectangle; an unknown layout leaves the outputs as they were.
        height = Station_Height();
    }
    else if (layout == kFullScreenLayout) {
        x = s.full.x;
        y = s.full.y;
        width = s.full.width;
        height = s.full.height;
    }
}

void Save_Layout_Rect(int layout, int x, int y, int width, int height)
{
    LayoutState& s = layout_state();
    if (layout == kLowerLayout) {
        // The lower layout's left, top and width also go to the client's settings; its height does
        // not.
        Set_Client_Quillex_X(x);
        Set_Client_Quillex_Y(y);
        Set_Client_Quillex_W(width);
        s.lower = LayoutRect{x, y, width, height};
        write_rect(kLowerKeys, x, y, width, height);
    }
    else if (layout == kFullScreenLayout) {
        s.full = LayoutRect{x, y, width, height};
        write_rect(kFullKeys, x, y, width, height);
    }
}

void Load_Layout_Rect(int layout)
{
    if (layout != kLowerLayout && layout != kFullScreenLayout)
        return;
    const LayoutMetrics& m = layout_state().metrics;
    const char* const* keys = layout == kLowerLayout ? kLowerKeys : kFullKeys;
    LayoutRect r;
    Read_Layout_Value(keys[0], 0, r.x);
    Read_Layout_Value(keys[1], 0, r.y);
    // A layout never stored (a new user's first start) has no size of its own: read as none, it takes the
    // replacement below (the work area, or the strip at its bottom) rather than the smallest window there is.
    Read_Layout_Value(keys[2], 0, r.width);
    Read_Layout_Value(keys[3], 0, r.height);
    // A stored rectangle smaller than the system minimum, or with its corner or centre off the
    // virtual screen, is replaced; if the work area can't be read, its size stays 0.
    if (!visible_rect(r.x, r.y, r.width, r.height, m.cx_min, m.cy_min)) {
        int work_w = 0, work_h = 0;
        Primary_Work_Area_Size(work_w, work_h);
        // For example, a work area of 1920 by 1040 and a station height of 100 give the lower
        // layout 0, 940, 1920, 100.
        if (layout == kLowerLayout)
            r = LayoutRect{0, work_h - Station_Height(), work_w, Station_Height()};
        else
            r = LayoutRect{0, 0, work_w, work_h};
    }
    (layout == kLowerLayout ? layout_state().lower : layout_state().full) = r;
}

void Clamp_Layout_Size(int layout, int& width, int& height)
{
    // The minimum is applied first and the maximum last, so when the minimum exceeds the maximum,
    // the maximum wins.
    width = std::min(std::max(width, Layout_Min_Width(layout)), Layout_Max_Width(layout));
    height = std::min(std::max(height, Layout_Min_Height(layout)), Layout_Max_Height(layout));
}

// ---- limits ----

int Frame_Width()
{
    if (!have_main())
        return 0;
    // Window width minus client width gives both side borders together; it is 0 before the main
    // window exists.
    return plat::window_rect(main_window()).width() - plat::client_rect(main_window()).width();
}

int Frame_Height()
{
    if (!have_main())
        return 0;
    return plat::window_rect(main_window()).height() - plat::client_rect(main_window()).height();
}

int Layout_Width_For(int layout, int station_width)
{
    const int minimum = layout == kLowerLayout ? kMinLowerClientWidth : kMinFullScreenClientWidth;
    // The station width counts as at least the layout's minimum client width, and then the frame
    // is added.
    return Frame_Width() + std::max(minimum, station_width);
}

int Layout_Height_For(int layout, int station_height)
{
    // The height adds the frame, then the layout's strip (fixed for the lower layout, menu plus
    // tool bar for full screen), then the stations.
    return Frame_Height() + strip_height(layout) + station_height;
}

int Layout_Min_Width(int layout) { return Layout_Width_For(layout, layout_state().metrics.station_min_width); }
int Layout_Max_Width(int layout) { return Layout_Width_For(layout, layout_state().metrics.station_max_width); }
int Layout_Min_Height(int layout) { return Layout_Height_For(layout, layout_state().metrics.station_min_height); }
int Layout_Max_Height(int layout) { return Layout_Height_For(layout, layout_state().metrics.station_max_height); }

SizeLimits Layout_Limits(int layout)
{
    // While Set_Full_Screen is switching, a default SizeLimits is answered in place of the
    // layout's limits.
    if (layout_state().switching)
        return SizeLimits{};
    return SizeLimits{Layout_Min_Width(layout), Layout_Max_Width(layout), Layout_Min_Height(layout),
                      Layout_Max_Height(layout)};
}

// ---- line geometry ----

int Lines_Height(int n)
{
    const LayoutMetrics& m = layout_state().metrics;
    // Each list adds a header and one pixel to its rows: three lines with row 16 and header 20
    // give 69.
    return n * m.row_height + m.header_height + 1;
}

int Height_To_Lines(int pixels)
{
    const LayoutMetrics& m = layout_state().metrics;
    // Before the metrics there is no row to count.
    if (m.row_height <= 0)
        return 1;
    // For example, 100 pixels with header 20 and row 16 give 5 lines; the result always stays
    // between 1 and 20.
    return std::clamp((pixels - m.header_height) / m.row_height, 1, 20);
}

int Station_Height()
{
    const ActiveLayout a = active();
    int advisories = 0;
    if (vertical(a.alignment)) {
        if (a.words_visible)
            advisories += Lines_Height(a.word_lines);
        if (a.phrases_visible)
            advisories += Lines_Height(a.phrase_lines);
        if (a.glossary_visible)
            advisories += Lines_Height(a.glossary_lines);
    }
    else if (a.words_visible || a.phrases_visible || a.glossary_visible) {
        advisories = Lines_Height(a.horizontal_lines);
    }
    // A horizontal alignment shares one line count, so all visible lists add a single
    // Lines_Height, and with none visible they add nothing; the frame and strip come on top.
    return Frame_Height() + kMiniStripHeight + advisories;
}

int Lines_For_Full_Screen_Height(int window_height)
{
    const LayoutMetrics& m = layout_state().metrics;
    const ActiveLayout a = active();
    const TQXMaxiForm* maxi = Maxi_Form();
    // Starts from the window height less the frame, the tool bar and the attached menu bar.
    int h = window_height - Frame_Height() - kMaxiToolBarHeight - (maxi ? maxi->menu_height : 0);
    if (vertical(a.alignment)) {
        if (a.words_visible)
            h -= m.header_height;
        if (a.phrases_visible)
            h -= m.header_height;
    }
    else {
        // Horizontally, the editor keeps its minimum height plus one header; the rest divided by
        // the row height gives the line count, which is 0 before the metrics exist.
        h -= kEditorMinHeight + m.header_height;
    }
    return m.row_height > 0 ? h / m.row_height : 0;
}

// ---- [Layout] values ----

void Read_Layout_Value(const std::string& key, int def, int& value)
{
    // A missing key reads as the sentinel, which is never a whole number, so it falls back to def
    // like any unreadable value.
    const std::string text = plat::get_profile_string(main_ini(), kLayoutSection, key, "###");
    if (!whole_number(text, value))
        value = def;
}

void Write_Layout_Value(const std::string& key, int value)
{
    char text[16];
    // Sixteen characters hold any int in decimal form with its sign.
    std::snprintf(text, sizeof text, "%i", value);
    plat::write_profile_string(main_ini(), kLayoutSection, key, text);
}

void Read_Window_Rect(const char* const keys[4], int min_width, int min_height, int default_width,
                      int default_height, int& x, int& y, int& width, int& height)
{
    Read_Layout_Value(keys[0], 0, x);
    Read_Layout_Value(keys[1], 0, y);
    Read_Layout_Value(keys[2], 0, width);
    Read_Layout_Value(keys[3], 0, height);
    if (visible_rect(x, y, width, height, min_width, min_height))
        return;
    int work_w = 0, work_h = 0;
    Primary_Work_Area_Size(work_w, work_h);
    width = default_width;
    height = default_height;
    // A refused rectangle takes the default size centred in the primary work area: 600 by 400 in
    // 1920 by 1040 lands at 660, 320.
    x = (work_w - width) / 2;
    y = (work_h - height) / 2;
}

// Defines Read_<name>_Rect and Write_<name>_Rect for one window over its four keys.
#define QX_WINDOW_RECT(name, keys)                                                                               \
    void Read_##name##_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y, \
                            int& width, int& height)                                                              \
    {                                                                                                             \
        Read_Window_Rect(keys, min_width, min_height, default_width, default_height, x, y, width, height);        \
    }                                                                                                             \
    void Write_##name##_Rect(int x, int y, int width, int height) { write_rect(keys, x, y, width, height); }

QX_WINDOW_RECT(Viewer, kViewerKeys)
QX_WINDOW_RECT(Edit_Glo, kEditGloKeys)
QX_WINDOW_RECT(Edit_Move, kEditMoveKeys)
QX_WINDOW_RECT(Edit_Includes, kEditIncludesKeys)
QX_WINDOW_RECT(Edit_Enrich, kEditEnrichKeys)
#undef QX_WINDOW_RECT

int Read_Word_Percent()
{
    int v = 0;
    // Each stored width or percent has a default when it is missing: 40 here, and the minimum
    // track width for the glossary width.
    Read_Layout_Value("Horizontal Advisories word percent", 40, v);
    return v;
}
void Write_Word_Percent(int percent) { Write_Layout_Value("Horizontal Advisories word percent", percent); }

int Read_Glossary_Width()
{
    int v = 0;
    Read_Layout_Value("Horizontal Advisories glossary width", plat::get_system_metrics(plat::SM_CXMINTRACK), v);
    return v;
}
void Write_Glossary_Width(int width) { Write_Layout_Value("Horizontal Advisories glossary width", width); }

int Read_Ver_Advisory_Width()
{
    int v = 0;
    Read_Layout_Value("Vertical Advisories width", kDefaultVerAdvisoryWidth, v);
    return v;
}
void Write_Ver_Advisory_Width(int width) { Write_Layout_Value("Vertical Advisories width", width); }

int Read_Viewer_Preview_Height()
{
    int v = 0;
    Read_Layout_Value("Viewer Preview height", 30, v);
    return v;
}
void Write_Viewer_Preview_Height(int height) { Write_Layout_Value("Viewer Preview height", height); }

// ---- monitors ----

plat::Rect Virtual_Screen_Rect()
{
    const int x = plat::get_system_metrics(plat::SM_XVIRTUALSCREEN);
    const int y = plat::get_system_metrics(plat::SM_YVIRTUALSCREEN);
    // The virtual screen's origin can be negative when a monitor lies left of or above the primary
    // one.
    return plat::Rect{x, y, x + plat::get_system_metrics(plat::SM_CXVIRTUALSCREEN),
                      y + plat::get_system_metrics(plat::SM_CYVIRTUALSCREEN)};
}

void Primary_Work_Area_Size(int& width, int& height)
{
    plat::MonitorInfo info;
    // The point 0,0 lies on the primary monitor; when the monitor info can't be read, the outputs
    // keep their values.
    if (!plat::get_monitor_info(plat::monitor_from_point(plat::Point{0, 0}, plat::MONITOR_DEFAULTTOPRIMARY), info))
        return;
    width = info.work.width();
    height = info.work.height();
}

void Main_Monitor_Work_Area(int& left, int& top, int& width, int& height)
{
    plat::MonitorInfo info;
    // Uses the main window's monitor, or the primary one when the window is on none; failing info
    // leaves the outputs unchanged.
    if (!plat::get_monitor_info(plat::monitor_from_window(main_window(), plat::MONITOR_DEFAULTTOPRIMARY), info))
        return;
    left = info.work.left;
    top = info.work.top;
    width = info.work.width();
    height = info.work.height();
}

}  // namespace qx
