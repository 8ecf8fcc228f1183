// The active glossaries: the list read at start with the special glossaries, the list operations and menu
// commands, what the main settings file holds afterwards, and the glossary table and combo views.
#include "core/glossary/active_glossaries.h"

#include "core/glossary/glossary_fixture.h"
#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/files/user_name.h"
#include "platform/input/keyboard_state.h"

#include <filesystem>

namespace {

using Strings = std::vector<std::string>;

// Records what the glossary code asks of the table view; last_row and highlight start at -2 so
// that a -1 set by the code can be told apart from no call at all.
struct FakeTable : qx::GlossaryTableView {
    void fit_to_panel() override { ++fits; }
    void set_last_row(int row) override { last_row = row; }
    void set_row(int row, const std::string& label, const std::string& name) override
    {
        // The 50-row arrays match the fifty-entry limit that TheFiftyFirstGlossaryIsRefused fills.
        labels[static_cast<size_t>(row)] = label;
        names[static_cast<size_t>(row)] = name;
    }
    void set_highlight(int row) override { highlight = row; }
    int top_row() const override { return top; }
    void set_top_row(int row) override { top = row; }

    int fits = 0;
    int last_row = -2;
    std::array<std::string, 50> labels;
    std::array<std::string, 50> names;
    int highlight = -2;
    int top = 0;
};

// has_window answers from exists, so a test can make the combo window absent; selected starts at
// -2 to show that set_items was not called.
struct FakeCombo : qx::GlossaryComboView {
    void set_visible(bool v) override { visible = v; }
    bool has_window() const override { return exists; }
    void set_items(const std::vector<std::string>& i, int s) override
    {
        items = i;
        selected = s;
    }
    bool visible = false;
    bool exists = true;
    Strings items;
    int selected = -2;
};

class ActiveGlossaries : public qxtest::GlossaryStoreTest {
protected:
    // The installation's paths point into the temporary folder, and the folders are created so
    // loads and saves have somewhere to go. The program services record splash text, client
    // glossary paths and refreshes in the fixture's members.
    ActiveGlossaries()
    {
        qx::reset_installation();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::installation().Main_Ini = dir.file("config/quillex/Quillex.ini");
        qx::installation().Glossary_Folder = dir.file("user/Glossary");
        qx::installation().Data_Root = dir.file("data");
        std::filesystem::create_directories(dir.file("config/quillex"));
        std::filesystem::create_directories(dir.file("user/Glossary"));
        std::filesystem::create_directories(dir.file("data/Glossary"));
        auto& services = qx::program_services();
        services.splash_status = [this](const plat::ScreenText& text) { statuses.push_back(text.utf8()); };
        services.open_splash = [this](const std::string& text) { statuses.push_back("open " + text); };
        services.close_splash = [this] { statuses.push_back("close"); };
        services.set_client_glossary = [this](const std::string& path) { client_glossaries.push_back(path); };
        services.refresh_advisories = [this] { ++refreshes; };
        services.glossary_table = &table;
        // The combo is reached through a callable and the table through a plain pointer, each
        // wired to the fixture's fakes.
        services.glossary_combo = [this] { return &combo; };
    }
    ~ActiveGlossaries() override
    {
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_installation();
        // Clears the key state that TheTableLabelsEightRowsAndKeepsTheCurrentInView sets down, so
        // it cannot carry into a later test.
        plat::set_async_key(0x01, false);
    }

    std::string glossary(const std::string& name, const std::string& long_form = "text")
    {
        // Every glossary written has one phrase, zz, and a test can change its long form to see a
        // reload take effect.
        return write_lines(name, {"[Phrases]", "zz\t" + long_form});
    }
    void settings(const std::string& text) { dir.write("config/quillex/Quillex.ini", text); }
    std::string settings() const { return qxtest::read_file(dir.file("config/quillex/Quillex.ini")); }
    static Strings names()
    {
        Strings out;
        for (const auto& e : qx::active_glossary_list().entries)
            out.push_back(e.short_name);
        return out;
    }
    // Three general glossaries loaded from the settings, the second current.
    void start_with_three()
    {
        a = glossary("address.glo");
        b = glossary("billing.glo");
        c = glossary("cardio.glo");
        // Lines end in \r\n, and the saved settings that tests compare keep that form.
        settings("[Active Glossaries]\r\nCurrent=Billing\r\nActiveGlossary0=" + a + "\r\nActiveGlossary1=" + b +
                 "\r\nActiveGlossary2=" + c + "\r\n");
        qx::Load_Active_Glossaries();
        // The records left by the start are cleared, so each test checks only the calls it makes
        // itself.
        statuses.clear();
        client_glossaries.clear();
    }

