#include "reporter/journal/journal_line.h"

#include "platform/locale/date_parser.h"
#include "platform/locale/number_formats.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace qx {

namespace {

static_assert(std::endian::native == std::endian::little, "the TAB search reads a line's bytes in words");

constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kTabs = 0x0909090909090909ULL;

// The bytes of a word that are TABs, as their top bits.
std::uint64_t tab_bytes(std::uint64_t word)
{
    const std::uint64_t x = word ^ kTabs;
    return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

std::string_view trimmed(std::string_view text)
{
    return Trimmed_Journal_Text(text);
}

bool is_sign(std::string_view text)
{
    return text == "-" || text == "+";
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// An amount as the counting writes it ("$1,234.50": the symbol, digits grouped by the formats' separator, up to
// four decimals), read without the general rules; nullopt for any other text, which the general rules then read.
std::optional<long long> plain_amount(std::string_view text, const plat::LocaleFormats& formats)
{
    if (text.size() < 2 || text.front() != '$')
        return std::nullopt;
    long long whole = 0;
    long long fraction = 0;
    int whole_digits = 0;
    int decimals = -1;  // none before the decimal separator
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (is_digit(c)) {
            if (decimals < 0) {
                if (++whole_digits > 14)
                    return std::nullopt;
                whole = whole * 10 + (c - '0');
            } else {
                if (++decimals > kMoneyScale)
                    return std::nullopt;
                fraction = fraction * 10 + (c - '0');
            }
        } else if (c == formats.decimal_separator && decimals < 0) {
            decimals = 0;
        } else if (c == formats.thousands_separator && decimals < 0 && whole_digits > 0 && i + 1 < text.size() &&
                   is_digit(text[i + 1])) {
            // grouping inside the whole part
        } else {
            return std::nullopt;
        }
    }
    if (whole_digits == 0 && decimals <= 0)
        return std::nullopt;
    static constexpr long long kScale[] = {10000, 1000, 100, 10, 1};
    return whole * 10000 + fraction * kScale[decimals < 0 ? 0 : decimals];
}

// A time as the counting writes it ("9:05:07 PM", "21:05:07"), read without the general rules; false for any
// other text, which the general rules then read.
bool plain_time(std::string_view text, bool pm_is_afternoon, int& seconds)
{
    const std::size_t hour_digits = text.size() >= 2 && text[1] == ':' ? 1 : 2;
    const std::size_t clock = hour_digits + 6;
    if (text.size() != clock && text.size() != clock + 3)
        return false;
    const char* t = text.data();
    for (std::size_t i = 0; i < hour_digits; ++i)
        if (!is_digit(t[i]))
            return false;
    const char* m = t + hour_digits;
    if (m[0] != ':' || !is_digit(m[1]) || !is_digit(m[2]) || m[3] != ':' || !is_digit(m[4]) || !is_digit(m[5]))
        return false;
    int hour = hour_digits == 1 ? t[0] - '0' : (t[0] - '0') * 10 + (t[1] - '0');
    const int minute = (m[1] - '0') * 10 + (m[2] - '0');
    const int second = (m[4] - '0') * 10 + (m[5] - '0');
    if (minute > 59 || second > 59)
        return false;
    if (text.size() == clock) {
        if (hour > 23)
            return false;
    } else {
        const char* d = t + clock;
        if (d[0] != ' ' || d[2] != 'M' || (d[1] != 'A' && d[1] != 'P') || (d[1] == 'P' && !pm_is_afternoon))
            return false;
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (d[1] == 'P' ? 12 : 0);
    }
    seconds = hour * 3600 + minute * 60 + second;
    return true;
}

// Whether the formats read "PM" as the afternoon: a locale whose morning designator is "PM" reads it as morning.
bool pm_is_afternoon(const plat::LocaleFormats& formats)
{
    std::string_view am = formats.am;
    while (!am.empty() && am.back() == '.')
        am.remove_suffix(1);
    return !(am.size() == 2 && (am[0] == 'P' || am[0] == 'p') && (am[1] == 'M' || am[1] == 'm'));
}

// Recent short texts (a date, say) and what each reads as, found by their bytes: a journal's lines repeat a few
// hundred dates, and a table of this kind finds one in a few instructions.
template <class Value>
class RecentTexts {
public:
    bool find(std::string_view text, Value& value) const
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        if (!key(text, a, b))
            return false;
        const Slot& slot = slots_[place(a, b, text.size())];
        if (slot.size != text.size() || slot.a != a || slot.b != b)
            return false;
        value = slot.value;
        return true;
    }
    void put(std::string_view text, Value value)
    {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        if (!key(text, a, b))
            return;
        Slot& slot = slots_[place(a, b, text.size())];
        slot = Slot{a, b, static_cast<std::uint32_t>(text.size()), value};
    }

private:
    static constexpr std::size_t kSlots = 1024;
    struct Slot {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::uint32_t size = ~0u;
        Value value{};
    };
    static bool key(std::string_view text, std::uint64_t& a, std::uint64_t& b)
    {
        if (text.size() > 16)
            return false;
        char bytes[16] = {};
        if (!text.empty())  // an empty view may point nowhere
            std::memcpy(bytes, text.data(), text.size());
        std::memcpy(&a, bytes, 8);
        std::memcpy(&b, bytes + 8, 8);
        return true;
    }
    static std::size_t place(std::uint64_t a, std::uint64_t b, std::size_t size)
    {
        const std::uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL) ^ size;
        return static_cast<std::size_t>(h >> 54) % kSlots;
    }
    std::array<Slot, kSlots> slots_{};
};

}  // namespace

