/*
 * Builds and drives the compile wizard's file table. A panel holds a table control whose
 * fixed-size FileRecord rows are written through put_row and read back through Row, while the
 * uncut file-system names are kept aside in names_. Show_File_Table creates the table once and
 * fills it with blank rows. Mark_Files fills rows for the matching files and unlocks the table.
 * Clicks, Select_All and Select_None toggle a leading '*' mark, and Extract_Marked_Files converts
 * each unmarked selected row and appends its text to the joined text. The flags locked_,
 * extracting_, stop_ and phase_ carry state between these calls, and a row is repainted whenever
 * it is written because its colours follow its status.
 */
#include "glossary_tools/wizard/file_table.h"

#include "platform/files/special_folders.h"

#include "core/dialogs/file_dialogs.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/strings/string_table.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/wizard/folder_choice.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"
#include "platform/window/gdi.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace qx {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCaptionPathLimit = 41;
// Rows the table shows at once; Mark_Files scrolls so that each new row lands at the bottom of
// this many.
constexpr int kVisibleRows = 10;
constexpr int kCellPoints = 8;
// Pixel floor for a row's height, used when the font's height plus its padding comes out smaller.
constexpr int kMinimumRowHeight = 16;
constexpr int kHeaderPadding = 4;
constexpr int kStatusUnits = 40;  // " selected ", " included ", " rejected "
constexpr int kFormatUnits = 80;  // "Word 97-2003 Document", the longest format name
// Empty and reset rows, and the table itself.
constexpr RowColours kPlainColours{0x000080, 0xDAE2E6};
// Laid out as record_of lays a pair out, background first: black text on grey, the same when
// highlighted.
constexpr ColorRecord kHeaderColours{0xC8D0D4, 0x000000, 0xC8D0D4, 0x000000};

// A row's colours, the same whether or not the control highlights it: the file table marks rows by colour.
ColorRecord record_of(const RowColours& c) { return ColorRecord{c.background, c.text, c.background, c.text}; }

// Reads a fixed field up to its terminator or its full size, whichever comes first, so an
// unterminated field still stops at the field's end.
std::string text_of(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// Copies at most size - 1 bytes and always terminates; a longer text is cut byte by byte, so
// callers pass whole_characters output where the cut matters. size must be at least 1.
void copy_text(char* out, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// The longest beginning of a name within `bytes` bytes that cuts no character of it.
std::string whole_characters(const std::string& name, std::size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the cut
    // falls just before a lead byte. Example: "aé" is 'a', 0xC3, 0xA9; with 2 bytes, name[2] is
    // 0xA9, n becomes 1 and "a" is kept.
    std::size_t n = bytes;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80)
        --n;
    return name.substr(0, n);
}

// Lowers ASCII letters only; the bytes of multi-byte characters are left as they are, so matching
// ignores case for A-Z alone.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// '*' and '?' over the whole (lower-cased) name.
bool glob(const char* pattern, const char* name)
{
    // Walks the pattern and the name together; a '*' tries the rest of the pattern against every
    // tail of the name, the empty tail last. Example: "*.rtf" against "a.rtf" fails at "a.rtf",
    // then matches at ".rtf".
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (glob(pattern + 1, rest))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        // Any other pattern character needs a name character: '?' takes any one, and the rest must
        // be equal.
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
    // The pattern is used up; it matches only if the name is too.
    return !*name;
}

std::string status_text(unsigned id) { return res_string(id); }

// Compares the whole status with the table's text, so a row whose first character was turned into
// '*' no longer matches.
bool unmarked_status(const FileRow& row, unsigned id) { return row.status == status_text(id); }

// Lists the entries that are not folders, in the order the file system gives them; an error while
// iterating ends the listing with what was gathered so far.
std::vector<std::string> files_of(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(plat::to_native_path(folder)), error), end; !error && it != end;
         it.increment(error))
        if (!it->is_directory(error))
            names.push_back(it->path().filename().string());
    return names;
}

}  // namespace

