/*
 * Gives the local date and time from the system clock, or the moment pinned for tests. The pin is
 * one function-local static that all three functions share, and an empty optional means the system
 * clock.
 */
#include "platform/locale/local_clock.h"

#include <ctime>
#include <optional>

namespace plat {

namespace {

std::optional<LocalDateTime>& pinned_moment()
{
    static std::optional<LocalDateTime> moment;
    return moment;
}

}  // namespace

LocalDateTime local_now()
{
    if (pinned_moment())
        return *pinned_moment();
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r is the POSIX reentrant form, so it fills parts without a shared std::tm buffer.
    localtime_r(&now, &parts);
    LocalDateTime result;
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // a leap second reads as the one before it
    return result;
}

void set_local_now(const LocalDateTime& moment)
{
    pinned_moment() = moment;
}

void clear_local_now()
{
    pinned_moment().reset();
}

}  // namespace plat
