// The client configurator over a running main window and simulated clients: opened by Ctrl+'.', refilled when
// another client comes forward, each change in the settings files at once, Cancel putting back what the files
// held at opening.
#include "windows/program/main_form_fixture.h"

#include "engine/client/message_api.h"
#include "platform/input/vk.h"
#include "platform/settings/profile.h"
#include "windows/tools/client_configurator.h"
#include "windows/program/window_services.h"

#include <cctype>
#include <sys/stat.h>

namespace {

// Virtual-key code passed with Ctrl to Shortcut_Key to open the configurator.
constexpr int kPeriodKey = 0xBE;
constexpr plat::MessageId kLinkRequestTrace = 0x8190 + 60;  // Context_Changed's trace for reason 7

class ClientConfiguratorTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        qx::preferences().auto_capitals = true;
        qx::preferences().auto_spaces = true;
        // Each test starts with both settings files present and empty, so Cancel always has a file
        // as it was at opening to restore.
        dir_.write("Settings/UserPref.ini", "");
        dir_.write("program/TechPref.ini", "");
    }

    void TearDown() override
    {
        qx::Set_Client_Configurator_Runner({});
        MainFormTest::TearDown();
    }

    std::string user_pref() const { return qxtest::read_file(qx::installation().UserPref_Ini); }
    std::string tech_pref() const { return qxtest::read_file(qx::installation().TechPref_Ini); }
    static std::string value(const std::string& file, const std::string& section, const std::string& key)
    {
        // The "###" default tells a missing key apart from an empty value in the checks.
        return plat::get_profile_string(file, section, key, "###");
    }

    // The main window in the lower layout with the real command behind Ctrl+'.'.
    void open_on_client(const std::function<void(qx::TClientConfigForm&)>& body)
    {
        running();
        // The real Cmd_Client_Config is wired behind the command, so the shortcut takes the same
        // path as in the running program.
        qx::window_services().cmd_client_config = [] { qx::Cmd_Client_Config(); };
        client_ = client_in_front();
        bool ran = false;
        // The runner stands in for the dialog's modal run and hands the form to body. Every body
        // ends with OK or Cancel, and afterwards no configurator is open.
        qx::Set_Client_Configurator_Runner([&](qx::TClientConfigForm& form) {
            ran = true;
            body(form);
        });
        // Shortcut_Key returns true only when the key was handled.
        ASSERT_TRUE(qx::main_form()->Shortcut_Key(kPeriodKey, true, false));
        EXPECT_TRUE(ran);
        EXPECT_EQ(qx::Open_Client_Configurator(), nullptr);
    }

    // The simulated client brought in front. Some tests minimise it or end its process.
    plat::ProgramWindow client_;
};

TEST_F(ClientConfiguratorTest, OpensOnTheClientInFrontAndFollowsTheNextOne)
{
    open_on_client([this](qx::TClientConfigForm& form) {
        EXPECT_EQ(plat::window_class(form.handle()), qx::kClientConfiguratorClass);
        EXPECT_EQ(form.top().window.exe, "notepad.exe");
        EXPECT_EQ(form.top().title, "Untitled - Notepad");
        EXPECT_EQ(form.focus().window.class_name, "Edit");
        EXPECT_FALSE(form.tabs_visible);
        EXPECT_FALSE(form.technical_page);
        EXPECT_TRUE(form.use_quillex.checked);
        EXPECT_TRUE(form.use_quillex.enabled);

        // A second simulated program with its own exe, classes and title. Once it is in the
        // foreground and the main window receives kMsgForeground for it, the open form refills
        // with its values.
        plat::ProgramSpec spec;
        spec.exe_path = "C:\\Program Files\\Writer\\writer.exe";
        spec.top_class = "WriterMain";
        spec.title = "Letter - Writer";
        spec.focus_class = "WriterText";
        spec.rect = plat::Rect{1000, 100, 1400, 500};
        const auto writer = plat::create_program_window(spec);
        plat::set_foreground_window(writer.top);
        pump();
        plat::post_message(handle(), qx::kMsgForeground, writer.top, 0);
        pump();
        EXPECT_EQ(form.top().window.exe, "writer.exe");
        EXPECT_EQ(form.top().title, "Letter - Writer");
        EXPECT_EQ(form.focus().window.class_name, "WriterText");
        EXPECT_EQ(form.technical_hint(), "Technical settings for window of class: WriterText");
        form.okButtonClick();
        EXPECT_TRUE(form.closed());
    });
}

