// The command input dialogs as the entry editor's menus run them: what each Show_ routine answers for what the
// user typed or chose, and each dialog's rules (limits, refusals, the keys the record dialog takes, the rich
// text captured from the clipboard).
#include "windows/glossary/command_inputs.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "support/temp_dir.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Result = std::optional<std::string>;

// Each test starts from a known state: command inputs and installation reset, the main ini in this
// test's temp dir, no scripted message-box or common-dialog calls, an empty clipboard and the US
// keyboard layout. TearDown clears the same things and a few more, so a runner, help hook or
// special glossary set by one test never reaches the next.
class CommandInputsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_command_inputs();
        qx::reset_installation();
        // Main_Ini is set after reset_installation, so the ini file named here is the one the
        // dialogs see, inside this test's temp dir.
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_clipboard_snapshot({});
        // The layout decides which characters the select dialog lists; the characters test expects
        // the US set, for example ";" and "`".
        plat::set_keyboard_layout(plat::LayoutId::us);
    }
    void TearDown() override
    {
        qx::reset_command_inputs();
        qx::reset_installation();
        // Window services, the active glossary list and the open glossary pool are only reset
        // here: the pick list test sets a help_topic hook and a specials slot, and neither must
        // outlive that test.
        qx::reset_window_services();
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_clipboard_snapshot({});
    }

    // The user's part: what is done in the dialog, and whether it ends with OK.
    template <typename Dialog>
    static void answer_with(std::function<bool(Dialog&)> user)
    {
        // Every dialog the Show_ routines run comes here. The runner checks the dialog's type,
        // lets the user part fill it, and calls accept only if the user part said OK. The routine
        // therefore sees OK only when the user chose OK and accept agreed; a dialog that refuses
        // on accept reads as Cancel.
        qx::Set_Command_Input_Runner([user](qx::CommandInputDialog& dialog) {
            auto* d = dynamic_cast<Dialog*>(&dialog);
            // With a dialog of another type d is null. The EXPECT records the mismatch, and the &&
            // stops before user or accept could use the null pointer.
            EXPECT_NE(d, nullptr) << "another dialog than expected";
            return d && user(*d) && d->accept();
        });
    }
    // Puts text in the dialog's text field as typed. Passing ok = false types and then cancels, so
    // Cancel is checked with text present.
    static std::function<bool(qx::TextInputDialog&)> type_text(const std::string& text, bool ok = true)
    {
        return [=](qx::TextInputDialog& d) {
            d.set_text(text);
            return ok;
        };
    }
    // Lists each scripted message box as "caption|text", in the order shown, so a test can compare
    // every box it caused in one check.
    static Strings boxes()
    {
        Strings out;
        for (const auto& call : plat::scripted_message_boxes().calls())
            out.push_back(call.caption + "|" + call.text);
        return out;
    }
    // Replaces the clipboard with one format in the open, empty, set, close order of a real copy.
    // Each call is therefore one clipboard change, which the rich text dialog can react to.
    static void copy(unsigned format, const std::string& data)
    {
        // An ASSERT in a void helper ends only this helper, not the calling test; the test goes on
        // with the clipboard unchanged.
        ASSERT_TRUE(plat::open_clipboard(0));
        plat::empty_clipboard();
        plat::set_clipboard_data(format, data);
        plat::close_clipboard();
    }
    // Registers or looks up the rich text clipboard format by name. The tests call it again
    // wherever they need the id, rather than keeping it.
    static unsigned rtf() { return plat::register_clipboard_format(plat::kRichTextFormatName); }

    // dir is declared before config_home, so it is built first and dir.file can name the config
    // folder. While the fixture lives, XDG_CONFIG_HOME points inside the temp dir.
    qxtest::TempDir dir;
    qxtest::ScopedEnv config_home{"XDG_CONFIG_HOME", dir.file("config")};
};

