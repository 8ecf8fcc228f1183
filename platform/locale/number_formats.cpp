/*
 * Turns whole numbers of 10^-scale units into text with the locale's separators, and reads such
 * text back. format_decimal rescales the magnitude to the wanted decimals, rounding half up on the
 * magnitude, then lays out digits and separators. parse_decimal scans the text digit by digit. It
 * keeps at most `scale` decimals, plus the first dropped digit and whether any later digit is
 * nonzero, and rounds half to even at the end. parse_integer gathers an unsigned magnitude with
 * overflow checks; its int overload narrows that result.
 */
#include "platform/locale/number_formats.h"

#include <climits>

namespace plat {

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Any n of zero or below gives 1.
__int128 power_of_ten(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

std::string format_decimal(const LocaleFormats& formats, __int128 value, int scale, int decimals, bool grouped)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    const bool negative = value < 0;
    // Adding 1 before negating, and 1 again after the cast, keeps the most negative value from
    // overflowing its own negation.
    unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-(value + 1)) + 1
                                           : static_cast<unsigned __int128>(value);
    // Example: value 12345 with scale 4 and 2 decimals gives step 100 and rest 45, so the
    // magnitude becomes 123 and the text 1.23. Value 12350 leaves rest 50, and since 100 >= 100 it
    // rounds up to 124.
    if (decimals < scale) {
        const unsigned __int128 step = static_cast<unsigned __int128>(power_of_ten(scale - decimals));
        const unsigned __int128 rest = magnitude % step;
        magnitude /= step;
        if (rest * 2 >= step)
            ++magnitude;
    } else {
        magnitude *= static_cast<unsigned __int128>(power_of_ten(decimals - scale));
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    // Pads so that at least one integer digit remains: digits "5" with 2 decimals become "005",
    // written 0.05.
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    const std::size_t integer_digits = digits.size() - static_cast<std::size_t>(decimals);

    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 2);
    // A value that rounds to all zeros gets no sign: -10 units at scale 4 and 2 decimals is
    // written 0.00.
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        out += '-';
    for (std::size_t i = 0; i < integer_digits; ++i) {
        // A separator goes before each digit whose count of remaining integer digits is a multiple
        // of three, so 1234567 becomes 1,234,567 when ',' is the separator.
        if (grouped && i > 0 && (integer_digits - i) % 3 == 0)
            out += formats.thousands_separator;
        out += digits[i];
    }
    if (decimals > 0) {
        out += formats.decimal_separator;
        out.append(digits, integer_digits, std::string::npos);
    }
    return out;
}

bool parse_decimal(const LocaleFormats& formats, std::string_view text, int scale, long long& out)
{
    text = trim_blanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // 19 digits and a few decimals more than any amount that fits: enough to round and to refuse an overflow.
    constexpr __int128 kCeiling = static_cast<__int128>(LLONG_MAX) * 100;
    __int128 units = 0;
    int decimals_read = 0;
    bool any_digit = false;
    bool in_decimals = false;
    int round_digit = -1;   // the first digit beyond `scale`
    bool rest_nonzero = false;  // any digit after that one
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any_digit = true;
            // Digits past `scale` are never added to units; only the first of them, and whether
            // any later one is nonzero, are kept for rounding.
            if (in_decimals && decimals_read >= scale) {
                if (round_digit < 0)
                    round_digit = c - '0';
                else if (c != '0')
                    rest_nonzero = true;
                continue;
            }
            units = units * 10 + (c - '0');
            // Checked after every digit, so units never exceeds kCeiling * 10 + 9, well inside
            // __int128.
            if (units > kCeiling)
                return false;
            if (in_decimals)
                ++decimals_read;
        } else if (c == formats.decimal_separator && !in_decimals) {
            in_decimals = true;
        } else if (c == formats.thousands_separator && !in_decimals && any_digit && i + 1 < text.size() &&
                   text[i + 1] >= '0' && text[i + 1] <= '9') {
            // grouping inside the integer part
        } else {
            // Anything else refuses the whole text, including a second decimal separator, a
            // thousands separator after the decimal one, one before any digit, or one not followed
            // by a digit.
            return false;
        }
    }
    // Empty text, a sign alone or separators alone hold no digit.
    if (!any_digit)
        return false;
    // decimals_read stops at scale, so the exponent is never negative: "1.5" with scale 4 gives 15
    // times 1000, which is 15000 units.
    units *= power_of_ten(scale - decimals_read);
    // Half to even: with scale 2, "0.125" keeps 12 because 12 is even, "0.135" becomes 14, and
    // "0.1251" becomes 13 because a later digit is nonzero. A set round_digit means all `scale`
    // decimals were read, so the parity tested is that of the final units.
    if (round_digit > 5 || (round_digit == 5 && (rest_nonzero || units % 2 != 0)))
        ++units;
    if (negative)
        units = -units;
    // The sign is applied first, so a text worth exactly LLONG_MIN units is accepted.
    if (units > LLONG_MAX || units < LLONG_MIN)
        return false;
    // out is written only here, on success.
    out = static_cast<long long>(units);
    return true;
}

bool parse_integer(std::string_view text, long long& out)
{
    text = trim_blanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    // The magnitude is gathered unsigned: the most negative value has no positive counterpart. Eighteen digits
    // never overflow; only a longer number is watched digit by digit.
    unsigned long long value = 0;
    const bool long_number = text.size() > 18;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<unsigned long long>(c - '0');
        if (long_number && (__builtin_mul_overflow(value, 10ULL, &value) || __builtin_add_overflow(value, digit, &value)))
            return false;
        if (!long_number)
            value = value * 10 + digit;
    }
    // For a negative number the limit is 2^63, the magnitude of LLONG_MIN, got by negating its
    // unsigned form.
    const unsigned long long limit = negative ? 0ULL - static_cast<unsigned long long>(LLONG_MIN) : LLONG_MAX;
    if (value > limit)
        return false;
    // Negating in unsigned arithmetic lets a magnitude of 2^63 come out as LLONG_MIN.
    out = negative ? static_cast<long long>(0ULL - value) : static_cast<long long>(value);
    return true;
}

bool parse_integer(std::string_view text, int& out)
{
    long long value = 0;
    // Goes through the long long reader, so both overloads accept the same syntax and differ only
    // in range.
    if (!parse_integer(text, value) || value > INT_MAX || value < INT_MIN)
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace plat
