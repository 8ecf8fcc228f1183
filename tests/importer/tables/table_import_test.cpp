// CSV files and dBASE tables through the wizard "Import Properties" to glossaries that quillex reads back.
#include "importer/loaded_glossary.h"
#include "importer/kernel/build_short_form.h"
#include "importer/tables/csv_fields.h"
#include "importer/tables/csv_import.h"
#include "importer/tables/table_import.h"
#include "importer/importer_fixture.h"
#include "platform/dialogs/common_dialogs.h"
#include "support/dbf_builder.h"

#include <functional>

namespace qxtest {
namespace {

using namespace qx::imp;
using Entries = std::set<Entry>;
using Items = std::vector<std::string>;
using C = ShortFormChoice;
using R = MappingRole;

const std::string P = "\xB6";  // the pilcrow

// Fixture for whole imports that run through scripted dialogs and are read back with quillex's
// loader.
class TableImportTest : public ImporterTest {
protected:
    TableImportTest() { reset(); }
    ~TableImportTest() override { reset(); }

    // Clears every global state, queued script, queued answer and save path, and the hint pauses,
    // so tests neither leak into nor depend on each other.
    static void reset()
    {
        reset_csv_fields_state();
        reset_table_import_state();
        reset_csv_import_state();
        scripted_csv_fields().reset();
        scripted_import_wizards().reset();
        scripted_short_forms().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_hint_pauses({});
    }

    // The next mapping: first name column 0, last name column 1, then the given roles; the other boxes empty.
    static void map_columns(std::vector<std::pair<R, int>> roles)
    {
        // roles is captured by value because the script runs later, inside the import, after
        // map_columns has returned.
        scripted_csv_fields().push_script([roles](TCSVFields_Form& form) {
            // Every box is first set to column 0, 1 or none (-1), so only the roles passed in are
            // bound on top of the two names.
            for (int k = 0; k < kMappingRoles; ++k)
                form.Choose_Item(static_cast<R>(k), k < 2 ? k : -1);
            for (const auto& [role, column] : roles)
                form.Choose_Item(role, column);
            form.OK_buttonClick();
        });
    }

    // Each field in turn: clicked in All Fields, then Add.
    static void add(TCSVImport_Form& form, const Items& fields)
    {
        for (const std::string& field : fields) {
            // The field is looked up by name on each pass. ASSERT_NE returns from add at the first
            // name that is missing.
            const auto& all = form.All_Fields().items;
            const auto at = std::find(all.begin(), all.end(), field);
            ASSERT_NE(at, all.end()) << field;
            form.Click_All_Fields(static_cast<int>(at - all.begin()));
            form.Press_Add();
        }
    }

    // Returns the field's position, or Count() when the field is absent. It is used only with
    // names already added.
    static int used_index(const TCSVImport_Form& form, const std::string& field)
    {
        const auto& used = form.Used_Fields().items;
        return static_cast<int>(std::find(used.begin(), used.end(), field) - used.begin());
    }

    // The wizard's next showing: the script runs, and what the wizard looked like at its end is kept.
    void next_wizard(std::function<void(TCSVImport_Form&)> script)
    {
        // The script is copied into the queued lambda. this is captured so that closed_with, kept
        // on the fixture, records the modal result after the script ends.
        scripted_import_wizards().push_script([this, script](TCSVImport_Form& form) {
            script(form);
            closed_with = form.Modal_Result();
        });
    }

    // rfind(prefix, 0) == 0 is a starts-with test against each "title|text" box.
    static bool completed()
    {
        for (const auto& box : boxes())
            if (box.rfind("Importer|Conversion of the glossary is completed.", 0) == 0)
                return true;
        return false;
    }

    // The .dbt memo file is written beside the table only when the builder produced memo bytes.
    std::string write_table(const DbfBuilder& builder, const std::string& name)
    {
        std::string memo;
        const std::string path = dir.write(name + ".dbf", builder.table(&memo));
        if (!memo.empty())
            dir.write(name + ".dbt", memo);
        return path;
    }

