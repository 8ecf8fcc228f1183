#pragma once
// The Importer's message box and the completion messages of its conversions and workshop passes.
//
// Contract:
// - `QuietMessageBox` shows the box task-modal and in the foreground (the flags gain MB_TASKMODAL and
//   MB_SETFOREGROUND) and returns the button pressed. In command-line mode (`Quiet_Mode`) nothing is shown: the
//   answer is ID_OK, and "caption: text" is written to standard error so the run's failures are still seen,
//   one line per box (each run of line breaks in the text becomes one space).
// - `CommandLineBoxes`, while it lives (the whole of a command-line run), takes the place of every other box:
//   each box anyone raises is one line "caption: text" on standard error, answered OK unseen, so no window is
//   ever shown; with `Hold()` the lines are kept back until `Take_Held()` hands them over instead.
// - `Box_Line(caption, text)`: that line without its line end (the caption's own trailing ": " counted once,
//   each run of line breaks one space); `Say_Line` writes a line and its line end on standard error, as the
//   system's text: a line that is not UTF-8 is taken as Windows-1252 (a box's text, a file name in it converted
//   for showing) and converted.
// - The completion messages are QuietMessageBoxes without owner and icon, captioned "Importer": their text
//   followed directly by a file name (the full path, or, for the transforms, its name and extension). When the
//   glossary just written under that path left entries out (import_state().left_out), the message says how many
//   and names them, and forgets them. When the conversion's rules left records of the source out
//   (import_state().records), it first says how many entries were written and how many records were left out,
//   with one line per reason and its count.
#include "platform/dialogs/message_box.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

int QuietMessageBox(std::uint32_t owner, std::string_view text, std::string_view caption, unsigned flags);
// A box naming files: each name shown as it is written.
int QuietMessageBox(std::uint32_t owner, const plat::ScreenText& text, std::string_view caption, unsigned flags);
int QuietMessageBox(std::uint32_t owner, std::string_view text, const plat::ScreenText& caption, unsigned flags);
int QuietMessageBox(std::uint32_t owner, const plat::ScreenText& text, const plat::ScreenText& caption,
                    unsigned flags);

std::string Box_Line(std::string_view caption, std::string_view text);
void Say_Line(const std::string& line);

class CommandLineBoxes : public plat::MessageBoxBackend {
public:
    CommandLineBoxes();
    ~CommandLineBoxes() override;
    CommandLineBoxes(const CommandLineBoxes&) = delete;
    CommandLineBoxes& operator=(const CommandLineBoxes&) = delete;

    int show(const plat::MessageBoxCall& call) override;
    void Hold() { holding_ = true; }
    // The lines held back; the boxes after it are said at once again.
    std::vector<std::string> Take_Held();

private:
    bool holding_ = false;
    std::vector<std::string> held_;
};

constexpr const char* kImporterCaption = "Importer";

void Show_Conversion_Done(const std::string& file);
// The same, naming the first 20 damaged places of the source (none: as above).
void Show_Conversion_Done(const std::string& file, const std::vector<std::string>& damaged);
// Cut at 1,023 characters (before the notes on entries left out and damaged places).
void Show_Macro_Conversion_Done(const std::string& file, const std::string& supplemental_file,
                                const std::vector<std::string>& damaged = {});
void Show_Repair_Done(const std::string& file);
void Show_Produce_Done(const std::string& file);
void Show_File_Conversion_Done(const std::string& file);
void Show_Transform_Done(const std::string& file);
void Show_Transform_Done_Count(const std::string& file, int not_converted);

// The text of Show_Conversion_Done, with the notes on records and entries left out (each said once).
plat::ScreenText Conversion_Done_Text(const std::string& file);
// The note on what the rules of the conversion that wrote `file` left out of its source ("" when nothing): how
// many entries were written, how many records were left out, and a line per reason with its count; said once.
std::string Take_Records_Note(const std::string& file);
// "line 7" or "lines 7, 9", with the limit a line of a text source keeps within.
std::string Long_Lines_Text(const std::vector<std::size_t>& lines);
// "3 characters of the source that Windows-1252 cannot hold were written as "?"".
std::string Unheld_Characters_Text(std::size_t count);
// The first 20 of the names, joined by commas; ", ..." stands for the rest.
std::string First_Names(const std::vector<std::string>& names);
// "1 entry was" / "2 entries were": the count and the word that fits it.
std::string Plural(std::size_t count, const char* one, const char* more);
// "2 blocks were not found: <the first 20 of them>", of the blocks a Smartype vocabulary names.
std::string Missing_Blocks_Text(const std::vector<std::string>& blocks);
// The note on damaged entries of a source that were left out ("" when none): how many, and the first 20 places.
std::string Damaged_Entries_Note(const std::vector<std::string>& places);
// The note on entries left out from the glossary written as `file` ("" when none), forgetting them.
std::string Take_Left_Out_Note(const std::string& file);

}  // namespace qx::imp
