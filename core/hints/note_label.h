#pragma once
// The program's note label: the label in which an open step-by-step window (the merge window, the compile
// wizard) tells the user the next step. The folder and save dialogs it opens, and the steps it runs, write
// their notes into it by string number; while no such window is open the notes go nowhere.
//
// Contract:
// - One label at a time: `Set_Note_Label` replaces the one set before; an empty sink clears it.
// - `Show_Note` writes the string-table text of the number, cut at 255 characters, into the label when one is
//   set, and does nothing otherwise.
// - Main thread only. `Clear_Note_Label()` also serves tests as the fresh start.
#include <functional>
#include <string>

namespace qx {

constexpr std::size_t kNoteTextLimit = 255;

using NoteLabelSink = std::function<void(const std::string& text)>;

void Set_Note_Label(NoteLabelSink sink);
void Clear_Note_Label();
bool Has_Note_Label();
void Show_Note(unsigned text_id);
// The note text of a number as a note label shows it.
std::string Note_Text(unsigned text_id);

}  // namespace qx
