/*
 * Checks the reading side of the locale layer: dates parsed against a picture, times with or
 * without an AM/PM designator, fixed-point amounts and plain integers, each as a table of text and
 * expected result. The date and time fixture pins the local clock to 15 June 2009 10:30, so a
 * missing year or a two-digit one resolves against a known date. It clears the pin afterwards.
 * Each parse is expected to write only the fields it owns.
 */
#include "platform/locale/date_parser.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/number_formats.h"

#include <gtest/gtest.h>

#include <string>

using plat::LocalDateTime;
using plat::LocaleFormats;

namespace {

class LocaleParse : public ::testing::Test {
protected:
    void SetUp() override { plat::set_local_now({2009, 6, 15, 10, 30, 0}); }
    void TearDown() override { plat::clear_local_now(); }
};

}  // namespace

TEST_F(LocaleParse, DatesAreReadInThePicturesOrder)
{
    const LocaleFormats formats;
    // A month name is accepted where the picture asks for a number, as in Mar 4, 2007 under
    // M/d/yyyy. With a month-name picture, text made only of numbers is refused rather than read
    // in some other order.
    struct Case {
        const char* picture;
        const char* text;
        bool ok;
        int year, month, day;
    } cases[] = {
        {"M/d/yyyy", "3/4/2007", true, 2007, 3, 4},
        {"M/d/yyyy", " 03/04/2007 ", true, 2007, 3, 4},
        {"M/d/yyyy", "12/31/1969", true, 1969, 12, 31},
        {"M/d/yyyy", "2/29/2008", true, 2008, 2, 29},
        {"M/d/yyyy", "2/29/2009", false, 0, 0, 0},
        {"M/d/yyyy", "13/1/2007", false, 0, 0, 0},
        {"M/d/yyyy", "3/4", true, 2009, 3, 4},       // no year: this year
        {"M/d/yyyy", "3/4/07", true, 2007, 3, 4},
        {"M/d/yy", "3/4/60", true, 1960, 3, 4},      // within fifty years before now
        {"M/d/yy", "3/4/58", true, 2058, 3, 4},      // else after
        {"M/d/yyyy", "Mar 4, 2007", true, 2007, 3, 4},
        {"dddd, MMMM d, yyyy", "Sunday, March 4, 2007", true, 2007, 3, 4},
        {"dd.MM.yyyy", "04.03.2007", true, 2007, 3, 4},
        {"yyyy-MM-dd", "2007-03-04", true, 2007, 3, 4},
        {"d/M/yyyy", "4/3/2007", true, 2007, 3, 4},
        {"d MMM yyyy", "12 May 2026", true, 2026, 5, 12},  // as the program writes it
        {"d MMM yyyy", "12 may 2026", true, 2026, 5, 12},
        {"d MMM yyyy", "12 May", true, 2009, 5, 12},
        {"d MMM yyyy", "12/05/2026", false, 0, 0, 0},     // numbers alone: another order, no guess
        {"dd-MMM-yy", "04-03-07", false, 0, 0, 0},
        {"MMMM d, yyyy", "3/4/2007", false, 0, 0, 0},
        {"dddd, d. MMMM yyyy", "Sunday, 4. March 2007", true, 2007, 3, 4},
        {"M/d/yyyy", "", false, 0, 0, 0},
        {"M/d/yyyy", "noon", false, 0, 0, 0},
        {"M/d/yyyy", "1/2/3/4", false, 0, 0, 0},
        {"M/d/yyyy", "3/4/99999999999", false, 0, 0, 0},
    };
    // Two-digit years resolve against the pinned 2009. 60 becomes 1960, 49 years back, while 58
    // would be 1958, 51 years back, so it moves forward to 2058.
    for (const Case& c : cases) {
        // The time fields start at 7:08:09, so the check below can show parse_date writes only the
        // year, month and day.
        LocalDateTime out{1, 1, 1, 7, 8, 9};
        ASSERT_EQ(plat::parse_date(formats, c.picture, c.text, out), c.ok) << c.picture << " " << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(out.year, c.year) << c.text;
        EXPECT_EQ(out.month, c.month) << c.text;
        EXPECT_EQ(out.day, c.day) << c.text;
        EXPECT_EQ(out.hour, 7) << "the time is left alone";
    }
}

