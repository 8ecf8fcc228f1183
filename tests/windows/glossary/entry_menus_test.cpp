// The entry editor's menu bar: what each item inserts and where the caret ends, the marker rules, the
// dialogs' Cancel and empty OK, and the enabling that follows the entry's kind and the layout.
#include "windows/glossary/entry_menus.h"

#include "core/glossary/glossary_fixture.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "platform/locale/local_clock.h"
#include "windows/glossary/command_inputs.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/qt/entry_editor_view.h"

#include <QTextEdit>

#include <optional>

namespace {

// Each test gets a fresh glossary file with an empty Phrases section, an add-mode entry request
// aimed at it, and a form bound to a QTextEdit-backed long form. Every dialog is answered from
// answer_ instead of being shown.
class EntryMenusTest : public qxtest::GlossaryStoreTest {
protected:
    EntryMenusTest()
    {
        // Shared editor, dialog and service state is reset first so nothing left by an earlier
        // test leaks into this one.
        qx::reset_entry_editor();
        qx::reset_command_inputs();
        qx::reset_program_services();
        path_ = write_lines("g.glo", {"[Phrases]", "[end]"});
        glossary_ = qx::Acquire_Glossary(path_, qx::kGeneralGlossary);
        // The request is cleared and then filled before the form is constructed and created.
        qx::entry_request() = {};
        qx::entry_request().mode = qx::kEntryAdd;
        qx::entry_request().glossary = glossary_;
        form_ = std::make_unique<qx::TMaintainGlossaryForm>();
        form_->attach(long_form_);
        form_->create();
        // The dialogs answer what the test says: a text, or Cancel.
        qx::Set_Command_Input_Runner([this](qx::CommandInputDialog& dialog) {
            // The dialog records the form's stay_on_top as it stands while the dialog is open, so
            // a test can compare it with the value after the dialog closes.
            ++dialogs_;
            on_top_in_dialog_ = form_->stay_on_top;
            // An empty optional stands for Cancel.
            if (!answer_)
                return false;
            // Only text dialogs take the answer; any other dialog kind is simply accepted.
            if (auto* text = dynamic_cast<qx::TextInputDialog*>(&dialog))
                text->set_text(*answer_);
            return true;
        });
    }
    ~EntryMenusTest() override
    {
        // The form is destroyed before the glossary it was opened on is released.
        form_.reset();
        qx::Release_Glossary(glossary_);
        qx::reset_command_inputs();
        qx::reset_entry_editor();
        qx::reset_program_services();
        // Undoes the fixed clock that the date test installs.
        plat::clear_local_now();
    }

    // Sets the text, tells the form it changed so its command and formatted flags follow the new
    // text, then places the selection the menu item will act on.
    void start_with(const std::string& text, int start, int end)
    {
        long_form_.set_plain_text(text);
        form_->long_form_changed();
        long_form_.set_selection(start, end);
    }
    qx::TMaintainGlossaryMenuModule& menu() { return *form_->menu(); }

