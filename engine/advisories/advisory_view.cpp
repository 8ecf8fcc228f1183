/*
 * Turns an advisory list into rows of a word or phrase table and moves that table's highlight.
 * Draw_Advisory_List writes the short form and text of each candidate up to the last usable row,
 * blanks the rows the previous fill used beyond that, and puts the highlight on row 0.
 * Highlight_Down and Highlight_Up work out the next highlighted row from the current one, and
 * List_Choice turns the highlighted row back into its candidate.
 */
#include "engine/advisories/advisory_view.h"

#include <algorithm>

namespace qx {

namespace {

std::string_view row_short_form(const advisoryListT& list, const Candidate& c)
{
    switch (c.kind) {
    case kSingleCandidate:
    case kPhraseCandidate:
    case kTypedWordCandidate:
        return c.entry ? std::string_view(c.entry->short_form) : std::string_view();
    case kWordCandidate:
        return list.prefix;
    default:
        return {};
    }
}

std::string_view row_text(const Candidate& c)
{
    if (!c.entry)
        return {};
    return c.entry->display_form.empty() ? std::string_view(c.entry->long_form)
                                         : std::string_view(c.entry->display_form);
}

}  // namespace

void Draw_Advisory_List(const advisoryListT& list, AdvisoryTableTarget& table, int last_usable_row)
{
    // An empty list blanks all twenty rows and sets the last row to -1, so no highlight move or
    // click reaches any row.
    if (list.Count() == 0) {
        for (int row = 0; row < kAdvisoryRows; ++row)
            table.Put_Row(row, {}, {});
        table.Set_Last_Row(-1);
        table.Clear_Highlight();
        return;
    }
    const int n = std::min(last_usable_row, list.Count() - 1);
    const int previous = table.Last_Row();
    table.Set_Last_Row(n);
    // Rows up to the previous fill's last row are visited too, so a shorter list leaves no stale
    // rows: a previous last row of 7 and a new n of 3 blanks rows 4 to 7.
    for (int row = 0; row <= std::max(n, previous); ++row) {
        if (row > n) {
            table.Put_Row(row, {}, {});
            continue;
        }
        const Candidate& c = list.candidates[row];
        table.Put_Row(row, row_short_form(list, c).substr(0, kMaxRowShortForm), row_text(c).substr(0, kMaxRowText));
    }
    table.Highlight_Row(0);
}

int Highlight_Down(int highlighted, int last_row)
{
    if (last_row < 0)
        return highlighted;
    if (highlighted < 0)
        return last_row;
    // With last_row 3, row 1 goes to 2, while row 3 and any row past it wrap to 0; a negative row
    // goes to 3.
    return highlighted < last_row ? highlighted + 1 : 0;
}

int Highlight_Up(int highlighted, int last_row)
{
    if (last_row < 0)
        return highlighted;
    if (highlighted < 0)
        return 0;
    // With last_row 3, row 2 goes to 1, while row 0 and any row past 3 go to 3; a negative row
    // goes to 0.
    return highlighted >= 1 && highlighted <= last_row ? highlighted - 1 : last_row;
}

Candidate List_Choice(const advisoryListT& list, int highlighted_row)
{
    // The no-highlight row, and any row past the list's count, gives the empty candidate.
    if (highlighted_row < 0 || highlighted_row >= list.Count())
        return {};
    return list.candidates[highlighted_row];
}

}  // namespace qx
