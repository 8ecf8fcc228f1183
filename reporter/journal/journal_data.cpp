#include "reporter/journal/journal_data.h"

#include "platform/locale/date_parser.h"
#include "platform/locale/number_formats.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace qx {

namespace {

using Fields = std::array<std::string_view, kJournalFieldCount>;

// The next TAB of a line from `start`. Fields are a few characters long: a call of the library's search for
// each costs more than the search itself (a third of a million-line journal's reading).
std::size_t next_tab(std::string_view line, std::size_t start)
{
    for (std::size_t i = start; i < line.size(); ++i)
        if (line[i] == kJournalSeparator)
            return i;
    return std::string_view::npos;
}

// The twelve pieces of a line; a line with fewer pieces leaves the rest empty (pieces beyond the twelfth belong
// to no field).
void split_fields(std::string_view line, Fields& fields)
{
    std::size_t start = 0;
    int n = 0;
    while (n < kJournalFieldCount) {
        const std::size_t end = next_tab(line, start);
        if (end == std::string_view::npos) {
            fields[n++] = line.substr(start);
            while (n < kJournalFieldCount)
                fields[n++] = std::string_view();
            return;
        }
        fields[n++] = line.substr(start, end - start);
        start = end + 1;
    }
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::optional<long long> count_of(std::string_view text)
{
    long long value = 0;
    if (plat::parse_integer(text, value))
        return value;
    return std::nullopt;
}

std::optional<long long> money_of(std::string_view text)
{
    long long value = 0;
    if (plat::parse_decimal(plat::locale_formats(), text, kMoneyScale, value))
        return value;
    return std::nullopt;
}

bool is_sign(std::string_view text)
{
    return text == "-" || text == "+";
}

// A Cost or Unit field: an amount with the currency symbol ("$", or this machine's) before or after it, and a
// negative one in any of the currency formats' forms: a minus before or after the symbol or the number, or the
// whole in parentheses ("-$5.00", "$-5.00", "$5.00-", "5.00 $-", "($5.00)"). Any other text before the symbol is
// passed over, as it always was.
std::optional<long long> money_field(std::string_view text)
{
    text = trimmed(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = trimmed(text.substr(1, text.size() - 2));
    }
    const std::string& local = plat::locale_formats().currency_symbol;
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
    const std::optional<long long> value = money_of(text);
    if (value && negative)
        return -*value;
    return value;
}

// A journal holds a few hundred dates over many thousands of lines: each date text is read once. The texts are
// views into the reader's copy of the file, which outlives the load.
class DateReader {
public:
    long long date(std::string_view text)
    {
        if (has_date_ && text == date_text_)
            return date_value_;
        date_text_ = text;
        has_date_ = true;
        auto known = dates_.find(text);
        if (known != dates_.end())
            return date_value_ = known->second;
        date_value_ = kNoDate;
        plat::LocalDateTime when;
        const plat::LocaleFormats& formats = plat::locale_formats();
        if (plat::parse_date(formats, formats.short_date, text, when)) {
            const long long day = plat::day_number(when.year, when.month, when.day);
            if (day >= 0)  // before 1 January 1970 is no date
                date_value_ = day;
        }
        if (dates_.size() < kMaxRemembered)
            dates_.emplace(text, date_value_);
        return date_value_;
    }

    int time(std::string_view text)
    {
        if (has_time_ && text == time_text_)
            return time_value_;
        time_text_ = text;
        has_time_ = true;
        time_value_ = kNoTime;
        plat::LocalDateTime when;
        if (plat::parse_time(plat::locale_formats(), text, when))
            time_value_ = when.hour * 3600 + when.minute * 60 + when.second;
        return time_value_;
    }

private:
    static constexpr std::size_t kMaxRemembered = 100000;
    std::unordered_map<std::string_view, long long> dates_;
    std::string_view date_text_;
    std::string_view time_text_;
    bool has_date_ = false;
    bool has_time_ = false;
    long long date_value_ = kNoDate;
    int time_value_ = kNoTime;
};

}  // namespace

struct JournalLineReader::Cache {
    DateReader dates;
};

JournalLineReader::JournalLineReader() : cache_(std::make_unique<Cache>()) {}
JournalLineReader::~JournalLineReader() = default;

void JournalLineReader::Read(std::string_view line, JournalRecord& r)
{
    Fields f;
    split_fields(line, f);
    std::uint16_t unread = 0;
    // A field with text that gives no value of its kind; an empty one is only empty.
    auto note = [&unread, &f](JournalField field, bool read) {
        if (!read && !trimmed(f[static_cast<std::size_t>(field)]).empty())
            unread |= journal_field_bit(field);
    };
    r.client = JournalText::view_of(f[0]);
    r.doc = JournalText::view_of(f[1]);
    r.date = cache_->dates.date(f[2]);
    note(JournalField::Date, r.date != kNoDate);
    r.time = cache_->dates.time(f[3]);
    note(JournalField::Time, r.time != kNoTime);
    r.cost = money_field(f[4]);
    note(JournalField::Cost, r.cost.has_value());
    r.unit = money_field(f[5]);
    note(JournalField::Unit, r.unit.has_value());
    long long* const counts[] = {&r.lines, &r.words, &r.chars};
    for (int i = 0; i < 3; ++i) {
        const std::optional<long long> count = count_of(f[static_cast<std::size_t>(6 + i)]);
        *counts[i] = count.value_or(0);
        note(static_cast<JournalField>(6 + i), count.has_value());
    }
    r.typist = JournalText::view_of(f[9]);
    r.company = JournalText::view_of(f[10]);
    r.report = JournalText::view_of(f[11]);
    r.unread = unread;
    r.line = JournalText::view_of(line);
}

// Each load reads into a reader of its own: the records shown until then look into the previous reader's bytes,
// which must stay until the records are replaced (a load that fails leaves the table as it was).
bool JournalData::LoadJournal(const std::string& path)
{
    auto reader = std::make_unique<TMemoImport>();
    reader->Set_File_Name(path);
    if (!reader->LoadFile())
        return false;
    Fill_From_Reader(std::move(reader));
    return true;
}

void JournalData::Load_Journal_Bytes(std::string bytes)
{
    auto reader = std::make_unique<TMemoImport>();
    reader->Load_Text(std::move(bytes));
    Fill_From_Reader(std::move(reader));
}

std::string_view JournalData::Loaded_Bytes() const
{
    return reader_ ? reader_->Bytes() : std::string_view();
}

void JournalData::Fill_From_Reader(std::unique_ptr<TMemoImport> reader)
{
    records_.clear();
    reader_ = std::move(reader);
    records_.reserve(reader_->Lines().size());
    JournalLineReader line_reader;
    int index = 0;
    std::string_view line;
    while (reader_->Next_Line(index, line)) {
        if (trimmed(line).empty())
            continue;
        line_reader.Read(line, records_.emplace_back());
    }
    // A load leaves the table unfiltered, in the order of its index.
    filtered_ = false;
    if (index_)
        Set_Index(*index_);
    else
        Refresh_View();
    FindDateRange();
    Collect_Names();
}

void JournalData::Collect_Names()
{
    CollectDistinct(clients_, JournalField::Client);
    CollectDistinct(companies_, JournalField::Company);
    CollectDistinct(typists_, JournalField::Typist);
    names_current_ = true;
}

const std::vector<std::string>& JournalData::Distinct_Names(JournalField field)
{
    if (!names_current_) {
        const bool filtered = filtered_;
        Collect_Names();
        if (filtered)
            Set_Filtered(true);
    }
    switch (field) {
    case JournalField::Company: return companies_;
    case JournalField::Typist: return typists_;
    default: return clients_;
    }
}

std::size_t JournalData::Undated_Count() const
{
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const JournalRecord& r) { return !r.has_date(); }));
}