    FakeTable table;
    FakeCombo combo;
    Strings statuses;
    Strings client_glossaries;
    int refreshes = 0;
    std::string a, b, c;
};

TEST_F(ActiveGlossaries, StartReadsTheListAndSpecialsAndSavesWithoutTheMissingFiles)
{
    const std::string address = glossary("address.glo");
    const std::string legal = glossary("legal.glo");
    const std::string missing = dir.file("missing.glo");
    const std::string late = glossary("late.glo");
    const std::string singles = glossary("singles.glo");
    const std::string pick = write_lines("user/Glossary/PickList.glo", {"[Phrases]", "p\tpick"});
    const std::string shorts = write_lines("data/Glossary/Shorts.glo", {"[Phrases]", "s\tshort"});
    // The setting holds %username%, which is expanded when read, and the file is saved back under
    // the expanded path.
    std::filesystem::create_directories(dir.file(plat::user_name()));
    const std::string mine = glossary(plat::user_name() + "/mine.glo");
    const std::string mine_setting = dir.file("%username%/mine.glo");
    settings("; the user's glossaries\r\n[Active Glossaries]\r\nCurrent=Legal\r\nActiveGlossary0=" + address +
             "\r\nActiveGlossary1=" + missing + "\r\nActiveGlossary2=" + legal + "\r\nActiveGlossary3=" + shorts +
             "\r\nActiveGlossary4=" + mine_setting + "\r\nActiveGlossary6=" + late + "\r\nSingles=" + singles +
             "\r\n");

    qx::Load_Active_Glossaries();

    // Missing drops out after its box, Shorts.glo is taken as the shorts special and not listed,
    // and ActiveGlossary6 after the gap at 5 is never read.
    EXPECT_EQ(names(), (Strings{"Address", "Legal", "Mine"})) << "a gap in the keys ends the list";
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Legal");
    // Positions count from 1: Legal is the second of Address, Legal, Mine.
    EXPECT_EQ(qx::Current_Glossary_Position(), 2);
    ASSERT_NE(qx::Pick_List_Glossary(), nullptr);
    EXPECT_EQ(qx::Pick_List_Glossary()->kind(), qx::kPickListGlossary);
    ASSERT_NE(qx::Shorts_Glossary(), nullptr) << "found under the data root";
    EXPECT_EQ(qx::Shorts_Glossary()->kind(), qx::kShortsGlossary);
    ASSERT_NE(qx::Singles_Glossary(), nullptr);
    EXPECT_EQ(qx::Typo_Glossary(), nullptr);
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|Cannot find file: " + missing}));
    // Missing gets a status line before it is found absent; the shorts special gets none.
    EXPECT_EQ(statuses, (Strings{"Loading glossary Address...", "Loading glossary Missing...",
                                 "Loading glossary Legal...", "Loading glossary Mine..."}));
    // The missing file and the special glossary drop out; keys the list no longer reaches are deleted.
    EXPECT_EQ(settings(), "; the user's glossaries\r\n[Active Glossaries]\r\nCurrent=Legal\r\nActiveGlossary0=" +
                              address + "\r\nActiveGlossary1=" + legal + "\r\nActiveGlossary2=" + mine +
                              "\r\nSingles=" + singles + "\r\n");
    EXPECT_EQ(table.names[2], "Mine");
    // The views are refreshed once after the whole load.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(ActiveGlossaries, AnUnknownCurrentNameMakesTheFirstCurrentAndAnEmptyListHasNone)
{
    const std::string x = glossary("x.glo");
    settings("[Active Glossaries]\r\nActiveGlossary0=" + x + "\r\n");
    qx::Load_Active_Glossaries();
    EXPECT_EQ(qx::Current_Active_Short_Name(), "X") << "default name Address is not listed";
    // With no Current key in the settings, the chosen name is written after the list keys.
    EXPECT_EQ(settings(), "[Active Glossaries]\r\nActiveGlossary0=" + x + "\r\nCurrent=X\r\n");

    qx::Close_All_Glossaries();
    qx::reset_active_glossary_list();
    settings("[Active Glossaries]\r\nActiveGlossary0=###\r\n");
    qx::Load_Active_Glossaries();
    // When the only entry does not load, the list is empty: position 0, no current glossary, and
    // highlight -1 set on the table.
    EXPECT_EQ(qx::Active_Glossary_Count(), 0);
    EXPECT_EQ(qx::Current_Glossary_Position(), 0);
    EXPECT_EQ(qx::Current_Glossary(), nullptr);
    EXPECT_EQ(table.highlight, -1);
}

TEST_F(ActiveGlossaries, SelectCloseReloadReorderAndReplaceKeepTheSettingsInStep)
{
    start_with_three();

    // Numbers count from 1, so 3 is Cardio, and the client glossary is given Cardio's path.
    qx::Activate_Glossary_By_Number(3);
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Cardio");
    EXPECT_EQ(client_glossaries, (Strings{c}));

    // Reload picks up what changed on disk and makes the entry current.
    glossary("address.glo", "changed");
    // Opening a path already in the list reloads that entry and makes it current instead of adding
    // a second one.
    qx::Open_Glossary(a);
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Address");
    EXPECT_EQ(entries(qx::Current_Glossary()->phrases.get()), (Strings{"zz=changed#0"}));

    // Reorder takes every listed path in its new order.
    ASSERT_TRUE(qx::Reorder_Active_Glossaries({c, a, b}));
    EXPECT_EQ(names(), (Strings{"Cardio", "Address", "Billing"}));
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Address") << "the current entry follows its glossary";

    ASSERT_TRUE(qx::Close_Current_Active_Glossary());
    EXPECT_EQ(names(), (Strings{"Cardio", "Billing"}));
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Billing") << "the next entry moves into its place";
    // The closed path goes into the glossary history.
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{a}));
    // After the close the client glossary is given an empty path.
    EXPECT_EQ(client_glossaries.back(), "");