    // Stays -1 until a wizard has closed, so -1 means no wizard was shown.
    int closed_with = -1;
};

TEST_F(TableImportTest, CsvRowsBecomeAddressEntries)
{
    // Each "<line break>" becomes a pilcrow (P) in the expansion.
    const Items used = {"FirstName", "LastName", "<line break>", "Street", "<line break>", "City"};
    // The header row is imported like any other row and becomes an entry too.
    const std::vector<std::string> rows = {"First,Last,Street,City", "Anna,Clark,12 Elm Street,Springfield",
                                           "Dr. Anna,Clark MD,1 Main St,Salem", "Bo,Mrs.Smith,,Lee"};
    struct Case {
        const char* what;
        Items used;
        ShortFormAnswer answer;
        Entries words;
        Entries phrases;
    };
    // Traced from the expectations: fields are joined by spaces and each expansion ends in a
    // space, an empty Street gives two pilcrows in a row, a "<comma>" attaches ", " to the field
    // before it, and single-letter keys in Word_Entry mode go to words, not phrases.
    const std::vector<Case> cases = {
        {"initials; the title line is an entry too",
         used,
         {C::Initials},
         {},
         {{"fl", "First Last" + P + "Street" + P + "City "},
          {"ac", "Anna Clark" + P + "12 Elm Street" + P + "Springfield "},
          {"dac", "Dr. Anna Clark MD" + P + "1 Main St" + P + "Salem "},
          {"bm", "Bo Mrs.Smith" + P + P + "Lee "}}},
        {"a comma last",
         {"LastName", "<comma>", "FirstName", "City", "<comma>"},
         {C::Last_Name},
         {},
         {{"last", "Last, First City, "},
          {"clark", "Clark, Anna Springfield, "},
          {"clarkmd", "Clark MD, Dr. Anna Salem, "},
          {"mrssmith", "Mrs.Smith, Bo Lee, "}}},
        {"titles ignored in the names only",
         {"FirstName", "LastName"},
         {C::First_Last, false, true},
         {},
         {{"firstlast", "First Last "},
          {"annaclark", "Anna Clark "},
          {"annaclark", "Dr. Anna Clark MD "},
          {"bomrssmith", "Bo Mrs.Smith "}}},
        {"word entries whatever their lengths",
         {"City"},
         {C::Word_Entry},
         {{"f", "City "}, {"a", "Springfield "}, {"d", "Salem "}, {"b", "Lee "}},
         {}},
    };
    // The whole set of cases runs once for each line-end style: CR LF, LF and CR.
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        std::string content;
        for (const auto& row : rows)
            content += row + end;
        const std::string source = dir.write("Clients.csv", content);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (end == "\n" ? ", LF" : end == "\r" ? ", CR" : ", CR LF"));
            const std::string target = dir.file("Clients.glo");
            // The target is removed first, so a glossary left by the previous case cannot pass for
            // this one.
            std::filesystem::remove(target);
            map_columns({{R::Street, 2}, {R::City, 3}});
            next_wizard([&](TCSVImport_Form& form) {
                EXPECT_EQ(form.All_Fields().items,
                          (Items{"<line break>", "<comma>", "FirstName", "LastName", "Street", "City"}));
                add(form, c.used);
                EXPECT_EQ(form.Used_Fields().items, c.used);
                form.Press_Import();
            });
            // One short-form answer and one save path are queued for this import, both taken after
            // the wizard closes with Import.
            scripted_short_forms().push_answer(c.answer);
            plat::scripted_common_dialogs().push_path(target);
            Import_CSV_Addresses(0, source);
            EXPECT_EQ(closed_with, plat::ID_OK);
            // The suggested save name is built from the source name: Clients.csv becomes
            // Clients.glo.
            EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.file_name, "Clients.glo");
            const LoadedGlossary got = Load_In_Core(target);
            ASSERT_TRUE(got.loaded);
            EXPECT_EQ(got.words, c.words);
            EXPECT_EQ(got.phrases, c.phrases);
            EXPECT_TRUE(completed());
            // Boxes are cleared so that completed() sees only this case's box.
            plat::scripted_message_boxes().reset();
        }
    }
    // The short-form dialog of a CSV import had its trailing checkbox hidden.
    EXPECT_FALSE(scripted_short_forms().calls().front().trailing_visible);
}

