// The mini and maxi windows: the indicators of the caption strip, the reduced system menu, the pictures' and
// buttons' commands, the tool bar's hints and the strip's colours.
#include "windows/layouts/layout_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/strings/string_table.h"
#include "platform/settings/profile.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/layouts.h"

namespace {

// A view that records what the form asks of it and answers the menu with a chosen command.
struct RecordingView : qx::FormView {
    // refreshes counts the form's refresh calls; menu and menu_at keep the items and point of the
    // last menu the form asked for; answer is the command that menu returns.
    int refreshes = 0;
    std::vector<qx::MenuItem> menu;
    plat::Point menu_at{};
    plat::WParam answer = 0;
    void refresh() override { ++refreshes; }
    // No menu is shown: the items and point are stored for the test to check, and the command in
    // answer is returned as if the user had chosen it (0 unless a test sets answer).
    plat::WParam track_menu(const std::vector<qx::MenuItem>& items, plat::Point at) override
    {
        menu = items;
        menu_at = at;
        return answer;
    }
};

// mini() and maxi() dereference the forms without a check, so the tests call them only after
// shown() has created and shown the main window.
class LayoutForms : public LayoutTest {
protected:
    static qx::TQXMiniForm& mini() { return *qx::Mini_Form(); }
    static qx::TQXMaxiForm& maxi() { return *qx::Maxi_Form(); }

    // Writes to UserPref.ini, the per-client settings file that the cases below fill before each
    // client comes to the front.
    void user_pref(const char* section, const char* key, const char* value)
    {
        plat::write_profile_string(qx::installation().UserPref_Ini, section, key, value);
    }
};

using Indicator = qx::Indicator;
// The fullest of the three section names the loop clears and fills, so a key is found whichever
// section the client's context reads.
constexpr const char* kClasses = "notepad.exe::Notepad::notepad.exe::Edit";

TEST_F(LayoutForms, TheStripsIndicatorsFollowTheLinkDockingCapitalsAndSpacing)
{
    // An empty UserPref.ini, so no stored client setting leaks into the cases.
    dir_.write("Settings/UserPref.ini", "");
    shown();
    // Without a linked client: not linked, and nothing else, even with automatic capitals and spacing on.
    ASSERT_TRUE(qx::preferences().auto_capitals && qx::preferences().auto_spaces);
    // With no client, only the link picture is shown; the per-client indicators stay hidden.
    EXPECT_FALSE(mini().client_config_shown);
    EXPECT_EQ(mini().link, (Indicator{true, qx::kPictureNotLinked}));
    EXPECT_FALSE(mini().docking.shown);
    EXPECT_FALSE(mini().capitals.shown);
    EXPECT_FALSE(mini().spacing.shown);

    // An Indicator of {false, 0} means hidden; its picture is then not compared, since a hidden
    // indicator's picture is not checked.
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> prefs;  // [notepad.exe] keys of UserPref.ini
        bool auto_capitals;
        Indicator link, docking, capitals, spacing;
    } cases[] = {
        {"all on", {}, true, {true, qx::kPictureLinkOn}, {true, qx::kPictureDockingOn},
         {true, qx::kPictureCapitalsOn}, {true, qx::kPictureSpacingOn}},
        {"capitals and spacing off", {{"EnableCaps", "0"}, {"EnableSpacing", "0"}}, true,
         {true, qx::kPictureLinkOn}, {true, qx::kPictureDockingOn}, {true, qx::kPictureCapitalsOff},
         {true, qx::kPictureSpacingOff}},
        {"general capitals off", {}, false, {true, qx::kPictureLinkOn}, {true, qx::kPictureDockingOn},
         {false, 0}, {true, qx::kPictureSpacingOn}},
        {"linking off", {{"ActivateLinking", "0"}}, true, {true, qx::kPictureLinkingOff},
         {true, qx::kPictureDockingOn}, {false, 0}, {false, 0}},
        {"docking off", {{"AutomaticDocking", "0"}}, true, {true, qx::kPictureLinkOn},
         {true, qx::kPictureDockingOff}, {true, qx::kPictureCapitalsOn}, {true, qx::kPictureSpacingOn}},
        {"placed by hand", {{"PositionQuillexManually", "1"}}, true, {true, qx::kPictureLinkOn}, {false, 0},
         {true, qx::kPictureCapitalsOn}, {true, qx::kPictureSpacingOn}},
    };
    // All three sections are deleted each round, so a key from one case (say ActivateLinking=0)
    // cannot carry into the next case.
    for (const auto& c : cases) {
        plat::delete_profile_section(qx::installation().UserPref_Ini, "notepad.exe");
        plat::delete_profile_section(qx::installation().UserPref_Ini, "notepad.exe::Notepad");
        plat::delete_profile_section(qx::installation().UserPref_Ini, kClasses);
        for (const auto& [key, value] : c.prefs) {
            // Each key lives in the section its context reads.
            user_pref("notepad.exe", key, value);
            user_pref("notepad.exe::Notepad", key, value);
            user_pref(kClasses, key, value);
        }
        // Set before the client comes to the front, since the indicators are checked right after
        // that.
        qx::preferences().auto_capitals = c.auto_capitals;
        const auto client = client_in_front();
        EXPECT_TRUE(mini().client_config_shown) << c.what;
        EXPECT_EQ(mini().link, c.link) << c.what;
        EXPECT_EQ(mini().docking.shown, c.docking.shown) << c.what;
        // The picture is compared only where the case expects the indicator shown.
        if (c.docking.shown) {
            EXPECT_EQ(mini().docking, c.docking) << c.what;
        }
        EXPECT_EQ(mini().capitals.shown, c.capitals.shown) << c.what;
        if (c.capitals.shown) {
            EXPECT_EQ(mini().capitals, c.capitals) << c.what;
        }
        EXPECT_EQ(mini().spacing.shown, c.spacing.shown) << c.what;
        if (c.spacing.shown) {
            EXPECT_EQ(mini().spacing, c.spacing) << c.what;
        }
        // Closing the client and pumping leaves no linked client for the next round.
        plat::user_close(client.top);
        pump();
    }
}