// Each case sets up the user's part, runs one Show_ routine and compares the optional it answers.
// Empty OK answers "", while Cancel answers nullopt. Text past a field's limit is cut: 20000 typed
// characters come back as 255, 1024 or 16000. With the runner set to nullptr, a dialog is
// cancelled.
TEST_F(CommandInputsTest, EachShowRoutineAnswersWhatTheDialogEndedWith)
{
    // Longer than every field's limit, so each limit case shows the field's own cap, not the
    // length of the input.
    const std::string long_text(20000, 'x');
    struct Case {
        const char* name;
        std::function<void()> user;
        std::function<Result()> show;
        Result result;
        bool own_buffer = false;  // the select dialog keeps its key text in a buffer of its own
    };
    const Case cases[] = {
        {"activate window: empty OK is an empty title", [] { answer_with(type_text("")); },
         [] { return qx::Show_Activate_Window_Input(0); }, ""},
        {"activate window: a title", [] { answer_with(type_text("Untitled - Notepad")); },
         [] { return qx::Show_Activate_Window_Input(0); }, "Untitled - Notepad"},
        {"activate window: Cancel", [] { answer_with(type_text("Notepad", false)); },
         [] { return qx::Show_Activate_Window_Input(0); }, std::nullopt},
        {"activate window: the field takes 255 characters", [&] { answer_with(type_text(long_text)); },
         [] { return qx::Show_Activate_Window_Input(0); }, std::string(255, 'x')},
        {"browse web: an address", [] { answer_with(type_text("https://example.org/a?b=c")); },
         [] { return qx::Show_Browse_Web_Input(0); }, "https://example.org/a?b=c"},
        {"browse web: the field takes 1024 characters", [&] { answer_with(type_text(long_text)); },
         [] { return qx::Show_Browse_Web_Input(0); }, std::string(1024, 'x')},
        {"paste text: lines with CR LF", [] { answer_with(type_text("Dear Sir,\r\n\r\nYours")); },
         [] { return qx::Show_Paste_Text_Input(0); }, "Dear Sir,\r\n\r\nYours"},
        {"paste text: the memo takes 16000 characters", [&] { answer_with(type_text(long_text)); },
         [] { return qx::Show_Paste_Text_Input(0); }, std::string(16000, 'x')},
        {"quick pick: empty OK", [] { answer_with(type_text("")); }, [] { return qx::Show_Quick_Pick_Input(0); },
         ""},
        {"quick pick: Cancel", [] { answer_with(type_text("a\r\nb", false)); },
         [] { return qx::Show_Quick_Pick_Input(0); }, std::nullopt},
        {"launch program with a command line",
         [] {
             // The launch dialog answers the program and command line joined by "|"
             // ("notepad.exe|a.txt"). With an empty command line the program stands alone, with no
             // trailing "|".
             answer_with<qx::LaunchProgramDialog>([](auto& d) {
                 d.program = "notepad.exe";
                 d.command_line = "a.txt";
                 return true;
             });
         },
         [] { return qx::Show_Launch_Program_Input(0); }, "notepad.exe|a.txt"},
        {"launch program without a command line",
         [] {
             answer_with<qx::LaunchProgramDialog>([](auto& d) {
                 d.program = "notepad.exe";
                 return true;
             });
         },
         [] { return qx::Show_Launch_Program_Input(0); }, "notepad.exe"},
        {"launch program: Cancel",
         [] {
             answer_with<qx::LaunchProgramDialog>([](auto& d) {
                 d.program = "notepad.exe";
                 return false;
             });
         },
         [] { return qx::Show_Launch_Program_Input(0); }, std::nullopt},
        {"pick list: a name, lower case",
         [] {
             // The pick list answer is lower-cased: "Doctors" comes back as "doctors". No pick
             // list glossary is set up in this fixture, and the name is still accepted.
             answer_with<qx::PickListDialog>([](auto& d) {
                 d.set_name("Doctors");
                 return true;
             });
         },
         [] { return qx::Show_Pick_List_Input(0); }, "doctors"},
        {"select shortcut: Control and Win with Delete",
         [] {
             // The shortcut is written in braces, modifiers first, then the key, separated by
             // spaces. The Win checkbox is written WinL, so Control and Win with Delete gives
             // "{Ctrl WinL Delete}".
             answer_with<qx::SelectShortcutDialog>([](auto& d) {
                 d.control = d.win = true;
                 d.choose_key("Delete");
                 return true;
             });
         },
         [] { return qx::Show_Select_Keyboard_Shortcut(0); }, "{Ctrl WinL Delete}", true},
        {"select shortcut: the checked radio's item counts",
         [] {
             // choose_character after choose_key leaves the character item in effect, so F5 is
             // dropped and Shift with K answers "{Shift K}".
             answer_with<qx::SelectShortcutDialog>([](auto& d) {
                 d.shift = true;
                 d.choose_key("F5");
                 d.choose_character("K");
                 return true;
             });
         },
         [] { return qx::Show_Select_Keyboard_Shortcut(0); }, "{Shift K}", true},
        {"select shortcut: OK without a key is empty",
         [] {
             // A modifier with no key still answers a value, the empty string, not nullopt. That
             // empty string is also what the select buffer holds afterwards.
             answer_with<qx::SelectShortcutDialog>([](auto& d) {
                 d.alt = true;
                 return true;
             });
         },
         [] { return qx::Show_Select_Keyboard_Shortcut(0); }, "", true},
        {"select shortcut: Cancel",
         [] {
             // Cancel answers nullopt even though a key was chosen; the case sets no own_buffer
             // because no buffer is checked without a result.
             answer_with<qx::SelectShortcutDialog>([](auto& d) {
                 d.choose_key("Tab");
                 return false;
             });
         },
         [] { return qx::Show_Select_Keyboard_Shortcut(0); }, std::nullopt},
        {"no runner: every dialog is cancelled", [] { qx::Set_Command_Input_Runner(nullptr); },
         [] { return qx::Show_Browse_Web_Input(0); }, std::nullopt},
    };
    // Whenever a case answers a value, that value must also be in its buffer. For the select
    // dialog this is Select_Shortcut_Buffer; for every other dialog it is Command_Input_Result.
    for (const auto& c : cases) {
        c.user();
        EXPECT_EQ(c.show(), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(c.own_buffer ? qx::Select_Shortcut_Buffer() : qx::Command_Input_Result(), *c.result) << c.name;
        }
    }
}

