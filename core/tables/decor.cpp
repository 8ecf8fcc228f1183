/*
 * Keeps one shared record of the advisory look: colour records, row and header heights, and the
 * option page's sample colours. It derives fonts, row heights and contrasting text colours from
 * the preferences. Start-up fills the record through Init_Advisory_Colors and
 * Init_Advisory_Metrics, and the Apply_ routines then copy parts of it onto a given table. On the
 * option page, each sample-colour change rebuilds the advisory-rows and odd-rows records and
 * re-colours the sample table. Save_Advisory_Colors and Save_Advisory_Font write accepted values
 * back to the preferences, and the width bars store their positions in the preferences directly.
 */
#include "core/tables/decor.h"

#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/window.h"

#include <algorithm>

namespace qx {
namespace {

constexpr int kHeaderPoints = 8;
constexpr int kMinimumRowHeight = 12;
constexpr plat::ColorRef kBlack = 0x000000;
constexpr plat::ColorRef kWhite = 0xFFFFFF;
// A colour whose red, green and blue add up to at least this counts as light. For example,
// 200+200+100 = 500 is light and 100+100+100 = 300 is dark.
constexpr int kContrastSum = 450;

// The one DecorState of the program, built on first use as a function-local static, so every
// routine here and decor() see the same object.
DecorState& state()
{
    static DecorState s;
    return s;
}

// A table counts only when it exists and its window handle is non-zero; every Apply_ routine and
// the sample re-colouring go through this check.
bool usable(const Table* table) { return table && table->handle; }

// Ranges from 0 for black to 765 for white, and is compared with kContrastSum.
int component_sum(plat::ColorRef c)
{
    return static_cast<int>(plat::red_of(c) + plat::green_of(c) + plat::blue_of(c));
}

// Matches either spelling anywhere in the text, so the style "Bold Italic" counts for both "Bold"
// and "Italic", while "BOLD" matches neither because only the two given spellings are looked for.
bool has(const std::string& text, const char* a, const char* b)
{
    return text.find(a) != std::string::npos || text.find(b) != std::string::npos;
}

plat::LogFont make_font(const std::string& face, int points, int weight)
{
    plat::LogFont f;
    f.height = -Points_To_Pixels(points);
    f.weight = weight;
    f.set_face(face);
    return f;
}

// Pairs the row background and the highlight background each with black or white text, chosen by
// Contrast_Text_Color, so text stays readable on any colour the user picks.
ColorRecord row_record(plat::ColorRef background, plat::ColorRef highlight)
{
    return ColorRecord{background, Contrast_Text_Color(background), highlight, Contrast_Text_Color(highlight)};
}

// The sample colours into the shared records, then the sample table re-coloured with row 0 highlighted.
void sample_colors_changed()
{
    auto& d = state();
    d.advisory_rows = row_record(d.sample_advisory, d.sample_highlight);
    d.odd_rows = row_record(d.sample_odd, d.sample_highlight);
    if (usable(d.sample_table)) {
        Apply_Row_Colors(d.sample_table);
        d.sample_table->Highlight_Row(0);
    }
}

}  // namespace

// reset_decor replaces the whole record with a default one, which also drops the sample table
// pointer, the dialog handle and the layout callback.
DecorState& decor() { return state(); }
void reset_decor() { state() = DecorState{}; }

// Scales points to vertical screen pixels, 72 points to the inch; at 96 pixels per inch, 9 points
// gives 9*96/72 = 12 pixels.
int Points_To_Pixels(int points) { return plat::mul_div(points, plat::screen_pixels_per_inch_y(), 72); }

// The extra pixels added to a font's pixel height to make a row; for example, 10 points falls in
// the 9 to 11 band and gets 5.
int Row_Padding(int points)
{
    if (points <= 8)
        return 4;
    if (points <= 11)
        return 5;
    if (points <= 13)
        return 6;
    if (points == 14)
        return 7;
    if (points <= 16)
        return 8;
    return 9;
}

plat::ColorRef Contrast_Text_Color(plat::ColorRef colour)
{
    // For example, 0xFFFFFF sums to 765 and gets black text, while 0x000080 sums to 128 and gets
    // white text.
    return component_sum(colour) >= kContrastSum ? kBlack : kWhite;
}

void Init_Advisory_Colors()
{
    auto& d = state();
    const auto& p = preferences();
    // The header and table records are set to the same values DecorState starts with, so a reset
    // record and an initialised one agree on them.
    d.header_colors = ColorRecord{0xC8D0D4, 0x000000, 0xC8D0D4, 0x000000};
    d.table_colors = ColorRecord{0x000080, 0xE0FFFF, 0xE0FFFF, 0x000080};
    auto highlight = static_cast<plat::ColorRef>(p.highlight_color);
    // The preference colours are stored as int and cast to colour references; the highlight is
    // shared by both row records.
    d.advisory_rows = row_record(static_cast<plat::ColorRef>(p.advisory_color), highlight);
    d.odd_rows = row_record(static_cast<plat::ColorRef>(p.odd_row_color), highlight);
}

// For example, at 96 pixels per inch 9 points gives 12 + 5 = 17 pixels, and 6 points gives 8 + 4 =
// 12; kMinimumRowHeight is the floor.
void Set_Advisory_Row_Height(int size)
{
    auto& d = state();
    d.advisory_row_height = std::max(kMinimumRowHeight, Points_To_Pixels(size) + Row_Padding(size));
    // The layouts learn the new height only when a callback has been installed; without one, only
    // the stored value changes.
    if (d.layout_row_height)
        d.layout_row_height(d.advisory_row_height);
}

void Init_Advisory_Metrics()
{
    Set_Advisory_Row_Height(preferences().font_size);
    state().header_height = Points_To_Pixels(kHeaderPoints) + 3;
}

plat::LogFont Header_Font() { return make_font("Arial", kHeaderPoints, plat::FW_BOLD); }

plat::LogFont Number_Font()
{
    // The face compared is the first 12 characters: all of "Arial Narrow".
    const char* face = plat::font_family_exists("Arial Narrow") ? "Arial Narrow" : "Arial";
    return make_font(face, kHeaderPoints, plat::FW_MEDIUM);
}

plat::LogFont Advisory_Font()
{
    const auto& p = preferences();
    // At most 31 characters of the preferred face name are used; the weight and italic flag come
    // from words found in the style text.
    plat::LogFont f = make_font(p.font_name.substr(0, 31), p.font_size,
                                has(p.font_style, "Bold", "bold") ? plat::FW_BOLD : plat::FW_NORMAL);
    f.italic = has(p.font_style, "Italic", "italic") ? 1 : 0;
    return f;
}

void Apply_Header_Font(Table* table)
{
    if (!usable(table))
        return;
    table->Set_Header_Font(Header_Font());
    table->Set_Header_Option();
}

void Apply_Header_Height(Table* table)
{
    if (usable(table))
        table->Set_Header_Height(state().header_height);
}

void Apply_Header_Colors(Table* table)
{
    if (!usable(table))
        return;
    // Set_Row_Colors acts on the current selection, so the header is selected first to receive the
    // header record rather than a row.
    table->Select_Header();
    table->Set_Row_Colors(state().header_colors);
}

void Apply_Number_Font(Table* table)
{
    if (!usable(table))
        return;
    // Selects the row-number column, then gives it the number font and the header's colour record,
    // so numbers look like the header.
    table->Select_Column(static_cast<int>(plat::dtbl::kRowNumberColumn));
    table->Set_Number_Font(Number_Font());
    table->Set_Number_Colors(state().header_colors);
}

void Apply_Advisory_Font(Table* table)
{
    if (!usable(table))
        return;
    table->Set_Cell_Font(Advisory_Font());
    // The row height comes from the stored value set by Set_Advisory_Row_Height, not from the font
    // just applied.
    table->Set_Row_Height(state().advisory_row_height);
}

void Apply_Row_Colors(Table* table)
{
    if (usable(table))
        table->Set_Alternating_Row_Colors(state().advisory_rows, state().odd_rows);
}

void Apply_Table_Colors(Table* table)
{
    if (usable(table))
        table->Set_Table_Colors(state().table_colors);
}

// Tries all 27 combinations of 0, -20 and +20 on each component, in loop order. A candidate is
// kept only if every component stays within 0 to 255 and it falls on the same light or dark side
// as the input. The first 16 kept fill the array in order and the rest stay white. For example,
// 0xFAFAFA (250 each, light) keeps only the 8 mixes of 250 and 230, and the other 8 slots stay
// white.
std::array<plat::ColorRef, 16> Build_Custom_Colors(plat::ColorRef colour)
{
    std::array<plat::ColorRef, 16> out;
    out.fill(kWhite);
    const int r = static_cast<int>(plat::red_of(colour));
    const int g = static_cast<int>(plat::green_of(colour));
    const int b = static_cast<int>(plat::blue_of(colour));
    const bool light = r + g + b >= kContrastSum;
    const int steps[3] = {0, -20, 20};
    std::size_t kept = 0;
    for (int dr : steps)
        for (int dg : steps)
            for (int db : steps) {
                int nr = r + dr, ng = g + dg, nb = b + db;
                if (nr < 0 || nr > 255 || ng < 0 || ng > 255 || nb < 0 || nb > 255)
                    continue;
                // The unchanged colour is tried first and always passes, so slot 0 is always the
                // input colour itself.
                if ((nr + ng + nb >= kContrastSum) != light)
                    continue;
                if (kept < out.size())
                    out[kept++] = plat::rgb(unsigned(nr), unsigned(ng), unsigned(nb));
            }
    return out;
}

void Show_Color_Samples()
{
    auto& d = state();
    const auto& p = preferences();
    // Starts the samples from the saved preferences, so closing the page without saving leaves the
    // preferences as they were.
    d.sample_highlight = static_cast<plat::ColorRef>(p.highlight_color);
    d.sample_advisory = static_cast<plat::ColorRef>(p.advisory_color);
    d.sample_odd = static_cast<plat::ColorRef>(p.odd_row_color);
    sample_colors_changed();
}

void Set_Sample_Colors(plat::ColorRef highlight, plat::ColorRef advisory, plat::ColorRef odd)
{
    auto& d = state();
    d.sample_highlight = highlight;
    d.sample_advisory = advisory;
    d.sample_odd = odd;
    sample_colors_changed();
}

void Set_Sample_Highlight(plat::ColorRef colour)
{
    state().sample_highlight = colour;
    sample_colors_changed();
}

void Set_Sample_Advisory(plat::ColorRef colour)
{
    state().sample_advisory = colour;
    sample_colors_changed();
}

void Set_Sample_Odd_Row(plat::ColorRef colour)
{
    state().sample_odd = colour;
    sample_colors_changed();
}

// Makes both row kinds the same colour; Save_Advisory_Colors allows this because it only requires
// the highlight to differ.
void Odd_Row_Like_Advisory() { Set_Sample_Odd_Row(state().sample_advisory); }

void Default_Advisory_Colors() { Set_Sample_Colors(kDefaultHighlight, kDefaultAdvisory, kDefaultOddRow); }

bool Save_Advisory_Colors()
{
    auto& d = state();
    // The highlight must differ from both row colours, or a highlighted row could not be told
    // apart; the advisory and odd colours may be equal.
    if (d.sample_highlight != d.sample_advisory && d.sample_highlight != d.sample_odd) {
        auto& p = preferences();
        p.highlight_color = static_cast<int>(d.sample_highlight);
        p.advisory_color = static_cast<int>(d.sample_advisory);
        p.odd_row_color = static_cast<int>(d.sample_odd);
        Write_Advisory_Colors();
        return true;
    }
    // On refusal the preferences are left unchanged and the samples return to the defaults, which
    // pass this check because the default highlight differs from both default row colours.
    Decor_Message(kStrColorsCaption, kStrColorsMustDiffer);
    Default_Advisory_Colors();
    return false;
}

void Save_Advisory_Font(const std::string& name, const std::string& style, int size)
{
    auto& p = preferences();
    p.font_name = name.substr(0, 32);
    p.font_style = style.substr(0, 32);
    p.font_size = size;
    // The row height is recomputed before the font is written, so the layouts get the new height
    // even if writing is slow.
    Set_Advisory_Row_Height(size);
    Write_Advisory_Font();
}

namespace {

bool units_in_range(int units) { return units >= kUnitsMinimum && units <= kUnitsMaximum; }

int units_changed(int& preference, int position)
{
    // An out-of-range position is not stored; the stored value is returned, so the bar moves back.
    // For example, a position of 90 with a stored 40 answers 40.
    if (!units_in_range(position))
        return preference;
    preference = position;
    // Column 0 of the sample table shows the new width at once.
    if (usable(state().sample_table))
        state().sample_table->Set_Column_Width(0, position);
    return position;
}

}  // namespace

int Init_Word_Units_Bar()
{
    int units = preferences().word_units;
    // A stored value out of 20 to 80 opens the bar at 32; the preference itself is not corrected
    // here.
    return units_in_range(units) ? units : kUnitsFallback;
}

int Init_Phrase_Units_Bar()
{
    int units = preferences().phrase_units;
    return units_in_range(units) ? units : kUnitsFallback;
}

int Word_Units_Changed(int position)
{
    // While frozen, the position is passed back without being stored; only the word bar checks the
    // freeze.
    if (state().units_frozen)
        return position;
    return units_changed(preferences().word_units, position);
}

int Phrase_Units_Changed(int position) { return units_changed(preferences().phrase_units, position); }

void Decor_Freeze_Units() { state().units_frozen = true; }
void Decor_Unfreeze_Units() { state().units_frozen = false; }

int Decor_Message(unsigned caption_id, unsigned text_id)
{
    // The options dialog, when set, owns the box; the text id goes before the caption id in this
    // call.
    return Res_Message_Box(state().options_dialog, text_id, caption_id, plat::MB_ICONEXCLAMATION);
}

}  // namespace qx
