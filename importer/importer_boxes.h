#pragma once
// The Importer's message box and the completion messages of its conversions and workshop passes.
//
// Contract:
// - `QuietMessageBox` shows the box task-modal and in the foreground (the flags gain MB_TASKMODAL and
//   MB_SETFOREGROUND) and returns the button pressed. In command-line mode (`Quiet_Mode`) nothing is shown: the
//   answer is ID_OK, and "caption: text" is written to standard error so the run's failures are still seen,
//   one line per box (each run of line breaks in the text becomes one space).
// - The completion messages are QuietMessageBoxes without owner and icon, captioned "Importer": their text
//   followed directly by a file name (the full path, or, for the transforms, its name and extension). When the
//   glossary just written under that path left entries out (import_state().left_out), the message says how many
//   and names them, and forgets them.
#include "platform/dialogs/message_box.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

int QuietMessageBox(std::uint32_t owner, std::string_view text, std::string_view caption, unsigned flags);

constexpr const char* kImporterCaption = "Importer";

void Show_Conversion_Done(const std::string& file);
// Cut at 1,023 characters (before the note on entries left out).
void Show_Macro_Conversion_Done(const std::string& file, const std::string& supplemental_file);
void Show_Repair_Done(const std::string& file);
void Show_Produce_Done(const std::string& file);
void Show_File_Conversion_Done(const std::string& file);
void Show_Transform_Done(const std::string& file);
void Show_Transform_Done_Count(const std::string& file, int not_converted);

// The text of Show_Conversion_Done, with the note on entries left out (forgotten once taken).
std::string Conversion_Done_Text(const std::string& file);
// The note on damaged entries of a source that were left out ("" when none): how many, and the first 20 places.
std::string Damaged_Entries_Note(const std::vector<std::string>& places);
// The note on entries left out from the glossary written as `file` ("" when none), forgetting them.
std::string Take_Left_Out_Note(const std::string& file);

}  // namespace qx::imp
