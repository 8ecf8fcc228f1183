// The three dialogs of the address and table imports on the screen, offscreen: what they show, what a click
// does to their objects, and how the wizard lays itself out.
#include "importer/tables/csv_fields.h"
#include "importer/tables/csv_import.h"
#include "importer/importer_fixture.h"
#include "importer/tables/qt/build_short_form_dialog.h"
#include "importer/tables/qt/csv_fields_dialog.h"
#include "importer/tables/qt/csv_import_dialog.h"
#include "platform/window/gdi.h"
#include "support/dbf_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

namespace qxtest {
namespace {

using namespace qx::imp;

// Fixture for the dialogs. The mapping, import and table-import states are global, so all three
// are cleared before each test.
class TableImportDialogsTest : public ImporterTest {
protected:
    TableImportDialogsTest()
    {
        reset_csv_fields_state();
        reset_csv_import_state();
        reset_table_import_state();
    }

    // Saves a picture only when the variable is set, so ordinary runs write no files.
    static void screenshot(QWidget& widget, const char* name)
    {
        // QX_SCREENSHOT_DIR keeps a picture for a person to look at.
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            widget.grab().save(QString::fromLocal8Bit(folder) + "/" + name);
    }

    // Clicks the centre of the item's rectangle on the viewport, which receives the list's mouse
    // events. Passing Ctrl extends the selection instead of replacing it.
    static void click_item(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    // A single click comes first, then a double-click at the same point.
    static void double_click_item(QListWidget* list, int row)
    {
        // As a hand does it: the first click, then the second that makes it a double-click.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
};

TEST_F(TableImportDialogsTest, ShortFormDialogShowsEachWayOnTheExample)
{
    TBuildShort_Form form;
    // FormShow prepares the form before the dialog is built on it, in each case in this test.
    form.FormShow();
    BuildShortFormDialog dialog(form, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Build the Short Form");
    EXPECT_TRUE(dialog.radio(ShortFormChoice::Initials)->isChecked());
    EXPECT_EQ(dialog.short_form_label()->text(), "abc");
    EXPECT_EQ(dialog.radio(ShortFormChoice::Last_First)->toolTip(),
              "Use the last name followed by \nthe first name as short form.");
    // Unlike the radio buttons, the titles box has no tooltip.
    EXPECT_TRUE(dialog.titles_box()->toolTip().isEmpty());
    screenshot(dialog, "build_short_form.png");

    // Each click reaches the form: the chosen way, the titles flag and, through Import, ID_OK as
    // the modal result.
    QTest::mouseClick(dialog.radio(ShortFormChoice::Last_First), Qt::LeftButton);
    EXPECT_EQ(dialog.short_form_label()->text(), "clarkanna");
    EXPECT_EQ(form.First_Checked(), ShortFormChoice::Last_First);
    QTest::mouseClick(dialog.titles_box(), Qt::LeftButton);
    EXPECT_TRUE(form.titles_checked);
    QTest::mouseClick(dialog.import_button(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.Modal_Result(), plat::ID_OK);

    TBuildShort_Form closed;
    // The trailing checkbox is hidden before FormShow. The dialog's options panel top and example
    // panel height then follow the geometry the form computed.
    closed.Set_Trailing_CheckBox_Visibility(false);
    closed.FormShow();
    BuildShortFormDialog without_trailing(closed, nullptr);
    without_trailing.show();
    EXPECT_FALSE(without_trailing.trailing_box()->isVisible());
    EXPECT_EQ(without_trailing.options_panel()->geometry().top(), closed.Options_Panel().top);
    EXPECT_EQ(without_trailing.example_panel()->height(), closed.Example_Panel().height);
    screenshot(without_trailing, "build_short_form_without_line_break.png");
    // Rejecting the dialog gives the form ID_CANCEL.
    without_trailing.reject();
    EXPECT_EQ(closed.Modal_Result(), plat::ID_CANCEL);
}

TEST_F(TableImportDialogsTest, FieldMappingsChooseColumnsByPosition)
{
    // Two columns share the sample "Smith", and the empty fourth column shows as "Field#4" in the
    // Street box.
    const std::string source = dir.write("Same.csv", "Smith,Smith,Boston,,MA\r\n");
    TCSVFields_Form form(0, source);
    ASSERT_TRUE(form.Fill_Mapping_Combos());
    CsvFieldsDialog dialog(form, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Field Mappings");
    EXPECT_EQ(dialog.note()->text(),
              "Select the source fields which correspond to \nthe destination fields needed for addresses.");
    QComboBox* last = dialog.combo(MappingRole::Last_Name);
    EXPECT_EQ(last->count(), 5);
    EXPECT_EQ(last->currentText(), "Smith");
    EXPECT_EQ(dialog.combo(MappingRole::Street)->currentText(), "Field#4");
    EXPECT_EQ(dialog.combo(MappingRole::Zip)->currentText(), "");
    screenshot(dialog, "field_mappings.png");

    // Typing a name nobody has: OK refuses and the dialog stays.
    QComboBox* first = dialog.combo(MappingRole::First_Name);
    // Selecting everything first makes the typed name replace the shown text instead of adding to
    // it.
    first->lineEdit()->selectAll();
    QTest::keyClicks(first->lineEdit(), "Nobody");
    QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Mapping CSV Fields|Please define at least First Name and Last Name."}));
    EXPECT_TRUE(dialog.isVisible());

    // The second "Smith" picked from the list stands for the second column.
    Q_EMIT first->activated(1);
    Q_EMIT last->activated(0);
    QTest::mouseClick(dialog.ok_button(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Seven records: the two separators plus five columns. Because the mapping is stored in column
    // order, LastName (column 0) comes before FirstName (column 1).
    ASSERT_EQ(csv_fields_state().Field_Mapping.size(), 7u);
    EXPECT_EQ(csv_fields_state().Field_Mapping[2].name, "LastName");
    EXPECT_EQ(csv_fields_state().Field_Mapping[3].name, "FirstName");
}

TEST_F(TableImportDialogsTest, WizardStepsByDoubleClicksAndKeepsItsMinimum)
{
    DbfBuilder builder;
    builder.field("FIRST", 'C', 12).field("LAST", 'C', 12).field("STREET", 'C', 20).field("CITY", 'C', 16);
    builder.record({"Anna", "Clark", "12 Elm Street", "Springfield"});
    const std::string source = dir.write("People.dbf", builder.table());
    TCSVImport_Form form(0, TableImportMode::DBF_Addresses, source);
    plat::ScreenText error;
    // The table is opened through the form before Fill_All_Fields lists its fields. Four fields
    // plus the two separators give 6 items.
    ASSERT_TRUE(form.Table().Open(source, error));
    form.Fill_All_Fields();
    // The minimum is computed from the default metrics and stored in the shared state. The resize
    // checks below compare against it.
    csv_import_state().min_size = Compute_Min_Size(ImportFormMetrics{});
    CsvImportDialog dialog(form, nullptr);
    dialog.show();
    // Waits until the window is really exposed, so geometry and mouse clicks act on a laid-out
    // widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Import Properties");
    EXPECT_EQ(dialog.all_fields()->count(), 6);
    EXPECT_EQ(dialog.status_panel(0)->text(), "");

    // FIRST and LAST chosen with Ctrl, then Add; a line break after them.
    click_item(dialog.all_fields(), 2);
    click_item(dialog.all_fields(), 3, Qt::ControlModifier);
    QTest::mouseClick(dialog.add_button(), Qt::LeftButton);
    click_item(dialog.all_fields(), 0);
    QTest::mouseClick(dialog.add_button(), Qt::LeftButton);
    click_item(dialog.all_fields(), 5);
    QTest::mouseClick(dialog.add_button(), Qt::LeftButton);
    EXPECT_EQ(form.Used_Fields().items, (std::vector<std::string>{"FIRST", "LAST", "<line break>", "CITY"}));
    ASSERT_EQ(dialog.used_fields()->count(), 4);
    // After Add, the item just added is the one selected.
    EXPECT_TRUE(dialog.used_fields()->item(3)->isSelected());
    screenshot(dialog, "import_properties_step0.png");

    // Import enters step 1: single selection and a purple note.
    QTest::mouseClick(dialog.import_button(), Qt::LeftButton);
    EXPECT_EQ(form.Step(), 1);
    EXPECT_EQ(dialog.used_fields()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(dialog.note()->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(dialog.status_panel(0)->text(), "First Name: ");
    screenshot(dialog, "import_properties_step1.png");
    // Each double-click in the used list records that field as the next name and moves one step
    // on.
    double_click_item(dialog.used_fields(), 0);
    EXPECT_EQ(form.Step(), 2);
    EXPECT_EQ(dialog.status_panel(0)->text(), "First Name: FIRST");
    double_click_item(dialog.used_fields(), 1);
    EXPECT_EQ(form.Step(), 3);
    EXPECT_EQ(dialog.status_panel(1)->text(), "Last Name: LAST");
    EXPECT_EQ(dialog.note()->text(), "Press Import again to start importing.");
    // From step 3, Back returns to step 0. It keeps all four used fields and restores
    // multi-selection.
    QTest::mouseClick(dialog.back_button(), Qt::LeftButton);
    EXPECT_EQ(form.Step(), 0);
    EXPECT_EQ(dialog.used_fields()->count(), 4);
    EXPECT_EQ(dialog.used_fields()->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Smaller than the minimum is refused; the lists share the width, All Fields the smaller half.
    const ImportFormMinSize min = csv_import_state().min_size;
    // A resize below the minimum is clamped. The stored minimum height includes the caption, and
    // the widget height does not.
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.width(), min.width);
    EXPECT_EQ(dialog.height(), min.height - plat::caption_height());
    // With a width of 701 the lists share 701 - 8 - 32 - 74 = 587 pixels: All Fields gets 293 and
    // Used Fields 294. qWait(0) lets the pending layout run first.
    dialog.resize(701, 450);
    QTest::qWait(0);
    EXPECT_EQ(dialog.all_fields()->width() + dialog.used_fields()->width(), 701 - 8 - 32 - 2 * 37);
    EXPECT_LE(dialog.all_fields()->width(), dialog.used_fields()->width());
    // The status panel takes half the width: 701 / 2 = 350.
    EXPECT_EQ(dialog.status_panel(0)->width(), 350);

    // Close ends the wizard with ID_OK and hides it.
    QTest::mouseClick(dialog.close_button(), Qt::LeftButton);
    EXPECT_EQ(form.Modal_Result(), plat::ID_OK);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
}  // namespace qxtest
