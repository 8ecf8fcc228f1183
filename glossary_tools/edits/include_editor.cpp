/*
 * Edits the order and set of a glossary file's include lines as a windowless row list with one
 * marker row for the glossary's own entries. The form loads the file's lines once, fills the rows
 * from them, changes only the rows through its buttons, and on OK writes a rewritten copy of the
 * lines through Write_Glossary_Lines. Show_Edit_Includes checks the file, records the form as the
 * open one and hands it to the runner that was set. While the runner runs, hint pauses are long;
 * when it returns, the record is cleared and the pauses restored.
 */
#include "glossary_tools/edits/include_editor.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/hints/hint_pauses.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "glossary_tools/edits/glossary_commit.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <utility>

namespace qx {

namespace {

constexpr unsigned kStrViewerCaption = 248;
constexpr unsigned kStrReadOnly = 832;
// The refusals of Add by the special glossary's kind (pick list, singles, shorts, typo).
constexpr unsigned kSpecialRefusals[] = {843, 853, 863, 873};

bool is_include(std::string_view line) { return Parse_Glossary_Line(line).kind == kIncludeLine; }

// Shared by the runner setter, Edit_Includes_Form and Show_Edit_Includes; `open` points at the
// form on Show_Edit_Includes' stack and is non-null only while the runner runs.
struct IncludeEditorState {
    EditIncludesRunner runner;
    TEditIncludesForm* open = nullptr;
};

IncludeEditorState& state()
{
    static IncludeEditorState s;
    return s;
}

}  // namespace

// Only the name part is kept, so two files with the same name in different folders give the same
// marker text.
std::string Include_Marker_Name(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    return name;
}

void IncludeRows::Fill(const std::vector<std::string>& lines, const std::string& glossary_name)
{
    rows_.clear();
    // Only the first words or phrases header gets the marker; includes anywhere in the file become
    // rows in file order, so those after that header come below the marker.
    bool marked = false;
    for (const std::string& line : lines) {
        const int kind = Parse_Glossary_Line(line).kind;
        if (kind == kIncludeLine)
            rows_.push_back({line, false});
        else if (!marked && (kind == kWordsLine || kind == kPhrasesLine)) {
            rows_.push_back({"[Glossary " + glossary_name + "]", true});
            marked = true;
        }
    }
    current_ = rows_.empty() ? -1 : 0;
}

void IncludeRows::Select(int row) { current_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

bool IncludeRows::Current_Is_Include() const { return current_ >= 0 && !rows_[static_cast<size_t>(current_)].marker; }

bool IncludeRows::Up()
{
    if (!Current_Is_Include())
        return false;
    // Row 0 cannot go higher: the answer is still true, since the current row is an include, and
    // nothing moves.
    if (current_ > 0) {
        // The neighbour may be the marker; swapping with it is how an include crosses from the
        // lower group to the upper one.
        std::swap(rows_[static_cast<size_t>(current_)], rows_[static_cast<size_t>(current_ - 1)]);
        --current_;
    }
    return true;
}

bool IncludeRows::Down()
{
    if (!Current_Is_Include())
        return false;
    if (current_ + 1 < static_cast<int>(rows_.size())) {
        std::swap(rows_[static_cast<size_t>(current_)], rows_[static_cast<size_t>(current_ + 1)]);
        ++current_;
    }
    return true;
}

bool IncludeRows::Delete()
{
    if (!Current_Is_Include())
        return false;
    rows_.erase(rows_.begin() + current_);
    select_last_include();
    return true;
}

void IncludeRows::Add(const std::string& path)
{
    rows_.push_back({"[Include " + path + "]", false});
    select_last_include();
}

void IncludeRows::select_last_include()
{
    // Searched from the bottom so that the row Add appends becomes current; with only the marker
    // left, row 0 is current and Current_Is_Include answers false for it.
    for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i)
        if (!rows_[static_cast<size_t>(i)].marker) {
            current_ = i;
            return;
        }
    current_ = rows_.empty() ? -1 : 0;
}

void Rewrite_Includes(lineEditorT& lines, const std::vector<IncludeRow>& rows)
{
    std::vector<std::string> kept = lines.take_lines();
    // Every include line goes, wherever it stood and whether or not a row still names it; the
    // other lines keep their order.
    std::erase_if(kept, [](const std::string& line) { return is_include(line); });
    lines.set_lines(std::move(kept));
    // Taken from the last row up, each include goes in at the same place, so the rows keep their order there;
    // the marker moves that place to the top of the file for the rows above it.
    int at = lines.count() > 0 ? lines.count() - 1 : 0;
    // Example: rows A, marker, B, C over a file ending in line Z. C goes in before Z, then B
    // before C, giving B, blank, C, blank, Z; the marker sets `at` to 0, so A and a blank then
    // open the file.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->marker) {
            at = 0;
            continue;
        }
        lines.Insert_Text(at, row->text);
        lines.Insert_Blank(at + 1);
    }
}

