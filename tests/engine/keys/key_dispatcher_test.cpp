#include "key_road_fixture.h"

#include "platform/desktop/simulated_client.h"
#include "platform/input/input_driver.h"
#include "platform/input/vk.h"

#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace hw = plat::hardware;

struct DispatchCase;

class KeyDispatcher : public KeyRoadTest {
protected:
    void SetUp() override
    {
        KeyRoadTest::SetUp();
        ASSERT_TRUE(qx::Install_Keyboard_Hooks());
        client_ = std::make_unique<plat::SimulatedClient>();
        link_client(*client_);
        calls_.clear();
        posted_.clear();
    }
    void TearDown() override
    {
        client_.reset();
        KeyRoadTest::TearDown();
    }
    // The key downs that reached the client, as virtual keys.
    std::vector<int> client_keys() const
    {
        std::vector<int> out;
        for (const auto& m : client_->messages())
            if (m.message == plat::WM_KEYDOWN || m.message == plat::WM_SYSKEYDOWN)
                out.push_back(static_cast<int>(m.wparam));
        return out;
    }
    bool client_got(int vk) const
    {
        for (int k : client_keys())
            if (k == vk)
                return true;
        return false;
    }

    void check(const DispatchCase& c);

    std::unique_ptr<plat::SimulatedClient> client_;
};

// Each event is handled before the next is typed, as a person types.
void chord(std::initializer_list<int> modifiers, int vk)
{
    for (int m : modifiers) {
        hw::key_down(m);
        plat::run_until_idle();
    }
    hw::press(vk);
    plat::run_until_idle();
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        hw::key_up(*it);
        plat::run_until_idle();
    }
}

struct DispatchCase {
    const char* name;
    std::function<void()> keys;
    std::vector<std::string> calls;
    std::vector<plat::MessageId> posts;
    int key;           // the key whose passing is checked
    bool reaches_client;
    std::function<void()> setup = {};  // runs before the keys, after the state is back to its start
};

// Types one case and checks what the engine and the main window were asked and whether the key got through.
void KeyDispatcher::check(const DispatchCase& c)
{
    SCOPED_TRACE(c.name);
    if (c.setup)
        c.setup();
    calls_.clear();
    posted_.clear();
    client_->set_text("");
    const auto before = client_keys().size();
    c.keys();
    pump();
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(posted_ids(), c.posts);
    const auto keys = client_keys();
    bool got = false;
    for (auto i = before; i < keys.size(); ++i)
        got = got || keys[i] == c.key;
    EXPECT_EQ(got, c.reaches_client);
}

