#include "engine/keys/key_road_fixture.h"

#include "platform/desktop/simulated_client.h"

namespace {

class ContextChanged : public KeyRoadTest {
protected:
    void SetUp() override
    {
        KeyRoadTest::SetUp();
        auto& s = qx::engine_services();
        auto note = [this](std::string what) { return [this, what] { calls_.push_back(what); }; };
        s.arrange_stations = note("arrange");
        s.refresh_mini_indicators = note("mini");
        s.refresh_maxi_indicators = note("maxi");
        s.refresh_glossary_views = note("views");
        s.dock_to_client = note("dock");
        s.refit_size = note("dock");
        s.place_at_client_position = note("place");
        s.main_minimized = [this] { return minimized_; };
    }
    std::vector<std::string> change(int reason, const plat::SimulatedClient& c, plat::Hwnd focus = 0)
    {
        calls_.clear();
        qx::Context_Changed(reason, c.top(), focus ? focus : c.edit());
        return calls_;
    }
    bool minimized_ = false;
};

using Calls = std::vector<std::string>;

TEST_F(ContextChanged, RepeatsAreFilteredAndTheWindowsFollowAsFarAsTheReasonAsks)
{
    plat::SimulatedClient a, b;
    // A new top window: typing state reset, docking followed, the mini window's indicators refreshed.
    EXPECT_EQ(change(qx::kReasonForeground, a), (Calls{"reset", "dock", "mini"}));
    // A key typed in the same windows is a repeat.
    EXPECT_EQ(change(qx::kReasonKeyTyped, a), Calls{});
    // The same windows after the options dialog: everything is arranged again.
    EXPECT_EQ(change(qx::kReasonOptionsClosed, a), (Calls{"arrange", "dock", "mini", "views"}));
    // The foreground report that follows the dialog repeats it.
    EXPECT_EQ(change(qx::kReasonForeground, a), Calls{});
    // A focus change inside the client: nothing to arrange.
    EXPECT_EQ(change(qx::kReasonFocus, a, a.top()), Calls{});
    // A key typed in another client is no repeat.
    EXPECT_EQ(change(qx::kReasonKeyTyped, b), (Calls{"reset", "dock", "mini"}));
    // A click always resets the typing state.
    EXPECT_EQ(change(qx::kReasonMouseClick, b), (Calls{"reset"}));
}

TEST_F(ContextChanged, AChangeWhileMinimisedIsArrangedWhenTheProgramComesBack)
{
    plat::SimulatedClient a;
    minimized_ = true;
    EXPECT_EQ(change(qx::kReasonForeground, a), (Calls{"reset"}));
    EXPECT_TRUE(qx::Arrangement_Pending());
    minimized_ = false;
    EXPECT_EQ(change(qx::kReasonFocus, a, a.top()), (Calls{"arrange", "dock", "mini", "views"}));
    EXPECT_FALSE(qx::Arrangement_Pending());
}

TEST_F(ContextChanged, AClientsOwnLayoutValuesRearrangeTheStations)
{
    plat::SimulatedClient a;
    plat::SimulatedClient::Options other;
    other.program.exe_path = "C:\\Windows\\write.exe";
    other.program.top_class = "WordPadClass";
    plat::SimulatedClient b(other);
    change(qx::kReasonForeground, a);
    qx::Set_Client_Advisory_Alignment(4);
    EXPECT_EQ(change(qx::kReasonForeground, b), (Calls{"reset", "dock", "mini"}));
    EXPECT_EQ(change(qx::kReasonForeground, a), (Calls{"reset", "arrange", "dock", "mini"}));
    EXPECT_EQ(qx::Active_Layout().alignment, 4);
    EXPECT_EQ(qx::preferences().current_alignment, 4);
}

}  // namespace