TEST_F(ClientConfiguratorTest, UncheckingUseHidesThreePanelsAndEachChangeIsInTheFileAtOnce)
{
    open_on_client([this](qx::TClientConfigForm& form) {
        const std::string& user = qx::installation().UserPref_Ini;
        // Each click writes the file at once and refills the form from it. The checkbox state that
        // follows is the value read back.
        form.useQuillexCheckBoxClick(false);
        EXPECT_FALSE(form.positioning_visible);
        EXPECT_FALSE(form.appearance_visible);
        EXPECT_FALSE(form.linking_visible);
        EXPECT_EQ(value(user, "notepad.exe", "UseQuillex"), "0");
        EXPECT_FALSE(form.use_quillex.checked);  // the refill after applying reads it back

        form.useQuillexCheckBoxClick(true);
        EXPECT_TRUE(form.positioning_visible && form.appearance_visible && form.linking_visible);
        form.quillexFollowsApplicationCheckBoxClick(false);
        EXPECT_EQ(value(user, "notepad.exe", "PositionQuillexManually"), "1");
        EXPECT_FALSE(form.docking.enabled);
        // Appearance values are written as passed, 4 and 12 here. The technical combos below write
        // values that differ from the number passed: throttle 3 gives 30 and post tab 0 gives 1.
        form.Appearance_Change(qx::AppearanceCombo::order, 4);
        EXPECT_EQ(value(user, "notepad.exe", "AdvisoryOrder"), "4");
        form.Appearance_Change(qx::AppearanceCombo::glossary_lines, 12);
        EXPECT_EQ(value(user, "notepad.exe", "VerNbGlossaryAdvisoryLines"), "12");
        form.disableSpacingCheckBoxClick(true);
        // Spacing goes to a section that combines the application and window classes, not the
        // plain notepad.exe section.
        EXPECT_EQ(value(user, "notepad.exe::Notepad::notepad.exe::Edit", "EnableSpacing"), "0");
        form.suspendLinkingCheckBoxClick(true);
        EXPECT_EQ(value(user, "notepad.exe", "ActivateLinking"), "0");
        EXPECT_TRUE(form.user_changed());
        EXPECT_FALSE(form.technical_changed());
        // After pumping, suspending linking has produced at least one link request trace.
        pump();
        EXPECT_FALSE(traces_of(kLinkRequestTrace).empty());
        form.okButtonClick();
    });
    // OK keeps the changes in the file after the dialog closes.
    EXPECT_EQ(value(qx::installation().UserPref_Ini, "notepad.exe", "AdvisoryOrder"), "4");
}

TEST_F(ClientConfiguratorTest, TheFullScreenLayoutShowsOnlyTheAppearance)
{
    open_on_client([](qx::TClientConfigForm& form) {
        // With the layout service reporting full screen, Update_Panels leaves only the appearance
        // panel shown and disables the use checkbox.
        qx::program_services().layout = [] { return qx::kFullScreenLayout; };
        form.Update_Panels();
        EXPECT_FALSE(form.use_quillex.enabled);
        EXPECT_FALSE(form.positioning_visible);
        EXPECT_FALSE(form.linking_visible);
        EXPECT_TRUE(form.appearance_visible);
        form.cancelButtonClick();
    });
}

