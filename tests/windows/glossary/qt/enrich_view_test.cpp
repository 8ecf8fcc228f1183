// Enrich through the program's window services over a test installation: the copied selection is compiled, the
// form "Select Enrich Entries" lists what the current glossary lacks, a row is deleted and OK appends the rest.
#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/tables/list_tables.h"
#include "core/tables/table_library.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/wizard/enrich.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "glossary_tools/wizard/qt/enrich_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/qt/ansi_text.h"
#include "platform/settings/profile.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "support/temp_installation.h"
#include "windows/glossary/qt/glossary_windows.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A click on a row of the form's table where the mouse would give it.
void click_row(qx::Table_for_Move* table, int row)
{
    // The table control hands back its model through a message, and the cast reads that result as
    // the model. The point is 30 pixels in from the left and halfway down the row as it is
    // scrolled: with a header of 20, rows of 16 and row 0 at the top, row 1 is clicked at y = 20 +
    // 1*16 + 8 = 44.
    const auto& m = *reinterpret_cast<const plat::dtbl::TableModel*>(
        plat::send_message(table->table.handle, plat::dtbl::kInspectModel, 0, 0));
    QTest::mouseClick(plat::widget_of(table->table.handle), Qt::LeftButton, {},
                      QPoint(30, m.header_height + (row - m.top_row) * m.row_height + m.row_height / 2));
}

// Installation, glossary pool, active list, services, preferences, compile state, meter, scripted
// message boxes and clipboard are all process-wide, so each is reset both before and after the
// test, and no other test sees what this one left.
class EnrichView : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_open_glossary_pool();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_compile_state();
        qx::reset_meter();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
        // The file table and the enrich list are windows of the table control.
        installation_.use_built_libraries(built_program_folder_);
        // An ASSERT in SetUp stops the test before its body runs, so nothing reaches the form
        // without the table library.
        ASSERT_TRUE(qx::load_table_library(0));
    }
    void TearDown() override
    {
        qx::release_table_library();
        // The enrich form runner is cleared so that no later test inherits this one's.
        qx::Set_Enrich_Form_Runner(nullptr);
        qx::reset_meter();
        qx::reset_compile_state();
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_window_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
    }

    // The build's program folder, before the installation points QX_PROGRAM_DIR at its own.
    const std::string built_program_folder_ = std::getenv("QX_PROGRAM_DIR");
    // Must stay declared after built_program_folder_: members are built in declaration order, so
    // the variable is read before this installation repoints it.
    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
};

TEST_F(EnrichView, TheFormListsTheNewEntriesAndOkAppendsTheOnesLeft)
{
    // The one phrase the glossary starts with; the form must not offer "blood pressure" again, and
    // the file must still begin with these exact bytes afterwards.
    const std::string original = "[Glossary Main]\r\n[Phrases]\r\nbp\tblood pressure\r\n[end]\r\n";
    const std::string main = installation_.dir().write("data/Glossary/Main.glo", original);
    // The ini points the program directory at the test data, makes Main.glo active glossary 0 and
    // makes it current, so enrich works on that file.
    installation_.dir().write("config/quillex/Quillex.ini", "[Directories]\r\nProgram Directory=" +
                                                                 installation_.data_root() +
                                                                 "\r\n[Active Glossaries]\r\nActiveGlossary0=" + main +
                                                                 "\r\nCurrent=Main\r\n");
    // Order matters here: installation first, then preferences, then the active glossaries, and
    // only then the glossary window services that enrich_glossary is reached through.
    ASSERT_TRUE(qx::Check_Installation());
    qx::Load_Preferences();
    qx::Load_Active_Glossaries();
    qx::Fill_Glossary_Window_Services();
    std::vector<int> help_topics;
    int refreshes = 0;
    // Help and viewer refresh are replaced with recorders; after the form closes, F1 must have
    // asked for topic 1870 once and OK must have refreshed the viewer once.
    qx::window_services().help_topic = [&](int topic) { help_topics.push_back(topic); };
    qx::window_services().viewer_refresh = [&] { ++refreshes; };
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "The patient was seen in the cardiology clinic today. Blood pressure remained stable overnight. ";
    // The clipboard's CF_TEXT is the copied selection that enrich compiles the new entries from.
    plat::set_clipboard_snapshot({{plat::CF_TEXT, text}});

    QString removed;
    int listed = 0;
    bool ran = false;
    // enrich_glossary does not return until the form closes, so the checks are queued with a
    // zero-delay timer and run inside its event loop while the form is open. An ASSERT in the
    // lambda leaves only the lambda; `ran` lets the test see that it ran at all.
    QTimer::singleShot(0, [&] {
        ran = true;
        qx::TEnrichForm* form = qx::Enrich_Form();
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Enrich Entries"));
        EXPECT_GE(form->width(), form->minimum_width());
        qx::Table_for_Move* table = form->table();
        ASSERT_NE(plat::widget_of(table->table.handle), nullptr) << "the table control is on the form";
        listed = qx::Omni_Last_Row(table) + 1;
        // At least two rows are needed because the steps below work on row 1, the second.
        ASSERT_GT(listed, 1);
        for (int r = 0; r < listed; ++r)
            EXPECT_NE(qx::Omni_Row_Text(table, r), "blood pressure");
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            form->grab().save(QString::fromLocal8Bit(folder) + "/enrich_form.png");
        click_row(table, 1);
        EXPECT_EQ(qx::Omni_Current_Row(table), 1) << "a click chooses the row";
        removed = plat::to_qstring(qx::Omni_Row_Text(table, 1));
        // Deleting the chosen row leaves one fewer: with 5 listed, 4 remain.
        form->delete_button->click();
        EXPECT_EQ(qx::Omni_Last_Row(table) + 1, listed - 1);
        form->words_button->click();
        // Undo restores the count to `listed`, and re-clicking row 1 must show the same text, so
        // the second delete removes that same entry again.
        form->undo_button->click();
        EXPECT_EQ(qx::Omni_Last_Row(table) + 1, listed) << "Undo brings deleted rows back";
        click_row(table, 1);
        EXPECT_EQ(plat::to_qstring(qx::Omni_Row_Text(table, 1)), removed);
        form->delete_button->click();
        QTest::keyClick(form, Qt::Key_F1);
        form->ok_button->click();
    });
    // Returns only after OK in the queued lambda closes the form.
    qx::window_services().enrich_glossary();
    ASSERT_TRUE(ran);

    EXPECT_EQ(help_topics, std::vector<int>{1870});
    EXPECT_EQ(refreshes, 1);
    // Before appending, the glossary's original bytes are kept as Main.bak beside it.
    EXPECT_EQ(qxtest::read_file(installation_.data_root() + "/Glossary/Main.bak"), original);
    const std::string now = qxtest::read_file(main);
    // rfind with a start of 0 can only match at the very start, so this checks that the file
    // begins with the original lines.
    EXPECT_EQ(now.rfind(original, 0), 0u) << "the glossary's own lines come first";
    // The deleted row's text, as an expansion ending its line, must appear nowhere in the file.
    EXPECT_EQ(now.find("\t" + plat::from_qstring(removed) + "\r\n"), std::string::npos) << now;
    // More than one entry now, where the glossary began with the single "bp" phrase.
    EXPECT_GT(qx::Current_Glossary()->words->Count() + qx::Current_Glossary()->phrases->Count(), 1);
    // The form's width is written to the Layout section of the main ini when it closes.
    EXPECT_GT(plat::get_profile_int(installation_.main_ini(), "Layout", "EditEnrichW", 0), 0);
}

}  // namespace
