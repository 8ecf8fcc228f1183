// A new user's first start on the installation that scripts/install.sh lays out: the glossary it makes current is
// listed in the Glossaries list, and what the Singles options name as the current singles glossary is the one
// loaded, so single letters expand and the singles glossary can be viewed.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "engine/advisories/advisory_tables.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/window/window.h"
#include "windows/program/menu_module.h"

#include <filesystem>

namespace {

TEST_F(ProgramRunTest, AFreshInstallationLoadsTheSinglesGlossaryItShips)
{
    if (!std::getenv("QX_SOURCE_DIR"))
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    // Nothing of the fixture's own settings: the main settings file and the data root come from the script.
    std::filesystem::remove(installation_.main_ini());
    qxtest::ScopedEnv data("XDG_DATA_HOME", installation_.dir().file("share"));
    ASSERT_EQ(qxtest::run_install_script(installation_.dir().file("inst")), 0);
    const std::string shipped = installation_.dir().file("share/quillex/Glossary/Single10.glo");
    ASSERT_TRUE(std::filesystem::exists(shipped));

    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::glossaryT* singles = qx::Singles_Glossary();
        EXPECT_NE(singles, nullptr) << "the first start loaded no singles glossary";
        if (singles) {
            EXPECT_EQ(std::filesystem::canonical(singles->path()), std::filesystem::canonical(shipped));
            EXPECT_GT(singles->words->Count(), 0);
        }
        // The Glossaries list shows the glossary the installation makes current, and the commands that need
        // one are there to use.
        EXPECT_EQ(qx::Current_Active_Short_Name(), std::string("Personal"));
        const qx::glossaryTableT* table = qx::advisory_tables().glossaries.get();
        ASSERT_NE(table, nullptr);
        const auto* model = reinterpret_cast<const plat::dtbl::TableModel*>(
            plat::send_message(table->handle, plat::dtbl::kInspectModel, 0, 0));
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->cell_text(0, 1), "Personal");
        qx::TQXMenuModule* menu = qx::QXMenu();
        EXPECT_NE(menu, nullptr);
        if (menu) {
            menu->GlossaryItemClick();
            for (const char* item : {"GlossaryViewSinglesGlossaryItem", "GlosssaryViewCurrentGlossaryItem"}) {
                const qx::MenuNode* node = qx::Find_Menu_Item(menu->MainMenu, item);
                EXPECT_TRUE(node && node->enabled) << item;
            }
        }
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
