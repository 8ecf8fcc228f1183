// The output engine end to end: operations run one per posted step into a simulated client.
#include "engine/output/output_engine.h"

#include "engine/expansion/command_table.h"
#include "engine/keys/input_playback.h"
#include "engine/keys/input_queue.h"
#include "engine/trace.h"
#include "platform/desktop/simulated_client.h"
#include "platform/desktop_fixture.h"
#include "platform/input/vk.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <map>

using namespace qx;

namespace {

class OutputEngineTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        reset_input_queue();
        reset_output_engine();
        main_ = std::make_unique<RecordingWindow>();
        main_->on_message = [this](const plat::Message& m) {
            Output_Main_Window_Message(m.message);
            if (m.message == kMsgRichTextToPlain)
                *reinterpret_cast<std::string*>(m.lparam) = plain_of_rtf;
        };
        client_ptr_ = std::make_unique<plat::SimulatedClient>();
        client().activate();
        OutputHost& h = output_engine().host;
        h.main_window = main_->hwnd;
        h.client_value = [this](ClientPref p) {
            const auto it = prefs.find(p);
            if (it != prefs.end())
                return it->second;
            return p == ClientPref::CopyPasteLevel ? 64 : 0;
        };
        h.top_window = [this] { return client().top(); };
        h.focus_window = [this] { return client().edit(); };
        h.reset_typing_state = [this] { ++typing_resets; };
    }
    void TearDown() override
    {
        reset_output_engine();
        reset_input_queue();
        main_.reset();
        client_ptr_.reset();
        DesktopTest::TearDown();
    }
    void set_clipboard_text(const std::string& text) { plat::set_clipboard_snapshot({{plat::CF_TEXT, text}}); }
    std::string clipboard_text()
    {
        const auto contents = plat::clipboard_snapshot();
        const auto it = contents.find(plat::CF_TEXT);
        return it == contents.end() ? std::string("(none)") : it->second;
    }
    // Pumps, and lets the platform clock run on while the output waits (for the client in front, a Wait).
    void pump_through_waits()
    {
        pump();
        for (int i = 0; i < 200 && Output_Busy(); ++i) {
            clock_.advance(kClientInFrontPollMs);
            pump();
        }
    }
    // The client's whole text selected, as a person leaves it before a copy.
    void select_all_in_client() { plat::send_message(client().top(), plat::WM_COMMAND, 25, 0); }
    int keydowns_of(int vk)
    {
        int n = 0;
        for (const plat::Message& m : client().messages())
            if (m.message == plat::WM_KEYDOWN && m.wparam == static_cast<plat::WParam>(vk))
                ++n;
        return n;
    }

    std::map<ClientPref, int> prefs;
    std::string plain_of_rtf;
    int typing_resets = 0;
    std::unique_ptr<RecordingWindow> main_;
    std::unique_ptr<plat::SimulatedClient> client_ptr_;
    plat::SimulatedClient& client() { return *client_ptr_; }
};

TEST_F(OutputEngineTest, CommandTextTypesTabsAndWaitsOnTheClock)
{
    RecordingWindow trace(kTraceWindowClass);
    Output_Command_Text(0, "Dear{Tab}Sir{Wait}500{/Wait}x");
    pump();
    EXPECT_EQ(client().text(), "Dear\tSir");
    EXPECT_TRUE(Output_Busy());
    clock_.advance(499);
    pump();
    EXPECT_EQ(client().text(), "Dear\tSir");
    clock_.advance(1);
    pump();
    EXPECT_EQ(client().text(), "Dear\tSirx");
    EXPECT_FALSE(Output_Busy());
    // The output's duration goes to the timing trace.
    pump();
    const std::vector<plat::Message> elapsed = trace.with(kTraceElapsed);
    ASSERT_EQ(elapsed.size(), 1u);
    EXPECT_EQ(elapsed[0].wparam, 5u);
    EXPECT_EQ(elapsed[0].lparam, 500);
}

TEST_F(OutputEngineTest, LongTextsArePastedShortOnesTyped)
{
    struct Case {
        std::size_t length;
        bool pasted;
    };
    for (const Case c : {Case{65, true}, Case{64, false}}) {
        client().set_text("");
        set_clipboard_text("old");
        const std::string text(c.length, 'k');
        Output_Plain_Text(0, text);
        pump();
        EXPECT_EQ(client().text(), text) << c.length;
        EXPECT_EQ(clipboard_text(), c.pasted ? text : "old") << c.length;
        EXPECT_FALSE(Output_Busy());
    }
}