TEST_F(LocaleParse, TimesWithAndWithoutDesignator)
{
    LocaleFormats formats;
    // Only the PM text changes. The rows show that English PM and lower-case pm are still accepted
    // beside nachm.
    formats.pm = "nachm.";
    struct Case {
        const char* text;
        bool ok;
        int hour, minute, second;
    } cases[] = {
        {"1:05:09 PM", true, 13, 5, 9},   {"1:05:09 nachm.", true, 13, 5, 9}, {"12:00:00 AM", true, 0, 0, 0},
        {"12:30 pm", true, 12, 30, 0},    {"23:59:59", true, 23, 59, 59},     {"5 PM", true, 17, 0, 0},
        {"PM 5:30", true, 17, 30, 0},     {"10.15.00", true, 10, 15, 0},      {"24:00", false, 0, 0, 0},
        {"13:00 PM", false, 0, 0, 0},     {"5", false, 0, 0, 0},              {"1:60", false, 0, 0, 0},
        {"1:05:09 XM", false, 0, 0, 0},   {"1:05:", false, 0, 0, 0},          {"1:2:3:4", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    // With a designator, 12 means midnight or noon and hours above 12 are refused. An hour alone
    // is accepted only when a designator follows or precedes it, and dots separate fields as well
    // as colons.
    for (const Case& c : cases) {
        // The date starts as 2001-02-03, so the last check can see parse_time leave it untouched.
        LocalDateTime out{2001, 2, 3, 0, 0, 0};
        ASSERT_EQ(plat::parse_time(formats, c.text, out), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(out.hour, c.hour) << c.text;
        EXPECT_EQ(out.minute, c.minute) << c.text;
        EXPECT_EQ(out.second, c.second) << c.text;
        EXPECT_EQ(out.day, 3) << "the date is left alone";
    }
}

TEST(NumberFormats, AmountsAreWrittenWithTheUsersSeparators)
{
    LocaleFormats us;
    // de swaps the two separators. us keeps the defaults, which the rows show as a dot for
    // decimals and a comma for thousands.
    LocaleFormats de;
    de.decimal_separator = ',';
    de.thousands_separator = '.';
    // value is fixed-point with scale implied decimal digits, so 12345000 at scale 4 is 1234.5000.
    // decimals is how many digits are shown after rounding.
    struct Case {
        const LocaleFormats* formats;
        long long value;
        int scale, decimals;
        bool grouped;
        const char* text;
    } cases[] = {
        {&us, 12345000, 4, 2, true, "1,234.50"},
        {&de, 12345000, 4, 2, true, "1.234,50"},
        {&us, 1000, 4, 4, false, "0.1000"},
        {&us, -49500, 4, 2, true, "-4.95"},
        {&us, 50, 4, 2, true, "0.01"},     // half a cent rounds away from zero
        {&us, -50, 4, 2, true, "-0.01"},
        {&us, 49, 4, 2, true, "0.00"},
        {&us, -49, 4, 2, true, "0.00"},    // no sign before a zero
        {&us, 0, 0, 0, true, "0"},
        {&us, 1234567, 0, 0, true, "1,234,567"},
        {&us, 123456, 0, 0, true, "123,456"},
        {&us, 1234567, 0, 0, false, "1234567"},
        {&us, 62725000, 4, 0, true, "6,273"},
    };
    // Rounding here is half away from zero. 62725000 at scale 4 is 6272.5 and shows with no
    // decimals as 6,273, and -50 is -0.005, shown as -0.01.
    for (const Case& c : cases)
        EXPECT_EQ(plat::format_decimal(*c.formats, c.value, c.scale, c.decimals, c.grouped), c.text) << c.value;
}

TEST(NumberFormats, AmountsAreReadToTenThousandths)
{
    LocaleFormats us;
    LocaleFormats de;
    de.decimal_separator = ',';
    de.thousands_separator = '.';
    // Text is read into ten-thousandths, and extra digits round half to even. 0.00005 is half a
    // unit and goes to 0, while 0.00015 is 1.5 units and goes to 2. A thousands separator is
    // refused at the start and after the decimal point.
    struct Case {
        const LocaleFormats* formats;
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {&us, "3.70", true, 37000},
        {&us, " 3.7 ", true, 37000},
        {&us, "1,234.50", true, 12345000},
        {&de, "1.234,5", true, 12345000},
        {&us, "-3.70", true, -37000},
        {&us, "0.00005", true, 0},        // half to even
        {&us, "0.00015", true, 2},
        {&us, "0.000151", true, 2},
        {&us, "12", true, 120000},
        {&us, ".5", true, 5000},
        {&us, ",5", false, 0},
        {&us, "3.70.1", false, 0},
        {&us, "3.7,0", false, 0},
        {&us, "abc", false, 0},
        {&us, "", false, 0},
        {&us, "-", false, 0},
        {&us, "99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // -1 marks the output, and a failed parse must leave it untouched.
        long long out = -1;
        ASSERT_EQ(plat::parse_decimal(*c.formats, c.text, 4, out), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(out, c.value) << c.text;
        else
            EXPECT_EQ(out, -1) << c.text;
    }
}

TEST(NumberFormats, WholeNumbersAreReadToTheEdgesOfTheirType)
{
    struct Case {
        const char* text;
        bool ok;
        long long value;
        bool fits_int;
    } cases[] = {
        {" 42 ", true, 42, true},
        {"-2147483648", true, -2147483648LL, true},
        {"2147483648", true, 2147483648LL, false},
        {"12345678901", true, 12345678901LL, false},
        {"9223372036854775807", true, 9223372036854775807LL, false},
        {"-9223372036854775808", true, -9223372036854775807LL - 1, false},
        {"9223372036854775808", false, 0, false},
        {"123456789012345678901234", false, 0, false},
        {"+7", true, 7, true},
        {"1,000", false, 0, false},
        {"", false, 0, false},
        {"-", false, 0, false},
    };
    // Each text goes to both overloads. The long long one takes the full 64-bit range, while the
    // int one fails past the int limits and keeps its -1.
    for (const Case& c : cases) {
        long long wide = -1;
        ASSERT_EQ(plat::parse_integer(c.text, wide), c.ok) << c.text;
        EXPECT_EQ(wide, c.ok ? c.value : -1) << c.text;
        int narrow = -1;
        ASSERT_EQ(plat::parse_integer(c.text, narrow), c.fits_int) << c.text;
        EXPECT_EQ(narrow, c.fits_int ? static_cast<int>(c.value) : -1) << c.text;
    }
}
