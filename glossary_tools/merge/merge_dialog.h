#pragma once
// The merge window's controller: a folder's files of one kind in a sorted input list, the files to be merged
// in an ordered merge list, and the merge itself saved under a name the user gives. `Base_Merge_dialog` holds
// everything the merges share (the lists, Add, Back, Up, Down, the status line, the layout and its minimum
// sizes); each merge derives its own controller and says where its folder is, which files it offers, what its
// status line calls the result and what Save does. The glossary merge is `Merge_dialog`
// (glossary_tools/glossary_merge.h); the Reporter's journal merge derives its own.
//
// Contract:
// - The controller never touches a widget: it works on `MergeForm`, which the window (merge/qt/merge_form.h)
//   and `PlainMergeForm` (for tests) implement alike.
// - Texts are Windows-1252; paths use '/'. Notes come from the string table by number (2057 at opening and
//   when Back empties the merge list, 2058 after Add), cut at 255 characters.
// - Layout numbers are pixels of the form's client area; the window's minimum size is the client size that
//   the minimum window width and height leave (`Minimum_Client_Size`).
#include "glossary_tools/merge/merge_list.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <string>

namespace qx {

constexpr unsigned kStrMergeNoteStart = 2057;
constexpr unsigned kStrMergeNoteOrder = 2058;
constexpr unsigned kStrMergeNoteAgain = 2059;
constexpr std::size_t kMergeStatusLimit = 280;

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    plat::Rect rect() const { return {left, top, right(), bottom()}; }
    bool operator==(const Box&) const = default;
};

enum class MergeControl : int {
    folder_button,
    hints_label,
    note_panel,
    input_label,
    merge_label,
    input_list,
    merge_list,
    add_button,
    back_button,
    up_button,
    down_button,
    save_button,
    close_button,
    help_button,
    status_bar,
};
constexpr int kMergeControlCount = static_cast<int>(MergeControl::status_bar) + 1;

// Where every control of the window stands, for a client area of the given size. A control the window does
// not have keeps an empty box.
struct MergeGeometry {
    int client_width = 0;
    int client_height = 0;
    std::array<Box, kMergeControlCount> boxes{};
    int status_split = 0;  // the width of the status bar's left panel

    Box& operator[](MergeControl c) { return boxes[static_cast<size_t>(c)]; }
    const Box& operator[](MergeControl c) const { return boxes[static_cast<size_t>(c)]; }
    bool operator==(const MergeGeometry&) const = default;
};

struct MergeMinimum {
    int list_height = 0;
    int merge_width = 0;
    int window_height = 0;  // with the caption bar
    int window_width = 0;
    bool operator==(const MergeMinimum&) const = default;
};

// What one merge window looks like: captions, which of the optional controls it has, the hints of its
// controls (string numbers; 0 for none), its help topic and its design.
struct MergeLook {
    std::string caption;
    std::string save_caption;
    std::string input_label;  // empty: the window has no label over the input list
    std::string merge_label;
    bool folder_button = true;
    bool hints_label = true;
    std::array<unsigned, kMergeControlCount> hints{};
    int help_topic = 0;
    MergeGeometry design;
};

// What the controller sees of its window.
class MergeForm {
public:
    virtual ~MergeForm() = default;
    virtual MergeListModel& Input_List() = 0;
    virtual MergeListModel& Merge_List() = 0;
    // Panel 0 (left) or 1 (right) of the status bar: a folder's or file's name in it as it is written.
    virtual void Set_Status(int panel, const plat::ScreenText& text) = 0;
    virtual void Set_Note(const std::string& text) = 0;
    virtual MergeGeometry Geometry() const = 0;
    virtual void Apply_Geometry(const MergeGeometry& geometry) = 0;
    // The window that owns the boxes and dialogs of a merge (0: none).
    virtual plat::Hwnd Handle() const = 0;
};

// A form without a screen: the lists, the status texts, the note and the geometry as values.
class PlainMergeForm : public MergeForm {
public:
    explicit PlainMergeForm(const MergeGeometry& design) : geometry(design) {}

    MergeListModel& Input_List() override { return input; }
    MergeListModel& Merge_List() override { return merge; }
    void Set_Status(int panel, const plat::ScreenText& text) override
    {
        status.at(static_cast<size_t>(panel)) = text.utf8();
    }
    void Set_Note(const std::string& text) override { note = text; }
    MergeGeometry Geometry() const override { return geometry; }
    void Apply_Geometry(const MergeGeometry& g) override { geometry = g; }
    plat::Hwnd Handle() const override { return handle; }

    PlainMergeList input{true};
    PlainMergeList merge{false};
    std::array<std::string, 2> status;  // UTF-8, as the screen shows them
    std::string note;
    MergeGeometry geometry;
    plat::Hwnd handle = 0;
};

class Base_Merge_dialog {
public:
    explicit Base_Merge_dialog(MergeForm& form) : form_(form) {}
    virtual ~Base_Merge_dialog() = default;
    Base_Merge_dialog(const Base_Merge_dialog&) = delete;
    Base_Merge_dialog& operator=(const Base_Merge_dialog&) = delete;

    // The folder and the temporary file.
    virtual void Init_Paths() = 0;
    // "Folder: " and the folder in the left status panel, cut at 280 characters.
    void Show_Folder();
    // `Merged_File_Label()` and the last merged file in the right status panel, cut at 280 characters.
    void Show_Merged_File();
    // The folder's files that `Offers_File` takes, by caption (the name without its extension). A folder that
    // cannot be read leaves the list as it was.
    void Fill_Input_List();
    // Add: each selected input row is deselected and its file appended to the merge list (the row's caption
    // is the full path) unless a merge row names the same path already; then note 2058.
    void Add_Selected();
    // Back: the selected merge rows go; the row that now stands where the last of them stood (or the last
    // row) is selected; an emptied list brings note 2057 back.
    void Remove_Selected();
    // Up and Down move the first selected merge row one place (not past either end) and leave it the only
    // selected row; without a selection nothing happens.
    void Move_Up();
    void Move_Down();
    virtual void Change_Folder() {}
    virtual void Save() = 0;

    // Fits the form's controls to its client size.
    void Layout();
    // The geometry for the client size that `now` holds, from the sizes of its controls.
    virtual MergeGeometry Fit(const MergeGeometry& now) const;
    virtual MergeMinimum Minimum_Sizes(const MergeGeometry& geometry, int caption_height) const;
    // The smallest client area the window may be sized to.
    Box Minimum_Client_Size(int caption_height) const;

    void Note(unsigned text_id);
    // The number of the note shown last (0: none yet).
    unsigned Last_Note() const { return note_id_; }

    const std::string& folder() const { return folder_; }
    const std::string& merged_file() const { return merged_file_; }
    const std::string& temporary_file() const { return temporary_file_; }
    MergeForm& form() { return form_; }

protected:
    // The extension of the files the input list offers, with its dot; it matches without regard to case.
    virtual std::string File_Extension() const = 0;
    // The name of a file of that extension (without folder), its caption, its size: true when it is listed.
    // By default every file above 0 bytes whose name does not begin with "." (a hidden file) is.
    virtual bool Offers_File(const std::string& name, const std::string& caption, std::uint64_t size) const;
    // "Glossary: ", say.
    virtual std::string Merged_File_Label() const = 0;
    // The folder joined with a file name.
    std::string Path_In_Folder(const std::string& name) const;

    MergeForm& form_;
    std::string folder_;
    std::string merged_file_;
    std::string temporary_file_;

private:
    unsigned note_id_ = 0;
};

}  // namespace qx
