/*
 * Reads and writes the [BROWSER] section of Reporter.ini as PreviewSettings. Reading starts from
 * the struct's defaults and replaces only the values that read as usable. Export_Width_Limit
 * chooses the character limit an export uses.
 */
#include "reporter/report/preview_settings.h"

#include "core/install/environment.h"
#include "platform/locale/number_formats.h"
#include "platform/settings/profile.h"

namespace qx {

namespace {

constexpr const char* kBrowser = "BROWSER";

int read_size(const char* key, int fallback)
{
    // A missing key reads as "0" and then falls back to the default, just as an explicit 0 does.
    const std::string text = plat::get_profile_string(installation().Reporter_Ini, kBrowser, key, "0");
    int value = 0;
    // Text that is no number, zero and negative values all keep the default: "abc" or "-3" for
    // TableFontSize leaves 10.
    if (!plat::parse_integer(text, value) || value <= 0)
        return fallback;
    return value;
}

}  // namespace

PreviewSettings Read_Preview_Settings()
{
    PreviewSettings settings;
    settings.table_font_size = read_size("TableFontSize", settings.table_font_size);
    settings.heading_font_size = read_size("HeadingFontSize", settings.heading_font_size);
    settings.title_font_size = read_size("TitleFontSize", settings.title_font_size);
    settings.footer_font_size = read_size("FooterFontSize", settings.footer_font_size);
    const std::string font = plat::get_profile_string(installation().Reporter_Ini, kBrowser, "ReportFont", "0");
    // A font of "0" or an empty one keeps Tahoma.
    if (!font.empty() && font != "0")
        settings.report_font = font;
    const std::string limit = plat::get_profile_string(installation().Reporter_Ini, kBrowser, "MaxCharacters", "100");
    int value = 0;
    // Any parsed number other than 0 replaces 100; a missing key reads as "100".
    if (plat::parse_integer(limit, value) && value != 0)
        settings.max_characters = value;
    return settings;
}

bool Write_Preview_Settings(const PreviewSettings& s)
{
    const std::string& file = installation().Reporter_Ini;
    // Each write is called before `&& ok`, so a failed key does not skip the keys after it; the
    // result is true only when all six writes succeeded.
    bool ok = plat::write_profile_string(file, kBrowser, "TableFontSize", std::to_string(s.table_font_size));
    ok = plat::write_profile_string(file, kBrowser, "HeadingFontSize", std::to_string(s.heading_font_size)) && ok;
    ok = plat::write_profile_string(file, kBrowser, "TitleFontSize", std::to_string(s.title_font_size)) && ok;
    ok = plat::write_profile_string(file, kBrowser, "FooterFontSize", std::to_string(s.footer_font_size)) && ok;
    ok = plat::write_profile_string(file, kBrowser, "ReportFont", s.report_font) && ok;
    ok = plat::write_profile_string(file, kBrowser, "MaxCharacters", std::to_string(s.max_characters)) && ok;
    return ok;
}

int Export_Width_Limit(int last_preview_limit_or_negative)
{
    // Before any preview the stored limit counts, not 0, which would cut every text column of the export.
    if (last_preview_limit_or_negative >= 0)
        return last_preview_limit_or_negative;
    // The settings are read again here, so a limit saved after startup is the one that counts.
    return Read_Preview_Settings().max_characters;
}

}  // namespace qx
