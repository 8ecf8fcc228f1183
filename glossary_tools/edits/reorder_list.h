#pragma once
// The rows of the "Reorder Active Glossary List" dialog: the active glossaries' paths in their present order,
// one of them highlighted, moved one place at a time; OK hands the order to the active-glossary list.
//
// Contract:
// - The rows are read once, when the object is made; row 0 is highlighted (none when the list is empty).
// - Up and Down exchange the highlighted row with its neighbour and keep the highlight on the moved path; at
//   the first (last) row, or without a highlight, they do nothing.
// - `Ok` passes every row, first to last, to `Reorder_Active_Glossaries` and answers what it answers: a list
//   that no longer matches the active glossaries is refused there (with its own boxes) and the order stays.
//   Nothing is written before `Ok`.
#include <string>
#include <vector>

namespace qx {

constexpr int kHelpReorderList = 2510;
constexpr unsigned kStrReorderNote = 2555;

class Reorder_List {
public:
    Reorder_List();

    const std::vector<std::string>& rows() const { return rows_; }
    // -1: none.
    int selected() const { return selected_; }
    // A row outside the list clears the highlight.
    void Select(int row);
    void Up();
    void Down();
    bool Ok() const;

private:
    void move_to(int row);

    std::vector<std::string> rows_;
    int selected_ = -1;
};

}  // namespace qx
