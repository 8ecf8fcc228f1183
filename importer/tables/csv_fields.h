#pragma once
// CSV address files: the splitting of a line into fields, the test by which an address text file is taken for a
// CSV file, and the dialog "Field Mappings" in which the user says which columns hold the first name, last
// name, company, street, city, state, zip code and country.
//
// Contract:
// - Quoting: scanning a line from its start, each double quote toggles an inside-quotes state; only a comma
//   outside quotes separates fields. `CSV_Field_Count(line)` is 0 for an empty line, else those commas plus 1.
//   `CSV_Field(line, i)` is field i ("" when there is none) with a closing and an opening double quote removed
//   and every run of double quotes inside it turned into one ("" is the usual escape of one quote).
// - `Field_Mapping` (csv_fields_state()) is program-wide and replaced by each confirmed mapping: record 0
//   ("<line break>", 0), record 1 ("<comma>", 0), then per column i of the file (its role name, or "Field#"
//   and i + 1 when it has none; i).
// - The dialog: its eight combo boxes offer the columns of the file's first line (each field's text, or
//   "Field#" and its position when empty) and show item k in box k (empty beyond the columns). A box's choice
//   is an item by position: a column takes the role of the first box whose chosen item is that column, so two
//   columns with the same text never share a role. OK needs a chosen item in both the first-name and the
//   last-name box, else "Please define at least First Name and Last Name." captioned "Mapping CSV Fields" and
//   the dialog stays open. Closing it any other way cancels.
// - `Map_CSV_Fields(owner, source)` runs the dialog; true when a mapping was confirmed. A source that cannot
//   be read gives an error box and false.
// - `Is_CSV_Address_File(source)`: the first line (ended by CR LF, CR or LF) holds at least one comma and its
//   length divided by its commas is below 20. An unreadable source is false without a message; a first line of
//   kMaxInputLine bytes or more is the input error and false.
#include "platform/dialogs/message_box.h"
#include "platform/window/messages.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr const char* kLineBreakField = "<line break>";
constexpr const char* kCommaField = "<comma>";
constexpr const char* kFieldNamePrefix = "Field#";
constexpr const char* kFieldMappingsCaption = "Field Mappings";
constexpr const char* kMappingMissingText = "Please define at least First Name and Last Name.";
constexpr const char* kMappingMissingCaption = "Mapping CSV Fields";
constexpr unsigned kStrMappingNote = 2000;

struct FieldMappingRecord {
    std::string name;
    std::int32_t field_index = 0;
    bool operator==(const FieldMappingRecord&) const = default;
};

struct CsvFieldsState {
    std::vector<FieldMappingRecord> Field_Mapping;
};
CsvFieldsState& csv_fields_state();
void reset_csv_fields_state();

int CSV_Field_Count(std::string_view line);
std::string CSV_Field(std::string_view line, int index);
bool Is_CSV_Address_File(const std::string& source);

// The roles in the order they are tested, with the dialog's rows.
enum class MappingRole { First_Name, Last_Name, Company, Street, City, State, Zip, Country };
constexpr int kMappingRoles = 8;
const char* Role_Name(MappingRole role);
const char* Role_Caption(MappingRole role);

class TCSVFields_Form {
public:
    struct Combo {
        std::string text;
        int item_index = -1;  // the item chosen, -1 when the text is none of them
    };

    explicit TCSVFields_Form(plat::Hwnd owner, std::string source);

    plat::Hwnd Owner() const { return owner_; }
    const std::string& Source() const { return source_; }
    // Fills the boxes from the source's first line; false when the source cannot be read.
    bool Fill_Mapping_Combos();

    const std::vector<std::string>& Items() const { return items_; }
    const Combo& Box(MappingRole role) const { return combos_[static_cast<std::size_t>(role)]; }
    // The user picks item i from a box's list.
    void Choose_Item(MappingRole role, int index);
    // The user types a text: the box's choice is the first item equal to it, if any.
    void Type_Text(MappingRole role, const std::string& text);

    // The role of the first box whose chosen item is the column, or none.
    std::optional<MappingRole> Mapping_Role(int column) const;
    void OK_buttonClick();
    void Close() { modal_result_ = plat::ID_CANCEL; }
    int Modal_Result() const { return modal_result_; }

private:
    plat::Hwnd owner_;
    std::string source_;
    std::vector<std::string> items_;
    std::array<Combo, kMappingRoles> combos_{};
    int modal_result_ = 0;
};

using CsvFieldsRunner = std::function<void(TCSVFields_Form&)>;
// An empty runner goes back to the scripted one.
void Set_Csv_Fields_Runner(CsvFieldsRunner runner);

// The scripted runner: each showing runs the next script (none queued: the dialog is closed).
class ScriptedCsvFields {
public:
    void push_script(CsvFieldsRunner script) { scripts_.push_back(std::move(script)); }
    void reset() { scripts_.clear(); }
    void run(TCSVFields_Form& form);

private:
    std::deque<CsvFieldsRunner> scripts_;
};
ScriptedCsvFields& scripted_csv_fields();

bool Map_CSV_Fields(plat::Hwnd owner, const std::string& source);

// The file and table errors of the CSV and dBASE imports, shown as the program's error box: captioned
// "Importer", error icon.
void Table_Error_Box(std::string_view text);
void Table_Error_Box(const plat::ScreenText& text);
// "Cannot open file <path>."
plat::ScreenText Cannot_Open_Text(const std::string& path);

}  // namespace qx::imp
