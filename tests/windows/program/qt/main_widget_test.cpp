// The main window on the screen: its handle and hidden rich edit, the close button, the window system's
// minimise and restore, the layout's size limits and the shortcuts reach the form.
#include "windows/program/qt/main_widget.h"

#include "engine/client/message_api.h"
#include "platform/window/qt/widget_window.h"
#include "windows/program/main_form_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>
#include <QWindow>

#include <stdexcept>

class MainWidgetTest : public MainFormTest {
protected:
    // Shows the form with the lower layout at start and the tips off, then clears calls_ so tests
    // see only the calls their own actions cause; returns the form's widget, or null if there is
    // none.
    QWidget* shown()
    {
        auto& form = create(qx::Make_Main_Widget());
        qx::preferences().start_qx_lower = true;
        qx::preferences().tips_du_jour = false;
        form.Show();
        pump();
        record_services();
        // The layouts change the layout value alone.
        calls_.clear();
        QWidget* widget = plat::widget_of(form.Handle());
        // Activation is tried only if a widget exists; the shortcut tests skip when the platform
        // cannot activate it.
        if (widget) {
            widget->activateWindow();
            QApplication::processEvents();
        }
        return widget;
    }

    // The window system changes the window's state: the widget follows, then the window system's report arrives.
    static void by_window_system(QWidget* widget, Qt::WindowStates state)
    {
        // Sets the state first, then delivers a state-change event that carries the old state and
        // is marked spontaneous, so it looks like it came from the window system and not from the
        // program.
        const Qt::WindowStates old = widget->windowState();
        widget->setWindowState(state);
        QWindowStateChangeEvent report(old);
        QSpontaneKeyEvent::setSpontaneous(&report);
        QApplication::instance()->notify(widget, &report);
        // Runs queued events so anything the widget posted in reply is done before the test
        // checks.
        QApplication::processEvents();
    }
};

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
    // Both pointers refer to locals of this test, so the message has to be handled before this
    // call returns.
    plat::send_message(form.Handle(), qx::kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&rtf),
                       reinterpret_cast<plat::LParam>(&plain));
    // Only the first eight characters are compared, so whatever the rich edit adds after the text
    // does not matter.
    EXPECT_EQ(plain.substr(0, 8), "Dear Sir");

    // Between ModalBegin and ModalEnd the close query refuses the close; once ModalEnd is called,
    // the next close destroys the form.
    form.ApplicationEventsModalBegin();
    widget->close();
    EXPECT_FALSE(form.Destroyed()) << "a modal dialog is up";
    form.ApplicationEventsModalEnd();
    widget->close();
    EXPECT_TRUE(form.Destroyed());
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(MainWidgetTest, MinimiseAndRestoreByTheWindowSystemReachTheFormAndTheHandle)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    auto& s = qx::window_services();
    s.viewer_exists = [] { return true; };
    s.hide_viewer = [this] { calls_.push_back("hide viewer"); };
    s.show_viewer = [this] { calls_.push_back("show viewer"); };
    s.place_layout_form = {};
    by_window_system(widget, Qt::WindowMinimized);
    EXPECT_TRUE(plat::is_iconic(handle())) << "everybody asks the handle whether the program is minimised";
    EXPECT_TRUE(qx::main_window_minimized());
    by_window_system(widget, Qt::WindowNoState);
    EXPECT_FALSE(plat::is_iconic(handle()));
    EXPECT_EQ(calls_, (Calls{"hide viewer", "show viewer"}));
    calls_.clear();
    // A maximise arranges the stations first; leaving it counts as a restore and shows the viewer.
    by_window_system(widget, Qt::WindowMaximized);
    EXPECT_EQ(calls_.front(), "arrange stations");
    calls_.clear();
    by_window_system(widget, Qt::WindowNoState);
    EXPECT_EQ(calls_, Calls{"show viewer"}) << "back from maximised is a restore";
}

TEST_F(MainWidgetTest, TheProgramsOwnRestoreLeavesAMinimisedClientAlone)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    const auto client = client_in_front();
    ASSERT_TRUE(qx::Client_Linked());
    // The client is minimised before the program, so the restore below must leave the client
    // iconic while the program comes back.
    plat::show_window(client.top, plat::SW_MINIMIZE);
    by_window_system(widget, Qt::WindowMinimized);
    // The output's restore: the program comes back, the focus goes back only to a client that is not minimised.
    qx::Restore_With_Viewer();
    QApplication::processEvents();
    EXPECT_FALSE(plat::is_iconic(handle()));
    EXPECT_TRUE(plat::is_iconic(client.top));
}