    std::string path_;
    qx::glossaryT* glossary_ = nullptr;
    QTextEdit edit_;
    // edit_ is declared first, so it is built before long_form_ wraps it. form_ comes later, so it
    // would also be destroyed before either of them.
    qx::QtEntryLongForm long_form_{edit_};
    std::unique_ptr<qx::TMaintainGlossaryForm> form_;
    // nullopt means Cancel; an empty string means OK with nothing typed.
    std::optional<std::string> answer_;
    int dialogs_ = 0;
    bool on_top_in_dialog_ = false;
};

TEST_F(EntryMenusTest, EachItemInsertsItsTextAtTheCaret)
{
    // start and end give the selection before the click. caret is the collapsed position expected
    // afterwards. For example, "{command}" has 9 characters and "{CloseCurrentGlossary}" has 22,
    // which gives 31.
    struct Case {
        const char* item;
        std::string text;
        int start, end;
        std::optional<std::string> answer;
        std::string after;
        int caret;
    };
    const Case cases[] = {
        {"closeCurrentGlossaryMenuItem", "", 0, 0, {}, "{command}{CloseCurrentGlossary}", 31},
        {"minimizeClientMenuItem", "abc", 3, 3, {}, "{command}abc{MinimizeClient}", 28},
        // Inside the marker: right after it.
        {"stopMenuItem", "{command}abc", 4, 4, {}, "{command}{Stop}abc", 15},
        // A selection that starts inside the marker keeps its end.
        {"stopMenuItem", "{command}abc", 3, 11, {}, "{command}{Stop}c", 15},
        {"wait1000MenuItem", "", 0, 0, {}, "{command}{Wait}1000{/Wait}", 26},
        {"wait100MenuItem", "{command}x", 10, 10, {}, "{command}x{Wait}100{/Wait}", 26},
        {"scrollWheelUpMenuItem", "", 0, 0, {}, "{command}{ScrollWheel}+1{/ScrollWheel}", 38},
        {"scrollWheelDownMenuItem", "", 0, 0, {}, "{command}{ScrollWheel}-1{/ScrollWheel}", 38},
        {"noSpacingMenuItem", "", 0, 0, {}, "{command}{NoSpacing}", 20},
        {"activateWindowMenuItem", "", 0, 0, std::string("Notepad"),
         "{command}{ActivateWindow}Notepad{/ActivateWindow}", 49},
        {"activateWindowMenuItem", "", 0, 0, std::string(), "{command}{ActivateWindow}{/ActivateWindow}", 42},
        {"quickPickMenuItem", "abc", 1, 1, std::string(), "{command}a{QuickPick}{/QuickPick}bc", 33},
        {"quickPickMenuItem", "abc", 1, 1, std::nullopt, "abc", 1},
        {"pasteTextMenuItem", "", 0, 0, std::string("Dear {/PasteText} {Enter}"), "", 0},
        {"pasteTextMenuItem", "", 0, 0, std::string("Dear Sir"), "{command}{PasteText}Dear Sir{/PasteText}", 40},
        {"todayShortDateMenuItem", "Dear ", 5, 5, {}, "Dear <Short_Date>0</Short_Date>", 31},
        {"yesterdayLongDateMenuItem", "", 0, 0, {}, "<Long_Date>-1</Long_Date>", 25},
        {"tomorrowShortDateMenuItem", "", 0, 0, {}, "<Short_Date>+1</Short_Date>", 27},
        {"shortTimeMenuItem", "", 0, 0, {}, "<ShortTime>", 11},
    };
    // Message boxes are cleared for each case so a refusal in one case is not counted in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " on \"" + c.text + "\"");
        plat::scripted_message_boxes().reset();
        start_with(c.text, c.start, c.end);
        answer_ = c.answer;
        ASSERT_TRUE(menu().click(c.item));
        EXPECT_EQ(long_form_.text(), c.after);
        EXPECT_EQ(long_form_.selection_start(), c.caret);
        EXPECT_EQ(long_form_.selection_end(), c.caret);
        // The command flag must follow the result text: true only when it starts with "{command}".
        // The date and time items insert no marker, and a cancelled or refused dialog leaves the
        // flag unchanged.
        EXPECT_EQ(form_->command_entry(), c.after.rfind("{command}", 0) == 0);
    }
    // The argument that held its own closing tag was refused with a box.
    start_with("", 0, 0);
    plat::scripted_message_boxes().reset();
    // The lowercase spelling is refused as well, so the closing-tag check ignores case.
    answer_ = std::string("{/pastetext}");
    menu().click("pasteTextMenuItem");
    // Exactly one box is expected, and the text stays empty because nothing is inserted.
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Glossary Viewer");
    EXPECT_EQ(long_form_.text(), "");
}

TEST_F(EntryMenusTest, ADialogLiftsTheStayOnTopStyleWhileItIsOpen)
{
    // The flag must be dropped while the dialog is up and be back to true once it closes.
    form_->stay_on_top = true;
    answer_ = std::string("Notepad");
    menu().click("activateWindowMenuItem");
    EXPECT_EQ(dialogs_, 1);
    EXPECT_FALSE(on_top_in_dialog_);
    EXPECT_TRUE(form_->stay_on_top);
}

TEST_F(EntryMenusTest, MenusAreEnabledByTheEntrysKindAndTheirState)
{
    // A plain entry: both menus.
    EXPECT_TRUE(menu().find("formatMenuItem")->enabled);
    EXPECT_TRUE(menu().find("commandMenuItem")->enabled);
    // Edit items get their enabled state only when their menu opens, so menu_opening must run
    // before they are read. With an empty entry there is nothing to clear or find.
    menu().menu_opening("editMenuItem");
    EXPECT_FALSE(menu().find("clearEntryMenuItem")->enabled);
    EXPECT_FALSE(menu().find("findMenuItem")->enabled);
    EXPECT_FALSE(menu().find("findNextMenuItem")->enabled);

    // A command entry: no Format menu.
    start_with("{command}{Enter}", 16, 16);
    EXPECT_FALSE(menu().find("formatMenuItem")->enabled);
    EXPECT_TRUE(menu().find("commandMenuItem")->enabled);
    // Clicking a disabled item does nothing and returns false.
    EXPECT_FALSE(menu().click("toggleFormattingMenuItem"));
    menu().menu_opening("editMenuItem");
    EXPECT_TRUE(menu().find("clearEntryMenuItem")->enabled);
    EXPECT_TRUE(menu().find("replaceMenuItem")->enabled);

    // Clear Entry empties the fields and both flags.
    form_->short_form_changed("en");
    ASSERT_TRUE(menu().click("clearEntryMenuItem"));
    EXPECT_EQ(long_form_.text(), "");
    EXPECT_EQ(form_->short_text, "");
    EXPECT_FALSE(form_->command_entry());
    EXPECT_TRUE(menu().find("formatMenuItem")->enabled);
    EXPECT_EQ(form_->entry_type_text, "Unformatted entry");

    // Keep Format: a formatted entry, whose Command menu is off.
    start_with("text", 0, 0);
    // The toggle's caption is set as the Format menu opens: "Keep Format" while the entry is
    // unformatted and "No Format" once it is formatted.
    menu().menu_opening("formatMenuItem");
    EXPECT_EQ(menu().find("toggleFormattingMenuItem")->caption, "Keep Format");
    ASSERT_TRUE(menu().click("toggleFormattingMenuItem"));
    EXPECT_TRUE(form_->formatted_entry());
    EXPECT_FALSE(menu().find("commandMenuItem")->enabled);
    EXPECT_EQ(form_->entry_type_text, "Entry formatting will be kept");
    menu().menu_opening("formatMenuItem");
    EXPECT_EQ(menu().find("toggleFormattingMenuItem")->caption, "No Format");
    // Command items are disabled in a formatted entry, so this click fails and the text stays as
    // it was.
    EXPECT_FALSE(menu().click("closeCurrentGlossaryMenuItem"));
    EXPECT_EQ(long_form_.text(), "text");

    // Record in client: never in full screen, nor in the lower layout without a linked client.
    for (int layout : {qx::kFullScreenLayout, qx::kLowerLayout}) {
        // The layout query is replaced for each pass, and the Command menu is reopened so the
        // item's state is recomputed from it.
        qx::program_services().layout = [layout] { return layout; };
        menu().menu_opening("commandMenuItem");
        EXPECT_FALSE(menu().find("recordInClientMenuItem")->enabled) << layout;
    }
}

