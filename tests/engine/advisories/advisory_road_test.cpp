// The advisory lists on the whole road: continuations offered while a sentence is typed, and the clicks that
// the pen hook posts to the hidden advisory window, with what each asks of the rest of the program.
#include "engine/expansion/expansion_road_fixture.h"

#include "core/tables/decor.h"
#include "core/tables/table_library.h"
#include "platform/window/message_queue.h"

namespace {

namespace hw = plat::hardware;

constexpr int kHeader = 16;
constexpr int kRowHeight = 12;

class AdvisoryRoad : public ExpansionRoad {
protected:
    void TearDown() override
    {
        qx::reset_decor();
        ExpansionRoad::TearDown();
        qx::release_table_library();
    }

    void start_with(const Entries& words, const Entries& phrases, const std::string& more_settings = "")
    {
        // The tables are real windows of the table control, as in the program.
        ASSERT_TRUE(qx::load_table_library(0));
        const std::string general = glossary("General.glo", words, phrases);
        const std::string second = glossary("Second.glo", {}, {});
        start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nActiveGlossary1=" + second +
              "\r\nCurrent=General\r\n[Advisory]\r\nGlossary Word Letters=3\r\n" + more_settings);
        qx::DecorState& d = qx::decor();
        d.header_height = kHeader;
        d.advisory_row_height = kRowHeight;
        record_services();
    }

    void record_services()
    {
        auto& s = qx::engine_services();
        s.give_focus_to_client = [this] { calls_.push_back("focus"); };
        s.lines_popup = [this](int list, plat::Point at) {
            calls_.push_back("lines " + std::to_string(list) + " at " + std::to_string(at.x));
        };
        s.phrase_popup = [this](plat::Point) { calls_.push_back("phrase popup"); };
        s.glossary_popup = [this](plat::Point) { calls_.push_back("glossary popup"); };
        s.view_entry = [this](const qx::pairT* entry, const qx::glossaryT*) {
            calls_.push_back("view " + entry->long_form);
        };
        s.view_current_glossary = [this] { calls_.push_back("view glossary"); };
        s.activate_glossary = [this](int number) { calls_.push_back("activate " + std::to_string(number)); };
    }

    // A click as the pen hook posts it: the point in the table window, the cursor where the message was posted.
    void click(plat::MessageId message, plat::WParam button, int x, int y)
    {
        plat::set_cursor_pos({321, 0});
        plat::post_message(qx::advisory_tables().window, message, button,
                           static_cast<plat::LParam>((static_cast<unsigned>(y) << 16) | static_cast<unsigned>(x)));
        pump();
    }
    static int row_y(int row) { return kHeader + row * kRowHeight + kRowHeight / 2; }

    // A word or phrase table's row as the control holds it: short column, text column.
    struct ExpansionRow {
        char short_form[64];
        char text[256];
    };
    static std::pair<std::string, std::string> row_of(qx::expansionTableT& table, int row)
    {
        ExpansionRow r{};
        table.Get_Row(row, &r);
        return {r.short_form, r.text};
    }

    std::vector<std::string> calls_;
};

// t, k, s scattered over the words: the letters found earliest first; of "thanks" and "thinks", matched at the
// same places, the glossary's order decides.
TEST_F(AdvisoryRoad, TheWordTableShowsATypedPrefixInScoreOrder)
{
    start_with({{"t", "taken"}, {"t", "thinks"}, {"t", "thanks"}, {"t", "tasks"}, {"t", "tusks"}}, {});
    type("tks");
    auto& words = *qx::advisory_tables().words;
    using Row = std::pair<std::string, std::string>;
    const std::vector<Row> expected = {
        {"tks", "tasks"}, {"tks", "tusks"}, {"tks", "thanks"}, {"tks", "thinks"}, {"", ""}};
    for (int row = 0; row < static_cast<int>(expected.size()); ++row)
        EXPECT_EQ(row_of(words, row), expected[static_cast<size_t>(row)]) << "row " << row;
    EXPECT_EQ(words.last_row, 3);
    EXPECT_EQ(words.Highlighted_Row(), 0);
    type("[");
    EXPECT_EQ(client_text(), "tasks ");
}

TEST_F(AdvisoryRoad, ATypedClauseIsContinuedFromThePhrases)
{
    start_with({}, {{"tyl", "Thank you very much for your kind letter."}});
    type("Thank you ");
    ASSERT_EQ(qx::Phrase_List_Choice().kind, qx::kContinuationCandidate);
    EXPECT_EQ(qx::Phrase_List_Choice().entry->long_form, "very much");
    hw::press(plat::kVkShift);  // the next, longer continuation
    pump();
    type(";");
    EXPECT_EQ(client_text(), "Thank you very much for ");
}

