/*
 * Tests viewerTableT, which shows a glossary's words and then its phrases through a page of table
 * rows, checked against the DataTbl32 model. The fixture makes an owner window and a viewer, and
 * hooks each viewer event to push a short string into events, so a test can compare the whole
 * sequence. load() records each glossary it acquires; TearDown destroys the viewer first, then
 * releases those glossaries and resets the window system. The tests cover paging and the scroll
 * bar, selection, row colours by file or short form, clicks, keys and focus, sizing, scroll
 * messages and search.
 */
#include "core/tables/viewer_table.h"

#include "core/glossary/glossary_fixture.h"
#include "core/text/letters.h"
#include "core/main_window_messages.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/table_library.h"
#include "platform/desktop/desktop.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <memory>

namespace {

using namespace plat;
using qx::viewerTableT;

class ViewerTableTest : public qxtest::GlossaryStoreTest {
protected:
    void SetUp() override
    {
        reset_window_system();
        qx::Build_Letter_Tables();
        ASSERT_TRUE(qx::load_table_library(0));
        WindowSpec spec;
        spec.class_name = "TViewer";
        spec.rect = {0, 0, 640, 480};
        owner = create_window(spec, [](Hwnd, MessageId, WParam, LParam) { return LResult{0}; });
        viewer = std::make_unique<viewerTableT>(owner);
        // A null entry shows as "-" in the event strings.
        viewer->OnHighlightPair = [this](const qx::pairT* p) { events.push_back("highlight " + name(p)); };
        viewer->OnDoubleClickPair = [this](const qx::pairT* p) { events.push_back("double " + name(p)); };
        viewer->OnContextMenuPair = [this](const qx::pairT* p) { events.push_back("context " + name(p)); };
        viewer->OnSetFocus = [this] { events.push_back("focus"); };
        viewer->OnKillFocus = [this] { events.push_back("unfocus"); };
    }
    void TearDown() override
    {
        viewer.reset();
        for (qx::glossaryT* g : loaded)
            qx::Release_Glossary(g);
        reset_window_system();
    }

    static std::string name(const qx::pairT* p) { return p ? p->short_form : "-"; }

    qx::glossaryT* load(const std::string& path, int kind)
    {
        // Each acquired glossary is recorded, so TearDown releases it even when a test stops early
        // on a failed assertion.
        qx::glossaryT* g = qx::Acquire_Glossary(path, kind);
        loaded.push_back(g);
        return g;
    }

    // A general glossary: three words, then twenty phrases of which the last five come from an include.
    qx::glossaryT* general()
    {
        // Entries land at index 0 to 2 for the words a, b, c; 3 to 17 for p10 to p24 from
        // main.glo; 18 to 22 for p25 to p29 from the include, 23 in all.
        std::vector<std::string> inc = {"[Phrases]"};
        for (int i = 15; i < 20; ++i)
            inc.push_back("p" + std::to_string(10 + i) + "\tincluded phrase " + std::to_string(i));
        write_lines("inc.glo", inc);
        std::vector<std::string> lines = {"[Glossary Main]", "[Words]", "a\tabdomen", "b\tbladder", "c\tcolon",
                                          "[Phrases]"};
        for (int i = 0; i < 15; ++i)
            lines.push_back("p" + std::to_string(10 + i) + "\town phrase " + std::to_string(i));
        lines.push_back("[Include " + dir.file("inc.glo") + "]");
        return load(write_lines("main.glo", lines), qx::kGeneralGlossary);
    }

    const dtbl::TableModel& model() const
    {
        return *reinterpret_cast<const dtbl::TableModel*>(
            send_message(viewer->Control().handle, dtbl::kInspectModel, 0, 0));
    }
    std::string cell(int row, int column) const { return model().cell_text(row, static_cast<size_t>(column)); }
    qx::ColorRecord colours(int row) const { return model().colors_of_row(row); }