TEST_F(KeyDispatcher, HotKeysAndResetsActAndSwallowWhereTheyShould)
{
    using plat::kVkControl;
    using plat::kVkShift;
    using plat::kVkAlt;
    const std::vector<DispatchCase> cases = {
        {"Ctrl+3 selects glossary 3", [] { chord({kVkControl}, '3'); }, {"glossary 3"}, {}, '3', false},
        {"Ctrl+9 toggles capitals", [] { chord({kVkControl}, '9'); }, {"caps"}, {}, '9', false},
        {"Ctrl+0 toggles spacing", [] { chord({kVkControl}, '0'); }, {"spacing"}, {}, '0', false},
        {"Ctrl+/ is the focus key", [] { chord({kVkControl}, plat::kVkOemSlash); }, {}, {qx::kMsgFocusHotKey}, plat::kVkOemSlash, false},
        {"Alt+/ switches the layout", [] { chord({kVkAlt}, plat::kVkOemSlash); }, {}, {qx::kMsgSwitchLayout}, plat::kVkOemSlash, false},
        {"Alt+\\ minimises with the client", [] { chord({kVkAlt}, plat::kVkOemBackslash); }, {}, {qx::kMsgMinimizeWithClient}, plat::kVkOemBackslash, false},
        {"Alt+- minimises", [] { chord({kVkAlt}, plat::kVkOemMinus); }, {}, {qx::kMsgMinimizeProgram}, plat::kVkOemMinus, false},
        {"Alt+= copies and adds", [] { chord({kVkAlt}, plat::kVkOemPlus); }, {"copy and add"}, {}, plat::kVkOemPlus, false},
        {"Alt+Shift+= views the glossary", [] { chord({kVkAlt, kVkShift}, plat::kVkOemPlus); }, {}, {qx::kMsgViewGlossary}, plat::kVkOemPlus, false},
        {"lone Shift moves the highlight down", [] { hw::press(kVkShift); }, {"count", "highlight 1"}, {}, kVkShift, true},
        {"lone Ctrl moves it up", [] { hw::press(kVkControl); }, {"count", "highlight -1"}, {}, kVkControl, true},
        {"Shift with a letter is no lone Shift", [] { chord({kVkShift}, 'A'); }, {"typed A"}, {}, 'A', true},
        {"a letter goes to the engine and on", [] { hw::press('A'); }, {"typed a"}, {}, 'A', true},
        {"Left resets and passes", [] { hw::press(plat::kVkLeft); }, {"reset"}, {}, plat::kVkLeft, true},
        {"Esc resets and passes", [] { hw::press(plat::kVkEscape); }, {"reset"}, {}, plat::kVkEscape, true},
        {"Ctrl+B passes untouched", [] { chord({kVkControl}, 'B'); }, {}, {}, 'B', true},
        {"Ctrl+V resets on the down", [] { chord({kVkControl}, 'V'); }, {"reset"}, {}, 'V', true},
        {"Shift+Tab resets down and up", [] { chord({kVkShift}, plat::kVkTab); }, {"reset", "reset"}, {}, plat::kVkTab, true},
        {"Alt+Tab passes untouched", [] { chord({kVkAlt}, plat::kVkTab); }, {}, {}, plat::kVkTab, true},
        {"Shift+Space resets and is swallowed", [] { chord({kVkShift}, plat::kVkSpace); }, {"reset"}, {}, plat::kVkSpace, false},
        {"Ctrl+Space undoes", [] { chord({kVkControl}, plat::kVkSpace); }, {"undo"}, {}, plat::kVkSpace, false},
        {"Ctrl+K resets", [] { chord({kVkControl}, 'K'); }, {"reset"}, {}, 'K', true},
    };
    for (const auto& c : cases)
        check(c);
}

// The same keys under other settings and in other key contexts.
TEST_F(KeyDispatcher, SettingsAndContextsDecideWhichHotKeysExist)
{
    using plat::kVkAlt;
    using plat::kVkControl;
    using plat::kVkShift;
    const int slash = plat::kVkOemSlash;
    bool modal = false;
    qx::engine_services().modal_open = [&modal] { return modal; };
    const auto linking = [this](bool on) {
        std::ofstream(dir_.file("Settings/UserPref.ini")) << (on ? "" : "[notepad.exe]\r\nActivateLinking=0\r\n");
        qx::Context_Changed(qx::kReasonLinkRequest, client_->top(), client_->edit());
    };
    const auto focus_usage = [](int usage) { return [usage] { qx::preferences().focus_key_usage = usage; }; };
    const auto full_screen = [this] { layout_ = qx::kFullScreenLayout; };
    const std::vector<DispatchCase> cases = {
        {"focus key usage 1: Ctrl+/ is an ordinary combination", [=] { chord({kVkControl}, slash); }, {"reset"}, {},
         slash, true, focus_usage(1)},
        {"focus key usage 1: Ctrl+Shift+/ is the focus key", [=] { chord({kVkControl, kVkShift}, slash); }, {},
         {qx::kMsgFocusHotKey}, slash, false, focus_usage(1)},
        {"focus key usage 2: no focus key", [=] { chord({kVkControl}, slash); chord({kVkControl, kVkShift}, slash); },
         {"reset", "reset"}, {}, slash, true, focus_usage(2)},
        {"a modal dialog: the hot key brings it forward, the Ctrl tap still goes out",
         [] { chord({kVkAlt}, plat::kVkOemMinus); }, {"forward"}, {}, kVkControl, true, [&modal] { modal = true; }},
        {"linking off: letters and resets pass untouched",
         [] { hw::press('A'); hw::press(plat::kVkLeft); chord({kVkControl}, '3'); }, {}, {}, '3', true,
         [&] { linking(false); }},
        {"linking off: the focus key still works", [=] { chord({kVkControl}, slash); }, {}, {qx::kMsgFocusHotKey},
         slash, false, [&] { linking(false); }},
        {"full screen: the client's keys are the program's own window's",
         [] { hw::press('A'); hw::press(plat::kVkLeft); chord({kVkAlt}, plat::kVkOemMinus); }, {},
         {qx::kMsgMinimizeProgram}, 'A', true, full_screen},
        {"full screen, the editor's text: the engine's keys", [] { hw::press('A'); }, {"typed a"}, {}, 'A', true,
         [&] { full_screen(); qx::engine_services().editor_has_focus = [] { return true; }; }},
        {"a lone Ctrl with Alt held moves nothing",
         [] { hw::key_down(kVkAlt); pump(); hw::press(kVkControl); pump(); hw::key_up(kVkAlt); }, {}, {}, kVkControl,
         true},
        {"Win+D passes without a reset", [] { chord({plat::kVkLeftWin}, 'D'); }, {}, {}, 'D', true},
        {"the glossary list hidden: Ctrl+3 drops the combo that stands in for it",
         [] { chord({kVkControl}, '3'); }, {"glossary 3", "combo 2"}, {}, '3', false,
         [] { qx::preferences().active_glossary_visible = false; }},
    };
    for (const auto& c : cases) {
        qx::preferences().focus_key_usage = 0;
        qx::preferences().active_glossary_visible = true;
        modal = false;
        layout_ = qx::kLowerLayout;
        qx::engine_services().editor_has_focus = nullptr;
        linking(true);
        check(c);
    }
}

