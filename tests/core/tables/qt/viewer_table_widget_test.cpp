/*
 * Runs the viewer table and the panel table through real Qt widgets, with the scroll bar and the
 * mouse driving the list. The fixture builds the letter tables, loads the table library, installs
 * the Qt viewer panel and panel makers, then registers and shows a 560 by 360 host window that
 * owns each table. TearDown unsets both makers before it destroys the host and resets the window
 * system. Screenshots are written only when QX_SCREENSHOT_DIR is set, so a normal run leaves no
 * files.
 */
#include "core/glossary/glossary_fixture.h"
#include "core/text/letters.h"
#include "core/tables/qt/panel_widget.h"
#include "core/tables/qt/viewer_panel.h"
#include "core/tables/list_tables.h"
#include "core/tables/panel.h"
#include "core/tables/table_library.h"
#include "core/tables/viewer_table.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"

#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace {

void screenshot(QWidget& widget, const char* name)
{
    // Without the variable nothing is saved; with it the image goes to that folder under the given
    // name plus ".png".
    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
}

class ViewerTableWidget : public qxtest::GlossaryStoreTest {
protected:
    void SetUp() override
    {
        plat::reset_window_system();
        qx::Build_Letter_Tables();
        ASSERT_TRUE(qx::load_table_library(0));
        qx::Install_Qt_Viewer_Panels();
        qx::Install_Qt_Panels();
        host_ = std::make_unique<QWidget>();
        host_->resize(560, 360);
        owner_ = plat::register_widget(host_.get(), "TViewerForm",
                                       [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
                                           return plat::LResult{0};
                                       });
        host_->show();
    }
    void TearDown() override
    {
        // The makers installed in SetUp are unset before the host goes away.
        qx::Set_Viewer_Panel_Maker(nullptr);
        qx::Set_Panel_Maker(nullptr);
        host_.reset();
        plat::reset_window_system();
    }

    std::string glossary_file()
    {
        // The glossary holds two words and forty phrases, p100 to p139. The include line comes
        // after them, so the two phrases of extra.glo come last, which makes 44 entries.
        std::vector<std::string> lines = {"[Glossary Clinic]", "[Words]", "a\tabdomen", "b\tbladder", "[Phrases]"};
        for (int i = 0; i < 40; ++i)
            lines.push_back("p" + std::to_string(100 + i) + "\tphrase number " + std::to_string(i) +
                            " of the clinic glossary");
        lines.push_back("[Include " + dir.file("extra.glo") + "]");
        // The included file is written before the glossary that names it; write_lines returns the
        // path of the written file, and that path is what this method returns.
        write_lines("extra.glo", {"[Phrases]", "zz\tfrom the included file", "zy\tanother included phrase"});
        return write_lines("clinic.glo", lines);
    }

    std::unique_ptr<QWidget> host_;
    plat::Hwnd owner_ = 0;
};

TEST_F(ViewerTableWidget, TheScrollBarAndClicksDriveTheList)
{
    qx::glossaryT* glossary = qx::Acquire_Glossary(glossary_file(), qx::kGeneralGlossary);
    ASSERT_NE(glossary, nullptr);
    std::vector<std::string> highlighted;
    {
        // The viewer lives in this block so it is destroyed before the glossary is released below.
        qx::viewerTableT viewer(owner_);
        viewer.OnHighlightPair = [&](const qx::pairT* p) { highlighted.push_back(p ? p->short_form : "-"); };
        viewer.Set_Glossary(glossary);
        viewer.Set_Size(540, 300);
        QScrollBar* bar = qx::Viewer_Scroll_Bar(viewer.Panel());
        ASSERT_NE(bar, nullptr);
        QWidget* panel = plat::widget_of(viewer.Panel());
        ASSERT_NE(panel, nullptr);
        // The panel's height is the visible rows times the row height, plus the header, plus 4
        // pixels.
        EXPECT_EQ(panel->height(), viewer.Visible_Rows() * viewer.Row_Height() + viewer.Header_Height() + 4);
        EXPECT_EQ(bar->width(), 15);
        // The maximum is the last top index, so dragging the bar to its end shows the last page
        // and no blank rows.
        EXPECT_EQ(bar->maximum(), viewer.Total() - viewer.Visible_Rows());
        EXPECT_EQ(bar->pageStep(), viewer.Visible_Rows());

        // Each scroll bar action has to reach the viewer's top index and come back as the bar's
        // value: one step moves by 1, one page by the visible row count.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(viewer.Top_Index(), 1);
        EXPECT_EQ(bar->value(), 1);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(viewer.Top_Index(), 1 + viewer.Visible_Rows());
        EXPECT_EQ(bar->value(), viewer.Top_Index());
        // The slider is held down, moved and released, as in a drag of the thumb; the top index
        // follows once the slider is let go.
        bar->setSliderDown(true);
        bar->setSliderPosition(7);  // a drag of the thumb
        bar->setSliderDown(false);
        EXPECT_EQ(viewer.Top_Index(), 7);
        // Going to the maximum also moves the current entry to the last one, not only the top row.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(viewer.Current_Index(), viewer.Total() - 1);
        EXPECT_EQ(bar->value(), bar->maximum());

        QWidget* table = plat::widget_of(viewer.Control().handle);
        ASSERT_NE(table, nullptr);
        viewer.Go_First();
        highlighted.clear();
        // y lies halfway down row 2 under the header. After Go_First the list shows a, b, p100, so
        // the click lands on p100 at index 2.
        const int y = viewer.Header_Height() + 2 * viewer.Row_Height() + viewer.Row_Height() / 2;
        QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(30, y));
        // The click fires exactly one highlight event, and it carries that row's entry.
        EXPECT_EQ(highlighted, std::vector<std::string>{"p100"});
        EXPECT_EQ(viewer.Current_Index(), 2);
        EXPECT_EQ(viewer.Control().Highlighted_Row(), 2);
        screenshot(*host_, "viewer_table");
    }
    qx::Release_Glossary(glossary);
}

TEST_F(ViewerTableWidget, APanelTableShowsItsEntries)
{
    // The table comes back as an owning pointer; the Omni calls take the raw pointer.
    auto table = qx::Create_Move_Table(owner_);
    qx::Omni_Resize(table.get(), 540, 240);
    const char* entries[][2] = {{"awa", "as well as"}, {"awp", "at which point"}, {"pt", "patient"},
                                {"hx", "history of"}};
    int n = 0;
    // The four entries go into rows 0 to 3 in order.
    for (auto& e : entries)
        qx::Omni_Add_Entry(table.get(), n++, e[0], e[1]);
    qx::Omni_Select(table.get(), 1);
    qx::Omni_Mark_Row(table.get(), 3);
    QWidget* panel = plat::widget_of(table->panel);
    ASSERT_NE(panel, nullptr);
    // The panel takes exactly the size given to Omni_Resize.
    EXPECT_EQ(panel->size(), QSize(540, 240));
    screenshot(*host_, "panel_table");
}

}  // namespace