// Recording F5 and pressing OK answers "{F5}" and leaves it in Record_Shortcut_Buffer. Cancel
// answers "", not nullopt, and empties the buffer, so a cancelled recording leaves no key behind
// for a later reader.
TEST_F(CommandInputsTest, RecordDialogAnswersItsKeysOnOkAndNothingOnCancel)
{
    auto record_f5 = [](bool ok) {
        answer_with<qx::RecordShortcutDialog>([ok](auto& d) {
            // kVkF1 + 4 relies on the function-key codes being consecutive; it is the F5 key that
            // the rules test sends as 116.
            d.key_message(plat::WM_KEYDOWN, plat::kVkF1 + 4, 0, false);
            return ok;
        });
        return qx::Show_Record_Keyboard_Shortcut(0);
    };
    EXPECT_EQ(record_f5(true), "{F5}");
    EXPECT_EQ(qx::Record_Shortcut_Buffer(), "{F5}");
    EXPECT_EQ(record_f5(false), "");
    EXPECT_EQ(qx::Record_Shortcut_Buffer(), "");
}

// Each case sends key downs and ups to a fresh dialog. key_message answers whether the dialog took
// the message, which must equal whether it was still recording before that message. After the
// shortcut is complete, later messages are refused and shortcut() holds the result.
TEST_F(CommandInputsTest, RecordDialogKeyRules)
{
    struct Key {
        bool down;
        std::uint32_t vk;
        // repeat marks an auto-repeated key down, as the key repeats while held.
        bool repeat = false;
    };
    auto down = [](std::uint32_t vk) { return Key{true, vk}; };
    auto up = [](std::uint32_t vk) { return Key{false, vk}; };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string shortcut;  // empty: still recording
    };
    // The codes are platform virtual keys, named by the expected texts: 17 Ctrl, 16 and 160 Shift,
    // 92 right Win, 97 and 98 Num1 and Num2, 116 F5, 44 PrintScreen. With Alt, the shortcut is
    // complete only when Alt is released. A lone letter or lone modifiers leave the dialog still
    // recording.
    const Case cases[] = {
        {"a letter without a modifier records nothing", {down('A'), up('A')}, ""},
        {"Alt with Num1 and Num2, then Alt released",
         {down(plat::kVkAlt), down(97), up(97), down(98), up(98), up(plat::kVkAlt)}, "{Alt Num1 Num2}"},
        {"Ctrl and Shift with K", {down(17), down(16), down('K'), up('K'), up(16), up(17)}, "{Ctrl Shift K}"},
        {"Shift counts as a modifier here", {down(160), down('A'), up('A'), up(160)}, "{Shift A}"},
        {"F5 alone", {down(116)}, "{F5}"},
        {"an auto-repeat is not another key",
         {down(17), down('K'), {true, 'K', true}, up('K'), up(17)}, "{Ctrl K}"},
        {"right Win", {down(92), down('E'), up('E'), up(92)}, "{WinR E}"},
        {"punctuation with Ctrl: its unshifted character", {down(17), down(plat::kVkOemSemicolon), up(17)},
         "{Ctrl ;}"},
        {"PrintScreen on its key up", {down(44), up(44)}, "{PrintScreen}"},
        {"modifiers alone record nothing", {down(17), up(17)}, ""},
    };
    for (const auto& c : cases) {
        // A new dialog per case, so no case starts with keys or a finished shortcut left over from
        // the case before.
        qx::RecordShortcutDialog dialog(0);
        for (const Key& k : c.keys) {
            const auto message = k.down ? plat::WM_KEYDOWN : plat::WM_KEYUP;
            // Read before the message, so the message that completes the shortcut still counts as
            // taken (true), and anything after it counts as refused.
            const bool was_recording = dialog.recording();
            EXPECT_EQ(dialog.key_message(message, k.vk, 0, k.repeat), was_recording) << c.name;
        }
        EXPECT_EQ(dialog.shortcut(), c.shortcut) << c.name;
        // A case that ends with an empty shortcut must still be recording; a case with a shortcut
        // must have stopped.
        EXPECT_EQ(dialog.recording(), c.shortcut.empty()) << c.name;
    }
}

