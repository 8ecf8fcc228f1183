/*
 * Keeps the process's locale formats, does calendar arithmetic on day numbers, and writes dates
 * and times from pictures. split_picture first cuts a picture into runs of one field letter and
 * merged literal text. format_date and format_time then write each run from the date, the day of
 * the week and the locale's names. Date arithmetic goes through days_from_civil and
 * civil_from_days, which convert between a date and days since 1 January 1970.
 */
#include "platform/locale/locale_formats.h"

#include <string_view>
#include <utility>
#include <vector>

namespace plat {

namespace {

LocaleFormats& current_formats()
{
    static LocaleFormats formats;
    return formats;
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
long long days_from_civil(long long y, int m, int d)
{
    // The year is counted from March so that the leap day falls at its end, and eras are 400-year
    // cycles of 146097 days. Tracing 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4 * 146097 + 135080 = 719468. Subtracting 719468 therefore makes that date day 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(long long z, long long& y, int& m, int& d)
{
    z += 719468;
    // The inverse of days_from_civil. Negative counts round the era down, so dates before the era
    // base still come out right.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

std::string number(int value, int min_digits)
{
    std::string digits = std::to_string(value);
    // Pads with leading zeros up to min_digits, so number(5, 2) is "05"; a longer value is never
    // cut.
    if (static_cast<int>(digits.size()) < min_digits)
        digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
    return digits;
}

// One element of a picture: a run of one field letter, or literal text (quotes already removed).
struct PictureItem {
    char letter = 0;  // 0 for literal text
    int count = 0;
    std::string text;
};

std::vector<PictureItem> split_picture(std::string_view picture, std::string_view field_letters)
{
    std::vector<PictureItem> items;
    // Returns the last item's text when that item is literal and otherwise starts a new one, so
    // adjacent literal characters and quoted parts merge into one item.
    auto literal = [&items]() -> std::string& {
        if (items.empty() || items.back().letter != 0)
            items.push_back({});
        return items.back().text;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            ++i;
            std::string& text = literal();
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    // Inside quotes, a doubled quote writes one quote. An unterminated quote takes
                    // the rest of the picture as text.
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += picture[i++];
            }
        } else if (field_letters.find(c) != std::string_view::npos) {
            // Example: "MMM" becomes one item with letter 'M' and count 3.
            std::size_t run = i;
            while (run < picture.size() && picture[run] == c)
                ++run;
            items.push_back({c, static_cast<int>(run - i), {}});
            i = run;
        } else {
            literal() += c;
            ++i;
        }
    }
    return items;
}

}  // namespace

bool is_leap_year(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int days_in_month(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    // A month outside 1 to 12 gives 0 days, which fails any day check against it.
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

int day_of_week(const LocalDateTime& when)  // 0 Sunday
{
    const long long days = days_from_civil(when.year, when.month, when.day);
    // The % can be negative before 1970, hence the + 7; day 0 was a Thursday, 4. Example: 4
    // January 1970 is day 3, and (3 + 7 + 4) % 7 = 0, Sunday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1 January 1970 was a Thursday
}

long long day_number(int year, int month, int day)
{
    return days_from_civil(year, month, day);
}

LocalDateTime date_of_day_number(long long days)
{
    LocalDateTime result;
    long long year = 0;
    civil_from_days(days, year, result.month, result.day);
    result.year = static_cast<int>(year);
    return result;
}

const LocaleFormats& locale_formats()
{
    return current_formats();
}

void set_locale_formats(const LocaleFormats& formats)
{
    current_formats() = formats;
}

void reset_locale_formats()
{
    current_formats() = LocaleFormats{};
}

bool is_formattable_date(const LocalDateTime& when)
{
    return when.year >= 1601 && when.year <= 30827 && when.month >= 1 && when.month <= 12 && when.day >= 1 &&
           when.day <= days_in_month(when.year, when.month);
}

bool add_days(const LocalDateTime& when, long long days, LocalDateTime& result)
{
    if (!is_formattable_date(when))
        return false;
    // Far beyond the formattable range either way; keeps the sum below from overflowing.
    constexpr long long kLimit = 20000000;
    if (days > kLimit || days < -kLimit)
        return false;
    long long year = 0;
    // Copying when first carries its time fields over into the result.
    result = when;
    civil_from_days(days_from_civil(when.year, when.month, when.day) + days, year, result.month, result.day);
    if (year < 1601 || year > 30827)
        return false;
    result.year = static_cast<int>(year);
    return true;
}

bool format_date(const LocaleFormats& formats, const std::string& picture, const LocalDateTime& when,
                 std::string& out)
{
    out.clear();
    if (!is_formattable_date(when))
        return false;
    for (const PictureItem& item : split_picture(picture, "dMyg")) {
        switch (item.letter) {
        case 'd':
            // Example for the 5th: d gives "5" and dd "05"; ddd gives the day abbreviation, and
            // dddd or longer the full day name.
            if (item.count <= 2)
                out += number(when.day, item.count);
            else if (item.count == 3)
                out += formats.day_abbreviations[day_of_week(when)];
            else
                out += formats.day_names[day_of_week(when)];
            break;
        case 'M':
            if (item.count <= 2)
                out += number(when.month, item.count);
            else if (item.count == 3)
                out += formats.month_abbreviations[when.month - 1];
            else
                out += formats.month_names[when.month - 1];
            break;
        case 'y':
            // For 2026, yy gives "26"; for 2005, y gives "5". Three or more letters write the full
            // year.
            if (item.count <= 2)
                out += number(when.year % 100, item.count);
            else
                out += number(when.year, 1);
            break;
        case 'g':
            // Every g run writes the same era text, whatever its length.
            out += "A.D.";
            break;
        default:
            out += item.text;
            break;
        }
    }
    return true;
}

bool format_time(const LocaleFormats& formats, const std::string& picture, const LocalDateTime& when,
                 bool without_seconds, std::string& out)
{
    out.clear();
    std::vector<PictureItem> items;
    for (PictureItem& item : split_picture(picture, "hHmst")) {
        // The literal removed is the one just before the seconds. With "h:mm:ss tt", the ":"
        // before ss goes but the " " before tt stays.
        if (without_seconds && item.letter == 's') {
            // Leave out the seconds with the separator that leads to them.
            if (!items.empty() && items.back().letter == 0)
                items.pop_back();
            continue;
        }
        items.push_back(std::move(item));
    }
    // Hours 0 and 12 both show as 12 on the 12-hour clock, and 13 shows as 1.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    const std::string& designator = when.hour < 12 ? formats.am : formats.pm;
    for (const PictureItem& item : items) {
        // Any run of two or more letters pads to two digits.
        const int digits = item.count >= 2 ? 2 : 1;
        switch (item.letter) {
        case 'h': out += number(hour12, digits); break;
        case 'H': out += number(when.hour, digits); break;
        case 'm': out += number(when.minute, digits); break;
        case 's': out += number(when.second, digits); break;
        // A single t writes only the first character of the designator, "P" for "PM".
        case 't': out += item.count == 1 ? designator.substr(0, 1) : designator; break;
        default: out += item.text; break;
        }
    }
    return true;
}

}  // namespace plat
