/*
 * Converts between the platform's local date and time fields and seconds since 1 January 1970, and
 * formats dates and times of day in the user's locale formats.
 */
#include "reporter/journal/journal_time.h"

#include "platform/locale/local_clock.h"

namespace qx {

DateTime to_date_time(const plat::LocalDateTime& when)
{
    return plat::day_number(when.year, when.month, when.day) * kSecondsPerDay + when.hour * 3600LL +
           when.minute * 60LL + when.second;
}

plat::LocalDateTime to_local(DateTime when)
{
    const long long day = day_of(when);
    plat::LocalDateTime result = plat::date_of_day_number(day);
    // rest is always 0 to 86399 because day_of rounds down.
    const long long rest = when - day * kSecondsPerDay;
    result.hour = static_cast<int>(rest / 3600);
    result.minute = static_cast<int>(rest / 60 % 60);
    result.second = static_cast<int>(rest % 60);
    return result;
}

long long day_of(DateTime when)
{
    // Division truncates toward zero, so a negative remainder steps back one day: -1 second gives
    // day -1, not 0.
    long long day = when / kSecondsPerDay;
    if (when % kSecondsPerDay < 0)
        --day;
    return day;
}

DateTime now_date_time()
{
    return to_date_time(plat::local_now());
}

std::string short_date_text(DateTime when)
{
    std::string text;
    plat::format_date(plat::locale_formats(), plat::locale_formats().short_date, to_local(when), text);
    return text;
}

std::string long_time_text(int seconds_of_day)
{
    // Only the time fields are set; the date parts keep their defaults.
    plat::LocalDateTime when;
    when.hour = seconds_of_day / 3600;
    when.minute = seconds_of_day / 60 % 60;
    when.second = seconds_of_day % 60;
    std::string text;
    plat::format_time(plat::locale_formats(), plat::locale_formats().time, when, false, text);
    return text;
}

}  // namespace qx
