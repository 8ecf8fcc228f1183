#pragma once
// The move dialog: the entries of one group of a glossary's own file (a general glossary's two-letter phrase
// group, one pick list's items, a singles glossary's letter) in file order, which the user moves up, down, to
// the top or bottom, or deletes; OK writes the group back gathered at the place of its first line and rebuilds
// the group in the loaded collections in the new order, so that the advisories offer it in that order.
//
// Contract:
// - A group line is an entry line of the entry's kind (phrase lines; word lines for singles) whose short form
//   has the entry's first two characters (general glossaries; with phrase sorting also its length, with
//   alphabetization exactly its short form), equals it (pick lists) or has its letter (singles).
// - One row per distinct group entry (short and long form): a repeated line gets no row and is written once.
//   Row text: the display form when the entry has one, else the long form.
// - OK writes the file first (backup once per run, saved without condensing); only when the file holds the
//   new lines are the collections rebuilt: the glossary's, and for general and pick-list glossaries every
//   pooled glossary that includes the file, each with its own number of the file. A failed write shows its
//   box and changes nothing (the dialog stays open). Afterwards the edited collection's found index is the
//   entry's new place (-1 when the entry was deleted).
// - `Show_Move_Glossary_Pairs` refuses a read-only or missing file (832), an entry whose line is not in the file
//   (926), a second dialog and missing arguments; it answers true when OK rewrote the group. Without a runner
//   the dialog answers Cancel. Main thread only.
#include "core/collections/glossary_entry.h"
#include "core/glossary/line_editor.h"
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

class glossaryT;

constexpr int kHelpMovePairs = 2290;
constexpr int kMovePairsMinHeight = 250;
constexpr int kMovePairsDefaultWidth = 640;
constexpr int kMovePairsDefaultHeight = 400;

struct MoveRow {
    int line = -1;  // the line's index in the file
    std::string short_form;
    std::string text;
};

class TMoveGlossaryPairsForm {
public:
    TMoveGlossaryPairsForm(plat::Hwnd owner, glossaryT& glossary, const pairT& entry);

    bool entry_found() const { return entry_line_ >= 0; }
    plat::Hwnd owner() const { return owner_; }
    std::string caption() const;
    int kind() const { return kind_; }
    const std::vector<MoveRow>& rows() const { return rows_; }
    const std::vector<int>& group_lines() const { return group_; }
    int current() const { return current_; }
    void Select(int row);

    void Up();
    void Down();
    void Top();
    void Bottom();
    void Delete();

    // True when the file and the collections hold the new order.
    bool ok_pressed();

private:
    bool in_group(const std::string& short_form, int line_kind) const;
    void fill();
    void move_current_to(int row);
    void rebuild(glossaryT& glossary) const;

    plat::Hwnd owner_;
    glossaryT& glossary_;
    pairT entry_;
    int kind_;
    lineEditorT lines_;
    int entry_line_ = -1;
    std::vector<int> group_;
    std::vector<MoveRow> rows_;
    int current_ = -1;
};

using MovePairsRunner = std::function<bool(TMoveGlossaryPairsForm& form)>;
void Set_Move_Pairs_Runner(MovePairsRunner runner);
bool Show_Move_Glossary_Pairs(plat::Hwnd owner, glossaryT* glossary, const pairT* entry);
TMoveGlossaryPairsForm* Move_Pairs_Form();

}  // namespace qx