void Split_Journal_Fields(std::string_view line, JournalFields& fields)
{
    const char* const p = line.data();
    const std::size_t n = line.size();
    std::size_t start = 0;
    std::size_t n_field = 0;
    constexpr std::size_t kLast = kJournalFieldCount - 1;
    // A field is a few characters long: the TABs are looked for eight bytes at a time.
    std::size_t i = 0;
    for (; i + 8 <= n && n_field < kLast; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        for (std::uint64_t tabs = tab_bytes(word); tabs != 0 && n_field < kLast; tabs &= tabs - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(tabs) >> 3);
            fields[n_field++] = std::string_view(p + start, at - start);
            start = at + 1;
        }
    }
    for (; i < n && n_field < kLast; ++i)
        if (p[i] == kJournalSeparator) {
            fields[n_field++] = std::string_view(p + start, i - start);
            start = i + 1;
        }
    // The last field runs to the next TAB (pieces beyond it belong to none) or the line's end.
    if (n_field == kLast) {
        std::size_t end = start;
        while (end < n && p[end] != kJournalSeparator)
            ++end;
        fields[n_field++] = std::string_view(p + start, end - start);
    } else {
        fields[n_field++] = std::string_view(p + start, n - start);
    }
    while (n_field < kJournalFieldCount)
        fields[n_field++] = std::string_view();
}