    // Mouse and keys as the control's widget sends them.
    LParam row_point(int row) const
    {
        // y is the middle of the row under the header; x is 20. make_wparam packs x low and y
        // high, the same layout as a mouse lParam.
        const int y = model().header_height + row * model().row_height + model().row_height / 2;
        return static_cast<LParam>(make_wparam(20, static_cast<std::uint16_t>(y)));
    }
    void click(MessageId message, int row) { send_message(viewer->Control().handle, message, 0, row_point(row)); }
    void key(unsigned vk) { send_message(viewer->Control().handle, WM_KEYDOWN, vk, 0); }

    Hwnd owner = 0;
    std::unique_ptr<viewerTableT> viewer;
    std::vector<qx::glossaryT*> loaded;
    std::vector<std::string> events;
};

TEST_F(ViewerTableTest, ANewTableShowsFifteenBlankRowsWithItsColumnsAndLook)
{
    // With no glossary the viewer still shows 15 blank rows.
    EXPECT_EQ(viewer->Visible_Rows(), 15);
    EXPECT_EQ(model().rows.size(), 15u);
    ASSERT_EQ(model().columns.size(), 2u);
    EXPECT_EQ(model().columns[0].title, "Short");
    EXPECT_EQ(model().columns[0].length, 64u);
    EXPECT_EQ(model().columns[0].width, qx::preferences().short_units + 12);
    EXPECT_EQ(model().columns[1].title, "Expansion");
    EXPECT_EQ(model().columns[1].length, 512u);
    EXPECT_TRUE(model().columns[0].flags & dtbl::kFlag2000);
    EXPECT_TRUE(model().columns[1].flags & dtbl::kFlag2000);
    EXPECT_EQ(model().cell_font.face(), "MS Sans Serif");
    EXPECT_EQ(model().row_height, 18);
    EXPECT_EQ(model().table_colors, qx::kViewerPlain);
    EXPECT_EQ(model().highlighted, 0);
    EXPECT_EQ(model().cursor_column, 1);
    EXPECT_EQ(viewer->Scroll_Bar(), (qx::ScrollBarState{0, 200, 15, 0}));
}

TEST_F(ViewerTableTest, WordsThenPhrasesFillOnlyTheVisibleRows)
{
    viewer->Set_Glossary(general());
    EXPECT_EQ(viewer->Total(), 23);
    EXPECT_EQ(cell(0, 0), "a");
    EXPECT_EQ(cell(0, 1), "abdomen");
    EXPECT_EQ(cell(3, 0), "p10");
    EXPECT_EQ(cell(3, 1), "own phrase 0");
    EXPECT_EQ(model().rows.size(), 15u);
    // 8 is 23 entries less 15 visible rows, the last possible top index.
    EXPECT_EQ(viewer->Scroll_Bar(), (qx::ScrollBarState{0, 8, 15, 0}));

    // The Part's case: 3 words, 20 phrases, 15 rows.
    struct Case {
        const char* step;
        void (viewerTableT::*go)();
        int top;
        int row;
    };
    // Each step starts where the one before left off. Go_Phrases puts the first phrase, index 3,
    // on top; page down from 0 would give 15 but stops at the last top 8; a second page down stays
    // at 8; Go_Last puts index 22 on row 22 - 8 = 14.
    const Case cases[] = {
        {"phrases", &viewerTableT::Go_Phrases, 3, 0},
        {"last", &viewerTableT::Go_Last, 8, 14},
        {"first", &viewerTableT::Go_First, 0, 0},
        {"page down", &viewerTableT::Page_Down, 8, 0},
        {"page down at the end", &viewerTableT::Page_Down, 8, 0},
        {"page up", &viewerTableT::Page_Up, 0, 0},
        {"scroll up at the top", &viewerTableT::Scroll_Up, 0, 0},
        {"scroll down", &viewerTableT::Scroll_Down, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        (viewer.get()->*c.go)();
        EXPECT_EQ(viewer->Top_Index(), c.top);
        EXPECT_EQ(model().cursor_row, c.row);
        EXPECT_EQ(viewer->Scroll_Bar().position, c.top);
    }
    // Index 22 is the last included phrase, p29, shown on row 14.
    viewer->Go_Last();
    EXPECT_EQ(name(viewer->Current_Pair()), "p29");
    EXPECT_EQ(viewer->Current_Index(), 22);
    EXPECT_EQ(model().highlighted, 14);
    viewer->Row_Down();  // not past the last entry
    EXPECT_EQ(viewer->Current_Index(), 22);
}

TEST_F(ViewerTableTest, ShowAndSelectKeepsAVisiblePageOrMovesTheTop)
{
    viewer->Set_Glossary(general());
    struct Case {
        int top;
        int index;
        int expected_top;
        int expected_row;
    };
    // Each case places the top first, then selects. 12 is at or past the last top 8, so the top
    // becomes 8 and the row is 12 - 8 = 4; index 40 is past the end, so the last entry 22 is shown
    // on row 14.
    const Case cases[] = {
        {2, 5, 2, 3},    // inside the page: kept
        {2, 0, 0, 0},    // before it: becomes the top
        {0, 7, 0, 7},
        {0, 12, 8, 4},   // at or past the last top index: the last page
        {0, 40, 8, 14},  // beyond the end: the last entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        viewer->Show_And_Select(c.top, c.index);
        EXPECT_EQ(viewer->Top_Index(), c.expected_top);
        EXPECT_EQ(model().cursor_row, c.expected_row);
        EXPECT_EQ(model().highlighted, c.expected_row);
    }
}

TEST_F(ViewerTableTest, RowMovesScrollAtTheEdgesOfThePage)
{
    viewer->Set_Glossary(general());
    viewer->Row_Up();  // at the very top: nothing
    EXPECT_EQ(viewer->Current_Index(), 0);
    // Fourteen moves take the cursor from row 0 to row 14 with the top still at 0; the fifteenth
    // scrolls.
    for (int i = 0; i < 14; ++i)
        viewer->Row_Down();
    EXPECT_EQ(viewer->Top_Index(), 0);
    EXPECT_EQ(model().cursor_row, 14);
    viewer->Row_Down();  // off the last row: the list scrolls
    EXPECT_EQ(viewer->Top_Index(), 1);
    EXPECT_EQ(viewer->Current_Index(), 15);
    // With the top at 1, index 8 is on row 7. Moving up eight times reaches index 0 and scrolls
    // the top back to 0; the last highlight is word a.
    viewer->Go_Index(8);
    for (int i = 0; i < 8; ++i)
        viewer->Row_Up();
    EXPECT_EQ(viewer->Current_Index(), 0);
    EXPECT_EQ(viewer->Top_Index(), 0);
    EXPECT_EQ(events.back(), "highlight a");
}

TEST_F(ViewerTableTest, RowsAreColouredByTheEntrysFileOrShortForm)
{
    // General glossary: the included file's entries stand out.
    viewer->Set_Glossary(general());
    viewer->Go_Last();
    // After Go_Last the top is 8: row 0 shows index 8, own phrase 5, and row 10 shows index 18,
    // the first included phrase.
    EXPECT_EQ(colours(0), qx::kViewerPlain);       // index 8: own phrase 5
    EXPECT_EQ(colours(10), qx::kViewerOtherFile);  // index 18: included phrase 15
    EXPECT_EQ(colours(14), qx::kViewerOtherFile);

    // An include read before the own entries puts the own file second in the list: still its rows are plain.
    write_lines("first.glo", {"[Words]", "x\tincluded first"});
    qx::glossaryT* include_first = load(write_lines("lead.glo", {"[Glossary Lead]", "[Include " + dir.file("first.glo") + "]",
                                                                 "[Words]", "a\tabdomen", "b\tbladder"}),
                                        qx::kGeneralGlossary);
    // The include is read before lead.glo's own entries, so the glossary's own file has file index
    // 1, not 0.
    ASSERT_EQ(include_first->file_index(include_first->path()), 1);
    viewer->Set_Glossary(include_first);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(colours(row), cell(row, 0) == "x" ? qx::kViewerOtherFile : qx::kViewerPlain) << cell(row, 0);

    // Singles: digits with an odd code and letters with an even code alternate.
    qx::glossaryT* singles = load(write_lines("singles.glo", {"[Words]", "1\tone", "2\ttwo", "a\tapple", "b\tbanana"}),
                                  qx::kSinglesGlossary);
    // Rows 0 to 3 hold 1, 2, a, b with codes 49, 50, 97, 98: the digit 1 (odd) and the letter b
    // (even) alternate, 2 and a stay plain.
    viewer->Set_Glossary(singles);
    ASSERT_EQ(cell(0, 0), "1");
    EXPECT_EQ(colours(0), qx::kViewerAlternate);
    EXPECT_EQ(colours(1), qx::kViewerPlain);
    EXPECT_EQ(colours(2), qx::kViewerPlain);
    EXPECT_EQ(colours(3), qx::kViewerAlternate);

    // Pick list: the entries sharing the highlighted entry's short form.
    qx::glossaryT* picks = load(write_lines("picks.glo", {"[Phrases]", "dx\tdiagnosis one", "dx\tdiagnosis two",
                                                          "rx\tprescription", "dx\tdiagnosis three"}),
                                qx::kPickListGlossary);
    viewer->Set_Glossary(picks);
    ASSERT_EQ(cell(0, 0), "dx");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(colours(row), cell(row, 0) == "dx" ? qx::kViewerSameShort : qx::kViewerPlain) << row;
    // Clicking row 3 makes rx the highlighted entry, so the same-short colour moves from the dx
    // rows to the rx row.
    click(WM_LBUTTONDOWN, 3);
    ASSERT_EQ(cell(3, 0), "rx");
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(colours(row), cell(row, 0) == "rx" ? qx::kViewerSameShort : qx::kViewerPlain) << row;
}

TEST_F(ViewerTableTest, PagingRecoloursEveryRowWhoseEntryChangedColour)
{
    // Rows keep their colours in the control between screenfuls: each move must still leave every row coloured
    // by the entry it now shows, also after another glossary coloured the same rows otherwise.
    qx::glossaryT* main = general();
    qx::glossaryT* picks = load(write_lines("picks.glo", {"[Phrases]", "dx\tdiagnosis one", "dx\tdiagnosis two",
                                                          "rx\tprescription"}),
                                qx::kPickListGlossary);
    // A row counts as from the included file when its expansion contains "included"; every visible
    // row is checked.
    const auto expect_rows_coloured_by_file = [this](const char* step) {
        for (int row = 0; row < viewer->Visible_Rows(); ++row)
            EXPECT_EQ(colours(row), cell(row, 1).find("included") != std::string::npos ? qx::kViewerOtherFile
                                                                                         : qx::kViewerPlain)
                << step << ", row " << row << " " << cell(row, 1);
    };
    viewer->Set_Glossary(main);
    expect_rows_coloured_by_file("first screen");
    viewer->Page_Down();
    // After one page down the top is 8, so row 14 shows index 22, the last included phrase.
    ASSERT_EQ(cell(14, 1), "included phrase 19");
    expect_rows_coloured_by_file("page down");
    viewer->Page_Up();
    expect_rows_coloured_by_file("page up");
    // The pick list recolours the same rows; going back to the main glossary must colour them by
    // file again.
    viewer->Set_Glossary(picks);
    ASSERT_EQ(colours(1), qx::kViewerSameShort);
    viewer->Set_Glossary(main);
    expect_rows_coloured_by_file("after the pick list");
}

TEST_F(ViewerTableTest, ClicksKeysAndFocusReachTheEventsWithTheirEntry)
{
    viewer->Set_Glossary(general());
    // The top stays 0, so row n shows index n: row 1 is b, row 2 c, row 3 p10, row 14 p21.
    viewer->Go_Index(4);  // index 4: p11
    events.clear();
    send_message(viewer->Control().handle, WM_SETFOCUS, 0, 0);
    click(WM_LBUTTONDOWN, 1);
    click(WM_LBUTTONDBLCLK, 2);
    click(WM_RBUTTONDOWN, 3);
    // A right click highlights its row as well as firing the context event.
    EXPECT_EQ(model().highlighted, 3);  // the context click highlighted its row
    click(WM_LBUTTONDOWN, 14);  // index 14 exists: p21
    send_message(viewer->Control().handle, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"focus", "highlight b", "double c", "context p10", "highlight p21",
                                                "unfocus"}));
    EXPECT_EQ(model().highlighted, 14);

