#pragma once
// The report preview's settings (Reporter.ini [BROWSER]): the report font, four font sizes and the table's
// character limit. The HTML writer makes its style block and table tag from them.
//
// Contract: the font-size and font keys read "0" or empty as their defaults (10, 10, 14, 10, "Tahoma");
// "MaxCharacters" reads "0", empty or missing as 100. A size that is no number reads as its default.
#include <string>

namespace qx {

struct PreviewSettings {
    int table_font_size = 10;
    int heading_font_size = 10;
    int title_font_size = 14;
    int footer_font_size = 10;
    std::string report_font = "Tahoma";
    int max_characters = 100;
};

PreviewSettings Read_Preview_Settings();
bool Write_Preview_Settings(const PreviewSettings& settings);

// The character limit an HTML export uses: the one the last preview took, or before any preview the stored one.
int Export_Width_Limit(int last_preview_limit_or_negative);

}  // namespace qx