TEST_F(OutputEngineTest, PasteTextPutsTheTextOnTheClipboardThenErasesThenPastes)
{
    client().set_text("abcxyz");
    Output_Paste_Text(3, "Hello");
    // The first step only fills the clipboard: the client is untouched.
    for (int i = 0; i < 10 && clipboard_text() != "Hello"; ++i)
        plat::process_pending();
    EXPECT_EQ(clipboard_text(), "Hello");
    EXPECT_EQ(client().text(), "abcxyz");
    pump();
    EXPECT_EQ(client().text(), "abcHello");
    EXPECT_EQ(keydowns_of(plat::kVkBackspace), 3);
}

TEST_F(OutputEngineTest, RichTextIsPastedAsRichTextFormat)
{
    const std::string rtf = "{\\rtf1\\ansi {\\b Bold} text}";
    plain_of_rtf = "Bold text";
    Output_Rich_Text(0, rtf);
    pump();
    const auto contents = plat::clipboard_snapshot();
    EXPECT_EQ(contents.at(plat::register_clipboard_format(plat::kRichTextFormatName)), rtf);
    EXPECT_EQ(contents.at(plat::CF_TEXT), "Bold text");
    EXPECT_EQ(client().text(), "Bold text");
}

TEST_F(OutputEngineTest, PilcrowsBecomeLineBreaksOnTheClipboard)
{
    struct Case {
        std::string text;
        int double_final;
        std::string clipboard;
    };
    // Paragraph marks at the expansion limit double in length on the clipboard, well past 20,000 characters.
    const std::string many(16000, '\xB6');
    std::string many_lines;
    for (int i = 0; i < 16000; ++i)
        many_lines += "\r\n";
    for (const Case& c : {Case{"a\xB6" "b\xB6", 0, "a\r\nb\r\n"}, Case{"a\xB6" "b\xB6", -1, "a\r\nb\r\n\r\n"},
                          Case{many, 0, many_lines}}) {
        prefs[ClientPref::DoubleFinalPara] = c.double_final;
        client().set_text("");
        Output_Paste_Text(0, c.text);
        pump();
        EXPECT_EQ(clipboard_text(), c.clipboard);
        EXPECT_EQ(client().text(), c.clipboard);
    }
}

TEST_F(OutputEngineTest, ATypedParagraphPressesEnter)
{
    // Preparation has turned the pilcrows into carriage returns.
    Output_Text_By_Method(0, "a\rb\r");
    pump();
    EXPECT_EQ(client().text(), "a\r\nb\r\n");
    EXPECT_EQ(keydowns_of(plat::kVkReturn), 2);
}