TEST_F(ClientConfiguratorTest, ALevelWithoutItsItemIsInsertedInNumberOrder)
{
    // CopyPasteLevel=100 is not a standard level, so it is inserted in number order between 64 and
    // 128 and selected at index 4. PasteMethod=2 selects index 1.
    dir_.write("program/TechPref.ini", "[notepad.exe]\r\nCopyPasteLevel=100\r\n[notepad.exe::Edit]\r\nPasteMethod=2\r\n");
    open_on_client([](qx::TClientConfigForm& form) {
        const qx::ComboState& level = form.technical[static_cast<int>(qx::TechnicalCombo::level)];
        const std::vector<std::string> expected{"0", "16", "32", "64", "100", "128", "256", "512", "1024", "16384"};
        EXPECT_EQ(level.items, expected);
        EXPECT_EQ(level.index, 4);
        EXPECT_EQ(form.technical[static_cast<int>(qx::TechnicalCombo::paste)].index, 1);
        form.cancelButtonClick();
    });
}

TEST_F(ClientConfiguratorTest, CancelAfterATechnicalChangeRestoresOnlyTechPref)
{
    // The comment line makes the byte-for-byte comparison after Cancel cover text that is not a
    // key too.
    const std::string tech = "; delivery\r\n[notepad.exe::Edit]\r\nPostTabMethod=3\r\n";
    dir_.write("program/TechPref.ini", tech);
    dir_.write("Settings/UserPref.ini", "[notepad.exe]\r\nAdvisoryAlignment=2\r\n");
    std::string user_at_opening;
    open_on_client([&](qx::TClientConfigForm& form) {
        user_at_opening = user_pref();  // docking beside the client has written its place by now
        form.Technical_Change(qx::TechnicalCombo::throttle, 3);
        form.Technical_Change(qx::TechnicalCombo::post_tab, 0);
        // Throttle lands in the notepad.exe::notepad.exe section, while PostTabMethod stays in
        // notepad.exe::Edit.
        EXPECT_EQ(value(qx::installation().TechPref_Ini, "notepad.exe::notepad.exe", "Throttle"), "30");
        EXPECT_EQ(value(qx::installation().TechPref_Ini, "notepad.exe::Edit", "PostTabMethod"), "1");
        EXPECT_TRUE(form.technical_changed());
        EXPECT_FALSE(form.user_changed());
        // Something else writes the user file meanwhile: Cancel leaves it, since no user preference changed.
        plat::write_profile_string(qx::installation().UserPref_Ini, "other.exe", "UseQuillex", "0");
        form.cancelButtonClick();
    });
    // Cancel puts TechPref.ini back byte for byte and keeps the other writer's key in
    // UserPref.ini. It leaves .old copies of both files as they stood at opening.
    EXPECT_EQ(tech_pref(), tech);
    EXPECT_EQ(value(qx::installation().UserPref_Ini, "other.exe", "UseQuillex"), "0");
    EXPECT_EQ(qxtest::read_file(dir_.file("program/TechPref.old")), tech);
    EXPECT_EQ(qxtest::read_file(dir_.file("Settings/UserPref.old")), user_at_opening);
}

namespace {

// What another writer puts into the settings files while the dialog is open, through the locked settings write:
// another user's quillex sharing the files, or this quillex's own message API.
struct OtherWrite {
    // Shown by PrintTo and turned into the test name.
    const char* label;
    bool technical;  // TechPref.ini, else UserPref.ini
    // Section, key and value that the other writer puts in; the same write is applied to the
    // expected copy.
    const char* section;
    const char* key;
    const char* value;
    bool by_message_api;  // the API's unlink writes exactly this key
};
// Lets gtest print the label for a parameter instead of its raw bytes.
void PrintTo(const OtherWrite& write, std::ostream* out) { *out << write.label; }

class ClientConfiguratorOtherWriterTest : public ClientConfiguratorTest,
                                          public ::testing::WithParamInterface<OtherWrite> {};

}  // namespace