TEST_F(TableImportTest, CsvInputErrorsWriteNothingAndTheWizardCloses)
{
    const std::string target = dir.file("Out.glo");
    // The first line is fine for mapping, but the second line of 32001 characters makes the import
    // itself fail with "Improper file format". The wizard still closes with ID_OK and no glossary
    // is written.
    const std::string long_line = dir.write("Long.csv", "Anna,Clark\r\n" + std::string(32001, 'x') + "\r\n");
    map_columns({});
    next_wizard([&](TCSVImport_Form& form) {
        add(form, {"FirstName"});
        form.Press_Import();
    });
    scripted_short_forms().push_answer(ShortFormAnswer{});
    plat::scripted_common_dialogs().push_path(target);
    Import_CSV_Addresses(0, long_line);
    EXPECT_EQ(closed_with, plat::ID_OK);
    EXPECT_EQ(boxes(), (std::vector<std::string>{long_line + "|Improper file format"}));
    EXPECT_FALSE(std::filesystem::exists(target));

    // The source goes away between the mapping and the import.
    plat::scripted_message_boxes().reset();
    const std::string gone = dir.write("Gone.csv", "Anna,Clark\r\n");
    map_columns({});
    next_wizard([&](TCSVImport_Form& form) {
        // The source is deleted inside the wizard, after mapping has read it but before the import
        // opens it.
        std::filesystem::remove(gone);
        add(form, {"FirstName"});
        form.Press_Import();
    });
    scripted_short_forms().push_answer(ShortFormAnswer{});
    plat::scripted_common_dialogs().push_path(target);
    Import_CSV_Addresses(0, gone);
    EXPECT_EQ(closed_with, plat::ID_OK);
    EXPECT_EQ(boxes(), (std::vector<std::string>{gone + "|Error opening file"}));
    EXPECT_FALSE(std::filesystem::exists(target));
    // After the failure no input file is left open.
    EXPECT_EQ(state().input, nullptr);
}

TEST_F(TableImportTest, UsedListIsEditedAsTheButtonsSay)
{
    // The mapping is set directly, without the mapping form. All Fields lists it in this order, so
    // index 2 is FirstName and index 4 is City.
    csv_fields_state().Field_Mapping = {{"<line break>", 0}, {"<comma>", 0}, {"FirstName", 0}, {"LastName", 1},
                                        {"City", 2}};
    TCSVImport_Form form(0, TableImportMode::CSV_Addresses, "x.csv");
    form.Fill_All_Fields();
    FieldList& all = form.All_Fields();
    FieldList& used = form.Used_Fields();

    // Several selected fields go in, in list order; the last one is then the only one selected.
    all.Click(2);
    all.Ctrl_Click(4);
    form.Press_Add();
    EXPECT_EQ(used.items, (Items{"FirstName", "City"}));
    EXPECT_EQ(used.selected, (std::vector<bool>{false, true}));
    // After the current item, and a second time.
    used.Click(0);
    all.Click(2);
    form.Press_Add();
    // The new item goes in after the current item 0, so FirstName appears twice.
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName", "City"}));
    all.Click(0);
    form.Press_Add();
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName", "<line break>", "City"}));

    used.Click(0);
    used.Ctrl_Click(3);
    form.Press_Up();  // the first item is selected: nothing moves
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName", "<line break>", "City"}));
    form.Press_Down();  // the last item is selected: nothing moves
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName", "<line break>", "City"}));
    used.Click(2);
    used.Ctrl_Click(3);
    // The block at positions 2 and 3 moves up one and the item above drops below it, giving [F,
    // LB, City, F]. The selection moves with the block.
    form.Press_Up();
    EXPECT_EQ(used.items, (Items{"FirstName", "<line break>", "City", "FirstName"}));
    EXPECT_EQ(used.selected, (std::vector<bool>{false, true, true, false}));
    // Down undoes the move, and the selection follows the block back to positions 2 and 3.
    form.Press_Down();
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName", "<line break>", "City"}));
    // At step 0, Back removes the selected used fields, here <line break> and City.
    form.Press_Back();
    EXPECT_EQ(used.items, (Items{"FirstName", "FirstName"}));
    // Clears every selection in All Fields.
    all.selected.assign(all.items.size(), false);
    form.Press_Add();  // nothing selected: nothing added
    EXPECT_EQ(used.Count(), 2);
}

