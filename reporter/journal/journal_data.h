#pragma once
// The Reporter's journal table: the records of one journal, read by the text reader, sorted by one field,
// filtered by the current report, with the first and last journal dates, the distinct clients, companies and
// typists, the deletion of a date range and the column totals. Every other part of the Reporter reads this table.
//
// Contract:
// - `LoadJournal` replaces the records with the journal's lines in file order (then sorted by the current index,
//   when one is set). A field that is not a number, date or time gives 0 or an empty value and is noted as one
//   that could not be read; a line of fewer than twelve fields leaves the others empty, and one of more keeps
//   them in its line; a line never stops the load (an empty client is kept as such). Whole numbers are 64-bit.
//   False, with the table unchanged, when the file cannot be read. `Format` tells how the file read last
//   differs from the journal's format (journal_reader.h).
//   After a load the table is unfiltered. Cost and Unit take "$" (or this machine's currency symbol) before or
//   after the amount, and a negative amount in any currency form: a minus before or after the symbol or the
//   number, or the whole in parentheses. The records are read with the date, time and number formats in force
//   at the load, however often they are read again.
// - A record read from the journal is kept as its place in the table's own copy of the journal's bytes (kept
//   until the next load) with its date, and read again from its line when it is asked for: a year's journal is
//   a million records, and the memory a fuller record would take is most of what a large load costs. A record
//   made or changed here (`Add_Record`, `Replace_Record`) is kept whole, owning its bytes. `Record`,
//   `View_Record` and `records()` give records whose texts look into what the table keeps: valid until the
//   table changes. The table counts, as records come and go, what the status bar and the totals of every
//   record need (records without a date, fields that could not be read, the sums of the numeric fields), and
//   gathers the names of a load's records while it reads them.
// - The view is the records the table shows: all of them, or those the filter accepts while it is filtered.
// - Sorting (`Set_Index`) is ascending and stable: records equal in that field keep their order.
// - `ColumnTotal` sums the view exactly (money in ten-thousandths) and writes "$#,##0.00" for Cost and "###,##0"
//   for the other numeric fields ("0" for a field that holds no number).
#include "platform/system/large_arrays.h"
#include "reporter/journal/journal_filter.h"
#include "reporter/journal/journal_line.h"
#include "reporter/journal/journal_reader.h"
#include "reporter/journal/journal_record.h"
#include "reporter/journal/journal_time.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class JournalData;

// The records of a table in its sort order, read-only (JournalData::records()).
class JournalRecordList {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = JournalRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const JournalRecord;
        Iterator(const JournalData* table, std::size_t i) : table_(table), i_(i) {}
        const JournalRecord operator*() const;
        Iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const JournalData* table_;
        std::size_t i_;
    };

    explicit JournalRecordList(const JournalData& table) : table_(&table) {}
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const JournalRecord operator[](std::size_t i) const;
    Iterator begin() const { return Iterator(table_, 0); }
    Iterator end() const { return Iterator(table_, size()); }

private:
    const JournalData* table_;
};

using JournalView = std::vector<std::uint32_t, plat::ArrayAllocator<std::uint32_t>>;

class JournalData {
public:
    JournalData();
    ~JournalData();
    JournalData(const JournalData&) = delete;
    JournalData& operator=(const JournalData&) = delete;

    bool LoadJournal(const std::string& path);
    // The same for a journal's bytes already in memory.
    void Load_Journal_Bytes(std::string bytes);
    // The bytes the records were read from (empty before any load).
    std::string_view Loaded_Bytes() const;

    // All records in the current sort order. Callers that change them call Refresh_View (or Set_Index)
    // afterwards.
    JournalRecordList records() const { return JournalRecordList(*this); }
    std::size_t Record_Count() const { return records_.size(); }
    // (Given as const: a change is made through Replace_Record, never to what is given.)
    const JournalRecord Record(std::size_t i) const;
    // The line a record read from the journal still is (written back as it stands); empty for a record made or
    // changed here.
    std::string_view Unchanged_Line(std::size_t i) const;
    void Replace_Record(std::size_t i, const JournalRecord& record);
    // At the end of the table.
    void Add_Record(const JournalRecord& record);
    void Erase_Record(std::size_t i);

