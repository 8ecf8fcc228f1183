// CSV lines split into fields, the CSV test of address files, and the field mappings of a CSV address file.
#include "importer/tables/csv_fields.h"
#include "importer/importer_fixture.h"

namespace qxtest {
namespace {

using namespace qx::imp;
using R = MappingRole;

// Fixture for the CSV field tests. The confirmed mapping and the queue of scripted mapping forms
// are shared globals, so each test clears both when it starts and when it ends, and no mapping or
// leftover script can leak from one test into the next.
class CsvFieldsTest : public ImporterTest {
protected:
    CsvFieldsTest()
    {
        reset_csv_fields_state();
        scripted_csv_fields().reset();
    }
    ~CsvFieldsTest() override
    {
        reset_csv_fields_state();
        scripted_csv_fields().reset();
    }

    // Flattens the confirmed mapping into "name=index" strings in their stored order, so a whole
    // mapping compares as one vector. For example, a record named LastName at column 1 gives
    // "LastName=1".
    static std::vector<std::string> mapping_names()
    {
        std::vector<std::string> names;
        for (const auto& record : csv_fields_state().Field_Mapping)
            names.push_back(record.name + "=" + std::to_string(record.field_index));
        return names;
    }
};

TEST_F(CsvFieldsTest, FieldsAreSplitAtCommasOutsideQuotes)
{
    struct Case {
        std::string line;
        std::vector<std::string> fields;  // every field, then one past the last is ""
    };
    // The cases cover a quoted comma, doubled quotes that stand for one quote, an empty middle
    // field, a line that is a single comma (two empty fields), an empty quoted field, a quote
    // never closed (the rest of the line becomes the field) and an empty line with no fields at
    // all.
    const std::vector<Case> cases = {
        {"Anna,\"Clark, Jr.\",Boston", {"Anna", "Clark, Jr.", "Boston"}},
        {"\"He said \"\"hi\"\"\",x", {"He said \"hi\"", "x"}},
        {"a,\"b\"\"\"\"c\",d", {"a", "b\"c", "d"}},
        {"a,,c", {"a", "", "c"}},
        {",", {"", ""}},
        {"\"\",last", {"", "last"}},
        {"x,\"open, never closed", {"x", "open, never closed"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSV_Field_Count(c.line), static_cast<int>(c.fields.size())) << c.line;
        // The loop runs one index past the last field (i <= size), so each case also checks that
        // asking beyond the end gives "". For "a,,c", index 3 gives "".
        for (std::size_t i = 0; i <= c.fields.size(); ++i)
            EXPECT_EQ(CSV_Field(c.line, static_cast<int>(i)), i < c.fields.size() ? c.fields[i] : "")
                << c.line << " field " << i;
    }
    // A negative index gives "" instead of a field.
    EXPECT_EQ(CSV_Field("a,b", -1), "");
}

TEST_F(CsvFieldsTest, AnAddressFileIsCsvWhenItsFirstLineIsDenseInCommas)
{
    // Both sample lines hold exactly two commas. Because the 60-character line is expected not to
    // be CSV and the 30-character line is, the test depends on how dense the commas are in the
    // first line, not on whether there are any.
    const std::string sixty = "Anna Clark" + std::string(20, ' ') + "," + std::string(22, ' ') + ",Boston";
    const std::string thirty = "Anna Clark,12 Elm Street,Bostn";
    ASSERT_EQ(sixty.size(), 60u);
    ASSERT_EQ(thirty.size(), 30u);
    // The comma in the long second line must not count: only the first line is judged, and it has
    // no comma.
    const std::string prose = "No commas in this line at all\r\n" + std::string(200, 'x') + ",\r\n";
    const std::vector<std::pair<std::string, bool>> cases = {
        {sixty + "\r\nnext,line\r\n", false},
        {thirty + "\r\n", true},
        {thirty, true},
        {prose, false},
        {"a,b\n" + std::string(200, 'x') + "\n", true},
        {"a,b\r" + std::string(200, 'x') + "\r", true},
        {"", false},
    };
    for (const auto& [content, csv] : cases) {
        const std::string source = dir.write("Addresses.txt", content);
        EXPECT_EQ(Is_CSV_Address_File(source), csv) << content.substr(0, 40);
    }
    // A missing file is simply not CSV. It raises no message box and leaves no input file open.
    EXPECT_FALSE(Is_CSV_Address_File(dir.file("missing.txt")));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(state().input, nullptr);

    // A single line of 32001 commas is refused even though it is all commas, and the refusal puts
    // up an "Improper file format" box naming the file.
    const std::string huge = dir.write("Huge.txt", std::string(32001, ','));
    EXPECT_FALSE(Is_CSV_Address_File(huge));
    EXPECT_EQ(boxes(), (std::vector<std::string>{huge + "|Improper file format"}));
}

TEST_F(CsvFieldsTest, TheFirstLineOffersTheColumnsInEveryBox)
{
    // The first line gives the samples. Its empty third column is offered under the 1-based
    // placeholder "Field#3", so every column has a text to pick.
    const std::string source = dir.write("People.csv", "Anna,\"Clark, Jr.\",,12 Elm St,Boston\nBob,Stone,,1 Main St,Salem\n");
    TCSVFields_Form form(0, source);
    ASSERT_TRUE(form.Fill_Mapping_Combos());
    EXPECT_EQ(form.Items(), (std::vector<std::string>{"Anna", "Clark, Jr.", "Field#3", "12 Elm St", "Boston"}));
    const std::vector<std::string> shown = {"Anna", "Clark, Jr.", "Field#3", "12 Elm St", "Boston", "", "", ""};
    // The first five roles take columns 0 to 4 in order. The three roles left over show empty text
    // with item_index -1.
    for (int k = 0; k < kMappingRoles; ++k) {
        EXPECT_EQ(form.Box(static_cast<R>(k)).text, shown[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(form.Box(static_cast<R>(k)).item_index, k < 5 ? k : -1) << k;
    }
    form.OK_buttonClick();
    EXPECT_EQ(form.Modal_Result(), plat::ID_OK);
    // The two separators always come first at column 0. After them, only roles bound to a column
    // appear, here in column order.
    EXPECT_EQ(mapping_names(), (std::vector<std::string>{"<line break>=0", "<comma>=0", "FirstName=0", "LastName=1",
                                                         "Company=2", "Street=3", "City=4"}));
}

TEST_F(CsvFieldsTest, ColumnsWithTheSameSampleKeepTheirOwnRoles)
{
    // The first two columns hold the same sample, and the quoted "O""Brien" decodes to a single
    // embedded quote.
    const std::string source = dir.write("Same.csv", "Smith,Smith,Boston,\"O\"\"Brien\"\r\n");
    TCSVFields_Form form(0, source);
    ASSERT_TRUE(form.Fill_Mapping_Combos());
    EXPECT_EQ(form.Items()[3], "O\"Brien");
    form.Choose_Item(R::Company, 3);
    form.Choose_Item(R::City, 2);
    form.Type_Text(R::Street, "Boston");  // a typed text chooses the first equal item
    EXPECT_EQ(form.Box(R::Street).item_index, 2);
    form.OK_buttonClick();
    // City chose column 2 before the typed Street text took the same column, and only Street=2
    // survives. The list again runs in column order, with Street=2 before Company=3.
    EXPECT_EQ(mapping_names(), (std::vector<std::string>{"<line break>=0", "<comma>=0", "FirstName=0", "LastName=1",
                                                         "Street=2", "Company=3"}));
}

TEST_F(CsvFieldsTest, BothNamesMustBeChosenFromTheColumns)
{
    const std::string source = dir.write("People.csv", "Anna,Clark\r\n");
    TCSVFields_Form form(0, source);
    ASSERT_TRUE(form.Fill_Mapping_Combos());
    // "Surname" matches no column, so Last Name has no column. OK is refused with a box, the modal
    // result stays 0 and no mapping is stored.
    form.Type_Text(R::Last_Name, "Surname");
    form.OK_buttonClick();
    EXPECT_EQ(form.Modal_Result(), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Mapping CSV Fields|Please define at least First Name and Last Name."}));
    EXPECT_TRUE(csv_fields_state().Field_Mapping.empty());

    // An empty file still fills its boxes, with no items, and OK is refused in the same way.
    TCSVFields_Form empty(0, dir.write("Empty.csv", ""));
    ASSERT_TRUE(empty.Fill_Mapping_Combos());
    EXPECT_TRUE(empty.Items().empty());
    empty.Type_Text(R::First_Name, "");
    empty.OK_buttonClick();
    EXPECT_EQ(empty.Modal_Result(), 0);
}

TEST_F(CsvFieldsTest, MappingIsConfirmedOnlyByOk)
{
    const std::string source = dir.write("People.csv", "Anna,Clark,Boston\r\n");
    // Scripts run one per showing of the form, in the order pushed. The first confirms with OK.
    // The second changes a box and then closes without OK.
    scripted_csv_fields().push_script([](TCSVFields_Form& form) { form.OK_buttonClick(); });
    scripted_csv_fields().push_script([](TCSVFields_Form& form) {
        form.Choose_Item(R::First_Name, 2);
        form.Close();
    });
    EXPECT_TRUE(Map_CSV_Fields(0, source));
    const auto confirmed = csv_fields_state().Field_Mapping;
    // Five records: the two separators plus the three columns of the sample line.
    EXPECT_EQ(confirmed.size(), 5u);
    EXPECT_FALSE(Map_CSV_Fields(0, source));
    // Closing without OK leaves the previously confirmed mapping unchanged.
    EXPECT_EQ(csv_fields_state().Field_Mapping, confirmed);
    EXPECT_FALSE(Map_CSV_Fields(0, source));  // nothing queued: the window is closed
    // An empty path fails.
    EXPECT_FALSE(Map_CSV_Fields(0, ""));

    const std::string missing = dir.file("missing.csv");
    EXPECT_FALSE(Map_CSV_Fields(0, missing));
    // A missing file fails with a "Cannot open file" box naming it.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Importer|Cannot open file " + missing + "."}));
}

}  // namespace
}  // namespace qxtest