TEST_F(MainWidgetTest, TheWindowSystemsMoveEndsInAnEndOfASizeMoveThatSavesThePlace)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    qx::window_services().save_layout_rect = [this](int layout, int left, int top, int width, int height) {
        calls_.push_back("save " + std::to_string(layout) + " " + std::to_string(left) + "," + std::to_string(top) +
                         " " + std::to_string(width) + "x" + std::to_string(height));
    };
    // The timer is found by its object name; it is active only after a move the window system
    // reports.
    auto* settle = widget->findChild<QTimer*>("sizeMoveSettle");
    ASSERT_NE(settle, nullptr);
    const QPoint old = widget->pos();
    widget->move(120, 80);
    QApplication::processEvents();
    EXPECT_FALSE(settle->isActive()) << "the program's own move is no size move";

    // The window system reports the user's move; once the frame is still its end is reported.
    QMoveEvent moved(QPoint(120, 80), old);
    QSpontaneKeyEvent::setSpontaneous(&moved);
    QApplication::instance()->notify(widget, &moved);
    ASSERT_TRUE(settle->isActive());
    // Stopped and then fired by hand, so the test does not wait out its interval.
    settle->stop();
    calls_.clear();
    QMetaObject::invokeMethod(settle, "timeout");
    const QRect r = widget->geometry();  // where the window system put the frame
    // The saved record uses layout -1 and the frame geometry the window system gave the widget.
    EXPECT_EQ(calls_, Calls{"save -1 " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
                            std::to_string(r.width()) + "x" + std::to_string(r.height())});
}

TEST_F(MainWidgetTest, TheLayoutsLimitsBoundTheFrame)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    auto& s = qx::window_services();
    // Only the lower layout gets limits; an empty SizeLimits removes every bound, and the zero
    // fields here leave the height unbounded, which shows as QWIDGETSIZE_MAX.
    s.layout_limits = [](int layout) {
        return layout == qx::kLowerLayout ? qx::SizeLimits{300, 900, 0, 0} : qx::SizeLimits{};
    };
    qx::Set_Lower_Layout();
    EXPECT_EQ(widget->minimumWidth(), 300);
    EXPECT_EQ(widget->maximumWidth(), 900);
    EXPECT_EQ(widget->maximumHeight(), QWIDGETSIZE_MAX);
    qx::Set_Full_Screen();
    EXPECT_EQ(widget->minimumWidth(), 0);
    EXPECT_EQ(widget->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST_F(MainWidgetTest, WithVerticalAdvisoriesInTheLowerLayoutOnlyTheWidthCanBeDragged)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    qx::Set_Lower_Layout();
    // Horizontal advisories: the height runs from one to twenty advisory lines.
    EXPECT_EQ(widget->minimumHeight(), qx::Layout_Min_Height(qx::kLowerLayout));
    EXPECT_EQ(widget->maximumHeight(), qx::Layout_Max_Height(qx::kLowerLayout));
    EXPECT_LT(widget->minimumHeight(), widget->maximumHeight());
    // The client brought to the front keeps its advisories left of its lists; the arrangement resizes.
    qx::preferences().advisories_alignment = 3;
    client_in_front();
    // Once the client is in front, the height is fixed at Station_Height: minimum and maximum both
    // equal it, so the resize to 300 is held back.
    const int height = widget->height();
    EXPECT_EQ(height, qx::Station_Height());
    widget->resize(widget->width(), 300);
    EXPECT_EQ(widget->height(), height);
    EXPECT_EQ(widget->minimumHeight(), height);
    EXPECT_EQ(widget->maximumHeight(), height);
    EXPECT_EQ(widget->maximumWidth(), qx::Layout_Max_Width(qx::kLowerLayout));
    // Full screen brings back that layout's own height range.
    qx::Set_Full_Screen();
    EXPECT_EQ(widget->minimumHeight(), qx::Layout_Min_Height(qx::kFullScreenLayout));
    EXPECT_EQ(widget->maximumHeight(), qx::Layout_Max_Height(qx::kFullScreenLayout));
}

TEST_F(MainWidgetTest, ShortcutsRunTheirActions)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    if (QApplication::activeWindow() != widget)
        GTEST_SKIP() << "this platform cannot activate a window";
    // Three shortcuts make five calls; only calls 0, 2 and 4 are checked: docking, a glossary menu
    // call with an argument after it, and client config.
    QTest::keyClick(widget, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(widget, Qt::Key_Period, Qt::ControlModifier);
    ASSERT_EQ(calls_.size(), 5u);
    EXPECT_EQ(calls_[0], "docking");
    EXPECT_EQ(calls_[2].rfind("glossary menu ", 0), 0u);
    EXPECT_EQ(calls_[4], "client config");
}