TEST_F(LayoutForms, AltSpaceOpensTheReducedSystemMenuAndMaximizeMeansFullScreen)
{
    shown();
    // The form takes ownership of the view; v stays a reference so the test can read what was
    // recorded.
    auto view = std::make_unique<RecordingView>();
    RecordingView& v = *view;
    mini().Set_View(std::move(view));
    // Whatever menu opens will answer Maximize.
    v.answer = plat::SC_MAXIMIZE;
    // A system character other than space is not handled (non-zero result) and opens no menu.
    EXPECT_NE(plat::send_message(mini().Handle(), plat::WM_SYSCHAR, 'x', 0), 0) << "other characters pass on";
    EXPECT_TRUE(v.menu.empty());
    // Where the strip stands when the menu opens (choosing Maximize then moves the window to full screen).
    const plat::Rect main = plat::window_rect(handle());
    EXPECT_EQ(plat::send_message(mini().Handle(), plat::WM_SYSCHAR, ' ', 0), 0);
    // Items without a command are skipped; what remains is checked as command and enabled flag,
    // with Restore, Move and Size disabled.
    std::vector<std::pair<plat::WParam, bool>> items;
    for (const qx::MenuItem& i : v.menu)
        if (i.command)
            items.emplace_back(i.command, i.enabled);
    EXPECT_EQ(items, (std::vector<std::pair<plat::WParam, bool>>{{plat::SC_RESTORE, false},
                                                                   {plat::SC_MOVE, false},
                                                                   {plat::SC_SIZE, false},
                                                                   {plat::SC_MINIMIZE, true},
                                                                   {plat::SC_MAXIMIZE, true},
                                                                   {plat::SC_CLOSE, true}}));
    // Example: a strip at left 0, top 980 gets its menu at (0, 980 + kMiniStripHeight).
    EXPECT_EQ(v.menu_at, (plat::Point{main.left, main.top + qx::kMiniStripHeight})) << "below the strip's left end";
    // Maximize switches to the full-screen layout instead of zooming the window.
    EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
    EXPECT_FALSE(plat::is_zoomed(handle())) << "the strip is never maximized";
}

TEST_F(LayoutForms, ThePicturesAndButtonsGiveTheirCommands)
{
    shown();
    record_services();
    // The window services are replaced with lambdas that append a name to calls_, so each click is
    // seen as one entry.
    auto& w = qx::window_services();
    w.cmd_about = [this] { calls_.push_back("about"); };
    // Each name sets exactly one command; n is captured by value so every lambda keeps its own
    // name after the loop.
    for (const char* name : {"new", "open", "save", "words", "phrases", "glossaries"}) {
        const std::string n = name;
        auto note = [this, n] { calls_.push_back(n); };
        if (n == "new") w.cmd_file_new = note;
        if (n == "open") w.cmd_file_open = note;
        if (n == "save") w.cmd_file_save = note;
        if (n == "words") w.cmd_view_words = note;
        if (n == "phrases") w.cmd_view_phrases = note;
        if (n == "glossaries") w.cmd_view_glossary_list = note;
    }
    w.cmd_set_advisory_alignment = [this](int a) { calls_.push_back("align " + std::to_string(a)); };
    // Records the glossary number it was asked to activate.
    qx::engine_services().activate_glossary = [this](int n) { calls_.push_back("activate " + std::to_string(n)); };

    // Cleared so only the calls from the clicks below are compared.
    calls_.clear();
    mini().HelpImageMouseDown(false);
    mini().HelpImageClick();
    mini().HelpImageMouseDown(true);
    mini().ClientConfigImageClick();
    // The combo's index 2 reaches activate_glossary as 3.
    mini().GlossaryComboBoxChange(2);
    EXPECT_EQ(calls_, (Calls{"help", "about", "client config", "activate 3"}));

    // Each tool bar button gives one call; the alignment buttons pass numbers: bottom 2, top 1,
    // left 3, right 4.
    const struct {
        const char* button;
        std::string call;
    } buttons[] = {
        {"FileNewButton", "new"},          {"FileOpenButton", "open"},         {"FileSaveButton", "save"},
        {"ViewWordsButton", "words"},      {"ViewPhrasesButton", "phrases"},   {"ViewGlossaryListButton", "glossaries"},
        {"HorAdvBottomButton", "align 2"}, {"HorAdvTopButton", "align 1"},     {"VerAdvLeftButton", "align 3"},
        {"VerAdvRightButton", "align 4"},
    };
    // calls_ is cleared per button so each must produce exactly its one call.
    for (const auto& b : buttons) {
        calls_.clear();
        maxi().Button_Click(b.button);
        EXPECT_EQ(calls_, Calls{b.call}) << b.button;
    }
    // The strip's pictures and the tool bar's switch move between the layouts.
    mini().MaxiImageClick();
    EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
    maxi().Button_Click("SwitchToMiniButton");
    EXPECT_EQ(qx::Layout_Value(), qx::kLowerLayout);
    mini().SmallCaptionPanelDblClick();
    EXPECT_EQ(qx::Layout_Value(), qx::kFullScreenLayout);
}

