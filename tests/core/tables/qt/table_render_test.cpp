/*
 * Renders a table inside a Qt host widget and checks the result as pixels and as scroll bar state.
 * The first test grabs the host as an image and counts pixels of each colour in the first two row
 * rectangles, before and after the highlight moves. The second test checks that the scroll bar
 * appears only on request, that its range is the row count less the rows shown, and that its value
 * and the table's top row follow each other both ways. Each test resets the window system at its
 * start and end, so no window handle carries over between tests.
 */
#include "core/tables/table.h"
#include "core/tables/table_library.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"

#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

using namespace plat;

namespace {

// Converts a ColorRef to QRgb one channel at a time, so it can be compared with grabbed pixels.
QRgb rgb_of(ColorRef c) { return qRgb(int(red_of(c)), int(green_of(c)), int(blue_of(c))); }

// Counts the pixels of one colour inside a rectangle of the image.
int count(const QImage& image, const QRect& area, ColorRef colour)
{
    // Both colours are masked to their low 24 bits so the alpha byte of the grabbed pixel never
    // decides the match; QRect's bottom() and right() are inclusive, so every pixel of the
    // rectangle is counted exactly once.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb_of(colour) & 0xFFFFFF);
    return n;
}

TEST(TableRender, HighlightedRowIsDrawnInTheHighlightColours)
{
    reset_window_system();
    ASSERT_TRUE(qx::load_table_library(0));
    QWidget host;
    host.resize(300, 200);
    // The host becomes a window the table can be parented to; its window procedure answers 0 to
    // every message.
    Hwnd parent = register_widget(&host, "Host", [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });

    qx::Table table;
    table.Create(parent, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(table.handle, 0u);
    auto* view = static_cast<QWidget*>(window_native(table.handle));
    // The table gets its own native widget, and that widget is a child of the host.
    ASSERT_NE(view, nullptr) << "a table on a widget gets a widget of its own";
    EXPECT_EQ(view->parentWidget(), &host);

    table.Set_Column_Count(1);
    table.Define_Sized_Column(0, "Phrases", 140, 24);
    table.Set_Row_Height(20);
    table.Set_Header_Height(20);
    const qx::ColorRecord plain{0xE0FFFF, 0x000000, 0x600000, 0xFFFFFF};
    table.Set_Table_Colors(plain);
    char record[24] = "at which point";
    table.Append_Rows(3, record);
    table.Highlight_Row(1);
    table.Show();

    QImage image = host.grab().toImage();
    // Column 0 is 140 dialog units wide, so its pixel width is 140 times the horizontal base unit
    // divided by 4. The header takes y 0 to 19, so row 0 spans y 20 to 39 and row 1 spans y 40 to
    // 59.
    const int left = 0, width = 140 * dialog_base_unit_x() / 4;
    QRect row0(left, 20, width, 20), row1(left, 40, width, 20);
    int area = row1.width() * row1.height();
    // More than half the row must be highlight background; the text pixels drawn over it account
    // for the rest.
    EXPECT_GT(count(image, row1, plain.highlight_background), area / 2) << "highlighted background";
    EXPECT_GT(count(image, row1, plain.highlight_text), 0) << "highlighted text";
    EXPECT_EQ(count(image, row1, plain.background), 0);
    EXPECT_GT(count(image, row0, plain.background), area / 2) << "an ordinary row keeps the table colours";
    EXPECT_EQ(count(image, row0, plain.highlight_background), 0);

    // The highlight moves: the old row goes back to the table colours.
    table.Highlight_Row(2);
    // The host is grabbed again after the highlight moves, so the row 1 check sees the repainted
    // row.
    image = host.grab().toImage();
    EXPECT_EQ(count(image, row1, plain.highlight_background), 0);
    reset_window_system();
}

TEST(TableRender, ScrollBarFollowsTheOptionAndMovesTheTopRow)
{
    reset_window_system();
    ASSERT_TRUE(qx::load_table_library(0));
    QWidget host;
    host.resize(200, 100);
    Hwnd parent = register_widget(&host, "Host", [](Hwnd, MessageId, WParam, LParam) -> LResult { return 0; });
    qx::Table table;
    table.Create(parent, WS_CHILD | WS_VISIBLE);
    table.Set_Column_Count(1);
    table.Define_Text_Column(0, "Key", 10);
    table.Set_Row_Height(20);
    table.Set_Header_Height(20);
    // A null record appends 29 blank rows.
    table.Append_Rows(29, nullptr);
    auto* view = static_cast<QWidget*>(window_native(table.handle));
    auto* bar = view->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    table.Show_Vertical_Scroll_Bar();
    EXPECT_FALSE(bar->isHidden());
    // The host is 100 pixels tall: with a 20 pixel header and 20 pixel rows, (100 - 20) / 20 = 4
    // rows show, so the last top row is 29 - 4 = 25.
    EXPECT_EQ(bar->maximum(), 29 - 4) << "four rows show under the header";
    bar->setValue(7);
    EXPECT_EQ(table.Top_Row(), 7);
    // Moving the top row in code has to move the scroll bar too, the reverse of the setValue check
    // above.
    table.Set_Top_Row(2);
    EXPECT_EQ(bar->value(), 2);
    reset_window_system();
}

}  // namespace
