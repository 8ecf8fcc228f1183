#pragma once
// The user's date, time and currency formats. The programs read them from the desktop at start
// (platform/qt/locale_from_qt.h); tests pin them with set_locale_formats, so no result depends on the machine.
//
// Date pictures: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name), y yy yyyy (year),
// g gg (era); time pictures: h hh (12-hour), H HH (24-hour), m mm, s ss, t tt (AM/PM). Text in single
// quotes is literal ('' is one quote); any other character is copied.
#include <array>
#include <string>

namespace plat {

struct LocaleFormats {
    std::string short_date = "M/d/yyyy";
    std::string long_date = "dddd, MMMM d, yyyy";
    std::string time = "h:mm:ss tt";
    std::string am = "AM";
    std::string pm = "PM";
    std::array<std::string, 12> month_names = {"January", "February", "March", "April", "May", "June", "July",
                                               "August", "September", "October", "November", "December"};
    std::array<std::string, 12> month_abbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Sunday first.
    std::array<std::string, 7> day_names = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> day_abbreviations = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string currency_symbol = "$";
    int currency_digits = 2;
    // Numbers: the mark before the decimals and the one between groups of three digits.
    char decimal_separator = '.';
    char thousands_separator = ',';
    // Where the currency symbol and the sign go around an amount (platform/locale/currency_format.h):
    // "$1.1" and "($1.1)" by default, as the United States write them.
    int currency_positive_layout = 0;
    int currency_negative_layout = 0;
};

// The formats in force; the defaults above until set.
const LocaleFormats& locale_formats();
void set_locale_formats(const LocaleFormats& formats);
void reset_locale_formats();

// A date and time of the local calendar.
struct LocalDateTime {
    int year = 1601;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The calendar: days since 1 January 1970 (negative before), and back; the day of the week (0 Sunday).
long long day_number(int year, int month, int day);
LocalDateTime date_of_day_number(long long days);
int day_of_week(const LocalDateTime& when);
int days_in_month(int year, int month);
bool is_leap_year(int year);

// Dates that can be formatted run from 1 January 1601 to 31 December 30827.
bool is_formattable_date(const LocalDateTime& when);

// `when` moved by a number of days; false when the result leaves the formattable range.
bool add_days(const LocalDateTime& when, long long days, LocalDateTime& result);

// The date or time of `when` written after a picture. False for a date outside the formattable range.
bool format_date(const LocaleFormats& formats, const std::string& picture, const LocalDateTime& when,
                 std::string& out);
// Without seconds, the seconds and the separator before them are left out ("h:mm:ss tt" gives "1:05 PM").
bool format_time(const LocaleFormats& formats, const std::string& picture, const LocalDateTime& when,
                 bool without_seconds, std::string& out);

}  // namespace plat
