// The main menu and the popup menus of the running program: every item runs its command (the windows of
// later units through their named routines, recorded here), the refusals while a modal dialog is up, and the
// boxes of the glossary commands.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/history_lists.h"
#include "core/preferences.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/simulated_client.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/input/keyboard_state.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layouts.h"
#include "windows/program/menu_commands.h"
#include "windows/program/menu_module.h"
#include "windows/program/popups_module.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include <sys/stat.h>

namespace {

using Calls = std::vector<std::string>;

// Runs the program under the run fixture, with the windows of other units replaced by recorders so
// that each menu item's effect can be checked as a list of names in calls_.
class ProgramMenusTest : public ProgramRunTest {
protected:
    // The scripted common dialogs are reset after the base setup, so no queued path or recorded
    // call from an earlier test reaches a file dialog this test opens.
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        plat::scripted_common_dialogs().reset();
    }

    // The dialogs are cleared before the base teardown cleans the program up.
    void TearDown() override
    {
        plat::scripted_common_dialogs().reset();
        ProgramRunTest::TearDown();
    }

    // The windows of other units recorded by name; set once the program runs, since its start fills them.
    void record()
    {
        // Each hook of window_services is replaced by a closure that appends a fixed name to
        // calls_. The hooks with arguments record them in the string, as "options 8" or "compile
        // 21", so one list can be compared against a table of expected effects.
        auto& s = qx::window_services();
        auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
        s.start_importer = note("importer");
        s.start_reporter = note("reporter");
        s.cmd_productivity = note("productivity");
        s.help_contents = note("help");
        s.cmd_tip_of_day = note("tip");
        s.cmd_about = note("about");
        s.show_reorder_list = note("reorder");
        s.show_merge_glossaries = note("merge");
        s.document_statistics = note("statistics");
        s.return_focus = note("return focus");
        // The options recorder returns -1 as its result.
        s.show_options_page = [this](int page) {
            calls_.push_back("options " + std::to_string(page));
            return -1;
        };
        s.run_compile_wizard = [this](int mode) { calls_.push_back("compile " + std::to_string(mode)); };
        // The view hook records only whether the glossary it was handed is the current one, which
        // is enough to tell View current glossary apart from the other view items.
        s.show_view_glossary = [this](plat::Hwnd, qx::glossaryT* g) {
            calls_.push_back(g == qx::Current_Glossary() ? "view current" : "view other");
        };
    }


    // Finds a top menu by object name under the menu bar named "MainMenu" in the main form's
    // widget. It returns null when the widget, the bar or the menu is missing, so callers assert
    // on the result.
    static QMenu* top_menu(qx::TQXMainForm& form, const char* name)
    {
        QWidget* main = plat::widget_of(form.Handle());
        QMenuBar* bar = main ? main->findChild<QMenuBar*>("MainMenu") : nullptr;
        return bar ? bar->findChild<QMenu*>(name) : nullptr;
    }

    // Depth first through submenus, returning the first action whose object name matches. For
    // example, a history item inside a submenu of Glossary is found from the Glossary menu itself.
    static QAction* action_of(QMenu& menu, const std::string& item)
    {
        for (QAction* a : menu.actions()) {
            if (a->objectName().toStdString() == item)
                return a;
            if (QMenu* sub = a->menu())
                if (QAction* found = action_of(*sub, item))
                    return found;
        }
        return nullptr;
    }

    // The menu drops down as a person opens it, then the item's action fires.
    void choose(qx::TQXMainForm& form, const char* menu_name, const std::string& item)
    {
        QMenu* menu = top_menu(form, menu_name);
        ASSERT_NE(menu, nullptr) << menu_name;
        // aboutToShow runs the menu's update handlers, which set enabled states and fill items
        // such as the glossary history, before the item is looked up.
        Q_EMIT menu->aboutToShow();
        QAction* a = action_of(*menu, item);
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
        // Lets queued work finish so the command's effects are in calls_ and the preferences
        // before the caller checks them.
        plat::run_until_idle();
    }

    // The texts a menu shows, separators as "-" and hidden items left out.
    static Calls texts(QMenu& menu)
    {
        // Emitted first so the menu holds its current items and visibility, just as when a person
        // opens it.
        Q_EMIT menu.aboutToShow();
        Calls out;
        for (QAction* a : menu.actions())
            if (a->isVisible())
                out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        return out;
    }

