// The Word AutoText dialog's plain part over a Word folder of templates written here, with scripted file answers.
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "importer/foreign_formats.h"
#include "importer/importer_fixture.h"
#include "importer/documents/word_import.h"
#include "importer/loaded_glossary.h"
#include "platform/files/files.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/settings/profile.h"
#include "support/dotx_builder.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;

// Every test gets a fresh installation whose Main_Ini and Data_Root lie in the temporary dir, plus
// an empty data/Word folder that the form finds as Word's folder.
class WordImportTest : public ImporterTest {
protected:
    WordImportTest()
    {
        // Scripted answers and recorded calls are global; clearing them first keeps an earlier
        // test's leftover answers from being used here.
        plat::scripted_common_dialogs().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
        // Word_Found is true only because this folder exists. The tests that need Word to be
        // missing instead set "Word Directory" in the ini to a path that does not exist.
        fs::create_directories(word_folder());
    }
    ~WordImportTest() override
    {
        plat::scripted_common_dialogs().reset();
        // The installation is reset again so the paths under this test's dir do not carry into the
        // next test.
        qx::reset_installation();
    }

    // The folder column of a row ends in '/', so expected rows append "/" to this path.
    std::string word_folder() const { return dir.file("data/Word"); }
    std::string target() const { return dir.file("out/AutoText.glo"); }

    // Writes one .dotx into the Word folder, holding the given doc parts as its AutoText entries.
    void template_file(const std::string& name, const std::vector<DocPartSpec>& parts) const
    {
        TemplateSpec spec;
        spec.parts = parts;
        ASSERT_TRUE(write_dotx(word_folder() + "/" + name, spec));
    }
    // Each dialog the form opens takes one queued answer, so a test queues the answer before the
    // click that opens the dialog.
    static void choose(const std::string& path)
    {
        plat::DialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        plat::scripted_common_dialogs().push_answer(answer);
    }
    // An answer left at its defaults stands for Cancel. After it the tests expect no file written
    // and no template added.
    static void cancel() { plat::scripted_common_dialogs().push_answer(plat::DialogAnswer{}); }

    // Each row becomes "name|entry count|folder", so one comparison checks what was listed, in
    // what order, and how many entries each template gave.
    static std::vector<std::string> rows(const TWordImport_Form& form)
    {
        std::vector<std::string> out;
        for (const TemplateRow& row : form.Rows())
            out.push_back(row.name + "|" + std::to_string(row.entries.size()) + "|" + row.folder);
        return out;
    }
};

// Two bold paragraphs under the name "Sig". Later tests check that the split into paragraphs and
// the bold both survive import.
const DocPartSpec kSig{"Sig", dotx_paragraph({{"Yours truly", true}}) + dotx_paragraph({{"Dr. Smith", true}})};