    // The context-menu key moves the pointer to the bottom edge of the cursor row.
    events.clear();
    // The pointer is first put far away, so the check below can only pass if the key moved it.
    set_cursor_pos({9000, 9000});
    viewer->Go_Index(2);
    events.clear();
    key(qx::kVkApps);
    EXPECT_EQ(events, (std::vector<std::string>{"context c"}));
    const Point origin = client_to_screen(viewer->Panel(), {0, 0});
    const Rect panel = window_rect(viewer->Panel());
    // The pointer goes to the middle of the panel across, and down to the bottom edge of cursor
    // row 2: header plus 3 row heights.
    EXPECT_EQ(cursor_pos().x, origin.x + panel.width() / 2);
    EXPECT_EQ(cursor_pos().y, origin.y + viewer->Header_Height() + 3 * viewer->Row_Height());

    // Clicks on blank rows, on the header and other keys reach no event.
    qx::glossaryT* small = load(write_lines("small.glo", {"[Phrases]", "aa\tfirst"}), qx::kGeneralGlossary);
    viewer->Set_Glossary(small);
    events.clear();
    click(WM_LBUTTONDBLCLK, 5);
    click(WM_RBUTTONDOWN, 5);
    send_message(viewer->Control().handle, WM_LBUTTONDOWN, 0, static_cast<LParam>(make_wparam(20, 2)));
    key(0x41);
    EXPECT_TRUE(events.empty());
}

