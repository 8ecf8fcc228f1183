// Short forms from the first line of an address and from name fields, and the dialog that chooses the way.
#include "importer/kernel/build_short_form.h"
#include "importer/kernel/short_builders.h"
#include "importer/importer_fixture.h"

namespace qxtest {
namespace {

using namespace qx::imp;
using C = ShortFormChoice;

// The fixture adds nothing of its own to ImporterTest.
class ShortBuildersTest : public ImporterTest {};

// The six expected short forms follow the radio order: initials, first word, last word, first then
// last, last then first, and first character. Titles are not removed here, so "Dr. Anna Clark"
// gives "dac". A number is marked with "n" and its first digit, as in "n2js".
TEST_F(ShortBuildersTest, LineBuildersReadTheNameOnTheFirstLine)
{
    struct Case {
        std::string line;
        std::array<std::string, kShortFormChoices> shorts;  // in radio order
    };
    const std::vector<Case> cases = {
        {"Anna B. Clark", {"abc", "anna", "clark", "annaclark", "clarkanna", "a"}},
        {"A. Clark", {"ac", "a", "clark", "aclark", "clarka", "a"}},
        {"Anna Clark", {"ac", "anna", "clark", "annaclark", "clarkanna", "a"}},
        {"Anna Clark Jr.", {"acj", "anna", "clark", "annaclark", "clarkanna", "a"}},
        {"Anna", {"a", "anna", "anna", "annaanna", "annaanna", "a"}},
        {"Dr. Anna Clark", {"dac", "dr", "anna", "dranna", "annadr", "d"}},
        {"\xC9lise O'Hara-Lee, Esq.", {"eohe", "elise", "ohara-lee", "eliseohara-lee", "ohara-leeelise", "e"}},
        {"(Anna) Clark", {"ac", "anna", "clark", "annaclark", "clarkanna", "a"}},
        {"21 Jump Street", {"n2js", "21", "jump", "21jump", "jump21", "2"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < kShortFormChoices; ++i) {
            // Presetting "old" shows that each builder replaces the short form rather than
            // appending to it.
            std::string short_form = "old";
            Line_Builder_For(static_cast<C>(i))(c.line, short_form);
            EXPECT_EQ(short_form, c.shorts[static_cast<std::size_t>(i)]) << c.line << ", way " << i;
        }
    }
}

// A one-element list stands for a missing last name.
TEST_F(ShortBuildersTest, FieldBuildersReadTheFirstAndLastName)
{
    struct Case {
        std::vector<std::string> names;  // first, last
        std::array<std::string, kShortFormChoices> shorts;
    };
    const std::vector<Case> cases = {
        {{"Anna", "Clark"}, {"ac", "anna", "clark", "annaclark", "clarkanna", "a"}},
        {{"Anna Beth", "Clark"}, {"abc", "annabeth", "clark", "annabethclark", "clarkannabeth", "a"}},
        {{"\xC9lise", "O'Hara"}, {"eo", "elise", "ohara", "eliseohara", "oharaelise", "e"}},
        // Missing or invalid initials add nothing; the word entry falls back to the last name, then to "a".
        {{"(Anna", "Clark"}, {"c", "anna", "clark", "annaclark", "clarkanna", "c"}},
        {{"Anna ", ""}, {"a", "anna", "", "anna", "anna", "a"}},
        {{"", ""}, {"", "", "", "", "", "a"}},
        {{"!"}, {"", "", "", "", "", "a"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < kShortFormChoices; ++i) {
            std::string short_form = "old";
            Field_Builder_For(static_cast<C>(i))(c.names, short_form);
            EXPECT_EQ(short_form, c.shorts[static_cast<std::size_t>(i)])
                << Name_Field(c.names, 0) << "/" << Name_Field(c.names, 1) << ", way " << i;
        }
    }
}

// 50 + 1 + 50 characters would pass the cap. First-then-last keeps all 50 f's and the first 13
// l's, which makes 63.
TEST_F(ShortBuildersTest, ShortFormsStopAtSixtyThreeCharacters)
{
    const std::string first(50, 'f');
    const std::string last(50, 'l');
    for (int i = 0; i < kShortFormChoices; ++i) {
        std::string from_line;
        Line_Builder_For(static_cast<C>(i))(first + " " + last, from_line);
        std::string from_fields;
        Field_Builder_For(static_cast<C>(i))({first, last}, from_fields);
        EXPECT_LE(from_line.size(), 63u) << i;
        EXPECT_LE(from_fields.size(), 63u) << i;
    }
    std::string combined;
    Field_Short_By_First_Last({first, last}, combined);
    EXPECT_EQ(combined, first + std::string(13, 'l'));
}

// A title is removed only when it is followed by a blank, a dot or the text's end, and the match
// is case-sensitive: "mr." stays and "Mrs.Smith" stays. A blank after the title goes with it, but
// a blank before a trailing title remains. The empty entry in the list removes nothing.
TEST_F(ShortBuildersTest, TitlesAreRemovedOnlyBeforeABlankOrADot)
{
    const std::vector<std::string> titles = {"Mr.", "Dr.", "Mrs.", "Ms.", "MD", "M.D.", ""};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Dr. Anna Clark", "Anna Clark"},
        {"Anna Clark MD", "Anna Clark "},
        {"Mrs.Smith", "Mrs.Smith"},
        {"Anna Clark, M.D.", "Anna Clark, "},
        {"Mr. and Mrs. Clark", "and Clark"},
        {"Dr.. Who", " Who"},
        {"mr. clark", "mr. clark"},
    };
    for (const auto& [text, expected] : cases) {
        std::string got = text;
        Remove_Titles(got, titles);
        EXPECT_EQ(got, expected) << text;
    }
}

// Initials is checked by default. FormShow fills the example address, and each radio click
// recomputes the example short form from it.
TEST_F(ShortBuildersTest, DialogShowsTheExampleAndShiftsItsPanels)
{
    TBuildShort_Form form;
    EXPECT_EQ(form.First_Checked(), C::Initials);
    form.FormShow();
    EXPECT_EQ(form.Address_Text(), "Anna B. Clark");
    const std::vector<std::string> examples = {"abc", "anna", "clark", "annaclark", "clarkanna", "a"};
    for (int i = 0; i < kShortFormChoices; ++i) {
        form.Click_Radio(static_cast<C>(i));
        EXPECT_EQ(form.Short_Form_Text(), examples[static_cast<std::size_t>(i)]);
    }
    form.Set_Radio(C::Word_Entry, false);
    form.Update_Short_Example();
    // With no radio checked, Update_Short_Example leaves the previous text, "a", in place.
    EXPECT_EQ(form.Short_Form_Text(), "a");  // none checked: the text stays

    EXPECT_EQ(TBuildShort_Form::Hint(ShortFormControl::First_Last),
              "Use the first name followed by \nthe last name as short form.");
    EXPECT_EQ(TBuildShort_Form::Hint(ShortFormControl::Titles), "");
    EXPECT_EQ(TBuildShort_Form::Hint(ShortFormControl::Import), "Click on this to complete the import.");

    // Hiding the trailing check box moves the options panel down by the box's height and shortens
    // it by the same amount, while the example panel grows by that height. Showing the box again
    // restores both panels exactly.
    const FormRect example = form.Example_Panel();
    const FormRect options = form.Options_Panel();
    const int h = form.Trailing_Box().height;
    form.Set_Trailing_CheckBox_Visibility(false);
    EXPECT_EQ(form.Options_Panel(), (FormRect{options.left, options.top + h, options.width, options.height - h}));
    EXPECT_EQ(form.Example_Panel().height, example.height + h);
    form.Set_Trailing_CheckBox_Visibility(true);
    EXPECT_EQ(form.Options_Panel(), options);
    EXPECT_EQ(form.Example_Panel(), example);

    // Hiding the titles box moves the trailing box up into its place, and the panels shift as they
    // did before.
    const int title_top = form.Title_Box().top;
    form.Set_Titles_CheckBox_Visibility(false);
    EXPECT_EQ(form.Trailing_Box().top, title_top);
    EXPECT_EQ(form.Options_Panel().top, options.top + h);
    EXPECT_EQ(form.Example_Panel().height, example.height + h);
}

// Scripted answers are used in order. The nullopt answer stands for a cancelled dialog, which
// makes Choose_Field_Short_Form return nothing.
TEST_F(ShortBuildersTest, FieldChoiceComesFromTheDialogWithoutTheLineBreakBox)
{
    scripted_short_forms().reset();
    scripted_short_forms().push_answer(ShortFormAnswer{C::Last_First, true, true});
    scripted_short_forms().push_answer(ShortFormAnswer{C::Word_Entry, false, false});
    scripted_short_forms().push_answer(std::nullopt);

    auto chosen = Choose_Field_Short_Form(3);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->builder, &Field_Short_By_Last_First);
    EXPECT_TRUE(chosen->ignore_titles);
    EXPECT_FALSE(chosen->word_entry);
    chosen = Choose_Field_Short_Form(3);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->builder, &Field_Short_As_Word_Entry);
    EXPECT_TRUE(chosen->word_entry);
    EXPECT_FALSE(Choose_Field_Short_Form(3));
    ASSERT_EQ(scripted_short_forms().calls().size(), 3u);
    // The field choice shows the dialog with the trailing box hidden and the titles box visible.
    EXPECT_FALSE(scripted_short_forms().calls()[0].trailing_visible);
    EXPECT_TRUE(scripted_short_forms().calls()[0].titles_visible);
    scripted_short_forms().reset();
}

}  // namespace
}  // namespace qxtest
