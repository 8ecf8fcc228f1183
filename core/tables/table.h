#pragma once
// Class `Table`: one window of the "DataTbl32" table control and every message of it as a named operation.
// It also remembers what the program needs to know without asking the control: the last row it added, the
// last row the table's size shows, the highlighted row, the last colour record and the no-highlight row.
//
// Contract:
// - A plain class without virtual operations. Destroying the object leaves the window alone: the window goes
//   with its parent.
// - `Create` needs the "DataTbl32" class, which exists while "dtbl32.so" is loaded (table_library.h). When
//   the window cannot be made the box "Table handle not established!" is shown and the handle stays 0;
//   operations on a 0 handle send nothing.
// - Row records are the control's fixed-layout records (platform/libs/dtbl32/dtbl32.h), passed by address.
// - Results of the control outside their valid ranges are mapped as each query says; nothing throws.
#include "platform/libs/dtbl32/dtbl32.h"
#include "platform/window/gdi.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace qx {

using ColorRecord = plat::dtbl::ColorRecord;
// A font object: the control takes its LOGFONT.
using FontHandle = const plat::LogFont*;

class Table {
public:
    plat::Hwnd parent = 0;
    plat::Hwnd handle = 0;
    std::int32_t last_row = -1;         // rows this object added, minus one
    std::int32_t last_usable_row = 7;   // last row the table's current size shows
    std::int32_t highlighted_row = -1;
    ColorRecord colors{};               // the record last sent for the table or for rows
    std::int32_t no_highlight_row = -1;

    // Creation and display.
    void Create(plat::Hwnd parent_window, std::uint32_t styles);
    void Show();
    void Redraw_Off();
    void Redraw_On();
    void Refresh();

    // Columns.
    void Set_Column_Count(int count);
    void Define_Text_Column(int col, const std::string& title, int length);
    void Define_Untitled_Column(int col, int length);
    void Define_Sized_Column(int col, const std::string& title, int width, int length);
    void Define_Hidden_Column(int col);
    void Define_Hidden_Text_Column(int col, int length);
    void Define_Flag322_Column(int col, const std::string& title, int width, int length);
    void Define_Flag322_Unbounded_Column(int col, const std::string& title, int width);
    void Set_Column_Title(int col, const std::string& title);
    void Set_Column_Width(int col, int width);
    void Set_Column_Flag_2000(int col);
    // The column's texts are names of files (the system's bytes): the control shows them as they are written.
    void Show_Names_In_Column(int col);
    void Show_Column(int col);
    void Hide_Column(int col);
    void Size_Row_Number_Column();
    int Two_Char_Width() const;

    // Table options.
    void Show_Vertical_Scroll_Bar();
    void Hide_Vertical_Scroll_Bar();
    void Show_Row_Number_Column();
    void Hide_Row_Number_Column();
    void Set_Options(std::uint32_t bits);

    // Fonts and sizes.
    void Set_Cell_Font(const plat::LogFont& font);
    void Set_Cell_Font_Object(FontHandle font);
    void Set_Header_Font(const plat::LogFont& font);
    void Set_Header_Option();
    void Set_Number_Font(const plat::LogFont& font);
    void Set_Row_Height(int pixels);
    void Set_Header_Height(int pixels);

    // Colours.
    void Set_Table_Colors(const ColorRecord& record);
    void Set_Row_Colors(const ColorRecord& record);
    void Set_Number_Colors(const ColorRecord& record);
    void Set_Alternating_Row_Colors(const ColorRecord& odd_index, const ColorRecord& even_index);
    void Set_Cell_Color(int row, int col, plat::ColorRef colour);
    // A picture of the control (plat::dtbl::kPicture...) in one cell; kPictureNone takes it away.
    void Set_Cell_Picture(int row, int col, plat::WParam picture);

    // Target of later row, cell and colour messages.
    void Select_Header();
    void Select_Row(int row);
    void Select_Column(int col);
    void Select_Cell(int row, int col);
    void Select_All_Rows();
    void Set_Cursor_Cell(int row, int col);

    // Rows.
    void Append_Rows(int count, const void* record);
    void Insert_Row(int row, const void* record);
    void Delete_Row(int row);
    void Get_Row(int row, void* record);
    void Put_Row(int row, const void* record);
    void Put_Selected_Row(const void* record);
    void Clear_Rows();

    // Highlight.
    void Set_Highlight(int row, bool on);
    void Highlight_Row(int row);
    void Clear_Highlight();
    void Set_No_Highlight_Row(int row);
    int Highlighted_Row() const { return highlighted_row; }

    // Scrolling and queries.
    void Set_Top_Row(int row);
    void Scroll_To_Row(int row);
    void Set_Scroll_Rows(int rows);
    int Top_Row() const;
    int Current_Row() const;
    int Visible_Row_Count() const;
    int Clicked_Row();
    int Clicked_Column() const;

private:
    plat::LResult send(plat::MessageId message, plat::WParam wparam = 0, plat::LParam lparam = 0) const;
    void define_column(int col, std::uint32_t attributes, int length, int width, const std::string* title,
                       std::uint32_t flags);
    void change_column_flags(int col, std::uint32_t set, std::uint32_t clear);
    void change_options(std::uint32_t set, std::uint32_t clear);
};

}  // namespace qx