TEST_F(LayoutForms, TheToolBarCarriesItsHintsAndItsIndicatorImages)
{
    shown();
    const struct {
        const char* button;
        unsigned hint;
    } hints[] = {{"FileNewButton", 2101},         {"FileOpenButton", 2102},
                 {"FileSaveButton", 2103},        {"ViewWordsButton", 2104},
                 {"ViewPhrasesButton", 2105},     {"ViewGlossaryListButton", 2106},
                 {"HorAdvBottomButton", 2108},    {"HorAdvTopButton", 2109},
                 {"VerAdvLeftButton", 2110},      {"VerAdvRightButton", 2111},
                 {"SwitchToMiniButton", 2112},    {"CapitalizationIndicatorButton", 2114},
                 {"SpacingIndicatorButton", 2115}};
    for (const auto& h : hints) {
        // ASSERT stops the round before the next line dereferences a missing button.
        ASSERT_NE(maxi().Button(h.button), nullptr) << h.button;
        EXPECT_EQ(maxi().Button(h.button)->hint, qx::res_string(h.hint)) << h.button;
        // Guards against the comparison above passing with two empty strings.
        EXPECT_FALSE(qx::res_string(h.hint).empty()) << h.hint;
    }
    // The string table's text for the switch button, line break and shortcut included.
    EXPECT_EQ(maxi().Button("SwitchToMiniButton")->hint, "Switch to client layout \nAlt+/");

    // Switched to full screen before the indicator refreshes below.
    qx::Set_Full_Screen();
    pump();
    const struct {
        bool auto_capitals;
        int caps;  // the client's EnableCaps
        bool shown;
        int image;
    } caps[] = {{true, 1, true, 11}, {true, 0, true, 13}, {false, 1, false, 11}};
    for (const auto& c : caps) {
        qx::preferences().auto_capitals = c.auto_capitals;
        qx::Set_Client_Enable_Caps(c.caps);
        qx::Refresh_Maxi_Indicators();
        const qx::ToolButton& b = *maxi().Button("CapitalizationIndicatorButton");
        EXPECT_EQ(b.shown, c.shown);
        if (c.shown) {
            EXPECT_EQ(b.image, c.image);
        }
    }
    // Without the tool bar, the station panel takes its room.
    maxi().Set_Tool_Bar_Visible(false);
    EXPECT_EQ(plat::window_rect(maxi().StationPanel()).top, 0);
    maxi().Set_Tool_Bar_Visible(true);
    EXPECT_EQ(plat::window_rect(maxi().StationPanel()).top, qx::kMaxiToolBarHeight);
}

TEST_F(LayoutForms, TheStripTakesTheActiveColourWithTheProgram)
{
    auto& form = shown();
    // Activation and deactivation of the program switch the strip between the two colours checked
    // here.
    form.ApplicationEventsActivate();
    EXPECT_EQ(mini().strip_colour, 0xB34137u);
    form.ApplicationEventsDeactivate();
    EXPECT_EQ(mini().strip_colour, 0x800000u);
    // Opening the glossary drop-down brings back the active colour even though the program was
    // deactivated.
    mini().GlossaryComboBoxDropDown();
    EXPECT_EQ(mini().strip_colour, 0xB34137u);
    // The glossary combo stands in for the glossary list only while the list is hidden.
    qx::preferences().active_glossary_visible = false;
    qx::Refresh_Glossary_Views();
    EXPECT_TRUE(mini().combo_visible);
    qx::preferences().active_glossary_visible = true;
    qx::Refresh_Glossary_Views();
    EXPECT_FALSE(mini().combo_visible);
}

}  // namespace
