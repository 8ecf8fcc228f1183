/*
 * Holds one table control's columns, rows, colours and geometry as plain data, and converts rows
 * to and from the packed records that carry them. Each column's field_size decides how many record
 * bytes it takes. record_size, empty_row, row_from_record and row_to_record all walk the columns
 * in order on that basis, so the columns must stay the same between sizing a record and filling
 * it. The geometry methods turn dialog-unit widths into pixels and map client points to rows and
 * columns.
 */
#include "platform/libs/dtbl32/table_model.h"

#include <algorithm>
#include <cstring>

namespace plat::dtbl {

std::size_t Column::field_size() const
{
    // An integer takes 4 bytes, a text column its declared length and an unbounded column one
    // pointer; any other attribute value takes no record bytes.
    switch (attributes) {
    case kAttrInteger: return 4;
    case kAttrText: return length;
    case kAttrUnbounded: return sizeof(const char*);
    default: return 0;
    }
}

void TableModel::set_column_count(std::size_t count)
{
    // New columns are default Columns with attribute 0, so they take no record bytes until set.
    // fit_rows then gives every existing row one field per column.
    columns.resize(count);
    fit_rows();
}

Column* TableModel::column(std::uint32_t index)
{
    // The row-number column is checked before the range test, so kRowNumberColumn never reaches
    // the vector index.
    if (index == kRowNumberColumn)
        return &number_column;
    return index < columns.size() ? &columns[index] : nullptr;
}

std::size_t TableModel::record_size() const
{
    // Example: an integer column, a text column of length 10 and an unbounded column give 4 + 10 +
    // sizeof(const char*) bytes.
    std::size_t size = 0;
    for (const auto& c : columns)
        size += c.field_size();
    return size;
}

Row TableModel::empty_row() const
{
    Row r;
    // Fixed fields start as field_size zero bytes. An unbounded field starts empty, because the
    // row holds its text rather than its pointer.
    for (const auto& c : columns)
        r.fields.emplace_back(c.attributes == kAttrUnbounded ? 0 : c.field_size(), '\0');
    return r;
}

Row TableModel::row_from_record(const unsigned char* record) const
{
    Row r;
    for (const auto& c : columns) {
        std::size_t n = c.field_size();
        // An unbounded field holds a pointer. A null pointer reads as empty text; otherwise the
        // text is copied up to its terminator.
        if (c.attributes == kAttrUnbounded) {
            const char* text = nullptr;
            std::memcpy(&text, record, sizeof text);
            r.fields.emplace_back(text ? text : "");
        } else {
            r.fields.emplace_back(reinterpret_cast<const char*>(record), n);
        }
        // Advances by field_size for pointer fields too, which keeps the walk in step with
        // record_size.
        record += n;
    }
    return r;
}

void TableModel::row_to_record(const Row& row, unsigned char* record) const
{
    // The row needs a field for each column. The pointer stored for an unbounded column points
    // into the row's own string, so it stays usable only while that field lives unchanged.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& c = columns[i];
        std::size_t n = c.field_size();
        const std::string& field = row.fields[i];
        if (c.attributes == kAttrUnbounded) {
            const char* text = field.c_str();
            std::memcpy(record, &text, sizeof text);
        } else {
            // Zero-fills first, so a shorter field leaves trailing zero bytes and a longer one is
            // cut to n bytes.
            std::memset(record, 0, n);
            std::memcpy(record, field.data(), std::min(n, field.size()));
        }
        record += n;
    }
}

void TableModel::fit_rows()
{
    for (auto& r : rows) {
        // Unbounded fields keep their length; fixed fields are cut or padded with zero bytes to
        // field_size.
        r.fields.resize(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].attributes != kAttrUnbounded)
                r.fields[i].resize(columns[i].field_size(), '\0');
    }
}

std::string TableModel::cell_text(int row, std::size_t column) const
{
    // A row or column out of range gives an empty text.
    if (row < 0 || row >= static_cast<int>(rows.size()) || column >= columns.size())
        return {};
    const std::string& field = rows[row].fields[column];
    if (columns[column].attributes == kAttrInteger) {
        std::int32_t v = 0;
        // Copies at most 4 bytes in the machine's byte order; a field shorter than 4 bytes leaves
        // the rest of v zero.
        std::memcpy(&v, field.data(), std::min(field.size(), sizeof v));
        return std::to_string(v);
    }
    // The text stops at the first zero byte, so the padding of a fixed field never shows.
    return std::string(field.c_str());
}

ColorRecord TableModel::colors_of_row(int row) const
{
    auto it = row_colors.find(row);
    // A row without colours of its own takes the table's colours.
    return it != row_colors.end() ? it->second : table_colors;
}

// Example: at a base unit of 8, the default width of 36 units is 36 * 8 / 4 = 72 pixels.
int TableModel::units_to_pixels(int units) { return units * dialog_base_unit_x() / 4; }

std::vector<std::pair<std::uint32_t, int>> TableModel::visible_columns() const
{
    std::vector<std::pair<std::uint32_t, int>> out;
    // When shown, the row-number column comes first, at the left edge.
    if (row_numbers_shown())
        out.emplace_back(kRowNumberColumn, units_to_pixels(number_column.width));
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].hidden())
            out.emplace_back(static_cast<std::uint32_t>(i), units_to_pixels(columns[i].width));
    return out;
}

int TableModel::visible_row_count() const
{
    if (row_height <= 0)
        return 0;
    // Example: client height 100, header 20 and rows 16 high give (100 - 20) / 16 = 5 rows. A
    // header taller than the client gives 0.
    return std::max(0, (client_height - header_height) / row_height);
}

std::pair<LResult, LResult> TableModel::hit_test(int x, int y) const
{
    LResult row = kClickedNoRow;
    if (y < header_height) {
        row = kClickedHeader;
    } else if (row_height > 0) {
        // Rows count from top_row. With top_row 3, y = 60, header 20 and rows 16 high, the row is
        // 3 + 40 / 16 = 5, or kClickedNoRow when there are 5 rows or fewer. When row_height is 0
        // or less, any point below the header stays kClickedNoRow.
        int r = top_row + (y - header_height) / row_height;
        if (r < static_cast<int>(rows.size()))
            row = r;
    }
    LResult col = -1;
    int left = 0;
    // Walks the visible columns from x = 0, adding each width in turn; a point right of all of
    // them leaves column -1.
    for (auto [index, width] : visible_columns()) {
        if (x >= left && x < left + width) {
            col = index;
            break;
        }
        left += width;
    }
    return {row, col};
}

void TableModel::clamp_top_row()
{
    // An empty table clamps to 0, because last never drops below 0.
    int last = std::max(0, static_cast<int>(rows.size()) - 1);
    top_row = std::clamp(top_row, 0, last);
}

}  // namespace plat::dtbl
