#pragma once
// How the Reporter writes journals: the table back into its file, a date range into an archive, an empty
// journal, dated backups, and the renaming of Journal.txt when a new journal is started.
//
// Contract:
// - A written journal is the header line and one line per record, each ending in CR LF. A record read from a
//   journal is written as its line stood while it holds what that line reads as (so nothing it could not read,
//   no field its line lacked and no piece beyond the twelfth is lost or moved); a field changed since is
//   written anew, each other field of the line keeping its text. A field written anew, and every field of a
//   record made here, is in journal order separated by TABs: texts as held (TAB, CR and LF become spaces, so
//   a field never breaks its line), the date in the short date format, the time in the long time format, Cost
//   with the user's currency decimals and Unit with four (as the counting writes it), both without sign of
//   currency or grouping, the three counts as plain integers; an empty date, time or amount is an empty field.
// - Every write replaces its file atomically while holding the journal's lock ("<file>.lock", the lock the
//   counting takes to append): a failure leaves the file as it was.
// - `Save_Journal` writes every record of the table in its sort order, whatever the view shows; an empty
//   table writes the header alone. With a `JournalState` (what the file held when the table was loaded or
//   last written), bytes appended to the file since then are kept at its end, and a file changed in any other
//   way is not written (`Changed`). The state then describes the part of the written file that the table
//   holds (the kept lines after it are still to be read).
// - `Save_Journal_Range` writes the records of the view dated from start to end (whole seconds, both
//   included); records without a date are left out.
// - `Backup_Journal` copies an existing journal to Log/Backup/<name without extension><stamp>.txt and says so
//   in a box; a failed copy says that instead (journal and backup path) and answers false. A journal that
//   does not exist needs no copy: true, no box.
// - `Rename_Journal_No_Replace` renames without ever replacing an existing file.
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"
#include "reporter/journal/journal_data.h"
#include "reporter/journal/journal_time.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// What a journal file held when the table last read or wrote it.
struct JournalState {
    bool known = false;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};
JournalState State_Of_Bytes(std::string_view bytes);

enum class JournalWrite { Written, Changed, Failed };

// One record line without its line end.
std::string Journal_Record_Line(const JournalRecord& record);
// Header and every record (CR LF ends).
std::string Journal_Text(const JournalData& table);

JournalWrite Save_Journal(const std::string& path, const JournalData& table, JournalState* state = nullptr);
bool Save_Journal_Range(const std::string& path, const JournalData& table, DateTime start, DateTime end);
bool Create_Empty_Journal(const std::string& path);

// "yyyymmmd_hhmmss" of a moment: 2009Jun15_103000.
std::string Journal_Stamp(DateTime when);
std::string Backup_Path(const std::string& journal_path, DateTime when);
bool Backup_Journal(const std::string& path, plat::Hwnd owner = 0);

enum class RenameResult { Renamed, Missing, Failed };
RenameResult Rename_Journal_No_Replace(const std::string& from, const std::string& to);

// Start new journal, under the journal's lock: `path` is renamed to `renamed` (never over an existing file)
// and a journal holding the header alone takes its place. A missing journal is just created. False, with
// nothing changed and the reason in `message`, when the rename or the creation failed; otherwise `message`
// tells the new name of the old journal (empty when there was none).
bool Start_New_Journal(const std::string& path, const std::string& renamed, plat::ScreenText& message);

// The messages of the journal files.
constexpr const char* kBackupSavedText = "A copy of your journal has been saved in ";
constexpr const char* kJournalCaption = "Countbook";

}  // namespace qx