// type_index indexes this list, and the profile stores an entry's description; index 1 is the kind
// used when nothing stored matches.
const std::array<SourceFileType, kSourceFileTypeCount>& Source_File_Types()
{
    static const std::array<SourceFileType, kSourceFileTypeCount> types{{
        {"MS Word  (*.doc; *.docx)", "*.doc;*.docx"},
        {"Rich Text Format (*.rtf)", "*.rtf"},
        {"Text files  (*.txt)", "*.txt"},
        {"WordPerfect  (*.wpd)", "*.wpd"},
        {"WordPerfect  (*.wp5)", "*.wp5"},
        {"Ascii files  (*.asc)", "*.asc"},
        {"Write files  (*.wri)", "*.wri"},
        {"Works (*.wps)", "*.wps"},
        {"Ami Pro  (*.sam)", "*.sam"},
        {"Html/Xml files (*.htm; *.xml)", "*.htm;*.xml"},
        {"All files  (*.*)", "*.*"},
    }};
    return types;
}

bool Name_Matches_Pattern(const std::string& name, const std::string& pattern)
{
    const std::string n = lower(name);
    const std::string p = lower(pattern);
    // The catch-all patterns take every name, even one without a dot.
    if (p == "*.*" || p == "*")
        return true;
    if (glob(p.c_str(), n.c_str()))
        return true;
    // A three-letter extension matched the short name of a file whose extension is longer.
    const std::size_t pattern_dot = p.rfind('.');
    const std::size_t name_dot = n.rfind('.');
    // Only a pattern that ends in a dot and three literal characters qualifies, and only for a
    // name whose extension is longer. Example: "*.doc" and "report.docx": the first glob fails,
    // the name is cut to name_dot + 4 bytes, giving "report.doc", and that matches.
    if (pattern_dot == std::string::npos || name_dot == std::string::npos || p.size() - pattern_dot != 4 ||
        n.size() - name_dot <= 4 || p.find_first_of("*?", pattern_dot) != std::string::npos)
        return false;
    const std::string cut = n.substr(0, name_dot + 4);
    return glob(p.c_str(), cut.c_str());
}

std::vector<std::string> Listed_Patterns(const std::string& type_pattern)
{
    const std::string p = lower(type_pattern);
    // A type that names several extensions is split into one pattern each. "*.doc;*.docx" needs
    // only "*.doc", because Name_Matches_Pattern lets it take ".docx" too. Any other text is
    // returned whole, with its case kept.
    if (p.find("htm") != std::string::npos)
        return {"*.htm", "*.xml"};
    if (p.find("doc") != std::string::npos)
        return {"*.doc"};
    return {type_pattern};
}

bool Choose_Source_Folder(plat::Hwnd owner, const plat::Rect& left_control, const plat::Rect& bottom_control,
                          std::string& folder)
{
    // The start and the stored choice use the same [Last Use] key, so the next browse opens where
    // this one ended.
    FolderChoice choice;
    choice.start_section = kLastUseSection;
    choice.start_key = kMultipleCompileDirKey;
    // The person's documents are what a new user compiles from, not the installation's empty Text folder.
    choice.default_folder = plat::documents_folder();
    choice.store_section = kLastUseSection;
    choice.store_key = kMultipleCompileDirKey;
    return Choose_Folder(owner, left_control, bottom_control, choice, folder);
}

