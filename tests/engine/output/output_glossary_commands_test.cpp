// The glossary commands of command text, run by the output engine as the program joins it to the road.
#include "engine/expansion/expansion_road_fixture.h"

namespace {

class OutputGlossaryCommands : public ExpansionRoad {
protected:
    void SetUp() override
    {
        ExpansionRoad::SetUp();
        general_ = glossary("General.glo", {}, {{"ty", "thank you"}});
        legal_ = glossary("Legal.glo", {}, {{"ps", "per se"}});
        start("[Active Glossaries]\r\nActiveGlossary0=" + general_ + "\r\nCurrent=General\r\n");
        qx::engine_services().view_current_glossary = [this] { ++viewer_opened_; };
    }
    void run(const std::string& command_text)
    {
        qx::Output_Command_Text(0, command_text);
        pump();
        ASSERT_FALSE(qx::Output_Busy()) << command_text;
    }

    std::string general_;
    std::string legal_;
    int viewer_opened_ = 0;
};

TEST_F(OutputGlossaryCommands, LoadMakesCurrentOrOpensCloseAndViewReachTheirWindows)
{
    run("{LoadGlossary}" + legal_ + "{/LoadGlossary}");
    EXPECT_EQ(qx::Active_Glossary_Count(), 2);
    EXPECT_EQ(qx::Current_Glossary_Path(), legal_);

    // An active glossary is only made current, not opened a second time.
    run("{LoadGlossary}" + general_ + "{/LoadGlossary}");
    EXPECT_EQ(qx::Active_Glossary_Count(), 2);
    EXPECT_EQ(qx::Current_Glossary_Path(), general_);

    run("{CloseCurrentGlossary}");
    EXPECT_EQ(qx::Active_Glossary_Count(), 1);
    EXPECT_EQ(qx::Find_Active_By_Path(general_), -1);

    run("{ViewCurrentGlossary}");
    EXPECT_EQ(viewer_opened_, 1);
}

}  // namespace
