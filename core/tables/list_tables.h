#pragma once
// Ready-made tables of the glossary-maintenance dialogs, on the table wrapper:
// - the simple list table (`Include_SimpleTable`): one column of file names in a panel the dialog owns, the
//   glossary viewer's list of included files;
// - the panel tables (`Table_for_Move`, `Table_for_Text`): a panel of their own holding a table of numbered
//   entries (number, short form, expansion) that the dialogs fill, walk and reorder.
//
// Contract:
// - Every routine does nothing (or answers its neutral value) for a missing table.
// - The panel tables lay blank rows ahead of the rows they fill: 60 at a time, kept once for the unit (the
//   dialogs fill one panel table at a time). `reset_omni_state()` starts afresh (tests).
// - The current row is -1 until a row is selected; moves and deletes need a current row.
#include "core/tables/table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

// The base of the simple list tables (no fields of its own).
class Simple_Table {};

// A file's name is the system's bytes: a name of 110 characters takes up to four bytes a character.
constexpr int kIncludeNameLength = 110;
constexpr int kIncludeRowBytes = 4 * kIncludeNameLength + 10;

class Full_SimpleTable : public Simple_Table {
public:
    Table table;
    plat::Hwnd panel = 0;
    int rows_to_show = 0;
    int items = 0;
    bool scroll_bar_shown = false;
    int row_height = 18;
    int header_height = 0;
    plat::LogFont font;
    int font_points = 8;
    ColorRecord normal{0xEEFFEE, 0, 0xEEFFEE, 0};
    ColorRecord highlight{0xE0E0FF, 0, 0xE0E0FF, 0};
    // The row record: a name of up to kIncludeNameLength characters of up to four bytes each, its terminator and
    // the spaces that fill the rest.
    char row[kIncludeRowBytes] = {};
};

// The include list: one row per file of the glossary. Its row `own_row` (the glossary's own file) takes `own`, the
// others `normal`, the highlighted one `highlight` (whoever shows the list may set them to match its entries).
class Include_SimpleTable : public Full_SimpleTable {
public:
    int own_row = -1;
    ColorRecord own{0xEEFFEE, 0, 0xEEFFEE, 0};
};

constexpr int kIncludeBlankRows = 512;

std::unique_ptr<Include_SimpleTable> Create_Include_Table(plat::Hwnd owner, plat::Hwnd panel);
void Include_Table_Clear(Include_SimpleTable* table);
void Include_Table_Resize(Include_SimpleTable* table, int height);
void Include_Table_Fill(Include_SimpleTable* table, const std::vector<std::string>& paths);
void Include_Table_Highlight(Include_SimpleTable* table, int row);
int Include_Table_Height(Include_SimpleTable* table, int wanted);

// The panel tables.
namespace OmniTable {
// The panel base of the unit (a panel class of its own, apart from the list tables' base).
class Simple_Table {
public:
    virtual ~Simple_Table() = default;
};
}  // namespace OmniTable

struct OmniRow {
    std::int32_t number;
    char short_form[64];
    char text[1000];
};
static_assert(sizeof(OmniRow) == 1068, "the panel table's row record is 1068 bytes");

constexpr int kOmniRowsPerLay = 60;
constexpr ColorRecord kOmniTableColors{0xEEFFEE, 0, 0x700000, 0xFFFFFF};
constexpr ColorRecord kOmniMarkedRow{0xE0E0FF, 0, 0xE0E0FF, 0};

class Full_Table : public OmniTable::Simple_Table {
public:
    Table table;
    plat::Hwnd panel = 0;
    int page_rows = kOmniRowsPerLay;
    int last_row = -1;     // the last filled row
    int current_row = -1;
    int row_height = 18;
    int header_height = 0;
    plat::LogFont font;
    int font_points = 10;

    // Told each notification the panel receives from its table (clicks, keys, focus), when set.
    std::function<void(std::uint16_t code)> on_notify;

    virtual void Setup_Columns() = 0;
    virtual void Fit_Columns() = 0;

protected:
    void setup(bool text_table);
};

class Table_for_Move : public Full_Table {
public:
    void Setup_Columns() override;
    void Fit_Columns() override;
};

class Table_for_Text : public Full_Table {
public:
    void Setup_Columns() override;
    void Fit_Columns() override;
};

// The unit's one count of laid rows: the index of the last blank row laid.
struct OmniState {
    int last_laid_row = kOmniRowsPerLay - 1;
    std::string row_text;  // the shared buffer of `Omni_Row_Text`
};
OmniState& omni_state();
void reset_omni_state();

std::unique_ptr<Table_for_Move> Create_Move_Table(plat::Hwnd owner);
std::unique_ptr<Table_for_Text> Create_Text_Table(plat::Hwnd owner);

void Omni_Clear(Full_Table* t);
// Both texts are required: an entry without one is not added (false).
bool Omni_Add_Entry(Full_Table* t, int number, const std::string& short_form, const std::string& expansion);
bool Omni_Add_Text(Full_Table* t, int number, const std::string& expansion);
int Omni_Row_Number(Full_Table* t, int row);
const std::string& Omni_Row_Text(Full_Table* t, int row);
int Omni_Current_Row(const Full_Table* t);
int Omni_Last_Row(const Full_Table* t);
void Omni_Move_Up(Full_Table* t);
void Omni_Move_Down(Full_Table* t);
void Omni_Move_Top(Full_Table* t);
void Omni_Move_Bottom(Full_Table* t);
void Omni_Delete_Row(Full_Table* t);
void Omni_Go_First(Full_Table* t);
void Omni_Go_Last(Full_Table* t);
void Omni_Go_Next(Full_Table* t);
void Omni_Go_Previous(Full_Table* t);
void Omni_Page_Up(Full_Table* t);
void Omni_Page_Down(Full_Table* t);
void Omni_Select(Full_Table* t, int row);
void Omni_Mark_Row(Full_Table* t, int row);
void Omni_Focus(Full_Table* t);
void Omni_Resize(Full_Table* t, int width, int height);
void Omni_Fit_Rows(Full_Table* t);

// Appends and answers the destination.
std::string& Str_Cat(std::string& destination, const std::string& source);

}  // namespace qx