TEditIncludesForm::TEditIncludesForm(plat::Hwnd owner, glossaryT& glossary) : owner_(owner), glossary_(glossary)
{
    lines_.load(glossary.path());
    rows_.Fill(lines_.lines(), Include_Marker_Name(glossary.path()));
}

int TEditIncludesForm::box(unsigned text_id) const
{
    return Res_Message_Box(owner_, text_id, kStrEditingIncludes, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void TEditIncludesForm::up_pressed()
{
    if (!rows_.Up())
        box(kStrNotAnInclude);
}

void TEditIncludesForm::down_pressed()
{
    if (!rows_.Down())
        box(kStrNotAnInclude);
}

void TEditIncludesForm::delete_pressed()
{
    if (!rows_.Delete())
        box(kStrNotAnInclude);
}

void TEditIncludesForm::add_pressed()
{
    std::string path;
    if (!Select_Glossary_File(owner_, std::string(), path))
        return;
    int kind = 0;
    // Only the four kinds in this range are refused; the refusal text's index is the kind's offset
    // from kPickListGlossary, which the condition keeps within the table. Any other file is added
    // as a row.
    if (Is_Special_Glossary(path, kind) && kind >= kPickListGlossary && kind <= kTypoGlossary) {
        box(kSpecialRefusals[kind - kPickListGlossary]);
        return;
    }
    rows_.Add(path);
}

bool TEditIncludesForm::ok_pressed()
{
    // On a copy: after a failed write the dialog stays open and OK may be pressed again.
    lineEditorT rewritten = lines_;
    Rewrite_Includes(rewritten, rows_.rows());
    return Write_Glossary_Lines(glossary_.path(), rewritten, true);
}

void Set_Edit_Includes_Runner(EditIncludesRunner runner) { state().runner = std::move(runner); }

TEditIncludesForm* Edit_Includes_Form() { return state().open; }

bool Show_Edit_Includes(plat::Hwnd owner, glossaryT* glossary)
{
    // A null glossary or a dialog that is already open is refused without a box.
    if (!glossary || state().open)
        return false;
    const std::string& path = glossary->path();
    // A missing file is refused like a read-only one, with box 832 under the viewer caption.
    if (!plat::file_exists(path) || plat::is_read_only(path)) {
        Res_Message_Box(owner, kStrReadOnly, kStrViewerCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    // The pauses stay long for the dialog's lifetime and are restored once the runner returns.
    Set_Long_Hint_Pauses();
    TEditIncludesForm form(owner, *glossary);
    state().open = &form;
    // Without a runner the answer is false, as for Cancel; otherwise the runner's answer says
    // whether OK rewrote the file.
    const bool ok = state().runner && state().runner(form);
    state().open = nullptr;
    Restore_Hint_Pauses();
    return ok;
}

}  // namespace qx
