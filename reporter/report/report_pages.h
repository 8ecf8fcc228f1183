#pragma once
// The pages on which the report wizard edits a report definition: the selection pages (clients, companies,
// typists, columns, totals), the header page and the title page. Each holds what its controls show, loads its
// part of the current definition, reports a one-line summary to the wizard's memo and gives back what a save
// stores. The Qt pages (reporter/qt/) only show this state and pass clicks in.
//
// Contract:
// - A selection page has two lists, available and selected, each with its highlighted lines. Add (or a double
//   click in the available list) appends the highlighted available items to the selected list in the available
//   list's order, drops from the available list every item now selected, and sorts the selected list (not on
//   the column page, whose selection is the report's column order as the user made it: what Add brings goes
//   at its end); Back (or a double click in the selected list) does the same the other way and sorts the
//   available list. Sorting and "is in the list" ignore case. After Add and Back nothing is highlighted.
// - Up and Down move the first highlighted selected item one place (nothing at the top or bottom); the
//   highlights move with their items.
// - The summary is the selected items joined by "; " (the totals page says "NONE" when nothing is selected). It
//   is reported after every button, on a load, and when the page is shown (`Report_Summary`).
// - Name pages (clients, companies, typists) are the record filter's selections: every name passes while no
//   name is left available; otherwise the selected names pass (case-blind). A stored selection that is empty
//   selects every name; stored names the journal no longer holds stay selected. What a save stores is the
//   selected names while some remain available, and nothing (all names) otherwise.
// - The column page keeps the stored widths ("Client=120" entries). `Column_Width` gives none for an empty
//   width list, else the number of the first entry whose name before "=" is the field's (case-blind), else 50.
// - The header page holds twelve captions in field order; `Collect_Headers` first writes the field name into
//   every empty one.
#include "core/journal/journal_format.h"
#include "reporter/journal/journal_filter.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

using SummaryAction = std::function<void(const std::string&)>;

class TForm_Select {
public:
    explicit TForm_Select(std::string heading) : heading_(std::move(heading)) {}
    virtual ~TForm_Select() = default;
    TForm_Select(const TForm_Select&) = delete;
    TForm_Select& operator=(const TForm_Select&) = delete;

    const std::string& heading() const { return heading_; }
    const std::vector<std::string>& available() const { return available_; }
    const std::vector<std::string>& selected() const { return selected_; }
    // Whether the page shows Up and Down.
    virtual bool has_order_buttons() const { return true; }
    // Whether Add leaves the selected list in its order instead of sorting it.
    virtual bool keeps_selected_order() const { return false; }

    // The highlighted lines of each list (indexes); out-of-range ones are ignored.
    void Highlight_Available(const std::vector<std::size_t>& rows);
    void Highlight_Selected(const std::vector<std::size_t>& rows);
    std::vector<std::size_t> available_highlight() const { return rows_of(available_marks_); }
    std::vector<std::size_t> selected_highlight() const { return rows_of(selected_marks_); }

    void Add();
    void Back();
    void Up();
    void Down();
    // A double click highlights that line alone, then adds it (takes it back).
    void Available_Double_Click(std::size_t row);
    void Selected_Double_Click(std::size_t row);

    virtual std::string Summary() const;
    void Report_Summary() const;
    void Set_Summary_Action(SummaryAction action) { summary_ = std::move(action); }

protected:
    void Set_Lists(std::vector<std::string> available, std::vector<std::string> selected);
    // Drops from the available list every item of the selected list.
    void Remove_Selected_From_Available();
    // Told after every change of the two lists.
    virtual void Changed() {}

private:
    static std::vector<std::size_t> rows_of(const std::vector<bool>& marks);
    void Move_Highlighted(int direction);

    std::string heading_;
    std::vector<std::string> available_;
    std::vector<std::string> selected_;
    std::vector<bool> available_marks_;
    std::vector<bool> selected_marks_;
    SummaryAction summary_;
};

