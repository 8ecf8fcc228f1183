/*
 * Makes the date and time texts by reading the local clock and the user's locale formats,
 * formatting into a std::string and copying it, terminator included, into one static 256-byte
 * buffer that every call overwrites. Any step that fails, or a text that does not fit, gives
 * nullptr rather than the buffer.
 */
#include "glossary_tools/date_texts.h"

#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"

#include <cstring>
#include <string>

namespace qx {

namespace {

constexpr std::size_t kDateBufferSize = 256;  // 255 characters and the terminator

char* date_buffer()
{
    static char buffer[kDateBufferSize];
    return buffer;
}

const char* into_buffer(bool made, const std::string& text)
{
    // A text of 255 characters fits with its terminator; one of 256 gives nullptr.
    if (!made || text.size() + 1 > kDateBufferSize)
        return nullptr;
    std::memcpy(date_buffer(), text.c_str(), text.size() + 1);
    return date_buffer();
}

const char* time_text(bool without_seconds)
{
    const plat::LocaleFormats& formats = plat::locale_formats();
    std::string text;
    const bool made = plat::format_time(formats, formats.time, plat::local_now(), without_seconds, text);
    return into_buffer(made, text);
}

const char* date_text(long long day_offset, bool long_form)
{
    const plat::LocaleFormats& formats = plat::locale_formats();
    plat::LocalDateTime day;
    std::string text;
    // A day outside the calendar's range fails in add_days, and the && then skips the formatting.
    const bool made = plat::add_days(plat::local_now(), day_offset, day) &&
                      plat::format_date(formats, long_form ? formats.long_date : formats.short_date, day, text);
    return into_buffer(made, text);
}

}  // namespace

const char* Short_Time_Text()
{
    return time_text(true);
}

const char* Long_Time_Text()
{
    return time_text(false);
}

const char* Short_Date_Text(long long day_offset)
{
    return date_text(day_offset, false);
}

const char* Long_Date_Text(long long day_offset)
{
    return date_text(day_offset, true);
}

}  // namespace qx
