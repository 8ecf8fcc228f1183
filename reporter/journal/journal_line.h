#pragma once
// One journal line read as the Reporter reads it: its twelve TAB fields, and each field's value as its column's
// kind (a date, a time, an amount, a whole number), with the date, time and number formats of one moment.
//
// Contract:
// - `Split_Journal_Fields` gives the twelve pieces of a line; a line with fewer pieces leaves the rest empty, and
//   pieces beyond the twelfth belong to no field. `Journal_Field` gives one of them.
// - `JournalLineReader` reads with the formats in force when it was made (a table keeps reading its records as
//   they were read at its load, whatever formats are set later). `Read` fills a whole record whose texts and
//   line look into the line (nothing is copied). The single readings (`Date`, `Time`, `Money`, `Count`) give
//   what `Read` puts into that field: a date before 1 January 1970 is no date, an amount takes "$" (or the
//   formats' currency symbol) before or after it and a negative amount in any currency form, a count that is
//   no whole number of 64 bits is none. A field with text that gives no value of its kind is marked unread.
//   A date or time text met before is not read again.
#include "platform/locale/locale_formats.h"
#include "reporter/journal/journal_record.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace qx {

using JournalFields = std::array<std::string_view, kJournalFieldCount>;

void Split_Journal_Fields(std::string_view line, JournalFields& fields);
std::string_view Journal_Field(std::string_view line, JournalField field);

// A field's text without the spaces and control characters around it.
std::string_view Trimmed_Journal_Text(std::string_view text);

class JournalLineReader {
public:
    JournalLineReader();
    explicit JournalLineReader(const plat::LocaleFormats& formats);
    ~JournalLineReader();
    JournalLineReader(const JournalLineReader&) = delete;
    JournalLineReader& operator=(const JournalLineReader&) = delete;

    void Read(std::string_view line, JournalRecord& record);

    long long Date(std::string_view text);  // days since 1 January 1970, or kNoDate
    int Time(std::string_view text);        // seconds since midnight, or kNoTime
    std::optional<long long> Money(std::string_view text) const;  // ten-thousandths
    static std::optional<long long> Count(std::string_view text);

    const plat::LocaleFormats& formats() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qx
