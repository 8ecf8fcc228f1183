#pragma once
// One record of the journal table and the texts its fields show in the grid and in reports.
#include "core/journal/journal_format.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// A text field of a record. A loaded journal's records look into the bytes the table keeps of its file, so a
// load makes no string per record; any text assigned, and any copy of a record, owns its bytes. Only a record
// that stays inside its table (moved there by sorting, erasing or growing) keeps looking into the file.
class JournalText {
public:
    JournalText() = default;
    JournalText(std::string_view text) { own(text); }
    JournalText(const std::string& text) : JournalText(std::string_view(text)) {}
    JournalText(const char* text) : JournalText(std::string_view(text)) {}
    JournalText(const JournalText& other) { own(other); }
    JournalText(JournalText&& other) noexcept { take(other); }
    ~JournalText() { release(); }

    JournalText& operator=(const JournalText& other) { return *this = std::string_view(other); }
    JournalText& operator=(JournalText&& other) noexcept
    {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    JournalText& operator=(std::string_view text);
    JournalText& operator=(const std::string& text) { return *this = std::string_view(text); }
    JournalText& operator=(const char* text) { return *this = std::string_view(text); }

    // A text that looks into bytes which outlive it (the table's copy of its file): nothing is copied.
    static JournalText view_of(std::string_view bytes)
    {
        JournalText text;
        text.data_ = bytes.data();
        text.size_ = bytes.size();
        return text;
    }

    operator std::string_view() const { return {data_, size_}; }
    operator std::string() const { return str(); }
    std::string_view view() const { return {data_, size_}; }
    std::string str() const { return std::string(data_, size_); }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const JournalText& a, const JournalText& b) { return a.view() == b.view(); }
    friend bool operator==(const JournalText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const JournalText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const JournalText& a, const char* b) { return a.view() == b; }

private:
    void own(std::string_view text);
    void release() noexcept;
    // This text becomes the other's, which is left empty.
    void take(JournalText& other) noexcept
    {
        data_ = other.data_;
        size_ = other.size_;
        owned_ = other.owned_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.owned_ = false;
    }

    const char* data_ = nullptr;
    std::size_t size_ : 63 = 0;
    std::size_t owned_ : 1 = false;
};

std::ostream& operator<<(std::ostream& out, const JournalText& text);

// Money is held in ten-thousandths of the currency unit: sums of any number of costs stay exact.
constexpr int kMoneyScale = 4;
constexpr long long kNoDate = -1;  // journal dates before 1 January 1970 are read as no date
constexpr int kNoTime = -1;

// A record read from a journal keeps its line as it stood (a view into the table's copy of the file, like its
// texts): a field that could not be read as its column's kind is shown and written back as its text stood, and a
// field the line did not have stays absent. A record made here has no line.
struct JournalRecord {
    JournalText client;
    JournalText doc;
    long long date = kNoDate;  // days since 1 January 1970
    std::optional<long long> cost;
    std::optional<long long> unit;
    int time = kNoTime;  // seconds since midnight
    // The fields whose text could not be read as their kind (a number, an amount, a date, a time), one bit per
    // field (journal_field_bit); each holds its empty value.
    std::uint16_t unread = 0;
    long long lines = 0;
    long long words = 0;
    long long chars = 0;
    JournalText typist;
    JournalText company;
    JournalText report;
    JournalText line;

    bool has_date() const { return date != kNoDate; }
    // Whether the field could not be read and still holds nothing else.
    bool unread_field(JournalField field) const;
    // The field's text as the line had it; empty when the line had no such field, or the record no line.
    std::string_view field_text(JournalField field) const;
    // The values, and the fields that could not be read; not where the record was read from.
    bool operator==(const JournalRecord& other) const;
};

constexpr std::uint16_t journal_field_bit(JournalField field)
{
    return static_cast<std::uint16_t>(1u << static_cast<int>(field));
}

// The text fields (Client, Doc, Typist, Company, Report); nullptr for the others.
const JournalText* text_field(const JournalRecord& record, JournalField field);
JournalText* text_field(JournalRecord& record, JournalField field);

// "$#,##0.00" (2 decimals, grouped) and "$#0.0000" (4 decimals, not grouped) of an amount in ten-thousandths,
// with the user's separators; a '-' comes before the "$".
std::string money_text(__int128 ten_thousandths, int decimals, bool grouped);
// "###,##0" of a whole number (a fraction given in ten-thousandths is rounded).
std::string count_text(__int128 value, int scale = 0);

// What a report cell or the grid shows for a field: Cost "$#,##0.00", Unit "$#0.0000", counts "###,##0",
// the date in the short date format, the time in the long time format, empty for an empty value, texts as read.
// A field that could not be read shows its text as it stood after kUnreadMark. A text of more than
// kShownCharacters shows that many and "\x85" (an ellipsis): a field of megabytes would hold up every window and
// page it is shown on, while the journal keeps it whole.
constexpr std::string_view kUnreadMark = "(?) ";
constexpr std::size_t kShownCharacters = 1000;
std::string display_text(const JournalRecord& record, JournalField field);
// A text as it is shown: whole, or its first kShownCharacters and the ellipsis. The lists of clients, companies
// and typists hold a longer name so, and a report's selection takes the name by that beginning.
std::string shown_text(std::string_view text);

// Ascending order of one field: empty values first, texts without regard to case.
int compare_records(const JournalRecord& a, const JournalRecord& b, JournalField field);

// Windows-1252 texts compared without regard to case.
int compare_text(std::string_view a, std::string_view b);
inline bool same_text(std::string_view a, std::string_view b) { return compare_text(a, b) == 0; }
// The text with each letter as compare_text weighs it: two texts are the same_text when their folded texts are equal
// (a key for hashing many names at once).
std::string folded_text(std::string_view text);

}  // namespace qx