TEST_F(ViewerTableTest, TheSubclassedControlSwallowsAltKeysAndAnswersStaticColours)
{
    viewer->Set_Glossary(general());
    // A key sent with Alt down must not become the control's last key.
    send_message(viewer->Control().handle, WM_SYSKEYDOWN, 0x44, 0);
    EXPECT_NE(model().last_key, 0x44u);
    ColorRef background = 0x123456;
    // wParam points to a ColorRef that the control sets to 0xFFFFFF; the result is the address of
    // a ColorRef holding kViewerStaticBrush.
    const auto brush = send_message(viewer->Control().handle, qx::kWmCtlColorStatic,
                                    reinterpret_cast<WParam>(&background), 0);
    EXPECT_EQ(background, 0xFFFFFFu);
    ASSERT_NE(brush, 0);
    EXPECT_EQ(*reinterpret_cast<const ColorRef*>(brush), qx::kViewerStaticBrush);
    // Notifications 45 to 47 are answered with message 171.
    std::vector<MessageId> seen;
    WindowProc inner = window_proc(viewer->Control().handle);
    // The logging procedure wraps the control after the viewer's own subclassing, so it sees what
    // the panel sends back.
    set_window_proc(viewer->Control().handle, [&](Hwnd h, MessageId m, WParam w, LParam l) {
        seen.push_back(m);
        return inner(h, m, w, l);
    });
    // Notification 46 from the control, sent to the panel, brings exactly one message back:
    // kAnswerNotification.
    send_message(viewer->Panel(), WM_COMMAND, make_wparam(0, 46), static_cast<LParam>(viewer->Control().handle));
    EXPECT_EQ(seen, (std::vector<MessageId>{dtbl::kAnswerNotification}));
}

