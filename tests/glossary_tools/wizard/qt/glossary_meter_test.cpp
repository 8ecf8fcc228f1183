/*
 * Runs the meter's API against the real Qt view. The factory in SetUp builds a GlossaryMeterView
 * and keeps a guarded pointer to its form, plus whether the form was embedded in the wizard. One
 * test opens the meter over a wizard window and checks that the form sits as a child to the right
 * of the wizard's column, shows its texts and bar, and is deleted after a Cancel click. The other
 * opens it over the main window and checks the floating enrich look, centred on that window.
 */
#include "glossary_tools/wizard/qt/glossary_meter.h"

#include "core/program_services.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace qx;

namespace {

class GlossaryMeterWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_meter();
        reset_program_services();
        plat::reset_window_system();
        // The view is built by the real Qt class, and the form pointer and embedding flag are
        // captured when the meter asks for its view.
        Set_Meter_View_Factory([this](plat::Hwnd owner, std::function<void()> cancel) {
            auto view = std::make_unique<GlossaryMeterView>(owner, std::move(cancel));
            form = view->form();
            in_wizard = view->in_wizard();
            return view;
        });
    }
    void TearDown() override { reset_meter(); }

    // A window with a registered handle, as the wizard and the main window have.
    plat::Hwnd owner_window(QWidget& widget, const char* class_name)
    {
        widget.resize(640, 260);
        widget.show();
        // The handler ignores every message; registering only gives the widget a handle the meter
        // can take as its owner.
        return plat::register_widget(&widget, class_name, [](plat::Hwnd, plat::MessageId, plat::WParam,
                                                             plat::LParam) { return plat::LResult{0}; });
    }

    // Screenshots for a person to look at, written only when asked for.
    static void keep_picture(QWidget* widget, const char* name)
    {
        // Pictures are saved only when QX_SCREENSHOT_DIR is set, so normal runs write nothing.
        if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
            widget->grab().save(QString::fromUtf8(dir) + "/" + name);
    }

    // QPointer turns null when the form is deleted, which lets a test observe the deletion after
    // Cancel.
    QPointer<TGlossary_Meter> form;
    bool in_wizard = false;
};

}  // namespace

TEST_F(GlossaryMeterWidget, InsideTheWizardCancelClosesTheMeter)
{
    QWidget wizard;
    const plat::Hwnd hwnd = owner_window(wizard, "TThe_MultiFile_Form");
    Set_Wizard_Column(8, 120);
    ASSERT_TRUE(Meter_Open(hwnd, "Compiling Glossary for Minutes.txt", 20));
    Meter_Phase_Res(1000, 403);
    ASSERT_TRUE(Meter_Step(500));
    ASSERT_TRUE(form);
    EXPECT_TRUE(in_wizard);
    EXPECT_EQ(form->parentWidget(), &wizard);
    EXPECT_TRUE(form->isVisible());
    // The form's x is the column's left 8 plus its width 120 plus the margin for the current
    // screen width. Step 500 of 1000 shows 50 % on both the line and the bar.
    EXPECT_EQ(form->x(), 8 + 120 + Wizard_Margin(Screen_Width()));
    EXPECT_EQ(form->y(), 3);
    EXPECT_EQ(form->caption_line()->text(), "Compiling Glossary for Minutes.txt");
    EXPECT_EQ(form->message_line()->text(), "1: Scanning Input ...");
    EXPECT_EQ(form->percent_line()->text(), "50% complete ");
    EXPECT_EQ(form->meter_line()->value(), 50);
    keep_picture(&wizard, "meter_in_wizard.png");

    QTest::mouseClick(form->cancel_button(), Qt::LeftButton);
    EXPECT_FALSE(Meter_Is_Open());
    EXPECT_FALSE(Meter_Step(600)) << "expected the step after Cancel to answer false";
    // Deletion of the form is deferred, so pending DeferredDelete events are delivered before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form) << "the form goes once its click is over";
}

TEST_F(GlossaryMeterWidget, EnrichLookFloatsCentredOverTheMainWindow)
{
    QWidget main_window;
    const plat::Hwnd hwnd = owner_window(main_window, "TQXMainForm");
    main_window.move(100, 100);
    // With this handle as the main window, the form opens as its own window instead of being
    // embedded, and a step of 30 out of 100 shows 30 on the bar.
    program_services().main_window = hwnd;
    ASSERT_TRUE(Meter_Open(hwnd, "Enriching Glossary", 20));
    Meter_Phase(100, "Getting Words", "Compiling for Enrich");
    ASSERT_TRUE(Meter_Step(30));
    ASSERT_TRUE(form);
    EXPECT_FALSE(in_wizard);
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowTitle(), "Compiling for Enrich");
    EXPECT_FALSE(form->caption_line()->isVisible());
    EXPECT_FALSE(form->phase_label()->isVisible());
    EXPECT_EQ(form->message_line()->text(), "Getting Words");
    EXPECT_EQ(form->meter_line()->value(), 30);
    const QPoint centre = main_window.frameGeometry().center();
    EXPECT_LE(std::abs(form->frameGeometry().center().x() - centre.x()), 2);
    EXPECT_LE(std::abs(form->frameGeometry().center().y() - centre.y()), 2);
    keep_picture(form, "meter_enrich.png");
    Meter_Close();
    EXPECT_FALSE(form->isVisible());
}
