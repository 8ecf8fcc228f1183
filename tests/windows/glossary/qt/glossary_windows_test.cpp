// The Glossary menu's merge and reorder windows, opened through the program's window services (as the menu
// opens them) over a test installation, and worked as a person would: rows selected, buttons pressed.
#include "windows/glossary/qt/glossary_windows.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_pool.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/client/message_api.h"
#include "glossary_tools/merge/qt/merge_form.h"
#include "glossary_tools/qt/glossary_merge_window.h"
#include "glossary_tools/edits/qt/reorder_list_form.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/settings/profile.h"
#include "support/temp_installation.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Each item's text in row order, converted back through plat::from_qstring so it compares with
// byte paths.
Strings texts(const QListWidget* list)
{
    Strings out;
    for (int row = 0; row < list->count(); ++row)
        out.push_back(plat::from_qstring(list->item(row)->text()));
    return out;
}

// Clicks the centre of the row's rectangle in viewport coordinates, where QListWidget takes its
// mouse events. Modifiers allow Ctrl or Shift clicks.
void click_row(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// A collection as "short=long" strings in index order. A null collection gives an empty list.
std::vector<std::string> loaded(const qx::pairCollectionT* collection)
{
    std::vector<std::string> out;
    for (int32_t i = 0; collection && i < collection->Count(); ++i)
        out.push_back((*collection)[i].short_form + "=" + (*collection)[i].long_form);
    return out;
}

class GlossaryWindows : public ::testing::Test {
protected:
    // Every global that the windows read is reset before and after each test. No test then sees
    // another's glossaries, preferences or scripted dialog and message box answers.
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_open_glossary_pool();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_window_services();
        qx::reset_preferences();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
    }
    void TearDown() override
    {
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_window_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
    }

    // Writes the bytes under the installation's data folder and returns the full path written.
    std::string glossary(const std::string& relative, const std::string& bytes)
    {
        return installation_.dir().write("data/" + relative, bytes);
    }
    // Starts the glossary side of the program on the installation whose main settings end with `settings`.
    void start(const std::string& settings)
    {
        // Program Directory points at the data root, and the test's sections follow it.
        // Check_Installation must pass before preferences and active glossaries load. help_topic
        // is set last so F1 presses are recorded.
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n" + settings);
        ASSERT_TRUE(qx::Check_Installation());
        qx::Load_Preferences();
        qx::Load_Active_Glossaries();
        qx::Fill_Glossary_Window_Services();
        qx::window_services().help_topic = [this](int topic) { help_topics.push_back(topic); };
    }
    // Opens a window through its service and runs `script` inside its modal loop.
    static void run(const std::function<void()>& open, const std::function<void()>& script)
    {
        // The zero-delay timer fires once the window's modal loop in open() processes events. The
        // script must close the window, or open() never returns. `ran` shows that the script ran
        // at all.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            script();
        });
        open();
        EXPECT_TRUE(ran);
    }
    // Reads ActiveGlossaryN from the main ini, giving "" when the key is absent.
    std::string active_key(int n) const
    {
        return plat::get_profile_string(installation_.main_ini(), "Active Glossaries",
                                        "ActiveGlossary" + std::to_string(n), "");
    }

    qxtest::TempInstallation installation_;
    std::vector<int> help_topics;
};

