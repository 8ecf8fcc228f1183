/*
 * Holds the state of the wizard pages. TForm_Select keeps two string lists, each with a parallel
 * vector of highlight marks that is kept the same length as its list. Every change to the lists
 * calls the virtual Changed hook, which TForm_Names uses to rebuild its record filter, and button
 * actions then report the summary. The Fill methods load stored '|' lists with Split_List, and
 * THeader_form joins its captions back with Join_List.
 */
#include "reporter/report/report_pages.h"

#include "platform/locale/number_formats.h"
#include "reporter/journal/journal_line.h"
#include "reporter/journal/journal_record.h"
#include "reporter/report/report_lists.h"

#include <algorithm>
#include <unordered_set>

namespace qx {

namespace {

// The items of `from` that `list` does not hold (without regard to case), in their order. A set of the list's folded
// texts, since a journal may have tens of thousands of clients and a scan of the list per item would take minutes.
std::vector<std::string> not_in(const std::vector<std::string>& from, const std::vector<std::string>& list)
{
    // Keys are folded, so an entry such as ACME in list removes Acme from the result.
    std::unordered_set<std::string> held;
    held.reserve(list.size());
    for (const std::string& entry : list)
        held.insert(folded_text(entry));
    std::vector<std::string> kept;
    for (const std::string& item : from)
        if (!held.contains(folded_text(item)))
            kept.push_back(item);
    return kept;
}

void sort_list(std::vector<std::string>& list)
{
    // Items that compare_text ranks equal keep their current order.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::string& a, const std::string& b) { return compare_text(a, b) < 0; });
}

// Moves the highlighted items of `from` to the end of `to`, drops what `to` now holds from `from` and, when
// `sort_to`, sorts `to`.
void transfer(std::vector<std::string>& from, const std::vector<bool>& marks, std::vector<std::string>& to,
              bool sort_to)
{
    // Marks shorter than from count as unmarked. Dropping with not_in afterwards, instead of
    // erasing the marked rows, also removes unmarked items that match (without regard to case)
    // anything already in to.
    for (std::size_t i = 0; i < from.size(); ++i)
        if (i < marks.size() && marks[i])
            to.push_back(from[i]);
    from = not_in(from, to);
    if (sort_to)
        sort_list(to);
}

void mark_rows(std::vector<bool>& marks, std::size_t size, const std::vector<std::size_t>& rows)
{
    marks.assign(size, false);
    for (std::size_t row : rows)
        if (row < size)
            marks[row] = true;
}

}  // namespace

void TForm_Select::Highlight_Available(const std::vector<std::size_t>& rows)
{
    mark_rows(available_marks_, available_.size(), rows);
}

void TForm_Select::Highlight_Selected(const std::vector<std::size_t>& rows)
{
    mark_rows(selected_marks_, selected_.size(), rows);
}

std::vector<std::size_t> TForm_Select::rows_of(const std::vector<bool>& marks)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i])
            rows.push_back(i);
    return rows;
}

void TForm_Select::Set_Lists(std::vector<std::string> available, std::vector<std::string> selected)
{
    available_ = std::move(available);
    selected_ = std::move(selected);
    available_marks_.assign(available_.size(), false);
    selected_marks_.assign(selected_.size(), false);
    Changed();
}

void TForm_Select::Remove_Selected_From_Available()
{
    available_ = not_in(available_, selected_);
    available_marks_.assign(available_.size(), false);
    Changed();
}

void TForm_Select::Add()
{
    // On the column page sorting is off, so the added items go to the end in available order:
    // selected [A] with B and C highlighted gives [A, B, C].
    transfer(available_, available_marks_, selected_, !keeps_selected_order());
    // Rows have shifted after the transfer, so old mark indexes would point at other items.
    available_marks_.assign(available_.size(), false);
    selected_marks_.assign(selected_.size(), false);
    Changed();
    Report_Summary();
}

void TForm_Select::Back()
{
    transfer(selected_, selected_marks_, available_, true);
    available_marks_.assign(available_.size(), false);
    selected_marks_.assign(selected_.size(), false);
    Changed();
    Report_Summary();
}

void TForm_Select::Move_Highlighted(int direction)
{
    const auto first = std::find(selected_marks_.begin(), selected_marks_.end(), true);
    if (first == selected_marks_.end())
        return;
    const std::size_t row = static_cast<std::size_t>(first - selected_marks_.begin());
    // At an edge nothing moves and Changed is not called; row + 1 >= size also covers a one-item
    // list.
    if ((direction < 0 && row == 0) || (direction > 0 && row + 1 >= selected_.size()))
        return;
    // The marks are swapped along with the items, so the highlight stays on the moved item and
    // repeated Up calls carry it to the top.
    const std::size_t other = direction < 0 ? row - 1 : row + 1;
    std::swap(selected_[row], selected_[other]);
    const bool mark = selected_marks_[other];
    selected_marks_[other] = selected_marks_[row];
    selected_marks_[row] = mark;
    Changed();
    Report_Summary();
}