TEST_F(OutputEngineTest, KeysTypedDuringTheOutputArriveAfterIt)
{
    Output_Command_Text(0, "ab{Wait}100{/Wait}cd");
    pump();
    Defer_User_Key('X', 0x2D, 0, 0);
    Defer_User_Key('X', 0x2D, plat::KEYEVENTF_KEYUP, 0);
    Defer_User_Key('Y', 0x15, 0, 0);
    Defer_User_Key('Y', 0x15, plat::KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(client().text(), "ab");
    clock_.advance(100);
    pump();
    EXPECT_EQ(client().text(), "abcdxy");
}

TEST_F(OutputEngineTest, StackAndHeldBackKeysHaveTheirLimits)
{
    Begin_Output();
    for (int i = 0; i < 65; ++i)
        Push_Output_Operation(kCmdNoAction, i);
    EXPECT_EQ(output_engine().stack.size(), kOutputStackSize);
    EXPECT_EQ(output_engine().stack.back().count, 63);
    for (int i = 0; i < 5001; ++i)
        Defer_User_Key('A', 0x1E, 0, 0);
    EXPECT_EQ(output_engine().deferred.size(), kDeferredKeyLimit);
    EXPECT_EQ(output_engine().deferred.front().ki.extra_info, plat::kReplayedInputExtraInfo);
}

// A clipboard that cannot be opened must not let the client receive what it held before.
TEST_F(OutputEngineTest, ABusyClipboardDropsThePaste)
{
    client().set_text("abcxyz");
    set_clipboard_text("secret");
    plat::set_clipboard_busy(true);
    Output_Paste_Text(3, "Hello");
    Defer_User_Key('Q', 0x10, 0, 0);
    Defer_User_Key('Q', 0x10, plat::KEYEVENTF_KEYUP, 0);
    pump();
    plat::set_clipboard_busy(false);
    EXPECT_EQ(client().text(), "abcxyzq");
    EXPECT_FALSE(Output_Busy());
    EXPECT_EQ(typing_resets, 1);
}

// A client that does not answer its copy message (WM_COPY, or the copy command of method 2) cannot freeze the
// output, and the old clipboard is never counted, added or pasted back; an enrich is told why it has nothing.
TEST_F(OutputEngineTest, AHungClientAbandonsTheCopy)
{
    struct Case {
        const char* name;
        void (*start)();
        plat::MessageId never_posted;  // 0: none to look for
    };
    const Case cases[] = {
        {"add entry", Queue_Copy_And_Add_Entry, kMsgAddEntryFromClipboard},
        {"enrich", Queue_Copy_And_Enrich, 0},
        {"statistics", Queue_Clipboard_Statistics, kMsgClipboardStatistics},
        {"uppercase", [] { Output_Command_Text(0, "{Uppercase}"); }, 0},
    };
    struct Method {
        int copy_method;
        plat::MessageId message;
        std::uint32_t timeout_ms;
    };
    for (const Method m : {Method{3, plat::WM_COPY, kSyncWaitLimitMs}, Method{2, plat::WM_COMMAND, 1000}}) {
        prefs[ClientPref::CopySelectionMethod] = m.copy_method;
        prefs[ClientPref::CopyCommandId] = 769;
        for (const Case& c : cases) {
            main_->got.clear();
            client().set_text("mine");
            set_clipboard_text("old");
            plat::set_window_hung(client().top(), true);
            plat::set_window_hung(client().edit(), true);
            c.start();
            pump_through_waits();
            plat::set_window_hung(client().top(), false);
            plat::set_window_hung(client().edit(), false);
            pump();
            const OutputMessageRecord& copy = output_engine().message_record;
            EXPECT_EQ(copy.message, m.message) << c.name << " " << m.copy_method;
            EXPECT_EQ(copy.kind, 3) << c.name;
            EXPECT_EQ(copy.timeout_ms, m.timeout_ms) << c.name;
            if (c.never_posted) {
                EXPECT_TRUE(main_->with(c.never_posted).empty()) << c.name << " " << m.copy_method;
            }
            if (c.start == Queue_Copy_And_Enrich) {
                ASSERT_EQ(main_->with(kMsgRequestEnrich).size(), 1u) << m.copy_method;
                EXPECT_EQ(main_->with(kMsgRequestEnrich)[0].wparam,
                          static_cast<plat::WParam>(CopyFailure::unanswered));
            }
            EXPECT_EQ(client().text(), "mine") << c.name << " " << m.copy_method;
            EXPECT_EQ(clipboard_text(), "old") << c.name << " " << m.copy_method;
            EXPECT_FALSE(Take_Person_Clipboard().has_value()) << c.name;
            EXPECT_FALSE(Output_Busy()) << c.name;
        }
    }
}

// The copies made for the program's own work keep the person's clipboard: it goes to the main window with the
// message that starts the work, or back onto the clipboard at once when no work starts (a dialog of the program
// open, the output stopped).
TEST_F(OutputEngineTest, ACopyForTheProgramsWorkKeepsThePersonsClipboard)
{
    const struct {
        const char* name;
        void (*start)();
        plat::MessageId message;
    } cases[] = {
        {"add entry", Queue_Copy_And_Add_Entry, kMsgAddEntryFromClipboard},
        {"enrich", Queue_Copy_And_Enrich, kMsgRequestEnrich},
        {"statistics", Queue_Clipboard_Statistics, kMsgClipboardStatistics},
    };
    prefs[ClientPref::SelectAllMethod] = 2;
    prefs[ClientPref::SelectAllCommandId] = 25;
    prefs[ClientPref::CopySelectionMethod] = 2;
    prefs[ClientPref::CopyCommandId] = 769;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool modal : {false, true}) {
            output_engine().host.modal_open = [modal] { return modal; };
            main_->got.clear();
            client().set_text("the client's document");
            select_all_in_client();
            set_clipboard_text("the person's own");
            c.start();
            pump_through_waits();
            EXPECT_FALSE(Output_Busy());
            std::optional<plat::KeptClipboard> kept = Take_Person_Clipboard();
            if (modal) {
                EXPECT_TRUE(main_->with(c.message).empty());
                EXPECT_FALSE(kept.has_value());
                EXPECT_EQ(clipboard_text(), "the person's own") << "put back at once";
                continue;
            }
            EXPECT_EQ(main_->with(c.message).size(), 1u);
            ASSERT_TRUE(kept.has_value());
            if (c.message == kMsgClipboardStatistics)
                EXPECT_EQ(clipboard_text(), "the client's document") << "the work reads the copy";
            kept->put_back();
            EXPECT_EQ(clipboard_text(), "the person's own");
            EXPECT_FALSE(Take_Person_Clipboard().has_value()) << "handed once";
        }
    }

    // Stopped with Esc after its copy: the person's clipboard comes back.
    output_engine().host.modal_open = nullptr;
    client().set_text("the client's document");
    set_clipboard_text("the person's own");
    Queue_Clipboard_Statistics();
    for (int step = 0; step < 20 && clipboard_text() != "the client's document"; ++step) {
        clock_.advance(kClientInFrontPollMs);  // the wait for the client in front
        Run_Next_Output_Step();
    }
    EXPECT_EQ(clipboard_text(), "the client's document");
    Cancel_Output();
    pump();
    EXPECT_EQ(clipboard_text(), "the person's own");
}