TEST_F(TableImportTest, ClickingAColumnShowsItsSample)
{
    const std::string source = dir.write("Sample.csv", "Anna,\"Clark, Jr.\",Boston\nBob,Stone,Salem\n");
    map_columns({{R::City, 2}});
    std::vector<std::string> shown;
    next_wizard([&](TCSVImport_Form& form) {
        // All Fields holds <line break>, <comma>, FirstName, LastName and City. Clicking index 3
        // shows "Clark, Jr.", index 4 shows "Boston", a separator shows "", and index 2 shows
        // "Anna", each taken from the first line.
        for (int i : {3, 4, 0, 2})
            form.Click_All_Fields(i), shown.push_back(form.Status_Panel(0));
        // Close without importing still leaves ID_OK as the result.
        form.Press_Close();
    });
    Import_CSV_Addresses(0, source);
    EXPECT_EQ(shown, (std::vector<std::string>{"Clark, Jr.", "Boston", "", "Anna"}));
    EXPECT_EQ(closed_with, plat::ID_OK);
}

// Three records. Bob is deleted, Anna's memo holds a CR LF, and Dr. Cy carries title words.
DbfBuilder people()
{
    DbfBuilder b;
    b.field("FIRST", 'C', 12).field("LAST", 'C', 12).field("STREET", 'C', 20).field("NOTES", 'M', 10);
    b.record({"Anna", "Clark", "12 Elm Street", "Gate code 4\r\nRing twice"});
    b.record({"Bob", "Stone", "1 Main St", ""}, true);
    b.record({"Dr. Cy", "Young MD", "2 Oak Rd", ""});
    return b;
}