// A Ctrl combination drops a dead key that was waiting: the next letter is typed on its own.
TEST_F(KeyDispatcher, ACtrlCombinationDropsAPendingDeadKey)
{
    plat::set_keyboard_layout(plat::LayoutId::us_international);
    hw::press(plat::kVkOemQuote);
    pump();
    chord({plat::kVkControl}, 'K');
    hw::press('E');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"reset", "typed e"}));
    EXPECT_EQ(client_->text(), "e");
}

// The hooks were installed on a US keyboard; the person then switches to one where '/' is Shift+7 (German), and
// back. The focus hot key follows the keyboard in use each time.
TEST_F(KeyDispatcher, TheFocusHotKeyFollowsASwitchOfKeyboardLayout)
{
    plat::LayoutTable german;
    german.chars['7'] = {'7', '/', '{', 0, '7', '/', '{', 0};
    german.chars['Q'] = {'q', 'Q', '@', 0, 'Q', 'q', '@', 0};
    using plat::kVkControl;
    const int slash = plat::kVkOemSlash;
    auto to_german = [german] { plat::set_keyboard_layout(german); };
    auto to_us = [] { plat::set_keyboard_layout(plat::LayoutId::us); };
    const DispatchCase cases[] = {
        {"US: Ctrl+/ is the focus key", [=] { chord({kVkControl}, slash); }, {}, {qx::kMsgFocusHotKey}, slash, false},
        {"German: Ctrl+7 is the focus key", [] { chord({kVkControl}, '7'); }, {}, {qx::kMsgFocusHotKey}, '7', false,
         to_german},
        {"German: the US slash key is no hot key", [=] { chord({kVkControl}, slash); }, {"reset"}, {}, slash, true},
        {"back on US: Ctrl+7 is a glossary key", [] { chord({kVkControl}, '7'); }, {"glossary 7"}, {}, '7', false, to_us},
        {"back on US: Ctrl+/ is the focus key again", [=] { chord({kVkControl}, slash); }, {},
         {qx::kMsgFocusHotKey}, slash, false},
    };
    for (const auto& c : cases)
        check(c);
}

// Keys that come in a burst (typed while a hot key held the keyboard) are each read before the program's thread has
// been handed the ones before them: a letter typed right after Ctrl+1 and the release of Ctrl is the letter, not a
// control character, on the built-in layout and on a table layout.
TEST_F(KeyDispatcher, ALetterTypedRightAfterCtrlDigitIsTheLetter)
{
    plat::LayoutTable german;
    german.chars['T'] = {'t', 'T', 0, 0, 'T', 't', 0, 0};
    for (bool table : {false, true}) {
        if (table)
            plat::set_keyboard_layout(german);
        calls_.clear();
        hw::key_down(plat::kVkLeftControl);
        pump();
        hw::press('1');
        hw::key_up(plat::kVkLeftControl);
        hw::press('T');
        pump();
        EXPECT_EQ(calls_, (std::vector<std::string>{"glossary 1", "typed t"})) << (table ? "table" : "US");
    }
}

