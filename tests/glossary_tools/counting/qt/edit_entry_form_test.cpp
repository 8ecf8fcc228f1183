// The names-list entry editor as a widget over a QComboBox: opened through Show_Edit_Entry, a refused name keeps
// it open with the bad character selected, Cancel changes nothing, a name that passes closes it selected.
#include "glossary_tools/counting/qt/edit_entry_form.h"

#include "core/install/environment.h"
#include "glossary_tools/counting/count_config.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using Strings = std::vector<std::string>;

// Reads the combo's item texts in list order through plat::from_qstring, so a test can compare the
// whole list, and its order, with one EXPECT_EQ.
Strings items(const QComboBox& combo)
{
    Strings out;
    for (int i = 0; i < combo.count(); ++i)
        out.push_back(plat::from_qstring(combo.itemText(i)));
    return out;
}

class EditEntryForm : public ::testing::Test {
protected:
    // Points the log folder and Stats.ini at the scratch folder so nothing the dialog reads or
    // writes touches a real installation. It then resets the count settings and the recorded
    // message boxes, and fills the combo with Adams and Cole, with Cole current, which is the text
    // the editor is expected to open with.
    void SetUp() override
    {
        qx::reset_installation();
        qx::installation().Log_Folder = dir.str();
        qx::installation().Stats_Ini = dir.file("Stats.ini");
        qx::reset_count_config();
        plat::scripted_message_boxes().reset();
        combo.addItems({QStringLiteral("Adams"), QStringLiteral("Cole")});
        combo.setCurrentIndex(1);
    }
    // Resets the same global installation, count settings and recorded boxes, because they outlive
    // each test and would otherwise leak into the next one.
    void TearDown() override
    {
        plat::scripted_message_boxes().reset();
        qx::reset_count_config();
        qx::reset_installation();
    }
    // Opens the dialog on `combo` as list `kind` and runs `script` inside its modal loop.
    void run(int kind, const std::function<void(qx::TEditEntryForm*)>& script)
    {
        // The zero-delay timer only fires once Show_Edit_Entry below is running its modal loop, so
        // the script always sees the open dialog. If the dialog never opens, the lambda finds no
        // form and records a failure instead.
        QTimer::singleShot(0, [&] {
            qx::TEditEntryForm* form = qx::Edit_Entry_Form();
            if (!form) {
                ADD_FAILURE() << "no dialog";
                return;
            }
            script(form);
            if (qx::Edit_Entry_Form())  // a failed check must not leave the loop running
                form->reject();
        });
        // Blocks until the dialog closes, which the script does through one of its buttons or,
        // failing that, through the reject above.
        qx::Show_Edit_Entry(&owner, &entries, kind);
    }

    // Scratch folder that holds the log folder and Stats.ini set in SetUp.
    qxtest::TempDir dir;
    QWidget owner;
    QComboBox combo;
    // The combo as the entry list the dialog edits; every change to the list is checked on `combo`
    // itself.
    qx::QComboBoxEntries entries{&combo, true};
};

TEST_F(EditEntryForm, ARefusedNameKeepsTheDialogOpenAndCancelChangesNothing)
{
    // List 0 is the client list, as the title and label checks show; list 1 below gives the
    // company label.
    run(0, [&](qx::TEditEntryForm* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Edit Current Entry"));
        EXPECT_EQ(form->entry_label()->text(), QStringLiteral("Current Client:"));
        EXPECT_EQ(form->editor()->text(), QStringLiteral("Cole"));
        EXPECT_EQ(plat::from_qstring(form->note_label()->text()),
                  "Type a new entry and click on New or\nclick on Delete to delete the entry.");
        // Saves a picture of the dialog only when QX_SCREENSHOT_DIR is set, so ordinary runs write
        // no files.
        if (const char* shots = std::getenv("QX_SCREENSHOT_DIR")) {
            form->show();
            form->grab().save(QString::fromUtf8(shots) + "/edit_entry.png");
        }
        qx::Show_Edit_Entry(&owner, &entries, 1);  // a second one does nothing
        EXPECT_EQ(qx::Edit_Entry_Form(), form);

        form->editor()->setText(QStringLiteral("Brown: Jr"));
        // Return reaches New through the default button, the same path a user takes with the
        // keyboard.
        QTest::keyClick(form->editor(), Qt::Key_Return);  // New is the default button
        EXPECT_EQ(qx::Edit_Entry_Form(), form) << "a refused name keeps the dialog open";
        // In "Brown: Jr" the colon is at index 5, so the refused character is selected as one
        // character starting at 5.
        EXPECT_EQ(form->editor()->selectedText(), QStringLiteral(":"));
        EXPECT_EQ(form->editor()->selectionStart(), 5);
        // The scripted boxes record each call instead of blocking, so exactly one box must show
        // the refusal.
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Current Entry Editor");

        // "adams" differs from the existing "Adams" only in case and is refused as well, which
        // raises a second box and keeps the dialog open.
        form->editor()->setText(QStringLiteral("adams"));
        form->new_button()->click();
        EXPECT_EQ(qx::Edit_Entry_Form(), form);
        EXPECT_EQ(plat::scripted_message_boxes().calls().size(), 2u);
        form->cancel_button()->click();
    });
    // After Cancel the global form pointer is cleared, and neither the list nor the current item
    // has moved.
    EXPECT_EQ(qx::Edit_Entry_Form(), nullptr);
    EXPECT_EQ(items(combo), (Strings{"Adams", "Cole"}));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(EditEntryForm, NewAndDeleteCloseTheDialogOnTheCombo)
{
    run(1, [&](qx::TEditEntryForm* form) {
        EXPECT_EQ(form->entry_label()->text(), QStringLiteral("Current Company:"));
        form->editor()->setText(QStringLiteral("Baker"));
        // New inserts "Baker" between Adams and Cole, so the list stays in alphabetical order, and
        // makes it the current item.
        form->new_button()->click();
    });
    EXPECT_EQ(items(combo), (Strings{"Adams", "Baker", "Cole"}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Baker"));

    // List 2 also opens, and its editor starts on the current item that the previous run left
    // behind.
    run(2, [&](qx::TEditEntryForm* form) {
        EXPECT_EQ(form->editor()->text(), QStringLiteral("Baker"));
        form->delete_button()->click();
    });
    EXPECT_EQ(items(combo), (Strings{"Adams", "Cole"}));
    // Deleting Baker at index 1 leaves Adams current at index 0. Neither New nor Delete raises a
    // message box.
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(EditEntryForm, NothingOpensForAnUnknownListOrWithoutACombo)
{
    // Should one open, it is closed again, so that the test fails instead of waiting.
    const auto close_any = [] {
        // The queued call is posted before Show_Edit_Entry runs. If a dialog's modal loop starts,
        // the call runs inside it and closes the dialog. If nothing opens, it runs at
        // processEvents and finds no form.
        QMetaObject::invokeMethod(qApp, [] {
            if (qx::TEditEntryForm* form = qx::Edit_Entry_Form()) {
                ADD_FAILURE() << "a dialog opened";
                form->reject();
            }
        }, Qt::QueuedConnection);
    };
    // Kinds -1 and 5 lie outside the known lists, so neither may open a dialog.
    for (int kind : {-1, 5}) {
        close_any();
        qx::Show_Edit_Entry(&owner, &entries, kind);
        QCoreApplication::processEvents();
    }
    close_any();
    // A null entry list must open nothing, whatever the kind.
    qx::Show_Edit_Entry(&owner, nullptr, 0);
    QCoreApplication::processEvents();
}

}  // namespace
