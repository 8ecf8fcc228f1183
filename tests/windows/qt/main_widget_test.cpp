/*
 * Checks the Qt widget behind the main form. It must carry the form's handle, window class and
 * title. Its hidden rich edit must convert rich text to plain text through a message. Closing the
 * widget must go through the form's close query, which refuses while a modal dialog is up and
 * destroys the form once it is over.
 */
#include "windows/qt/main_widget.h"

#include "windows/main_form_fixture.h"
#include "platform/window/qt/widget_window.h"

#include <QWidget>

using MainWidgetTest = MainFormTest;

TEST_F(MainWidgetTest, TheWidgetCarriesTheFormsHandleAndItsCloseGoesThroughTheCloseQuery)
{
    auto& form = create(qx::Make_Main_Widget());
    QWidget* widget = plat::widget_of(form.Handle());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(plat::window_class(form.Handle()), "Quillex");
    EXPECT_EQ(widget->windowTitle(), "Quillex - Untitled");
    form.Show();
    EXPECT_TRUE(widget->isVisible());

    // The hidden rich edit turns rich text into its window text.
    const std::string rtf = "{\\rtf1\\ansi {\\b Dear} Sir\\par}";
    std::string plain;
    // Pointers to the two strings travel in WParam and LParam, and the plain text is written into
    // plain.
    plat::send_message(form.Handle(), qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                       reinterpret_cast<plat::LParam>(&plain));
    EXPECT_EQ(plain.substr(0, 8), "Dear Sir");

    form.ApplicationEventsModalBegin();
    widget->close();
    EXPECT_FALSE(form.Destroyed()) << "a modal dialog is up";
    form.ApplicationEventsModalEnd();
    widget->close();
    EXPECT_TRUE(form.Destroyed());
    EXPECT_FALSE(widget->isVisible());
}
