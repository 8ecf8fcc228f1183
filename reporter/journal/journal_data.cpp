#include "reporter/journal/journal_data.h"

#include "platform/locale/date_parser.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <limits>
#include <numeric>
#include <unordered_set>

namespace qx {

namespace {

// A hash of a name's bytes, eight at a time: the standard one takes longer than the rest of a line's reading.
struct NameHash {
    std::size_t operator()(std::string_view text) const
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
        std::size_t i = 0;
        for (; i + 8 <= text.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
            h ^= h >> 32;
        }
        std::uint64_t rest = 0;
        std::memcpy(&rest, text.data() + i, text.size() - i);
        h = (h ^ rest) * 0xC4CEB9FE1A85EC53ULL;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The distinct names of one text field, gathered as CollectDistinct lists them: trimmed, a name of megabytes by
// its shown beginning, sorted without regard to case, one of each. A journal holds few names over many lines: a
// name met before is known by its bytes, and only a new one is placed in the list.
class NameCollector {
public:
    explicit NameCollector(std::vector<std::string>& list) : list_(list) { list_.clear(); }

    void Add(std::string_view text)
    {
        if (text.empty())
            return;
        // A name as written met lately: its slot of the recent ones holds it.
        std::string_view& recent = recent_[Slot_Of(text)];
        if (recent.size() == text.size() && std::memcmp(recent.data(), text.data(), text.size()) == 0)
            return;
        recent = text;
        std::string_view value = Trimmed_Journal_Text(text);
        if (value.size() > kShownCharacters)
            value = cut_.emplace_back(shown_text(value));
        if (value.empty() || !seen_.insert(value).second)
            return;
        auto it = std::lower_bound(list_.begin(), list_.end(), value,
                                   [](const std::string& a, std::string_view b) { return compare_text(a, b) < 0; });
        if (it == list_.end() || !same_text(*it, value))
            list_.insert(it, std::string(value));
    }

private:
    static constexpr std::size_t kRecent = 256;
    // The slot of a name by its length and its first and last bytes.
    static std::size_t Slot_Of(std::string_view text)
    {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = std::min<std::size_t>(text.size(), 8);
        std::memcpy(&head, text.data(), n);
        std::memcpy(&tail, text.data() + text.size() - n, n);
        const std::uint64_t h = (head * 0x9E3779B97F4A7C15ULL) ^ (tail * 0xC2B2AE3D27D4EB4FULL) ^ text.size();
        return static_cast<std::size_t>(h >> 56) % kRecent;
    }