std::size_t JournalData::Unread_Count(std::vector<JournalField>* fields) const
{
    std::size_t count = 0;
    std::uint16_t seen = 0;
    for (const JournalRecord& r : records_) {
        if (r.unread == 0)
            continue;
        std::uint16_t still = 0;
        for (int f = 0; f < kJournalFieldCount; ++f)
            if (f != static_cast<int>(JournalField::Date) && r.unread_field(static_cast<JournalField>(f)))
                still |= journal_field_bit(static_cast<JournalField>(f));
        if (still != 0)
            ++count;
        seen |= still;
    }
    if (fields) {
        fields->clear();
        for (int f = 0; f < kJournalFieldCount; ++f)
            if (seen & journal_field_bit(static_cast<JournalField>(f)))
                fields->push_back(static_cast<JournalField>(f));
    }
    return count;
}

const JournalFormat& JournalData::Format() const
{
    static const JournalFormat none;
    return reader_ ? reader_->Format() : none;
}

void JournalData::Set_Filter(const JournalFilter& filter)
{
    filter_ = filter;
    Refresh_View();
}

void JournalData::Set_Filtered(bool filtered)
{
    filtered_ = filtered;
    Refresh_View();
}

void JournalData::Refresh_View()
{
    sums_ = {};
    view_.clear();
    view_.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (!filtered_ || Table_Journal_Filter_Record(records_[i], filter_))
            view_.push_back(static_cast<std::uint32_t>(i));
}