TEST_F(GlossaryWindows, TheMergeJoinsTwoGlossariesIntoTheCurrentOne)
{
    const std::string main = glossary("Glossary/Main.glo", "[Glossary Main]\r\n[Phrases]\r\nmn\tmain text\r\n[end]\r\n");
    const std::string old_c = "[Glossary C]\r\n[Phrases]\r\nol\told text\r\n[end]\r\n";
    const std::string c = glossary("Glossary/C.glo", old_c);
    // A without a final line break.
    const std::string a = glossary("Merge/A.glo", "[Glossary A]\r\n[Words]\r\nh\thouse\r\no\tox\r\n[Phrases]\r\n"
                                                  "ga\tgood afternoon");
    // Only A and B should appear in the input list. Empty.glo has no content, and the name of the
    // other starts with a dot.
    const std::string b = glossary("Merge/B.glo", "[Glossary B]\r\n[Words]\r\nb\tbread\r\n[Phrases]\r\n"
                                                  "gm\tgood morning\r\n[end]\r\n");
    glossary("Merge/Empty.glo", "");
    glossary("Merge/.Hidden.glo", "[Glossary Hidden]\r\n[end]\r\n");
    start("[Active Glossaries]\r\nActiveGlossary0=" + main + "\r\nCurrent=Main\r\n[Advisory]\r\n"
          "Glossary Word Letters=3\r\n");
    // Written after start, so the merge window lists the Merge folder as its input folder.
    plat::write_profile_string(installation_.main_ini(), "Directories", "Glossary Directory",
                               installation_.data_root() + "/Merge");
    // The scripted path answers the save dialog, so the merge is written into C.
    plat::scripted_common_dialogs().push_path(c);

    run(qx::window_services().show_merge_glossaries, [&] {
        qx::TMergeForm* form = qx::Merge_Glossaries_Form();
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(qx::Has_Note_Label());
        qx::window_services().show_merge_glossaries();  // a second one does nothing
        EXPECT_EQ(qx::Merge_Glossaries_Form(), form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Glossary Merge"));
        EXPECT_EQ(texts(form->input_list()), (Strings{"A", "B"}));
        EXPECT_EQ(plat::from_qstring(form->status_text(0)),
                  "Folder: " + installation_.data_root() + "/Merge/");

        // B is added before A, and the merge list keeps that order as full paths.
        click_row(form->input_list(), 1);
        form->add_button()->click();
        click_row(form->input_list(), 0);
        form->add_button()->click();
        EXPECT_EQ(texts(form->merge_list()), (Strings{b, a}));
        form->save_button()->click();

        // No message box was shown, so the save passed without warnings or questions.
        EXPECT_EQ(plat::scripted_message_boxes().calls().size(), 0u);
        EXPECT_EQ(plat::from_qstring(form->note_label()->text()),
                  "You can now start another merge. \nOtherwise, press Close to end the dialog.");
        EXPECT_EQ(plat::from_qstring(form->status_text(1)), "Glossary: " + c);
        EXPECT_EQ(texts(form->merge_list()), (Strings{b, a})) << "the merge list stays";
        QTest::keyClick(form, Qt::Key_F1);
        form->close_button()->click();
    });

    EXPECT_EQ(qx::Merge_Glossaries_Form(), nullptr);
    EXPECT_FALSE(qx::Has_Note_Label());
    EXPECT_EQ(help_topics, std::vector<int>{1960});
    const std::string folder = installation_.data_root() + "/Glossary/";
    // C's old text survives in both C.bak and C.~glo. The temporary $merge$.glo is removed, and C
    // becomes current as the second active glossary.
    EXPECT_EQ(qxtest::read_file(folder + "C.bak"), old_c);
    EXPECT_EQ(qxtest::read_file(folder + "C.~glo"), old_c);
    EXPECT_FALSE(std::filesystem::exists(installation_.data_root() + "/Temp/$merge$.glo"));
    EXPECT_EQ(qx::Current_Glossary_Path(), c);
    EXPECT_EQ(active_key(1), c);
    // C's old phrase "ol" is gone, and entries come out alphabetically although B was added first.
    // "o=ox" is not among the loaded words even though the file keeps it.
    EXPECT_EQ(loaded(qx::Current_Glossary()->words.get()), (Strings{"b=bread", "h=house"}));
    EXPECT_EQ(loaded(qx::Current_Glossary()->phrases.get()), (Strings{"ga=good afternoon", "gm=good morning"}));
    const std::string text = qxtest::read_file(c);
    // Searching from position 1 skips the header at the very start, so any hit means a second
    // glossary header.
    EXPECT_EQ(text.find("[Glossary", 1), std::string::npos) << "one glossary:\n" << text;
    EXPECT_NE(text.find("o\tox\r\n"), std::string::npos) << "a word shorter than the word letters stays:\n" << text;
}

TEST_F(GlossaryWindows, ReorderMovesTheHighlightedGlossaryAndSavesTheOrderOnOk)
{
    // Four active glossaries with one phrase each, with Two current.
    Strings paths;
    for (const char* name : {"One", "Two", "Three", "Four"})
        paths.push_back(glossary(std::string("Glossary/") + name + ".glo",
                                 std::string("[Glossary ") + name + "]\r\n[Phrases]\r\nzz\ttext\r\n[end]\r\n"));
    std::string settings = "[Active Glossaries]\r\n";
    for (size_t i = 0; i < paths.size(); ++i)
        settings += "ActiveGlossary" + std::to_string(i) + "=" + paths[i] + "\r\n";
    start(settings + "Current=Two\r\n");

    run(qx::window_services().show_reorder_list, [&] {
        qx::TReorderListForm* form = qx::Reorder_List_Form();
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        qx::window_services().show_reorder_list();  // a second one does nothing
        EXPECT_EQ(qx::Reorder_List_Form(), form);
        QListWidget* list = form->list();
        EXPECT_EQ(texts(list), paths);
        EXPECT_EQ(list->currentRow(), 0);
        form->up_button()->click();  // on the first row: nothing
        EXPECT_EQ(texts(list), paths);
        EXPECT_EQ(list->currentRow(), 0);
        // Trace: Two at row 1. Down gives One, Three, Two, Four at row 2. Down again gives One,
        // Three, Four, Two at row 3. Up restores One, Three, Two, Four at row 2.
        click_row(list, 1);
        form->down_button()->click();
        form->down_button()->click();
        form->up_button()->click();
        EXPECT_EQ(texts(list), (Strings{paths[0], paths[2], paths[1], paths[3]}));
        EXPECT_EQ(list->currentRow(), 2);
        EXPECT_TRUE(list->item(2)->isSelected()) << "the moved glossary stays highlighted";
        EXPECT_EQ(qx::Active_Glossary_Count(), 4);
        EXPECT_EQ(active_key(1), paths[1]) << "nothing is saved before OK";
        QTest::keyClick(form, Qt::Key_F1);
        form->ok_button()->click();
    });

    EXPECT_EQ(qx::Reorder_List_Form(), nullptr);
    EXPECT_EQ(help_topics, std::vector<int>{2510});
    EXPECT_EQ((Strings{active_key(0), active_key(1), active_key(2), active_key(3)}),
              (Strings{paths[0], paths[2], paths[1], paths[3]}));
    EXPECT_EQ(qx::Current_Glossary_Path(), paths[1]) << "the current glossary keeps being current";
    EXPECT_EQ(plat::get_profile_string(installation_.main_ini(), "Active Glossaries", "Current", ""), "Two");
}

TEST_F(GlossaryWindows, ReorderChangesNothingOnCancelOrWhenTheListChangedMeanwhile)
{
    Strings paths;
    for (const char* name : {"One", "Two", "Three"})
        paths.push_back(glossary(std::string("Glossary/") + name + ".glo",
                                 std::string("[Glossary ") + name + "]\r\n[Phrases]\r\nzz\ttext\r\n[end]\r\n"));
    start("[Active Glossaries]\r\nActiveGlossary0=" + paths[0] + "\r\nActiveGlossary1=" + paths[1] +
          "\r\nActiveGlossary2=" + paths[2] + "\r\nCurrent=Three\r\n");

    // Cancel after moves.
    run(qx::window_services().show_reorder_list, [&] {
        qx::TReorderListForm* form = qx::Reorder_List_Form();
        ASSERT_NE(form, nullptr);
        // Two Downs from row 0 and then Cancel leave the stored order as it was.
        form->down_button()->click();
        form->down_button()->click();
        form->cancel_button()->click();
    });
    EXPECT_EQ((Strings{active_key(0), active_key(1), active_key(2)}), paths);

    // The current glossary closed through the message API while the dialog is up: OK is refused by the list.
    run(qx::window_services().show_reorder_list, [&] {
        qx::TReorderListForm* form = qx::Reorder_List_Form();
        ASSERT_NE(form, nullptr);
        form->down_button()->click();
        // Closing the current glossary, Three, through the message API drops the count to 2, so
        // the list no longer matches what the dialog shows.
        qx::API_Server_Message(qx::kApiCloseGlossary, 0, 0);
        EXPECT_EQ(qx::Active_Glossary_Count(), 2);
        form->ok_button()->click();
    });
    // The refused OK saves no reordering. Three's key is now empty, and Two has become current.
    EXPECT_EQ((Strings{active_key(0), active_key(1), active_key(2)}), (Strings{paths[0], paths[1], ""}));
    EXPECT_EQ(qx::Current_Glossary_Path(), paths[1]);

    // One glossary: Up and Down change nothing; Esc closes.
    qx::Close_Glossary_By_Path(paths[0]);
    // Only Two is left active, so there is nothing to move.
    run(qx::window_services().show_reorder_list, [&] {
        qx::TReorderListForm* form = qx::Reorder_List_Form();
        ASSERT_NE(form, nullptr);
        form->up_button()->click();
        form->down_button()->click();
        EXPECT_EQ(texts(form->list()), Strings{paths[1]});
        EXPECT_EQ(form->list()->currentRow(), 0);
        // Escape closes the dialog without saving, and Two stays at ActiveGlossary0.
        QTest::keyClick(form, Qt::Key_Escape);
    });
    EXPECT_EQ(active_key(0), paths[1]);
}

}  // namespace