plat::ScreenText Shorten_Path(const std::string& path, std::size_t limit)
{
    // Counted in characters of the name as it is written, never cutting one.
    const plat::ScreenText whole = plat::shown_name(path);
    const std::size_t length = whole.characters();
    if (length <= limit)
        return whole;
    // The name is taken from the last separator on, separator included, so it shows after the dots
    // as "...\name".
    const std::size_t slash = path.find_last_of("/\\");
    const plat::ScreenText name = plat::shown_name(slash == std::string::npos ? path : path.substr(slash));
    const std::size_t dots = 3;
    // Gives the last n characters of the whole path, found through the byte length of its first
    // length - n characters.
    const auto last = [&whole, length](std::size_t n) {
        const std::string& all = whole.utf8();
        const std::string before = whole.prefix(length - n).utf8();
        return plat::shown_name(all.substr(before.size()));
    };
    // When the name plus the dots reaches the limit, only the path's tail is kept behind the dots.
    if (name.characters() + dots >= limit)
        return "..." + last(limit - dots);
    // Otherwise the folder's beginning fills what the name and the dots leave. Example: limit 41
    // and a name "\report.rtf" of 11 characters give 27 characters of folder, "...", then the
    // name: 41 in all.
    return whole.prefix(limit - dots - name.characters()) + "..." + name;
}

Full_FileTable_dialog::~Full_FileTable_dialog()
{
    // The table's window goes with its panel.
    if (panel_)
        plat::destroy_window(panel_);
}

void Full_FileTable_dialog::notify() const
{
    if (changed)
        changed();
}

void Full_FileTable_dialog::Set_Table_Hint(unsigned string_id) const
{
    if (hint)
        hint(string_id);
}

// Builds the panel and its table once, and the panel's procedure hands each message to
// Panel_Message. If either window cannot be made, the method returns early and the table keeps no
// handle, which Panel_Message checks.
void Full_FileTable_dialog::create_table(plat::Hwnd page, const plat::Rect& area)
{
    panel_ = Create_Panel(page, area, plat::WS_BORDER,
                          [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
                              Panel_Message(m, w, l);
                              return plat::LResult{0};
                          });
    if (!panel_)
        return;
    table_.Create(panel_, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_VSCROLL);
    if (!table_.handle)
        return;
    plat::LogFont font;
    font.set_face("MS Sans Serif");
    // The negative height asks for the character height in pixels of an 8-point font.
    font.height = -Points_To_Pixels(kCellPoints);
    font.weight = plat::FW_NORMAL;
    table_.Set_Cell_Font(font);
    table_.Set_Row_Height(std::max(kMinimumRowHeight, Points_To_Pixels(kCellPoints) + Row_Padding(kCellPoints)));
    table_.Set_Column_Count(3);
    table_.Define_Text_Column(0, "Files", static_cast<int>(sizeof(FileRecord::name)));
    table_.Show_Names_In_Column(0);
    table_.Define_Text_Column(1, "Status", static_cast<int>(sizeof(FileRecord::status)));
    table_.Define_Text_Column(2, "Format", static_cast<int>(sizeof(FileRecord::format)));
    // The status and format keep their widths; the names take what the panel has left beside the scroll bar.
    const int base = std::max(1, plat::dialog_base_unit_x());
    // Converts the panel's inner width, less its border and the scroll bar, from pixels into
    // horizontal dialog units of a quarter base unit each. Example: 500 pixels, a 16-pixel bar and
    // a base unit of 8 give 480 * 4 / 8 = 240 units, leaving 120 for the names.
    const int units = plat::mul_div(area.width() - 4 - plat::vertical_scroll_bar_width(), 4, base);
    table_.Set_Column_Width(1, kStatusUnits);
    table_.Set_Column_Width(2, kFormatUnits);
    table_.Set_Column_Width(0, std::max(kStatusUnits, units - kStatusUnits - kFormatUnits));
    // The header is selected so that the colours and the font set next apply to it and not to a
    // row.
    table_.Select_Header();
    table_.Set_Row_Colors(kHeaderColours);
    Apply_Header_Font(&table_);
    table_.Set_Header_Height(Points_To_Pixels(8) + 3 + kHeaderPadding);
    table_.Set_Table_Colors(record_of(kPlainColours));
    table_.Show_Vertical_Scroll_Bar();
    // The table fills the panel less a 2-pixel border allowance on each axis, never going
    // negative.
    plat::move_window(table_.handle, plat::Rect{0, 0, std::max(0, area.width() - 2), std::max(0, area.height() - 2)});
    table_.Show();
}