    // The view: indexes into records().
    const JournalView& view() const { return view_; }
    std::size_t View_Count() const { return view_.size(); }
    const JournalRecord View_Record(std::size_t i) const { return Record(view_[i]); }

    void Set_Filter(const JournalFilter& filter);
    const JournalFilter& filter() const { return filter_; }
    void Set_Filtered(bool filtered);
    bool filtered() const { return filtered_; }
    // Tests every record anew (the filter switched off and on again).
    void Refresh_View();

    void Set_Index(JournalField field);
    std::optional<JournalField> index() const { return index_; }

    void FindDateRange();
    const JournalSpan& span() const { return span_; }
    DateTime first_date() const { return span_.first; }
    DateTime last_date() const { return span_.last; }

    // The sorted, case-blind distinct trimmed values of a text field over all records (a value of megabytes by its
    // shown beginning, shown_text); leaves the table unfiltered.
    void CollectDistinct(std::vector<std::string>& list, JournalField field);
    const std::vector<std::string>& clients() const { return clients_; }
    const std::vector<std::string>& companies() const { return companies_; }
    const std::vector<std::string>& typists() const { return typists_; }
    // The same lists (Client, Company or Typist) as the records hold them now, without touching the view:
    // collected again only after the records were changed (a journal's load collects them).
    const std::vector<std::string>& Distinct_Names(JournalField field);

    // Deletes the records of the view dated from start to end (records without a date stay); gives their number.
    std::size_t DeleteDateRange(DateTime start, DateTime end);

    // The records whose date could not be read (or lay before 1970): they belong to the All period only.
    std::size_t Undated_Count() const { return counts_.undated; }
    // The records holding fields that could not be read as their kind, and those fields in journal order; a
    // date that could not be read is not among them, its record being one of the undated.
    std::size_t Unread_Count(std::vector<JournalField>* fields = nullptr) const;
    const JournalFormat& Format() const;

    bool ColumnTotal(JournalField field, std::string& text) const;
    std::string ColumnTotal(JournalField field) const;
    // The exact sum over the view: ten-thousandths for Cost and Unit, whole numbers for the counts.
    __int128 Column_Sum(JournalField field) const;

private:
    // A record as the table keeps it: 16 bytes.
    struct StoredRecord {
        const char* line = nullptr;  // the line in the loaded bytes; nullptr for a record kept whole
        std::uint32_t size = 0;      // the line's size, or the place of the record kept whole
        std::int32_t date = -1;      // days since 1 January 1970, or kNoDate
    };
    // What the table counts of all its records, kept as records come and go.
    struct Counts {
        std::size_t undated = 0;
        std::size_t unread = 0;  // records with a field other than the date that could not be read
        std::array<std::size_t, kJournalFieldCount> unread_fields{};
        std::array<__int128, kJournalFieldCount> sums{};
        void Add(const JournalRecord& r, int sign);
    };

    void Fill_From_Reader(std::unique_ptr<TMemoImport> reader);
    void Collect_Names();
    void Changed();
    long long Date_Of(const StoredRecord& s) const;
    std::string_view Text_Of(const StoredRecord& s, JournalField field) const;
    // The field's value as a sort key, in the order compare_records gives (an empty amount first).
    long long Number_Key(const StoredRecord& s, JournalField field) const;
    StoredRecord Keep_Whole(const JournalRecord& record);

    std::unique_ptr<TMemoImport> reader_;
    std::unique_ptr<JournalLineReader> line_reader_;  // with the formats of the load
    std::vector<StoredRecord, plat::ArrayAllocator<StoredRecord>> records_;
    std::vector<JournalRecord> whole_;
    Counts counts_;
    JournalView view_;
    JournalFilter filter_;
    bool filtered_ = false;
    std::optional<JournalField> index_;
    JournalSpan span_;
    std::vector<std::string> clients_;
    std::vector<std::string> companies_;
    std::vector<std::string> typists_;
    bool names_current_ = false;  // the three lists above hold what the records hold
    mutable std::array<std::optional<__int128>, kJournalFieldCount> sums_{};  // Column_Sum of the view, once
};

}  // namespace qx
