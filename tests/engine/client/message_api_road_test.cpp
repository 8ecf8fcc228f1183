// The message API on the whole key road: another program links the program to a client whose linking is off,
// and from then on what the user types into that client is expanded by the real engine.
#include "support/api_client_run.h"
#include "engine/expansion/expansion_road_fixture.h"

#include "engine/client/message_api.h"
#include "platform/settings/profile.h"

#include <sys/stat.h>

namespace {

class MessageApiRoad : public ExpansionRoad {
protected:
    void SetUp() override
    {
        ExpansionRoad::SetUp();
        ::chmod(runtime_.str().c_str(), 0700);
        map_ = std::string("QxApiRoad.") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
               std::to_string(getpid());
    }
    void TearDown() override
    {
        qx::reset_message_api();
        ExpansionRoad::TearDown();
    }

    qxtest::TempDir runtime_;
    qxtest::ScopedEnv xdg_runtime_{"XDG_RUNTIME_DIR", runtime_.str()};
    std::string map_;
};

TEST_F(MessageApiRoad, AfterAnotherProgramLinksTheClientItsKeysAreExpanded)
{
    plat::write_profile_string(qx::installation().UserPref_Ini, "notepad.exe", "ActivateLinking", "0");
    const std::string general = glossary("General.glo", {{"t", "thank you"}}, {});
    start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nCurrent=General\r\n" +
          "[Advisory]\r\nGlossary Word Letters=3\r\n");
    ASSERT_NE(qx::Create_API_Server(main_, map_), 0u);

    type("tha[");
    ASSERT_EQ(client_text(), "tha[") << "linking is off for this client";

    client_->set_text("");
    qx::Reset_Typing_State();
    const auto run = qxtest::run_api_client(map_, {"send", "0x1971", std::to_string(client_->top())});
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_EQ(plat::get_profile_string(qx::installation().UserPref_Ini, "notepad.exe", "ActivateLinking", "###"),
              "1");
    type("tha[");
    EXPECT_EQ(client_text(), "thank you ");
}

}  // namespace
