// The merge window and the reorder dialog as widgets: their buttons and keys reach the controller, the merge
// window lays itself out on a resize and keeps its minimum size.
// The pool's "slots" member must be read before Qt's keyword macros are defined.
#include "core/glossary/glossary_pool.h"
#include "glossary_tools/merge/qt/merge_form.h"

#include "core/glossary/active_glossaries.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "glossary_tools/glossary_merge.h"
#include "glossary_tools/edits/qt/reorder_list_form.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/gdi.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Strings = std::vector<std::string>;

// Reads the list's item texts from top to bottom, turned from QString into std::string, so they
// compare directly with the controller's captions and paths.
Strings texts(const QListWidget* list)
{
    Strings out;
    for (int row = 0; row < list->count(); ++row)
        out.push_back(plat::from_qstring(list->item(row)->text()));
    return out;
}

// Screenshots for a person to look at, written only when asked for.
void keep_picture(QWidget* widget, const char* name)
{
    // QX_SCREENSHOT_DIR names the folder, and the picture is saved there under the given name;
    // nothing happens when the variable is unset.
    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromUtf8(dir) + "/" + name);
}

class MergeFormWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation is reset before and after each test, and its ini, glossary folder and
        // temp folder all point into the temporary directory.
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Glossary_Folder = dir.str();
        qx::installation().Temp_Folder = dir.str();
        // The three glossaries the input list should show, in this order, once their extension is
        // dropped.
        for (const char* name : {"Anatomy", "Billing", "Cardiology"})
            dir.write(std::string(name) + ".glo", "[Words]\r\n");
    }
    void TearDown() override { qx::reset_installation(); }

    qxtest::TempDir dir;
    // Declared after dir, so the folder it names sits inside the temporary directory;
    // XDG_CONFIG_HOME points there for the test.
    qxtest::ScopedEnv config_{"XDG_CONFIG_HOME", dir.file("config")};
};

TEST_F(MergeFormWidget, ButtonsAndKeysReachTheControllerAndResizesLayOut)
{
    std::vector<int> topics;
    // The help callback records each topic asked for, so F1 and the Help button can both be
    // counted.
    qx::TMergeForm form(nullptr, qx::Glossary_Merge_Look(), [&](int topic) { topics.push_back(topic); });
    qx::Merge_dialog merge(form);
    // The form is linked to the controller before anything is shown, so its buttons and keys reach
    // merge. Init_Paths comes before Show_Folder and Fill_Input_List so both use the
    // installation's glossary folder.
    form.Link(&merge);
    merge.Note(qx::kStrMergeNoteStart);
    merge.Init_Paths();
    merge.Show_Folder();
    merge.Fill_Input_List();
    form.show();
    // The form is made the active window so the key clicks below go to its shortcuts.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(texts(form.input_list()), (Strings{"Anatomy", "Billing", "Cardiology"}));
    form.input_list()->item(0)->setSelected(true);
    form.input_list()->item(2)->setSelected(true);
    form.add_button()->click();
    EXPECT_EQ(texts(form.merge_list()), (Strings{dir.file("Anatomy.glo"), dir.file("Cardiology.glo")}));
    keep_picture(&form, "merge_window.png");

    // Row 1 of the merge list is Cardiology; Up moves it to row 0 and keeps it current.
    form.merge_list()->item(1)->setSelected(true);
    form.up_button()->click();
    EXPECT_EQ(texts(form.merge_list()), (Strings{dir.file("Cardiology.glo"), dir.file("Anatomy.glo")}));
    EXPECT_EQ(form.merge_list()->currentRow(), 0);
    // Down puts Cardiology back at row 1, still selected, so Back removes it and the remaining row
    // takes the selection.
    form.down_button()->click();
    form.back_button()->click();  // Cardiology, moved down again
    EXPECT_EQ(texts(form.merge_list()), (Strings{dir.file("Anatomy.glo")}));
    EXPECT_TRUE(form.merge_list()->item(0)->isSelected());

    QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.merge_list());
    QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.input_list());
    // F1 and the Help button each ask for topic 1960, so the callback records it twice.
    QTest::keyClick(&form, Qt::Key_F1);
    form.help_button()->click();
    EXPECT_EQ(topics, (std::vector<int>{1960, 1960}));

    // At 800x500 the merge list and the Up button get the boxes the controller's layout test
    // expects at that client size.
    form.resize(800, 500);
    EXPECT_EQ(form.merge_list()->geometry(), QRect(265, 78, 478, 354));
    EXPECT_EQ(form.up_button()->geometry(), QRect(751, 194, 41, 57));
    EXPECT_EQ(form.status_panel(0)->width(), form.save_button()->x());
    // The widget's minimum size is the controller's minimum client size for the platform's caption
    // height.
    const qx::Box minimum = merge.Minimum_Client_Size(plat::caption_height());
    EXPECT_EQ(form.minimumSize(), QSize(minimum.width, minimum.height));

    // Close ends the dialog as accepted.
    form.close_button()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// A glossary folder deep in a person's home: the status bar shows the start of its path and its last folder
