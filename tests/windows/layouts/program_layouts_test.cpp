// The whole program on Qt's offscreen platform, seen as a person sees it: the lower layout's strip with its three
// advisory tables, a click on a word row, the switches to full screen and back.
#include "windows/program/program_run_fixture.h"

#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_link.h"
#include "platform/desktop/simulated_client.h"
#include "platform/window/qt/widget_window.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"
#include "windows/layouts/stations.h"

#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct WordRow {
    char short_form[64];
    char text[256];
};

QWidget* widget(plat::Hwnd hwnd) { return plat::widget_of(hwnd); }

// A picture for a person to look at, when the run is asked for them (QX_SCREENSHOTS names a folder).
void screenshot(QWidget* w, const char* name)
{
    const char* folder = std::getenv("QX_SCREENSHOTS");
    if (w && folder && *folder)
        w->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Each table is shown, inside the main window, in a panel as high as its lines.
void expect_tables_shown(int lines)
{
    const auto& t = qx::advisory_tables();
    for (const qx::Table* table : {static_cast<qx::Table*>(t.words.get()), static_cast<qx::Table*>(t.phrases.get()),
                                   static_cast<qx::Table*>(t.glossaries.get())}) {
        QWidget* w = widget(table->handle);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->window(), widget(qx::engine_services().main_window));
        EXPECT_EQ(w->parentWidget()->height(), qx::Lines_Height(lines));
    }
}

TEST_F(ProgramRunTest, TheStripShowsTheTablesAClickExpandsAndTheLayoutsSwitch)
{
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                  "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                  "\r\nCurrent=General\r\n[Advisory]\r\nGlossary Word Letters=3\r\n"
                                  "Advisory Lines=4\r\n");
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        QWidget* main = widget(form.Handle());
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(qx::Layout_Value(), qx::kLowerLayout);
        qx::TQXMiniForm* mini = qx::Mini_Form();
        ASSERT_NE(mini, nullptr);
        EXPECT_TRUE(widget(mini->Handle())->isVisible());
        EXPECT_FALSE(widget(qx::Maxi_Form()->Handle())->isVisible());
        EXPECT_EQ(main->height(), qx::Station_Height());
        expect_tables_shown(4);

        // A person types into a client: the word table fills.
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());
        type("tha");
        WordRow row{};
        qx::advisory_tables().words->Get_Row(0, &row);
        EXPECT_STREQ(row.text, "thank you");
        screenshot(main, "mini_horizontal");

        // A click on that row expands it into the client.
        QWidget* words = widget(qx::advisory_tables().words->handle);
        const int y = qx::layout_state().metrics.header_height + qx::layout_state().metrics.row_height / 2;
        QTest::mouseClick(words, Qt::LeftButton, {}, QPoint(60, y));
        plat::run_until_idle();
        EXPECT_EQ(client.text(), "thank you ");

        // The maxi picture of the strip switches to full screen; the switch button of the tool bar back.
        QWidget* strip = main->findChild<QWidget*>("SmallCaptionPanel");
        ASSERT_NE(strip, nullptr);
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() - 22, 6));
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
        EXPECT_TRUE(widget(qx::Maxi_Form()->Handle())->isVisible());
        screenshot(main, "maxi_horizontal");
        auto* to_mini = main->findChild<QWidget*>("SwitchToMiniButton");
        ASSERT_NE(to_mini, nullptr);
        QTest::mouseClick(to_mini, Qt::LeftButton);
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kLowerLayout);

        // A double click on the strip, and the switch message.
        QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(300, 6));
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
        plat::post_message(form.Handle(), qx::kMsgSwitchLayout, 0, 0);
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kLowerLayout);

        // Back in the lower layout the program serves the same client, which the person never touched again.
        EXPECT_EQ(qx::Client_Top_Context().window, client.top());
        EXPECT_TRUE(qx::Client_Linked());
        expect_tables_shown(4);
        client.set_text("");
        type("ty;");
        EXPECT_EQ(client.text(), "thank you very much ");

        // Vertical advisories, for the pictures.
        if (std::getenv("QX_SCREENSHOTS")) {
            qx::preferences().advisories_alignment = 3;
            qx::Set_Full_Screen();
            plat::run_until_idle();
            screenshot(main, "maxi_vertical");
            qx::Set_Lower_Layout();
            plat::run_until_idle();
            screenshot(main, "mini_vertical");
        }
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// The strip docked below linked clients as narrow as a terminal and as wide as a screen, and sized by hand to its
// narrowest: the glossary combo, the capitals, spacing and client-configuration pictures and the four buttons each
// stand whole on the strip, right of its title and apart from one another, and a click on the full-screen button
// switches to full screen.
TEST_F(ProgramRunTest, TheStripsPartsStandApartBesideClientsOfEveryWidth)
{
    installation_.dir().write("config/quillex/Quillex.ini",
                              "[Directories]\r\nProgram Directory=" + installation_.data_root() +
                                  "\r\n[Active Glossaries]\r\nActiveGlossary0=" + general_ +
                                  "\r\nCurrent=General\r\n[Spacing]\r\nAuto Capitals=Y\r\nAuto Spaces=Y\r\n"
                                  "[Elements]\r\nGlossary Visible=N\r\n");
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        QWidget* main = widget(form.Handle());
        QWidget* strip = main->findChild<QWidget*>("SmallCaptionPanel");
        ASSERT_NE(strip, nullptr);
        auto expect_apart = [&](int width) {
            ASSERT_TRUE(qx::Client_Linked());
            ASSERT_EQ(strip->width(), width);
            const char* const parts[] = {"GlossaryComboBox", "CapitalizationIndicatorImage", "SpacingIndicatorImage",
                                         "ClientConfigImage", "HelpImage", "MiniImage", "MaxiImage", "CloseImage"};
            const int title_end = 133;  // the icon, the title, the link and docking pictures
            std::vector<std::pair<const char*, QRect>> placed;
            for (const char* name : parts) {
                auto* part = strip->findChild<QWidget*>(name);
                ASSERT_NE(part, nullptr) << name;
                ASSERT_TRUE(part->isVisible()) << name;
                const QRect r = part->geometry();
                EXPECT_TRUE(strip->rect().contains(r)) << name << " reaches past the strip";
                EXPECT_GE(r.left(), title_end) << name << " lies on the title";
                for (const auto& [other, other_rect] : placed)
                    EXPECT_FALSE(r.intersects(other_rect)) << name << " lies on " << other;
                placed.emplace_back(name, r);
            }
            screenshot(main, ("mini_linked_" + std::to_string(width)).c_str());
        };
        // Each client stays until the end, so that the next one is another window. Narrower ones do not dock.
        std::vector<std::unique_ptr<plat::SimulatedClient>> clients;
        for (const int width : {1280, 800, 660, 640, 484, 400}) {
            SCOPED_TRACE("docked below a client " + std::to_string(width) + " wide");
            plat::SimulatedClient::Options narrow;
            narrow.program.rect = plat::Rect{40, 40, 40 + width, 400};
            clients.push_back(std::make_unique<plat::SimulatedClient>(narrow));
            clients.back()->activate();
            plat::run_until_idle();
            expect_apart(width);
        }
        // A client too narrow to dock below by itself: the person docks the strip to it (Ctrl+D).
        plat::SimulatedClient::Options narrowest;
        narrowest.program.rect = plat::Rect{40, 40, 40 + qx::kMinLowerClientWidth + 15, 400};
        clients.push_back(std::make_unique<plat::SimulatedClient>(narrowest));
        clients.back()->activate();
        plat::run_until_idle();
        qx::window_services().toggle_docking();
        plat::run_until_idle();
        expect_apart(qx::kMinLowerClientWidth + 15);
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->findChild<QWidget*>("MaxiImage")->geometry().center());
        plat::run_until_idle();
        EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// In full screen a person drags the splitter between the editor and the advisories: the lists take the whole
