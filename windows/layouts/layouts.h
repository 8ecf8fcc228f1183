#pragma once
// The two layouts of the main window: the lower (docked) strip beside the client that holds only the advisory
// lists, and the full-screen window with the menu, the tool bar, the editor and the lists. This unit keeps the
// layout value and the main window's geometry: its size limits, the height of the lower layout in whole
// advisory lines, the rectangles of both layouts and of five other windows in the [Layout] section of the main
// settings file, and the switch between the layouts.
//
// Contract:
// - `layout_state()` is the unit's one object; `reset_layouts()` gives a fresh one (tests). The layout value
//   is 0 (full screen) until the main window is first shown; only `Set_Lower_Layout` and `Set_Full_Screen`
//   change it (`Note_Layout_Value` is for a main window that runs without this unit's routines).
// - The active layout settings (alignment, order, visibilities, line counts) are the engine's (Active_Layout,
//   engine/client/context_changed.h); `Load_Layout_Defaults` and the line setters write them.
// - [Layout] values are whole numbers written with "%i"; a value that is missing or not a whole number reads
//   as its default. Rectangles that are too small or lie off the virtual screen are replaced, never reported.
// - Frame sizes are read from the live main window (window rectangle less client rectangle).
// - Every routine that needs the main window does nothing without one. Main thread only.
#include "platform/window/messages.h"
#include "windows/layouts/sizing_rules.h"

#include <string>

namespace qx {

constexpr int kNoMaximum = 99999;
constexpr int kMiniStripHeight = 13;
constexpr int kMaxiToolBarHeight = 38;
constexpr int kMinFullScreenClientWidth = 620;
constexpr int kMinLowerClientWidth = 365;
constexpr int kEditorMinWidth = 200;
constexpr int kEditorMinHeight = 200;
constexpr int kDefaultVerAdvisoryWidth = 200;
constexpr int kWordListMinWidth = 160;
constexpr const char* kLayoutSection = "Layout";

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutMetrics {
    int dialog_unit_x = 0;
    int dialog_unit_y = 0;
    int icon_x = 0;  // icon size plus 4
    int icon_y = 0;
    int vscroll = 0;
    int cx_min = 0;
    int cy_min = 0;
    int cy_caption = 0;
    int cy_menu = 0;
    int glossary_width = 0;  // default width of the glossary list in the horizontal row
    int row_height = 0;
    int header_height = 0;
    // The limits of the station that the current arrangement uses.
    int station_min_width = 0;
    int station_max_width = kNoMaximum;
    int station_min_height = 0;
    int station_max_height = kNoMaximum;
};

struct LayoutState {
    int layout = 0;
    LayoutRect lower;
    LayoutRect full;
    LayoutMetrics metrics;
    // The client served when the program last went full screen.
    plat::Hwnd remembered_top = 0;
    plat::Hwnd remembered_focus = 0;
    // True while a switch to full screen has placed the window but not yet arranged its stations: the limits
    // of the arrangement left behind do not hold then.
    bool switching = false;
};

LayoutState& layout_state();
void reset_layouts();

int Layout_Value();
void Note_Layout_Value(int layout);

// The switches and what they apply.
void Set_Lower_Layout();
void Set_Full_Screen();
void Set_Window_Frame();
void Load_Layout_Defaults();
void Apply_Line_Count_Change();
void Apply_Options_Change();
void Set_Hor_Lines(int n);
void Set_Ver_Word_Lines(int n);
void Set_Ver_Phrase_Lines(int n);
void Set_Ver_Glossary_Lines(int n);

// Metrics.
void Init_Layout_Metrics();
void Set_Layout_Row_Height(int pixels);

// Rectangles of the two layouts.
void Get_Layout_Rect(int layout, int& x, int& y, int& width, int& height);
void Save_Layout_Rect(int layout, int x, int y, int width, int height);
void Load_Layout_Rect(int layout);
void Clamp_Layout_Size(int layout, int& width, int& height);

// Size limits of the main window.
int Layout_Width_For(int layout, int station_width);
int Layout_Height_For(int layout, int station_height);
int Layout_Min_Width(int layout);
int Layout_Max_Width(int layout);
int Layout_Min_Height(int layout);
int Layout_Max_Height(int layout);
SizeLimits Layout_Limits(int layout);
int Frame_Width();
int Frame_Height();

// Advisory line geometry.
int Station_Height();
int Lines_Height(int n);
int Height_To_Lines(int pixels);
int Lines_For_Full_Screen_Height(int window_height);

// [Layout] values and the remembered rectangles of other windows.
void Read_Layout_Value(const std::string& key, int def, int& value);
void Write_Layout_Value(const std::string& key, int value);
void Read_Window_Rect(const char* const keys[4], int min_width, int min_height, int default_width,
                      int default_height, int& x, int& y, int& width, int& height);
void Read_Viewer_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y,
                      int& width, int& height);
void Read_Edit_Glo_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y,
                        int& width, int& height);
void Read_Edit_Move_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y,
                         int& width, int& height);
void Read_Edit_Includes_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y,
                             int& width, int& height);
void Read_Edit_Enrich_Rect(int min_width, int min_height, int default_width, int default_height, int& x, int& y,
                           int& width, int& height);
void Write_Viewer_Rect(int x, int y, int width, int height);
void Write_Edit_Glo_Rect(int x, int y, int width, int height);
void Write_Edit_Move_Rect(int x, int y, int width, int height);
void Write_Edit_Includes_Rect(int x, int y, int width, int height);
void Write_Edit_Enrich_Rect(int x, int y, int width, int height);
int Read_Word_Percent();
void Write_Word_Percent(int percent);
int Read_Glossary_Width();
void Write_Glossary_Width(int width);
int Read_Ver_Advisory_Width();
void Write_Ver_Advisory_Width(int width);
int Read_Viewer_Preview_Height();
void Write_Viewer_Preview_Height(int height);

// Monitors.
plat::Rect Virtual_Screen_Rect();
void Primary_Work_Area_Size(int& width, int& height);
void Main_Monitor_Work_Area(int& left, int& top, int& width, int& height);

}  // namespace qx
