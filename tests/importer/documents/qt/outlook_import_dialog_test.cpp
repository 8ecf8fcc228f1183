// The dialog "Import Outlook Addresses" on the screen: its list shows the form's rows, its layout follows the
// plain part's rule, and its buttons reach the form.
#include "importer/documents/qt/outlook_import_dialog.h"
#include "core/install/environment.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"
#include "platform/dialogs/common_dialogs.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;

class OutlookImportDialogTest : public ImporterTest {
protected:
    OutlookImportDialogTest()
    {
        plat::scripted_common_dialogs().reset();
        scripted_short_forms().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
        // North lies inside Clients, and Clients also holds a card of its own. The list must show
        // both folders, each with its parent path.
        dir.write("data/Contacts/Clients/North/n.vcf", "BEGIN:VCARD\r\nN:Smith;John;Quincy\r\nEND:VCARD\r\n");
        dir.write("data/Contacts/Clients/c.vcf", "BEGIN:VCARD\r\nN:Lee;Ann\r\nEND:VCARD\r\n");
        fs::create_directories(dir.file("out"));
    }
    ~OutlookImportDialogTest() override
    {
        plat::scripted_common_dialogs().reset();
        scripted_short_forms().reset();
        qx::reset_installation();
    }
};

TEST_F(OutlookImportDialogTest, ListLayoutAndButtonsReachTheForm)
{
    TOutlookImport_Form form;
    OutlookImportDialog dialog(form, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Import Outlook Addresses");
    QTreeWidget* list = dialog.list();
    // The two rows are North and Clients, and North comes first.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "North");
    // A nested folder shows its parent as a relative path ending in a backslash.
    EXPECT_EQ(list->topLevelItem(0)->text(2), "Clients\\");
    EXPECT_EQ(list->headerItem()->text(3), "Description");
    EXPECT_EQ(dialog.import_button()->toolTip(), "Import the address book to a glossary.");

    dialog.resize(700, 400);
    // The window size is read back after resize so that the check uses the size the dialog really
    // took.
    const OutlookLayout layout = TOutlookImport_Form::Layout_For(dialog.width(), dialog.height());
    EXPECT_EQ(list->geometry(), QRect(layout.list.left, layout.list.top, layout.list.width, layout.list.height));
    EXPECT_EQ(list->columnWidth(2), layout.columns[2]);
    EXPECT_EQ(dialog.import_button()->y(), layout.import_button.top);
    // A screenshot is saved only when QX_SCREENSHOT_DIR is set, and the check does not depend on
    // it.
    if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
        dialog.grab().save(QString::fromLocal8Bit(shots) + "/outlook_import_dialog.png");

    // Only North is selected, so only John Quincy Smith's card is imported. It has no ADR line, so
    // the expansion is the name alone.
    list->topLevelItem(0)->setSelected(true);
    plat::DialogAnswer answer;
    answer.ok = true;
    answer.path = dir.file("out/People.glo");
    plat::scripted_common_dialogs().push_answer(answer);
    // A default ShortFormAnswer is expected to yield initials, which gives "jsq".
    scripted_short_forms().push_answer(ShortFormAnswer{});
    QTest::mouseClick(dialog.import_button(), Qt::LeftButton);
    const LoadedGlossary loaded = Load_In_Core(dir.file("out/People.glo"));
    EXPECT_EQ(loaded.phrases, (std::set<Entry>{{"jsq", "John Quincy Smith"}}));
    // Unlike the Word dialog, this dialog stays open after an import.
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.close_button(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    // Close is what sets the form's result to cancel.
    EXPECT_EQ(form.Modal_Result(), plat::ID_CANCEL);
}

}  // namespace
}  // namespace qxtest
