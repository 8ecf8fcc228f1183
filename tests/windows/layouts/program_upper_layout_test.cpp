// The upper (full-screen) layout as a new user first meets it: the main window fills the work area of its screen
// and the advisory tables show the configured number of lines.
#include "windows/program/program_run_fixture.h"

#include "engine/advisories/advisory_tables.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A new user has no stored place for it: the layout takes the whole work area, and leaving the strip's limits
// behind, its tables show the lines that "Advisory Lines" gives.
TEST_F(ProgramRunTest, TheUpperLayoutFillsTheWorkAreaWithTheConfiguredLines)
{
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                  "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                  "\r\nCurrent=General\r\n[Advisory]\r\nAdvisory Lines=6\r\n");
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        QWidget* main = plat::widget_of(form.Handle());
        EXPECT_NE(main, nullptr);
        qx::Set_Full_Screen();
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
        int width = 0, height = 0;
        qx::Primary_Work_Area_Size(width, height);
        const plat::Rect r = plat::window_rect(form.Handle());
        EXPECT_EQ(r, (plat::Rect{0, 0, width, height}));
        if (main)
            EXPECT_EQ(main->geometry(), QRect(0, 0, width, height));
        const auto& t = qx::advisory_tables();
        for (const qx::Table* table : {static_cast<qx::Table*>(t.words.get()), static_cast<qx::Table*>(t.phrases.get()),
                                       static_cast<qx::Table*>(t.glossaries.get())}) {
            QWidget* w = plat::widget_of(table->handle);
            EXPECT_TRUE(w && w->isVisible());
            if (w)
                EXPECT_EQ(w->parentWidget()->height(), qx::Lines_Height(6));
        }
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
