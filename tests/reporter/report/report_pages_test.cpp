/*
 * Tests the wizard's pages without any window: each page is filled from stored text, items are
 * highlighted by index, and Add, Back, Up, Down or a double click is called, then lists,
 * highlights and summaries are compared. Column pages add to the end of the selection, while name
 * pages keep their selection sorted and save an empty list when every name is selected. The
 * summary action receives each new summary text. Header and title pages are checked through their
 * edits and captions.
 */
#include "reporter/report/report_pages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using Items = std::vector<std::string>;
using Rows = std::vector<std::size_t>;

namespace {

// A selection page with lists set by hand: the column page filled from a stored selection.
struct ColumnPage {
    // Widths are left empty, and summaries is cleared after Fill so a test sees only the summaries
    // its own actions produce.
    ColumnPage(const std::string& stored)
    {
        page.Set_Summary_Action([this](const std::string& text) { summaries.push_back(text); });
        page.Fill(stored, "");
        summaries.clear();
    }
    qx::TForm_Column page;
    Items summaries;
};

TEST(SelectionPage, ButtonsMoveTheHighlightedItems)
{
    // available_marks and selected_marks are row indexes into the lists as Fill left them; act is
    // the button or double click under test.
    struct Case {
        const char* what;
        const char* stored;  // the selected list to start with
        Rows available_marks;
        Rows selected_marks;
        std::function<void(qx::TForm_Select&)> act;
        Items available;
        Items selected;
        Rows selected_after;  // highlighted afterwards
    } cases[] = {
        {"Add appends in the available order after the columns chosen before", "Words", {6, 2}, {},
         [](qx::TForm_Select& p) { p.Add(); },
         {"Client", "Doc", "Time", "Cost", "Unit", "Chars", "Typist", "Company", "Report"},
         {"Words", "Date", "Lines"}, {}},
        {"Back puts items back and sorts the available list", "Date|Lines|Words|Client", {}, {0, 2},
         [](qx::TForm_Select& p) { p.Back(); },
         {"Chars", "Company", "Cost", "Date", "Doc", "Report", "Time", "Typist", "Unit", "Words"},
         {"Lines", "Client"}, {}},
        {"Up moves only the first of several highlighted", "Client|Doc|Date|Lines", {}, {1, 3},
         [](qx::TForm_Select& p) { p.Up(); },
         {"Time", "Cost", "Unit", "Words", "Chars", "Typist", "Company", "Report"},
         {"Doc", "Client", "Date", "Lines"}, {0, 3}},
        {"Up at the top does nothing", "Client|Doc", {}, {0}, [](qx::TForm_Select& p) { p.Up(); },
         {"Date", "Time", "Cost", "Unit", "Lines", "Words", "Chars", "Typist", "Company", "Report"},
         {"Client", "Doc"}, {0}},
        {"Down moves the first highlighted below its neighbour", "Client|Doc|Date", {}, {0, 1},
         [](qx::TForm_Select& p) { p.Down(); },
         {"Time", "Cost", "Unit", "Lines", "Words", "Chars", "Typist", "Company", "Report"},
         {"Doc", "Client", "Date"}, {0, 1}},
        {"Down at the bottom does nothing", "Client|Doc", {}, {1}, [](qx::TForm_Select& p) { p.Down(); },
         {"Date", "Time", "Cost", "Unit", "Lines", "Words", "Chars", "Typist", "Company", "Report"},
         {"Client", "Doc"}, {1}},
        {"A double click adds that item alone", "", {0, 1}, {}, [](qx::TForm_Select& p) { p.Available_Double_Click(4); },
         {"Client", "Doc", "Date", "Time", "Unit", "Lines", "Words", "Chars", "Typist", "Company", "Report"},
         {"Cost"}, {}},
        {"A double click in the selection takes that item back", "Lines|Cost", {}, {1},
         [](qx::TForm_Select& p) { p.Selected_Double_Click(0); },
         {"Chars", "Client", "Company", "Date", "Doc", "Lines", "Report", "Time", "Typist", "Unit", "Words"},
         {"Cost"}, {}},
    };
    // Trace of the first case: with Words stored, the available rows are Client, Doc, Date, Time,
    // Cost, Unit, Lines, ...; marks 6 and 2 are Lines and Date, and Add appends them as Date then
    // Lines.
    for (const Case& c : cases) {
        ColumnPage column(c.stored);
        column.page.Highlight_Available(c.available_marks);
        column.page.Highlight_Selected(c.selected_marks);
        c.act(column.page);
        EXPECT_EQ(column.page.available(), c.available) << c.what;
        EXPECT_EQ(column.page.selected(), c.selected) << c.what;
        EXPECT_EQ(column.page.selected_highlight(), c.selected_after) << c.what;
        // Every action leaves nothing highlighted in the available list.
        EXPECT_TRUE(column.page.available_highlight().empty()) << c.what;
    }
}

TEST(SelectionPage, ColumnsAddedOneByOneStayInTheirOrderAndUpReordersThem)
{
    ColumnPage column("");
    // With nothing stored the available list is in field order, so row 6 is Lines; after Lines
    // leaves, row 4 is Cost.
    column.page.Highlight_Available({6});  // Lines
    column.page.Add();
    column.page.Highlight_Available({4});  // Cost
    column.page.Add();
    EXPECT_EQ(column.page.selected(), (Items{"Lines", "Cost"}));
    column.page.Highlight_Selected({1});
    column.page.Up();
    EXPECT_EQ(column.page.selected(), (Items{"Cost", "Lines"}));
    // A summary is sent after each change, joining the selection with "; ".
    EXPECT_EQ(column.summaries, (Items{"Lines", "Lines; Cost", "Cost; Lines"}));
}

TEST(NamePages, AddedNamesAreSortedIntoTheSelection)
{
    qx::TForm_Client clients;
    clients.Fill({"Acme", "Beta", "Cobalt", "Delta"}, "Delta|Beta");
    // Fill leaves Acme and Cobalt available, so row 1 is Cobalt.
    clients.Highlight_Available({1});  // Cobalt
    clients.Add();
    EXPECT_EQ(clients.selected(), (Items{"Beta", "Cobalt", "Delta"}));
}

// The totals page offers only Cost, Lines, Words and Chars, and its summary is "NONE" for an empty
// selection.
TEST(SelectionPage, TotalsSayNoneWhenNothingIsSelectedAndHaveNoOrderButtons)
{
    qx::TTotal_form totals;
    Items summaries;
    totals.Set_Summary_Action([&](const std::string& text) { summaries.push_back(text); });
    totals.Fill("");
    EXPECT_EQ(totals.available(), (Items{"Cost", "Lines", "Words", "Chars"}));
    totals.Fill("Lines|Cost");
    EXPECT_EQ(totals.available(), (Items{"Words", "Chars"}));
    EXPECT_EQ(summaries, (Items{"NONE", "Lines; Cost"}));
    EXPECT_FALSE(totals.has_order_buttons());
}

TEST(NamePages, LoadSelectsStoredNamesAndTheFilterFollows)
{
    const Items journal = {"Acme", "Beta", "Cobalt"};
    struct Case {
        const char* stored;
        Items available;
        Items selected;
        Items saved;
        // When every name is selected, Saved_Names is empty and All_Names is true, whether the
        // stored text was empty or listed each name.
        bool all_names;
    } cases[] = {
        // An empty "Clients" selects every client the journal holds.
        {"", {}, {"Acme", "Beta", "Cobalt"}, {}, true},
        {"Beta|Acme", {"Cobalt"}, {"Beta", "Acme"}, {"Beta", "Acme"}, false},
        // A stored client that is gone from the journal stays selected.
        {"Zeta|acme", {"Beta", "Cobalt"}, {"Zeta", "acme"}, {"Zeta", "acme"}, false},
        // Every name stored explicitly: saved as "all".
        {"Acme|Beta|Cobalt", {}, {"Acme", "Beta", "Cobalt"}, {}, true},
    };
    for (const Case& c : cases) {
        qx::TForm_Client clients;
        std::string summary;
        clients.Set_Summary_Action([&](const std::string& text) { summary = text; });
        clients.Fill(journal, c.stored);
        EXPECT_EQ(clients.available(), c.available) << c.stored;
        EXPECT_EQ(clients.selected(), c.selected) << c.stored;
        EXPECT_EQ(clients.Saved_Names(), c.saved) << c.stored;
        EXPECT_EQ(clients.All_Names(), c.all_names) << c.stored;
        // "ACME" matches in every case, through the stored "acme" in the third, so name matching
        // ignores case; Cobalt matches only when all names are selected.
        EXPECT_TRUE(clients.Is_Selected("ACME")) << c.stored;
        EXPECT_EQ(clients.Is_Selected("Cobalt"), c.all_names) << c.stored;
        EXPECT_EQ(summary, clients.Summary()) << c.stored;
    }
}

TEST(NamePages, TakingANameBackLetsItsRecordsOut)
{
    qx::TForm_Typist typists;
    typists.Fill({"Ann", "Bob", "Cy"}, "");
    ASSERT_TRUE(typists.Is_Selected("Cy"));
    // Row 2 of the selection is Cy; taking it back ends the all-names state and Saved_Names then
    // lists the two left.
    typists.Highlight_Selected({2});
    typists.Back();
    EXPECT_FALSE(typists.All_Names());
    EXPECT_FALSE(typists.Is_Selected("Cy"));
    EXPECT_TRUE(typists.Is_Selected("bob"));
    EXPECT_EQ(typists.Saved_Names(), (Items{"Ann", "Bob"}));
    EXPECT_EQ(typists.Summary(), "Ann; Bob");
}

// No widths at all give nullopt; a list with no entry for the field, or a value that is not a
// number, gives 50. The name before "=" must match whole, in any case.
TEST(ColumnPage, WidthsMatchTheNameBeforeTheEqualsSign)
{
    struct Case {
        const char* widths;
        const char* field;
        std::optional<int> width;
    } cases[] = {
        {"", "Doc", std::nullopt},
        {"Doc=120", "Doc", 120},
        {"Doc=120", "Client", 50},
        {"Doc2=99|Doc=120", "Doc", 120},  // "Doc2" holds "Doc" but is not its entry
        {"doc=75", "Doc", 75},
        {"Client=120|Date=80", "Date", 80},
        {"Doc=wide", "Doc", 50},
    };
    for (const Case& c : cases) {
        qx::TForm_Column columns;
        columns.Fill("Client|Doc", c.widths);
        EXPECT_EQ(columns.Column_Width(c.field), c.width) << c.widths << " " << c.field;
    }
}

TEST(HeaderPage, BlankEditsBecomeFieldNames)
{
    qx::THeader_form headers;
    headers.Load({"Client", "Document", "Date", "Time", "Price", "Unit", "Lines", "Words", "Chars", "Typist",
                  "Company", "Log"});
    // Blank edits at 4 and 11 give an empty caption until Collect_Headers writes the field names
    // into them.
    headers.Set_Edit(4, "");
    headers.Set_Edit(11, "");
    EXPECT_EQ(headers.Header_Caption("Cost"), "");
    EXPECT_EQ(headers.Collect_Headers(),
              "Client|Document|Date|Time|Cost|Unit|Lines|Words|Chars|Typist|Company|Report");
    EXPECT_EQ(headers.Header_Caption("cost"), "Cost");
    EXPECT_EQ(headers.Header_Caption("Doc"), "Document");
    // Captions are looked up by field name, so "Doc" gives its edit, "Document"; an unknown name
    // comes back unchanged.
    EXPECT_EQ(headers.Header_Caption("Pages"), "Pages");
}

TEST(TitlePage, SummaryIsTitleHeaderAndFooterOnLinesOfTheirOwn)
{
    qx::TTitle_form titles;
    std::string summary;
    titles.Set_Summary_Action([&](const std::string& text) { summary = text; });
    titles.Load("Counts", "North Ltd", "Thanks");
    // Title, header and footer are joined with "\r"; an empty footer leaves a trailing "\r", and
    // Set_Footer sends a new summary.
    EXPECT_EQ(summary, "Counts\rNorth Ltd\rThanks");
    titles.Set_Footer("");
    EXPECT_EQ(summary, "Counts\rNorth Ltd\r");
}

}  // namespace
