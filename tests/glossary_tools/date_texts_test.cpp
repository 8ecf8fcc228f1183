/*
 * Tests the four date and time texts against a pinned local clock and pinned user formats.
 * Short_Date_Text and Long_Date_Text format today moved by a day offset; Long_Time_Text and
 * Short_Time_Text format the current time with and without seconds. All four return a pointer into
 * one shared buffer, which the next call overwrites. They return null when the date falls outside
 * the calendar range or the text would not fit. After a reset the formats give month/day/year
 * dates and 12-hour times, as the tables expect.
 */
#include "glossary_tools/date_texts.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"

#include <gtest/gtest.h>

#include <string>

using namespace qx;

namespace {

// Pins "now" and the user's formats for each test.
class DateTexts : public ::testing::Test {
protected:
    // Each test starts from the default formats, which produce the month-first, 12-hour texts the
    // tables expect.
    void SetUp() override { plat::reset_locale_formats(); }
    void TearDown() override
    {
        // Unpins the clock so that later tests see the real time again.
        plat::clear_local_now();
        plat::reset_locale_formats();
    }
    static void now(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { plat::set_local_now({y, mo, d, h, mi, s}); }
    // Maps null to "(none)" so that a missing text fails as a readable string instead of building
    // a std::string from null.
    static std::string text(const char* t) { return t ? t : "(none)"; }
};

}  // namespace

TEST_F(DateTexts, OffsetsMoveTodayAcrossMonthAndYearEnds)
{
    // The offsets cross a year end both ways, 28 February in 2026 and 29 February in the leap year
    // 2024, and a whole year. 31 January 2026 plus 30 days passes through the 28 days of February
    // (31 Jan + 28 = 28 Feb) and lands on 2 March.
    struct Case {
        int y, m, d;
        long long offset;
        const char* short_date;
        const char* long_date;
    } cases[] = {
        {2026, 12, 31, 1, "1/1/2027", "Friday, January 1, 2027"},
        {2027, 1, 1, -1, "12/31/2026", "Thursday, December 31, 2026"},
        {2026, 3, 1, -1, "2/28/2026", "Saturday, February 28, 2026"},
        {2024, 2, 28, 1, "2/29/2024", "Thursday, February 29, 2024"},
        {2024, 3, 1, -1, "2/29/2024", "Thursday, February 29, 2024"},
        {2026, 12, 12, 0, "12/12/2026", "Saturday, December 12, 2026"},
        {2026, 12, 12, 365, "12/12/2027", "Sunday, December 12, 2027"},
        {2026, 1, 31, 30, "3/2/2026", "Monday, March 2, 2026"},
    };
    for (const Case& c : cases) {
        now(c.y, c.m, c.d, 10, 0, 0);
        EXPECT_EQ(text(Short_Date_Text(c.offset)), c.short_date) << c.y << "-" << c.m << "-" << c.d << " " << c.offset;
        EXPECT_EQ(text(Long_Date_Text(c.offset)), c.long_date) << c.y << "-" << c.m << "-" << c.d << " " << c.offset;
    }
}

TEST_F(DateTexts, DatesFollowTheUsersFormats)
{
    // Day names start at Sunday. Only the third month name is replaced, at index 2, which is the
    // name the expected long date for March shows.
    plat::LocaleFormats german;
    german.short_date = "dd.MM.yyyy";
    german.long_date = "dddd, d. MMMM yyyy";
    german.day_names = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    german.month_names[2] = "M\xE4rz";
    german.time = "HH:mm:ss";
    plat::set_locale_formats(german);
    now(2026, 3, 2, 7, 4, 9);
    // From 2 March 2026 an offset of -1 gives 1 March, and "dd" and "MM" keep the leading zeros:
    // 01.03.2026.
    EXPECT_EQ(text(Short_Date_Text(-1)), "01.03.2026");
    EXPECT_EQ(text(Long_Date_Text(0)), "Montag, 2. M\xE4rz 2026");
    // "HH" is the 24-hour clock with a leading zero, so 7:04:09 gives 07:04:09. The short time is
    // the same without seconds.
    EXPECT_EQ(text(Long_Time_Text()), "07:04:09");
    EXPECT_EQ(text(Short_Time_Text()), "07:04");
}

TEST_F(DateTexts, TimesWithAndWithoutSeconds)
{
    // Hour 0 is shown as 12 AM and hour 12 as 12 PM, which are the two edges of the 12-hour clock.
    struct Case {
        int h, m, s;
        const char* long_time;
        const char* short_time;
    } cases[] = {
        {13, 5, 9, "1:05:09 PM", "1:05 PM"},
        {0, 0, 0, "12:00:00 AM", "12:00 AM"},
        {12, 30, 59, "12:30:59 PM", "12:30 PM"},
        {23, 59, 58, "11:59:58 PM", "11:59 PM"},
    };
    for (const Case& c : cases) {
        now(2026, 12, 12, c.h, c.m, c.s);
        EXPECT_EQ(text(Long_Time_Text()), c.long_time);
        EXPECT_EQ(text(Short_Time_Text()), c.short_time);
    }
}

TEST_F(DateTexts, TheFourTextsShareOneBuffer)
{
    now(2026, 12, 12, 13, 5, 9);
    const char* first = Short_Date_Text(0);
    ASSERT_NE(first, nullptr);
    const char* second = Long_Time_Text();
    // Both calls return the same address, so the later time text has replaced the date the first
    // pointer showed.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(first), "1:05:09 PM");
}

TEST_F(DateTexts, NoTextWhenTheDateOrTheLengthIsOutOfReach)
{
    now(2026, 12, 12);
    // A million days before 2026 is about 2,700 years earlier, before 1601. Twenty million days
    // later is past 30827. The largest long long must give null as well, without overflowing.
    EXPECT_EQ(Short_Date_Text(-1000000), nullptr);   // before 1601
    EXPECT_EQ(Long_Date_Text(20000000), nullptr);    // after 30827
    EXPECT_EQ(Short_Date_Text(9223372036854775807LL), nullptr);

    // 255 characters fit the buffer with its terminator; 256 do not.
    plat::LocaleFormats wide;
    // The quoted run is copied literally without its quotes: 251 x plus the four year digits make
    // 255 characters, which fit. The long format's 252 x make 256, which do not.
    wide.short_date = "'" + std::string(251, 'x') + "'yyyy";
    wide.long_date = "'" + std::string(252, 'x') + "'yyyy";
    plat::set_locale_formats(wide);
    ASSERT_NE(Short_Date_Text(0), nullptr);
    EXPECT_EQ(std::string(Short_Date_Text(0)).size(), 255u);
    EXPECT_EQ(Long_Date_Text(0), nullptr);
}