// A driver that takes hot keys away from the other programs before the hooks see them (X11 grabs them) is told
// which Ctrl hot keys the settings ask for, and told again, once, as soon as the Options dialog changed them.
TEST_F(KeyDispatcher, TheInputLayerHearsWhichCtrlHotKeysTheSettingsAskFor)
{
    EXPECT_EQ(plat::hot_key_choice(), (plat::HotKeyChoice{0, 0}));
    int told = 0;
    plat::set_hot_key_listener([&told] { ++told; });
    qx::preferences().focus_key_usage = 1;
    qx::preferences().change_glossary_key = 2;
    qx::Context_Changed(qx::kReasonOptionsClosed, client_->top(), client_->edit());
    EXPECT_EQ(plat::hot_key_choice(), (plat::HotKeyChoice{1, 2}));
    EXPECT_EQ(told, 1);
    hw::press('A');
    pump();
    qx::Context_Changed(qx::kReasonForeground, client_->top(), client_->edit());
    EXPECT_EQ(told, 1);
    plat::set_hot_key_listener(nullptr);
}

TEST_F(KeyDispatcher, ChangeGlossaryKeyTwoMakesCtrlDigitAnOrdinaryCombination)
{
    qx::preferences().change_glossary_key = 2;
    chord({plat::kVkControl}, '1');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"reset"}));
    EXPECT_TRUE(client_got('1'));
}

TEST_F(KeyDispatcher, TheEngineSwallowsAKeyDownAndItsKeyUp)
{
    engine_takes_ = true;
    hw::press('A');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"typed a"}));
    EXPECT_EQ(client_->text(), "");
    EXPECT_FALSE(client_got('A'));
    for (const auto& m : client_->messages())
        EXPECT_NE(m.message, plat::WM_KEYUP);
}

TEST_F(KeyDispatcher, ADeadKeyIsComposedByTheProgramAndNeitherKeyReachesTheClient)
{
    plat::set_keyboard_layout(plat::LayoutId::us_international);
    hw::press(plat::kVkOemQuote);
    hw::press('E');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"pair 233 0"}));
    EXPECT_TRUE(client_keys().empty());
    EXPECT_EQ(client_->text(), "");
}

// On a keyboard whose clients compose dead keys themselves (an X server's), the client already shows the
// composed character: it stays there and is taken as typed, unless the engine sends output in its place. A dead
// key that composes nothing with the next key still goes through the program.
TEST_F(KeyDispatcher, ADeadKeyTheClientComposesItselfLeavesTheCharacterThere)
{
    plat::LayoutTable table;
    table.chars[plat::kVkOemQuote] = {plat::LayoutTable::kDead | 0xB4, '"', 0, 0,
                                      plat::LayoutTable::kDead | 0xB4, '"', 0, 0};
    table.chars['E'] = {'e', 'E', 0, 0, 'E', 'e', 0, 0};
    table.chars['Q'] = {'q', 'Q', 0, 0, 'Q', 'q', 0, 0};
    table.compositions = {{0xB4, 'e', 0xE9}};
    table.clients_compose = true;
    plat::set_keyboard_layout(table);

    hw::press(plat::kVkOemQuote);
    hw::press('E');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"composed 233"}));
    EXPECT_EQ(client_->text(), "\xE9");

    calls_.clear();
    engine_takes_ = true;
    hw::press(plat::kVkOemQuote);
    hw::press('E');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"composed 233"}));
    EXPECT_EQ(client_->text(), "\xE9") << "the engine's output takes the composing key's place";

    calls_.clear();
    engine_takes_ = false;
    hw::press(plat::kVkOemQuote);
    hw::press('Q');
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"pair 180 113"}));
}

TEST_F(KeyDispatcher, AKeyTypedDuringAnOutputIsHeldBackAndEscCancels)
{
    qx::Set_Output_Running(true);
    hw::press('A');
    hw::press(plat::kVkEscape);
    pump();
    EXPECT_EQ(calls_, (std::vector<std::string>{"defer 65", "defer 65 up", "cancel"}));
    EXPECT_TRUE(client_keys().empty());
}

