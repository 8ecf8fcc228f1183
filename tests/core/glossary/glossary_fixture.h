#pragma once
// A scratch folder with its own configuration folder, an empty open-glossary pool, default preferences and a
// fresh scripted message-box backend: every glossary-store test starts from here.
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/glossary/glossary_reader.h"
#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qxtest {

class GlossaryStoreTest : public ::testing::Test {
protected:
    GlossaryStoreTest();
    ~GlossaryStoreTest() override;

    // Writes a glossary file of the given lines, each followed by CR LF.
    std::string write_lines(const std::string& name, const std::vector<std::string>& lines);

    // The boxes shown so far, as "caption|text".
    std::vector<std::string> boxes() const;
    void answer_next_box(int answer) { plat::scripted_message_boxes().push_answer(answer); }

    // The pool references the file's glossary holds; 0 when it is not pooled.
    static int pool_references(const std::string& path);

    // The entries of a collection as "short=long#number", in collection order.
    static std::vector<std::string> entries(const qx::pairCollectionT* collection);

    TempDir dir;

private:
    ScopedEnv config_home_;
};

}  // namespace qxtest
