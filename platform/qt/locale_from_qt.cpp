#include "platform/qt/locale_from_qt.h"

#include "platform/locale/currency_format.h"
#include "platform/qt/ansi_text.h"

namespace plat {

namespace {

// Copies quoted text as it stands and hands every unquoted run of one letter to `field`.
template <typename Field>
std::string convert_format(const QString& qt_format, Field field)
{
    const std::string format = from_qstring(qt_format);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] == '\'') {
            std::size_t end = format.find('\'', i + 1);
            end = end == std::string::npos ? format.size() : end + 1;
            out += format.substr(i, end - i);
            i = end;
            continue;
        }
        std::size_t run = i;
        while (run < format.size() && format[run] == format[i])
            ++run;
        field(out, format[i], run - i);
        i = run;
    }
    return out;
}

// Drops the separator left behind by a field that was dropped.
void trim_separator(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '.' || text.back() == ',' || text.back() == ':'))
        text.pop_back();
}

// The number of the layout whose picture, filled with the locale's symbol and number, is the locale's currency
// text of that amount; -1 when none is. The spaces Qt puts around the symbol (no-break and narrow ones) and its
// minus sign count as a space and a '-'.
int currency_layout_from_qt(const QLocale& locale, bool negative, int layouts)
{
    const double amount = 1234.5;
    auto plain = [](QString text) {
        text.replace(QChar(0x00A0), QLatin1Char(' '));
        text.replace(QChar(0x202F), QLatin1Char(' '));
        text.replace(QChar(0x2212), QLatin1Char('-'));
        return text;
    };
    const QString shown = plain(locale.toCurrencyString(negative ? -amount : amount, locale.currencySymbol(), 2));
    const QString symbol = plain(locale.currencySymbol());
    const QString number = plain(locale.toString(amount, 'f', 2));
    for (int layout = 0; layout < layouts; ++layout) {
        QString expected;
        for (const char* p = currency_layout_picture(negative, layout); *p; ++p) {
            if (*p == '$')
                expected += symbol;
            else if (*p == 'n')
                expected += number;
            else
                expected += QLatin1Char(*p);
        }
        if (expected == shown)
            return layout;
    }
    return -1;
}

}  // namespace

int currency_positive_layout_from_qt(const QLocale& locale)
{
    const int layout = currency_layout_from_qt(locale, false, kCurrencyPositiveLayouts);
    return layout >= 0 ? layout : LocaleFormats{}.currency_positive_layout;
}

int currency_negative_layout_from_qt(const QLocale& locale)
{
    const int layout = currency_layout_from_qt(locale, true, kCurrencyNegativeLayouts);
    return layout >= 0 ? layout : LocaleFormats{}.currency_negative_layout;
}

char separator_from_qt(const QString& text, char fallback)
{
    if (text.size() != 1)
        return fallback;
    // Narrow and thin spaces have no Windows-1252 byte; the no-break space stands in for them.
    const char16_t c = text.at(0).unicode();
    if (c == 0x202F || c == 0x2009)
        return '\xA0';
    const std::string bytes = from_qstring(text);
    return bytes.size() == 1 && bytes[0] != '?' ? bytes[0] : fallback;
}

std::string date_picture_from_qt(const QString& qt_format)
{
    return convert_format(qt_format, [](std::string& out, char c, std::size_t count) {
        out.append(count, c);
    });
}

std::string time_picture_from_qt(const QString& qt_format)
{
    bool twelve_hour = false;
    convert_format(qt_format, [&twelve_hour](std::string&, char c, std::size_t) {
        twelve_hour = twelve_hour || c == 'A' || c == 'a';
    });
    std::string picture = convert_format(qt_format, [twelve_hour](std::string& out, char c, std::size_t count) {
        switch (c) {
        case 'h': out.append(count > 1 ? 2 : 1, twelve_hour ? 'h' : 'H'); break;
        case 'H': out.append(count > 1 ? 2 : 1, 'H'); break;
        case 'A': case 'a': out += "tt"; break;
        case 'P': case 'p': break;  // the second letter of "AP"
        case 't': case 'z': trim_separator(out); break;
        default: out.append(count, c); break;
        }
    });
    trim_separator(picture);
    return picture;
}

LocaleFormats locale_formats_from_qt(const QLocale& locale)
{
    LocaleFormats formats;
    formats.short_date = date_picture_from_qt(locale.dateFormat(QLocale::ShortFormat));
    formats.long_date = date_picture_from_qt(locale.dateFormat(QLocale::LongFormat));
    formats.time = time_picture_from_qt(locale.timeFormat(QLocale::LongFormat));
    formats.am = from_qstring(locale.amText());
    formats.pm = from_qstring(locale.pmText());
    for (int m = 1; m <= 12; ++m) {
        formats.month_names[m - 1] = from_qstring(locale.monthName(m, QLocale::LongFormat));
        formats.month_abbreviations[m - 1] = from_qstring(locale.monthName(m, QLocale::ShortFormat));
    }
    for (int d = 0; d < 7; ++d) {
        const int qt_day = d == 0 ? 7 : d;  // Qt counts from Monday (1) to Sunday (7)
        formats.day_names[d] = from_qstring(locale.dayName(qt_day, QLocale::LongFormat));
        formats.day_abbreviations[d] = from_qstring(locale.dayName(qt_day, QLocale::ShortFormat));
    }
    formats.currency_symbol = from_qstring(locale.currencySymbol());
    formats.decimal_separator = separator_from_qt(locale.decimalPoint(), '.');
    formats.thousands_separator = separator_from_qt(locale.groupSeparator(), ',');
    formats.currency_positive_layout = currency_positive_layout_from_qt(locale);
    formats.currency_negative_layout = currency_negative_layout_from_qt(locale);
    return formats;
}

}  // namespace plat
