// The glossary viewer on the screen: its keys, its buttons, its menus and its look, and the two dialogs it opens.
// The glossary-store fixture comes before Qt, whose keywords clash with the pool's member names.
#include "core/glossary_fixture.h"

#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/letters.h"
#include "core/tables/table_library.h"
#include "glossary_tools/include_editor.h"
#include "glossary_tools/move_pairs.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/settings/profile.h"
#include "platform/window/window.h"
#include "windows/qt/entry_preview_view.h"
#include "windows/qt/glossary_viewer_view.h"
#include "windows/qt/include_editor_view.h"
#include "windows/qt/move_pairs_view.h"
#include "windows/entry_editor.h"
#include "windows/window_services.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>

namespace {

// Saves a grab of the widget only when QX_SCREENSHOT_DIR is set.
void screenshot(QWidget& w, const char* name)
{
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        w.grab().save(QString(folder) + "/" + name + ".png");
}

class GlossaryViewerView : public qxtest::GlossaryStoreTest {
protected:
    // Builds the clinic glossary: 2 words and 31 phrases, plus an [Include] of extra.glo with one
    // more phrase. That gives the 34 entries, 2 Words and 32 Phrases the status panels show.
    GlossaryViewerView()
    {
        plat::reset_window_system();
        qx::reset_installation();
        // Both ini files are placed in the fixture's directory, so the viewer's settings are
        // written inside the test folder.
        qx::installation().Main_Ini = dir.file("quillex.ini");
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::Build_Letter_Tables();
        qx::reset_window_services();
        qx::reset_entry_editor();
        qx::Viewer_Pair_Clipboard().reset();
        qx::Install_Qt_Glossary_Viewer();
        extra_ = write_lines("extra.glo", {"[Phrases]", "zz\tfrom the included file", "[end]"});
        std::vector<std::string> lines = {"[Glossary Clinic]", "[Words]", "a\tabdomen", "b\tbladder", "[Phrases]"};
        for (int i = 0; i < 30; ++i)
            lines.push_back("p" + std::to_string(100 + i) + "\tphrase number " + std::to_string(i) + " of the clinic");
        lines.push_back("bp\tblood pressure");
        lines.push_back("[Include " + extra_ + "]");
        lines.push_back("[end]");
        path_ = write_lines("clinic.glo", lines);
    }
    ~GlossaryViewerView() override
    {
        // The viewer is closed and the events this posts are processed before the viewer maker,
        // the services and the window system are reset.
        qx::Close_View_Glossary_Form();
        QApplication::processEvents();
        qx::Set_Viewer_Window_Maker(nullptr);
        qx::reset_window_services();
        qx::reset_installation();
        plat::reset_window_system();
    }

    qx::GlossaryViewerWidget& open()
    {
        // Shows path_ in the viewer and returns its widget after pending events are processed. The
        // EXPECT_NE flags a missing widget before it is dereferenced.
        qx::Show_View_Glossary_File(0, path_);
        qx::GlossaryViewerWidget* w = qx::Glossary_Viewer_Widget();
        EXPECT_NE(w, nullptr);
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
    EXPECT_EQ(w.status_panel(0)->text(), "34 entries");
    EXPECT_EQ(w.status_panel(1)->text(), "2 Words");
    EXPECT_EQ(w.status_panel(2)->text(), "32 Phrases");
    EXPECT_EQ(w.form().include_paths.size(), 2u);
    ASSERT_NE(w.form().table().Current_Pair(), nullptr);
    screenshot(w, "glossary_viewer");
    // F6 hides the preview pane.
    QTest::keyClick(&w, Qt::Key_F6);
    QApplication::processEvents();
    EXPECT_FALSE(w.preview()->isVisible());
    screenshot(w, "glossary_viewer_no_preview");
}

}  // namespace