TEST_F(TableImportTest, DbaseAddressesThroughTheSteps)
{
    const std::string source = write_table(people(), "People");
    const std::string target = dir.file("People.glo");
    next_wizard([&](TCSVImport_Form& form) {
        EXPECT_EQ(form.All_Fields().items, (Items{"<line break>", "<comma>", "FIRST", "LAST", "STREET", "NOTES"}));
        EXPECT_EQ(form.Note_Text(), "Select fields to be used in addresses. Then press Import.\n"
                                    "Available fields are on the left,  used fields on the right.");
        // The address mode shows hint 2008, and the glossary mode shows 2009 (see the glossary
        // test below).
        EXPECT_EQ(form.Status_Hint_Id(), 2008u);
        add(form, {"FIRST", "LAST", "<line break>", "STREET", "<line break>", "NOTES"});
        form.Press_Import();
        EXPECT_EQ(form.Step(), 1);
        EXPECT_EQ(form.Note_Colour(), kStepPurple);
        EXPECT_FALSE(form.Used_Fields().multi_select);
        EXPECT_EQ(form.Note_Text(), "Double-click on the First Name in the Used fields list. \nTo cancel, click on Back.");
        form.Press_Add();  // does nothing in the steps
        // Up does nothing during the steps either: all six used fields stay.
        form.Press_Up();
        EXPECT_EQ(form.Used_Fields().Count(), 6);
        // Fields are double-clicked by their position in the used list.
        form.Double_Click_Used(used_index(form, "FIRST"));
        EXPECT_EQ(form.Step(), 2);
        EXPECT_EQ(form.Note_Colour(), kStepTeal);
        EXPECT_EQ(form.Status_Panel(0), "First Name: FIRST");
        EXPECT_EQ(form.Status_Panel(1), "Last Name: ");
        form.Press_Import();  // nothing yet
        EXPECT_EQ(form.Step(), 2);
        form.Double_Click_Used(used_index(form, "LAST"));
        EXPECT_EQ(form.Step(), 3);
        EXPECT_EQ(form.Note_Colour(), kStepMaroon);
        EXPECT_EQ(form.Note_Text(), "Press Import again to start importing.");
        EXPECT_EQ(form.Status_Panel(1), "Last Name: LAST");
        form.Press_Import();
    });
    // First_Last with titles ignored turns "Dr. Cy" + "Young MD" into the key "cyyoung".
    scripted_short_forms().push_answer(ShortFormAnswer{C::First_Last, false, true});
    plat::scripted_common_dialogs().push_path(target);
    Import_DBF_Addresses(0, source);
    EXPECT_EQ(closed_with, plat::ID_OK);
    const LoadedGlossary got = Load_In_Core(target);
    EXPECT_EQ(got.words, Entries{});
    // The memo's CR LF becomes a pilcrow. Cy's empty memo leaves a final pilcrow before the
    // trailing space, and the deleted Bob is absent.
    EXPECT_EQ(got.phrases, (Entries{{"annaclark", "Anna Clark" + P + "12 Elm Street" + P + "Gate code 4" + P + "Ring twice "},
                                    {"cyyoung", "Dr. Cy Young MD" + P + "2 Oak Rd" + P + " "}}));
    EXPECT_TRUE(completed());
}

TEST_F(TableImportTest, DbaseGlossaryTakesAShortFieldAndAnExpansionField)
{
    DbfBuilder b;
    b.field("CODE", 'C', 8).field("TEXT", 'M', 10).field("NUM", 'N', 4);
    // "A-B c" becomes the key "a-bc": lower case, with the space gone and the hyphen kept.
    b.record({"A-B c", "line one\r\nline two", "1"});
    // A one-character code and, on the next record, an empty memo both keep a record out of the
    // glossary.
    b.record({"x", "too short a code", "2"});
    b.record({"em", "", "3"});
    // A bare CR and a bare LF in a memo each become a pilcrow.
    b.record({"\xC9t\xE9!", "summer\rfall\nwinter", "4"});
    b.record({"gone", "deleted", "5"}, true);
    const std::string source = write_table(b, "Codes");
    const std::string target = dir.file("Codes.glo");
    next_wizard([&](TCSVImport_Form& form) {
        EXPECT_EQ(form.Note_Text(), "Select fields to be used in glossary. Then press Import.\n"
                                    "Available fields are on the left,  used fields on the right.");
        EXPECT_EQ(form.Status_Hint_Id(), 2009u);
        add(form, {"CODE", "TEXT"});
        form.Press_Import();
        EXPECT_EQ(form.Note_Text(), "Double-click on the Short Form in the Used fields list.\nTo cancel, click on Back.");
        // In glossary mode a single double-click picks the short form and goes straight to step 3,
        // with the other used field as the expansion.
        form.Double_Click_Used(0);
        EXPECT_EQ(form.Step(), 3);
        EXPECT_EQ(form.Status_Panel(0), "Short: CODE");
        EXPECT_EQ(form.Status_Panel(1), "Expansion: TEXT");
        form.Press_Import();
    });
    plat::scripted_common_dialogs().push_path(target);
    Import_DBF_Glossary(0, source);
    EXPECT_EQ(closed_with, plat::ID_OK);
    // Glossary imports never ask for a short form.
    EXPECT_TRUE(scripted_short_forms().calls().empty());
    const LoadedGlossary got = Load_In_Core(target);
    EXPECT_EQ(got.phrases, (Entries{{"a-bc", "line one" + P + "line two"}, {"ete", "summer" + P + "fall" + P + "winter"}}));
    // The written file's header names the glossary after the table, Codes.
    EXPECT_NE(read_file(target).find("[Glossary Codes   5   6]"), std::string::npos);
}

