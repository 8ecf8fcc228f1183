/*
 * Checks format_currency, which writes a scaled integer amount as currency text using the locale's
 * symbol, separators, and positive and negative layouts.
 */
#include "platform/locale/currency_format.h"

#include <gtest/gtest.h>

namespace {

TEST(CurrencyFormat, EveryLayoutPlacesSymbolAndSign)
{
    const char* positive[] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
    const char* negative[] = {"($1,234.50)", "-$1,234.50", "$-1,234.50", "$1,234.50-",
                              "(1,234.50$)", "-1,234.50$", "1,234.50-$", "1,234.50$-",
                              "-1,234.50 $", "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
                              "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
    plat::LocaleFormats formats;
    for (int layout = 0; layout < plat::kCurrencyPositiveLayouts; ++layout) {
        formats.currency_positive_layout = layout;
        // The amount carries 4 implied decimals, so 12345000 is 1234.5, which is written with 2
        // decimals as 1,234.50.
        EXPECT_EQ(plat::format_currency(formats, 12345000, 4, 2), positive[layout]) << layout;
    }
    for (int layout = 0; layout < plat::kCurrencyNegativeLayouts; ++layout) {
        formats.currency_negative_layout = layout;
        EXPECT_EQ(plat::format_currency(formats, -12345000, 4, 2), negative[layout]) << layout;
    }
    formats.currency_negative_layout = 99;
    EXPECT_EQ(plat::format_currency(formats, -12345000, 4, 2), "($1,234.50)") << "out of range is layout 0";
}

TEST(CurrencyFormat, AmountsRoundHalfAwayFromZeroAndKeepEveryDigit)
{
    plat::LocaleFormats formats;
    formats.currency_negative_layout = 1;  // "$n" and "-$n"
    const struct {
        // 128 bits, because the last amount is beyond the 64-bit range.
        __int128 value;
        int decimals;
        const char* text;
    } cases[] = {
        {37000, 2, "$3.70"},
        {1000, 4, "$0.1000"},
        {12345, 2, "$1.23"},
        {12350, 2, "$1.24"},
        {-12350, 2, "-$1.24"},
        {-49, 2, "$0.00"},  // rounds to zero: no sign
        {0, 2, "$0.00"},
        {static_cast<__int128>(2000000000) * 99999999990000, 2, "$19,999,999,998,000,000,000.00"},
    };
    // Rounding is half away from zero: 1.2345 gives 1.23 and 1.235 gives 1.24, while -0.0049
    // rounds to zero and so shows no sign.
    for (const auto& c : cases)
        EXPECT_EQ(plat::format_currency(formats, c.value, 4, c.decimals), c.text) << c.text;

    formats.currency_symbol = "\x80";
    formats.decimal_separator = ',';
    formats.thousands_separator = '.';
    formats.currency_positive_layout = 3;
    formats.currency_negative_layout = 8;
    // 12345678905000 is 1234567890.5, grouped with dots and written with a comma before the
    // decimals.
    EXPECT_EQ(plat::format_currency(formats, 12345678905000, 4, 2), "1.234.567.890,50 \x80");
    EXPECT_EQ(plat::format_currency(formats, -5000, 4, 4), "-0,5000 \x80");
}

}  // namespace