// The program's own keys that come back once their output is over (stopped by Esc while they were on their way)
// or between two playbacks are none of the person's: no hot key, not held back, and the key state follows them.
TEST_F(KeyDispatcher, TheProgramsOwnKeysComingBackLateAreNotThePersons)
{
    auto own = [](int vk, bool down) {
        plat::Input in;
        in.type = plat::INPUT_KEYBOARD;
        in.ki.vk = static_cast<std::uint16_t>(vk);
        in.ki.flags = down ? 0 : plat::KEYEVENTF_KEYUP;
        in.ki.extra_info = plat::kOwnInputExtraInfo;
        return in;
    };
    // A German "~" (AltGr with '+') as its echo reads: right Alt with the '=' key, the keys of the Alt+= hot key.
    plat::send_input({own(plat::kVkRightAlt, true), own(plat::kVkOemPlus, true), own(plat::kVkOemPlus, false)});
    pump();
    EXPECT_TRUE(calls_.empty());
    EXPECT_LT(plat::get_async_key_state(plat::kVkRightAlt), 0);
    qx::Set_Output_Running(true);
    plat::send_input({own(plat::kVkRightAlt, false)});
    pump();
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(plat::get_async_key_state(plat::kVkAlt), 0);
    qx::Set_Output_Running(false);
}

TEST_F(KeyDispatcher, KeysOfAnUnlinkedWindowOrAnOwnToolAreIgnored)
{
    // An own tool in the foreground: not served.
    plat::ProgramSpec tool;
    tool.exe_path = "C:\\Program Files\\Quillex\\qxgentrace.exe";
    tool.top_class = "TTraceForm";
    const auto trace = plat::create_program_window(tool);
    plat::set_foreground_window(trace.top);
    pump();
    qx::Context_Changed(qx::kReasonForeground, trace.top, trace.focus);
    calls_.clear();
    hw::press(plat::kVkLeft);
    hw::press('A');
    pump();
    EXPECT_TRUE(calls_.empty());

    // A client whose input cannot be attached stays unlinked.
    plat::set_attach_thread_input_fails(true);
    plat::SimulatedClient other;
    other.activate();
    pump();
    qx::Context_Changed(qx::kReasonForeground, other.top(), other.edit());
    calls_.clear();
    hw::press(plat::kVkLeft);
    pump();
    plat::set_attach_thread_input_fails(false);
    EXPECT_FALSE(qx::Client_Linked());
    EXPECT_TRUE(calls_.empty());
}

TEST_F(KeyDispatcher, TheKeyRecorderSeesTheLinkedClientsKeys)
{
    std::vector<std::string> recorded;
    qx::Set_Key_Recorder([&](plat::WParam message, std::uint32_t vk, std::uint32_t, const char* chars) {
        recorded.push_back(std::to_string(message) + " " + std::to_string(vk) + " " + chars);
    });
    hw::press('B');
    pump();
    EXPECT_EQ(recorded, (std::vector<std::string>{"256 66 b", "257 66 b"}));
}

// What a recorder that stops itself saw; kept outside it, since stopping it destroys its captures.
std::weak_ptr<int> recorder_capture;
bool capture_alive_after_stop = false;
int recorder_calls = 0;

// The entry editor's recorder may stop recording from inside its own call (on the key that ends it).
TEST_F(KeyDispatcher, ARecorderThatStopsItselfLivesToTheEndOfItsCall)
{
    auto capture = std::make_shared<int>(0);
    recorder_capture = capture;
    recorder_calls = 0;
    qx::Set_Key_Recorder([capture](plat::WParam, std::uint32_t, std::uint32_t, const char*) {
        qx::Set_Key_Recorder(nullptr);
        capture_alive_after_stop = !recorder_capture.expired();
        ++recorder_calls;
    });
    capture.reset();
    hw::press('B');
    pump();
    EXPECT_TRUE(capture_alive_after_stop);
    EXPECT_EQ(recorder_calls, 1);
    EXPECT_TRUE(recorder_capture.expired()) << "the stopped recorder is let go after its call";
}

}  // namespace
