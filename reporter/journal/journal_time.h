#pragma once
// Moments of the Reporter: local date and time as seconds since 1 January 1970 (negative before), so periods
// and journal dates compare and step as plain numbers. Journal dates are whole days (midnight).
#include "platform/locale/locale_formats.h"

#include <string>

namespace qx {

using DateTime = long long;
constexpr long long kSecondsPerDay = 86400;

DateTime to_date_time(const plat::LocalDateTime& when);
plat::LocalDateTime to_local(DateTime when);

// Days since 1 January 1970 of the moment's date, and midnight of a day.
long long day_of(DateTime when);
inline DateTime midnight_of_day(long long day) { return day * kSecondsPerDay; }
inline DateTime date_part(DateTime when) { return midnight_of_day(day_of(when)); }

// Now, from the platform's clock (tests pin it).
DateTime now_date_time();

// The date in the user's short date format; the time of day (seconds since midnight) in the long time format.
std::string short_date_text(DateTime when);
std::string long_time_text(int seconds_of_day);

}  // namespace qx

namespace qx {

// The first and last journal dates (FindDateRange), which the All period and the clamping of periods read.
struct JournalSpan {
    DateTime first = 0;
    DateTime last = 0;
};

}  // namespace qx
