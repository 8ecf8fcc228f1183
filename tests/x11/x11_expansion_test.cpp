// The real quillex on an X server: short forms typed into another program's window come back expanded.
#include "x11/x11_session.h"

#include <gtest/gtest.h>

namespace {

class X11Expansion : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(session_.start_server(error)) << error;
        ASSERT_TRUE(session_.start_window_manager(error)) << error;
        ASSERT_TRUE(session_.start_quillex({{"ty", "thank you"}, {"pt", "the patient"}}, error)) << error;
        ASSERT_TRUE(session_.start_client("Notes", client_, error)) << error;
        ASSERT_TRUE(session_.activate(client_, error)) << error;
    }

    qxtest::X11Session session_;
    unsigned long client_ = 0;
};

// The marker the client already got is erased with the short form; text around the expansions stays. (Each
// expansion is awaited before typing on: keys typed ahead of a busy program are another test's matter.)
TEST_F(X11Expansion, ShortFormAndMarkerTypedComeBackExpanded)
{
    session_.type("Dear Ann, ty;");
    ASSERT_EQ(session_.wait_text("Dear Ann, thank you "), "Dear Ann, thank you ") << session_.quillex_output();
    session_.type("pt;");
    ASSERT_EQ(session_.wait_text("Dear Ann, thank you the patient "), "Dear Ann, thank you the patient ")
        << session_.quillex_output();
    session_.type("is well");
    EXPECT_EQ(session_.wait_text("Dear Ann, thank you the patient is well"),
              "Dear Ann, thank you the patient is well");
}

}  // namespace