namespace {

// The sort key of a numeric field, in the order compare_records gives (an empty amount first); false for a
// text field.
bool number_key(const JournalRecord& r, JournalField field, long long& key)
{
    constexpr long long kEmpty = std::numeric_limits<long long>::min();
    switch (field) {
    case JournalField::Date: key = r.date; return true;
    case JournalField::Time: key = r.time; return true;
    case JournalField::Cost: key = r.cost ? *r.cost : kEmpty; return true;
    case JournalField::Unit: key = r.unit ? *r.unit : kEmpty; return true;
    case JournalField::Lines: key = r.lines; return true;
    case JournalField::Words: key = r.words; return true;
    case JournalField::Chars: key = r.chars; return true;
    default: return false;
    }
}

}  // namespace

void JournalData::Set_Index(JournalField field)
{
    index_ = field;
    const auto before = [field](const JournalRecord& a, const JournalRecord& b) {
        return compare_records(a, b, field) < 0;
    };
    // A journal is mostly written in date order: then there is nothing to move.
    if (std::is_sorted(records_.begin(), records_.end(), before)) {
        Refresh_View();
        return;
    }
    // The records' places are sorted, each record then moved once: a record is large, a place four bytes (a
    // million records moved about by a sort of their own took longer than reading the journal). They move in
    // place, along the cycles of the order: a sorted copy of the records would double the memory the system
    // has to supply, which on a virtual machine costs more than the moves, and the places are arrays of their
    // own for the same reason (large_arrays.h).
    const std::size_t count = records_.size();
    std::vector<std::uint32_t, plat::ArrayAllocator<std::uint32_t>> order(count);
    long long key = 0;
    long long low = 0;
    long long high = 0;
    const bool numbers = count > 0 && number_key(records_[0], field, key);
    if (numbers) {
        low = high = key;
        for (const JournalRecord& r : records_) {
            number_key(r, field, key);
            low = std::min(low, key);
            high = std::max(high, key);
        }
    }
    // Keys of a narrow range (dates are days, times seconds of a day): each place goes straight to its key's
    // share of the order, in the file's order within a key.
    constexpr long long kCountedRange = 1 << 20;
    const auto range = static_cast<unsigned long long>(high) - static_cast<unsigned long long>(low);
    if (numbers && low > std::numeric_limits<long long>::min() && range < kCountedRange) {
        std::vector<std::uint32_t, plat::ArrayAllocator<std::uint32_t>> next(static_cast<std::size_t>(range) + 2);
        for (const JournalRecord& r : records_) {
            number_key(r, field, key);
            ++next[static_cast<std::size_t>(key - low) + 1];
        }
        for (std::size_t k = 1; k < next.size(); ++k)
            next[k] += next[k - 1];
        for (std::size_t i = 0; i < count; ++i) {
            number_key(records_[i], field, key);
            order[next[static_cast<std::size_t>(key - low)]++] = static_cast<std::uint32_t>(i);
        }
    } else if (numbers) {
        // Equal keys keep the file's order: the place decides.
        std::vector<std::pair<long long, std::uint32_t>, plat::ArrayAllocator<std::pair<long long, std::uint32_t>>>
            keyed(count);
        for (std::size_t i = 0; i < count; ++i) {
            number_key(records_[i], field, keyed[i].first);
            keyed[i].second = static_cast<std::uint32_t>(i);
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i < count; ++i)
            order[i] = keyed[i].second;
    } else {
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return before(records_[a], records_[b]); });
    }
    // Place i takes the record at place order[i]; a place filled is marked by order[i] == i.
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start] == start)
            continue;
        JournalRecord held = std::move(records_[start]);
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                records_[to] = std::move(held);
                break;
            }
            records_[to] = std::move(records_[from]);
            to = from;
        }
    }
    Refresh_View();
}