// The pick list dialog lists each short form of the special pick list glossary once ("doc" appears
// twice in the file). Its help button reports topic 2465 through window_services. A name that is
// too short, or holds a space, is refused with a box, and accept returns false, so the dialog
// stays open until a valid name is given.
TEST_F(CommandInputsTest, PickListRefusesShortAndInvalidNamesAndStaysOpen)
{
    const std::string picks = dir.write("picks.glo", "[Phrases]\r\ndoc\tDr. Smith\r\ndoc\tDr. Jones\r\nward\tWest\r\n");
    auto& specials = qx::active_glossary_list().specials;
    // The specials slot takes the path and a glossary acquired for it; the Release at the end of
    // the test pairs with this Acquire.
    specials[qx::kPickListGlossary] = {picks, qx::Acquire_Glossary(picks, qx::kPickListGlossary)};
    int help_topic = 0;
    qx::window_services().help_topic = [&help_topic](int topic) { help_topic = topic; };

    Strings names;
    int refusals = 0;
    // A hand-written runner, not answer_with, because it must call accept several times in one
    // showing and count each refusal.
    qx::Set_Command_Input_Runner([&](qx::CommandInputDialog& dialog) {
        auto& d = dynamic_cast<qx::PickListDialog&>(dialog);
        names = d.names();
        d.help_clicked();
        for (const char* name : {"a", "my list", "my-list_2"}) {
            d.set_name(name);
            if (d.accept())
                return true;
            ++refusals;
        }
        return false;
    });
    // The answer is the first name accept took, here already lower case. Both refused names left
    // one box each, in the order tried.
    EXPECT_EQ(qx::Show_Pick_List_Input(0), "my-list_2");
    EXPECT_EQ(names, (Strings{"doc", "ward"}));
    EXPECT_EQ(help_topic, 2465);
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(boxes(), (Strings{"Glossary Viewer|A pick list name must have at least two characters.",
                                "Glossary Viewer|A pick list name can only contain letters ('a' to 'z'), digits "
                                "('0' to '9'),\nhyphens ('-') and underscores ('_')."}));
    // Released before TearDown resets the active glossary list, which would otherwise drop the
    // only pointer to it.
    qx::Release_Glossary(specials[qx::kPickListGlossary].glossary);
}

// The scripted file dialog answers a path first and then Cancel. A browse that returns a path
// replaces the program field with it. A cancelled browse returns false and leaves the field as it
// was.
TEST_F(CommandInputsTest, LaunchBrowseReplacesTheProgramWithTheChosenFile)
{
    plat::scripted_common_dialogs().push_path("/usr/bin/gedit");
    plat::scripted_common_dialogs().push_cancel();
    qx::LaunchProgramDialog dialog(0);
    dialog.program = "notepad.exe";
    EXPECT_TRUE(dialog.browse());
    EXPECT_EQ(dialog.program, "/usr/bin/gedit");
    EXPECT_FALSE(dialog.browse());
    EXPECT_EQ(dialog.program, "/usr/bin/gedit");
    const auto& calls = plat::scripted_common_dialogs().calls();
    // Both browses reach the file dialog, cancelled or not. The file dialog is titled "Select a
    // Program" and limited to executables.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file.title, "Select a Program");
    EXPECT_TRUE(calls[0].file.executables_only);
}

// The quick pick label counts the memo's lines. A final CR LF adds no line, but an empty line
// before it does. The label is "items" even for 1.
TEST_F(CommandInputsTest, QuickPickCountsTheMemosLines)
{
    struct Case {
        std::string text;
        const char* label;
    };
    // Worked: "one\r\n\r\n" holds "one" and an empty line, so 2; "\r\n" holds one empty line, so
    // 1; "" holds none, so 0.
    const Case cases[] = {{"", "0 pick list items"},
                          {"one", "1 pick list items"},
                          {"one\r\n", "1 pick list items"},
                          {"one\r\ntwo", "2 pick list items"},
                          {"one\r\n\r\n", "2 pick list items"},
                          {"\r\n", "1 pick list items"}};
    for (const auto& c : cases) {
        // Built straight in quick pick mode, without a runner, since items_label depends only on
        // the text set.
        qx::TextInputDialog dialog(qx::CommandInputKind::quick_pick, 0);
        dialog.set_text(c.text);
        EXPECT_EQ(dialog.items_label(), c.label) << c.text;
    }
}