// The records a table import's rules leave out are counted in its completion message, one line per reason.
TEST_F(TableImportTest, TheCompletionCountsTheRecordsLeftOut)
{
    using Records = std::vector<std::pair<std::string, std::string>>;
    // The two good records are in every case and must always be written.
    const Records good = {{"ab", "alpha beta"}, {"cd", "charlie delta"}};
    const struct {
        const char* name;
        Records records;
        std::string note;
    } cases[] = {
        {"an empty key and a one-character key", {{"", "empty key"}, good[0], {"x", "one character"}, good[1]},
         "\r\n\r\n2 entries were written, 2 records were left out:\r\n1 record: the short form is empty\r\n"
         "1 record: the short form is one character long"},
        {"short expansions", {good[0], {"ef", ""}, {"gh", "g"}, {"ij", ""}, good[1]},
         "\r\n\r\n2 entries were written, 3 records were left out:\r\n2 records: the expansion is empty\r\n"
         "1 record: the expansion is one character long"},
        {"nothing left out", good, ""},
    };
    // Each case rewrites Codes.dbf and Codes.glo.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbfBuilder b;
        b.field("CODE", 'C', 8).field("TEXT", 'C', 20);
        for (const auto& [code, text] : c.records)
            b.record({code, text});
        const std::string source = write_table(b, "Codes");
        const std::string target = dir.file("Codes.glo");
        next_wizard([&](TCSVImport_Form& form) {
            add(form, {"CODE", "TEXT"});
            form.Press_Import();
            form.Double_Click_Used(0);
            form.Press_Import();
        });
        plat::scripted_common_dialogs().push_path(target);
        // Counting the boxes before the import checks that exactly one box, the completion, is
        // added.
        const std::size_t before = boxes().size();
        Import_DBF_Glossary(0, source);
        ASSERT_EQ(boxes().size(), before + 1);
        const std::string done = boxes().back();
        EXPECT_EQ(done.rfind("Importer|Conversion of the glossary is completed.", 0), 0U) << done;
        // The text after the target path is the note on records left out, and it is empty when
        // nothing was left out.
        EXPECT_EQ(done.substr(done.find(target) + target.size()), c.note);
        EXPECT_EQ(Load_In_Core(target).phrases, (Entries{{"ab", "alpha beta"}, {"cd", "charlie delta"}}));
    }
}