    Calls calls_;
};

// Checks the visible text of every top menu item by item, then fires each item from a table and
// compares what it recorded and its "qx_help" property.
TEST_F(ProgramMenusTest, TheMenuBarListsEveryItemAndEachRunsItsCommand)
{
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        // Full screen is set and the event loop drained before record(), because the hooks that
        // record() replaces are filled during the program's start.
        qx::Set_Full_Screen();
        plat::run_until_idle();
        record();
        // While the modal flag is set, commands call this hook instead of running, so its name in
        // calls_ shows a refusal.
        qx::engine_services().bring_active_form_forward = [this] { calls_.push_back("modal forward"); };
        const struct {
            const char* menu;
            Calls shown;
        } menus[] = {
            {"FileItem", {"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "-", "&Print...", "-",
                          "E&xit "}},
            {"EditItem", {"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "-",
                          "&Select All\tCtrl+A", "Copy &All\tShift+Ctrl+A", "-", "&Bold\tCtrl+B", "&Italic\tCtrl+I",
                          "Un&derline\tCtrl+U", "-", "Change &Font"}},
            {"SearchItem", {"&Find...\tCtrl+F", "&Replace...\tCtrl+H", "Find &Next\tF3"}},
            {"ToolsItem", {"&Importer", "-", "&Clipboard Statistics", "&Document Statistics", "&Countbook", "-",
                           "&Productivity"}},
            {"GlossaryItem", {"&Open...", "&Reopen current glossary", "&Close current glossary", "Save &As...", "-",
                              "&View current glossary", "View &singles glossary", "View &typo glossary",
                              "View &pick list glossary", "-", "&Enrich current glossary",
                              "Con&dense current glossary", "-", "&New...", "Single &File compilation...",
                              "&Multiple compilation...", "&Glossary merge...", "-", "Reorder active glossary &list",
                              "-", "General.glo"}},
            {"OptionsItem", {"&Advisories...", "Advisory &Colors...", "Advisory &Fonts...", "Advisory &Details...",
                             "-", "&Usage...", "Screen &Elements...", "Screen &Layout...", "-",
                             "&Marker selection...", "Automatic S&pacing...", "Automatic Capitali&zation...",
                             "Con&tinuations...", "-", "&Singles...", "Special &Keys...",
                             "&Glossary Compilation..."}},
            {"ViewItem", {"&Words", "&Phrases", "&Glossary List", "&Icon Bar   ", "-", "&Refresh"}},
            {"HelpItem", {"&Contents\tF1", "Tip du &Jour", "-", "&About Quillex..."}},
        };
        // The glossary that the start made current is in the glossary history once another one replaced it.
        qx::Add_Glossary_History(general_);
        // Each menu's visible texts, separators as "-", must match the expected list exactly, in
        // order and in count.
        for (const auto& m : menus) {
            QMenu* menu = top_menu(form, m.menu);
            ASSERT_NE(menu, nullptr) << m.menu;
            EXPECT_EQ(texts(*menu), m.shown) << m.menu;
        }

        // Each row gives the menu, the item's object name, the help number the action must carry
        // and the names the command records. Both Automatic Spacing and Automatic Capitalization
        // expect "options 6" and the same help number, and View Refresh expects nothing recorded.
        const struct {
            const char* menu;
            const char* item;
            int help;
            Calls effect;
        } items[] = {
            {"ToolsItem", "ToolsImporterItem", 2100, {"importer"}},
            {"ToolsItem", "ToolsCountbookItem", 2160, {"reporter"}},
            {"ToolsItem", "ToolsProductivityItem", 2250, {"productivity"}},
            {"GlossaryItem", "GlosssaryViewCurrentGlossaryItem", 2980, {"view current"}},
            {"GlossaryItem", "GlossaryReorderGlossaryListItem", 2510, {"reorder", "return focus"}},
            {"GlossaryItem", "GlossaryMergeItem", 1960, {"merge", "return focus"}},
            {"GlossaryItem", "GlossarySingleFileCompilationItem", 2670, {"compile 22"}},
            {"GlossaryItem", "GlossaryMultipleCompilationItem", 2300, {"compile 21"}},
            {"GlossaryItem", "GlossaryOpenItem", 1980, {"return focus"}},  // the dialog cancelled
            {"OptionsItem", "OptionsAdvisoriesItem", 1100, {"options 3"}},
            {"OptionsItem", "OptionsAdvisoryColorsItem", 1070, {"options 9"}},
            {"OptionsItem", "OptionsAdvisoryFontsItem", 1090, {"options 10"}},
            {"OptionsItem", "OptionsAdvisoryDetailsItem", 1080, {"options 11"}},
            {"OptionsItem", "OptionsUsageItem", 2890, {"options 4"}},
            {"OptionsItem", "OptionsScreenElementsItem", 2550, {"options 1"}},
            {"OptionsItem", "OptionsScreenLayoutItem", 2560, {"options 2"}},
            {"OptionsItem", "OptionsMarkerSelectionItem", 2230, {"options 5"}},
            {"OptionsItem", "OptionsAutomaticSpacingItem", 2710, {"options 6"}},
            {"OptionsItem", "OptionsAutomaticCapitalizationItem", 2710, {"options 6"}},
            {"OptionsItem", "OptionsContinuationsItem", 1400, {"options 13"}},
            {"OptionsItem", "OptionsSinglesItem", 2680, {"options 8"}},
            {"OptionsItem", "OptionsSpecialKeysItem", 2730, {"options 12"}},
            {"OptionsItem", "OptionsGlossaryCompilationItem", 1340, {"options 7"}},
            {"ViewItem", "ViewRefreshItem", 3030, {}},
            {"HelpItem", "HelpContentsItem", 2040, {"help"}},
            {"HelpItem", "HelpTipDuJourItem", 2060, {"tip"}},
            {"HelpItem", "HelpAboutQuillexItem", 2020, {"about"}},
        };
        // calls_ is cleared before each item, so a row's effect holds only what that one command
        // recorded.
        for (const auto& c : items) {
            calls_.clear();
            choose(form, c.menu, c.item);
            EXPECT_EQ(calls_, c.effect) << c.item;
            // The action is looked up again after it fired, because the command may have rebuilt
            // the menu.
            QAction* a = action_of(*top_menu(form, c.menu), c.item);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->property("qx_help").toInt(), c.help) << c.item;
        }

        // View > Icon Bar hides the tool bar for this session only.
        const bool bar = qx::preferences().toolbar_visible;
        // Icon Bar inverts toolbar_visible for this session; the check at the end shows the option
        // is not written to the settings file.
        calls_.clear();
        choose(form, "ViewItem", "ViewIconBarItem");
        EXPECT_EQ(qx::preferences().toolbar_visible, !bar);
        EXPECT_EQ(calls_, Calls{"return focus"});

        // The glossary history item opens the glossary it names.
        choose(form, "GlossaryItem", "GlossaryHistory1Item");
        // The history entry added at the start of this test is the one chosen, so General becomes
        // the current glossary again.
        EXPECT_EQ(qx::Current_Glossary_Path(), general_);

        // While a modal dialog is up the glossary commands only bring it forward; Condense is not one of them.
        qx::Set_Modal_Flag(true);
        // With the modal flag set, each of these glossary items records only "modal forward" and
        // opens no dialog.
        for (const char* item : {"GlossaryOpenItem", "GlossaryReorderGlossaryListItem", "GlossaryNewItem",
                                 "GlossarySaveAsItem", "GlossaryMultipleCompilationItem"}) {
            calls_.clear();
            choose(form, "GlossaryItem", item);
            EXPECT_EQ(calls_, Calls{"modal forward"}) << item;
        }
        // Called directly while modal, Open returns 0 and adds no dialog call, so the count stays
        // at the single cancelled Open from the table.
        EXPECT_EQ(qx::Cmd_Open_Glossary(), 0);
        EXPECT_EQ(plat::scripted_common_dialogs().calls().size(), 1u) << "only the first, cancelled, Open asked";
        qx::Set_Modal_Flag(false);

        // File > Exit closes the program through its close query.
        choose(form, "FileItem", "FileExitItem");
        // Exit runs the form's close query, and the form is destroyed before the callback returns.
        EXPECT_TRUE(form.Destroyed());
    });
    EXPECT_EQ(code, 0);
    // The settings file is read after run_program has returned, once the program's own writes on
    // exit are done.
    const std::string ini = qxtest::read_file(installation_.dir().file("config/quillex/Quillex.ini"));
    EXPECT_EQ(ini.find("Toolbar Visible"), std::string::npos) << "Icon Bar does not write the option";
}