void Full_FileTable_dialog::Panel_Message(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    // Only command notifications from this panel's own table are handled; the notification code
    // sits in the high word of wparam.
    if (message != plat::WM_COMMAND || !table_.handle || static_cast<plat::Hwnd>(lparam) != table_.handle)
        return;
    const auto code = static_cast<std::uint16_t>((wparam >> 16) & 0xFFFF);
    if (code == plat::dtbl::kNotifyKey) {
        // The key notification carries no key, so the table is asked for the last one it got.
        if (key_pressed)
            key_pressed(static_cast<unsigned>(plat::send_message(table_.handle, plat::dtbl::kGetLastKey, 0, 0)));
        return;
    }
    // A click, and the second click of a quick pair, each count once.
    if (code != plat::dtbl::kNotifyClick && code != plat::dtbl::kNotifyDoubleClick &&
        code != plat::dtbl::kNotifyDoubleClickPair)
        return;
    // While texts are extracted, a click on any row asks to stop instead of toggling a mark.
    if (extracting_) {
        Extraction_Click(owner_);
        return;
    }
    Click_Row(table_.Clicked_Row());
}

// Rows out of range read as empty. The name comes from names_ when this class wrote the row, since
// the record's field may hold a name cut at 259 bytes.
FileRow Full_FileTable_dialog::Row(int row) const
{
    FileRow r;
    if (row < 0 || row >= row_count())
        return r;
    FileRecord record{};
    table_.Get_Row(row, &record);
    const auto name = names_.find(row);
    r.name = name != names_.end() ? name->second : text_of(record.name, sizeof record.name);
    r.status = text_of(record.status, sizeof record.status);
    r.format = text_of(record.format, sizeof record.format);
    return r;
}

std::vector<FileRow> Full_FileTable_dialog::rows() const
{
    std::vector<FileRow> out;
    for (int i = 0; i < row_count(); ++i)
        out.push_back(Row(i));
    return out;
}

void Full_FileTable_dialog::put_row(int row, const FileRow& r)
{
    FileRecord record{};
    // The full name is kept apart before the record is written, so Row gives it back uncut.
    names_[row] = r.name;
    // The control shows the name as it is written (its column holds names); a long one is cut at a character.
    copy_text(record.name, sizeof record.name, whole_characters(r.name, sizeof record.name - 1));
    copy_text(record.status, sizeof record.status, r.status);
    copy_text(record.format, sizeof record.format, r.format);
    table_.Put_Row(row, &record);
    // The row is repainted on every write, because its colours depend on the status just stored.
    paint_row(row);
}

void Full_FileTable_dialog::paint_row(int row) const
{
    // The table's colour call applies to the selected row, so each row is selected before it is
    // coloured.
    table_.Select_Row(row);
    table_.Set_Row_Colors(record_of(Row_Colours(row)));
}

void Full_FileTable_dialog::paint_rows() const
{
    for (int i = 0; i < row_count(); ++i)
        paint_row(i);
}

void Full_FileTable_dialog::reset_rows(int count)
{
    // Forgets every filled row and name; with last_filled_ at -1, paint_rows gives every new blank
    // row the plain colours.
    last_filled_ = -1;
    phase_ = Phase::empty;
    names_.clear();
    // Drawing stays off while the rows are rebuilt and is turned on again at the end.
    table_.Redraw_Off();
    table_.Clear_Rows();
    static const FileRecord blank{};
    table_.Append_Rows(count, &blank);
    paint_rows();
    table_.Set_Top_Row(0);
    table_.Redraw_On();
}

