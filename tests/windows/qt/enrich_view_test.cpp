// Enrich through the program's window services over a test installation: the copied selection is compiled, the
// form "Select Enrich Entries" lists what the current glossary lacks, a row is deleted and OK appends the rest.
#include "core/active_glossaries.h"
#include "core/glossary.h"
#include "core/glossary_pool.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/enrich.h"
#include "glossary_tools/progress_meter.h"
#include "glossary_tools/qt/enrich_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/settings/profile.h"
#include "platform/window/clock.h"
#include "support/temp_installation.h"
#include "windows/qt/glossary_windows.h"
#include "windows/window_services.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Fixture that resets the glossary pool, the active glossary list, compile state, meter and
// services around each test. TearDown also clears the enrich form runner before the resets.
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
    }
    void TearDown() override
    {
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

    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
};

TEST_F(EnrichView, TheFormListsTheNewEntriesAndOkAppendsTheOnesLeft)
{
    // Main.glo holds one phrase, bp for blood pressure. The copied text repeats "Blood pressure",
    // which the form must leave out because the glossary already has it.
    const std::string original = "[Glossary Main]\r\n[Phrases]\r\nbp\tblood pressure\r\n[end]\r\n";
    const std::string main = installation_.dir().write("data/Glossary/Main.glo", original);
    // Main.glo is the only active glossary and is marked current, so Current_Glossary() below
    // refers to it.
    installation_.dir().write("config/quillex/Quillex.ini", "[Directories]\r\nProgram Directory=" +
                                                                 installation_.data_root() +
                                                                 "\r\n[Active Glossaries]\r\nActiveGlossary0=" + main +
                                                                 "\r\nCurrent=Main\r\n");
    ASSERT_TRUE(qx::Check_Installation());
    qx::Load_Preferences();
    qx::Load_Active_Glossaries();
    qx::Fill_Glossary_Window_Services();
    std::vector<int> help_topics;
    int refreshes = 0;
    qx::window_services().help_topic = [&](int topic) { help_topics.push_back(topic); };
    qx::window_services().viewer_refresh = [&] { ++refreshes; };
    std::string text;
    // Three copies of the same sentences give repeated words and phrases for the compile to find.
    for (int i = 0; i < 3; ++i)
        text += "The patient was seen in the cardiology clinic today. Blood pressure remained stable overnight. ";
    plat::set_clipboard_snapshot({{plat::CF_TEXT, text}});

    QString removed;
    int listed = 0;
    bool ran = false;
    // Runs inside the enrich form's modal loop once it opens.
    QTimer::singleShot(0, [&] {
        ran = true;
        qx::TEnrichForm* form = qx::Enrich_Form();
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Enrich Entries"));
        EXPECT_GE(form->width(), form->minimum_width());
        listed = form->table->rowCount();
        ASSERT_GT(listed, 1);
        // No listed row expands to "blood pressure", since the current glossary already holds that
        // phrase.
        for (int r = 0; r < listed; ++r)
            EXPECT_NE(form->table->item(r, 1)->text(), QStringLiteral("blood pressure"));
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            form->grab().save(QString::fromLocal8Bit(folder) + "/enrich_form.png");
        form->table->selectRow(0);
        removed = form->table->item(0, 1)->text();
        form->delete_button->click();
        EXPECT_EQ(form->table->rowCount(), listed - 1);
        // The words button between delete and undo must not stop Undo from bringing the deleted
        // row back.
        form->words_button->click();
        form->undo_button->click();
        EXPECT_EQ(form->table->rowCount(), listed) << "Undo brings deleted rows back";
        // Deletes row 0 again. The file check below expects this to be the entry recorded in
        // removed.
        form->table->selectRow(0);
        form->delete_button->click();
        QTest::keyClick(form, Qt::Key_F1);
        form->ok_button->click();
    });
    // Returns only after the form has closed, with the queued checks done.
    qx::window_services().enrich_glossary();
    ASSERT_TRUE(ran);

    EXPECT_EQ(help_topics, std::vector<int>{1870});
    EXPECT_EQ(refreshes, 1);
    // Before the entries are appended, the glossary is copied unchanged to Main.bak.
    EXPECT_EQ(qxtest::read_file(installation_.data_root() + "/Glossary/Main.bak"), original);
    const std::string now = qxtest::read_file(main);
    // rfind with position 0 is a starts-with test: the original lines stay first and the appended
    // entries follow, without the deleted one.
    EXPECT_EQ(now.rfind(original, 0), 0u) << "the glossary's own lines come first";
    EXPECT_EQ(now.find("\t" + plat::from_qstring(removed) + "\r\n"), std::string::npos) << now;
    EXPECT_GT(qx::Current_Glossary()->words->Count() + qx::Current_Glossary()->phrases->Count(), 1);
    // The form's width is written under Layout as EditEnrichW when it closes.
    EXPECT_GT(plat::get_profile_int(installation_.main_ini(), "Layout", "EditEnrichW", 0), 0);
}

}  // namespace
