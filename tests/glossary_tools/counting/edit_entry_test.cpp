// The names-list entry editor's New and Delete on the statistics window's plain lists: what a name may hold,
// duplicates, templates in the Log folder, the last entry and the base configuration.
#include "glossary_tools/counting/edit_entry.h"

#include "core/strings/string_table.h"
#include "count_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace qx;
using Strings = std::vector<std::string>;

// One New or Delete on a list, together with what the list, its selection, the editor's text and
// its selected range must be afterwards.
struct EntryCase {
    const char* what;
    NamesList kind;
    Strings items;      // a sorted list, its first entry selected
    std::string typed;  // the editor's text
    bool delete_it;     // Delete, else New
    unsigned box;       // 0: none, the action succeeds
    Strings after;
    int selected_after;
    std::string text_after;
    // The range the editor selects in a refused name. For example, "Dr: Smith" selects one
    // character at index 2, the colon, and a name with several refused characters selects only the
    // first.
    int selection_start = 0;
    int selection_length = 0;
};

class EditEntryTest : public qxtest::CountFixture {};

TEST_F(EditEntryTest, NewAndDeleteCheckTheNameAndEditTheList)
{
    // report.rtf in the log folder makes "report" acceptable. "Report.RTF" instead gets .rtf
    // appended and is refused.
    log_write("report.rtf", "{\\rtf1 }");
    log_write("Report.RTF", "{\\rtf1 }");
    const NamesList client = NamesList::client;
    const NamesList tmpl = NamesList::templates;
    const NamesList config = NamesList::configuration;
    // A refused action keeps the list and selection and shows one box, whose number is a
    // string-table id compared by its text. Duplicates are found ignoring case, so COLE is refused
    // against Cole. Delete also matches ignoring case, refuses the last entry and refuses base in
    // any case. Deleting another configuration leaves nothing selected (-1).
    const std::vector<EntryCase> cases = {
        {"a new client goes to its sorted place", client, {"Adams", "Cole"}, "Baker", false, 0,
         {"Adams", "Baker", "Cole"}, 1, "Baker"},
        {"a hidden name", client, {"Adams"}, ".hidden", false, 951, {"Adams"}, 0, ".hidden", 0, 1},
        {"a leading space", client, {"Adams"}, " Baker", false, 951, {"Adams"}, 0, " Baker", 0, 1},
        {"an empty name", client, {"Adams"}, "", false, 951, {"Adams"}, 0, "", 0, 0},
        {"a colon", NamesList::company, {"Acme"}, "Dr: Smith", false, 951, {"Acme"}, 0, "Dr: Smith", 2, 1},
        {"a byte no file name holds", NamesList::typist, {"Ann"}, "Jo\x81" "e|", false, 951, {"Ann"}, 0,
         "Jo\x81" "e|", 2, 1},
        {"accents are usable", NamesList::typist, {"Ann"}, "Ren\xE9" "e", false, 0, {"Ann", "Ren\xE9" "e"}, 1,
         "Ren\xE9" "e"},
        {"a duplicate in another case", client, {"Adams", "Cole"}, "COLE", false, 952, {"Adams", "Cole"}, 0,
         "COLE"},
        {"a template present", tmpl, {"letter.rtf"}, "report", false, 0, {"letter.rtf", "report.rtf"}, 1,
         "report.rtf"},
        {"a template missing", tmpl, {"letter.rtf"}, "memo", false, 957, {"letter.rtf"}, 0, "memo.rtf"},
        {"only a lower-case .rtf counts", tmpl, {"letter.rtf"}, "Report.RTF", false, 957, {"letter.rtf"}, 0,
         "Report.RTF.rtf"},
        {"a template listed under its full name", tmpl, {"report.rtf"}, "report", false, 952, {"report.rtf"}, 0,
         "report.rtf"},
        {"a deleted client", client, {"Adams", "Baker", "Cole"}, "baker", true, 0, {"Adams", "Cole"}, 0, "baker"},
        {"a name not listed", client, {"Adams", "Cole"}, "Baker", true, 954, {"Adams", "Cole"}, 0, "Baker"},
        {"the last entry", client, {"Adams"}, "Adams", true, 955, {"Adams"}, 0, "Adams"},
        {"base", config, {"base", "night"}, "base", true, 956, {"base", "night"}, 0, "base"},
        {"BASE", config, {"base", "night"}, "BASE", true, 956, {"base", "night"}, 0, "BASE"},
        {"another configuration", config, {"base", "night"}, "Night", true, 0, {"base"}, -1, "Night"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no recorded boxes and a fresh list with its first item selected,
        // so boxes() holds only this action's box.
        plat::scripted_message_boxes().reset();
        ChoiceList list{c.items, 0, true};
        ChoiceListCombo combo(list);
        Edit_Entry entry(combo, c.kind, kMainWindow);
        EXPECT_EQ(entry.text(), c.items[0]) << "the editor starts at the combo's text";
        entry.Set_Text(c.typed);
        const bool done = c.delete_it ? entry.Delete() : entry.New();
        // The returned value, succeeded() and the absence of a box must all agree.
        EXPECT_EQ(done, c.box == 0);
        EXPECT_EQ(entry.succeeded(), done);
        EXPECT_EQ(list.items, c.after);
        EXPECT_EQ(list.selected, c.selected_after);
        EXPECT_EQ(entry.text(), c.text_after);
        EXPECT_EQ(entry.selection_start(), c.selection_start);
        EXPECT_EQ(entry.selection_length(), c.selection_length);
        if (c.box == 0) {
            EXPECT_TRUE(boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, qx::res_string(c.box));
        EXPECT_EQ(boxes()[0].caption, "Current Entry Editor");
        EXPECT_EQ(boxes()[0].owner, kMainWindow);
        EXPECT_TRUE(boxes()[0].flags & plat::MB_ICONEXCLAMATION);
    }
}

TEST_F(EditEntryTest, ADeletedConfigurationLeavesStatsIni)
{
    stats("[Config Section]\r\nConfig name=base\r\n[base]\r\nSymbols=N\r\n[Night]\r\nSymbols=N\r\nTabs=N\r\n"
          "[Day]\r\nTabs=N\r\n");
    ChoiceList list{{"base", "Day", "Night"}, 2, true};
    ChoiceListCombo combo(list);
    Edit_Entry entry(combo, NamesList::configuration, kMainWindow);
    EXPECT_EQ(entry.text(), "Night");
    // Deleting the selected configuration removes its whole [Night] section, keys included, and
    // keeps every other section as it was.
    ASSERT_TRUE(entry.Delete());
    EXPECT_EQ(stats_text(), "[Config Section]\r\nConfig name=base\r\n[base]\r\nSymbols=N\r\n[Day]\r\nTabs=N\r\n");

    // A client's name is no configuration: Stats.ini stays.
    ChoiceList clients{{"Day", "Night"}, 0, true};
    ChoiceListCombo client_combo(clients);
    Edit_Entry client(client_combo, NamesList::client, kMainWindow);
    // The client list selects Day, which is also a section name in Stats.ini, yet deleting it as a
    // client leaves [Day] in place.
    ASSERT_TRUE(client.Delete());
    EXPECT_EQ(stats_text(), "[Config Section]\r\nConfig name=base\r\n[base]\r\nSymbols=N\r\n[Day]\r\nTabs=N\r\n");
}

}  // namespace
