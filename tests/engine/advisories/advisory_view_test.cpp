/*
 * Checks the advisory view through a fake table target that records each Put_Row call, both by row
 * and in call order: what each row shows for each kind of candidate, how the highlight moves and
 * wraps, and which candidate a row selects.
 */
#include "engine/advisories/advisory_view.h"

#include "core/text/letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

// rows holds one row past kAdvisoryRows, preset to "old", to show whether drawing ever writes past
// the table; highlighted starts at kAdvisoryRows, the no-highlight value Clear_Highlight sets, and
// last_row starts at -1.
class RecordingTable : public AdvisoryTableTarget {
public:
    struct Row {
        std::string short_form;
        std::string text;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows = std::vector<Row>(kAdvisoryRows + 1, Row{"old", "old"});
    std::vector<int> written;
    int last_row = -1;
    int highlighted = kAdvisoryRows;

    void Put_Row(int row, std::string_view short_form, std::string_view text) override
    {
        rows[static_cast<size_t>(row)] = {std::string(short_form), std::string(text)};
        written.push_back(row);
    }
    int Last_Row() const override { return last_row; }
    void Set_Last_Row(int row) override { last_row = row; }
    int Highlighted_Row() const override { return highlighted; }
    void Highlight_Row(int row) override { highlighted = row; }
    void Clear_Highlight() override { highlighted = kAdvisoryRows; }
};

TEST(AdvisoryView, DrawsCandidatesByKindAndBlanksWhatIsLeft)
{
    Build_Letter_Tables();
    const pairT word("t", "thanks", "", 0);
    const pairT phrase("ty", "thank you", "Thank you (polite)", 0);
    const pairT continuation("", "very much", "", 0);
    const pairT single("a", "and", "", 0);
    const std::string long_text(300, 'x');
    const pairT long_phrase("lp", long_text, "", 0);

    advisoryListT list;
    list.Set_Prefix("tha");
    list.Add({&word, kWordCandidate, nullptr, nullptr, false, 5});
    list.Add({&phrase, kPhraseCandidate, nullptr, nullptr, false, 4});
    list.Add({&continuation, kContinuationCandidate, nullptr, nullptr, false, 3});
    list.Add({&single, kSingleCandidate, nullptr, nullptr, false, 2});
    list.Add({&long_phrase, kPhraseCandidate, nullptr, nullptr, false, 1});

    RecordingTable table;
    // The last argument caps the rows the layout shows; here all five candidates fit, so last_row
    // becomes 4 and the highlight moves from none to row 0.
    Draw_Advisory_List(list, table, kAdvisoryRows - 1);
    EXPECT_EQ(table.last_row, 4);
    EXPECT_EQ(table.highlighted, 0);
    using Row = RecordingTable::Row;
    EXPECT_EQ(table.rows[0], (Row{"tha", "thanks"}));  // a word shows the typed prefix
    // A phrase shows its third field when that field is set and its long form when it is empty, a
    // continuation has no short form, and the 300-character text is cut to kMaxRowText.
    EXPECT_EQ(table.rows[1], (Row{"ty", "Thank you (polite)"}));
    EXPECT_EQ(table.rows[2], (Row{"", "very much"}));
    EXPECT_EQ(table.rows[3], (Row{"a", "and"}));
    EXPECT_EQ(table.rows[4].text, long_text.substr(0, kMaxRowText));

    // Fewer candidates: the rows they no longer fill are blanked; the layout can show fewer rows than there are.
    list.candidates.Drop_First(3);
    table.written.clear();
    // The limit 0 keeps last_row at 0 though two candidates remain, yet every row is rewritten,
    // the unused ones blank.
    Draw_Advisory_List(list, table, 0);
    EXPECT_EQ(table.last_row, 0);
    EXPECT_EQ(table.written, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table.rows[0], (Row{"a", "and"}));
    EXPECT_EQ(table.rows[1], (Row{"", ""}));

    list.Empty();
    table.highlighted = 0;
    // An empty list sets last_row to -1 and clears a highlight that was set; the spare row past
    // the table stays "old".
    Draw_Advisory_List(list, table, kAdvisoryRows - 1);
    EXPECT_EQ(table.last_row, -1);
    EXPECT_EQ(table.highlighted, kAdvisoryRows);
    for (int row = 0; row < kAdvisoryRows; ++row)
        EXPECT_EQ(table.rows[static_cast<size_t>(row)], (Row{"", ""}));
    EXPECT_EQ(table.rows[kAdvisoryRows], (Row{"old", "old"}));
}

TEST(AdvisoryView, HighlightMovesAndWraps)
{
    struct Case {
        int highlighted;
        int last_row;
        int down;
        int up;
    };
    const Case cases[] = {
        {4, 4, 0, 3},                 // fifth of five: Shift goes to the first
        {0, 4, 1, 4},                 // first: Ctrl goes to the fifth
        {2, 4, 3, 1},
        {kAdvisoryRows, 4, 0, 4},     // no highlight after an emptied list
        {-1, 4, 4, 0},                // nothing drawn yet
        {kAdvisoryRows, -1, kAdvisoryRows, kAdvisoryRows},  // empty list: no highlight whatever the keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.highlighted) + " of " + std::to_string(c.last_row));
        // Moving past either end wraps: from row 4 with last row 4, down gives 0; from -1, down
        // gives the last row and up the first.
        EXPECT_EQ(Highlight_Down(c.highlighted, c.last_row), c.down);
        EXPECT_EQ(Highlight_Up(c.highlighted, c.last_row), c.up);
    }
}

TEST(AdvisoryView, ChoiceIsTheCandidateOnTheHighlightedRow)
{
    const pairT a("a", "and", "", 0);
    const pairT b("b", "but", "", 0);
    advisoryListT list;
    list.Add({&a, kSingleCandidate, nullptr, nullptr, false, 1});
    list.Add({&b, kSingleCandidate, nullptr, nullptr, true, 0});
    EXPECT_EQ(List_Choice(list, 1).entry, &b);
    EXPECT_TRUE(List_Choice(list, 1).resume);
    // A row before the first, past the last candidate or at kAdvisoryRows yields an empty
    // Candidate of kind kNoCandidate.
    for (int row : {-1, 2, kAdvisoryRows}) {
        const Candidate none = List_Choice(list, row);
        EXPECT_EQ(none.entry, nullptr);
        EXPECT_EQ(none.kind, kNoCandidate);
    }
}

}  // namespace
}  // namespace qx