    const std::string d = glossary("dental.glo");
    // Billing was current, so Dental takes its place, and b goes to the front of the history ahead
    // of a.
    ASSERT_TRUE(qx::Replace_Current_Glossary(d));
    EXPECT_EQ(names(), (Strings{"Cardio", "Dental"}));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{b, a}));
    // -1 means the pool holds no slot for that path.
    EXPECT_EQ(qx::Find_Pooled_Glossary(b), -1) << "the replaced glossary was released";

    // Opening a closed glossary takes it out of the history again.
    ASSERT_TRUE(qx::Open_Glossary(a));
    EXPECT_EQ(qx::Read_Glossary_History(), (Strings{b}));
    EXPECT_EQ(names(), (Strings{"Cardio", "Dental", "Address"}));

    // The history is written under [File History] after the list, with the newest first.
    EXPECT_EQ(settings(), "[Active Glossaries]\r\nCurrent=Address\r\nActiveGlossary0=" + c +
                              "\r\nActiveGlossary1=" + d + "\r\nActiveGlossary2=" + a +
                              "\r\n[File History]\r\nGlossary Open0=" + b + "\r\n");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ActiveGlossaries, RefusalsShowTheirBoxAndChangeNothing)
{
    const std::string pick = write_lines("user/Glossary/PickList.glo", {"[Phrases]", "p\tpick"});
    const std::string typo = write_lines("user/Glossary/TypoCorrect.glo", {"[Phrases]", "teh\tthe"});
    start_with_three();
    const std::string before = settings();
    struct Case {
        std::function<bool()> act;
        const char* box;
    };
    // Each case must fail with exactly one box and leave the three entries as they were; the
    // scripted boxes are reset per case so one case's box does not count in the next.
    const Case cases[] = {
        {[&] { return qx::Open_Glossary(pick); },
         "Glossary Already Active|The pick list glossary cannot be opened in the active glossary list. It is always "
         "active in parallel with the current glossary."},
        {[&] { return qx::Open_Glossary(typo); },
         "Glossary Already Active|The typo glossary cannot be opened in the active glossary list. It is always "
         "active in parallel with the current glossary."},
        {[&] { return qx::Reorder_Active_Glossaries({a, b, dir.file("other.glo")}); },
         "Glossary Internal Error|Saving Active List not Possible"},
        {[&] { return qx::Reorder_Active_Glossaries({a, b, b}); },
         "Glossary Internal Error|Saving Active List not Possible"},
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        EXPECT_FALSE(c.act());
        EXPECT_EQ(boxes(), (Strings{c.box}));
        EXPECT_EQ(names(), (Strings{"Address", "Billing", "Cardio"}));
    }
    // A list of another length fails as well, and the settings show that none of these refusals
    // wrote anything.
    EXPECT_FALSE(qx::Reorder_Active_Glossaries({a, b})) << "a list of another length is ignored";
    EXPECT_EQ(settings(), before);

    // A missing file: its box, and it leaves the history.
    qx::Add_Glossary_History(dir.file("gone.glo"));
    plat::scripted_message_boxes().reset();
    EXPECT_FALSE(qx::Open_Glossary(dir.file("gone.glo")));
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|Cannot find file: " + dir.file("gone.glo")}));
    // A path that fails to open is also taken out of the history.
    EXPECT_TRUE(qx::Read_Glossary_History().empty());

    // Closing down to one glossary, then no further.
    plat::scripted_message_boxes().reset();
    EXPECT_TRUE(qx::Close_Current_Active_Glossary());
    EXPECT_TRUE(qx::Close_Current_Active_Glossary());
    // Two closes leave one glossary, so the third is refused.
    EXPECT_FALSE(qx::Close_Current_Active_Glossary());
    EXPECT_EQ(boxes(), (Strings{"Closing Current Glossary not Possible|Closing not allowed if only one active glossary."}));
    EXPECT_EQ(qx::Active_Glossary_Count(), 1);
}

