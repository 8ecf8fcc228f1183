/*
 * Saves a finished count report as a new RTF log file in the "logs" folder under the configured
 * Log folder, then adds one line to the journal beside that folder. `Save_Count_Log` makes the
 * folder, asks `Make_Log_File_Name` for the first free name, and creates the file only where none
 * exists. When another writer takes that name between the check and the create, it asks again.
 * Once the log exists, `Append_Journal_Line` writes the report's journal line and the log's file
 * name under the journal's lock. Each return path of `Save_Count_Log` shows one box owned by the
 * program's main window.
 */
#include "glossary_tools/counting/count_log.h"

#include "core/journal/journal_format.h"
#include "core/program_services.h"
#include "glossary_tools/counting/count_config.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/locale/local_clock.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/text/codepage.h"
#include "platform/text/screen_text.h"

#include <cstdio>

namespace qx {

namespace {

// The confirmation carries no icon. Only the failure flags below add the exclamation icon.
constexpr unsigned kConfirmFlags = plat::MB_OK | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND;
constexpr unsigned kFailureFlags = plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_SYSTEMMODAL | plat::MB_SETFOREGROUND;

// The characters the document-name dialog refuses inside a name; "/" is among them.
bool refused_in_name(unsigned char c)
{
    // The listed bytes and every byte below 0x20 are refused. Each refused byte becomes "_" in
    // `Log_Name_Stem`.
    switch (c) {
    case '"': case '*': case '/': case ':': case '<': case '>': case '?': case '\\': case '|':
    case 0x80: case 0x81: case 0x8D: case 0x8E: case 0x8F: case 0x90: case 0x9D: case 0x9E:
        return true;
    default:
        return c < 0x20;
    }
}

std::string date_prefix(const plat::LocalDateTime& day)
{
    // Sixteen bytes hold the eleven characters of "yyyy-mm-dd " and the terminator. `snprintf`
    // truncates rather than overruns if a field prints wider.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d ", day.year, day.month, day.day);
    return text;
}

std::string logs_folder()
{
    // The folder is read from the configuration on each call, so a changed Log folder takes effect
    // at the next save.
    return count_config().Log_Folder + "/" + kLogsFolderName;
}

void box(const plat::ScreenText& text, unsigned flags)
{
    plat::message_box(program_services().main_window, text, kCountLogCaption, flags);
}

}  // namespace

std::string Log_Name_Stem(const std::string& document_name)
{
    // The cut comes before the dot search, so a dot past the 40th byte is never seen. For example,
    // "Minutes: draft.doc" becomes "Minutes_ draft", and a name with no dot keeps all 40 bytes.
    std::string stem = document_name.substr(0, kLogNameLength);
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    for (char& c : stem)
        if (refused_in_name(static_cast<unsigned char>(c)))
            c = '_';
    return stem;
}

// The candidates are the plain name, then "-1" up to "-1001", so there are 1002 tries. A folder of
// that name also counts as taken. On false, `path` and `file_name` hold the "-1001" candidate,
// which the failure box shows.
bool Make_Log_File_Name(const std::string& document_name, const plat::LocalDateTime& day, std::string& path,
                        std::string& file_name)
{
    // The document's name is Windows-1252 text; the file system takes the system's bytes.
    const std::string base = date_prefix(day) + plat::cp1252_to_utf8(Log_Name_Stem(document_name));
    const std::string folder = logs_folder() + "/";
    for (int n = 0; n <= kLastLogSuffix; ++n) {
        file_name = base + (n == 0 ? std::string() : "-" + std::to_string(n)) + ".rtf";
        path = folder + file_name;
        if (!plat::file_exists(path) && !plat::folder_exists(path))
            return true;
    }
    return false;
}

std::string Journal_Path()
{
    return count_config().Log_Folder + "/" + std::string(kJournalFileName);
}

bool Append_Journal_Line(const std::string& journal_line, const std::string& log_file_name)
{
    // The journal line already ends with a TAB, so the log's file name becomes the last field. The
    // header and the line go to the append together, under the lock.
    const std::string path = Journal_Path();
    std::string header(kJournalHeader);
    header += kJournalLineEnd;
    // The journal is Windows-1252 text: the log's name in it is converted.
    std::string line = journal_line + plat::path_for_display(log_file_name);
    line += kJournalLineEnd;
    // The lock lives until the function returns. If it is not held, nothing is written and the
    // answer is false.
    const plat::FileLock lock(path);
    return lock.held() && plat::append_text_record(path, header, line);
}

bool Save_Count_Log(const CountReport& report)
{
    // An empty report still produces an RTF document, so the log never holds zero bytes.
    const std::string bytes = report.report_rtf.empty() ? plat::write_rtf(plat::RichText{}) : report.report_rtf;
    // The clock is read once, so every retry keeps the same date prefix.
    const plat::LocalDateTime today = plat::local_now();
    std::string path;
    std::string file_name;
    // A folder that could not be made turns each create into a failure, so the box names the first
    // free candidate.
    const bool folder_made = plat::make_folders(logs_folder());
    for (;;) {
        if (!Make_Log_File_Name(report.document_name, today, path, file_name)) {
            box("The count Log was not saved: every log name of this document for today is taken, up to\r\n" +
                    plat::shown_name(path),
                kFailureFlags);
            return false;
        }
        // Any result other than created or failed means the name was taken meanwhile. The next
        // pass rescans from the plain name and skips the file that now exists.
        const plat::CreateResult made =
            folder_made ? plat::create_new_file(path, bytes) : plat::CreateResult::Failed;
        if (made == plat::CreateResult::Created)
            break;
        if (made == plat::CreateResult::Failed) {
            box("The count Log could not be saved as the file:\r\n" + plat::shown_name(path), kFailureFlags);
            return false;
        }
        // Another log took the name meanwhile: the next free one is looked for.
    }
    // The log already exists here, so a journal failure is reported but the answer stays true.
    if (!Append_Journal_Line(report.journal_line, file_name)) {
        box("The count Log has been saved as the file:\r\n" + plat::shown_name(path) +
                "\r\n\r\nbut its line could not be added to the journal\r\n" + plat::shown_name(Journal_Path()),
            kFailureFlags);
        return true;
    }
    box("The count Log has been saved as the file:\r\n" + plat::shown_name(path), kConfirmFlags);
    return true;
}

}  // namespace qx