TEST_F(TableImportTest, AChosenFieldTheTableLacksKeepsTheWizardOpen)
{
    DbfBuilder b;
    b.field("CODE", 'C', 8).field("TEXT", 'C', 30);
    b.record({"gm", "good morning"});
    const std::string source = write_table(b, "Codes");
    const std::string target = dir.file("Codes.glo");
    std::vector<std::string> seen;
    next_wizard([&](TCSVImport_Form& form) {
        add(form, {"<line break>", "TEXT"});
        form.Press_Import();
        form.Double_Click_Used(0);  // "<line break>" as the short form: no such field
        form.Press_Import();
        // The import is refused with a box, and the wizard stays open with modal result 0.
        EXPECT_EQ(form.Modal_Result(), 0);
        seen = boxes();
        // Corrected, the same wizard imports.
        form.Press_Back();
        EXPECT_EQ(form.Step(), 0);
        // Selecting the first used item, <line break>, and pressing Back removes it, leaving TEXT.
        form.Used_Fields().Click(0);
        form.Press_Back();
        add(form, {"CODE"});
        EXPECT_EQ(form.Used_Fields().items, (Items{"TEXT", "CODE"}));
        form.Press_Import();
        // CODE was added after TEXT, so it is at index 1.
        form.Double_Click_Used(1);
        form.Press_Import();
    });
    plat::scripted_common_dialogs().push_path(target);
    // Two save paths are queued because the script presses Import at step 3 twice.
    plat::scripted_common_dialogs().push_path(target);
    Import_DBF_Glossary(0, source);
    EXPECT_EQ(seen, (std::vector<std::string>{"Importer|The table " + source + " has no field \"<line break>\"."}));
    EXPECT_EQ(closed_with, plat::ID_OK);
    EXPECT_EQ(Load_In_Core(target).phrases, (Entries{{"gm", "good morning"}}));

    // A single used field leaves the expansion field unnamed.
    plat::scripted_message_boxes().reset();
    std::filesystem::remove(target);
    next_wizard([&](TCSVImport_Form& form) {
        add(form, {"CODE"});
        form.Press_Import();
        form.Double_Click_Used(0);
        form.Press_Import();
    });
    plat::scripted_common_dialogs().push_path(target);
    Import_DBF_Glossary(0, source);
    // With only CODE used, the expansion field has no name. The refusal leaves modal result 0 and
    // no file is written.
    EXPECT_EQ(closed_with, 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Importer|The table " + source + " has no field \"\"."}));
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(TableImportTest, BackLeavesTheStepsAndCancelledDialogsStillClose)
{
    const std::string source = write_table(people(), "People");
    next_wizard([&](TCSVImport_Form& form) {
        add(form, {"FIRST", "LAST"});
        form.Press_Import();
        form.Double_Click_Used(0);
        EXPECT_EQ(form.Step(), 2);
        form.Press_Back();
        EXPECT_EQ(form.Step(), 0);
        EXPECT_EQ(form.Note_Colour(), kStepBlack);
        // Back clears the first chosen field as well as the step.
        EXPECT_EQ(form.First_Chosen_Field(), "");
        EXPECT_TRUE(form.Used_Fields().multi_select);
        EXPECT_EQ(form.Used_Fields().Count(), 2);  // Back cancelled the step, not a field
        form.Press_Import();
        EXPECT_EQ(form.Step(), 1);
        EXPECT_EQ(form.Status_Panel(0), "First Name: ");
        EXPECT_EQ(form.Status_Panel(1), "Last Name: ");
        form.Double_Click_Used(0);
        form.Double_Click_Used(1);
        form.Press_Import();
    });
    // std::nullopt answers the short-form dialog as cancelled. The wizard still ended with ID_OK,
    // and no save dialog is asked for.
    scripted_short_forms().push_answer(std::nullopt);
    Import_DBF_Addresses(0, source);
    EXPECT_EQ(closed_with, plat::ID_OK);
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());

    next_wizard([&](TCSVImport_Form& form) {
        add(form, {"FIRST", "LAST"});
        form.Press_Import();
        form.Double_Click_Used(0);
        form.Double_Click_Used(1);
        form.Press_Import();
    });
    scripted_short_forms().push_answer(ShortFormAnswer{});
    // Cancelling the save dialog ends the import quietly: no box and no file.
    plat::scripted_common_dialogs().push_cancel();
    Import_DBF_Addresses(0, source);
    EXPECT_EQ(closed_with, plat::ID_OK);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("People.glo")));
}

TEST_F(TableImportTest, BadTablesAreRefusedBeforeTheWizard)
{
    DbfBuilder b = people();
    const std::string whole = b.table();
    // The last 30 bytes are cut off, so the header promises more records than the file holds.
    const std::string cut = dir.write("Cut.dbf", whole.substr(0, whole.size() - 30));
    // A text file named .dbf is refused by its content, not its extension.
    const std::string text = dir.write("Text.dbf", "Name,Street\r\nAnna,Elm Street\r\n");
    Import_DBF_Addresses(0, cut);
    Import_DBF_Glossary(0, text);
    // An empty path is dropped without a box: only two boxes are expected.
    Import_DBF_Glossary(0, "");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Importer|" + cut + " is cut short: it holds fewer records than its header says.",
                           "Importer|" + text + " is not a dBASE table."}));
    EXPECT_EQ(closed_with, -1);  // no wizard was shown
}

