#pragma once
// The word-parts editor ("Simple Editor"): the prefixes and endings that the words-to-phrases pass uses are kept
// in two text files of "short=part" lines; this small grid edits one of them. The plain part that callers and
// tests drive, and the routine that shows it through the installed backend.
//
// Contract:
// - `Load(file)`: every line holding "=" within its first 100 characters gives a row: the text before the first
//   "=", and the whole rest of the line after it without trailing blanks. Every other line (a note, an empty
//   line) is kept as it stands, in its place among the rows. False when the file cannot be read. There is always
//   at least one row (an empty one when the file gives none).
// - `Add()` appends an empty row and selects it. `Delete()` removes the selected row and selects the row now in
//   its place, or the last; the only row left is emptied instead.
// - `Lines()`: "short=part" for each row whose part is not blank; a blank short takes the part's first character.
//   `Save(file)` replaces the file (atomically) with them and, in their places, the lines kept by `Load`.
// - `Changed()`: whether a row was added, deleted or given another text since `Load`.
// - `Edit_Word_Parts(file, owner)`: false for an empty name or a file that cannot be read (nothing is shown);
//   otherwise the editor is shown modally and, when it closes (however it is closed), the file is saved if the
//   user changed something; the result is whether it was saved.
// - The editor is shown through `window_runner<WordPartsEditor>()` (window_runner.h); the Importer installs the
//   Qt dialog (importer/workshop/qt/word_parts_dialog.h).
#include "importer/workshop/window_runner.h"
#include "platform/window/messages.h"

#include <array>
#include <string>
#include <vector>

namespace qx::imp {

class WordPartsEditor {
public:
    static constexpr const char* kCaption = "Simple Editor";
    static constexpr const char* kLabel = "Available entries:";
    static constexpr std::array<const char*, 2> kHeader = {"Short", "Extenso"};
    static constexpr const char* kAdd = "&Add";
    static constexpr const char* kAddHint = "Add a new entry.";
    static constexpr const char* kDelete = "&Delete";
    static constexpr const char* kDeleteHint = "Delete the highlighted entry.";
    static constexpr const char* kClose = "&Close";
    static constexpr std::size_t kLookedAt = 100;

    using Row = std::array<std::string, 2>;

    WordPartsEditor() : rows_(1) {}

    bool Load(const std::string& file);
    void Add();
    void Delete();
    std::vector<std::string> Lines() const;
    bool Save(const std::string& file) const;
    bool Changed() const { return changed_; }

    const std::vector<Row>& rows() const { return rows_; }
    void Set_Cell(std::size_t row, int column, std::string text);
    int selected() const { return selected_; }
    void Select(int row);
    // The window the editor is shown over.
    plat::Hwnd owner = 0;

private:
    // A line that gives no row, and how many rows came before it.
    struct KeptLine {
        std::size_t rows_before;
        std::string text;
    };

    std::vector<Row> rows_;
    std::vector<KeptLine> kept_;
    int selected_ = 0;
    bool changed_ = false;
};

bool Edit_Word_Parts(const std::string& file, plat::Hwnd owner);

}  // namespace qx::imp