    std::vector<std::string>& list_;
    std::unordered_set<std::string_view, NameHash> seen_;
    std::deque<std::string> cut_;  // the shown beginnings of names of megabytes, which the list holds instead
    std::array<std::string_view, kRecent> recent_{};
};

}  // namespace

const JournalRecord JournalRecordList::Iterator::operator*() const
{
    return table_->Record(i_);
}

std::size_t JournalRecordList::size() const
{
    return table_->Record_Count();
}

const JournalRecord JournalRecordList::operator[](std::size_t i) const
{
    return table_->Record(i);
}

void JournalData::Counts::Add(const JournalRecord& r, int sign)
{
    if (!r.has_date())
        undated += static_cast<std::size_t>(sign);
    bool any = false;
    if (r.unread != 0)
        for (int f = 0; f < kJournalFieldCount; ++f) {
            const auto field = static_cast<JournalField>(f);
            if (field != JournalField::Date && r.unread_field(field)) {
                unread_fields[static_cast<std::size_t>(f)] += static_cast<std::size_t>(sign);
                any = true;
            }
        }
    if (any)
        unread += static_cast<std::size_t>(sign);
    sums[static_cast<std::size_t>(JournalField::Cost)] += sign * static_cast<__int128>(r.cost.value_or(0));
    sums[static_cast<std::size_t>(JournalField::Unit)] += sign * static_cast<__int128>(r.unit.value_or(0));
    sums[static_cast<std::size_t>(JournalField::Lines)] += sign * static_cast<__int128>(r.lines);
    sums[static_cast<std::size_t>(JournalField::Words)] += sign * static_cast<__int128>(r.words);
    sums[static_cast<std::size_t>(JournalField::Chars)] += sign * static_cast<__int128>(r.chars);
}

JournalData::JournalData() : line_reader_(std::make_unique<JournalLineReader>()) {}
JournalData::~JournalData() = default;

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
    whole_.clear();
    counts_ = {};
    reader_ = std::move(reader);
    // The records are read again with the formats of this load.
    line_reader_ = std::make_unique<JournalLineReader>();
    records_.reserve(reader_->Most_Lines());
    NameCollector clients(clients_);
    NameCollector typists(typists_);
    NameCollector companies(companies_);
    JournalRecord r;
    int index = 0;
    std::string_view line;
    while (reader_->Next_Line(index, line)) {
        line_reader_->Read(line, r);
        counts_.Add(r, 1);
        clients.Add(r.client);
        typists.Add(r.typist);
        companies.Add(r.company);
        if (line.size() <= std::numeric_limits<std::uint32_t>::max() && r.date <= INT32_MAX) {
            records_.push_back({line.data(), static_cast<std::uint32_t>(line.size()), static_cast<std::int32_t>(r.date)});
        } else {
            // A line of gigabytes: kept whole, its texts still looking into the loaded bytes.
            records_.push_back({nullptr, static_cast<std::uint32_t>(whole_.size()), -1});
            whole_.push_back(std::move(r));
            r = JournalRecord{};
        }
    }
    names_current_ = true;
    // A load leaves the table unfiltered, in the order of its index.
    filtered_ = false;
    if (index_)
        Set_Index(*index_);
    else
        Refresh_View();
    FindDateRange();
}

const JournalRecord JournalData::Record(std::size_t i) const
{
    const StoredRecord& s = records_[i];
    JournalRecord r;
    if (s.line) {
        line_reader_->Read(std::string_view(s.line, s.size), r);
        return r;
    }
    // A view of the record kept whole: nothing is copied.
    const JournalRecord& whole = whole_[s.size];
    r.client = JournalText::view_of(whole.client);
    r.doc = JournalText::view_of(whole.doc);
    r.date = whole.date;
    r.cost = whole.cost;
    r.unit = whole.unit;
    r.time = whole.time;
    r.unread = whole.unread;
    r.lines = whole.lines;
    r.words = whole.words;
    r.chars = whole.chars;
    r.typist = JournalText::view_of(whole.typist);
    r.company = JournalText::view_of(whole.company);
    r.report = JournalText::view_of(whole.report);
    r.line = JournalText::view_of(whole.line);
    return r;
}

std::string_view JournalData::Unchanged_Line(std::size_t i) const
{
    const StoredRecord& s = records_[i];
    return s.line ? std::string_view(s.line, s.size) : std::string_view();
}

JournalData::StoredRecord JournalData::Keep_Whole(const JournalRecord& record)
{
    whole_.push_back(record);  // a copy owns its bytes
    return {nullptr, static_cast<std::uint32_t>(whole_.size() - 1), -1};
}

void JournalData::Changed()
{
    names_current_ = false;
    sums_ = {};
}

void JournalData::Replace_Record(std::size_t i, const JournalRecord& record)
{
    counts_.Add(Record(i), -1);
    const StoredRecord old = records_[i];
    records_[i] = Keep_Whole(record);
    if (!old.line)
        whole_[old.size] = JournalRecord{};  // its place is not used again
    counts_.Add(record, 1);
    Changed();
}

void JournalData::Add_Record(const JournalRecord& record)
{
    records_.push_back(Keep_Whole(record));
    counts_.Add(record, 1);
    Changed();
}

void JournalData::Erase_Record(std::size_t i)
{
    counts_.Add(Record(i), -1);
    if (!records_[i].line)
        whole_[records_[i].size] = JournalRecord{};
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
    Changed();
}

long long JournalData::Date_Of(const StoredRecord& s) const
{
    return s.line ? s.date : whole_[s.size].date;
}

std::string_view JournalData::Text_Of(const StoredRecord& s, JournalField field) const
{
    if (s.line)
        return Journal_Field(std::string_view(s.line, s.size), field);
    const JournalText* text = text_field(whole_[s.size], field);
    return text ? text->view() : std::string_view();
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

std::size_t JournalData::Unread_Count(std::vector<JournalField>* fields) const
{
    if (fields) {
        fields->clear();
        for (int f = 0; f < kJournalFieldCount; ++f)
            if (counts_.unread_fields[static_cast<std::size_t>(f)] > 0)
                fields->push_back(static_cast<JournalField>(f));
    }
    return counts_.unread;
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
    const std::size_t count = records_.size();
    view_.clear();
    if (!filtered_ || Journal_Filter_Passes_All(filter_)) {
        view_.resize(count);
        std::iota(view_.begin(), view_.end(), 0u);
        return;
    }
    view_.reserve(count);
    const bool names = Journal_Filter_Tests_Names(filter_);
    JournalFields fields;
    for (std::size_t i = 0; i < count; ++i) {
        const StoredRecord& s = records_[i];
        bool passes = false;
        if (!names) {
            passes = Journal_Filter_Passes(Date_Of(s), {}, {}, {}, filter_);
        } else if (s.line) {
            Split_Journal_Fields(std::string_view(s.line, s.size), fields);
            passes = Journal_Filter_Passes(s.date, fields[0], fields[9], fields[10], filter_);
        } else {
            const JournalRecord& w = whole_[s.size];
            passes = Journal_Filter_Passes(w.date, w.client, w.typist, w.company, filter_);
        }
        if (passes)
            view_.push_back(static_cast<std::uint32_t>(i));
    }
}

long long JournalData::Number_Key(const StoredRecord& s, JournalField field) const
{
    constexpr long long kEmpty = std::numeric_limits<long long>::min();
    if (!s.line) {
        const JournalRecord& w = whole_[s.size];
        switch (field) {
        case JournalField::Date: return w.date;
        case JournalField::Time: return w.time;
        case JournalField::Cost: return w.cost ? *w.cost : kEmpty;
        case JournalField::Unit: return w.unit ? *w.unit : kEmpty;
        case JournalField::Lines: return w.lines;
        case JournalField::Words: return w.words;
        default: return w.chars;
        }
    }
    if (field == JournalField::Date)
        return s.date;
    const std::string_view text = Journal_Field(std::string_view(s.line, s.size), field);
    switch (field) {
    case JournalField::Time: return line_reader_->Time(text);
    case JournalField::Cost:
    case JournalField::Unit: return line_reader_->Money(text).value_or(kEmpty);
    default: return JournalLineReader::Count(text).value_or(0);
    }
}

void JournalData::Set_Index(JournalField field)
{
    index_ = field;
    // The keys are read once (a date is kept beside each record; other fields are read from the lines), then the
    // places are sorted and each record moved once, in place, along the cycles of the order. The arrays are
    // large ones (large_arrays.h): memory the system supplies fresh is most of what this costs.
    const std::size_t count = records_.size();
    const bool by_date = field == JournalField::Date;
    const bool numbers = journal_field_kind(field) != JournalFieldKind::Text;
    std::vector<long long, plat::ArrayAllocator<long long>> keys;
    std::vector<std::string_view, plat::ArrayAllocator<std::string_view>> texts;
    if (numbers && !by_date) {
        keys.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            keys[i] = Number_Key(records_[i], field);
    } else if (!numbers) {
        texts.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            texts[i] = Text_Of(records_[i], field);
    }
    const auto key = [&](std::size_t i) { return by_date ? Date_Of(records_[i]) : keys[i]; };
    const auto text_before = [](std::string_view a, std::string_view b) { return compare_text(a, b) < 0; };
    // A journal is mostly written in date order: then there is nothing to move.
    bool sorted = true;
    for (std::size_t i = 1; i < count && sorted; ++i)
        sorted = numbers ? key(i - 1) <= key(i) : !text_before(texts[i], texts[i - 1]);
    if (sorted) {
        Refresh_View();
        return;
    }
    std::vector<std::uint32_t, plat::ArrayAllocator<std::uint32_t>> order(count);
    long long low = 0;
    long long high = 0;
    if (numbers) {
        low = high = key(0);
        for (std::size_t i = 1; i < count; ++i) {
            low = std::min(low, key(i));
            high = std::max(high, key(i));
        }
    }
    // Keys of a narrow range (dates are days, times seconds of a day): each place goes straight to its key's
    // share of the order, in the file's order within a key.
    constexpr long long kCountedRange = 1 << 20;
    const auto range = static_cast<unsigned long long>(high) - static_cast<unsigned long long>(low);
    if (numbers && low > std::numeric_limits<long long>::min() && range < kCountedRange) {
        std::vector<std::uint32_t, plat::ArrayAllocator<std::uint32_t>> next(static_cast<std::size_t>(range) + 2);
        for (std::size_t i = 0; i < count; ++i)
            ++next[static_cast<std::size_t>(key(i) - low) + 1];
        for (std::size_t k = 1; k < next.size(); ++k)
            next[k] += next[k - 1];
        for (std::size_t i = 0; i < count; ++i)
            order[next[static_cast<std::size_t>(key(i) - low)]++] = static_cast<std::uint32_t>(i);
    } else if (numbers) {
        // Equal keys keep the file's order: the place decides.
        std::vector<std::pair<long long, std::uint32_t>, plat::ArrayAllocator<std::pair<long long, std::uint32_t>>>
            keyed(count);
        for (std::size_t i = 0; i < count; ++i)
            keyed[i] = {key(i), static_cast<std::uint32_t>(i)};
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t i = 0; i < count; ++i)
            order[i] = keyed[i].second;
    } else {
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return text_before(texts[a], texts[b]); });
    }
    // Place i takes the record at place order[i]; a place filled is marked by order[i] == i.
    for (std::size_t start = 0; start < count; ++start) {
        if (order[start] == start)
            continue;
        const StoredRecord held = records_[start];
        std::size_t to = start;
        for (;;) {
            const std::size_t from = order[to];
            order[to] = static_cast<std::uint32_t>(to);
            if (from == start) {
                records_[to] = held;
                break;
            }
            records_[to] = records_[from];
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
    for (const StoredRecord& s : records_) {
        const long long date = Date_Of(s);
        if (date == kNoDate)
            continue;
        first = std::min(first, date);
        last = std::max(last, date);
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
    if (filtered_ || view_.size() != records_.size()) {
        filtered_ = false;
        Refresh_View();
    }
    if (!text_field(JournalRecord{}, field)) {
        list.clear();
        return;
    }
    NameCollector names(list);
    for (const StoredRecord& s : records_)
        names.Add(Text_Of(s, field));
}

std::size_t JournalData::DeleteDateRange(DateTime start, DateTime end)
{
    std::vector<bool> doomed(records_.size(), false);
    std::size_t count = 0;
    for (std::uint32_t i : view_) {
        const long long day = Date_Of(records_[i]);
        if (day == kNoDate)
            continue;
        const DateTime date = midnight_of_day(day);
        if (start <= date && date <= end) {
            doomed[i] = true;
            counts_.Add(Record(i), -1);
            ++count;
        }
    }
    std::size_t i = 0;
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const StoredRecord&) { return doomed[i++]; }),
                   records_.end());
    Changed();
    Refresh_View();
    return count;
}

