#pragma once
// The folder file table of the compile wizard: the documents of one kind in a folder, each with its detected
// format and a status, which the user deselects by clicking rows; then the text of every selected document is
// extracted and joined into one text for the compiler.
//
// Contract:
// - `Choose_Source_Folder` is the fitted folder browser started at [Last Use] "Multiple Compile Dir" (default
//   the Text folder); a valid choice is stored there.
// - The rows live in a window of the table control, made through the table wrapper on a panel of its own
//   ("DT_Panel") inside the page window the first `Show_File_Table` is given; the panel passes the table's
//   clicks on to the rules here. Row records are `FileRecord`s. The table library must be loaded.
// - `Show_File_Table` computes the paths: the joined text is the folder's display name (or "$root$"; ":)"
//   becomes ")") with ".txt", and the work file "$text$.txt", both in the Temp folder. The table gets one row
//   per file of the folder and 11 more, all empty, and is locked.
// - `Mark_Files` lists the files that match the chosen type (extensions compare without case; a three-letter
//   extension also takes longer ones that begin with it, as short names did, so "*.doc" lists ".docx"),
//   skipping dot files, folders and empty files, sorted by name; an unknown format is " rejected ", the rest
//   " selected ". Then the table is unlocked. Answers the number of rows listed.
// - A click on a filled row of an unlocked table toggles its '*' mark (a deselected row); a click while the
//   texts are extracted asks whether to stop. "all" clears every mark, "none" marks every " selected " row.
// - Each row is drawn in the colours `Row_Colours` gives for its state; the header black on grey.
// - `Extract_Marked_Files` converts each unmarked " selected " row in order into the work file (deleted before
//   each conversion, so a document that gives nothing adds nothing) and appends its text to the joined text,
//   which it starts afresh; texts are kept apart by a line break. A converted row becomes " included ". After
//   each document the pending messages are handled: `Extraction_Click` (the view calls it for a click during
//   the extraction) asks 168 and Yes stops; the included rows then become " selected " again and the table is
//   unlocked. The work file is deleted at the end. True when every row was done.
// - Boxes are owned by the owner window given to the routines that may show them.
#include "core/tables/table.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qx {

constexpr unsigned kStrFolderCaption = 195;
constexpr unsigned kStrStatusRejected = 192;
constexpr unsigned kStrStatusIncluded = 193;
constexpr unsigned kStrStatusSelected = 194;
constexpr unsigned kStrExtractingCaption = 167;
constexpr unsigned kStrInterruptExtraction = 168;
constexpr int kHelpFileTable = 2210;
constexpr int kFileTableSpareRows = 11;
constexpr const char* kWorkTextName = "$text$.txt";
constexpr const char* kMultipleCompileDirKey = "Multiple Compile Dir";
constexpr const char* kMultipleCompileTypeKey = "Multiple Compile Type";
constexpr const char* kDefaultMultipleType = "Rich Text Format (*.rtf)";

// One entry of the compile wizard's list of document kinds.
struct SourceFileType {
    const char* description;
    const char* pattern;
};
constexpr std::size_t kSourceFileTypeCount = 11;
const std::array<SourceFileType, kSourceFileTypeCount>& Source_File_Types();

// True when the file name matches one pattern ("*.rtf", "*.*") as the folder listing did.
bool Name_Matches_Pattern(const std::string& name, const std::string& pattern);
// The patterns a type's pattern text lists, in order.
std::vector<std::string> Listed_Patterns(const std::string& type_pattern);

bool Choose_Source_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                          std::string& folder);

struct FileRow {
    std::string name;    // empty: an empty row
    std::string status;  // " selected ", " rejected ", " included "; '*' first when deselected
    std::string format;
};

// The row record the table holds: each text with its terminator in a field of fixed length.
struct FileRecord {
    char name[260];
    char status[16];
    char format[25];
};
static_assert(sizeof(FileRecord) == 301, "the file table's row record is 301 bytes");

// Windows colour values (0x00BBGGRR), text on background.
struct RowColours {
    std::uint32_t text = 0;
    std::uint32_t background = 0;
    bool operator==(const RowColours&) const = default;
};

class Full_FileTable_dialog {
public:
    Full_FileTable_dialog() = default;
    Full_FileTable_dialog(const Full_FileTable_dialog&) = delete;
    Full_FileTable_dialog& operator=(const Full_FileTable_dialog&) = delete;
    ~Full_FileTable_dialog();

    // `page` is the window the table's panel goes in (0: a window of its own), `area` the panel's place there;
    // both count on the first call only. `owner` owns the boxes asked about a click during the extraction.
    void Show_File_Table(plat::Hwnd page, const plat::Rect& area, plat::Hwnd owner, const std::string& display_name,
                         const std::string& folder);
    int Mark_Files();
    bool Extract_Marked_Files(plat::Hwnd owner);
    void Extraction_Click(plat::Hwnd owner);
    void Click_Row(int row);
    void Select_All();
    void Select_None();
    int Count_Selected() const;
    int Count_Included() const;
    void Remember_File_Type() const;
    void Reset_Included();
    const std::string& Joined_Text_Path() const { return joined_text_; }
    const std::string& Work_File_Path() const { return work_file_; }
    const std::string& Folder() const { return folder_; }
    // "Folder: " and the folder shortened to 41 characters.
    const plat::ScreenText& Caption() const { return caption_; }

    // The chosen kind: an index into Source_File_Types() (-1: the typed text in `type_text`).
    int type_index = 1;
    std::string type_text;
    void Choose_Type(int index);

    // Every row the table holds, read back from it.
    std::vector<FileRow> rows() const;
    FileRow Row(int row) const;
    int last_filled() const { return last_filled_; }
    bool locked() const { return locked_; }
    bool extracting() const { return extracting_; }
    RowColours Row_Colours(int row) const;
    RowColours Header_Colours() const { return {0x000000, 0xC8D0D4}; }

    // The table's window and its panel (0 before the first `Show_File_Table`).
    const Table& Control() const { return table_; }
    plat::Hwnd Panel() const { return panel_; }
    // A message the panel received from its table (clicks).
    void Panel_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

    // Shows a text of the string table in the wizard's hint line (through `hint`).
    void Set_Table_Hint(unsigned string_id) const;
    std::function<void(unsigned)> hint;

    // Called after every change the view must show.
    std::function<void()> changed;
    // A key the table was given (its virtual-key code): the page's own keys (F1, Esc) are the view's.
    std::function<void(unsigned vk)> key_pressed;

private:
    enum class Phase { empty, listed, extracted };
    void notify() const;
    void create_table(plat::Hwnd page, const plat::Rect& area);
    void reset_rows(int count);
    void put_row(int row, const FileRow& r);
    void paint_row(int row) const;
    void paint_rows() const;
    int row_count() const { return table_.last_row + 1; }
    std::string type_pattern() const;

    mutable Table table_;
    plat::Hwnd panel_ = 0;
    plat::Hwnd owner_ = 0;
    std::string folder_;
    std::string joined_text_;
    std::string work_file_;
    plat::ScreenText caption_;
    // Each row's file name as the file system has it; the table shows it in Windows-1252.
    std::map<int, std::string> names_;
    int last_filled_ = -1;
    bool locked_ = true;
    bool extracting_ = false;
    bool stop_ = false;
    Phase phase_ = Phase::empty;
};

// A path shortened to `limit` characters, as it is written: the file name is kept whole where it fits, the middle
// of the folder gives way to "...".
plat::ScreenText Shorten_Path(const std::string& path, std::size_t limit);

}  // namespace qx
