#pragma once
// Money in the user's currency format: the symbol and the sign placed as the locale's positive and negative
// layouts say, the user's decimal and thousands separators. Amounts are whole numbers of a fixed unit (money in
// ten-thousandths, say), so nothing passes through binary floating point.
//
// Layouts (LocaleFormats::currency_positive_layout and currency_negative_layout), "$" the symbol, "1.1" the
// number:
//   positive 0 "$1.1", 1 "1.1$", 2 "$ 1.1", 3 "1.1 $";
//   negative 0 "($1.1)", 1 "-$1.1", 2 "$-1.1", 3 "$1.1-", 4 "(1.1$)", 5 "-1.1$", 6 "1.1-$", 7 "1.1$-",
//   8 "-1.1 $", 9 "-$ 1.1", 10 "1.1 $-", 11 "$ 1.1-", 12 "$ -1.1", 13 "1.1- $", 14 "($ 1.1)", 15 "(1.1 $)".
// A layout number out of range is taken as 0.
//
// Contract: `format_currency` writes `value` units of 10^-scale with `decimals` decimals (0 to 9), rounded half
// away from zero, grouped by thousands; an amount that rounds to zero is written as positive.
#include "platform/locale/locale_formats.h"

#include <string>

namespace plat {

constexpr int kCurrencyPositiveLayouts = 4;
constexpr int kCurrencyNegativeLayouts = 16;

std::string format_currency(const LocaleFormats& formats, __int128 value, int scale, int decimals);

// The picture of a layout with "$" for the symbol and "n" for the number ("-$n", "n $"), as the Qt backend
// matches the desktop's currency texts against them.
const char* currency_layout_picture(bool negative, int layout);

}  // namespace plat
