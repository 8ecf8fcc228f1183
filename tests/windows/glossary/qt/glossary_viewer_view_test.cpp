// The glossary viewer on the screen: its keys, its buttons, its menus and its look, and the two dialogs it opens.
// The glossary-store fixture comes before Qt, whose keywords clash with the pool's member names.
#include "core/glossary/glossary_fixture.h"

#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/tables/table_library.h"
#include "glossary_tools/edits/include_editor.h"
#include "glossary_tools/edits/move_pairs.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/settings/profile.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"
#include "windows/glossary/qt/entry_preview_view.h"
#include "windows/glossary/qt/glossary_viewer_view.h"
#include "windows/glossary/qt/include_editor_view.h"
#include "windows/layouts/qt/layout_widgets.h"
#include "windows/glossary/qt/move_pairs_view.h"
#include "windows/glossary/entry_editor.h"
#include "windows/program/window_services.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include "platform/libs/dtbl32/table_model.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>

namespace {

// Saves a PNG of the widget as drawn only when QX_SCREENSHOT_DIR is set. Without the variable the
// call writes nothing, so no test result depends on it.
void screenshot(QWidget& w, const char* name)
{
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        w.grab().save(QString(folder) + "/" + name + ".png");
}

// Each test starts over the glossary-store fixture with a fresh window system, installation and
// viewer registration, and with a clinic glossary of 2 words, 30 generated phrases, bp, and an
// include of a one-phrase file.
class GlossaryViewerView : public qxtest::GlossaryStoreTest {
protected:
    GlossaryViewerView()
    {
        // Global state left by an earlier test is cleared before anything reads it. The two ini
        // paths point into the fixture's folder, so profile writes such as the preview height land
        // there and are read back from there.
        plat::reset_window_system();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("quillex.ini");
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::Build_Letter_Tables();
        qx::reset_window_services();
        qx::reset_entry_editor();
        qx::Viewer_Pair_Clipboard().reset();
        // Installs the Qt window makers that Show_View_Glossary_File builds the viewer through.
        // The destructor removes the viewer's maker again with Set_Viewer_Window_Maker(nullptr).
        qx::Install_Layout_Widgets();
        qx::Install_Qt_Glossary_Viewer();
        // The included file is written first because its full path goes into the clinic's
        // [Include] line.
        extra_ = write_lines("extra.glo", {"[Phrases]", "zz\tfrom the included file", "[end]"});
        std::vector<std::string> lines = {"[Glossary Clinic]", "[Words]", "a\tabdomen", "b\tbladder", "[Phrases]"};
        // Thirty phrases, p100 to p129. Every long form contains "clinic", the word the key test
        // searches for, and p105 is the entry the move dialog opens on.
        for (int i = 0; i < 30; ++i)
            lines.push_back("p" + std::to_string(100 + i) + "\tphrase number " + std::to_string(i) + " of the clinic");
        lines.push_back("bp\tblood pressure");
        lines.push_back("[Include " + extra_ + "]");
        lines.push_back("[end]");
        path_ = write_lines("clinic.glo", lines);
    }
    ~GlossaryViewerView() override
    {
        // Closes the viewer and lets Qt deliver the resulting events before the services and the
        // window system that the viewer used are reset under it.
        qx::Close_View_Glossary_Form();
        QApplication::processEvents();
        qx::Set_Viewer_Window_Maker(nullptr);
        qx::reset_window_services();
        qx::reset_installation();
        plat::reset_window_system();
    }

    // Opens whatever path_ holds, the clinic unless a test rewrote it first, through the program's
    // own entry point. It then returns the registered widget. EXPECT_NE is used because gtest's
    // fatal assertions only compile in functions returning void.
    qx::GlossaryViewerWidget& open()
    {
        qx::Show_View_Glossary_File(0, path_);
        qx::GlossaryViewerWidget* w = qx::Glossary_Viewer_Widget();
        EXPECT_NE(w, nullptr);
        // Lets queued layout and paint events run, so sizes, status texts and the current pair are
        // settled when the test reads them.
        QApplication::processEvents();
        return *w;
    }