// An expansion that is the start of a longer word is continued from the clauses too, the stem included.
TEST_F(AdvisoryRoad, AWordStemIsContinuedFromThePhrases)
{
    start_with({}, {{"ps", "psycho_"}, {"tpl", "The psychology of learning is hard."}});
    type("The ps;");
    ASSERT_EQ(client_text(), "The psycho");
    ASSERT_EQ(qx::Phrase_List_Choice().kind, qx::kContinuationCandidate);
    EXPECT_EQ(qx::Phrase_List_Choice().entry->long_form, "psychology of");
    type(";");
    EXPECT_EQ(client_text(), "The psychology of ");
}

// With Space as the phrase key, a word that only begins some phrase's short form stays as typed: the typed word
// itself holds the first phrase row.
TEST_F(AdvisoryRoad, ThePhraseKeyLeavesAWordThatOnlyBeginsAShortForm)
{
    start_with({}, {{"tyf", "thank you for"}, {"ok", "okay"}}, "[Markers]\r\nSpace for Phrases=Y\r\n");
    type("ty");
    ASSERT_EQ(qx::Phrase_List_Choice().kind, qx::kTypedWordCandidate);
    type(" ok ");
    EXPECT_EQ(client_text(), "ty okay ");
}

// The typed word's line holds the word as typed, capitals included, so Space expands nothing for a capitalised
// word either and the typo correction still sees it.
TEST_F(AdvisoryRoad, ThePhraseKeyLeavesACapitalisedWordToTheTypoCorrection)
{
    dir_.write("Glossary/TypoCorrect.glo", "[Glossary TypoCorrect]\r\n[Phrases]\r\nteh\tthe\r\n[end]\r\n");
    start_with({}, {{"tehr", "the rest"}}, "[Markers]\r\nSpace for Phrases=Y\r\n");
    type("Teh");
    EXPECT_EQ(row_of(*qx::advisory_tables().phrases, 0), std::make_pair(std::string("teh"), std::string("Teh")));
    type(" ");
    EXPECT_EQ(client_text(), "The ");
}

// A PickList tag shows the pick-list glossary's phrases filed under its name, in their order; the chosen one goes
// out and the rest of the expansion follows it.
TEST_F(AdvisoryRoad, APickListOffersThePickListGlossarysChoices)
{
    dir_.write("Glossary/PickList.glo", "[Glossary PickList]\r\n[Phrases]\r\nnames\tSmith\r\nnames\tJones\r\n"
                                        "namesx\tOther\r\n[end]\r\n");
    start_with({}, {{"pl", "{command}To {PickList}names{/PickList} today"}});
    type("pl;");
    EXPECT_EQ(client_text(), "To ");
    auto& phrases = *qx::advisory_tables().phrases;
    EXPECT_EQ(phrases.last_row, 1);
    EXPECT_EQ(row_of(phrases, 0), std::make_pair(std::string(), std::string("Smith")));
    EXPECT_EQ(row_of(phrases, 1), std::make_pair(std::string(), std::string("Jones")));
    hw::press(plat::kVkShift);
    pump();
    type(";");
    EXPECT_EQ(client_text(), "To Jones today ");
}

TEST_F(AdvisoryRoad, ALeftClickOnAWordTypesItsMarker)
{
    start_with({{"t", "thanks"}, {"t", "then"}, {"t", "there"}}, {});
    type("th");
    ASSERT_EQ(qx::advisory_tables().words->last_row, 2);
    const int x = qx::advisory_tables().words->row_number_width + 5;
    click(qx::kMsgWordTableClick, qx::kClickLeftButton, x, row_y(5));  // below the filled rows: nothing
    EXPECT_EQ(client_text(), "th");
    click(qx::kMsgWordTableClick, qx::kClickLeftButton, x, row_y(1));
    EXPECT_EQ(client_text(), "then ");
    EXPECT_EQ(calls_, (std::vector<std::string>{"focus"}));
}

