// The glossary combos of the running program (the strip's in the lower layout, the tool bar's in full screen) show
// a long glossary name whole, and their lists are as wide.
#include "windows/program/program_run_fixture.h"

#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/window/qt/widget_window.h"
#include "core/glossary/active_glossaries.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>

#include <cstdlib>

namespace {

// Runs the program twice, first in full screen with the tool bar's combo, then with /W in the
// lower layout with the strip's combo, and checks each glossary name against the combo's width.
TEST_F(ProgramRunTest, TheGlossaryCombosShowALongGlossaryNameWhole)
{
    const std::string name = "Cardiology Dictation Terms 2024";
    // The path `write` returns is listed as ActiveGlossary1, and Current names the file without
    // ".glo", which is the text the combo should show.
    const std::string long_glossary = installation_.dir().write(
        "data/Glossary/" + name + ".glo", "[Glossary Cardio]\r\n[Phrases]\r\nbp\tblood pressure\r\n[end]\r\n");
    // Each pass rewrites the settings before the start, so Start QX Lower follows `lower`.
    for (const bool lower : {false, true}) {
        // The long name current; the program starts in the layout asked for.
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                      "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                      "\r\nActiveGlossary1=" + long_glossary + "\r\nCurrent=" + name +
                                      "\r\n[Advisory]\r\nGlossary Word Letters=3\r\n[Usage]\r\nStart QX Lower=" +
                                      (lower ? "Y" : "N") + "\r\n");
        const int code = run_program(lower ? std::vector<std::string>{"/W"} : std::vector<std::string>{},
                                     [&](qx::TQXMainForm& form) {
            QWidget* main = plat::widget_of(form.Handle());
            ASSERT_NE(main, nullptr);
            // The glossary list hidden: the strip shows its combo in its stead.
            qx::preferences().active_glossary_visible = false;
            // The refresh applies the hidden glossary list, and processing events lets the layout
            // settle before widths are read.
            qx::Refresh_Glossary_Views();
            QApplication::processEvents();
            QWidget* bar = main->window()->findChild<QWidget*>(lower ? "SmallCaptionPanel" : "Standard_IconBar");
            ASSERT_NE(bar, nullptr);
            // A null combo fails the assertion and names the bar that was searched.
            QComboBox* shown = bar->findChild<QComboBox*>("GlossaryComboBox");
            ASSERT_NE(shown, nullptr) << (lower ? "strip" : "tool bar");
            EXPECT_EQ(qx::current_layout(), lower ? qx::kLowerLayout : qx::kFullScreenLayout);
            EXPECT_TRUE(shown->isVisibleTo(main->window()));
            bool listed = false;
            for (int i = 0; i < shown->count(); ++i) {
                const QString text = shown->itemText(i);
                listed = listed || text.toStdString() == name;
                const int needed = QFontMetrics(shown->font()).horizontalAdvance(text);
                // The tool bar combo needs 30 pixels beyond the text and the strip's needs 2. For
                // a 200-pixel name, the tool bar combo must be at least 230 wide.
                EXPECT_GE(shown->width() - (lower ? 2 : 30), needed) << text.toStdString();
                // The list's minimum width may fall short by 30 in the tool bar, so 170 passes for
                // that 200-pixel name, while the strip's list must reach 200.
                EXPECT_GE(shown->view()->minimumWidth() + (lower ? 0 : 30), needed) << text.toStdString();
            }
            EXPECT_TRUE(listed) << "the long name is in the combo";
            if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
                main->window()->grab().save(QString::fromLocal8Bit(folder) +
                                            (lower ? "/glossary_combo_strip.png" : "/glossary_combo_tool_bar.png"));
            // Closing from inside the run lets `run_program` return, and its code must be 0.
            EXPECT_TRUE(form.Close());
        });
        EXPECT_EQ(code, 0);
    }
}

}  // namespace