// number of lines that fit the new height, and are arranged again at exactly that height.
TEST_F(ProgramRunTest, ASplitterDragSetsTheAdvisoryLineCount)
{
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::move_window(form.Handle(), plat::Rect{0, 0, 900, 700});
        plat::run_until_idle();
        const qx::Stations& st = *qx::stations();
        const qx::TVerStationForm& station = *st.maxi_stacked;
        ASSERT_EQ(station.effective(1), st.hor_adv.get());
        const int lines = qx::Active_Layout().horizontal_lines;
        ASSERT_EQ(plat::window_rect(station.panel(1)).height(), qx::Lines_Height(lines));
        const int row = qx::layout_state().metrics.row_height;

        QWidget* splitter = widget(station.splitter(0));
        ASSERT_NE(splitter, nullptr);
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(50, 1));
        QTest::mouseMove(splitter, QPoint(50, 1 - 2 * row - row / 2));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(50, 1 - 2 * row - row / 2));
        plat::run_until_idle();
        EXPECT_EQ(qx::Active_Layout().horizontal_lines, lines + 2);
        EXPECT_EQ(st.hor_adv->height, qx::Lines_Height(lines + 2));
        EXPECT_EQ(plat::window_rect(station.panel(1)).height(), qx::Lines_Height(lines + 2));
        EXPECT_EQ(qx::advisory_tables().words->last_usable_row, lines + 1);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Keys typed in the client the program serves change nothing of the arrangement.
TEST_F(ProgramRunTest, KeysTypedInOneClientArrangeNothingAgain)
{
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        int arrangements = 0;
        auto& arrange = qx::engine_services().arrange_stations;
        arrange = [&arrangements, real = arrange] {
            ++arrangements;
            real();
        };
        type("we say tha[and more words");
        EXPECT_EQ(client.text(), "we say thank you and more words");
        EXPECT_EQ(arrangements, 0);
        // A line count chosen for this client arranges once.
        qx::Set_Hor_Lines(3);
        qx::Apply_Line_Count_Change();
        plat::run_until_idle();
        EXPECT_EQ(arrangements, 1);
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
