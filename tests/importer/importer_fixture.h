#pragma once
// Every Importer test starts here: the Importer's string table installed (for the whole test program), a fresh
// conversion state, fresh character tables and boxes, a scratch folder with its own configuration folder.
#include "importer/kernel/import_state.h"
#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qxtest {

class ImporterTest : public ::testing::Test {
protected:
    ImporterTest();
    ~ImporterTest() override;

    // The boxes shown so far, as "caption|text".
    static std::vector<std::string> boxes();
    static void answer_next_box(int answer) { plat::scripted_message_boxes().push_answer(answer); }
    static qx::imp::ImportState& state() { return qx::imp::import_state(); }

    TempDir dir;

private:
    ScopedEnv config_home_;
};

}  // namespace qxtest
