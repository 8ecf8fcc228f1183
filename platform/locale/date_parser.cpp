/*
 * Reads dates and times back from locale-formatted text. parse_date splits the text into runs of
 * digits and runs of letters and treats each letter run as one of the locale's month or day names.
 * It gives the numbers to day, month and year in the order the picture lists those fields, and
 * places short years around the current year from local_now. parse_time scans the text once,
 * tracking what stood before each character, and collects up to three numbers and one AM/PM word
 * before checking their ranges. On failure both leave out untouched.
 */
#include "platform/locale/date_parser.h"

#include "platform/locale/local_clock.h"

#include <string>
#include <vector>

namespace plat {

namespace {

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Letters of the names: ASCII letters and every byte above 127 (the accented letters of Windows-1252).
bool is_letter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}

unsigned char lower(unsigned char c)
{
    // Lower-cases ASCII and the Windows-1252 upper-case range 192 to 222, leaving 215 as it is;
    // all other bytes compare unchanged.
    if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215))
        return static_cast<unsigned char>(c + 32);
    return c;
}

bool same_text(std::string_view a, std::string_view b)
{
    // Empty texts never match, so an empty locale name matches nothing.
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A name with its trailing period (some locales abbreviate "Jan.") left off on both sides.
bool same_name(std::string_view token, std::string_view name)
{
    // Example: "Jan." and "Jan" both become "Jan" and match.
    while (!name.empty() && name.back() == '.')
        name.remove_suffix(1);
    while (!token.empty() && token.back() == '.')
        token.remove_suffix(1);
    return same_text(token, name);
}

struct Token {
    bool number = false;
    std::string_view text;
};

std::vector<Token> tokens_of(std::string_view text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        // Any byte that is neither a digit nor a letter, '.' included, separates tokens and is
        // dropped.
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t end = i;
        if (is_digit(c)) {
            while (end < text.size() && is_digit(static_cast<unsigned char>(text[end])))
                ++end;
            tokens.push_back({true, text.substr(i, end - i)});
        } else if (is_letter(c)) {
            while (end < text.size() && is_letter(static_cast<unsigned char>(text[end])))
                ++end;
            tokens.push_back({false, text.substr(i, end - i)});
        } else {
            end = i + 1;
        }
        i = end;
    }
    return tokens;
}

// Positive value of a run of digits; -1 when it has more than 9 digits.
int value_of(std::string_view digits)
{
    // At most nine digits, so the value stays below 1,000,000,000 and fits an int.
    if (digits.size() > 9)
        return -1;
    int v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

}  // namespace

bool parse_date(const LocaleFormats& formats, const std::string& picture, std::string_view text, LocalDateTime& out)
{
    // The order of day, month and year as the picture has them; quoted text is no field.
    std::string order;
    bool picture_names_month = false;
    // Example: "dddd, MMMM d, yyyy" skips the day name, notes a named month before any month field
    // and gives order "Mdy"; "d MMM yyyy" gives "dMy".
    for (std::size_t i = 0; i < picture.size(); ++i) {
        char c = picture[i];
        // An unmatched quote ends the scan, and the fields after it come from the defaults below.
        if (c == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            if (close == std::string::npos)
                break;
            i = close;
            continue;
        }
        if (c == 'd' || c == 'M') {
            std::size_t run = i;
            while (run < picture.size() && picture[run] == c)
                ++run;
            const bool named = run - i >= 3;
            i = run - 1;
            if (named && c == 'd')
                continue;  // the day's name is no number
            if (named && order.find('M') == std::string::npos)
                picture_names_month = true;
        }
        if ((c == 'd' || c == 'M' || c == 'y') && order.find(c) == std::string::npos)
            order += c;
    }
    // Fields the picture lacks are added in M, d, y order, so order always holds all three.
    for (char c : std::string("Mdy"))
        if (order.find(c) == std::string::npos)
            order += c;

    int month_by_name = 0;
    std::vector<std::string_view> numbers;
    for (const Token& token : tokens_of(text)) {
        if (token.number) {
            numbers.push_back(token.text);
            continue;
        }
        bool known = false;
        for (int m = 0; m < 12 && !known; ++m) {
            if (same_name(token.text, formats.month_names[m]) || same_name(token.text, formats.month_abbreviations[m])) {
                // A second month name makes the text ambiguous, so the parse fails.
                if (month_by_name != 0)
                    return false;
                month_by_name = m + 1;
                known = true;
            }
        }
        for (int d = 0; d < 7 && !known; ++d)
            known = same_name(token.text, formats.day_names[d]) || same_name(token.text, formats.day_abbreviations[d]);
        // A word that names neither a month nor a day fails the whole parse.
        if (!known)
            return false;
    }

    // Where the picture names the month, numbers alone are a date of some other order ("12/05/2026" under
    // "d MMM yyyy" may be the fifth of December): no match rather than a guess.
    if (picture_names_month && month_by_name == 0)
        return false;

    // Fields in picture order that the text's numbers fill.
    std::string wanted;
    for (char c : order)
        if (!(c == 'M' && month_by_name != 0))
            wanted += c;
    bool year_given = true;
    // Example: "5/12" under "M/d/yyyy" gives two numbers for wanted "Mdy", so the year is dropped,
    // 5 becomes the month and 12 the day.
    if (numbers.size() + 1 == wanted.size()) {
        // No year: day and month of the current year.
        wanted.erase(wanted.find('y'), 1);
        year_given = false;
    }
    if (numbers.size() != wanted.size() || numbers.empty())
        return false;

    int day = 0, month = month_by_name, year = 0;
    std::size_t year_digits = 0;
    // Numbers fill the wanted fields in order. 'y' takes the default branch, because wanted holds
    // only d, M and y.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const int v = value_of(numbers[i]);
        if (v < 0)
            return false;
        switch (wanted[i]) {
        case 'd': day = v; break;
        case 'M': month = v; break;
        default: year = v; year_digits = numbers[i].size(); break;
        }
    }
    const int current_year = local_now().year;
    if (!year_given) {
        year = current_year;
    } else if (year_digits <= 2) {
        const int pivot = current_year - 50;
        year += pivot / 100 * 100;
        if (year < pivot)
            year += 100;
    }
    // days_in_month gives 0 for a bad month, but the month test before it already rejects those.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return false;
    out.year = year;
    out.month = month;
    out.day = day;
    return true;
}