TEST_F(EntryMenusTest, DateAndTimeCaptionsShowTheTextsOnTheClock)
{
    // Captions are built from the fixed clock when their menus open, so both menus are opened
    // before any caption is read. A tab separates each label from its value.
    plat::set_local_now({2026, 12, 12, 9, 5, 0});
    menu().menu_opening("dateMenuItem");
    menu().menu_opening("timeMenuItem");
    EXPECT_EQ(menu().find("yesterdayShortDateMenuItem")->caption, "Yesterday Short Date\t12/11/2026");
    EXPECT_EQ(menu().find("todayLongDateMenuItem")->caption, "Today Long Date\tSaturday, December 12, 2026");
    EXPECT_EQ(menu().find("tomorrowShortDateMenuItem")->caption, "Tomorrow Short Date\t12/13/2026");
    // Only the prefix up to the minutes is checked, so whatever the time text shows after that is
    // not asserted.
    EXPECT_EQ(menu().find("shortTimeMenuItem")->caption.rfind("Short Time\t9:05", 0), 0u);
}

TEST_F(EntryMenusTest, TheTreeCarriesItsCaptionsShortcutsAndHelpTopics)
{
    struct Case {
        const char* item;
        const char* caption;
        const char* shortcut;
        int help;
    };
    // A help topic of 0 marks the Find items, which carry no topic of their own.
    const Case cases[] = {
        {"findMenuItem", "Find...", "Ctrl+F", 0},
        {"replaceMenuItem", "Replace...", "Ctrl+H", 0},
        {"findNextMenuItem", "Find Next", "F3", 0},
        {"toggleFormattingMenuItem", "Keep Format", "", 1030},
        {"commandMenuItem", "&Command", "", 1240},
        {"recordKeyboardShortcutMenuItem", "Record keyboard shortcut", "", 1260},
        {"selectKeyboardShortcutMenuItem", "Select keyboard shortcut", "", 1270},
        {"recordInClientMenuItem", "Record in client", "", 1250},
        {"addGlossaryEntryMenuItem", "Add glossary entry", "", 1280},
        {"uppercaseSelectionMenuItem", "Uppercase selection", "", 1310},
        {"activateWindowMenuItem", "Activate window", "", 1330},
        {"wait10000MenuItem", "10 seconds", "", 1320},
        {"pickListMenuItem", "Pick list", "", 1295},
        {"templateMenuItem", "Stop && Resume", "", 1300},
        {"browseWebPageMenuItem", "Browse a web page", "", 1290},
        {"noCapitalizationMenuItem", "No capitalization after expansion", "", 1296},
    };
    // The Format menu is opened first so the toggle item has its caption before it is compared.
    menu().menu_opening("formatMenuItem");
    for (const Case& c : cases) {
        const qx::EntryMenuItem* item = menu().find(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->caption, c.caption) << c.item;
        EXPECT_EQ(item->shortcut, c.shortcut) << c.item;
        EXPECT_EQ(item->help, c.help) << c.item;
    }
    std::vector<std::string> tops;
    for (const auto& top : menu().menu)
        tops.push_back(top.caption);
    // Top-level menus must keep this order. An "&" marks the access key, and "&&" in a caption
    // shows a literal ampersand.
    EXPECT_EQ(tops, (std::vector<std::string>{"&Edit", "&Format", "&Command", "&Date", "&Time"}));
}

}  // namespace