TEST_F(ActiveGlossaries, TheFiftyFirstGlossaryIsRefused)
{
    start_with_three();
    // Fill up with entries of one file, as the settings may hold them.
    while (qx::Active_Glossary_Count() < qx::kMaxActiveGlossaries)
        ASSERT_TRUE(qx::Load_Active_Glossary(b, qx::Active_Glossary_Count(), false));
    // Lookups by path give a 0-based index, and b was loaded second.
    EXPECT_EQ(qx::Find_Active_By_Path(b), 1) << "lookups find the first";
    // Pool slots count from 1, hence the - 1; 48 references are the 1 from the start plus 47 added
    // to reach 50 entries.
    EXPECT_EQ(qx::open_glossary_pool().slots[static_cast<size_t>(qx::Find_Pooled_Glossary(b) - 1)].references, 48);
    EXPECT_FALSE(qx::Open_Glossary(glossary("extra.glo")));
    EXPECT_EQ(boxes(), (Strings{"Glossary List is Full|Close a glossary before opening."}));

    qx::Close_All_Glossaries();
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 0) << "every reference was given back";
    const std::string before = settings();
    // Once everything is closed, saving writes nothing.
    qx::Save_Active_Glossary_List();
    EXPECT_EQ(settings(), before) << "nothing is saved once closing";
}

TEST_F(ActiveGlossaries, RemovingMovesTheCurrentIndexAsItsGlossaryGoes)
{
    struct Case {
        int current;
        int removed;
        int expected_current;
    };
    const Case cases[] = {
        {2, 2, 1},  // the current last entry: the new last becomes current
        {1, 0, 0},  // an earlier entry: the same glossary stays current
        {1, 1, 1},  // the current middle entry: the next moves into its place
        {0, 2, 0},  // a later entry: nothing moves
    };
    for (const Case& k : cases) {
        qx::Close_All_Glossaries();
        qx::reset_active_glossary_list();
        start_with_three();
        // current is set directly on the list so that each case starts from the index it names.
        qx::active_glossary_list().current = k.current;
        ASSERT_TRUE(qx::Remove_Active_Glossary(k.removed));
        EXPECT_EQ(qx::active_glossary_list().current, k.expected_current) << k.current << " " << k.removed;
    }
    // The last case leaves two entries; removing both leaves current at -1, and a further remove
    // fails on the empty list.
    ASSERT_TRUE(qx::Remove_Active_Glossary(0));
    ASSERT_TRUE(qx::Remove_Active_Glossary(0));
    EXPECT_EQ(qx::active_glossary_list().current, -1);
    EXPECT_FALSE(qx::Remove_Active_Glossary(0));
}

