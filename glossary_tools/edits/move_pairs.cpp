/*
 * Runs the dialog that reorders or deletes the entries of one group in a glossary's own file. The
 * form loads the file into a line list, finds the entry's first line, collects every group line
 * and one row per distinct entry, and keeps a current row that the Up, Down, Top, Bottom and
 * Delete calls move or remove. `ok_pressed` rewrites the file from the rows and only then rebuilds
 * the group in each collection that holds the file. `Show_Move_Glossary_Pairs` checks the file,
 * builds the form on the stack and hands it to the registered runner, publishing it through shared
 * state while the runner runs.
 */
#include "glossary_tools/edits/move_pairs.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_pool.h"
#include "core/hints/hint_pauses.h"
#include "core/minidos/message_boxes.h"
#include "core/strings/string_table.h"
#include "glossary_tools/edits/glossary_commit.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <algorithm>
#include <set>
#include <utility>

namespace qx {

namespace {

constexpr unsigned kStrViewerCaption = 248;
constexpr unsigned kStrReadOnly = 832;
constexpr unsigned kStrNotAnEntry = 926;
constexpr unsigned kStrCaptionPhrases = 5130;
constexpr unsigned kStrCaptionPickList = 5131;
constexpr unsigned kStrCaptionSingles = 5132;

// Word lines are left out, so outside singles glossaries `in_group` only counts plain, command and
// rich-text entry lines.
bool is_phrase_line(int kind) { return kind == kPlainEntry || kind == kCommandEntry || kind == kRichEntry; }

struct MovePairsState {
    MovePairsRunner runner;
    TMoveGlossaryPairsForm* open = nullptr;
};

// A function-local static, so the runner and the open-form pointer are shared by every call.
MovePairsState& state()
{
    static MovePairsState s;
    return s;
}

}  // namespace

// Only the first line whose parsed short form and long form both equal the entry's counts; the
// display form is ignored, and when no line matches, `entry_line_` stays -1 and no rows are built.
TMoveGlossaryPairsForm::TMoveGlossaryPairsForm(plat::Hwnd owner, glossaryT& glossary, const pairT& entry)
    : owner_(owner), glossary_(glossary), entry_(entry), kind_(glossary.kind())
{
    lines_.load(glossary.path());
    for (int i = 0; i < lines_.count(); ++i) {
        const ParsedLine parsed = Parse_Glossary_Line(lines_.Line_Text(i));
        if (is_entry_kind(parsed.kind) && parsed.short_form == entry_.short_form &&
            parsed.expansion == entry_.long_form) {
            entry_line_ = i;
            break;
        }
    }
    if (entry_found())
        fill();
}

std::string TMoveGlossaryPairsForm::caption() const
{
    switch (kind_) {
    case kPickListGlossary: return res_string(kStrCaptionPickList);
    case kSinglesGlossary: return res_string(kStrCaptionSingles);
    default: return res_string(kStrCaptionPhrases);
    }
}

// Example for a general glossary whose entry's short form is "th": "tha" is in the group, but not
// when phrase sorting is on (length 3 against 2) or when alphabetization is on (not equal).
bool TMoveGlossaryPairsForm::in_group(const std::string& short_form, int line_kind) const
{
    const std::string& own = entry_.short_form;
    if (kind_ == kSinglesGlossary)
        return line_kind == kWordEntry && !short_form.empty() && !own.empty() && short_form[0] == own[0];
    if (!is_phrase_line(line_kind))
        return false;
    if (kind_ == kPickListGlossary)
        return short_form == own;
    // A short form under two characters never forms a general phrase group.
    if (short_form.compare(0, 2, own, 0, 2) != 0 || short_form.size() < 2)
        return false;
    // Without a loaded phrase collection, both options count as off.
    const PhraseOrder order = glossary_.phrases ? glossary_.phrases->Options().order : PhraseOrder{};
    if (order.by_length && short_form.size() != own.size())
        return false;
    if (order.alphabetize && short_form != own)
        return false;
    return true;
}

// Every matching line goes into `group_`, duplicates included, so OK removes them all; a row is
// made only for the first line of each short and long form pair.
void TMoveGlossaryPairsForm::fill()
{
    std::set<std::pair<std::string, std::string>> seen;
    int entry_row = -1;
    for (int i = 0; i < lines_.count(); ++i) {
        const ParsedLine parsed = Parse_Glossary_Line(lines_.Line_Text(i));
        if (!in_group(parsed.short_form, parsed.kind))
            continue;
        group_.push_back(i);
        if (!seen.insert({parsed.short_form, parsed.expansion}).second)
            continue;
        if (i == entry_line_)
            entry_row = static_cast<int>(rows_.size());
        rows_.push_back({i, parsed.short_form,
                         parsed.display_form.empty() ? parsed.expansion : parsed.display_form});
    }
    // The selection starts on the entry's row, or on row 0 when no row is the entry's; it is -1
    // only when there are no rows.
    current_ = rows_.empty() ? -1 : std::max(entry_row, 0);
}

// Any row outside the list clears the selection, which makes the moves and `Delete` do nothing.
void TMoveGlossaryPairsForm::Select(int row) { current_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

// The row is taken out and put back, so the rows in between shift by one: rows A B C with current
// 0, moved to 2, become B C A with current 2. Up on the first row and Down on the last fall
// outside the range and are ignored.
void TMoveGlossaryPairsForm::move_current_to(int row)
{
    if (current_ < 0 || row < 0 || row >= static_cast<int>(rows_.size()) || row == current_)
        return;
    MoveRow moved = std::move(rows_[static_cast<size_t>(current_)]);
    rows_.erase(rows_.begin() + current_);
    rows_.insert(rows_.begin() + row, std::move(moved));
    current_ = row;
}

void TMoveGlossaryPairsForm::Up() { move_current_to(current_ - 1); }
void TMoveGlossaryPairsForm::Down() { move_current_to(current_ + 1); }
void TMoveGlossaryPairsForm::Top() { move_current_to(0); }
void TMoveGlossaryPairsForm::Bottom() { move_current_to(static_cast<int>(rows_.size()) - 1); }

// Only the row goes; its line stays in `group_`, so OK deletes that line from the file and does
// not write it back. The selection stays on the same index, falls back to the new last row, or
// becomes -1 when the list is empty.
void TMoveGlossaryPairsForm::Delete()
{
    if (current_ < 0)
        return;
    rows_.erase(rows_.begin() + current_);
    if (current_ >= static_cast<int>(rows_.size()))
        current_ = static_cast<int>(rows_.size()) - 1;
}

// Each glossary has its own number for the file, so pairs are matched by that number. Deleting
// backward keeps the unvisited indices valid; the rows are then inserted in their new order,
// reparsed from the lines as loaded.
void TMoveGlossaryPairsForm::rebuild(glossaryT& glossary) const
{
    const int number = glossary.file_index(glossary_.path());
    if (number < 0)
        return;
    pairCollectionT* collection = kind_ == kSinglesGlossary ? static_cast<pairCollectionT*>(glossary.words.get())
                                                            : static_cast<pairCollectionT*>(glossary.phrases.get());
    if (!collection)
        return;
    const int line_kind = kind_ == kSinglesGlossary ? kWordEntry : kPlainEntry;
    for (int32_t i = collection->Count() - 1; i >= 0; --i) {
        const pairT& p = (*collection)[i];
        if (p.number == number && in_group(p.short_form, line_kind))
            collection->Delete_At(i);
    }
    for (const MoveRow& row : rows_) {
        const ParsedLine parsed = Parse_Glossary_Line(lines_.Line_Text(row.line));
        collection->Insert(parsed.short_form, parsed.expansion, parsed.display_form, number);
    }
}

// Texts are read from `lines_` before anything is deleted, because the rows' indices refer to the
// loaded file.
bool TMoveGlossaryPairsForm::ok_pressed()
{
    // The file first: when it cannot be written, memory keeps matching it.
    lineEditorT rewritten = lines_;
    std::vector<std::string> moved;
    for (const MoveRow& row : rows_)
        moved.push_back(lines_.Line_Text(row.line));
    // `group_` is in ascending order, so deleting from the back leaves the earlier indices valid,
    // and the first group line keeps its index.
    for (auto line = group_.rbegin(); line != group_.rend(); ++line)
        rewritten.Delete_Line(*line);
    const int at = group_.empty() ? rewritten.count() : group_.front();
    for (auto text = moved.rbegin(); text != moved.rend(); ++text)
        rewritten.Insert_Text(at, *text);
    if (!Write_Glossary_Lines(glossary_.path(), rewritten, false))
        return false;

    // Singles glossaries rebuild only themselves; the others also rebuild every other pooled
    // glossary, from slot 1 up, whose file list includes this file.
    std::vector<glossaryT*> holders{&glossary_};
    if (kind_ != kSinglesGlossary)
        for (int slot = 1; slot <= Pooled_Glossary_Count(); ++slot) {
            glossaryT* other = Pooled_Glossary(slot);
            if (other && other != &glossary_ && other->file_index(glossary_.path()) >= 0)
                holders.push_back(other);
        }
    for (glossaryT* holder : holders)
        rebuild(*holder);

    pairCollectionT* own = kind_ == kSinglesGlossary ? static_cast<pairCollectionT*>(glossary_.words.get())
                                                     : static_cast<pairCollectionT*>(glossary_.phrases.get());
    if (own)
        own->Find_Exact(entry_.short_form, entry_.long_form, glossary_.file_index(glossary_.path()));
    return true;
}

void Set_Move_Pairs_Runner(MovePairsRunner runner) { state().runner = std::move(runner); }

TMoveGlossaryPairsForm* Move_Pairs_Form() { return state().open; }

// The form lives in an inner block so it is destroyed before the hint pauses are restored. `open`
// points to it only while the runner runs, and without a runner the result is false.
bool Show_Move_Glossary_Pairs(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)
{
    if (!glossary || !entry || state().open)
        return false;
    const std::string& path = glossary->path();
    if (!plat::file_exists(path) || plat::is_read_only(path)) {
        Res_Message_Box(owner, kStrReadOnly, kStrViewerCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    Set_Long_Hint_Pauses();
    bool ok = false;
    {
        TMoveGlossaryPairsForm form(owner, *glossary, *entry);
        if (!form.entry_found()) {
            Res_Message_Box(owner, kStrNotAnEntry, kStrViewerCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        }
        else {
            state().open = &form;
            ok = state().runner && state().runner(form);
            state().open = nullptr;
        }
    }
    Restore_Hint_Pauses();
    return ok;
}

}  // namespace qx
