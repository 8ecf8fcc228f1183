#pragma once
// The lists a report definition stores in one settings value: items joined by a separator ("|").
//
// Contract:
// - `Join_List` writes the items in order between separators. An item that holds the separator, or that begins
//   with a double quote, is enclosed in double quotes with each double quote inside it doubled; any other item
//   is written as it is.
// - `Split_List` gives the items back: an empty text gives none; text after the last separator is the last item
//   (possibly empty). An item that begins with a double quote and whose closing quote stands before a separator
//   or the end is read as enclosed (a doubled quote inside is one quote); otherwise it is taken as it stands, so
//   lists written by hand keep their quotes.
#include <string>
#include <string_view>
#include <vector>

namespace qx {

constexpr char kListSeparator = '|';

void Join_List(const std::vector<std::string>& items, char separator, std::string& text);
std::string Join_List(const std::vector<std::string>& items, char separator = kListSeparator);

void Split_List(std::string_view text, char separator, std::vector<std::string>& items);
std::vector<std::string> Split_List(std::string_view text, char separator = kListSeparator);

}  // namespace qx