TEST_F(TableImportTest, HintPausesAreLongWhileTheWizardIsOpen)
{
    // The pauses set before the import must come back after it.
    plat::set_hint_pauses({300, 2000});
    const std::string source = write_table(people(), "People");
    plat::HintPauses during;
    next_wizard([&](TCSVImport_Form&) { during = plat::hint_pauses(); });
    Import_DBF_Addresses(0, source);
    // While the wizard is open, the pauses are 1000 ms and 5000 ms, whatever they were before.
    EXPECT_EQ(during.pause_ms, 1000);
    EXPECT_EQ(during.hide_pause_ms, 5000);
    EXPECT_EQ(plat::hint_pauses().pause_ms, 300);
    EXPECT_EQ(plat::hint_pauses().hide_pause_ms, 2000);
}

TEST_F(TableImportTest, LayoutSharesTheWidthAndKeepsTheMinimum)
{
    const ImportFormMetrics m;
    // With the default metrics: list_height = 2 * 52 + 24 = 128, and width = 2 * 112 + 32 + 74 =
    // 330, since 75 * 3 / 2 truncates to 112.
    const ImportFormMinSize min = Compute_Min_Size(m);
    EXPECT_EQ(min.list_height, 2 * 52 + 24);
    EXPECT_EQ(min.width, 2 * (75 * 3 / 2) + 32 + 2 * 37);
    EXPECT_EQ(min.height, 23 + m.list_top + min.list_height + 10 + 25 + 10 + 20);
    // Width 540 gives lists of 540 - 114 = 426, split 213 and 213. Width 541 gives 427, split 213
    // and 214. Width 300 is under the minimum, yet Arrange_Import_Form still splits 186 into 93
    // and 93. Height 100 clamps the list height up to 128.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{540, 380}, {541, 500}, {300, 100}}) {
        const ImportFormLayout l = Arrange_Import_Form(width, height, m, min.list_height);
        const int lists = width - 8 - 32 - 2 * 37;
        EXPECT_EQ(l.all_list.width, lists / 2);
        EXPECT_EQ(l.all_list.width + l.used_list.width, lists);
        EXPECT_LE(l.all_list.width, l.used_list.width);
        // The list height is what the height leaves below list_top after the gaps and buttons, but
        // never less than the minimum list height.
        EXPECT_EQ(l.all_list.height, std::max(height - m.list_top - 20 - 25 - 20, min.list_height));
        EXPECT_EQ(l.used_list.height, l.all_list.height);
        EXPECT_EQ(l.add.left, l.all_list.left + l.all_list.width + 8);
        // 37 is the distance from the Add column's left edge to the used list's, minus the 8-pixel
        // gap.
        EXPECT_EQ(l.used_list.left, l.add.left + 37 + 8);
        EXPECT_EQ(l.up.left, l.used_list.left + l.used_list.width + 8);
        EXPECT_EQ(l.back.top, l.add.top + 52 + 8);
        EXPECT_EQ(l.close.top, l.all_list.top + l.all_list.height + 10);
        // Import sits centred under the used list and Close under All Fields, within one pixel of
        // integer rounding.
        EXPECT_NEAR(l.import.left + l.import.width / 2, l.used_list.left + l.used_list.width / 2, 1);
        EXPECT_NEAR(l.close.left + l.close.width / 2, l.all_list.left + l.all_list.width / 2, 1);
        EXPECT_EQ(l.note.left + l.note.width, l.used_list.left + l.used_list.width);
        // The status panel is half the width: 541 gives 270.
        EXPECT_EQ(l.status_panel_width, width / 2);
    }
}

}  // namespace
}  // namespace qxtest
