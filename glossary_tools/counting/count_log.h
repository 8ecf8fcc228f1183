#pragma once
// Count logs and the journal: logging a count saves its report as an RTF file in the "logs" folder of the Log
// folder and adds one line to "Journal.txt" there.
//
// Contract:
// - A log is named "yyyy-mm-dd " (today), the first 40 characters of the document name cut at the last "." in
//   them, an optional "-n" (n from 1 up to 1001, the first free one) and ".rtf". Every character the
//   document-name dialog refuses, and "/", becomes "_", so a name never leaves the "logs" folder.
// - A log file is created whole and only where no file of its name exists; an existing log is never replaced.
//   The "logs" folder is made when it is missing.
// - The journal line is appended whole, in one write, synced, under the journal's lock ("Journal.txt.lock",
//   which every writer of the journal holds); a new journal starts with the header line.
// - Boxes: the confirmation "The count Log has been saved as the file:" with the path; a log that cannot be
//   written names its path and logs nothing else; a journal line that cannot be added is told beside the saved
//   log; all 1001 suffixes taken is told too. All captioned "Line Count".
#include "glossary_tools/counting/count_report.h"
#include "platform/locale/locale_formats.h"

#include <string>

namespace qx {

constexpr const char* kLogsFolderName = "logs";
constexpr std::size_t kLogNameLength = 40;
constexpr int kLastLogSuffix = 1001;
constexpr const char* kCountLogCaption = "Line Count";

// The document name as it goes into a log's file name: at most 40 characters cut at the last "." in them,
// refused characters as "_".
std::string Log_Name_Stem(const std::string& document_name);

// The first free log name for the document (Windows-1252 text) on `day`: the full path and the file name, as the
// system's bytes. False when the plain name and every suffix up to 1001 are taken.
bool Make_Log_File_Name(const std::string& document_name, const plat::LocalDateTime& day, std::string& path,
                        std::string& file_name);

std::string Journal_Path();
// The journal line and the log's file name (the system's bytes, written in Windows-1252) as one line of
// "Journal.txt"; false when it could not be added.
bool Append_Journal_Line(const std::string& journal_line, const std::string& log_file_name);

// Saves the report as a new count log, adds its journal line and confirms; false when no log was saved.
bool Save_Count_Log(const CountReport& report);

}  // namespace qx
