#pragma once
// Dates and times read back from the texts the formatter writes (locale_formats.h), as the user's machine
// writes them into journals and edits.
//
// Contract:
// - `parse_date` reads a date whose day, month and year stand in the order of `picture` (the order of their first
//   letters there). Numbers are separated by any run of characters other than letters and digits; a month
//   written as a name or abbreviation of `formats` (any case) counts as the month, a day name is passed over.
//   Where the picture names the month (MMM, MMMM) the text must name it too: a numeric month is no match.
//   Two numbers are day and month of the current year (plat::local_now()). A year of one or two digits lies
//   within the fifty years before and the fifty after the current year. The date must exist (1 to 9999). Only
//   the date fields of `out` are set; false (out untouched) for anything else.
// - `parse_time` reads hours, optional minutes and optional seconds separated by ':' (or the separator the time
//   picture uses), with an optional AM/PM designator (the locale's or "AM"/"PM", any case) before or after.
//   With a designator the hour runs 1 to 12, without one 0 to 23. Only the time fields of `out` are set.
#include "platform/locale/locale_formats.h"

#include <string_view>

namespace plat {

bool parse_date(const LocaleFormats& formats, const std::string& picture, std::string_view text, LocalDateTime& out);

bool parse_time(const LocaleFormats& formats, std::string_view text, LocalDateTime& out);

}  // namespace plat