// A page of the names of one journal field; it is the record filter's selection of that field.
class TForm_Names : public TForm_Select, public NameSelection {
public:
    TForm_Names(std::string heading, std::string key) : TForm_Select(std::move(heading)), key_(std::move(key)) {}

    // The stored key of the definition ("Clients", "Companies", "Typists").
    const std::string& key() const { return key_; }
    // Fill: the journal's distinct names; load: the stored value ("|"-joined; empty selects every name).
    void Fill(const std::vector<std::string>& distinct, const std::string& stored);
    // What a save stores: the selected names, or none while every name is selected.
    std::vector<std::string> Saved_Names() const;

    bool All_Names() const override { return filter_.All_Names(); }
    bool Is_Selected(std::string_view name) const override { return filter_.Is_Selected(name); }

protected:
    void Changed() override;

private:
    std::string key_;
    NameList filter_;
};

class TForm_Client : public TForm_Names {
public:
    TForm_Client() : TForm_Names("Client Selection", "Clients") {}
};

class TForm_Company : public TForm_Names {
public:
    TForm_Company() : TForm_Names("Company Selection", "Companies") {}
};

class TForm_Typist : public TForm_Names {
public:
    TForm_Typist() : TForm_Names("Typist Selection", "Typists") {}
};

constexpr int kDefaultColumnWidth = 50;

class TForm_Column : public TForm_Select {
public:
    TForm_Column() : TForm_Select("Column Selection") {}

    bool keeps_selected_order() const override { return true; }

    // Fill: the twelve fields; load: the stored "Columns" (in stored order) and "Widths".
    void Fill(const std::string& stored_columns, const std::string& stored_widths);
    const std::vector<std::string>& widths() const { return widths_; }
    void Set_Widths(std::vector<std::string> widths) { widths_ = std::move(widths); }
    std::optional<int> Column_Width(const std::string& field) const;
    // The width the person saved for this field's own column, none when the width list has no entry for it
    // (a column added after the widths were saved): the grid then fits the column to what it shows.
    std::optional<int> Saved_Column_Width(const std::string& field) const;

private:
    std::vector<std::string> widths_;
};

class TTotal_form : public TForm_Select {
public:
    TTotal_form() : TForm_Select("Total Selection") {}

    bool has_order_buttons() const override { return false; }
    void Fill(const std::string& stored_totals);
    std::string Summary() const override;
};

class THeader_form {
public:
    const std::string& heading() const { return heading_; }
    void Load(const std::array<std::string, kJournalFieldCount>& captions) { edits_ = captions; }
    const std::string& edit(int field) const { return edits_[static_cast<std::size_t>(field)]; }
    void Set_Edit(int field, std::string text) { edits_[static_cast<std::size_t>(field)] = std::move(text); }
    const std::array<std::string, kJournalFieldCount>& edits() const { return edits_; }

    // Empty edits take their field names; the twelve captions, "|"-joined.
    std::string Collect_Headers();
    // The caption of a field, or the name itself when it is none of the twelve.
    std::string Header_Caption(const std::string& field) const;

private:
    std::string heading_ = "Header Selection";
    std::array<std::string, kJournalFieldCount> edits_;
};

class TTitle_form {
public:
    const std::string& heading() const { return heading_; }
    void Load(std::string title, std::string header, std::string footer);
    const std::string& title() const { return title_; }
    const std::string& header() const { return header_; }
    const std::string& footer() const { return footer_; }
    // An edit changed: the summary follows.
    void Set_Title(std::string text);
    void Set_Header(std::string text);
    void Set_Footer(std::string text);

    // Title, CR, header, CR, footer.
    std::string Summary() const;
    void Report_Summary() const;
    void Set_Summary_Action(SummaryAction action) { summary_ = std::move(action); }

private:
    std::string heading_ = "Title Selection";
    std::string title_;
    std::string header_;
    std::string footer_;
    SummaryAction summary_;
};

}  // namespace qx