TEST_F(ViewerTableTest, SizeDecidesTheVisibleRowsWithinOneAndAHundred)
{
    viewer->Set_Glossary(general());
    const int header = viewer->Header_Height();
    struct Case {
        int height;
        int rows;
    };
    // The rows are header + 4 + 10 * 18 high: 10 rows. Seventeen extra pixels are less than a row,
    // so still 10; 5 pixels give the minimum 1, and 100000 the maximum 100.
    const Case cases[] = {{header + 4 + 10 * 18, 10}, {header + 4 + 10 * 18 + 17, 10}, {5, 1}, {100000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        viewer->Set_Size(500, c.height);
        EXPECT_EQ(viewer->Visible_Rows(), c.rows);
        EXPECT_EQ(static_cast<int>(model().rows.size()), c.rows);
        // The panel is resized to fit whole rows exactly, and the control is 19 pixels narrower
        // than the given width.
        EXPECT_EQ(window_rect(viewer->Panel()), (Rect{0, 0, 500, c.rows * 18 + header + 4}));
        EXPECT_EQ(window_rect(viewer->Control().handle).width(), 500 - 19);
        EXPECT_EQ(viewer->Scroll_Bar().page, c.rows);
        // With fewer rows than 23 entries the maximum is 23 - rows; with all entries shown it is
        // 1.
        EXPECT_EQ(viewer->Scroll_Bar().maximum, c.rows < 23 ? 23 - c.rows : 1);
    }
    viewer->Set_Size(500, 5);
    // With one visible row, a page is one row, so Page_Down moves the top from 0 to 1.
    viewer->Page_Down();  // one row a page, never none
    EXPECT_EQ(viewer->Top_Index(), 1);
}

TEST_F(ViewerTableTest, ScrollBarRequestsMoveTheList)
{
    viewer->Set_Glossary(general());
    struct Case {
        int code;
        int position;
        int top;
    };
    // Page down from 0 would give 15 and stops at the last top 8. The thumb codes take the
    // position from the high word, so 5 gives 5 and 50 stops at 8.
    const Case cases[] = {
        {qx::SB_LINEDOWN, 0, 1}, {qx::SB_LINEUP, 0, 0}, {qx::SB_LINEUP, 0, 0}, {qx::SB_PAGEDOWN, 0, 8},
        {qx::SB_PAGEUP, 0, 0},   {qx::SB_THUMBTRACK, 5, 5}, {qx::SB_THUMBPOSITION, 50, 8}, {qx::SB_TOP, 0, 0},
        {qx::SB_BOTTOM, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        send_message(viewer->Panel(), qx::kWmVScroll,
                     make_wparam(static_cast<std::uint16_t>(c.code), static_cast<std::uint16_t>(c.position)), 0);
        EXPECT_EQ(viewer->Top_Index(), c.top);
        EXPECT_EQ(viewer->Scroll_Bar().position, c.top);
    }
    // SB_BOTTOM also selects the last entry, index 22.
    EXPECT_EQ(viewer->Current_Index(), 22);  // the bottom goes to the last entry
}

TEST_F(ViewerTableTest, SearchWalksOnFromTheCurrentEntryAndWraps)
{
    qx::glossaryT* g = load(write_lines("search.glo", {"[Phrases]", "aa\tthe cat sat", "bb\tnothing here",
                                                       "cc\t<displayform>shown Cat</displayform>hidden text",
                                                       "dd\tcat again"}),
                            qx::kGeneralGlossary);
    viewer->Set_Glossary(g);
    struct Case {
        const char* text;
        int direction;
        bool ignore_case;
        bool found;
        int index;
        int column;
    };
    // Every case starts from the entry left current by the case before. From dd, "cat" wraps to
    // aa; "Cat" forward from aa skips bb and finds the display form of cc; from cc, "cc" is found
    // in no other entry, so nothing moves; "CAT" backward with case ignored passes bb and finds
    // aa; "hidden" finds cc's body text.
    const Case cases[] = {
        {"cat", qx::kSearchForward, false, true, 3, 1},   // from aa (not examined): dd
        {"cat", qx::kSearchForward, false, true, 0, 1},   // wraps from the last to the first
        {"Cat", qx::kSearchForward, false, true, 2, 1},   // the display form
        {"cc", qx::kSearchBackward, false, false, 2, 1},  // only the current entry holds it: not examined
        {"cc", qx::kSearchForward, false, false, 2, 1},
        {"CAT", qx::kSearchBackward, true, true, 0, 1},
        {"hidden", qx::kSearchForward, false, true, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(viewer->Search(c.text, c.direction, c.ignore_case, false), c.found);
        EXPECT_EQ(viewer->Current_Index(), c.index);
        EXPECT_EQ(model().cursor_column, c.column);
    }
}

TEST_F(ViewerTableTest, SearchEntriesTellsWhereTheTextWasFound)
{
    qx::glossaryT* g = load(write_lines("where.glo", {"[Words]", "x\txylophone", "[Phrases]", "kw\tkey word",
                                                      "zz\t<displayform>with key</displayform>body"}),
                            qx::kGeneralGlossary);
    int index = -1;
    // The search starts after the given index, writes the found index and returns the part that
    // matched. From 0, "kw" is the short form at 1; from 1, "key" is passed over in entry 1's
    // expansion and found in entry 2's display form; from 2, "xylo" wraps to the expansion at 0.
    EXPECT_EQ(qx::Search_Entries(g, "kw", qx::kSearchForward, index, 0, false, false), qx::kFoundInShort);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(qx::Search_Entries(g, "key", qx::kSearchForward, index, 1, false, false), qx::kFoundInDisplay);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(qx::Search_Entries(g, "xylo", qx::kSearchForward, index, 2, false, false), qx::kFoundInExpansion);
    EXPECT_EQ(index, 0);
    // A null glossary finds nothing.
    EXPECT_EQ(qx::Search_Entries(nullptr, "x", qx::kSearchForward, index, 0, false, false), qx::kFoundNothing);
}

TEST_F(ViewerTableTest, EntryContainsTriesEveryOccurrenceForAWholeWord)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool whole_word;
        bool ignore_case;
        bool expected;
    };
    const Case cases[] = {
        {"has as", "as", true, false, true},       // the first occurrence fails, the second holds
        {"has", "as", true, false, false},
        {"has", "as", false, false, true},
        {"As it is", "as", true, true, true},
        {"As it is", "as", true, false, false},
        {"well-being", "being", true, false, true},  // '-' is no word character here
        {"snake_case", "case", true, false, true},
        {"x.y", ".", true, false, true},            // a non-word pattern stands whole between word characters
        {"x . y", ".", true, false, false},
        {"caf\xC9", "caf\xE9", false, true, true},
        {"anything", "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(qx::Entry_Contains(c.text, c.pattern, c.whole_word, c.ignore_case), c.expected);
    }
    EXPECT_TRUE(qx::Is_Word_Char('a'));
    EXPECT_TRUE(qx::Is_Word_Char('7'));
    // The underscore is not a word character, which is why "case" stands as a whole word in
    // "snake_case".
    EXPECT_FALSE(qx::Is_Word_Char('_'));
    EXPECT_FALSE(qx::Is_Word_Char('-'));
    EXPECT_FALSE(qx::Is_Word_Char(' '));
}

TEST_F(ViewerTableTest, RichTextIsSearchedAsTheMainWindowsPlainText)
{
    std::vector<std::string> asked;
    WindowSpec spec;
    spec.class_name = "Quillex";
    // The main window answers kMsgRichTextToPlain: wParam points to the rich text and lParam to a
    // string that it fills with "Plain words".
    const Hwnd main = create_window(spec, [&](Hwnd, MessageId m, WParam w, LParam l) -> LResult {
        if (m == qx::kMsgRichTextToPlain) {
            asked.push_back(*reinterpret_cast<const std::string*>(w));
            *reinterpret_cast<std::string*>(l) = "Plain words";
        }
        return 0;
    });
    // Entry_Contains finds the main window through program_services, so the handle is set here and
    // reset at the end.
    qx::program_services().main_window = main;
    // The header is matched in any case: "{\RTF1" counts as rich text, is turned to plain text and
    // matches.
    EXPECT_TRUE(qx::Entry_Contains("{\\RTF1 {\\b plain} words}", "plain words", false, true));
    // "rtf1" appears only in the markup, and the plain text "Plain words" lacks it.
    EXPECT_FALSE(qx::Entry_Contains("{\\rtf1 {\\b x}}", "rtf1", false, true));
    EXPECT_FALSE(qx::Entry_Contains("no rich text", "plain", false, true));
    // Only the two rich texts were sent to the main window; "no rich text" was searched as it is.
    EXPECT_EQ(asked.size(), 2u);
    qx::reset_program_services();
}

}  // namespace
