#pragma once
// The include editor ("Edit Includes"): the include lines of a general glossary's file and one marker row that
// stands for the glossary's own entries. The includes above the marker are written at the top of the file, those
// below it just before the file's last line; OK rewrites the file, Cancel leaves it alone.
//
// Contract:
// - `IncludeRows` is the dialog's list without any window: filled from the file's lines, edited by Up, Down,
//   Delete and Add, and written back by `Rewrite_Includes`. Each row is the include line as it stands in the
//   file (or as Add made it); the marker row is "[Glossary " + name + "]" and appears once, at the first words or
//   phrases header (a file without one has no marker).
// - Up, Down and Delete act only on an include row and answer false otherwise (the dialog then says so); an
//   include may cross the marker, the marker itself never moves.
// - `Rewrite_Includes` deletes every include line of the list and places the rows' includes, each followed by a
//   blank line, in table order: the rows above the marker at the top of the file, the rest just before the last
//   line. Every other line keeps its place relative to the others.
// - `TEditIncludesForm` is the dialog as a plain object over a glossary; a runner shows it modally (the Qt one
//   is glossary_tools/qt/include_editor_form.h); without a runner the dialog answers Cancel.
//   `Show_Edit_Includes` refuses a read-only or missing file (832) and a second dialog; it answers true when OK
//   rewrote the file (backed up once per run, saved condensed).
// - Main thread only.
#include "core/glossary/line_editor.h"
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

class glossaryT;

constexpr int kHelpEditIncludes = 2780;
constexpr unsigned kStrEditingIncludes = 940;
constexpr unsigned kStrNotAnInclude = 941;
constexpr unsigned kStrEditIncludesCaption = 5120;
constexpr int kEditIncludesMinHeight = 250;
constexpr int kEditIncludesDefaultWidth = 640;
constexpr int kEditIncludesDefaultHeight = 400;

struct IncludeRow {
    std::string text;
    bool marker = false;
};

class IncludeRows {
public:
    // The rows of the file's lines; row 0 is current (none when there is no row).
    void Fill(const std::vector<std::string>& lines, const std::string& glossary_name);

    const std::vector<IncludeRow>& rows() const { return rows_; }
    int current() const { return current_; }
    void Select(int row);
    bool Current_Is_Include() const;

    bool Up();
    bool Down();
    // The last include row (from the bottom) becomes current, or row 0 when none is left.
    bool Delete();
    // Appends "[Include " + path + "]" and makes the last include row current.
    void Add(const std::string& path);

private:
    void select_last_include();

    std::vector<IncludeRow> rows_;
    int current_ = -1;
};

// The marker's name: the file name without folder and extension.
std::string Include_Marker_Name(const std::string& path);
void Rewrite_Includes(lineEditorT& lines, const std::vector<IncludeRow>& rows);

class TEditIncludesForm {
public:
    TEditIncludesForm(plat::Hwnd owner, glossaryT& glossary);

    IncludeRows& rows() { return rows_; }
    glossaryT& glossary() { return glossary_; }
    plat::Hwnd owner() const { return owner_; }

    // The buttons; each shows its refusal itself.
    void up_pressed();
    void down_pressed();
    void delete_pressed();
    void add_pressed();
    // True when the file now holds the new includes.
    bool ok_pressed();

private:
    int box(unsigned text_id) const;

    plat::Hwnd owner_;
    glossaryT& glossary_;
    lineEditorT lines_;
    IncludeRows rows_;
};

using EditIncludesRunner = std::function<bool(TEditIncludesForm& form)>;
void Set_Edit_Includes_Runner(EditIncludesRunner runner);
bool Show_Edit_Includes(plat::Hwnd owner, glossaryT* glossary);
// The open dialog, or null.
TEditIncludesForm* Edit_Includes_Form();

}  // namespace qx