TEST_F(AdvisoryRoad, ClicksOnTheTables)
{
    start_with({{"t", "thanks"}, {"t", "then"}}, {{"thx", "thanks a lot"}});
    type("th");
    auto& t = qx::advisory_tables();
    const int word_x = t.words->row_number_width + 5;
    const int phrase_x = t.phrases->row_number_width + 5;
    ASSERT_GT(t.words->row_number_width, 0) << "\"Word Numbers\" is on by default";
    ASSERT_EQ(t.glossaries->last_row, 1) << "two active glossaries, the first current";
    const int glossary_x = t.glossaries->row_number_width + 5;

    struct Case {
        const char* name;
        plat::MessageId message;
        plat::WParam button;
        int x;
        int y;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"word header", qx::kMsgWordTableClick, qx::kClickRightButton, word_x, kHeader, {"lines 0 at 321"}},
        {"word numbers", qx::kMsgWordTableClick, qx::kClickRightButton, 0, row_y(0), {"lines 0 at 321"}},
        {"word row", qx::kMsgWordTableClick, qx::kClickRightButton, word_x, row_y(1), {"view then"}},
        {"word empty row", qx::kMsgWordTableClick, qx::kClickRightButton, word_x, row_y(2), {}},
        {"word, other button", qx::kMsgWordTableClick, 514, word_x, row_y(0), {}},
        {"word header, left", qx::kMsgWordTableClick, qx::kClickLeftButton, word_x, kHeader, {}},
        {"phrase header", qx::kMsgPhraseTableClick, qx::kClickRightButton, phrase_x, 1, {"phrase popup"}},
        {"phrase numbers", qx::kMsgPhraseTableClick, qx::kClickRightButton, 0, row_y(0), {"lines 1 at 321"}},
        {"phrase row", qx::kMsgPhraseTableClick, qx::kClickRightButton, phrase_x, row_y(0), {"view thanks a lot"}},
        {"phrase empty row", qx::kMsgPhraseTableClick, qx::kClickRightButton, phrase_x, row_y(1), {}},
        {"glossary numbers", qx::kMsgGlossaryTableClick, qx::kClickRightButton, 0, row_y(0), {"lines 2 at 321"}},
        {"glossary row, right", qx::kMsgGlossaryTableClick, qx::kClickRightButton, glossary_x, row_y(0),
         {"glossary popup"}},
        {"highlighted glossary", qx::kMsgGlossaryTableClick, qx::kClickLeftButton, glossary_x, row_y(0),
         {"view glossary"}},
        {"empty glossary row", qx::kMsgGlossaryTableClick, qx::kClickLeftButton, glossary_x, row_y(2), {}},
        {"other glossary", qx::kMsgGlossaryTableClick, qx::kClickLeftButton, glossary_x, row_y(1),
         {"activate 2", "focus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        click(c.message, c.button, c.x, c.y);
        EXPECT_EQ(calls_, c.calls);
    }
    // A right click on a row highlights it; the glossary row chosen by the left click is highlighted too.
    EXPECT_EQ(t.words->Highlighted_Row(), 1);
    EXPECT_EQ(t.glossaries->Highlighted_Row(), 1);
    EXPECT_EQ(client_text(), "th");

    // Other messages reach the procedure the advisory one replaced.
    EXPECT_EQ(plat::send_message(t.window, plat::WM_USER + 5, 0, 0), 0);
}

// Nothing above the engine handles the activation: the click makes that glossary current itself.
TEST_F(AdvisoryRoad, AClickOnAnotherGlossaryMakesItCurrent)
{
    start_with({{"t", "thanks"}}, {});
    qx::engine_services().activate_glossary = nullptr;
    type("th");
    ASSERT_EQ(qx::Word_List_Choice().kind, qx::kWordCandidate);
    auto& glossaries = *qx::advisory_tables().glossaries;
    click(qx::kMsgGlossaryTableClick, qx::kClickLeftButton, glossaries.row_number_width + 5, row_y(1));
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Second");
    EXPECT_EQ(glossaries.Highlighted_Row(), 1);
    EXPECT_EQ(qx::Word_List_Choice().kind, qx::kNoCandidate) << "the lists show the second glossary";
    EXPECT_EQ(calls_, (std::vector<std::string>{"focus"}));
}

// Ctrl with a digit in the client does the same when nothing above the engine takes the activation over.
TEST_F(AdvisoryRoad, CtrlAndADigitMakesThatGlossaryCurrent)
{
    start_with({{"t", "thanks"}}, {});
    qx::engine_services().activate_glossary = nullptr;
    chord(plat::kVkControl, '2');
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Second");
    EXPECT_EQ(qx::advisory_tables().glossaries->Highlighted_Row(), 1);
    chord(plat::kVkControl, '1');
    EXPECT_EQ(qx::Current_Active_Short_Name(), "General");
    EXPECT_EQ(client_text(), "") << "the hot key reaches no client";
}

TEST_F(AdvisoryRoad, TablesAsSetUpAndTheirRowLimits)
{
    start_with({{"t", "thanks"}}, {});
    auto& t = qx::advisory_tables();
    EXPECT_EQ(t.words->no_highlight_row, qx::kAdvisoryRows);
    EXPECT_EQ(t.phrases->no_highlight_row, qx::kAdvisoryRows);
    EXPECT_EQ(t.glossaries->no_highlight_row, -1);
    const int base = plat::dialog_base_unit_x();
    EXPECT_EQ(t.words->row_number_width, plat::mul_div(t.words->Two_Char_Width(), base, 4));
    EXPECT_EQ(t.glossaries->row_number_width, plat::mul_div(t.glossaries->Two_Char_Width() + 1, base, 4));

    // Without word numbers a click at the left edge is on the row itself.
    qx::preferences().word_numbers = false;
    qx::Apply_Word_Numbers();
    EXPECT_EQ(t.words->row_number_width, 0);
    type("th");
    click(qx::kMsgWordTableClick, qx::kClickRightButton, 0, row_y(0));
    EXPECT_EQ(calls_, (std::vector<std::string>{"view thanks"}));

    t.words->Put_Row(3, std::string(70, 's'), std::string(300, 'x'));
    EXPECT_EQ(row_of(*t.words, 3), std::make_pair(std::string(63, 's'), std::string(255, 'x')));
    // A glossary's name is its file's name: 63 characters whole, of up to four bytes each.
    struct GlossaryRow {
        char number[8];
        char name[4 * 63 + 1];
    } glossary_row{};
    t.glossaries->Put_Row(0, "123456789", std::string(70, 'g'));
    t.glossaries->Get_Row(0, &glossary_row);
    EXPECT_EQ(std::string(glossary_row.number), "1234567");
    EXPECT_EQ(std::string(glossary_row.name), std::string(63, 'g'));
    std::string accented;
    for (int i = 0; i < 70; ++i)
        accented += "\xC3\xA9";
    t.glossaries->Put_Row(0, "1", accented);
    t.glossaries->Get_Row(0, &glossary_row);
    EXPECT_EQ(std::string(glossary_row.name), accented.substr(0, 2 * 63));
}

// The glossary core fills the glossary table, and every change of glossaries refreshes the lists, so none keeps
// a candidate of a glossary that is no longer current or no longer loaded.
TEST_F(AdvisoryRoad, GlossaryChangesShowInTheGlossaryTableAndRefreshTheLists)
{
    start_with({{"t", "thanks"}, {"t", "then"}}, {});
    auto& glossaries = *qx::advisory_tables().glossaries;
    struct GlossaryRow {  // the control's record: a name is 63 characters of up to four bytes
        char number[8];
        char name[4 * 63 + 1];
    };
    using Row = std::pair<std::string, std::string>;
    auto row = [&](int r) {
        GlossaryRow g{};
        glossaries.Get_Row(r, &g);
        return Row{g.number, g.name};
    };
    EXPECT_EQ(row(0), (Row{"1", "General"}));
    EXPECT_EQ(row(1), (Row{"2", "Second"}));
    EXPECT_EQ(row(2), (Row{"", ""}));
    EXPECT_EQ(glossaries.last_row, 1);
    EXPECT_EQ(glossaries.Highlighted_Row(), 0);

    type("th");
    ASSERT_EQ(qx::Word_List_Choice().entry->long_form, "thanks");
    qx::Activate_Glossary_By_Number(2);
    EXPECT_EQ(glossaries.Highlighted_Row(), 1);
    EXPECT_EQ(qx::Word_List_Choice().kind, qx::kNoCandidate) << "the second glossary has no words";

    qx::Activate_Glossary_By_Number(1);
    qx::Reload_Current_Glossary();
    const qx::Candidate choice = qx::Word_List_Choice();
    ASSERT_NE(choice.entry, nullptr);
    EXPECT_EQ(choice.glossary, qx::Current_Glossary());
    EXPECT_EQ(choice.entry, &(*qx::Current_Glossary()->words)[0]) << "an entry of the reloaded glossary";
    type("[");
    EXPECT_EQ(client_text(), "thanks ");
}

TEST_F(AdvisoryRoad, LoneShiftAndCtrlMoveTheHighlightRound)
{
    start_with({{"t", "tab"}, {"t", "tag"}, {"t", "tan"}, {"t", "tap"}, {"t", "tar"}}, {});
    type("ta");
    auto& words = *qx::advisory_tables().words;
    ASSERT_EQ(words.last_row, 4);
    struct Step {
        int vk;
        int row;
    };
    // From the first row Ctrl goes to the fifth; from the fifth Shift goes back to the first.
    for (const Step& s : {Step{plat::kVkControl, 4}, Step{plat::kVkShift, 0}, Step{plat::kVkShift, 1}}) {
        hw::press(s.vk);
        pump();
        EXPECT_EQ(words.Highlighted_Row(), s.row);
    }
    type("zz");  // nothing fits: no highlight whatever the keys
    for (int vk : {plat::kVkShift, plat::kVkControl}) {
        hw::press(vk);
        pump();
        EXPECT_EQ(words.Highlighted_Row(), words.no_highlight_row);
    }
}

}  // namespace
