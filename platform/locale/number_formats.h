#pragma once
// Decimal numbers written and read with the user's separators (LocaleFormats::decimal_separator and
// thousands_separator). Amounts are whole numbers of a fixed unit (money in ten-thousandths, say), so no
// binary fraction ever enters a total or a bill.
//
// Contract:
// - `format_decimal` writes `value` units of 10^-scale with `decimals` decimals (0 to 9), rounding half away
//   from zero, a '-' before a value that is below zero after rounding, at least one integer digit, and the
//   thousands separator between groups of three integer digits when `grouped`.
// - `parse_decimal` reads an optional sign, digits with at most one decimal separator and, in the integer part,
//   thousands separators between digits; spaces around the text are allowed. The value is rounded half to even
//   to `scale` decimals. False (out untouched) for anything else or for a value whose units do not fit 64 bits.
#include "platform/locale/locale_formats.h"

#include <string>
#include <string_view>

namespace plat {

std::string format_decimal(const LocaleFormats& formats, __int128 value, int scale, int decimals, bool grouped);

bool parse_decimal(const LocaleFormats& formats, std::string_view text, int scale, long long& out);

// A whole decimal number (optional sign, digits, spaces around); false (out untouched) when it is not one or does
// not fit `out`.
bool parse_integer(std::string_view text, int& out);
bool parse_integer(std::string_view text, long long& out);

}  // namespace plat
