#pragma once
// The program's string table: texts addressed by a 16-bit number (messages, captions, hints, notes).
//
// Contract:
// - `res_string(id)` gives the text of the number, or "" when the table has none.
// - The texts live in core/strings/*.inc, one file per area, each line one entry: { 98, "Error in file: " },
//   Add a line to the file of your area (or add a new .inc file: the build picks every .inc up by itself).
//   Texts are Windows-1252 bytes: write non-ASCII characters as escapes ("\xE9"); "\n" is a line feed.
// - A number may appear only once in the whole table (a test checks it).
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct StringEntry {
    std::uint16_t id;
    const char* text;
};

std::string res_string(unsigned id);
bool has_res_string(unsigned id);

// Every entry in number order, with the numbers that occur more than once; for tests.
const std::vector<StringEntry>& all_res_strings();
std::vector<unsigned> duplicate_res_string_ids();

}  // namespace qx
