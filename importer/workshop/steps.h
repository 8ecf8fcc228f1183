#pragma once
// The workshop's step history. The glossary the user opened is never written: each pass reads one glossary file
// and writes a new one in the Temp folder, and every written result is kept as a numbered step that the History
// page lists, Undo shortens, and View, Save and Save As take their file from.
//
// Contract:
// - One manager exists between `Create_Steps` and `Free_Steps`; without it every routine does nothing and the
//   queries give "" or 0. `reset_steps_state()` forgets everything without deleting files (tests only).
// - `Reset_Steps(path)` opens a glossary: every step file (and the file of a pass still running) is deleted,
//   the history is empty, `Current_File()` is the path. An empty path does nothing.
// - A pass: `Begin_Step()` (false when no glossary is open) fixes `Current_File()`, always the newest recorded
//   step's file or, without steps, the opened glossary, and `Next_Step_File()`, Temp folder + "$" + name + "_"
//   + (steps + 1) + extension, where the extension runs from the name's last dot (Med.old.glo gives
//   $Med.old_1.glo). A file left under that name is deleted first. The pass reads the one and writes the other;
//   when it tells it wrote its target, `Record_Step(caption)` records the step; otherwise `Cancel_Step()`
//   deletes whatever the pass left and the history stays as it was. `Finish_Step(written, caption)` does the
//   one or the other and gives `written`. A pass that neither records nor cancels is cancelled by the next
//   Begin_Step, Undo, Reset or Free.
// - After Record_Step, Next_Step_File() names the newest step's file; after Undo and Cancel both files name
//   the newest step's file (the opened glossary when none is left), which passes never write.
// - `Undo_To_Step(k)` keeps the first k steps (k is brought into 0..steps) and deletes the others' files.
// - `Step_File(k)`, `Step_Caption(k)`: step k for 1 <= k <= steps, else "".
// - `Status_Text()`: glossary path + "(" + n + ")" (the system's bytes, as a name), n the steps recorded, or one
//   more while a pass runs; `Status_Text_For(k)` the same with k.
// - The view files are Temp folder + "$OldGlossary.txt", "$NewGlossary.txt" and "$ViewName.txt"; Free_Steps
//   deletes them. File deletions ignore every error. No path is cut at any length.
// - `Fill_History_Grid(grid)`: two columns, row 0 "Step" | "Action", then (with a glossary open) "0" |
//   "Initial Glossary", then each step's number and caption; at least 20 rows (steps + 2 when more), one fixed
//   row, the newest step's row (or the initial glossary's) selected.
#include <array>
#include <string>
#include <vector>

namespace qx::imp {

struct Step {
    int index = 0;
    std::string caption;
    std::string file;
};

// The History grid as a plain model: rows of two cells.
struct HistoryGrid {
    std::vector<std::array<std::string, 2>> rows;
    int fixed_rows = 0;
    int selected_row = -1;
};

void Create_Steps();
void Free_Steps();
void reset_steps_state();
bool Steps_Exist();

void Reset_Steps(const std::string& path);
bool Begin_Step();
bool Record_Step(const std::string& caption);
void Cancel_Step();
bool Finish_Step(bool written, const std::string& caption);
void Undo_To_Step(int k);

int Step_Count();
// The number Status_Text shows: the steps recorded, one more while a pass runs.
int Current_Step_Number();
std::string Step_File(int k);
std::string Step_Caption(int k);

std::string Current_File();
std::string Next_Step_File();
std::string Glossary_Path();
std::string Glossary_File_Name();
std::string Work_Folder();
std::string Status_Text();
std::string Status_Text_For(int k);
std::string Old_View_File();
std::string New_View_File();
std::string View_File();

void Fill_History_Grid(HistoryGrid& grid);

}  // namespace qx::imp