void Full_FileTable_dialog::Show_File_Table(plat::Hwnd page, const plat::Rect& area, plat::Hwnd owner,
                                            const std::string& display_name, const std::string& folder)
{
    folder_ = folder;
    owner_ = owner;
    std::string name = display_name.empty() ? "$root$" : display_name;
    // Each ":)" loses its colon before the name becomes a file name in the Temp folder; the search
    // starts over, so every occurrence goes.
    for (std::size_t at; (at = name.find(":)")) != std::string::npos;)
        name.erase(at, 1);
    const std::string temp = installation().Temp_Folder;
    joined_text_ = temp + "/" + name + ".txt";
    work_file_ = temp + "/" + kWorkTextName;
    // The table and the remembered kind are set up on the first call only; later calls ignore page
    // and area.
    if (!panel_) {
        create_table(page, area);
        const std::string stored = plat::get_profile_string(installation().Main_Ini, kLastUseSection,
                                                            kMultipleCompileTypeKey, kDefaultMultipleType);
        type_index = 1;
        for (std::size_t i = 0; i < kSourceFileTypeCount; ++i)
            if (stored == Source_File_Types()[i].description)
                type_index = static_cast<int>(i);
    }
    // Makes one row per folder entry plus the spare rows; the table stays locked until Mark_Files
    // lists the files.
    reset_rows(static_cast<int>(files_of(folder).size()) + kFileTableSpareRows);
    locked_ = true;
    caption_ = res_string(kStrFolderCaption) + Shorten_Path(folder, kCaptionPathLimit);
    notify();
}

void Full_FileTable_dialog::Choose_Type(int index)
{
    // An index outside the list keeps type_text, which type_pattern then uses as the pattern
    // itself.
    type_index = index;
    if (index >= 0 && index < static_cast<int>(kSourceFileTypeCount))
        type_text = Source_File_Types()[static_cast<std::size_t>(index)].description;
}

std::string Full_FileTable_dialog::type_pattern() const
{
    if (type_index >= 0 && type_index < static_cast<int>(kSourceFileTypeCount))
        return Source_File_Types()[static_cast<std::size_t>(type_index)].pattern;
    return type_text;
}

