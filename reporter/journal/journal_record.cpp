/*
 * Gives record fields their display texts and sort orders, and implements JournalText, which
 * either owns a heap copy of its bytes (owned_ set) or views bytes kept elsewhere; release frees
 * only owned bytes.
 */
#include "reporter/journal/journal_record.h"

#include "core/text/letters.h"
#include "platform/locale/number_formats.h"
#include "reporter/journal/journal_reader.h"
#include "reporter/journal/journal_time.h"

#include <cstring>
#include <ostream>

namespace qx {

JournalText& JournalText::operator=(std::string_view text)
{
    // Releasing first would leave a text that points into the old bytes reading freed memory; the
    // move assignment then drops the old bytes and takes the copy.
    JournalText fresh(text);  // copied first: the text may lie in this field's own bytes
    return *this = std::move(fresh);
}

void JournalText::own(std::string_view text)
{
    // An empty text allocates nothing and stays a null, unowned view.
    if (text.empty())
        return;
    char* bytes = new char[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    data_ = bytes;
    size_ = text.size();
    owned_ = true;
}

void JournalText::release() noexcept
{
    if (owned_)
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
}

std::ostream& operator<<(std::ostream& out, const JournalText& text)
{
    return out << text.view();
}

const JournalText* text_field(const JournalRecord& record, JournalField field)
{
    // Reuses the mutable overload's switch; the pointer goes back as const, so nothing is written
    // through it.
    return text_field(const_cast<JournalRecord&>(record), field);
}

JournalText* text_field(JournalRecord& record, JournalField field)
{
    switch (field) {
    case JournalField::Client: return &record.client;
    case JournalField::Doc: return &record.doc;
    case JournalField::Typist: return &record.typist;
    case JournalField::Company: return &record.company;
    case JournalField::Report: return &record.report;
    default: return nullptr;
    }
}

std::string money_text(__int128 ten_thousandths, int decimals, bool grouped)
{
    std::string digits = plat::format_decimal(plat::locale_formats(), ten_thousandths, kMoneyScale, decimals, grouped);
    // The sign moves before the currency sign: digits "-12.50" become "-$12.50".
    if (!digits.empty() && digits[0] == '-')
        return "-$" + digits.substr(1);
    return "$" + digits;
}

std::string count_text(__int128 value, int scale)
{
    return plat::format_decimal(plat::locale_formats(), value, scale, 0, true);
}

bool JournalRecord::unread_field(JournalField field) const
{
    // The bit alone is not enough: a value assigned later leaves it set, so the field counts as
    // unread only while it still holds its empty value.
    if ((unread & journal_field_bit(field)) == 0)
        return false;
    switch (field) {
    case JournalField::Date: return !has_date();
    case JournalField::Time: return time == kNoTime;
    case JournalField::Cost: return !cost;
    case JournalField::Unit: return !unit;
    case JournalField::Lines: return lines == 0;
    case JournalField::Words: return words == 0;
    case JournalField::Chars: return chars == 0;
    default: return false;
    }
}

std::string_view JournalRecord::field_text(JournalField field) const
{
    // GetField counts from 1, so the field with enum value 0 reads the first TAB piece of the kept
    // line.
    return TMemoImport::GetField(line, static_cast<int>(field) + 1);
}

bool JournalRecord::operator==(const JournalRecord& other) const
{
    // The kept line is left out, so a record read from a file equals one built with the same
    // values and unread bits.
    return client == other.client && doc == other.doc && date == other.date && cost == other.cost &&
           unit == other.unit && time == other.time && unread == other.unread && lines == other.lines &&
           words == other.words && chars == other.chars && typist == other.typist && company == other.company &&
           report == other.report;
}

std::string shown_text(std::string_view text)
{
    if (text.size() <= kShownCharacters)
        return std::string(text);
    std::string shown(text.substr(0, kShownCharacters));
    // Byte 0x85 is the Windows-1252 ellipsis: a 1500-character text becomes its first 1000
    // characters and that one byte.
    shown += '\x85';
    return shown;
}

std::string display_text(const JournalRecord& record, JournalField field)
{
    // An unread field holds only its empty value, so its raw text is shown instead.
    if (record.unread_field(field))
        return std::string(kUnreadMark) + shown_text(record.field_text(field));
    switch (field) {
    case JournalField::Date: return record.has_date() ? short_date_text(midnight_of_day(record.date)) : std::string();
    case JournalField::Time: return record.time != kNoTime ? long_time_text(record.time) : std::string();
    case JournalField::Cost: return record.cost ? money_text(*record.cost, 2, true) : std::string();
    case JournalField::Unit: return record.unit ? money_text(*record.unit, 4, false) : std::string();
    case JournalField::Lines: return count_text(record.lines);
    case JournalField::Words: return count_text(record.words);
    case JournalField::Chars: return count_text(record.chars);
    default: return shown_text(*text_field(record, field));
    }
}

int compare_text(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Each byte is folded by lower_char before the comparison.
        const unsigned char x = lower_char(static_cast<unsigned char>(a[i]));
        const unsigned char y = lower_char(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is a prefix of the other, the shorter comes first: "abc" against "ABCD" gives
    // -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string folded_text(std::string_view text)
{
    std::string folded(text);
    // Uses the same lower_char as compare_text, so equal folded texts are exactly the same_text
    // pairs.
    for (char& c : folded)
        c = static_cast<char>(lower_char(static_cast<unsigned char>(c)));
    return folded;
}

namespace {

template <typename T>
int compare_values(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compare_money(const std::optional<long long>& a, const std::optional<long long>& b)
{
    // An absent amount sorts before a present one (false < true); two absent amounts are equal.
    if (!a || !b)
        return compare_values(a.has_value(), b.has_value());
    return compare_values(*a, *b);
}

}  // namespace

int compare_records(const JournalRecord& a, const JournalRecord& b, JournalField field)
{
    switch (field) {
    // kNoDate and kNoTime are -1, below any read date or time, so empty values come first here
    // too.
    case JournalField::Date: return compare_values(a.date, b.date);
    case JournalField::Time: return compare_values(a.time, b.time);
    case JournalField::Cost: return compare_money(a.cost, b.cost);
    case JournalField::Unit: return compare_money(a.unit, b.unit);
    case JournalField::Lines: return compare_values(a.lines, b.lines);
    case JournalField::Words: return compare_values(a.words, b.words);
    case JournalField::Chars: return compare_values(a.chars, b.chars);
    default: return compare_text(*text_field(a, field), *text_field(b, field));
    }
}

}  // namespace qx
