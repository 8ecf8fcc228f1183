/*
 * Checks that date and time pictures render each field of a fixed LocalDateTime through a default
 * or lightly changed LocaleFormats, and that a time picture can drop its seconds field. It also
 * checks that add_days walks the calendar within fixed bounds. Each test runs a table of cases
 * through one call and compares the text, stopping as soon as a call reports failure.
 */
#include "platform/locale/locale_formats.h"

#include <gtest/gtest.h>

#include <string>

using plat::LocalDateTime;
using plat::LocaleFormats;

TEST(LocaleFormats, DatePicturesRenderEveryField)
{
    const LocaleFormats formats;
    const LocalDateTime when{2007, 3, 4, 0, 0, 0};  // a Sunday
    struct Case {
        const char* picture;
        const char* text;
    } cases[] = {
        {"d/dd/ddd/dddd/ddddd", "4/04/Sun/Sunday/Sunday"},
        {"M/MM/MMM/MMMM", "3/03/Mar/March"},
        {"y/yy/yyy/yyyy", "7/07/2007/2007"},
        {"'Day' d 'of' MMMM", "Day 4 of March"},
        {"d 'o''clock'", "4 o'clock"},
        {"yyyy'", "2007"},  // an unclosed quote runs to the end
        {"gg yyyy", "A.D. 2007"},
        {"", ""},
    };
    // ASSERT returns from the whole test, so the first picture the formatter rejects ends the run;
    // no later rows are compared after it.
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(plat::format_date(formats, c.picture, when, out)) << c.picture;
        EXPECT_EQ(out, c.text) << c.picture;
    }
}

TEST(LocaleFormats, TimePicturesAndTheSecondsLeftOut)
{
    LocaleFormats formats;
    // Only the afternoon designator is replaced. 15:07 is afternoon, so tt shows nachm. and t
    // shows only its first character, n.
    formats.pm = "nachm.";
    const LocalDateTime when{2007, 3, 4, 15, 7, 2};
    struct Case {
        const char* picture;
        const char* with_seconds;
        const char* without_seconds;
    } cases[] = {
        {"h:mm:ss tt", "3:07:02 nachm.", "3:07 nachm."},
        {"HH:mm:ss", "15:07:02", "15:07"},
        {"hh.m.s t", "03.7.2 n", "03.7 n"},
        {"tt hh:mm:ss", "nachm. 03:07:02", "nachm. 03:07"},
        {"H'h'mm", "15h07", "15h07"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The boolean asks for the seconds to be left out. The seconds field and the separator
        // before it go, so 3:07:02 becomes 3:07. The same out string is reused, so each call must
        // overwrite it rather than append.
        ASSERT_TRUE(plat::format_time(formats, c.picture, when, false, out));
        EXPECT_EQ(out, c.with_seconds) << c.picture;
        ASSERT_TRUE(plat::format_time(formats, c.picture, when, true, out));
        EXPECT_EQ(out, c.without_seconds) << c.picture;
    }
}

TEST(LocaleFormats, DaysAreAddedOverTheWholeCalendarRange)
{
    LocalDateTime out;
    // 1601-01-01 and 30827-12-31 are the ends of the accepted range, and a step past either end
    // returns false.
    ASSERT_TRUE(plat::add_days({1601, 1, 2}, -1, out));
    EXPECT_EQ(out.year * 10000 + out.month * 100 + out.day, 16010101);
    EXPECT_FALSE(plat::add_days({1601, 1, 1}, -1, out));
    ASSERT_TRUE(plat::add_days({30827, 12, 30}, 1, out));
    EXPECT_EQ(out.year * 10000 + out.month * 100 + out.day, 308271231);
    EXPECT_FALSE(plat::add_days({30827, 12, 31}, 1, out));
    ASSERT_TRUE(plat::add_days({1900, 2, 28}, 1, out));  // 1900 had no 29 February
    EXPECT_EQ(out.month * 100 + out.day, 301);
    ASSERT_TRUE(plat::add_days({2000, 2, 28}, 1, out));  // 2000 had one
    EXPECT_EQ(out.month * 100 + out.day, 229);
    EXPECT_FALSE(plat::add_days({2026, 2, 30}, 0, out));  // no such day

    std::string name;
    // The first day of the range is expected to be a Monday, which pins the weekday count at the
    // lower bound.
    ASSERT_TRUE(plat::format_date(LocaleFormats{}, "dddd", {1601, 1, 1}, name));
    EXPECT_EQ(name, "Monday");
}