TEST_F(ActiveGlossaries, ReloadingAllLeavesTheCurrentGlossaryCurrent)
{
    start_with_three();
    qx::Reload_All_Glossaries();
    // The current entry, Billing, is reloaded last, after Address and Cardio, between the splash
    // opening and closing.
    EXPECT_EQ(statuses, (Strings{"open Reloading all glossaries...", "Reloading glossary Address...",
                                 "Reloading glossary Cardio...", "Reloading glossary Billing...", "close"}));
    EXPECT_EQ(qx::Current_Active_Short_Name(), "Billing");
}

TEST_F(ActiveGlossaries, TheTableLabelsEightRowsAndKeepsTheCurrentInView)
{
    start_with_three();
    // Seven more glossaries make ten entries, in rows 0 to 9.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(qx::Load_Active_Glossary(glossary("g" + std::to_string(i) + ".glo"), qx::Active_Glossary_Count(),
                                             false));
    qx::preferences().current_alignment = qx::kAlignBottom;
    qx::preferences().horizontal_lines = 4;
    table.top = 0;
    qx::Fill_Glossary_List_Table();
    // Row 9 is the last of the ten; rows past it stay empty, as names[10] shows.
    EXPECT_EQ(table.last_row, 9);
    EXPECT_EQ(table.labels[7], "8");
    EXPECT_EQ(table.labels[8], "") << "only the first eight rows carry a number";
    // Row 8 is the ninth entry: Address, Billing and Cardio, then g0 to g5.
    EXPECT_EQ(table.names[8], "G5");
    EXPECT_EQ(table.names[10], "");
    // The highlight follows current, which after these loads is the last entry.
    EXPECT_EQ(table.highlight, 9);
    // With 4 lines shown, top 6 puts row 9 on the last line: 6 + 4 - 1 = 9.
    EXPECT_EQ(table.top, 6) << "the current last row scrolled into view";

    // Scrolled down with room to show everything from the top: back to row 0, unless the button is down.
    qx::active_glossary_list().current = 0;
    qx::preferences().horizontal_lines = 20;
    // With key 0x01 set down, a current row inside the view keeps the scroll, while one above the
    // top still brings the view back to it.
    plat::set_async_key(0x01, true);
    table.top = 3;
    qx::Fill_Glossary_List_Table();
    EXPECT_EQ(table.top, 0) << "the current row above the top comes into view";
    qx::active_glossary_list().current = 5;
    table.top = 3;
    qx::Fill_Glossary_List_Table();
    // Row 5 is already in view from top 3 and the key is down, so top stays.
    EXPECT_EQ(table.top, 3);
    plat::set_async_key(0x01, false);
    qx::Fill_Glossary_List_Table();
    // With the key up and 20 lines, all ten rows fit, so top returns to 0.
    EXPECT_EQ(table.top, 0);
}

TEST_F(ActiveGlossaries, TheComboStandsInForAHiddenTable)
{
    start_with_three();
    qx::preferences().active_glossary_visible = false;
    // With the table hidden, the combo is shown, lists every short name and selects index 1,
    // Billing.
    qx::Refresh_Glossary_Views();
    EXPECT_TRUE(combo.visible);
    EXPECT_EQ(combo.items, (Strings{"Address", "Billing", "Cardio"}));
    EXPECT_EQ(combo.selected, 1);
    qx::preferences().active_glossary_visible = true;
    combo.exists = false;
    combo.items.clear();
    // With the table visible again and no combo window, the combo is hidden and given no items.
    qx::Refresh_Glossary_Views();
    EXPECT_FALSE(combo.visible);
    EXPECT_TRUE(combo.items.empty());
}

TEST_F(ActiveGlossaries, SpecialsAreRefusedOnlyWhileLoaded)
{
    // The typo file appears after start: opening it is not refused, since only loaded specials count.
    start_with_three();
    const std::string typo = write_lines("user/Glossary/TypoCorrect.glo", {"[Phrases]", "teh\tthe"});
    // The typo file is not yet loaded as a special, so it opens as a general glossary.
    EXPECT_TRUE(qx::Open_Glossary(typo));
    int kind = 0;
    // Once the typo glossary is loaded, Is_Special_Glossary reports the path as special and writes
    // its kind into the out parameter.
    qx::Load_Typo_Glossary();
    EXPECT_TRUE(qx::Is_Special_Glossary(typo, kind));
    EXPECT_EQ(kind, qx::kTypoGlossary);
}

