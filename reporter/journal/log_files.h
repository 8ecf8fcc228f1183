#pragma once
// The clean-up of count logs: the RTF files that the counting saves in Log/logs, named after their day
// ("2009-03-01 Letter.rtf"), deleted over a range of days the user chooses.
//
// Contract:
// - `Log_File_Date`: characters 1-4, 6-7 and 9-10 of the name read as year, month and day; nullopt when any is
//   not a whole number or they form no date. Otherwise midnight of that day.
// - `Log_Date_In_Range`: the name's date lies between the days of start and end, both included.
// - A count log is a regular file (not hidden, so not a name beginning with ".") in Log/logs whose name ends in
//   ".rtf" without regard to case.
// - `Preset_Log_Range`: the range from the oldest count log (or today, when that is earlier) to the newest
//   one (or today when there is none).
// - `Delete_Log_Files` deletes the count logs in the range and answers how many deletions succeeded.
// - `Ask_Log_Date_Range` shows "Delete Log Files" and then the question; true only for OK and Yes.
// - `Delete_Log_Files_Command` is the File menu's command: the range, the deletion and its closing message.
#include "platform/window/messages.h"
#include "reporter/journal/journal_time.h"

#include <optional>
#include <string>

namespace qx {

std::optional<DateTime> Log_File_Date(const std::string& name);
bool Log_Date_In_Range(const std::string& name, DateTime start, DateTime end);
std::string Logs_Folder();
void Preset_Log_Range(DateTime& start, DateTime& end);
int Delete_Log_Files(DateTime start, DateTime end);
bool Ask_Log_Date_Range(plat::Hwnd owner, DateTime& start, DateTime& end);
void Delete_Log_Files_Command(plat::Hwnd owner);

}  // namespace qx