// characters() lists the layout's unshifted characters, shown upper case. special_keys() holds 61
// names in plain string order, so "F10" sorts right after "F1" and "Up" comes last.
TEST_F(CommandInputsTest, SelectDialogListsTheLayoutsPlainCharactersAndTheSortedKeys)
{
    qx::SelectShortcutDialog dialog(0);
    const Strings& chars = dialog.characters();
    auto has = [&chars](const char* c) { return std::find(chars.begin(), chars.end(), c) != chars.end(); };
    EXPECT_TRUE(has("A") && has("Z") && has("0") && has(";") && has("/") && has("`"));
    EXPECT_FALSE(has("a") || has(":") || has("!") || has("{")) << "shown upper case; no shifted characters";
    const Strings& keys = qx::SelectShortcutDialog::special_keys();
    EXPECT_EQ(keys.size(), 61u);
    EXPECT_EQ(Strings(keys.begin(), keys.begin() + 10),
              (Strings{"Application", "Backspace", "CapsLock", "Delete", "Down", "End", "Enter", "Escape", "F1",
                       "F10"}));
    EXPECT_EQ(keys.back(), "Up");
}

// While the dialog exists it listens to the clipboard. Plain text is ignored. Each rich text copy
// becomes the capture and is passed to on_capture. A copy over the length limit shows one box and
// keeps the previous capture, so OK answers the last rich text that fit.
TEST_F(CommandInputsTest, PasteRichTextCapturesCopiedRichTextOnly)
{
    const std::string first = "{\\rtf1 {\\b bold} text\\par}";
    const std::string second = "{\\rtf1 second\\par}";
    std::vector<std::string> shown;
    bool instruction = false;
    qx::Set_Command_Input_Runner([&](qx::CommandInputDialog& dialog) {
        auto& d = dynamic_cast<qx::PasteRichTextDialog&>(dialog);
        d.on_capture = [&shown](const std::string& rtf) { shown.push_back(rtf); };
        instruction = d.shows_instruction();
        EXPECT_EQ(plat::clipboard_listener_count(), 1) << "listening while the dialog exists";
        copy(plat::CF_TEXT, "plain text copied elsewhere");
        EXPECT_EQ(d.captured(), "") << "plain text changes nothing";
        copy(rtf(), first);
        copy(rtf(), second);
        // 16000 characters plus the "{\rtf1 " and "}" around them is over the limit: one box, no
        // on_capture call, and second stays the capture.
        copy(rtf(), "{\\rtf1 " + std::string(16000, 'x') + "}");
        return true;
    });
    EXPECT_EQ(qx::Show_Paste_Rich_Text_Input(0), second);
    EXPECT_TRUE(instruction);
    EXPECT_EQ(shown, (Strings{first, second}));
    EXPECT_EQ(boxes(), (Strings{"Glossary Viewer|This formatted entry exceeds the maximum allowed length."}));
    // The listener is gone once the Show_ routine returns, so later copies reach no dialog.
    EXPECT_EQ(plat::clipboard_listener_count(), 0) << "no listener after the dialog closed";

    // Rich text on the clipboard when the dialog opens is taken at once; Cancel answers none.
    copy(rtf(), first);
    // Rich text already on the clipboard when the dialog opens is captured at once, and the
    // instruction is not shown. Cancel still answers nullopt even with a capture.
    qx::Set_Command_Input_Runner([&](qx::CommandInputDialog& dialog) {
        auto& d = dynamic_cast<qx::PasteRichTextDialog&>(dialog);
        instruction = d.shows_instruction();
        EXPECT_EQ(d.captured(), first);
        return false;
    });
    EXPECT_EQ(qx::Show_Paste_Rich_Text_Input(0), std::nullopt);
    EXPECT_FALSE(instruction);

    // OK with nothing captured answers none.
    plat::set_clipboard_snapshot({});
    qx::Set_Command_Input_Runner([](qx::CommandInputDialog&) { return true; });
    EXPECT_EQ(qx::Show_Paste_Rich_Text_Input(0), std::nullopt);
}

}  // namespace
