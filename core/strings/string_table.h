#pragma once
// String tables: texts addressed by a 16-bit number (messages, captions, hints, notes). Each program has a table
// of its own, and the same number may carry different texts in two programs; the core's routines read whichever
// table the running program installed.
//
// Contract:
// - `res_string(id)` gives the text of the number in the installed table, or "" when that table has none.
//   Until a program installs another, the installed table is quillex's (`quillex_string_table()`).
// - `install_string_table(&table)` is called once by a program entry, before anything reads a text (the
//   Importer's and the Reporter's entries install theirs; tests of those folders do the same). nullptr goes back
//   to quillex's table. The table must outlive its use.
// - quillex's texts live in core/strings/*.inc, one file per area, each line one entry: { 98, "Error in file: " },
//   Another program gathers its own folder's strings/*.inc the same way (`qx_string_table` in
//   cmake/QxHelpers.cmake) and builds its table from them:
//       const StringEntry kEntries[] = {
//       #include "importer_string_tables.inc"
//       };
//       static const StringTable table(std::begin(kEntries), std::end(kEntries));
//   Texts are Windows-1252 bytes: write non-ASCII characters as escapes ("\xE9"); "\n" is a line feed.
// - A number may appear only once in a table (each table has a test that checks it with `duplicate_ids()`).
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct StringEntry {
    std::uint16_t id;
    const char* text;
};

class StringTable {
public:
    StringTable(const StringEntry* first, const StringEntry* last);

    // "" when the table has no text under the number.
    std::string text(unsigned id) const;
    bool has(unsigned id) const;
    // Every entry in number order (entries of one number in the order given), and the numbers given more than
    // once.
    const std::vector<StringEntry>& entries() const { return sorted_; }
    const std::vector<unsigned>& duplicate_ids() const { return duplicates_; }

private:
    const StringEntry* find(unsigned id) const;

    std::vector<StringEntry> sorted_;
    std::vector<unsigned> duplicates_;
};

// quillex's table: the texts of core/strings/*.inc.
const StringTable& quillex_string_table();

void install_string_table(const StringTable* table);
const StringTable& installed_string_table();

std::string res_string(unsigned id);
bool has_res_string(unsigned id);

}  // namespace qx