// Each glossary command is driven into a refusal by a scripted dialog answer or by a file's
// permissions, and each refusal is checked to leave its box while the glossary files and the
// current glossary stay as they were.
TEST_F(ProgramMenusTest, GlossaryCommandsRefuseWithTheirBoxesAndChangeNothing)
{
    // Minimal glossary files with CRLF lines: a singles glossary with an empty [Words] section and
    // a typo glossary with an empty [Phrases] section.
    const std::string singles = installation_.dir().write("data/Glossary/Singles.glo",
                                                          "[Glossary Singles]\r\n[Words]\r\n[end]\r\n");
    const std::string typo = installation_.dir().write("data/Glossary/TypoCorrect.glo",
                                                       "[Glossary TypoCorrect]\r\n[Phrases]\r\n[end]\r\n");
    // Settings that make General the single active and current glossary and name the singles file
    // written above.
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                  "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                  "\r\nCurrent=General\r\nSingles=" + singles + "\r\n");
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        ASSERT_EQ(qx::Current_Glossary_Path(), general_);
        ASSERT_NE(qx::Singles_Glossary(), nullptr);
        ASSERT_NE(qx::Typo_Glossary(), nullptr);
        record();
        qx::engine_services().bring_active_form_forward = [this] { calls_.push_back("modal forward"); };
        // Boxes from the start are cleared so that boxes() indexes count only the refusals below,
        // one box for each step.
        plat::scripted_message_boxes().reset();
        auto& dialogs = plat::scripted_common_dialogs();

        // Save As and New under the name of a special glossary: the collision box, nothing copied or made.
        const std::string before = qxtest::read_file(singles);
        // push_path queues the path the next file dialog answers with; here it collides with the
        // singles glossary.
        dialogs.push_path(singles);
        // Both commands return -1 on the collision; the singles file's bytes are compared with
        // those read before to show nothing was copied over it.
        EXPECT_EQ(qx::Cmd_Save_Glossary_As(), -1);
        dialogs.push_path(typo);
        EXPECT_EQ(qx::Cmd_New_Glossary(), -1);
        EXPECT_EQ(qxtest::read_file(singles), before);
        EXPECT_EQ(qx::Current_Glossary_Path(), general_);
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[0].text, "The current file name collides with the name of the singles glossary.");
        EXPECT_EQ(boxes()[0].caption, "Glossary cannot be overwritten");
        EXPECT_EQ(boxes()[1].text, "The current file name collides with the name of the typo glossary.");
        // The first file dialog's title names the current glossary's short name.
        EXPECT_EQ(dialogs.calls()[0].file.title, "Save active glossary  - General -  As:");

        // Save As where no file can be made: a box, and the current glossary stays.
        dialogs.push_path(installation_.dir().file("no such folder/Copy.glo"));
        qx::Cmd_Save_Glossary_As();
        ASSERT_EQ(boxes().size(), 3u);
        EXPECT_EQ(boxes()[2].caption, "Glossary Save As Fails");
        EXPECT_EQ(qx::Current_Glossary_Path(), general_);

        // Condense: a read-only file is refused; a writable one is rewritten, its copy kept as ".~glo", and
        // the success box comes after.
        ::chmod(general_.c_str(), 0444);
        qx::Cmd_Condense_Glossary();
        ::chmod(general_.c_str(), 0644);
        ASSERT_EQ(boxes().size(), 4u);
        EXPECT_EQ(boxes()[3].text, "The glossary is read-only and cannot be edited.");
        EXPECT_EQ(boxes()[3].caption, "Glossary Condense Fails");
        qx::Cmd_Condense_Glossary();
        ASSERT_EQ(boxes().size(), 5u);
        // The copy keeps the glossary's name with the ".~glo" extension in the same folder, and
        // the success box names both the glossary path and this copy.
        const std::string copy = installation_.dir().file("data/Glossary/General.~glo");
        EXPECT_EQ(boxes()[4].caption, "Condense");
        EXPECT_EQ(boxes()[4].text, general_ + " has been successfully condensed.\r\n\r\nA copy of the original "
                                              "glossary was saved under:\r\n\r\n\t" + copy);
        EXPECT_TRUE(plat::file_exists(copy));

        // Enrich of a read-only glossary.
        ::chmod(general_.c_str(), 0444);
        qx::Cmd_Enrich_Glossary();
        ::chmod(general_.c_str(), 0644);
        ASSERT_EQ(boxes().size(), 6u);
        EXPECT_EQ(boxes()[5].caption, "Glossary Enrich Fails");

        // Clipboard Statistics with nothing on the clipboard.
        calls_.clear();
        // The clipboard is emptied, so Clipboard Statistics finds no text to count.
        plat::open_clipboard(0);
        plat::empty_clipboard();
        plat::close_clipboard();
        qx::Cmd_Clipboard_Statistics();
        ASSERT_EQ(boxes().size(), 7u);
        EXPECT_EQ(boxes()[6].caption, "Line Counts");
        EXPECT_EQ(boxes()[6].text,
                  "You need to copy text to the clipboard before calling Clipboard Statistics.");
        // With no text the command stops at its box, so no statistics window is recorded.
        EXPECT_EQ(calls_, Calls{}) << "no statistics window";
        plat::open_clipboard(0);
        // With one line of text on the clipboard the statistics window opens and focus is returned
        // after it.
        plat::set_clipboard_data(plat::CF_TEXT, "one line");
        plat::close_clipboard();
        qx::Cmd_Clipboard_Statistics();
        EXPECT_EQ(calls_, (Calls{"statistics", "return focus"}));
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Popups are run through a scripted runner that records what each menu shows and which items are
// checked, answers with the object name in answer, and checks while the menu is open whether keys
// from the client's thread still reach the program.
TEST_F(ProgramMenusTest, PopupsSetLinesByAlignmentAndListAndHoldTheKeyboardWhileOpen)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        record();
        // A simulated client is activated and linked, so the popups see a linked client and a
        // foreign thread to test keyboard attachment against.
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());
        const plat::ThreadId own = plat::current_thread_id();
        std::vector<std::string> seen;
        bool detached_while_open = false;
        std::string answer;
        std::vector<int> checked;
        // The runner replaces showing the popup: it returns the object name of the item to choose,
        // and an empty string chooses nothing.
        qx::Set_Popup_Runner([&](qx::MenuNode& menu, plat::Point) {
            seen.clear();
            checked.clear();
            for (const qx::MenuNode& item : menu.items) {
                if (item.visible)
                    seen.push_back(item.caption);
                if (item.checked)
                    checked.push_back(item.tag);
            }
            // A key the client's thread notes reaches the program's state only while the two are attached.
            plat::note_thread_key(client.thread(), 'Q', true);
            // The test reads the 0x80 bit of the key state as down; with the key noted down on the
            // client's thread, a clear bit here means the two threads were detached while the menu
            // was open.
            detached_while_open = (plat::thread_key_state(own)['Q'] & 0x80) == 0;
            plat::note_thread_key(client.thread(), 'Q', false);
            return answer;
        });

        // The lines menu: twenty items, "&7 Lines" sets the list the menu opened over in a vertical
        // alignment and the shared count in a horizontal one.
        qx::TQXPopupsModule* popups = qx::QXPopups();
        ASSERT_NE(popups, nullptr);
        // Twenty items count down from 20 to 1, so item 13 is 20 - 13 = 7 lines and item 19 is the
        // single line.
        ASSERT_EQ(popups->LinesMenu.items.size(), 20u);
        EXPECT_EQ(popups->LinesMenu.items[13].caption, "&7 Lines");
        EXPECT_EQ(popups->LinesMenu.items[13].tag, 7);
        EXPECT_EQ(popups->LinesMenu.items[19].caption, "&1 Line");
        answer = "Lines07item";
        // With alignment 3 the choice lands only on phrase_lines; word_lines and horizontal_lines
        // stay as they were before.
        qx::Cmd_Set_Advisory_Alignment(3);
        const qx::ActiveLayout before = qx::Active_Layout();
        qx::Popup_Phrase_Lines_Menu(10, 10);
        EXPECT_TRUE(detached_while_open);
        EXPECT_EQ(qx::Active_Layout().phrase_lines, 7);
        EXPECT_EQ(qx::Active_Layout().word_lines, before.word_lines);
        EXPECT_EQ(qx::Active_Layout().horizontal_lines, before.horizontal_lines);
        // The menu checks the count of the list it opens over.
        answer.clear();
        qx::Popup_Phrase_Lines_Menu(10, 10);
        EXPECT_EQ(checked, std::vector<int>{7});
        qx::Popup_Word_Lines_Menu(10, 10);
        EXPECT_EQ(checked, std::vector<int>{before.word_lines});
        answer = "Lines07item";
        // With alignment 1 the same choice on the phrase popup sets horizontal_lines instead.
        qx::Cmd_Set_Advisory_Alignment(1);
        qx::Popup_Phrase_Lines_Menu(10, 10);
        EXPECT_EQ(qx::Active_Layout().horizontal_lines, 7);
        answer.clear();
        // Under alignment 1 the glossary lines popup checks the shared horizontal count, which is
        // now 7.
        qx::Popup_Glossary_Lines_Menu(10, 10);
        EXPECT_EQ(checked, std::vector<int>{7});
        answer = "Lines07item";
        // Attached again once the menu closed.
        plat::note_thread_key(client.thread(), 'Q', true);
        EXPECT_NE(plat::thread_key_state(own)['Q'] & 0x80, 0);
        plat::note_thread_key(client.thread(), 'Q', false);

        // The phrase menu: Document Statistics needs a linked client that allows counting in the lower layout.
        answer.clear();
        // Opens the phrase popup with no choice and reads the item's enabled state after the
        // popup's update ran.
        auto statistics_enabled = [&] {
            qx::Popup_Phrase_Menu(0, 0);
            return qx::Find_Menu_Item(popups->PhraseMenu, "ToolsDocumentStatisticItem")->enabled;
        };
        qx::Popup_Phrase_Menu(0, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"&Importer", "-", "&Clipboard Statistics", "&Document Statistics",
                                                  "&Countbook", "-", "&Productivity", "-", "Options"}));
        // Unlinked, the item is greyed. After switching to full screen it is enabled again, the
        // test expects, with no client relinked.
        qx::Unlink_Client();
        EXPECT_FALSE(statistics_enabled());
        qx::Set_Full_Screen();
        plat::run_until_idle();
        EXPECT_TRUE(statistics_enabled());

        // The glossary menu runs the main menu's glossary commands.
        answer = "GlossaryMergeItem";
        calls_.clear();
        qx::Popup_Glossary_Menu(0, 0);
        EXPECT_EQ(calls_, (Calls{"merge", "return focus"}));
        answer = "OptionsSinglesItem";
        calls_.clear();
        qx::Popup_Phrase_Menu(0, 0);
        EXPECT_EQ(calls_, Calls{"options 8"});
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Shows the real Qt popups and checks where each opens and what it lists, then chooses an item in
// it the way a click would.
TEST_F(ProgramMenusTest, EachPopupOpensOnTheScreenAtItsPointAndRunsTheItemChosenThere)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        record();
        // The program's own popups: a menu shown at the point, an item of it chosen as a person clicks it.
        struct Shown {
            QPoint at;
            Calls texts;
        };
        // The zero-delay timer is queued before the popup opens, so it runs from the event loop
        // while the menu is the active popup. It reads the menu's position and texts, saves a
        // screenshot when QX_SCREENSHOT_DIR is set, triggers the named item and closes the menu.
        // run_until_idle lets that work finish before shown is returned.
        auto open = [](const std::function<void()>& popup, const char* item, const char* shot) {
            Shown shown;
            QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) {
                    ADD_FAILURE() << "no menu on the screen";
                    return;
                }
                shown.at = menu->geometry().topLeft();
                for (QAction* a : menu->actions())
                    if (a->isVisible())
                        shown.texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
                if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
                    menu->grab().save(QString::fromLatin1(dir) + "/" + shot);
                for (QAction* a : menu->actions())
                    if (a->objectName() == item) {
                        menu->setActiveAction(a);
                        a->trigger();
                    }
                menu->close();
            });
            popup();
            plat::run_until_idle();
            return shown;
        };

        qx::Cmd_Set_Advisory_Alignment(3);
        calls_.clear();
        // The lines popup lists its first item as "20 Lines" and its last as "&1 Line"; choosing
        // seven under alignment 3 sets word_lines to 7.
        Shown lines = open([] { qx::Popup_Word_Lines_Menu(120, 90); }, "Lines07item", "popup_lines.png");
        EXPECT_EQ(lines.at, QPoint(120, 90));
        ASSERT_EQ(lines.texts.size(), 20u);
        EXPECT_EQ(lines.texts.front(), "20 Lines");
        EXPECT_EQ(lines.texts.back(), "&1 Line");
        EXPECT_EQ(qx::Active_Layout().word_lines, 7);

        Shown phrase = open([] { qx::Popup_Phrase_Menu(40, 30); }, "ToolsProductivityItem", "popup_phrase.png");
        EXPECT_EQ(phrase.at, QPoint(40, 30));
        EXPECT_EQ(phrase.texts, (Calls{"&Importer", "-", "&Clipboard Statistics", "&Document Statistics",
                                       "&Countbook", "-", "&Productivity", "-", "Options"}));

        Shown glossary = open([] { qx::Popup_Glossary_Menu(60, 50); }, "GlossaryMergeItem", "popup_glossary.png");
        EXPECT_EQ(glossary.at, QPoint(60, 50));
        EXPECT_FALSE(glossary.texts.empty());
        // calls_ was cleared only before the lines popup, so it holds all three choices in order:
        // the lines choice's return of focus, Productivity, and then Merge with its return of
        // focus.
        EXPECT_EQ(calls_, (Calls{"return focus", "productivity", "merge", "return focus"}));
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// The commands on the current glossary wait for one: without it they are greyed in the main menu and the
// glossary popup alike, rather than doing nothing when chosen.
TEST_F(ProgramMenusTest, CurrentGlossaryCommandsAreGreyedWithoutACurrentGlossary)
{
    // A start with no active glossary.
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n");
    // The settings written above name no active glossary, so the program starts with no current
    // glossary.
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        record();
        // The popup runner chooses nothing, so opening the glossary popup only runs its update.
        qx::Set_Popup_Runner([](qx::MenuNode&, plat::Point) { return std::string(); });
        const char* const needing[] = {"GlossaryReopenCurrentGlossaryItem", "GlossaryCloseCurrentglossaryItem",
                                       "GlossarySaveAsItem", "GlossaryEnrichItem",
                                       "GlossaryCondenseCurrentGlossaryItem"};
        // Reads the enabled state of the five items that need a current glossary, then View
        // current glossary, then Open. The main menu's update runs through GlossaryItemClick and
        // the popup's through opening it.
        auto states = [&](bool popup) {
            qx::MenuNode* menu = nullptr;
            if (popup) {
                qx::Popup_Glossary_Menu(0, 0);
                menu = &qx::QXPopups()->GlossaryMenu;
            } else {
                qx::QXMenu()->GlossaryItemClick();
                menu = qx::Find_Menu_Item(qx::QXMenu()->MainMenu, "GlossaryItem");
            }
            std::vector<bool> enabled;
            for (const char* name : needing)
                enabled.push_back(qx::Find_Menu_Item(*menu, name)->enabled);
            // The View current glossary item has a different object name in the popup than in the
            // main menu, so each menu is searched by its own name.
            const char* view = popup ? "GlossaryViewCurrentGlossaryItem" : "GlosssaryViewCurrentGlossaryItem";
            enabled.push_back(qx::Find_Menu_Item(*menu, view)->enabled);
            enabled.push_back(qx::Find_Menu_Item(*menu, "GlossaryOpenItem")->enabled);
            return enabled;
        };
        EXPECT_EQ(qx::Current_Glossary(), nullptr);
        // Without a current glossary only Open, the last of the seven, is enabled.
        const std::vector<bool> only_open = {false, false, false, false, false, false, true};
        EXPECT_EQ(states(false), only_open);
        EXPECT_EQ(states(true), only_open);

        // Opening General makes it current, after which all seven items are enabled in both menus.
        qx::Cmd_Open_Glossary_File(general_);
        EXPECT_NE(qx::Current_Glossary(), nullptr);
        const std::vector<bool> all(7, true);
        EXPECT_EQ(states(false), all);
        EXPECT_EQ(states(true), all);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