// The shorts file found at start is what every general glossary loaded afterwards merges in; once the
// specials are closed no later load takes it.
TEST_F(ActiveGlossaries, GeneralGlossariesMergeTheShortsFileFoundAtStart)
{
    qx::preferences().markers.space_for_phrases = true;
    write_lines("user/Glossary/Shorts.glo", {"[Phrases]", "the\tthe"});
    start_with_three();
    ASSERT_NE(qx::Shorts_Glossary(), nullptr);
    // The current glossary holds the shorts phrase merged in ahead of its own zz.
    EXPECT_EQ(entries(qx::Current_Glossary()->phrases.get()), (Strings{"the=the#0", "zz=text#1"}));

    qx::Close_All_Glossaries();
    // The shorts glossary was closed with the rest, so a fresh acquire holds only its own phrase;
    // releasing it gives the pool reference back.
    qx::glossaryT* later = qx::Acquire_Glossary(a, qx::kGeneralGlossary);
    EXPECT_EQ(entries(later->phrases.get()), (Strings{"zz=text#0"}));
    qx::Release_Glossary(later);
}

TEST(ActiveGlossaryNames, ShortNamesAndUserNames)
{
    // The short name is the file name without .glo with its first letter raised; both backslash
    // and slash split the path.
    EXPECT_EQ(qx::Glossary_Short_Name("C:\\Glossaries\\address.glo"), "Address");
    // Only the last extension is dropped: my.notes.glo gives My.notes.
    EXPECT_EQ(qx::Glossary_Short_Name("/home/u/my.notes.glo"), "My.notes");
    EXPECT_EQ(qx::Glossary_Short_Name("/home/u/\xE9t\xE9.glo"), "\xE9t\xE9") << "only ASCII letters are raised";
    // A bare name with no folder or extension comes back with its first letter raised, here
    // already upper case.
    EXPECT_EQ(qx::Glossary_Short_Name("Legal"), "Legal");

    const std::string user = plat::user_name();
    struct Case {
        std::string path;
        std::string expected;
    };
    // Only %username% in all lower or all upper case is replaced; mixed case is left as it is.
    const Case cases[] = {
        {"/home/%username%/a.glo", "/home/" + user + "/a.glo"},
        {"/h/%USERNAME%/%username%.glo", "/h/" + user + "/" + user + ".glo"},
        {"/home/%UserName%/a.glo", "/home/%UserName%/a.glo"},
        {"/plain/a.glo", "/plain/a.glo"},
        // A result of 260 characters or more leaves the path as it was.
        {"/" + std::string(258 - user.size(), 'x') + "/%username%", "/" + std::string(258 - user.size(), 'x') +
                                                                         "/%username%"},
        {"/" + std::string(257 - user.size(), 'x') + "/%username%", "/" + std::string(257 - user.size(), 'x') +
                                                                         "/" + user},
    };
    // Worked length for a user name of n letters: 1 + (258 - n) + 1 + n = 260 characters, so that
    // path stays as it was; with 257 the result is 259 and expands.
    for (const Case& c : cases) {
        std::string path = c.path;
        qx::Expand_User_Name(path);
        EXPECT_EQ(path, c.expected);
    }
}

}  // namespace

namespace {

TEST_F(ActiveGlossaries, NamesThatDifferOnlyInCaseAreTwoGlossaries)
{
    start_with_three();
    const std::string upper = glossary("Address.glo");
    // Address.glo and address.glo are separate files, so the second opens as a new entry.
    ASSERT_TRUE(qx::Open_Glossary(upper));
    EXPECT_EQ(names(), (Strings{"Address", "Billing", "Cardio", "Address"}));
    EXPECT_EQ(qx::Find_Active_By_Path(upper), 3);
    // Short-name lookup ignores case and finds the first match, index 0.
    EXPECT_EQ(qx::Find_Active_By_Short_Name("ADDRESS"), 0) << "short names compare without case";
}

}  // namespace