TEST_F(OutputEngineTest, CopyAndAddEntryCopiesTheSelectionThenAsks)
{
    prefs[ClientPref::CopySelectionMethod] = 3;
    client().set_text("chosen");
    select_all_in_client();
    Queue_Copy_And_Add_Entry();
    pump();
    EXPECT_EQ(main_->with(kMsgAddEntryFromClipboard).size(), 1u);
    EXPECT_EQ(clipboard_text(), "chosen");
}

// Alt+'=' with nothing selected still opens the editor, on the clipboard as it is: the person sees that text
// before anything is saved.
TEST_F(OutputEngineTest, CopyAndAddEntryWithNothingSelectedOpensTheEditorOnTheClipboard)
{
    for (const int method : {1, 3}) {
        SCOPED_TRACE("method " + std::to_string(method));
        prefs[ClientPref::CopySelectionMethod] = method;
        main_->got.clear();
        client().set_text("mine");
        set_clipboard_text("old");
        Queue_Copy_And_Add_Entry();
        pump_through_waits();
        EXPECT_FALSE(Output_Busy());
        EXPECT_EQ(main_->with(kMsgAddEntryFromClipboard).size(), 1u);
        EXPECT_EQ(clipboard_text(), "old");
        EXPECT_EQ(client().text(), "mine");
    }
}

// With nothing selected the client copies nothing: what the clipboard held before is never enriched or pasted
// back in another case, whichever way the copy is asked for; an enrich is told why.
TEST_F(OutputEngineTest, ACopyThatLeavesTheClipboardAsItWasIsNeverUsed)
{
    struct Case {
        const char* name;
        void (*start)();
    };
    const Case cases[] = {
        {"enrich", Queue_Copy_And_Enrich},
        {"uppercase", [] { Output_Command_Text(0, "{Uppercase}"); }},
    };
    for (const int method : {1, 3}) {
        prefs[ClientPref::CopySelectionMethod] = method;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " by method " + std::to_string(method));
            main_->got.clear();
            client().set_text("mine");
            set_clipboard_text("old");
            c.start();
            pump_through_waits();
            EXPECT_FALSE(Output_Busy());
            if (c.start == Queue_Copy_And_Enrich) {
                ASSERT_EQ(main_->with(kMsgRequestEnrich).size(), 1u);
                EXPECT_EQ(main_->with(kMsgRequestEnrich)[0].wparam,
                          static_cast<plat::WParam>(CopyFailure::nothing_copied));
            }
            EXPECT_EQ(client().text(), "mine");
            EXPECT_EQ(clipboard_text(), "old");
        }
    }
}