TEST_P(ClientConfiguratorOtherWriterTest, CancelTakesBackOnlyTheDialogsChangesAndKeepsWhatOthersWroteMeanwhile)
{
    const OtherWrite& c = GetParam();
    // The existing key is written with blanks and lowercase. The comparison expects Cancel to
    // bring back the text as read at opening.
    dir_.write("Settings/UserPref.ini", "[notepad.exe]\r\n advisoryOrder = 2\r\n");
    dir_.write("program/TechPref.ini", "; delivery\r\n[notepad.exe::Edit]\r\nPostTabMethod=3\r\n");
    const std::string& file = c.technical ? qx::installation().TechPref_Ini : qx::installation().UserPref_Ini;
    std::string user_at_opening, tech_at_opening;
    open_on_client([&](qx::TClientConfigForm& form) {
        user_at_opening = user_pref();  // docking beside the client has written its place by now
        tech_at_opening = tech_pref();
        form.Appearance_Change(qx::AppearanceCombo::order, 5);
        form.disableSpacingCheckBoxClick(true);
        form.Technical_Change(qx::TechnicalCombo::throttle, 3);
        form.Technical_Change(qx::TechnicalCombo::post_tab, 0);
        // The unlink comes through the program's message API rather than a direct write. It is
        // expected to write ActivateLinking=0 for notepad.exe, as its parameter states.
        if (c.by_message_api)
            qx::API_Server_Message(qx::kApiUnlink, 0, 0);
        else
            ASSERT_TRUE(plat::write_profile_string(file, c.section, c.key, c.value));
        form.cancelButtonClick();
    });
    // The files as they were at opening with only the other writer's key written into them.
    const std::string expected = dir_.write("expected.ini", c.technical ? tech_at_opening : user_at_opening);
    ASSERT_TRUE(plat::write_profile_string(expected, c.section, c.key, c.value));
    EXPECT_EQ(qxtest::read_file(file), qxtest::read_file(expected));
    // The file the other writer left alone matches its state at opening exactly.
    EXPECT_EQ(c.technical ? user_pref() : tech_pref(), c.technical ? user_at_opening : tech_at_opening);
}

