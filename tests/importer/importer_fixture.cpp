/*
 * Installs the Importer's string table once for the whole test program through a global gtest
 * environment. Each ImporterTest starts and ends with a fresh import state and cleared scripted
 * boxes and input queries, builds the letter tables, and points XDG_CONFIG_HOME at a config folder
 * inside its scratch folder.
 */
#include "importer_fixture.h"

#include "core/text/letters.h"
#include "core/strings/string_table.h"
#include "importer/program/input_query_box.h"
#include "importer/strings/importer_strings.h"

namespace qxtest {

namespace {

// This test program is the Importer's: its texts come from the Importer's table.
class ImporterStrings : public ::testing::Environment {
public:
    void SetUp() override { qx::install_string_table(&qx::imp::importer_string_table()); }
    void TearDown() override { qx::install_string_table(nullptr); }
};

[[maybe_unused]] ::testing::Environment* const importer_strings =
    ::testing::AddGlobalTestEnvironment(new ImporterStrings);

}  // namespace

// config_home_ is built from dir, which works only because dir is declared before config_home_ in
// the class.
ImporterTest::ImporterTest() : config_home_("XDG_CONFIG_HOME", dir.file("config"))
{
    qx::imp::reset_import_state();
    qx::Build_Letter_Tables();
    plat::scripted_message_boxes().reset();
    qx::imp::scripted_input_queries().reset();
}

ImporterTest::~ImporterTest()
{
    qx::imp::reset_import_state();
    plat::scripted_message_boxes().reset();
    qx::imp::scripted_input_queries().reset();
}

std::vector<std::string> ImporterTest::boxes()
{
    std::vector<std::string> out;
    // Calls are listed in the order the boxes were shown, for example "Importer|Conversion ..."
    // for a caption and its text.
    for (const auto& call : plat::scripted_message_boxes().calls())
        out.push_back(call.caption + "|" + call.text);
    return out;
}

}  // namespace qxtest