void TForm_Select::Up()
{
    Move_Highlighted(-1);
}

void TForm_Select::Down()
{
    Move_Highlighted(1);
}

void TForm_Select::Available_Double_Click(std::size_t row)
{
    if (row >= available_.size())
        return;
    Highlight_Available({row});
    Add();
}

void TForm_Select::Selected_Double_Click(std::size_t row)
{
    if (row >= selected_.size())
        return;
    Highlight_Selected({row});
    Back();
}

std::string TForm_Select::Summary() const
{
    std::string text;
    for (const std::string& item : selected_) {
        if (!text.empty())
            text += "; ";
        text += item;
    }
    return text;
}

void TForm_Select::Report_Summary() const
{
    if (summary_)
        summary_(Summary());
}

void TForm_Names::Fill(const std::vector<std::string>& distinct, const std::string& stored)
{
    // A definition edited by hand may put blanks around a name between the bars, or leave an empty item: each
    // name is taken as the lists show it, and an empty one names nobody (the lists never hold an empty name).
    std::vector<std::string> chosen;
    for (const std::string& item : Split_List(stored))
        if (const std::string_view name = Trimmed_Journal_Text(item); !name.empty())
            chosen.emplace_back(name);
    // With no usable stored name every distinct name is selected, which leaves the available list
    // empty and the filter passing all names.
    if (chosen.empty())
        chosen = distinct;
    Set_Lists(distinct, std::move(chosen));
    // Only available is trimmed, so stored names missing from distinct stay selected.
    Remove_Selected_From_Available();
    Report_Summary();
}

std::vector<std::string> TForm_Names::Saved_Names() const
{
    // An empty available list means everything is selected; storing nothing makes a later Fill
    // select every name the journal then holds.
    if (available().empty())
        return {};
    return selected();
}

void TForm_Names::Changed()
{
    filter_ = NameList(selected(), available());
}

void TForm_Column::Fill(const std::string& stored_columns, const std::string& stored_widths)
{
    std::vector<std::string> fields(kJournalFields.begin(), kJournalFields.end());
    // Stored columns that are not among the twelve fields stay selected, because only the
    // available list is trimmed.
    Set_Lists(std::move(fields), Split_List(stored_columns));
    Remove_Selected_From_Available();
    if (!selected().empty())
        Report_Summary();
    widths_ = Split_List(stored_widths);
}

std::optional<int> TForm_Column::Column_Width(const std::string& field) const
{
    if (widths_.empty())
        return std::nullopt;
    // A non-empty width list gives every field a width: with [Client=120], client gives 120 and
    // any other field gives 50.
    return Saved_Column_Width(field).value_or(kDefaultColumnWidth);
}

std::optional<int> TForm_Column::Saved_Column_Width(const std::string& field) const
{
    for (const std::string& entry : widths_) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || !same_text(std::string_view(entry).substr(0, equals), field))
            continue;
        int width = 0;
        if (plat::parse_integer(entry.substr(equals + 1), width))
            return width;
        // The first matching entry decides: if its number does not parse, the result is none even
        // when a later entry for the same field would parse.
        break;
    }
    return std::nullopt;
}

void TTotal_form::Fill(const std::string& stored_totals)
{
    Set_Lists({"Cost", "Lines", "Words", "Chars"}, Split_List(stored_totals));
    Remove_Selected_From_Available();
    Report_Summary();
}

std::string TTotal_form::Summary() const
{
    return selected().empty() ? std::string("NONE") : TForm_Select::Summary();
}

std::string THeader_form::Collect_Headers()
{
    // The defaults are written back into edits_, so the page shows field names afterwards and not
    // only the saved text.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        if (edits_[i].empty())
            edits_[i] = std::string(kJournalFields[i]);
    // Join_List quotes any caption that holds '|', so the twelve captions split back into twelve
    // items.
    return Join_List(std::vector<std::string>(edits_.begin(), edits_.end()));
}

std::string THeader_form::Header_Caption(const std::string& field) const
{
    for (std::size_t i = 0; i < kJournalFields.size(); ++i)
        if (same_text(kJournalFields[i], field))
            return edits_[i];
    return field;
}

void TTitle_form::Load(std::string title, std::string header, std::string footer)
{
    title_ = std::move(title);
    header_ = std::move(header);
    footer_ = std::move(footer);
    Report_Summary();
}

void TTitle_form::Set_Title(std::string text)
{
    title_ = std::move(text);
    Report_Summary();
}

void TTitle_form::Set_Header(std::string text)
{
    header_ = std::move(text);
    Report_Summary();
}

void TTitle_form::Set_Footer(std::string text)
{
    footer_ = std::move(text);
    Report_Summary();
}

std::string TTitle_form::Summary() const
{
    // Empty parts still keep their CR, so the text always holds two of them: a title Sales alone
    // gives Sales followed by two CRs.
    return title_ + "\r" + header_ + "\r" + footer_;
}

void TTitle_form::Report_Summary() const
{
    if (summary_)
        summary_(Summary());
}

}  // namespace qx