std::string_view Journal_Field(std::string_view line, JournalField field)
{
    std::size_t start = 0;
    for (int piece = 0; piece < static_cast<int>(field); ++piece) {
        const std::size_t end = line.find(kJournalSeparator, start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    return line.substr(start, std::min(line.find(kJournalSeparator, start), line.size()) - start);
}

std::string_view Trimmed_Journal_Text(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

struct JournalLineReader::State {
    explicit State(const plat::LocaleFormats& f) : formats(f), afternoon(pm_is_afternoon(f)) {}

    plat::LocaleFormats formats;
    bool afternoon;
    // Date texts read before: the last, the recent short ones, and up to kMaxRemembered others. The texts are
    // views into the bytes read, which outlive the reader.
    static constexpr std::size_t kMaxRemembered = 100000;
    std::string_view last_date;
    long long last_day = kNoDate;
    bool any_date = false;
    RecentTexts<long long> recent_dates;
    std::unordered_map<std::string_view, long long> dates;
};

JournalLineReader::JournalLineReader() : JournalLineReader(plat::locale_formats()) {}
JournalLineReader::JournalLineReader(const plat::LocaleFormats& formats) : state_(std::make_unique<State>(formats)) {}
JournalLineReader::~JournalLineReader() = default;

const plat::LocaleFormats& JournalLineReader::formats() const
{
    return state_->formats;
}

long long JournalLineReader::Date(std::string_view text)
{
    State& s = *state_;
    if (s.any_date && text == s.last_date)
        return s.last_day;
    s.any_date = true;
    s.last_date = text;
    if (s.recent_dates.find(text, s.last_day))
        return s.last_day;
    auto known = s.dates.find(text);
    if (known != s.dates.end()) {
        s.last_day = known->second;
    } else {
        s.last_day = kNoDate;
        plat::LocalDateTime when;
        if (plat::parse_date(s.formats, s.formats.short_date, text, when)) {
            const long long day = plat::day_number(when.year, when.month, when.day);
            if (day >= 0)  // before 1 January 1970 is no date
                s.last_day = day;
        }
        if (s.dates.size() < State::kMaxRemembered)
            s.dates.emplace(text, s.last_day);
    }
    s.recent_dates.put(text, s.last_day);
    return s.last_day;
}

int JournalLineReader::Time(std::string_view text)
{
    int seconds = kNoTime;
    if (plain_time(text, state_->afternoon, seconds))
        return seconds;
    plat::LocalDateTime when;
    if (plat::parse_time(state_->formats, text, when))
        return when.hour * 3600 + when.minute * 60 + when.second;
    return kNoTime;
}

// A Cost or Unit field: an amount with the currency symbol ("$", or the formats' own) before or after it, and a
// negative one in any of the currency formats' forms: a minus before or after the symbol or the number, or the
// whole in parentheses ("-$5.00", "$-5.00", "$5.00-", "5.00 $-", "($5.00)"). Any other text before the symbol is
// passed over, as it always was.
std::optional<long long> JournalLineReader::Money(std::string_view text) const
{
    const plat::LocaleFormats& formats = state_->formats;
    if (const std::optional<long long> plain = plain_amount(text, formats))
        return plain;
    text = trimmed(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = trimmed(text.substr(1, text.size() - 2));
    }
    const std::string& local = formats.currency_symbol;
    std::string_view symbol = "$";
    std::size_t at = text.find('$');
    if (at == std::string_view::npos && !local.empty() && local != "$") {
        symbol = local;
        at = text.find(symbol);
    }
    std::string joined;  // the number with its sign when the symbol stood between them
    if (at != std::string_view::npos) {
        const std::string_view before = trimmed(text.substr(0, at));
        const std::string_view after = trimmed(text.substr(at + symbol.size()));
        if (before.empty()) {
            text = after;
        } else if (before.back() == '-' && !is_sign(before) &&
                   before.find_first_of("0123456789") == std::string_view::npos) {
            return std::nullopt;  // more than one sign before the symbol
        } else if (is_sign(before) || after.empty() || is_sign(after)) {
            joined.assign(before);
            joined.append(after);
            text = joined;
        } else {
            text = after;
        }
    }
    if (!text.empty() && text.back() == '-') {
        if (negative)
            return std::nullopt;
        negative = true;
        text = trimmed(text.substr(0, text.size() - 1));
    }
    if (negative && !text.empty() && (text.front() == '-' || text.front() == '+'))
        return std::nullopt;  // a second sign
    long long value = 0;
    if (!plat::parse_decimal(formats, text, kMoneyScale, value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<long long> JournalLineReader::Count(std::string_view text)
{
    // Digits alone, as the counting writes a count: read here; anything else by the general rules.
    if (!text.empty() && text.size() <= 18) {
        long long digits = 0;
        std::size_t i = 0;
        for (; i < text.size() && is_digit(text[i]); ++i)
            digits = digits * 10 + (text[i] - '0');
        if (i == text.size())
            return digits;
    }
    long long value = 0;
    if (plat::parse_integer(text, value))
        return value;
    return std::nullopt;
}

void JournalLineReader::Read(std::string_view line, JournalRecord& r)
{
    JournalFields f;
    Split_Journal_Fields(line, f);
    std::uint16_t unread = 0;
    // A field with text that gives no value of its kind; an empty one is only empty.
    auto note = [&unread, &f](JournalField field, bool read) {
        if (!read && !trimmed(f[static_cast<std::size_t>(field)]).empty())
            unread |= journal_field_bit(field);
    };
    r.client = JournalText::view_of(f[0]);
    r.doc = JournalText::view_of(f[1]);
    r.date = Date(f[2]);
    note(JournalField::Date, r.date != kNoDate);
    r.time = Time(f[3]);
    note(JournalField::Time, r.time != kNoTime);
    r.cost = Money(f[4]);
    note(JournalField::Cost, r.cost.has_value());
    r.unit = Money(f[5]);
    note(JournalField::Unit, r.unit.has_value());
    long long* const counts[] = {&r.lines, &r.words, &r.chars};
    for (int i = 0; i < 3; ++i) {
        const std::optional<long long> count = Count(f[static_cast<std::size_t>(6 + i)]);
        *counts[i] = count.value_or(0);
        note(static_cast<JournalField>(6 + i), count.has_value());
    }
    r.typist = JournalText::view_of(f[9]);
    r.company = JournalText::view_of(f[10]);
    r.report = JournalText::view_of(f[11]);
    r.unread = unread;
    r.line = JournalText::view_of(line);
}

}  // namespace qx
