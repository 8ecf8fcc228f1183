/*
 * Tests the Qt dialog behind Input_Query_Box without a person at the keyboard. Each test first
 * calls answer_with, which installs a backend that Input_Query_Box calls with its InputQuery. That
 * backend shows an InputQueryDialog, types into its edit, clicks OK or Cancel and records the size
 * shown. The test then calls Input_Query_Box and checks the value it leaves and what it returns.
 * LayoutInDialogUnits checks the layout arithmetic on its own, for fixed character sizes.
 */
#include "importer/program/qt/input_query_dialog.h"
#include "importer/importer_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

namespace qxtest {
namespace {

using namespace qx::imp;

class InputQueryDialogTest : public ImporterTest {
protected:
    // The backend lambda captures this, so it is cleared here; a later test would otherwise call
    // into a destroyed fixture.
    ~InputQueryDialogTest() override { set_input_query_backend(nullptr); }

    // Shows the dialog as Input_Query_Box would, types the text and presses the button.
    void answer_with(const QString& typed, bool ok)
    {
        set_input_query_backend([typed, ok, this](InputQuery& query) {
            InputQueryDialog dialog(query, nullptr);
            dialog.show();
            // ASSERT_TRUE inside the lambda returns only from the lambda, so a window that never
            // appears skips the typing and the click.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClicks(dialog.edit(), typed);
            QTest::mouseClick(ok ? dialog.ok_button() : dialog.cancel_button(), Qt::LeftButton);
            // Read after the click, so it is the size the dialog had when it was answered.
            shown_size = dialog.size();
            // QX_SCREENSHOT_DIR keeps a picture of the dialog for a person to look at.
            if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
                dialog.grab().save(QString::fromLocal8Bit(folder) + "/input_query_box.png");
        });
    }

    QSize shown_size;
};

TEST_F(InputQueryDialogTest, OkCopiesTheEditedValue)
{
    answer_with("42", true);
    std::string value = "10";
    EXPECT_TRUE(Input_Query_Box("Frequency", "Remove the phrases used less than (percent):", &value, 101));
    EXPECT_EQ(value, "42") << "the value was selected, so typing replaced it";

    const QSize units = Average_Char_Size(QApplication::font());
    const InputQueryLayout layout = Input_Query_Layout(units.width(), units.height());
    // The shown dialog must match the layout computed from the application font's average
    // character size.
    EXPECT_EQ(shown_size, QSize(layout.client_width, layout.client_height));
}

TEST_F(InputQueryDialogTest, CancelLeavesTheValue)
{
    answer_with("42", false);
    std::string value = "10";
    EXPECT_FALSE(Input_Query_Box("Frequency", "Percent:", &value, 101));
    EXPECT_EQ(value, "10");
    // A null value pointer also gives false, here with the backend set to press Cancel.
    EXPECT_FALSE(Input_Query_Box("Frequency", "Percent:", nullptr, 101));
}

TEST_F(InputQueryDialogTest, EditTakesAtMostTheMaximumLength)
{
    answer_with("123456", true);
    std::string value;
    EXPECT_TRUE(Input_Query_Box("Length", "Minimum word length:", &value, 3));
    // A maximum length of 3 keeps only the first three of the six typed characters.
    EXPECT_EQ(value, "123");
}

TEST_F(InputQueryDialogTest, LayoutInDialogUnits)
{
    const InputQueryLayout l = Input_Query_Layout(8, 16);
    EXPECT_EQ(l.client_width, 360);
    EXPECT_EQ(l.client_height, 126);
    EXPECT_EQ(l.label.left, 16);
    EXPECT_EQ(l.label.top, 16);
    EXPECT_EQ(l.edit.top, 38);
    EXPECT_EQ(l.edit.width, 328);
    // Cancel's right edge is 184+100=284, so the pair spans 76..284, centred on 180, half of 360.
    EXPECT_EQ(l.ok.left, 76);
    EXPECT_EQ(l.cancel.left, 184);
    EXPECT_EQ(l.ok.top, 82);
    EXPECT_EQ(l.ok.width, 100);
    EXPECT_EQ(l.ok.height, 28);
}

}  // namespace
}  // namespace qxtest
