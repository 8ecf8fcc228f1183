/*
 * Tests Ask_Condense_Mode in two ways: through a real CondenseSettingsDialog installed as its
 * backend, and through scripted answers. answer_with installs a callback; each later
 * Ask_Condense_Mode call runs it, building and showing the dialog, recording the hint pauses, and
 * handing the dialog to the test's action. The test then checks the returned flag and mode, and
 * that the hint pauses set here differ while the dialog is open and come back afterwards.
 */
#include "importer/workshop/qt/condense_settings_dialog.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/dialogs/hint_pauses.h"
#include "platform/qt/ansi_text.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <functional>

namespace qxtest {
namespace {

using namespace qx::imp;

class CondenseSettingsDialogTest : public WorkshopTest {
protected:
    // Known pauses are set so the values seen while the dialog is open can be told apart from
    // these.
    CondenseSettingsDialogTest() { plat::set_hint_pauses({500, 2500}); }
    // The backend is cleared so no later test runs this fixture's callback.
    ~CondenseSettingsDialogTest() override { set_condense_settings_backend(nullptr); }

    // Shows the dialog as Ask_Condense_Mode would and lets `act` work on it.
    void answer_with(std::function<void(CondenseSettingsDialog&)> act)
    {
        // The callback captures the action by value and is called only when Ask_Condense_Mode
        // runs.
        set_condense_settings_backend([act, this](CondenseSettings& settings) {
            CondenseSettingsDialog dialog(settings, nullptr);
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            // Read while the dialog is open, because after it closes the pauses are back to 500
            // and 2500.
            pauses_while_open = plat::hint_pauses();
            // QX_SCREENSHOT_DIR keeps a picture of the dialog for a person to look at.
            if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
                dialog.grab().save(QString::fromLocal8Bit(folder) + "/condense_settings.png");
            act(dialog);
        });
    }

    plat::HintPauses pauses_while_open;
};

// A click on the button's indicator, as a person would make it (the button is wider than its text).
void click_radio(QRadioButton* button)
{
    // The point 8 pixels from the left at half height lands on the indicator.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}

TEST_F(CondenseSettingsDialogTest, TheCheckedButtonGivesTheMode)
{
    for (int button : {0, 1, 2}) {
        answer_with([button](CondenseSettingsDialog& dialog) {
            EXPECT_TRUE(dialog.button(0)->isChecked()) << "the first way is checked at start";
            EXPECT_EQ(dialog.windowTitle(), "How to Condense");
            click_radio(dialog.button(button));
            QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
        });
        int mode = -1;
        EXPECT_TRUE(Ask_Condense_Mode(mode));
        EXPECT_EQ(mode, button);
    }
    // While open, the pauses read 1000 and 5000, double the 500 and 2500 set by the fixture.
    EXPECT_EQ(pauses_while_open.pause_ms, 1000);
    EXPECT_EQ(pauses_while_open.hide_pause_ms, 5000);
    EXPECT_EQ(plat::hint_pauses().pause_ms, 500);
    EXPECT_EQ(plat::hint_pauses().hide_pause_ms, 2500);
}

TEST_F(CondenseSettingsDialogTest, ClosingIsCancelAndEnterIsOk)
{
    answer_with([](CondenseSettingsDialog& dialog) {
        click_radio(dialog.button(2));
        // Closing counts as cancel, so the 7 in mode must survive.
        dialog.close();
    });
    int mode = 7;
    EXPECT_FALSE(Ask_Condense_Mode(mode));
    EXPECT_EQ(mode, 7);

    // Return accepts the dialog with the first button, checked at start, giving mode 0.
    answer_with([](CondenseSettingsDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); });
    EXPECT_TRUE(Ask_Condense_Mode(mode));
    EXPECT_EQ(mode, 0);
}

TEST_F(CondenseSettingsDialogTest, AHintShownIsWrittenIntoTheLabel)
{
    std::string label_before;
    std::string label_after;
    QString shown;
    answer_with([&](CondenseSettingsDialog& dialog) {
        label_before = plat::from_qstring(dialog.hint_label()->text());
        QEvent enter(QEvent::Enter);
        // An Enter event on button 1 stands for the pointer moving over it, which puts its hint
        // into the label.
        QCoreApplication::sendEvent(dialog.button(1), &enter);
        shown = dialog.hint_label()->text();
        dialog.close();
    });
    int mode = 0;
    // Only the label is checked here, so the result is ignored.
    Ask_Condense_Mode(mode);
    EXPECT_EQ(label_before, "Select how to condense the original glossary");
    EXPECT_EQ(shown, "Remove duplicates but keep the order of phrases \nas in the original glossary");
}

TEST_F(CondenseSettingsDialogTest, ScriptedAnswers)
{
    // Answers are used in the order queued: 2 gives true, and nullopt gives false. The third call,
    // with the queue empty, also gives false, and asked() counts all three calls.
    scripted_condense_settings().push_answer(2);
    scripted_condense_settings().push_answer(std::nullopt);
    int mode = -1;
    EXPECT_TRUE(Ask_Condense_Mode(mode));
    EXPECT_EQ(mode, 2);
    EXPECT_FALSE(Ask_Condense_Mode(mode));
    EXPECT_FALSE(Ask_Condense_Mode(mode));
    EXPECT_EQ(scripted_condense_settings().asked(), 3);
}

}  // namespace
}  // namespace qxtest
