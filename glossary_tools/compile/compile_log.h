#pragma once
// The compile log "$gloss$.log": a text file made anew for each compilation in which every pass notes what it
// did, with the seconds elapsed since the log was opened.
//
// Contract:
// - Every entry ends its line (CR LF). Texts come from the string table by number, cut at 100 characters.
//   Entries written while no log is open are dropped.
// - Entry forms: `Log_Res_Line` an empty line, then the elapsed whole seconds right-aligned in 4 columns, ": "
//   and the text (the log's headers); `Log_Res_Item` TAB and the text; `Log_Res_Text` TAB, text, TAB, the given
//   text; `Log_Number_Res` TAB, number, text; `Log_Res_Number` TAB, text, TAB, number; `Log_Statistics` one line
//   of the word-frequency histogram.
// - The log is written with the C library, never through the buffered stream whose errors it records.
#include <cstdint>
#include <string>

namespace qx {

constexpr const char* kCompileLogName = "$gloss$.log";

bool Open_Compile_Log(const std::string& path);
void Close_Compile_Log();
bool Compile_Log_Open();

void Log_Res_Line(unsigned id);
void Log_Res_Item(unsigned id);
void Log_Res_Text(unsigned id, const std::string& text);
void Log_Number_Res(std::int64_t number, unsigned id);
void Log_Res_Number(std::int64_t number, unsigned id);
void Log_Statistics(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d);
// Header 1960, item 1962 with the collection's name (when `name_id` is not 0), item 1963 with the index,
// item 320.
void Log_Internal_Error(std::int32_t index, unsigned name_id);
// An empty line (the stream error entry begins with one).
void Log_Empty_Line();
// A line of the log in the entry form "TAB, text" whose text is not a string of the table.
void Log_Item_Text(const std::string& text);

}  // namespace qx