__int128 JournalData::Column_Sum(JournalField field) const
{
    switch (field) {
    case JournalField::Cost:
    case JournalField::Unit:
    case JournalField::Lines:
    case JournalField::Words:
    case JournalField::Chars: break;
    default: return 0;
    }
    // Every record: the table keeps that sum as records come and go.
    if (view_.size() == records_.size())
        return counts_.sums[static_cast<std::size_t>(field)];
    // The totals are asked for again and again (the status bar, each report applied) over an unchanged view.
    std::optional<__int128>& known = sums_[static_cast<std::size_t>(field)];
    if (known)
        return *known;
    __int128 sum = 0;
    for (std::uint32_t i : view_) {
        const StoredRecord& r = records_[i];
        if (!r.line) {
            const JournalRecord& w = whole_[r.size];
            switch (field) {
            case JournalField::Cost: sum += w.cost.value_or(0); break;
            case JournalField::Unit: sum += w.unit.value_or(0); break;
            case JournalField::Lines: sum += w.lines; break;
            case JournalField::Words: sum += w.words; break;
            default: sum += w.chars; break;
            }
            continue;
        }
        const std::string_view text = Journal_Field(std::string_view(r.line, r.size), field);
        if (field == JournalField::Cost || field == JournalField::Unit)
            sum += line_reader_->Money(text).value_or(0);
        else
            sum += JournalLineReader::Count(text).value_or(0);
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