void JournalData::FindDateRange()
{
    const DateTime now = now_date_time();
    if (records_.empty()) {
        span_.first = span_.last = now;
        return;
    }
    const long long tomorrow = day_of(now) + 1;
    long long first = tomorrow;
    long long last = plat::day_number(1990, 1, 1);
    for (const JournalRecord& r : records_) {
        if (!r.has_date())
            continue;
        first = std::min(first, r.date);
        last = std::max(last, r.date);
    }
    if (first > last) {
        // No record has a date: today to tomorrow.
        span_.first = midnight_of_day(day_of(now));
        span_.last = midnight_of_day(tomorrow);
        return;
    }
    span_.first = midnight_of_day(first);
    span_.last = midnight_of_day(last);
}

void JournalData::CollectDistinct(std::vector<std::string>& list, JournalField field)
{
    list.clear();
    if (filtered_ || view_.size() != records_.size()) {
        filtered_ = false;
        Refresh_View();
    }
    if (!text_field(JournalRecord{}, field))
        return;
    // Values already met exactly as written need no search of the list.
    std::unordered_set<std::string_view> seen;
    std::deque<std::string> cut;  // the shown beginnings of names of megabytes, which the list holds instead
    for (const JournalRecord& r : records_) {
        std::string_view value = trimmed(*text_field(r, field));
        if (value.size() > kShownCharacters)
            value = cut.emplace_back(shown_text(value));
        if (value.empty() || !seen.insert(value).second)
            continue;
        auto it = std::lower_bound(list.begin(), list.end(), value,
                                   [](const std::string& a, std::string_view b) { return compare_text(a, b) < 0; });
        if (it == list.end() || !same_text(*it, value))
            list.insert(it, std::string(value));
    }
}

std::size_t JournalData::DeleteDateRange(DateTime start, DateTime end)
{
    names_current_ = false;
    std::vector<bool> doomed(records_.size(), false);
    std::size_t count = 0;
    for (std::uint32_t i : view_) {
        const JournalRecord& r = records_[i];
        if (!r.has_date())
            continue;
        const DateTime date = midnight_of_day(r.date);
        if (start <= date && date <= end) {
            doomed[i] = true;
            ++count;
        }
    }
    std::size_t i = 0;
    records_.erase(std::remove_if(records_.begin(), records_.end(), [&](const JournalRecord&) { return doomed[i++]; }),
                   records_.end());
    Refresh_View();
    return count;
}

__int128 JournalData::Column_Sum(JournalField field) const
{
    // The totals are asked for again and again (the status bar, each report applied) over an unchanged view.
    std::optional<__int128>& known = sums_[static_cast<std::size_t>(field)];
    if (known)
        return *known;
    __int128 sum = 0;
    for (std::uint32_t i : view_) {
        const JournalRecord& r = records_[i];
        switch (field) {
        case JournalField::Cost: sum += r.cost.value_or(0); break;
        case JournalField::Unit: sum += r.unit.value_or(0); break;
        case JournalField::Lines: sum += r.lines; break;
        case JournalField::Words: sum += r.words; break;
        case JournalField::Chars: sum += r.chars; break;
        default: return 0;
        }
    }
    known = sum;
    return sum;
}

bool JournalData::ColumnTotal(JournalField field, std::string& text) const
{
    const __int128 sum = Column_Sum(field);
    if (field == JournalField::Cost)
        text = money_text(sum, 2, true);
    else
        text = count_text(sum, field == JournalField::Unit ? kMoneyScale : 0);
    return true;
}

std::string JournalData::ColumnTotal(JournalField field) const
{
    std::string text;
    ColumnTotal(field, text);
    return text;
}

}  // namespace qx