bool parse_time(const LocaleFormats& formats, std::string_view text, LocalDateTime& out)
{
    int designator = 0;  // 1 AM, 2 PM
    int numbers[3] = {0, 0, 0};
    std::size_t count = 0;
    bool designator_seen_last = false;  // a designator after the numbers ends them
    std::size_t i = 0;
    char previous = 0;  // what stood before the current number: 0 start, ':' a separator, ' ' a gap
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (is_digit(c)) {
            // A number after the first must follow a ':' or '.' directly, so "12 30" fails.
            if (count > 0 && previous != ':')
                return false;
            // Once a designator follows the numbers, no more digits may come. "PM 3:15" is still
            // accepted, because there the designator comes first.
            if (designator_seen_last)
                return false;
            std::size_t end = i;
            while (end < text.size() && is_digit(static_cast<unsigned char>(text[end])))
                ++end;
            const int v = value_of(text.substr(i, end - i));
            if (v < 0 || count == 3)
                return false;
            numbers[count++] = v;
            previous = 0;
            i = end;
        } else if (is_letter(c)) {
            std::size_t end = i;
            // A word may contain periods; same_name drops only the trailing ones.
            while (end < text.size() && (is_letter(static_cast<unsigned char>(text[end])) || text[end] == '.'))
                ++end;
            const std::string_view word = text.substr(i, end - i);
            // Only one designator is accepted.
            if (designator != 0)
                return false;
            if (same_name(word, formats.am) || same_name(word, "AM"))
                designator = 1;
            else if (same_name(word, formats.pm) || same_name(word, "PM"))
                designator = 2;
            else
                return false;
            designator_seen_last = count > 0;
            previous = ' ';
            i = end;
        } else if (c == ' ') {
            // A space may not follow a separator, so "3: 15" fails.
            if (previous == ':')
                return false;
            previous = ' ';
            ++i;
        } else if (c == ':' || c == '.') {
            // A separator needs a number right before it. After a designator, previous is ' ', so
            // "3 PM:" fails.
            if (count == 0 || previous != 0)
                return false;
            previous = ':';
            ++i;
        } else {
            return false;
        }
    }
    // A trailing separator such as "3:" fails. Minutes and seconds that are not given stay 0.
    if (count == 0 || previous == ':')
        return false;
    int hour = numbers[0];
    const int minute = numbers[1];
    const int second = numbers[2];
    if (designator != 0) {
        if (hour < 1 || hour > 12)
            return false;
        // Example: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        hour = hour % 12 + (designator == 2 ? 12 : 0);
    } else if (count == 1 || hour > 23) {
        return false;
    }
    if (minute > 59 || second > 59)
        return false;
    out.hour = hour;
    out.minute = minute;
    out.second = second;
    return true;
}

}  // namespace plat