// within the panel at the window's first size and at a screen's width, and the whole path as the panel's hint.
TEST_F(MergeFormWidget, TheStatusBarShowsALongFoldersStartAndEndWithinItsPanel)
{
    // A long folder name with a non-ASCII letter, so the status panel has to shorten it at the
    // window's first size.
    const std::string deep = dir.file("Transcription work for the clinic/Glossaries of every typist/Cardiology ü");
    std::filesystem::create_directories(deep);
    qx::installation().Glossary_Folder = deep;
    qx::TMergeForm form(nullptr, qx::Glossary_Merge_Look(), [](int) {});
    qx::Merge_dialog merge(form);
    form.Link(&merge);
    merge.Init_Paths();
    merge.Show_Folder();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString whole = QString::fromUtf8(("Folder: " + deep + "/").c_str());
    // The first width is the window's opening size; the second is wide enough for the whole path
    // to fit, as the check after the loop expects.
    for (const int width : {form.width(), 1900}) {
        SCOPED_TRACE("the window " + std::to_string(width) + " wide");
        form.resize(width, form.height());
        QLabel* panel = form.status_panel(0);
        const QString shown = panel->text();
        // Whatever is shown must fit inside the panel's content area in the panel's own font.
        EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width()) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith("Folder: ")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("Cardiology ü/"))) << shown.toStdString();
        // The tooltip carries the whole path only when the shown text is shortened; otherwise it
        // is empty.
        EXPECT_EQ(panel->toolTip(), shown == whole ? QString() : whole);
        keep_picture(&form, ("merge_window_long_folder_" + std::to_string(width) + ".png").c_str());
    }
    EXPECT_EQ(form.status_panel(0)->text(), whole) << "a screen's width shows it whole";
}

TEST_F(MergeFormWidget, TheReorderDialogFocusesItsListAndOpensItsHelp)
{
    // The reorder dialog lists the active glossaries, so the pool, the list and the preferences
    // start from defaults here and are reset again at the end.
    qx::reset_open_glossary_pool();
    qx::reset_active_glossary_list();
    qx::reset_preferences();
    qx::preferences().glossary_word_letters = 1;
    // Each glossary is loaded at the position equal to the current count, so the list reads
    // Anatomy, then Billing.
    for (const char* name : {"Anatomy", "Billing"})
        ASSERT_TRUE(qx::Load_Active_Glossary(dir.file(std::string(name) + ".glo"), qx::Active_Glossary_Count(), false));
    {
        // The dialog lives only in this block, so it is gone before the shared state is reset
        // below.
        std::vector<int> topics;
        qx::TReorderListForm form(nullptr, [&](int topic) { topics.push_back(topic); });
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(texts(form.list()), (Strings{dir.file("Anatomy.glo"), dir.file("Billing.glo")}));
        EXPECT_EQ(plat::from_qstring(form.note_label()->text()),
                  "The order of glossaries in the Glossary List can be adjusted with the Up and Down buttons. "
                  "Then press OK.");
        keep_picture(&form, "reorder_dialog.png");
        // Focus starts on OK so that Ctrl+M can be seen to move it to the list.
        form.ok_button()->setFocus();
        QTest::keyClick(&form, Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), form.list());
        form.help_button()->click();
        EXPECT_EQ(topics, std::vector<int>{2510});
        EXPECT_GE(form.minimumWidth(), 425);
    }
    qx::reset_active_glossary_list();
    qx::reset_open_glossary_pool();
    qx::reset_preferences();
}

}  // namespace
