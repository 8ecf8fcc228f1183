#pragma once
// The few drawing facts the programs compute with: colour values, the font record, dialog units, the screen's
// pixels per inch, text widths in the default font, and which font families exist.
//
// Contract:
// - `ColorRef` is 0x00BBGGRR (the design's colour values are written that way).
// - `LogFont` is the font record the design hands around (height in pixels, negative for the character
//   height; weight 400 normal, 700 bold; face at most 31 characters).
// - The metrics are fixed, GUI-free values (so layouts and tests agree everywhere): 96 pixels per inch,
//   dialog base units 8 x 16, and the default font 8 pixels per character. The Qt backend may replace the
//   font-family lookup with the real font database.
// - `mul_div` rounds half away from zero and gives -1 for a zero divisor, as the design's MulDiv does.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

using ColorRef = std::uint32_t;

constexpr ColorRef rgb(unsigned r, unsigned g, unsigned b)
{
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr unsigned red_of(ColorRef c) { return c & 0xFF; }
constexpr unsigned green_of(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr unsigned blue_of(ColorRef c) { return (c >> 16) & 0xFF; }

constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_MEDIUM = 500;
constexpr std::int32_t FW_BOLD = 700;
constexpr std::uint8_t PROOF_QUALITY = 2;

struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = FW_NORMAL;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strike_out = 0;
    std::uint8_t char_set = 0;
    std::uint8_t out_precision = 0;
    std::uint8_t clip_precision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitch_and_family = 0;
    char face_name[32] = {};

    std::string face() const;
    // Copies at most 31 characters.
    void set_face(std::string_view name);
};

int mul_div(int number, int numerator, int denominator);

int screen_pixels_per_inch_y();    // LOGPIXELSY of the screen
int dialog_base_unit_x();          // horizontal dialog base unit in pixels
int dialog_base_unit_y();
int default_font_text_width(std::string_view text);  // GetTextExtentPoint32 with no font selected
int vertical_scroll_bar_width();   // SM_CXVSCROLL
int caption_height();              // SM_CYCAPTION
int border_height();               // SM_CYBORDER

bool font_family_exists(std::string_view family);
// The Qt backend installs the real lookup; nullptr goes back to "no family is known".
void set_font_family_lookup(std::function<bool(std::string_view)> lookup);

}  // namespace plat