// Enrich is chosen in the program's own window: the focus goes back to the client, and the program's window
// takes the front back late (its menu closing), once. The copy keys wait until the client has stayed in front,
// asking for it again, so they reach the client and not the program's window.
TEST_F(OutputEngineTest, TheCopyKeysWaitForTheClientToStayInFront)
{
    client().set_text("The patient was seen today.");
    select_all_in_client();
    set_clipboard_text("old");
    plat::set_foreground_window(main_->hwnd);  // the program's window, where the menu was
    plat::set_foreground_window(client().top());  // its command gives the focus back
    Queue_Copy_And_Enrich();
    pump();
    plat::set_foreground_window(main_->hwnd);  // the late activation
    pump_through_waits();
    EXPECT_EQ(clipboard_text(), "The patient was seen today.");
    ASSERT_EQ(main_->with(kMsgRequestEnrich).size(), 1u);
    EXPECT_EQ(main_->with(kMsgRequestEnrich)[0].wparam, 0u);
    EXPECT_TRUE(main_->with(plat::WM_KEYDOWN).empty()) << "no copy key reached the program's window";
    EXPECT_EQ(plat::foreground_window(), client().top());

    // A client that never stays in front: nothing is copied, and the enrich hears why.
    main_->got.clear();
    set_clipboard_text("old");
    plat::set_foreground_window(main_->hwnd);
    Queue_Copy_And_Enrich();
    for (int i = 0; i < 200 && Output_Busy(); ++i) {
        pump();
        plat::set_foreground_window(main_->hwnd);
        clock_.advance(kClientInFrontPollMs);
    }
    pump();
    EXPECT_FALSE(Output_Busy());
    EXPECT_EQ(clipboard_text(), "old");
    ASSERT_EQ(main_->with(kMsgRequestEnrich).size(), 1u);
    EXPECT_EQ(main_->with(kMsgRequestEnrich)[0].wparam,
              static_cast<plat::WParam>(CopyFailure::client_not_in_front));
}

TEST_F(OutputEngineTest, EscapeCancelsTheRestOfTheOutput)
{
    Output_Command_Text(0, "ab{Wait}100{/Wait}cd");
    pump();
    Cancel_Output();
    EXPECT_EQ(typing_resets, 1);
    clock_.advance(100);
    pump();
    EXPECT_EQ(client().text(), "ab");
    EXPECT_FALSE(Output_Busy());
}

// Esc read after an output queued its keys but before they went: they never go, not even ahead of the next output.
TEST_F(OutputEngineTest, EscapeDropsTheKeysQueuedBeforeTheyWent)
{
    Type_Text(". ");
    Cancel_Output();
    Output_Command_Text(0, "ab");
    pump();
    EXPECT_EQ(client().text(), "ab");
}

TEST_F(OutputEngineTest, UppercaseChangesTheSelectionThroughTheClipboard)
{
    client().set_text("");
    Output_Command_Text(0, "hello{Ctrl Shift Left}{Uppercase}");
    pump();
    EXPECT_EQ(client().text(), "HELLO");
}

// The clipboard already holds CR LF line breaks: a case change keeps them as they are.
TEST_F(OutputEngineTest, ACaseChangeKeepsTheSelectionsLines)
{
    struct Case {
        std::string command;
        std::string text;
        std::string changed;
    };
    for (const Case& c : {Case{"{Uppercase}", "one\r\ntwo\r\n", "ONE\r\nTWO\r\n"},
                          Case{"{Lowercase}", "A\rB\nC", "a\r\nb\nc"},
                          Case{"{Capitalize}", "x\r\n\r\ny", "X\r\n\r\ny"}}) {
        client().set_text(c.text);
        Output_Command_Text(0, "{Ctrl a}" + c.command);
        pump();
        EXPECT_EQ(client().text(), c.changed) << c.command;
        EXPECT_EQ(clipboard_text(), c.changed) << c.command;
    }
}

TEST_F(OutputEngineTest, PostedTextReachesTheClient)
{
    prefs[ClientPref::SendOneByOneMethod] = 2;
    client().set_text("xyzbtw");
    Output_Text_By_Method(3, "by the way");
    pump();
    EXPECT_EQ(client().text(), "xyzby the way");
}

// Each way of posting Backspaces to a text box that erases on every key-down and every Backspace character takes
// the short form and leaves the space before it. (Method 3 posts both for each Backspace: it is for clients that
// act on one of them only.)
TEST_F(OutputEngineTest, EachPostedBackspaceMethodErasesTheShortFormAlone)
{
    prefs[ClientPref::SendOneByOneMethod] = 2;
    for (int method : {1, 2, 4, 5}) {
        prefs[ClientPref::PostBackspaceMethod] = method;
        for (const std::string short_form : {"b", "btw"}) {
            client().set_text("xyz " + short_form);
            Output_Text_By_Method(static_cast<int>(short_form.size()), "by the way");
            pump();
            EXPECT_EQ(client().text(), "xyz by the way") << "method " << method << ", " << short_form;
        }
    }
}

