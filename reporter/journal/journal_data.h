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
//   number, or the whole in parentheses.
// - The view is the records the table shows: all of them, or those the filter accepts while it is filtered.
// - Sorting (`Set_Index`) is ascending and stable: records equal in that field keep their order.
// - The records' texts look into the table's own copy of the journal's bytes, kept until the next load: a load
//   makes no string per record. A text assigned to a record, and every copy of a record, owns its bytes.
// - `ColumnTotal` sums the view exactly (money in ten-thousandths) and writes "$#,##0.00" for Cost and "###,##0"
//   for the other numeric fields ("0" for a field that holds no number).
#include "platform/system/large_arrays.h"
#include "reporter/journal/journal_filter.h"
#include "reporter/journal/journal_reader.h"
#include "reporter/journal/journal_record.h"
#include "reporter/journal/journal_time.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

using JournalRecords = std::vector<JournalRecord, plat::ArrayAllocator<JournalRecord>>;

// Reads journal lines into records as a load does (the record then looks into the line); a date or time text
// met before is not read again.
class JournalLineReader {
public:
    JournalLineReader();
    ~JournalLineReader();
    JournalLineReader(const JournalLineReader&) = delete;
    JournalLineReader& operator=(const JournalLineReader&) = delete;
    void Read(std::string_view line, JournalRecord& record);

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

class JournalData {
public:
    bool LoadJournal(const std::string& path);
    // The same for a journal's bytes already in memory.
    void Load_Journal_Bytes(std::string bytes);
    // The bytes the records were read from (empty before any load).
    std::string_view Loaded_Bytes() const;

    // All records in the current sort order; callers that change them call Refresh_View afterwards.
    const JournalRecords& records() const { return records_; }
    JournalRecords& records()
    {
        names_current_ = false;
        sums_ = {};
        return records_;
    }

    // The view: indexes into records().
    const std::vector<std::uint32_t>& view() const { return view_; }
    std::size_t View_Count() const { return view_.size(); }
    const JournalRecord& View_Record(std::size_t i) const { return records_[view_[i]]; }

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
    std::size_t Undated_Count() const;
    // The records holding fields that could not be read as their kind, and those fields in journal order; a
    // date that could not be read is not among them, its record being one of the undated.
    std::size_t Unread_Count(std::vector<JournalField>* fields = nullptr) const;
    const JournalFormat& Format() const;

    bool ColumnTotal(JournalField field, std::string& text) const;
    std::string ColumnTotal(JournalField field) const;
    // The exact sum over the view: ten-thousandths for Cost and Unit, whole numbers for the counts.
    __int128 Column_Sum(JournalField field) const;

private:
    void Fill_From_Reader(std::unique_ptr<TMemoImport> reader);
    void Collect_Names();

    std::unique_ptr<TMemoImport> reader_;
    JournalRecords records_;
    std::vector<std::uint32_t> view_;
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
