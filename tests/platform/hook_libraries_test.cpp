/*
 * Loads the three hook libraries from the build's program folder and checks each one through the
 * simulated desktop. Keywatch posts a block message per marker key once the block's letters have
 * reached the client, and times heartbeats on the fixture's clock. Penwatch posts presses on three
 * table windows to a handler window. Wndwatch reports focus and maximise/restore changes in other
 * programs. SetUp loads the libraries; TearDown removes every hook and message id before unloading
 * and clears the injected install failure, so nothing carries into the next test.
 */
#include "desktop_fixture.h"

#include "platform/desktop/simulated_client.h"
#include "platform/input/hook_libraries.h"
#include "platform/input/input.h"


namespace {

// Message ids handed to the libraries. kMinMax goes to keywatch's context and to wndwatch.
constexpr plat::MessageId kBlock = 0x8209;
constexpr plat::MessageId kMinMax = 0x8212;
constexpr plat::MessageId kFocus = 0x8214;

// The build's program folder, where the stand-ins lie.
std::string program_folder()
{
    return QX_TEST_PROGRAM_DIR;
}

class HookLibrariesTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        std::string error;
        ASSERT_TRUE(plat::load_hook_libraries(program_folder(), libs_, &error)) << error;
    }
    void TearDown() override
    {
        // handles[0] stays null when loading failed, so cleanup runs only for bound libraries.
        // Hooks are removed before unloading because the functions called live in those libraries.
        if (libs_.handles[0]) {
            libs_.keywatch.UninstallKeyboardHook();
            libs_.keywatch.UninstallMouseHook();
            libs_.penwatch.RemoveMouseHook();
            libs_.wndwatch.Unhook();
            libs_.wndwatch.SetMinMaxMsg(0);
            libs_.wndwatch.SetSetFocusMsg(0);
            plat::unload_hook_libraries(libs_);
        }
        // The heartbeat test switches this failure on; it is reset here even when that test stops
        // early.
        plat::set_hook_install_fails(plat::HookKind::thread_keyboard, false);
        DesktopTest::TearDown();
    }

    plat::HookLibraries libs_;
};

// Gives a down and an up event for each lowercase letter's capital virtual key, then one marker
// event. For example, "ab" gives A down, A up, B down, B up, marker.
std::vector<plat::Input> block(const std::string& letters, bool marker_up)
{
    std::vector<plat::Input> out;
    for (char c : letters) {
        const int vk = c - 'a' + 'A';
        out.push_back(key(vk, false));
        out.push_back(key(vk, true));
    }
    out.push_back(key(plat::kVkMarker, marker_up));
    return out;
}

TEST_F(HookLibrariesTest, EachLibraryIsBoundOnItsOwnAndAMissingOneFails)
{
    // The same export name must resolve to different addresses in two libraries, showing each is
    // bound from its own file.
    EXPECT_NE(reinterpret_cast<void*>(libs_.keywatch.InstallMouseHook),
              reinterpret_cast<void*>(libs_.penwatch.InstallMouseHook));
    EXPECT_NE(reinterpret_cast<void*>(libs_.keywatch.ActivateMouseHook),
              reinterpret_cast<void*>(libs_.penwatch.ActivateMouseHook));
    plat::HookLibraries none;
    std::string error;
    // A folder without the libraries fails, names Keywatch.so in the error and leaves no handle
    // behind.
    EXPECT_FALSE(plat::load_hook_libraries("/nonexistent", none, &error));
    EXPECT_NE(error.find("Keywatch.so"), std::string::npos) << error;
    EXPECT_EQ(none.handles[0], nullptr);
}