int Full_FileTable_dialog::Mark_Files()
{
    const std::vector<std::string> all = files_of(folder_);
    // An empty folder changes nothing and lists no row, and the lock stays as it was.
    if (all.empty())
        return 0;
    // The table never shrinks below its current row count.
    reset_rows(std::max(row_count(), static_cast<int>(all.size()) + kFileTableSpareRows));
    phase_ = Phase::listed;
    // Each listed pattern adds its own sorted group, so all "*.htm" files come before the "*.xml"
    // ones.
    for (const std::string& pattern : Listed_Patterns(type_pattern())) {
        std::vector<std::string> names;
        for (const std::string& name : all) {
            if (name.empty() || name[0] == '.' || !Name_Matches_Pattern(name, pattern))
                continue;
            std::error_code error;
            const fs::path path = fs::path(plat::to_native_path(folder_)) / name;
            // Leaves out folders, empty files and files whose size cannot be read.
            if (fs::is_directory(path, error) || fs::file_size(path, error) == 0 || error)
                continue;
            names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        for (const std::string& name : names) {
            // A file that cannot be read is listed as rejected, not told in a box of its own: a folder may hold
            // hundreds.
            const int code = Detect_Document_Format(folder_ + "/" + name, FileBoxes::hidden);
            FileRow row;
            row.name = name;
            row.status = status_text(code == kFormatUnknown ? kStrStatusRejected : kStrStatusSelected);
            row.format = Document_Format_Name(code);
            // Rows fill from the top in listing order, and last_filled_ ends at the last listed
            // row.
            put_row(++last_filled_, row);
            // The new row comes in as the tenth one visible.
            if (last_filled_ >= kVisibleRows)
                table_.Set_Top_Row(last_filled_ - (kVisibleRows - 1));
        }
    }
    table_.Set_Top_Row(0);
    locked_ = false;
    notify();
    // Example: seven matching files leave last_filled_ at 6, and the method answers 7.
    return last_filled_ + 1;
}

void Full_FileTable_dialog::Click_Row(int row)
{
    // Clicks on a locked table, on an unfilled row or on a row with a blank name or status are
    // ignored.
    if (locked_ || row < 0 || row > last_filled_)
        return;
    FileRow r = Row(row);
    if (r.name.find_first_not_of(' ') == std::string::npos || r.status.empty())
        return;
    // The first character of the status is the mark: '*' when deselected, a space otherwise.
    r.status[0] = r.status[0] == '*' ? ' ' : '*';
    put_row(row, r);
    notify();
}

void Full_FileTable_dialog::Select_All()
{
    if (locked_)
        return;
    for (int i = 0; i <= last_filled_; ++i)
        if (FileRow r = Row(i); !r.status.empty() && r.status[0] == '*') {
            r.status[0] = ' ';
            put_row(i, r);
        }
    notify();
}

void Full_FileTable_dialog::Select_None()
{
    if (locked_)
        return;
    for (int i = 0; i <= last_filled_; ++i)
        if (FileRow r = Row(i); unmarked_status(r, kStrStatusSelected)) {
            r.status[0] = '*';
            put_row(i, r);
        }
    notify();
}

int Full_FileTable_dialog::Count_Selected() const
{
    int n = 0;
    // Counts every filled row without a '*' mark, whatever its status.
    for (int i = 0; i <= last_filled_; ++i)
        if (const FileRow r = Row(i); !r.status.empty() && r.status[0] != '*')
            ++n;
    return n;
}

int Full_FileTable_dialog::Count_Included() const
{
    int n = 0;
    for (int i = 0; i < row_count(); ++i)
        if (unmarked_status(Row(i), kStrStatusIncluded))
            ++n;
    return n;
}

void Full_FileTable_dialog::Remember_File_Type() const
{
    // An index outside the list stores the typed text instead of a description.
    const std::string description =
        type_index >= 0 && type_index < static_cast<int>(kSourceFileTypeCount)
            ? Source_File_Types()[static_cast<std::size_t>(type_index)].description
            : type_text;
    plat::write_profile_string(installation().Main_Ini, kLastUseSection, kMultipleCompileTypeKey, description);
}

void Full_FileTable_dialog::Reset_Included()
{
    // Included rows go back to selected and the table is unlocked, so rows can be clicked again.
    for (int i = 0; i < row_count(); ++i)
        if (FileRow r = Row(i); unmarked_status(r, kStrStatusIncluded)) {
            r.status = status_text(kStrStatusSelected);
            put_row(i, r);
        }
    locked_ = false;
    notify();
}

plat::ScreenText Text_Not_Written(const std::string& document, const std::string& written, int why)
{
    return "The text of " + plat::shown_name(document) + " could not be written to " + plat::shown_name(written) +
           ": " + plat::write_error_text(why) + ".";
}

void Full_FileTable_dialog::extraction_failed(const std::string& document, const std::string& written, int why)
{
    plat::message_box(owner_, Text_Not_Written(document, written, why) + " The extraction stops; nothing is compiled.",
                      res_string(kStrExtractingCaption), plat::MB_OK | plat::MB_ICONEXCLAMATION);
    // Nothing of what was joined is compiled: the rows go back to selected, as after a stop.
    std::error_code error;
    fs::remove(plat::to_native_path(joined_text_), error);
    // Setting stop_ ends Extract_Marked_Files' loop, and that method then reverts the included
    // rows and answers false.
    stop_ = true;
}

void Full_FileTable_dialog::Extraction_Click(plat::Hwnd owner)
{
    // Outside an extraction, or once a stop is decided, a click asks nothing.
    if (!extracting_ || stop_)
        return;
    if (Res_Message_Box(owner, kStrInterruptExtraction, kStrExtractingCaption,
                        plat::MB_YESNO | plat::MB_ICONEXCLAMATION) == plat::ID_YES)
        stop_ = true;
}

bool Full_FileTable_dialog::Extract_Marked_Files(plat::Hwnd owner)
{
    // A null owner keeps the owner given earlier.
    if (owner)
        owner_ = owner;
    table_.Set_Top_Row(0);
    locked_ = true;
    extracting_ = true;
    stop_ = false;
    // In the extracted phase the single listing colour no longer applies, so included rows are
    // drawn apart.
    phase_ = Phase::extracted;
    paint_rows();
    notify();
    const std::string joined = plat::to_native_path(joined_text_);
    const std::string work = plat::to_native_path(work_file_);
    // The joined text is this extraction's alone: an older one must not be compiled again.
    std::error_code error;
    fs::remove(joined, error);
    bool line_ended = true;
    bool joined_any = false;
    // The loop also ends when stop_ is set, by a Yes in Extraction_Click during pump_messages or
    // by extraction_failed.
    for (int i = 0; i <= last_filled_ && !stop_; ++i) {
        FileRow row = Row(i);
        // Marked, rejected and already included rows are skipped.
        if (!unmarked_status(row, kStrStatusSelected))
            continue;
        int code = kFormatUnknown;
        // The stored format name is turned back into its code, the highest matching code winning;
        // a name that matches none stays kFormatUnknown.
        for (int c = 0; c <= kFormatUnknown; ++c)
            if (row.format == Document_Format_Name(c))
                code = c;
        // A document that converts to nothing must not leave the previous one's text behind.
        fs::remove(work, error);
        const std::string document = folder_ + "/" + row.name;
        Extract_Document_Text(document, work_file_, code);
        // A text cut short (a full disk, a file-size limit) is no text: compiled, it would be a shorter document.
        if (const int why = documents_state().text_write_error; why != 0) {
            extraction_failed(document, work, why);
            break;
        }
        if (const std::optional<std::string> text = plat::read_whole_file(work); text && !text->empty()) {
            // Opened in append mode on each pass, so the joined text grows by one document each
            // time.
            std::ofstream out(joined, std::ios::binary | std::ios::app);
            // Two documents' texts must not run into one word, nor one phrase, across their boundary: a line of
            // its own with a full stop ends the run of words the last one left open.
            if (joined_any)
                out << (line_ended ? ".\r\n" : "\r\n.\r\n");
            joined_any = true;
            out << *text;
            out.close();
            // The check comes after close, so a failed flush counts as well; errno supplies the
            // error text for the box.
            if (!out) {
                extraction_failed(document, joined, errno);
                break;
            }
            // Remembers whether this text ended a line, which chooses the next separator.
            line_ended = text->back() == '\n' || text->back() == '\r';
        }
        // A document whose text came out empty is still marked included, though none of it was
        // joined.
        row.status = status_text(kStrStatusIncluded);
        put_row(i, row);
        table_.Scroll_To_Row(i);
        notify();
        // Lets clicks reach Extraction_Click between documents.
        plat::pump_messages();
    }
    const bool completed = !stop_;
    // After a stop, whether by the user or by a write failure, every included row goes back to
    // selected and the table is unlocked; after a full run the table stays locked with its
    // included rows.
    if (stop_) {
        for (int i = 0; i < row_count(); ++i)
            if (FileRow r = Row(i); unmarked_status(r, kStrStatusIncluded)) {
                r.status = status_text(kStrStatusSelected);
                put_row(i, r);
            }
        locked_ = false;
    }
    fs::remove(work, error);
    extracting_ = false;
    stop_ = false;
    notify();
    return completed;
}

RowColours Full_FileTable_dialog::Row_Colours(int row) const
{
    constexpr RowColours plain = kPlainColours;
    if (row < 0 || row > last_filled_)
        return plain;
    const FileRow r = Row(row);
    // The order of the checks sets the precedence: a '*' mark first, then rejected, then the
    // listing phase's single colour for all the rest, then included; anything else is plain.
    if (!r.status.empty() && r.status[0] == '*')
        return {0x808080, 0xDAE2E6};
    if (unmarked_status(r, kStrStatusRejected))
        return {0xFFFFFF, 0x0000FF};
    if (phase_ == Phase::listed)
        return {0x000000, 0xFFFFFF};
    if (unmarked_status(r, kStrStatusIncluded))
        return {0xFFFFFF, 0x000080};
    return plain;
}

}  // namespace qx
