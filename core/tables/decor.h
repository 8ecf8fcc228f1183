#pragma once
// The advisory look (unit `Decor`): the colours, fonts, row heights and header metrics that every advisory
// table takes from the user's preferences, the rules for saving changed colours and fonts, and the colour
// records the option page's samples share with the advisory tables.
//
// Contract:
// - The state is one object (`decor()`), built at start by `Init_Advisory_Colors` and
//   `Init_Advisory_Metrics` from `preferences()`; `reset_decor()` gives a fresh one for tests.
// - Only start-up and the sample-colour operations change the advisory-rows and odd-rows records; the
//   advisory tables take them at their next `Apply_Row_Colors`.
// - Every `Apply_...` does nothing for a missing table (null or without a window).
// - Metrics use the layer's screen (96 pixels per inch): `Points_To_Pixels` is MulDiv(points, 96, 72).
// - The advisory row height is handed on to the layouts through `decor().layout_row_height`, when set.
// - Boxes go through the string table (`Decor_Message`), owned by the options dialog when one is set.
#include "core/tables/table.h"

#include <array>
#include <functional>
#include <string>

namespace qx {

// Text numbers of the colour check.
constexpr unsigned kStrColorsCaption = 582;
constexpr unsigned kStrColorsMustDiffer = 583;

constexpr plat::ColorRef kDefaultHighlight = 0x600000;
constexpr plat::ColorRef kDefaultAdvisory = 0xE0FFFF;
constexpr plat::ColorRef kDefaultOddRow = 0xE0FFFF;

// The colour dialog's custom colours when none are built.
constexpr std::array<plat::ColorRef, 16> kDefaultCustomColors{
    0x600000, 0x800000, 0x808040, 0xC1C100, 0xFFFFC1, 0xFFFFE0, 0xFFD8FF, 0xFFE0FF,
    0xE0FFFF, 0xC1FFFF, 0xAAFFFF, 0xC1FFC1, 0xE0FFE0, 0xF0FFF0, 0xF6FFF6, 0xFFF0FF};

struct DecorState {
    ColorRecord header_colors{0xC8D0D4, 0x000000, 0xC8D0D4, 0x000000};
    ColorRecord advisory_rows{};  // rows 1, 3, 5 (the second, fourth ... line)
    ColorRecord odd_rows{};       // rows 0, 2, 4 (the first, third ... line)
    ColorRecord table_colors{0x000080, 0xE0FFFF, 0xE0FFFF, 0x000080};
    int advisory_row_height = 12;
    int header_height = 0;

    // The option page's sample colours and the sample table they re-colour (when one is set).
    plat::ColorRef sample_highlight = kDefaultHighlight;
    plat::ColorRef sample_advisory = kDefaultAdvisory;
    plat::ColorRef sample_odd = kDefaultOddRow;
    Table* sample_table = nullptr;
    plat::Hwnd options_dialog = 0;
    bool units_frozen = false;  // while the options dialog loads, word-unit changes are ignored

    // The layouts keep the advisory row height (Set_Layout_Row_Height).
    std::function<void(int)> layout_row_height;
};

DecorState& decor();
void reset_decor();

// Start and metrics.
void Init_Advisory_Colors();
void Init_Advisory_Metrics();
int Points_To_Pixels(int points);
int Row_Padding(int points);
void Set_Advisory_Row_Height(int size);
plat::ColorRef Contrast_Text_Color(plat::ColorRef colour);

// Fonts.
plat::LogFont Header_Font();
plat::LogFont Number_Font();
plat::LogFont Advisory_Font();

// Applied to a table.
void Apply_Header_Font(Table* table);
void Apply_Header_Height(Table* table);
void Apply_Header_Colors(Table* table);
void Apply_Number_Font(Table* table);
void Apply_Advisory_Font(Table* table);
void Apply_Row_Colors(Table* table);
void Apply_Table_Colors(Table* table);

// Colours of the option page.
std::array<plat::ColorRef, 16> Build_Custom_Colors(plat::ColorRef colour);
void Show_Color_Samples();
void Set_Sample_Colors(plat::ColorRef highlight, plat::ColorRef advisory, plat::ColorRef odd);
void Set_Sample_Highlight(plat::ColorRef colour);
void Set_Sample_Advisory(plat::ColorRef colour);
void Set_Sample_Odd_Row(plat::ColorRef colour);
void Odd_Row_Like_Advisory();
void Default_Advisory_Colors();
bool Save_Advisory_Colors();
void Save_Advisory_Font(const std::string& name, const std::string& style, int size);

// Column-width bars of the option page (range 20 to 80). `Init_..._Units_Bar` gives the opening position;
// `..._Units_Changed` takes a new position and answers the position the bar shows afterwards.
constexpr int kUnitsMinimum = 20;
constexpr int kUnitsMaximum = 80;
constexpr int kUnitsFallback = 32;
int Init_Word_Units_Bar();
int Init_Phrase_Units_Bar();
int Word_Units_Changed(int position);
int Phrase_Units_Changed(int position);
void Decor_Freeze_Units();
void Decor_Unfreeze_Units();

int Decor_Message(unsigned caption_id, unsigned text_id);

}  // namespace qx