TEST_F(HookLibrariesTest, KeywatchPostsOneBlockMessagePerMarkerAfterTheBlockArrived)
{
    auto& k = libs_.keywatch;
    RecordingWindow main;
    plat::SimulatedClient client;
    client.activate();
    std::vector<std::string> client_text_at_block;
    // As the program does: the next block goes out when the previous one has arrived.
    std::vector<std::vector<plat::Input>> next_blocks{block("ef", false)};
    // Records the client's text at each block message, then sends the next queued block, so a
    // block goes out only after the previous one's message arrived.
    main.on_message = [&](const plat::Message& m) {
        if (m.message != kBlock)
            return;
        client_text_at_block.push_back(client.text());
        if (!next_blocks.empty()) {
            plat::send_input(next_blocks.back());
            next_blocks.pop_back();
        }
    };
    k.SetQuillexContext(main.hwnd, kBlock, kMinMax);
    ASSERT_TRUE(k.InstallKeyboardHook());
    // Installed but suspended: keys still reach the client, and no message is posted.
    k.SuspendKeyboardHook();

    plat::send_input(block("ab", false));
    pump();
    EXPECT_TRUE(main.with(kBlock).empty()) << "nothing while suspended";
    EXPECT_EQ(client.text(), "ab");

    k.ActivateKeyboardHook();
    plat::send_input(block("cd", true));
    // The third argument replaces the extra info key() attaches by default. With 0 the marker is
    // not taken as the program's own, so no message follows.
    plat::send_input({key(plat::kVkMarker, true, 0)});  // not the program's own marker
    pump();
    // One message after "cd" (an up marker) and one after "ef" (a down marker queued by the
    // handler). Each shows its letters had already reached the client.
    EXPECT_EQ(client_text_at_block, (std::vector<std::string>{"abcd", "abcdef"}));

    // A re-installation keeps the hook active; after removal nothing comes.
    k.UninstallKeyboardHook();
    // No ActivateKeyboardHook call follows, yet the next marker posts a third message.
    ASSERT_TRUE(k.InstallKeyboardHook());
    plat::send_input({key(plat::kVkMarker, false)});
    pump();
    EXPECT_EQ(main.with(kBlock).size(), 3u);
    k.UninstallKeyboardHook();
    // A second uninstall is harmless; the marker afterwards posts nothing.
    k.UninstallKeyboardHook();
    plat::send_input({key(plat::kVkMarker, true)});
    pump();
    EXPECT_EQ(main.with(kBlock).size(), 3u);
}

TEST_F(HookLibrariesTest, KeywatchHeartbeatReadsTheLayersClockAndInstallCanFail)
{
    auto& k = libs_.keywatch;
    // SinceLastHeartbeat counts fixture clock units since the last Heartbeat: 499, then 500 after
    // one more, then 0 after a new heartbeat.
    k.Heartbeat();
    clock_.advance(499);
    EXPECT_EQ(k.SinceLastHeartbeat(), 499u);
    clock_.advance(1);
    EXPECT_EQ(k.SinceLastHeartbeat(), 500u);
    k.Heartbeat();
    EXPECT_EQ(k.SinceLastHeartbeat(), 0u);

    // The injected failure of the thread keyboard hook makes InstallKeyboardHook answer false.
    plat::set_hook_install_fails(plat::HookKind::thread_keyboard, true);
    EXPECT_FALSE(k.InstallKeyboardHook());
}

