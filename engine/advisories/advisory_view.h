#pragma once
// How a candidate list appears in its table: the rows written after each update, the highlight that lone Shift
// and lone Ctrl move, and the candidate on the highlighted row that a marker key or a click expands.
#include "engine/advisories/advisory_list.h"

#include <string_view>

namespace qx {

// Rows that show candidates; the table holds one more, the row that stands for no highlight.
constexpr int kAdvisoryRows = 20;
constexpr size_t kMaxRowShortForm = 63;
constexpr size_t kMaxRowText = 255;

// What drawing needs of a word or phrase table.
class AdvisoryTableTarget {
public:
    virtual ~AdvisoryTableTarget() = default;
    virtual void Put_Row(int row, std::string_view short_form, std::string_view text) = 0;
    // The last row that highlights and clicks reach (-1 when none).
    virtual int Last_Row() const = 0;
    virtual void Set_Last_Row(int row) = 0;
    virtual int Highlighted_Row() const = 0;
    virtual void Highlight_Row(int row) = 0;
    // Back to the no-highlight row.
    virtual void Clear_Highlight() = 0;
};

// Writes the list into the table; `last_usable_row` is the last row the layout shows.
void Draw_Advisory_List(const advisoryListT& list, AdvisoryTableTarget& table, int last_usable_row);

// The row the highlight moves to from `highlighted` when rows 0 to `last_row` are filled (unchanged while none
// is). Both wrap round; from the no-highlight row beyond the filled rows, down goes to the first row and up to
// the last.
int Highlight_Down(int highlighted, int last_row);
int Highlight_Up(int highlighted, int last_row);

// The candidate on the highlighted row, or none (no entry, kind 0) when the row holds no candidate.
Candidate List_Choice(const advisoryListT& list, int highlighted_row);

}  // namespace qx
