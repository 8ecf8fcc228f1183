#pragma once
// The journal of counts: one file that quillex's counting appends to and the Reporter reads, rewrites, merges
// and archives. Both sides take the layout from here, so a line one writes is a line the other reads.
//
// Layout: plain Windows-1252 text, lines ending in CR LF (a reader also takes a bare LF and a last line without
// a line end). The first line is kJournalHeader; then one line per logged count with twelve fields separated by
// single TABs, no quoting and no escaping, in the order of kJournalFields.
#include <array>
#include <string_view>

namespace qx {

constexpr std::string_view kJournalFileName = "Journal.txt";
constexpr char kJournalSeparator = '\t';
constexpr std::string_view kJournalLineEnd = "\r\n";
constexpr int kJournalFieldCount = 12;

// Written as the first line when a journal is created.
constexpr std::string_view kJournalHeader =
    "#client\t#doc\t#date\t#time\t#cost\t#unit\t#lines\t#words\t#chars\t#typist\t#company\t#report";

// The fields in line order (position 1 to 12), by the names reports and the Reporter's settings use.
enum class JournalField : int {
    Client = 0,
    Doc,
    Date,
    Time,
    Cost,
    Unit,
    Lines,
    Words,
    Chars,
    Typist,
    Company,
    Report,
};

constexpr std::array<std::string_view, kJournalFieldCount> kJournalFields = {
    "Client", "Doc", "Date", "Time", "Cost", "Unit", "Lines", "Words", "Chars", "Typist", "Company", "Report"};

// How the field's text is read: free text, a short date, a time of day, a money amount, a whole number.
enum class JournalFieldKind : int { Text = 0, Date = 1, Time = 2, Integer = 4, Money = 5 };

constexpr std::array<JournalFieldKind, kJournalFieldCount> kJournalFieldKinds = {
    JournalFieldKind::Text,    JournalFieldKind::Text,    JournalFieldKind::Date,    JournalFieldKind::Time,
    JournalFieldKind::Money,   JournalFieldKind::Money,   JournalFieldKind::Integer, JournalFieldKind::Integer,
    JournalFieldKind::Integer, JournalFieldKind::Text,    JournalFieldKind::Text,    JournalFieldKind::Text};

constexpr std::string_view journal_field_name(JournalField field)
{
    return kJournalFields[static_cast<int>(field)];
}

constexpr JournalFieldKind journal_field_kind(JournalField field)
{
    return kJournalFieldKinds[static_cast<int>(field)];
}

// The field of a name ("Cost", "lines": case does not matter); false for any other text.
bool find_journal_field(std::string_view name, JournalField& field);

}  // namespace qx