struct PostCase {
    const char* name;
    std::map<ClientPref, int> prefs;
    int backspaces;
    std::string text;
    std::vector<PostedMessage> expected;  // window 1 is the top window, 2 the focus window
};

TEST_F(OutputEngineTest, PostingMethodsSendTheirExactMessages)
{
    using P = ClientPref;
    const plat::MessageId D = plat::WM_KEYDOWN, U = plat::WM_KEYUP, C = plat::WM_CHAR, M = plat::WM_COMMAND;
    const std::vector<PostCase> cases = {
        {"backspace 1", {{P::PostBackspaceMethod, 1}}, 2, "", {{2, C, 8, 1}, {2, C, 8, 1}}},
        {"backspace 2", {{P::PostBackspaceMethod, 2}}, 1, "", {{2, D, 8, 1}}},
        {"backspace 3", {{P::PostBackspaceMethod, 3}}, 1, "", {{2, D, 8, 1}, {2, C, 8, 1}, {2, U, 8, 1}}},
        {"backspace 4",
         {{P::PostBackspaceMethod, 4}},
         2,
         "",
         {{2, D, 8, 1}, {2, D, 8, 0x40000001}, {2, U, 8, 1}}},
        {"backspace 5",
         {{P::PostBackspaceMethod, 5}},
         1,
         "",
         {{2, D, 8, 0x0E * 65536 + 1}, {2, U, 8, 0x0E * 65536 + 0xC0000001}}},
        {"backspace 9 is 1", {{P::PostBackspaceMethod, 9}}, 1, "", {{2, C, 8, 1}}},
        {"tab 4", {{P::PostTabMethod, 4}, {P::TabCommandId, 301}}, 0, "\t", {{1, M, 301, 0}}},
        {"tab 5", {{P::PostTabMethod, 5}}, 0, "\t", {{2, D, 9, 0x0F * 65536 + 1}, {2, U, 9, 0x0F * 65536 + 0xC0000001}}},
        {"pilcrow 4", {{P::PostReturnMethod, 4}, {P::ReturnCommandId, 302}}, 0, "\xB6", {{1, M, 302, 0}}},
        {"return 2", {{P::PostReturnMethod, 2}}, 0, "\r", {{2, D, 13, 1}}},
        {"other 1", {}, 0, "a", {{2, C, 'a', 1}}},
        {"other 2 A", {{P::PostOtherCharacterMethod, 2}}, 0, "A",
         {{2, D, 'A', 0x1E * 65536 + 1}, {2, U, 'A', 0x1E * 65536 + 0xC0000001}}},
        {"other 3 is 1", {{P::PostOtherCharacterMethod, 3}}, 0, "\xE9", {{2, C, 0xE9, 1}}},
    };
    for (const PostCase& c : cases) {
        prefs = c.prefs;
        const std::vector<PostedMessage> got = Post_Text_Messages(c.backspaces, c.text, 1, 2);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].window, c.expected[i].window) << c.name << " " << i;
            EXPECT_EQ(got[i].message, c.expected[i].message) << c.name << " " << i;
            EXPECT_EQ(got[i].wparam, c.expected[i].wparam) << c.name << " " << i;
            EXPECT_EQ(got[i].lparam, c.expected[i].lparam) << c.name << " " << i;
        }
    }
}

TEST_F(OutputEngineTest, SelectAllAndLeftByMessageForClipboardStatistics)
{
    prefs[ClientPref::SelectAllMethod] = 2;
    prefs[ClientPref::SelectAllCommandId] = 25;
    prefs[ClientPref::CopySelectionMethod] = 2;
    prefs[ClientPref::CopyCommandId] = 769;
    prefs[ClientPref::LeftArrowMethod] = 3;
    client().set_text("count me");
    Queue_Clipboard_Statistics();
    pump_through_waits();
    EXPECT_EQ(clipboard_text(), "count me");
    EXPECT_EQ(main_->with(kMsgClipboardStatistics).size(), 1u);
    EXPECT_EQ(keydowns_of(plat::kVkLeft), 1);
}

}  // namespace
