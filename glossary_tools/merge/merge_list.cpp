/*
 * Keeps the row logic shared by every merge list on top of a few virtual row accessors, and
 * provides the plain vector-backed list that the controller's tests use. `add` walks the rows with
 * Caption_Sorts_Before to find a slot and hands the row to the subclass's `insert`. The selection
 * helpers and the caption and path snapshots read rows by index through `count`, `selected`,
 * `caption` and `path`. The plain list keeps its focused index on the same row while rows are
 * inserted or removed before it.
 */
#include "glossary_tools/merge/merge_list.h"

#include "core/text/letters.h"

#include <algorithm>

namespace qx {

bool Caption_Sorts_Before(const std::string& a, const std::string& b)
{
    // Case is folded one character at a time through lower_char, and a string that is a prefix of
    // the other sorts first, so "ab" sorts before "Abc".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return lower_char(static_cast<unsigned char>(x)) < lower_char(static_cast<unsigned char>(y));
    });
}

int MergeListModel::add(const std::string& caption, const std::string& path)
{
    int row = count();
    if (sorted_) {
        row = 0;
        // The scan stops at the first row that sorts after the new caption, so an equal caption
        // goes after the existing ones. For example, adding "banana" to "apple", "Berry" stops at
        // row 1, because "banana" sorts before "berry".
        while (row < count() && !Caption_Sorts_Before(caption, this->caption(row)))
            ++row;
    }
    insert(row, caption, path);
    return row;
}

void MergeListModel::exchange(int a, int b)
{
    // Row a's values are copied out first, because set_row overwrites them before row b is
    // written.
    const std::string caption_a = caption(a);
    const std::string path_a = path(a);
    set_row(a, caption(b), path(b));
    set_row(b, caption_a, path_a);
}

std::vector<int> MergeListModel::selected_rows() const
{
    std::vector<int> rows;
    for (int row = 0; row < count(); ++row)
        if (selected(row))
            rows.push_back(row);
    return rows;
}

int MergeListModel::first_selected() const
{
    for (int row = 0; row < count(); ++row)
        if (selected(row))
            return row;
    return -1;
}

void MergeListModel::deselect_all()
{
    for (int row = 0; row < count(); ++row)
        if (selected(row))
            set_selected(row, false);
}

void MergeListModel::select_only(int row)
{
    // Deselection happens before the range check, so an out-of-range row leaves nothing selected
    // and the focus unchanged.
    deselect_all();
    if (row < 0 || row >= count())
        return;
    set_selected(row, true);
    set_current(row);
}

std::vector<std::string> MergeListModel::captions() const
{
    std::vector<std::string> out;
    for (int row = 0; row < count(); ++row)
        out.push_back(caption(row));
    return out;
}

std::vector<std::string> MergeListModel::paths() const
{
    std::vector<std::string> out;
    for (int row = 0; row < count(); ++row)
        out.push_back(path(row));
    return out;
}

void PlainMergeList::insert(int row, const std::string& caption, const std::string& path)
{
    // The new row starts unselected. Moving the focus index along keeps it on the same row: with
    // focus 2, an insert at row 2 moves it to 3.
    rows_.insert(rows_.begin() + row, Row{caption, path, false});
    if (current_ >= row)
        ++current_;
}

void PlainMergeList::set_row(int row, const std::string& caption, const std::string& path)
{
    Row& r = rows_.at(static_cast<size_t>(row));
    r.caption = caption;
    r.path = path;
}

void PlainMergeList::remove(int row)
{
    rows_.erase(rows_.begin() + row);
    // Removing the focused row leaves no focus, and a focus after the removed row moves down by
    // one.
    if (current_ == row)
        current_ = -1;
    else if (current_ > row)
        --current_;
}

void PlainMergeList::clear()
{
    rows_.clear();
    current_ = -1;
}

}  // namespace qx
