/*
 * Writes a money amount the way the locale lays it out. format_decimal produces the number, its
 * leading minus is taken off, and a layout picture from the tables below places the symbol, the
 * bare number and any sign or parentheses.
 */
#include "platform/locale/currency_format.h"

#include "platform/locale/number_formats.h"

namespace plat {

namespace {

constexpr const char* kPositive[kCurrencyPositiveLayouts] = {"$n", "n$", "$ n", "n $"};
constexpr const char* kNegative[kCurrencyNegativeLayouts] = {
    "($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
    "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};

}  // namespace

const char* currency_layout_picture(bool negative, int layout)
{
    // An out-of-range layout falls back to entry 0 of its table.
    if (negative)
        return kNegative[layout >= 0 && layout < kCurrencyNegativeLayouts ? layout : 0];
    return kPositive[layout >= 0 && layout < kCurrencyPositiveLayouts ? layout : 0];
}

std::string format_currency(const LocaleFormats& formats, __int128 value, int scale, int decimals)
{
    // Example: if the decimal text is "-12.50" and the negative layout is 1 ("-$n"), the minus is
    // removed and the picture puts it back in front, giving "-$12.50".
    std::string number = format_decimal(formats, value, scale, decimals, true);
    const bool negative = !number.empty() && number[0] == '-';
    if (negative)
        number.erase(0, 1);
    const int layout = negative ? formats.currency_negative_layout : formats.currency_positive_layout;
    std::string out;
    for (const char* p = currency_layout_picture(negative, layout); *p; ++p) {
        if (*p == '$')
            out += formats.currency_symbol;
        else if (*p == 'n')
            out += number;
        else
            out += *p;
    }
    return out;
}

}  // namespace plat