TEST_F(MainWidgetTest, AnExceptionInAShortcutIsShownAndTheProgramGoesOn)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    if (QApplication::activeWindow() != widget)
        GTEST_SKIP() << "this platform cannot activate a window";
    // The thrown what() becomes the only box text, and the form stays active afterwards.
    qx::window_services().toggle_linking = [] { throw std::runtime_error("No client to link"); };
    QTest::keyClick(widget, Qt::Key_L, Qt::ControlModifier);
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No client to link");
    EXPECT_TRUE(qx::main_form()->Active());
}

TEST_F(MainWidgetTest, AFailureInTheMiddleOfTheCloseReachesTheProgramsLastChanceHandler)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    std::vector<std::string> last_chance;
    // Installed only for the close and removed after it, so later tests do not report into this
    // local.
    plat::set_exception_handler([&](const std::string& what) { last_chance.push_back(what); });
    qx::window_services().save_productivity_history = [] { throw std::runtime_error("disk full"); };
    widget->close();
    plat::set_exception_handler(nullptr);
    EXPECT_EQ(last_chance, std::vector<std::string>{"disk full"});
    // The shutdown handler still runs exactly once, and no box is shown, even though the close
    // threw.
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "shutdown handler"), 1);
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

// A glossary command that the message API passes on while one of the program's dialogs is up brings that dialog
// to the front and does nothing else.
TEST_F(MainWidgetTest, ARequestUnderAModalDialogBringsTheDialogForward)
{
    shown();
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    int raised = 0;
    // Counts z-order changes of the dialog; returning false lets every event still reach the
    // dialog.
    struct ZOrderWatch : QObject {
        int* count;
        explicit ZOrderWatch(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::ZOrderChange)
                ++*count;
            return false;
        }
    } watch(&raised);
    dialog.installEventFilter(&watch);
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(qx::Modal_Flag());
    // Reset after showing, which may itself change the order, so only the raise caused by the
    // request is counted.
    raised = 0;
    qx::API_Server_Message(qx::kApiCloseGlossary, 0, 0);
    EXPECT_EQ(raised, 1);
    dialog.hide();
    QApplication::processEvents();
    // The modal flag follows the dialog: it is set while the dialog is shown and cleared once it
    // is hidden.
    EXPECT_FALSE(qx::Modal_Flag());
}

// The message API's topmost requests reach the window on the screen, in the lower layout only for topmost.
TEST_F(MainWidgetTest, TopmostRequestsReachTheWindowOnTheScreen)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->windowHandle(), nullptr);
    const auto on_top = [widget] { return (widget->windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0; };
    // TopMost sets both the window flag and the handle's topmost style; NonTop clears both.
    qx::API_Server_Message(qx::kApiTopMost, 0, 0);
    EXPECT_TRUE(on_top());
    EXPECT_NE(plat::window_ex_style(handle()) & plat::WS_EX_TOPMOST, 0u);
    EXPECT_TRUE(widget->isVisible());
    qx::API_Server_Message(qx::kApiNonTop, 0, 0);
    EXPECT_FALSE(on_top());
    EXPECT_EQ(plat::window_ex_style(handle()) & plat::WS_EX_TOPMOST, 0u);
    qx::Set_Full_Screen();
    qx::API_Server_Message(qx::kApiTopMost, 0, 0);
    EXPECT_FALSE(on_top()) << "never on top in full screen";
}

// A main window kept on top never covers the program's own modal dialogs: they are lifted to its layer.
TEST_F(MainWidgetTest, AModalDialogStandsAboveTheMainWindowKeptOnTop)
{
    QWidget* widget = shown();
    ASSERT_NE(widget, nullptr);
    const auto on_top = [](const QWidget& w) {
        return w.windowHandle() && (w.windowHandle()->flags() & Qt::WindowStaysOnTopHint) != 0;
    };
    // In both states the modal dialog takes the main window's layer, while the dialog that is not
    // modal stays ordinary.
    for (const bool top : {true, false}) {
        SCOPED_TRACE(top ? "kept on top" : "ordinary");
        qx::API_Server_Message(top ? qx::kApiTopMost : qx::kApiNonTop, 0, 0);
        ASSERT_EQ(on_top(*widget), top);
        // Both dialogs belong to the widget and are destroyed at the end of each pass, so the
        // second pass starts with none.
        QDialog options(widget);
        options.setWindowTitle(QStringLiteral("Options"));
        options.setWindowModality(Qt::ApplicationModal);
        options.show();
        QApplication::processEvents();
        EXPECT_EQ(on_top(options), top);
        QDialog plain(widget);  // a window that is not modal keeps its own layer
        plain.show();
        QApplication::processEvents();
        EXPECT_FALSE(on_top(plain));
        plain.hide();
        options.hide();
        QApplication::processEvents();
    }
}
