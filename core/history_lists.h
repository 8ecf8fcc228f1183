#pragma once
// Most-recently-used lists kept in the main settings file: numbered keys (prefix + "0", "1", ...), item 0 the
// newest.
//
// Contract:
// - `Read_History` reads prefix + 0 up to prefix + (maximum - 1) and stops at the first missing key; values are
//   cut to 254 characters: bytes of a Windows-1252 text, or whole characters of a file name ([File History] holds
//   the system's bytes, UTF-8).
// - `Write_History` writes item n under prefix + n for n below the maximum and deletes the keys the list does
//   not reach, so a shorter list leaves no stale items behind. A list holding an item the settings file cannot
//   hold (a line break) is not written at all, and the answer is false.
// - `Add_To_History` moves an item that is already listed (ASCII letters compared without case) to the top
//   instead of listing it twice; items pushed beyond the maximum drop off. `Remove_From_History` takes the
//   first such item out. Both answer false when the settings file could not be written.
#include <string>
#include <vector>

namespace qx {

std::vector<std::string> Read_History(const std::string& section, const std::string& prefix, int maximum);
bool Write_History(const std::string& section, const std::string& prefix, const std::vector<std::string>& list,
                   int maximum);
bool Add_To_History(const std::string& section, const std::string& prefix, const std::string& item, int maximum);
bool Remove_From_History(const std::string& section, const std::string& prefix, const std::string& item,
                         int maximum);

// The glossaries closed lately: [File History] "Glossary Open" + n, five items.
constexpr const char* kFileHistorySection = "File History";
constexpr const char* kGlossaryHistoryPrefix = "Glossary Open";
constexpr int kGlossaryHistoryItems = 5;

bool Add_Glossary_History(const std::string& path);
bool Remove_Glossary_History(const std::string& path);
std::vector<std::string> Read_Glossary_History();

// Files opened lately: [File History] "File Open" + n, five items.
constexpr const char* kFileOpenHistoryPrefix = "File Open";
constexpr int kFileOpenHistoryItems = 5;
bool Add_File_History(const std::string& path);
std::vector<std::string> Read_File_History();

// Glossaries entries were transferred to lately: [File History] "Transfer to Glossary" + n, ten items.
constexpr const char* kTransferHistoryPrefix = "Transfer to Glossary";
constexpr int kTransferHistoryItems = 10;
bool Add_Transfer_History(const std::string& path);
std::vector<std::string> Read_Transfer_History();

// Texts searched for lately: [Search History] "SearchTerm" + n, eight items.
constexpr const char* kSearchHistorySection = "Search History";
constexpr const char* kSearchHistoryPrefix = "SearchTerm";
constexpr int kSearchHistoryItems = 8;
bool Add_Search_History(const std::string& text);
std::vector<std::string> Read_Search_History();

}  // namespace qx
