/*
 * Drives the resource message-box helpers against a scripted message-box queue. Each test pushes
 * an answer or none and calls a helper. It then reads the last recorded call to check the owner,
 * the text built from string-table entries, the caption and the flags.
 */
#include "core/minidos/message_boxes.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"

#include <gtest/gtest.h>

namespace {

struct ResBoxTest : ::testing::Test {
    // The scripted queue is global, so it is emptied before and after each test to keep one test's
    // calls and answers out of the next.
    void SetUp() override { plat::scripted_message_boxes().reset(); }
    void TearDown() override { plat::scripted_message_boxes().reset(); }
    // Needs at least one recorded call; each box a helper shows appends one.
    const plat::MessageBoxCall& last() { return plat::scripted_message_boxes().calls().back(); }
};

TEST_F(ResBoxTest, ResourceBoxIsTaskModalAndForeground)
{
    plat::scripted_message_boxes().push_answer(plat::ID_CANCEL);
    // The pushed answer is what the box returns, and the helper hands it back unchanged.
    EXPECT_EQ(qx::Res_Message_Box(5, qx::kStrErrorInFile, qx::kStrOpeningFileFails, plat::MB_OKCANCEL),
              plat::ID_CANCEL);
    EXPECT_EQ(last().owner, 5u);
    EXPECT_EQ(last().text, "Error in file: ");
    EXPECT_EQ(last().caption, "Opening File Fails");
    EXPECT_EQ(last().flags, plat::MB_OKCANCEL | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
}

TEST_F(ResBoxTest, FileErrorBox)
{
    qx::Opening_File_Fails_Box("/g/Main.glo");
    EXPECT_EQ(last().owner, 0u);
    EXPECT_EQ(last().text, "Error in file: /g/Main.glo");
    EXPECT_EQ(last().caption, "Opening File Fails");
    EXPECT_EQ(last().flags, 0x12030u);
}

struct CutCase {
    size_t given;
    std::string expected_text_res;  // Text_Res_Message_Box
    std::string expected_res_text;  // Res_Text_Message_Box
};

TEST_F(ResBoxTest, LongTextsAreCut)
{
    const std::string res = qx::res_string(qx::kStrErrorInFile);  // 15 characters
    ASSERT_EQ(res.size(), 15u);
    auto a = [](size_t n) { return std::string(n, 'a'); };
    // With the 15-character resource text, 1024 + 15 = 1039 stays whole while 1025 + 15 = 1040 is
    // cut. The text-first form keeps 1015 letters plus an ellipsis and line break (1035
    // characters). The resource-first form keeps 1021 letters and ends in an ellipsis (1039).
    const CutCase cases[] = {
        {10, a(10) + res, res + a(10)},
        {1024, a(1024) + res, res + a(1024)},                    // 1039 together: whole
        {1025, a(1015) + "...\r\n" + res, res + a(1021) + "..."},  // 1040 together: cut
        {1100, a(1015) + "...\r\n" + res, res + a(1021) + "..."},
    };
    for (const auto& c : cases) {
        qx::Text_Res_Message_Box(0, a(c.given), qx::kStrErrorInFile, plat::MB_OK, qx::kStrOpeningFileFails);
        EXPECT_EQ(last().text, c.expected_text_res) << c.given;
        qx::Res_Text_Message_Box(0, qx::kStrErrorInFile, a(c.given), plat::MB_OK, qx::kStrOpeningFileFails);
        EXPECT_EQ(last().text, c.expected_res_text) << c.given;
        EXPECT_LT(last().text.size(), 1040u);
    }
}

}  // namespace
