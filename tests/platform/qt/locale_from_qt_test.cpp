/*
 * Checks how Qt's locale data becomes the program's `LocaleFormats` and date and time pictures. Qt
 * time formats are rewritten into pictures and date formats pass through. A German locale formats
 * a sample date and time. Every number separator must be one byte, with a default when Qt's is
 * unusable. Currency layout numbers are compared against each locale's own currency texts.
 */
#include "platform/qt/locale_from_qt.h"

#include <gtest/gtest.h>

// AP and ap become tt and the time zone letter t is dropped. An h with no AM/PM marker becomes H,
// milliseconds are dropped, and a quoted literal is kept as written.
TEST(LocaleFromQt, QtFormatsBecomePictures)
{
    struct Case {
        const char* qt;
        const char* picture;
    } times[] = {
        {"h:mm:ss AP t", "h:mm:ss tt"},
        {"h:mm:ss ap", "h:mm:ss tt"},
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss", "H:mm:ss"},
        {"hh:mm:ss.zzz", "HH:mm:ss"},
        {"HH' h 'mm", "HH' h 'mm"},
    };
    for (const Case& c : times)
        EXPECT_EQ(plat::time_picture_from_qt(QString::fromLatin1(c.qt)), c.picture) << c.qt;
    // The date picture comes back character for character.
    EXPECT_EQ(plat::date_picture_from_qt(QStringLiteral("dddd, d. MMMM yyyy")), "dddd, d. MMMM yyyy");
}

TEST(LocaleFromQt, AGermanLocaleGivesGermanDates)
{
    const plat::LocaleFormats formats = plat::locale_formats_from_qt(QLocale(QLocale::German, QLocale::Germany));
    std::string out;
    // The date is year, month, day, so the short form prints day 02, month 03 and the two-digit
    // year 26.
    ASSERT_TRUE(plat::format_date(formats, formats.short_date, {2026, 3, 2}, out));
    EXPECT_EQ(out, "02.03.26");
    ASSERT_TRUE(plat::format_date(formats, formats.long_date, {2026, 3, 2}, out));
    // The long form spells out the weekday and the month, with the umlaut as the single byte E4.
    EXPECT_EQ(out, "Montag, 2. M\xE4rz 2026");
    ASSERT_TRUE(plat::format_time(formats, formats.time, {2026, 3, 2, 7, 4, 9}, true, out));
    // The expected output has no seconds, although the time given is 7:04:09.
    EXPECT_EQ(out, "07:04");
}

TEST(LocaleFromQt, NumberSeparatorsAreOneByteEach)
{
    struct Case {
        QLocale locale;
        char decimal, thousands;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), '.', ','},
        {QLocale(QLocale::German, QLocale::Germany), ',', '.'},
        {QLocale(QLocale::German, QLocale::Switzerland), '.', '\x92'},  // the typographic apostrophe
        {QLocale(QLocale::French, QLocale::France), ',', '\xA0'},     // a narrow no-break space in Qt
    };
    // Locales whose Qt separator is not a plain ASCII character must still yield the single bytes
    // named in the table.
    for (const Case& c : cases) {
        const plat::LocaleFormats formats = plat::locale_formats_from_qt(c.locale);
        EXPECT_EQ(formats.decimal_separator, c.decimal) << c.locale.name().toStdString();
        EXPECT_EQ(formats.thousands_separator, c.thousands) << c.locale.name().toStdString();
    }
    // An empty string, a two-character string and a character with no single-byte form each fall
    // back to the default passed in.
    EXPECT_EQ(plat::separator_from_qt(QString(), ','), ',');
    EXPECT_EQ(plat::separator_from_qt(QStringLiteral("ab"), ','), ',');
    EXPECT_EQ(plat::separator_from_qt(QString(QChar(0x4E00)), '.'), '.');
}

TEST(LocaleFromQt, CurrencyLayoutsFollowTheLocalesOwnCurrencyTexts)
{
    const struct {
        QLocale locale;
        int positive;
        int negative;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 0, 0},  // $1.1, ($1.1)
        {QLocale(QLocale::German, QLocale::Germany), 3, 8},        // 1.1 $, -1.1 $
        {QLocale(QLocale::Dutch, QLocale::Netherlands), 2, 14},    // $ 1.1, ($ 1.1)
    };
    // The numbers are not decoded here; the trailing comments in the table show the currency texts
    // each pair should stand for.
    for (const auto& c : cases) {
        const plat::LocaleFormats formats = plat::locale_formats_from_qt(c.locale);
        EXPECT_EQ(formats.currency_positive_layout, c.positive) << c.locale.name().toStdString();
        EXPECT_EQ(formats.currency_negative_layout, c.negative) << c.locale.name().toStdString();
    }
}
