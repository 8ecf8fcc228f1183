#pragma once
// The table control's rows, columns and look, free of any GUI: what the control's messages change and what its
// Qt view draws. One model per table window.
#include "platform/libs/dtbl32/dtbl32.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat::dtbl {

// Not part of the control's interface: answers the address of the table's model, so that tests of the
// programs' tables can look at what the control holds.
constexpr MessageId kInspectModel = WM_USER + 0x3FF;

struct Column {
    std::uint32_t flags = 0;
    std::uint32_t attributes = 0;
    std::uint32_t length = 0;  // text columns: bytes in the record, terminator included
    int width = 36;            // dialog units
    std::string title;
    bool names = false;  // the texts are file names, the system's bytes

    bool hidden() const { return (flags & kFlagHidden) != 0; }
    // Bytes this column takes in a row record.
    std::size_t field_size() const;
};

// One row: each column's field bytes as the record holds them (unbounded columns: the text itself).
struct Row {
    std::vector<std::string> fields;
};

// Selection target of the row, cell and colour messages.
struct Target {
    WParam column = kWholeRow;
    LParam row = kAllRows;
    bool whole_row() const { return column == kWholeRow; }
};

struct TableModel {
    std::vector<Column> columns;
    Column number_column{kFlagRowNumbers, 0, 0, 0, {}};
    std::vector<Row> rows;
    std::uint32_t options = 0;
    Target target;

    int top_row = 0;
    int cursor_row = 0;
    int cursor_column = 0;
    int highlighted = -1;  // the one highlighted row, -1 none
    int scroll_rows = 1;
    int row_height = 16;
    int header_height = 20;
    std::uint32_t header_option = 0;
    bool redraw = true;

    ColorRecord table_colors{0xFFFFFF, 0x000000, 0x800000, 0xFFFFFF};
    ColorRecord header_colors{0xC8D0D4, 0x000000, 0xC8D0D4, 0x000000};
    ColorRecord number_colors{0xC8D0D4, 0x000000, 0xC8D0D4, 0x000000};
    std::map<int, ColorRecord> row_colors;  // by row position
    std::map<std::pair<int, int>, ColorRecord> cell_colors;  // (row, column)
    std::map<std::pair<int, int>, ColorRef> cell_color;       // (row, column): the single cell colour
    std::map<std::pair<int, int>, std::uint32_t> cell_picture;  // (row, column): a kPicture value

    LogFont header_font;
    LogFont number_font;
    LogFont cell_font;

    LResult last_click_row = kClickedNoRow;
    LResult last_click_column = -1;
    std::uint32_t last_key = 0;
    int client_width = 0;
    int client_height = 0;

    void set_column_count(std::size_t count);
    Column* column(std::uint32_t index);  // kRowNumberColumn gives the row-number column
    std::size_t record_size() const;
    Row empty_row() const;
    // Record bytes to a row and back; `record` points at record_size() bytes.
    Row row_from_record(const unsigned char* record) const;
    void row_to_record(const Row& row, unsigned char* record) const;
    // Re-sizes every row's fields after a change of the columns.
    void fit_rows();

    // What a cell shows: text up to its terminator, an integer in decimal.
    std::string cell_text(int row, std::size_t column) const;
    ColorRecord colors_of_row(int row) const;

    // Geometry in pixels (dialog units at the layer's base unit).
    static int units_to_pixels(int units);
    bool row_numbers_shown() const { return (options & kOptionRowNumbers) != 0; }
    // Visible columns left to right with their pixel widths; kRowNumberColumn for the row numbers.
    std::vector<std::pair<std::uint32_t, int>> visible_columns() const;
    int visible_row_count() const;
    // Row and column under a point of the client area: row kClickedHeader on the header, kClickedNoRow
    // below the last row; column -1 right of the last one.
    std::pair<LResult, LResult> hit_test(int x, int y) const;
    void clamp_top_row();
};

}  // namespace plat::dtbl