TEST_F(WordImportTest, TemplatesOfTheWordFolderAreListed)
{
    template_file("Normal.dotm", {kSig, {"addr", dotx_paragraph({{"12 Elm Street", false}})}});
    template_file("Letters.DOTX", {{"Dear", dotx_paragraph({{"Dear Sir", false}})}});
    fs::create_directories(word_folder() + "/Startup.dotx");  // a folder, not a template
    dir.write("data/Word/notes.txt", "not a template");
    const TWordImport_Form form;
    EXPECT_TRUE(form.Word_Found());
    EXPECT_EQ(rows(form), (std::vector<std::string>{"Letters.DOTX|1|" + word_folder() + "/",
                                                    "Normal.dotm|2|" + word_folder() + "/"}));
    EXPECT_EQ(TWordImport_Form::Import_Hint(), "Import AutoText entries of highlighted \ntemplates to create a glossary.");
    EXPECT_EQ(TWordImport_Form::Add_Template_Hint(),
              "Add another template to the list of templates \nfrom which AutoText entries can be imported.");
    // A healthy folder opens without any message box.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WordImportTest, ImportMakesFormattedEntriesOfTheSelectedTemplates)
{
    template_file("A.dotx", {{"Dear", dotx_paragraph({{"Dear Sir", false}})}});
    template_file("B.dotx", {kSig});
    state().Keep_Abbreviations = true;
    TWordImport_Form form;
    choose(target());
    fs::create_directories(dir.file("out"));
    // The selection holds row indexes: 1 is B.dotx, the second row, so A.dotx's "Dear" entry must
    // not appear in the glossary.
    EXPECT_TRUE(form.Import_Click({1}));
    EXPECT_EQ(form.Modal_Result(), plat::ID_OK);
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().kind, plat::DialogKind::save_file);
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.title, "Save Glossary As");
    // The title comes from the target; only the selected template's entries are there.
    const std::string written = plat::read_whole_file(target()).value_or("");
    // rfind with position 0 only matches at the very start, so this checks that the file opens
    // with the glossary header.
    EXPECT_EQ(written.rfind("[Glossary AutoText", 0), 0u);
    const LoadedGlossary loaded = Load_In_Core(target());
    ASSERT_TRUE(loaded.whole);
    ASSERT_EQ(loaded.phrases.size(), 1u);
    const Entry& sig = *loaded.phrases.begin();
    EXPECT_EQ(sig.first, "sig");
    // The display form is the plain text of the paragraphs, joined by one marker byte and enclosed
    // by two others.
    EXPECT_EQ(loaded.display_forms.at("sig"), "\xAB" "Yours truly\xB6" "Dr. Smith\xBB");
    // The entry's value is RTF. Reading it back shows that the second paragraph kept its bold run.
    const plat::RichText rich = plat::read_rtf(sig.second);
    ASSERT_EQ(rich.paragraphs.size(), 2u);
    EXPECT_TRUE(rich.paragraphs[1].runs[0].format.bold);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Importer|Conversion of the glossary is completed.\r\nThe converted "
                                                 "glossary is the file:\r\n\r\n" + target()}));
}

// Cancel at the save dialog makes Import_Click return false, leaves no OK result and writes no
// file. An empty selection still writes a glossary, holding only its header.
TEST_F(WordImportTest, NoSelectionGivesTheTitleAloneAndCancelWritesNothing)
{
    template_file("A.dotx", {kSig});
    TWordImport_Form form;
    cancel();
    EXPECT_FALSE(form.Import_Click({0}));
    EXPECT_NE(form.Modal_Result(), plat::ID_OK);
    EXPECT_FALSE(fs::exists(target()));
    fs::create_directories(dir.file("out"));
    choose(target());
    EXPECT_TRUE(form.Import_Click({}));
    EXPECT_TRUE(Load_In_Core(target()).phrases.empty());
    EXPECT_NE(plat::read_whole_file(target()).value_or("").find("[Glossary AutoText"), std::string::npos);
}

// The damaged template is reported while the form is being built. Add_Template_Click then adds a
// readable template under its own folder, rejects the binary one with a box, skips a duplicate
// silently and does nothing on Cancel.
TEST_F(WordImportTest, AddedTemplatesJoinTheListAndUnreadableOnesAreReported)
{
    template_file("A.dotx", {kSig});
    TemplateSpec other;
    other.parts = {{"cc", dotx_paragraph({{"Copy to", false}})}};
    fs::create_directories(dir.file("elsewhere"));
    ASSERT_TRUE(write_dotx(dir.file("elsewhere/Other.dotx"), other));
    // These are the same leading bytes that Read_Template_Bytes reports as Binary_Template in the
    // template reader's tests, followed by 600 zero bytes.
    const std::string binary = dir.write("elsewhere/Old.dot", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(600, '\0'));
    // The package opens like a zip but stops short, so it is reported as damaged, not as binary.
    const std::string damaged = dir.write("data/Word/Broken.dotx", "PK\x03\x04 cut short");
    TWordImport_Form form;
    // The folder's damaged template is reported once, and not listed.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Word Import: |The template\r\n\r\n" + damaged +
                              "\r\n\r\ncannot be read: it is damaged or it is not a Word template.");
    choose(dir.file("elsewhere/Other.dotx"));
    form.Add_Template_Click();
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.title, "Select a Template to Import");
    choose(binary);
    form.Add_Template_Click();
    choose(dir.file("elsewhere/Other.dotx"));  // already listed
    form.Add_Template_Click();
    cancel();
    form.Add_Template_Click();
    EXPECT_EQ(rows(form), (std::vector<std::string>{"A.dotx|1|" + word_folder() + "/",
                                                    "Other.dotx|1|" + dir.file("elsewhere") + "/"}));
    ASSERT_EQ(boxes().size(), 2u);
    // The rejection for the binary template names its path and mentions .dotx.
    EXPECT_NE(boxes()[1].find(binary + "\r\n\r\ncannot be read: it is a Word 97-2003 template."), std::string::npos);
    EXPECT_NE(boxes()[1].find("(.dotx)"), std::string::npos);
    // Filling again keeps the added template and says nothing twice.
    form.Fill_List();
    EXPECT_EQ(form.Rows().size(), 2u);
    EXPECT_EQ(boxes().size(), 2u);
}

