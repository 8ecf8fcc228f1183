/*
 * Reads the active glossaries' paths once when built, keeps one highlighted index, moves a path by
 * swapping it with its neighbour, and hands the rows to `Reorder_Active_Glossaries` on `Ok`.
 */
#include "glossary_tools/edits/reorder_list.h"

#include "core/glossary/active_glossaries.h"

#include <utility>

namespace qx {

Reorder_List::Reorder_List()
{
    List_Active_Glossary_Paths(rows_);
    selected_ = rows_.empty() ? -1 : 0;
}

void Reorder_List::Select(int row) { selected_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1; }

void Reorder_List::move_to(int row)
{
    // An out-of-range target is how Up stops at row 0 and Down at the last row.
    if (selected_ < 0 || row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    std::swap(rows_[static_cast<size_t>(selected_)], rows_[static_cast<size_t>(row)]);
    selected_ = row;
}

void Reorder_List::Up() { move_to(selected_ - 1); }

void Reorder_List::Down() { move_to(selected_ + 1); }

bool Reorder_List::Ok() const { return Reorder_Active_Glossaries(rows_); }

}  // namespace qx