// Six writers are covered: a separate section, a key beside a changed one, a key the dialog
// changed with the later write winning, a section the dialog created, another program's technical
// section, and the message API.
INSTANTIATE_TEST_SUITE_P(
    Writers, ClientConfiguratorOtherWriterTest,
    ::testing::Values(OtherWrite{"a section of its own", false, "other.exe", "UseQuillex", "0", false},
                      OtherWrite{"a key beside a changed one", false, "notepad.exe", "HorNbAdvisoryLines", "7", false},
                      OtherWrite{"a key the dialog changed, after it", false, "notepad.exe", "AdvisoryOrder", "3", false},
                      OtherWrite{"a key in a section the dialog made", true, "notepad.exe::notepad.exe",
                                 "BypassOtherHooks", "1", false},
                      OtherWrite{"the technical file", true, "writer.exe::WriterText", "PostTabMethod", "2", false},
                      OtherWrite{"the message API unlinking the client", false, "notepad.exe", "ActivateLinking",
                                 "0", true}),
    [](const ::testing::TestParamInfo<OtherWrite>& info) {
        // Keeps only letters and digits of the label, since gtest accepts only alphanumeric
        // characters and underscores in parameter names.
        std::string name;
        for (const char* p = info.param.label; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST_F(ClientConfiguratorTest, CancelNeverRestoresAStaleOldCopy)
{
    const std::string stale = "[notepad.exe]\r\nUseQuillex=0\r\nAdvisoryOrder=6\r\n";
    dir_.write("Settings/UserPref.ini", "[notepad.exe]\r\nAdvisoryOrder=2\r\n");
    const std::string old = dir_.write("Settings/UserPref.old", stale);
    ASSERT_EQ(::chmod(old.c_str(), 0444), 0);  // this opening's copy cannot replace it
    std::string at_opening;
    open_on_client([&](qx::TClientConfigForm& form) {
        at_opening = user_pref();
        form.Appearance_Change(qx::AppearanceCombo::order, 5);
        form.cancelButtonClick();
    });
    // Cancel restores what was read at opening, not the read-only .old file that could not be
    // replaced.
    EXPECT_EQ(user_pref(), at_opening);
    EXPECT_EQ(value(qx::installation().UserPref_Ini, "notepad.exe", "AdvisoryOrder"), "2");
    EXPECT_EQ(qxtest::read_file(old), stale);
}

TEST_F(ClientConfiguratorTest, CancelRemovesAFileThatDidNotExistAtOpening)
{
    // TechPref.ini is missing at opening. The technical change creates it and Cancel deletes it
    // again.
    std::remove(qx::installation().TechPref_Ini.c_str());
    open_on_client([](qx::TClientConfigForm& form) {
        form.Technical_Change(qx::TechnicalCombo::paste, 1);
        EXPECT_TRUE(plat::file_exists(qx::installation().TechPref_Ini));
        form.cancelButtonClick();
    });
    EXPECT_FALSE(plat::file_exists(qx::installation().TechPref_Ini));
}

TEST_F(ClientConfiguratorTest, AFailedRestoreNamesTheFile)
{
    dir_.write("Settings/UserPref.ini", "[notepad.exe]\r\n");
    open_on_client([](qx::TClientConfigForm& form) {
        form.automaticDockingCheckBoxClick(false);
        // Making UserPref.ini read-only after the change makes the restore fail. The resulting
        // message box must name that file and carry the configurator's caption.
        ASSERT_EQ(::chmod(qx::installation().UserPref_Ini.c_str(), 0444), 0);
        form.cancelButtonClick();
    });
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find(qx::installation().UserPref_Ini), std::string::npos);
    EXPECT_EQ(boxes.back().caption, "Client Configurator");
}

TEST_F(ClientConfiguratorTest, AMinimisedClientIsRestoredBeforeApplyingAndAVanishedOneIsLeftAlone)
{
    open_on_client([this](qx::TClientConfigForm& form) {
        // The client is minimised before the change; applying the change restores it.
        plat::user_minimize(client_.top);
        pump();
        form.automaticDockingCheckBoxClick(false);
        EXPECT_FALSE(plat::is_iconic(client_.top));

        // Once the client's process has ended, the change is still written but no link request is
        // traced.
        plat::end_process(client_.process);
        pump();
        traces_.clear();
        form.automaticDockingCheckBoxClick(true);
        pump();
        EXPECT_TRUE(traces_of(kLinkRequestTrace).empty());
        // The change itself is still written for the application the form shows.
        EXPECT_EQ(value(qx::installation().UserPref_Ini, "notepad.exe::Notepad", "AutomaticDocking"), "1");
        form.okButtonClick();
    });
}

TEST_F(ClientConfiguratorTest, ASecondOpeningBringsTheOpenOneForward)
{
    open_on_client([](qx::TClientConfigForm& form) {
        int forward = 0;
        // Counts forward requests. Opening again while one is open brings it forward once and
        // keeps the same form registered.
        form.on_bring_forward = [&] { ++forward; };
        qx::Show_Client_Configurator(0);
        EXPECT_EQ(forward, 1);
        EXPECT_EQ(qx::Open_Client_Configurator(), &form);
        form.okButtonClick();
    });
}

TEST_F(ClientConfiguratorTest, KeysShowThePagesAndAskForHelp)
{
    std::vector<int> topics;
    open_on_client([&](qx::TClientConfigForm& form) {
        qx::window_services().help_topic = [&](int topic) { topics.push_back(topic); };
        // Ctrl+Alt+T shows the tabs on the technical page and Ctrl+Alt+U on the user page.
        // Ctrl+Shift+T shows the technical page again, Ctrl+U alone is not handled, and F1 asks
        // for one help topic.
        const struct {
            int vk;
            bool ctrl, alt, shift;
            bool tabs;
            bool technical;
        } cases[] = {
            {'T', true, true, false, true, true},
            {'U', true, true, false, true, false},
            {'T', true, false, true, true, true},
        };
        for (const auto& c : cases) {
            EXPECT_TRUE(form.Action_Key(c.vk, c.ctrl, c.alt, c.shift));
            EXPECT_EQ(form.tabs_visible, c.tabs);
            EXPECT_EQ(form.technical_page, c.technical);
        }
        EXPECT_FALSE(form.Action_Key('U', true, false, false));
        EXPECT_TRUE(form.Action_Key(plat::kVkF1, false, false, false));
        form.okButtonClick();
    });
    EXPECT_EQ(topics, std::vector<int>{1190});
}

}  // namespace