TEST_F(HookLibrariesTest, PenwatchReportsPressesOnTheThreeTables)
{
    auto& p = libs_.penwatch;
    RecordingWindow handler("QxAdvisoryHandler");
    RecordingWindow main("Quillex", 0, plat::Rect{0, 600, 900, 800});
    RecordingWindow words("DataTbl32", main.hwnd, plat::Rect{0, 0, 300, 200});
    RecordingWindow phrases("DataTbl32", main.hwnd, plat::Rect{300, 0, 600, 200});
    RecordingWindow glossaries("DataTbl32", main.hwnd, plat::Rect{600, 0, 900, 200});
    RecordingWindow inside("Cell", glossaries.hwnd, plat::Rect{0, 100, 300, 200});
    p.InstallMouseHook();
    p.ActivateMouseHook();
    p.SetPenHandlerWindow(handler.hwnd);
    p.SetWordWindow(words.hwnd);
    p.SetPhraseWindow(phrases.hwnd);
    p.SetGlossaryWindow(glossaries.hwnd);

    namespace hw = plat::hardware;
    hw::click(hw::Button::left, {10, 620});
    hw::click(hw::Button::right, {350, 640});
    hw::click(hw::Button::left, {650, 750});  // on a window inside the glossary table
    pump();
    struct Post { plat::MessageId message; plat::WParam button; plat::LParam point; bool operator==(const Post&) const = default; };
    std::vector<Post> posts;
    for (const auto& m : handler.got)
        posts.push_back({m.message, m.wparam, m.lparam});
    // Each table has its own message id, and the point is given relative to that table. With the
    // main window at (0,600), the click at (10,620) gives (10,20). (350,640) in phrases, which
    // starts 300 to the right, gives (50,40). (650,750) lands on a cell inside glossaries yet is
    // reported for glossaries as (50,150).
    const std::vector<Post> expected{
        {0x8217, 513, plat::make_lparam(10, 20)},
        {0x8218, 517, plat::make_lparam(50, 40)},
        {0x8219, 513, plat::make_lparam(50, 150)},
    };
    EXPECT_EQ(posts, expected);

    p.RemoveMouseHook();
    // Removing twice is harmless; the later click adds nothing to the three posts.
    p.RemoveMouseHook();
    hw::click(hw::Button::left, {10, 620});
    pump();
    EXPECT_EQ(handler.got.size(), 3u);
}

TEST_F(HookLibrariesTest, WndwatchReportsFocusInOtherProgramsAndMaximiseRestore)
{
    auto& w = libs_.wndwatch;
    RecordingWindow main;
    w.SetSubscriberWindow(main.hwnd);
    w.SetSetFocusMsg(kFocus);
    w.SetMinMaxMsg(kMinMax);
    ASSERT_TRUE(w.Hook());
    plat::SimulatedClient client;
    RecordingWindow own_editor("RichEdit", main.hwnd, plat::Rect{0, 0, 10, 10});

    client.activate();
    plat::set_foreground_window(main.hwnd);
    // Focus inside the program's own window is not reported.
    plat::set_focus(own_editor.hwnd);  // the program's own window: not reported
    plat::user_maximize(client.top());
    plat::user_restore(client.top());
    // A zero min/max message id silences reports, so the maximise that follows is absent from the
    // expected posts.
    w.SetMinMaxMsg(0);
    plat::user_maximize(client.top());
    w.SetMinMaxMsg(kMinMax);
    plat::show_window(client.top(), plat::SW_RESTORE);
    pump();
    std::vector<std::pair<plat::MessageId, plat::WParam>> posts;
    for (const auto& m : main.got)
        posts.emplace_back(m.message, m.wparam);
    const std::vector<std::pair<plat::MessageId, plat::WParam>> expected{
        {kFocus, client.edit()}, {kMinMax, client.top()}, {kMinMax, client.top()},
        {kFocus, client.edit()}, {kMinMax, client.top()},
    };
    EXPECT_EQ(posts, expected);
    ASSERT_EQ(main.with(kMinMax).size(), 3u);
    // The low word of lparam carries the show command: maximise for the first report, restore for
    // the second.
    EXPECT_EQ(plat::loword(static_cast<std::uintptr_t>(main.with(kMinMax)[0].lparam)), plat::SW_MAXIMIZE);
    EXPECT_EQ(plat::loword(static_cast<std::uintptr_t>(main.with(kMinMax)[1].lparam)), plat::SW_RESTORE);

    w.Unhook();
    // After two unhooks, activating the client again posts nothing; the count stays at five.
    w.Unhook();
    client.activate();
    pump();
    EXPECT_EQ(main.got.size(), 5u);
}

}  // namespace