// With "Word Directory" pointing at a missing path, the form lists nothing and shows one box
// saying Word may not be installed.
TEST_F(WordImportTest, WithoutAWordFolderTheListIsEmpty)
{
    plat::write_profile_string(dir.file("Quillex.ini"), "Directories", "Word Directory", dir.file("nowhere"));
    const TWordImport_Form form;
    EXPECT_FALSE(form.Word_Found());
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Word Import: |Word may not be installed."}));
}

TEST_F(WordImportTest, ShortFormsAreFoldedFilteredAndKeepSixtyThreeCharacters)
{
    // Short forms are lower case. The byte \xE9 folds to 'e', the space and '!' are dropped while
    // '-', '_' and digits stay, and 70 letters are cut to 63.
    EXPECT_EQ(Word_Short_Form("Sig"), "sig");
    EXPECT_EQ(Word_Short_Form("Caf\xE9 au-lait_2!"), "cafeau-lait_2");
    EXPECT_EQ(Word_Short_Form(std::string(70, 'A')), std::string(63, 'a'));
}

TEST_F(WordImportTest, AutoCorrectListsOfTheWordFolderGiveTheirEntries)
{
    // Keep: each pair is a phrase under its own short form; otherwise words and initials. No spelling test.
    dir.write("data/Word/b.acl", formats::Acl8().add("teh", "the").add("Sig", "Yours\r\nDr. Smith").bytes);
    dir.write("data/Word/a.ACL", formats::Acl16().add("asap", "as soon as possible").bytes);
    dir.write("data/Word/c.acl", "not a list");
    fs::create_directories(dir.file("out"));
    const struct {
        bool keep;
        std::set<Entry> words, phrases;
    } cases[] = {
        {true, {}, {{"asap", "as soon as possible"}, {"sig", "Yours\xB6" "Dr. Smith"}, {"teh", "the"}}},
        {false, {{"t", "the"}}, {{"asap", "as soon as possible"}, {"yds", "Yours\xB6" "Dr. Smith"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        // Boxes are cleared for each case, so the count checked below covers this run alone.
        plat::scripted_message_boxes().reset();
        state().Keep_Abbreviations = c.keep;
        state().Ignore_Spelling_Entries = true;  // not asked here
        const ConversionResult result = Import_Word_AutoCorrect(0, target());
        EXPECT_EQ(result.status, ConversionStatus::Written);
        const LoadedGlossary loaded = Load_In_Core(target());
        ASSERT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
        EXPECT_EQ(plat::read_whole_file(target()).value_or("").rfind("[Glossary AutoText", 0), 0u);
        // Each run, with Keep on or off, shows exactly one message box.
        EXPECT_EQ(boxes().size(), 1u);
        // Both runs leave Phrases_By_Short false.
        EXPECT_EQ(state().Phrases_By_Short, false);
    }
}

// Without a Word folder, AutoCorrect import shows two boxes in order, the missing-Word box and
// then the failure box, and creates no target file.
TEST_F(WordImportTest, AutoCorrectWithoutAWordFolderWritesNothing)
{
    plat::write_profile_string(dir.file("Quillex.ini"), "Directories", "Word Directory", dir.file("nowhere"));
    fs::create_directories(dir.file("out"));
    const ConversionResult result = Import_Word_AutoCorrect(0, target());
    EXPECT_FALSE(result.written());
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Word Import: |Word may not be installed.",
                                                 "Word Import: |Conversion of AutoCorrect failed."}));
}

}  // namespace
}  // namespace qxtest