    std::string path_;
    std::string extra_;
};

TEST_F(GlossaryViewerView, ShowsTheGlossaryWithItsStatusAndIncludes)
{
    qx::GlossaryViewerWidget& w = open();
    EXPECT_EQ(w.windowTitle(), "Glossary Viewer - Clinic");
    // 34 entries is 2 words plus 32 phrases. The phrases are the 30 generated ones, bp, and zz
    // from the included file, so the totals count included entries too.
    EXPECT_EQ(w.status_panel(0)->text(), "34 entries");
    EXPECT_EQ(w.status_panel(1)->text(), "2 Words");
    EXPECT_EQ(w.status_panel(2)->text(), "32 Phrases");
    // The own file and its one include.
    EXPECT_EQ(w.form().include_paths.size(), 2u);
    ASSERT_NE(w.form().table().Current_Pair(), nullptr);
    screenshot(w, "glossary_viewer");
    // F6 toggles the preview pane off.
    QTest::keyClick(&w, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_FALSE(w.preview()->isVisible());
    screenshot(w, "glossary_viewer_no_preview");
}

TEST_F(GlossaryViewerView, TheIncludeListColoursEachFileAsItsRowsAndTheCurrentEntrysFileAsTheCurrentRow)
{
    qx::GlossaryViewerWidget& w = open();
    // Both tables are read through the platform table's kInspectModel message, which answers with
    // a pointer to the table's model. A null answer stops the test before any colour is compared.
    const auto* includes = reinterpret_cast<const plat::dtbl::TableModel*>(
        plat::send_message(w.include_table()->table.handle, plat::dtbl::kInspectModel, 0, 0));
    const auto* rows = reinterpret_cast<const plat::dtbl::TableModel*>(
        plat::send_message(w.form().table().Control().handle, plat::dtbl::kInspectModel, 0, 0));
    ASSERT_NE(includes, nullptr);
    ASSERT_NE(rows, nullptr);
    // The own file first, then the included one; the current entry (bp) is the own file's.
    const std::size_t own = 0;
    const std::size_t extra = 1;
    ASSERT_EQ(w.form().include_paths.size(), 2u);
    // At open, the own file's legend row carries the highlight colour that the cursor row in the
    // entry table uses.
    EXPECT_EQ(includes->colors_of_row(static_cast<int>(own)).background, rows->colors_of_row(0).highlight_background);
    // Down to the included file's entry: its file takes the highlight, the own file its rows' white.
    w.form().table().Go_Last();
    QApplication::processEvents();
    ASSERT_EQ(w.form().table().Current_Pair()->short_form, "zz");
    // The row of zz, the last entry, is kept so that its plain and highlight colours can be
    // compared after the cursor leaves it.
    const int last = rows->cursor_row;
    EXPECT_EQ(includes->colors_of_row(static_cast<int>(own)).background, rows->colors_of_row(0).background);
    EXPECT_EQ(includes->colors_of_row(static_cast<int>(own)).background, 0xFFFFFFu);
    EXPECT_EQ(includes->colors_of_row(static_cast<int>(extra)).background, rows->colors_of_row(last).highlight_background);
    // Back up one: an own entry again; the included file shows its rows' colour.
    QTest::keyClick(w.table_widget(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(includes->colors_of_row(static_cast<int>(extra)).background, rows->colors_of_row(last).background);
    EXPECT_NE(rows->colors_of_row(last).background, 0xFFFFFFu) << "an included entry's row is coloured";
    screenshot(w, "glossary_viewer_include_legend");
}

TEST_F(GlossaryViewerView, TheStatusPanelsGrowToShowTheirTextsAndClicksFollowThem)
{
    std::vector<std::string> lines = {"[Glossary Big]", "[Words]"};
    // 12000 words whose one-letter short forms cycle a to z, so short forms repeat. With the 11000
    // phrases this gives texts like "23000 entries", wider than the clinic's.
    for (int i = 0; i < 12000; ++i)
        lines.push_back(std::string(1, static_cast<char>('a' + i % 26)) + "\tword" + std::to_string(i) + "long");
    lines.push_back("[Phrases]");
    for (int i = 0; i < 11000; ++i)
        lines.push_back("q" + std::to_string(i) + "\tphrase number " + std::to_string(i));
    lines.push_back("[end]");
    path_ = write_lines("big.glo", lines);
    qx::GlossaryViewerWidget& w = open();
    EXPECT_EQ(w.status_panel(0)->text(), "23000 entries");
    EXPECT_EQ(w.status_panel(1)->text(), "12000 Words");
    EXPECT_EQ(w.status_panel(2)->text(), "11000 Phrases");
    for (int i = 0; i < 4; ++i) {
        QLabel* panel = w.status_panel(i);
        // A panel needs its text's advance plus a frame on each side. Both the contents rect and
        // the outer width must cover that.
        const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth();
        EXPECT_GE(panel->contentsRect().width(), needed - 2 * panel->frameWidth()) << panel->text().toStdString();
        EXPECT_GE(panel->width(), needed) << panel->text().toStdString();
        if (i > 0)
            EXPECT_EQ(panel->x(), w.status_panel(i - 1)->geometry().right() + 1) << "panels side by side";
    }
    screenshot(w, "glossary_viewer_status_bar");
    // A click in the middle of the (wider) phrases panel shows the first phrase.
    const QRect phrases = w.status_panel(2)->geometry();
    // The click goes to the status bar, not to the label, 4 pixels inside the phrases panel's
    // right edge. It reaches the phrases action only if clicks are mapped using the grown panel
    // widths.
    QTest::mouseClick(w.status_bar(), Qt::LeftButton, {}, QPoint(phrases.right() - 4, phrases.center().y()));
    QApplication::processEvents();
    ASSERT_NE(w.form().table().Current_Pair(), nullptr);
    EXPECT_EQ(w.form().table().Current_Pair()->short_form.substr(0, 1), "q");
}

TEST_F(GlossaryViewerView, ThePreviewKeepsTheHeightTheUserDraggedItTo)
{
    qx::GlossaryViewerWidget& w = open();
    // The preview opens at its default height of 30 when no height is stored.
    EXPECT_EQ(w.preview()->height(), 30);
    qx::TVerStationForm& station = *w.station();
    const int bar = plat::window_rect(station.splitter(0)).top;
    const auto at = [](int y) { return plat::make_lparam(1, static_cast<std::uint16_t>(y)); };
    // Press one pixel inside the splitter bar, drag to bar - 79 and release. That is 80 pixels
    // upward, so the preview grows from 30 to 110.
    plat::send_message(station.splitter(0), plat::WM_LBUTTONDOWN, 0, at(bar + 1));
    plat::send_message(station.splitter(0), plat::WM_MOUSEMOVE, 0, at(bar - 79));
    plat::send_message(station.splitter(0), plat::WM_LBUTTONUP, 0, at(bar - 79));
    QApplication::processEvents();
    EXPECT_EQ(w.preview()->height(), 110);
    // The dragged height is stored as "Viewer Preview height" in the Layout section of the main
    // ini.
    EXPECT_EQ(plat::get_profile_int(qx::installation().Main_Ini, "Layout", "Viewer Preview height", 0), 110);

    // Closing and reopening reads the stored height back instead of the default.
    qx::Close_View_Glossary_Form();
    EXPECT_EQ(open().preview()->height(), 110);
}

TEST_F(GlossaryViewerView, KeysInTheEditsAndTheTable)
{
    qx::GlossaryViewerWidget& w = open();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(QApplication::focusWidget(), w.table_widget()) << "an activated viewer gives the table the keys";
    w.search_edit()->setFocus();
    // Typing and Home stay inside the edit: the caret moves, and the table does not take the keys.
    QTest::keyClicks(w.search_edit(), "clinic");
    QTest::keyClick(w.search_edit(), Qt::Key_Home);  // the caret moves in the edit
    EXPECT_EQ(w.search_edit()->cursorPosition(), 0);
    EXPECT_TRUE(w.search_edit()->hasFocus());
    // Ctrl+C outside the table is the edit's copy, not the pair clipboard's.
    QTest::keyClick(w.search_edit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(qx::Viewer_Pair_Clipboard().has_value());
    QTest::keyClick(w.search_edit(), Qt::Key_Return);  // searches: the preview's entry, then the table
    // Return in the search edit moves the table to p100 and records "clinic" as the only search
    // history item.
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "p100");
    EXPECT_EQ(qx::Read_Search_History(), std::vector<std::string>{"clinic"});

    w.search_edit()->setFocus();
    QTest::keyClick(w.search_edit(), Qt::Key_Down);  // the table moves and takes the focus
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "p101");
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, w.table_widget());
    w.search_edit()->setFocus();
    QTest::keyClick(w.search_edit(), Qt::Key_Up);
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "p100");
    // Focus is now on the table, so Down moves to p101 and focus stays where it is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    // Ctrl+C in the table copies the current pair, p101, into the viewer's pair clipboard.
    QTest::keyClick(focused, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(qx::Viewer_Pair_Clipboard().has_value());
    EXPECT_EQ(qx::Viewer_Pair_Clipboard()->short_form, "p101");
    // Ctrl+End goes to the last entry, zz from the included file.
    QTest::keyClick(focused, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "zz");

    w.group_edit()->setFocus();
    QTest::keyClicks(w.group_edit(), "P1");
    // The group edit shows typed letters in lower case, so "P1" reads "p1". Return then moves to
    // p100 while focus stays in the edit.
    EXPECT_EQ(w.group_edit()->text(), "p1");
    QTest::keyClick(w.group_edit(), Qt::Key_Return);
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "p100");
    EXPECT_TRUE(w.group_edit()->hasFocus());

    // F7 on the included entry opens its file; Alt+Left comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(w.windowTitle(), "Glossary Viewer - Extra");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w.windowTitle(), "Glossary Viewer - Clinic");
    // Coming back restores the entry F7 was pressed on, not just the file.
    EXPECT_EQ(w.form().table().Current_Pair()->short_form, "zz");
}

TEST_F(GlossaryViewerView, TheContextMenuFollowsTheClipboardAndTheKind)
{
    qx::GlossaryViewerWidget& w = open();
    std::unique_ptr<QMenu> menu = w.make_context_menu();
    QList<QAction*> actions = menu->actions();
    // Five actions. Index 2 is Paste, disabled while the pair clipboard is empty, and index 4 is
    // Transfer, enabled for a general glossary.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[2]->text(), "&Paste");
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(actions[4]->isEnabled());
    EXPECT_EQ(actions[4]->text(), "T&ransfer");
    // After Copy_Pair fills the clipboard and the viewer switches to a pick-list glossary, a
    // freshly built menu enables Paste and disables Transfer.
    w.form().Copy_Pair();
    w.form().SetGlossary(write_lines("picks.glo", {"[Phrases]", "colour\tred"}), qx::kPickListGlossary);
    menu = w.make_context_menu();
    actions = menu->actions();
    EXPECT_TRUE(actions[2]->isEnabled());
    EXPECT_FALSE(actions[4]->isEnabled());
}

// What a row of the include list shows.
QString include_row(qx::GlossaryViewerWidget& w, int row)
{
    // Calls the include table widget's shown_text(row, 0) by name through Qt's meta-object system.
    // If the handle has no widget or the call fails, the test fails and an empty string comes
    // back.
    QString shown;
    QWidget* table = plat::widget_of(w.include_table()->table.handle);
    if (!table || !QMetaObject::invokeMethod(table, "shown_text", Q_RETURN_ARG(QString, shown), Q_ARG(int, row),
                                             Q_ARG(int, 0)))
        ADD_FAILURE() << "the include list does not say what it shows";
    return shown;
}

// Files named beyond Windows-1252, with "&" and "<b>" in their names: the include list shows each name as it is
// written (a long one cut after 110 characters, never inside one), and the Transfer menu and the search history
// show their items with "&" as itself, never as the mark of a key.
TEST_F(GlossaryViewerView, NamesShowAsWrittenInTheIncludeListAndTheMenus)
{
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    // The own file's name mixes non-ASCII text, "&", an HTML-like "<b>" and "%". Each of these
    // must come back unchanged in row 0.
    const std::string derm = "Derm \xC3\xA9 " + japanese + " &Co <b>bold 50%";
    std::string kardio = "Kardio \xC3\xBC " + japanese + " ";
    // One hundred two-byte characters push the included name well past 110 characters, so the cut
    // is exercised.
    for (int i = 0; i < 100; ++i)
        kardio += "\xC3\xA9";
    const std::string included = write_lines(kardio + ".glo", {"[Phrases]", "kd\tkardiologisch", "[end]"});
    // A name from a file system of another code page: its byte that is not UTF-8 shows as U+FFFD.
    const std::string other = write_lines("Alt \xFF \xC3\xA9.glo", {"[Phrases]", "al\talt", "[end]"});
    // A transfer target whose name holds "&", plus "R&D" in the search history, tests how both
    // menus show ampersands.
    const std::string transfer = write_lines("Alt & Neu " + japanese + ".glo", {"[Glossary Alt]", "[end]"});
    path_ = write_lines(derm + ".glo", {"[Glossary Derm]", "[Words]", "d\tderm", "[Include " + included + "]",
                                        "[Include " + other + "]", "[end]"});
    qx::Add_Transfer_History(transfer);
    qx::Add_Search_History("R&D");

    qx::GlossaryViewerWidget& w = open();
    QApplication::processEvents();
    // The own file plus two includes.
    ASSERT_EQ(w.form().include_paths.size(), 3u);
    EXPECT_EQ(include_row(w, 0).toStdString(), derm);
    // QString::left counts UTF-16 units of the decoded name, so the expected text is cut on
    // characters rather than on UTF-8 bytes.
    EXPECT_EQ(include_row(w, 1), QString::fromUtf8(kardio.c_str()).left(110)) << include_row(w, 1).toStdString();
    EXPECT_EQ(include_row(w, 2).toStdString(), "Alt \xEF\xBF\xBD \xC3\xA9");

    std::unique_ptr<QMenu> menu = w.make_context_menu();
    QMenu* transfers = menu->findChild<QMenu*>("TransferMenuItem");
    ASSERT_NE(transfers, nullptr);
    QStringList items;
    for (QAction* action : transfers->actions())
        items << action->text();
    // Qt reads a single "&" in menu text as a shortcut mark, so the item must hold "&&" to show
    // one. The item shows the file name without .glo.
    EXPECT_TRUE(items.contains(QString::fromUtf8(("Alt && Neu " + japanese).c_str()))) << items.join('|').toStdString();
    std::unique_ptr<QMenu> history = w.make_history_menu();
    ASSERT_FALSE(history->actions().isEmpty());
    // The same doubling applies to "R&D" in the history menu.
    EXPECT_EQ(history->actions().front()->text().toStdString(), "R&&D");
    screenshot(w, "glossary_viewer_names");
}

TEST_F(GlossaryViewerView, TheDialogsOnTheScreen)
{
    // Collects each help topic requested, in order.
    std::vector<int> topics;
    qx::window_services().help_topic = [&](int topic) { topics.push_back(topic); };
    // Both dialogs work on one glossary taken from the pool and released at the end.
    qx::glossaryT* g = qx::Acquire_Glossary(path_, qx::kGeneralGlossary);
    {
        qx::TEditIncludesForm form(0, *g);
        // add_pressed takes its path from the scripted file dialog rather than a real one.
        plat::scripted_common_dialogs().push_path(dir.file("letters \xC3\xBC.glo"));  // a name beyond ASCII
        form.add_pressed();
        qx::TEditIncludesView view(form, nullptr);
        view.show();
        QApplication::processEvents();
        // Three rows: the [Glossary clinic] marker, the existing include, and the added file,
        // which becomes current.
        ASSERT_EQ(view.list()->count(), 3);
        EXPECT_EQ(view.list()->currentRow(), 2);
        EXPECT_TRUE(view.list()->item(2)->text().endsWith(QString::fromUtf8("/letters \xC3\xBC.glo]")))
            << view.list()->item(2)->text().toStdString();
        EXPECT_EQ(view.windowTitle(), "Edit Includes");
        QApplication::setActiveWindow(&view);
        QTest::keyClick(view.button("addButton"), Qt::Key_Home);  // keys anywhere move the list
        EXPECT_EQ(view.list()->currentRow(), 0);
        EXPECT_TRUE(view.list()->hasFocus());
        ASSERT_EQ(view.list()->item(0)->text(), "[Glossary clinic]");  // the marker row stays where it is
        // Up on the marker row produces exactly one message box and leaves the row in place.
        view.button("upButton")->click();
        EXPECT_EQ(boxes().size(), 1u);
        // F1 here records the include editor's topic. The move dialog's F1 adds the second topic,
        // and their order is checked at the end.
        QTest::keyClick(view.list(), Qt::Key_F1);
        view.move(40, 30);  // kept for the next opening
        QApplication::processEvents();
        int x = 0, y = 0, w = 0, h = 0;
        // Reads the stored rectangle back, with the dialog's minimum size and 500x300 defaults. It
        // equals the current geometry only if the move was saved.
        qx::Read_Edit_Includes_Rect(view.minimumWidth(), view.minimumHeight(), 500, 300, x, y, w, h);
        EXPECT_EQ(QRect(x, y, w, h), view.geometry());
        screenshot(view, "include_editor");
    }
    {
        // p105 is the sixth generated phrase.
        qx::pairT entry("p105", "phrase number 5 of the clinic", "", 0);
        qx::TMoveGlossaryPairsForm form(0, *g, entry);
        qx::TMoveGlossaryPairsView view(form, nullptr);
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.windowTitle(), "Move Glossary Phrases");
        EXPECT_EQ(view.table()->rowCount(), 30);
        // The dialog opens on p105 at row 5, with p100 at row 0.
        EXPECT_EQ(view.table()->currentRow(), 5);
        // Top moves the current phrase to row 0, keeps it current, and leaves focus on the button.
        view.button("topButton")->click();
        EXPECT_EQ(view.table()->item(0, 0)->text(), "p105");
        EXPECT_EQ(view.table()->currentRow(), 0);
        EXPECT_TRUE(view.button("topButton")->hasFocus());
        QTest::keyClick(view.table(), Qt::Key_F1);
        // Grows the dialog by 20 by 10, so the stored size must differ from the opening one to
        // match.
        view.resize(view.width() + 20, view.height() + 10);
        QApplication::processEvents();
        int x = 0, y = 0, w = 0, h = 0;
        qx::Read_Edit_Move_Rect(view.minimumWidth(), view.minimumHeight(), 500, 300, x, y, w, h);
        EXPECT_EQ(QRect(x, y, w, h), view.geometry());
        screenshot(view, "move_dialog");
    }
    EXPECT_EQ(topics, (std::vector<int>{qx::kHelpEditIncludes, qx::kHelpMovePairs}));
    qx::Release_Glossary(g);
}

}  // namespace
