// The dialog "Import Outlook Addresses", its plain part over a tree of vCard folders written here, with scripted
// file and short-form answers.
#include "core/install/environment.h"
#include "importer/importer_fixture.h"
#include "importer/documents/outlook_import.h"
#include "importer/loaded_glossary.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;

// Builds one vCard 3.0 record whose lines each end in CRLF; the ADR line appears only when adr is
// non-empty, and extra goes just before END. For example, card("Lee;Ann;;;") gives four lines:
// BEGIN, VERSION, N:Lee;Ann;;; and END.
std::string card(const std::string& n, const std::string& adr = "", const std::string& extra = "")
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + n + "\r\n" + (adr.empty() ? "" : "ADR:" + adr + "\r\n") + extra +
           "END:VCARD\r\n";
}

class OutlookImportTest : public ImporterTest {
protected:
    // Every scripted answer queue and the installation are reset before the Contacts tree is
    // written, so each test starts with empty queues and paths inside its own temporary folder.
    OutlookImportTest()
    {
        plat::scripted_common_dialogs().reset();
        scripted_short_forms().reset();
        qx::reset_installation();
        qx::installation().Main_Ini = dir.file("Quillex.ini");
        qx::installation().Data_Root = dir.file("data");
        // Personal holds two cards, and the second is a group with no address. The folder list
        // counts both, giving Personal 2 entries, but an import makes no entry from the group
        // card.
        dir.write("data/Contacts/Personal/family.vcf",
                  card("Smith;John;Quincy;;", ";;1 Main St;Boston;;02100;") +
                      card("Family;;;;", "", "KIND:group\r\n"));
        dir.write("data/Contacts/Work/team.vcf", card("Lee;Ann;;;", ";;5 Hill Rd;York;;;"));
        // Mail holds no .vcf file, and ContactFoldersAreListed expects no row for it.
        dir.write("data/Contacts/Mail/inbox.eml", "From: someone");
        fs::create_directories(dir.file("out"));
    }
    ~OutlookImportTest() override
    {
        // The queues are reset again so that an answer one test left unused cannot reach the next
        // test.
        plat::scripted_common_dialogs().reset();
        scripted_short_forms().reset();
        qx::reset_installation();
    }

    std::string target() const { return dir.file("out/People.glo"); }
    // Queues one accepted answer carrying this path, which the next common file dialog the form
    // opens will consume.
    static void choose(const std::string& path)
    {
        plat::DialogAnswer answer;
        answer.ok = true;
        answer.path = path;
        plat::scripted_common_dialogs().push_answer(answer);
    }
};

TEST_F(OutlookImportTest, ContactFoldersAreListed)
{
    const TOutlookImport_Form form;
    EXPECT_TRUE(form.Outlook_Found());
    std::vector<std::string> rows;
    for (const ContactFolder& row : form.Rows())
        rows.push_back(row.name + "|" + std::to_string(row.entries) + "|" + row.path);
    // Rows come in the order Personal, then Work. The path column is empty for folders directly
    // under Contacts.
    EXPECT_EQ(rows, (std::vector<std::string>{"Personal|2|", "Work|1|"}));
    EXPECT_EQ(TOutlookImport_Form::Import_Hint(), "Import the address book to a glossary.");
    // A Contacts folder that is found produces no message box.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OutlookImportTest, SelectedFoldersBecomeAddressEntries)
{
    using C = ShortFormChoice;
    // Only the short-form choice and the second flag of the answer change between cases. With the
    // flag true, each expansion ends with a further ¶, as in "Boston, 02100¶".
    const struct {
        const char* name;
        ShortFormAnswer answer;
        std::set<Entry> words, phrases;
    } cases[] = {
        {"initials of three names, no final line break", {C::Initials, false, false}, {},
         {{"jsq", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100"}, {"al", "Ann Lee\xB6" "5 Hill Rd\xB6" "York"}}},
        {"last name, with the final line break", {C::Last_Name, true, false}, {},
         {{"smith", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100\xB6"},
          {"lee", "Ann Lee\xB6" "5 Hill Rd\xB6" "York\xB6"}}},
        {"word entries", {C::Word_Entry, false, false},
         {{"j", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100"}, {"a", "Ann Lee\xB6" "5 Hill Rd\xB6" "York"}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOutlookImport_Form form;
        choose(target());
        // Cleared per case so that calls() holds only the one short-form question asked by this
        // import.
        scripted_short_forms().reset();
        scripted_short_forms().push_answer(c.answer);
        plat::scripted_message_boxes().reset();
        // Row indexes 1 and 0 select both folders, so Smith and Lee both become entries whatever
        // the order of selection.
        EXPECT_TRUE(form.Import_Click({1, 0}));
        // The short-form dialog without its titles box; the group card adds nothing.
        ASSERT_EQ(scripted_short_forms().calls().size(), 1u);
        EXPECT_FALSE(scripted_short_forms().calls()[0].titles_visible);
        EXPECT_TRUE(scripted_short_forms().calls()[0].trailing_visible);
        const LoadedGlossary loaded = Load_In_Core(target());
        ASSERT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
        // The title section takes its name from the target file, here People.glo.
        EXPECT_EQ(plat::read_whole_file(target()).value_or("").rfind("[Glossary People", 0), 0u);
        EXPECT_EQ(boxes(), (std::vector<std::string>{"Importer|Conversion of the glossary is completed.\r\nThe "
                                                     "converted glossary is the file:\r\n\r\n" + target()}));
        // A finished import does not set the cancel result, which only Close gives.
        EXPECT_NE(form.Modal_Result(), plat::ID_CANCEL);
    }
}

TEST_F(OutlookImportTest, CancellingEitherQuestionWritesNothing)
{
    TOutlookImport_Form form;
    // A default DialogAnswer is not accepted. The click returns false before the short-form
    // question, so calls() stays empty.
    plat::scripted_common_dialogs().push_answer(plat::DialogAnswer{});
    EXPECT_FALSE(form.Import_Click({0}));
    EXPECT_TRUE(scripted_short_forms().calls().empty());
    choose(target());
    // The file question is answered this time, but the empty short-form answer cancels, so no
    // glossary is written.
    scripted_short_forms().push_answer(std::nullopt);
    EXPECT_FALSE(form.Import_Click({0}));
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(OutlookImportTest, WithoutAContactsFolderTheListIsEmpty)
{
    // The profile entry sends the form to a folder that does not exist in place of data/Contacts.
    plat::write_profile_string(dir.file("Quillex.ini"), "Directories", "Contacts Directory", dir.file("nowhere"));
    const TOutlookImport_Form form;
    EXPECT_FALSE(form.Outlook_Found());
    EXPECT_TRUE(form.Rows().empty());
    // Building the form alone shows this one box.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Outlook Import|Outlook may not be installed."}));
}

// The list is placed at left 8 and top 30 and is 16 pixels narrower and 72 pixels shorter than the
// window. For example, 560x300 gives 544x228. Below a window of 436x222 the list stays at 420x150.
TEST_F(OutlookImportTest, TheListFollowsTheSizeDownToItsLeast)
{
    const struct {
        int width, height;
        FormRect list;
        // The first two columns are fixed at 120 and 72 pixels, and the last two split the rest
        // with the odd pixel going last. For example, 785-192=593 splits as 296 and 297.
        std::array<int, 4> columns;
    } cases[] = {
        {560, 300, {8, 30, 544, 228}, {120, 72, 176, 176}},
        {801, 500, {8, 30, 785, 428}, {120, 72, 296, 297}},
        {200, 100, {8, 30, 420, 150}, {120, 72, 114, 114}},
    };
    for (const auto& c : cases) {
        const OutlookLayout layout = TOutlookImport_Form::Layout_For(c.width, c.height);
        EXPECT_EQ(layout.list, c.list) << c.width;
        EXPECT_EQ(layout.columns, c.columns) << c.width;
        // The Import button sits 8 pixels below the list, so the first case puts it at
        // 30+228+8=266.
        EXPECT_EQ(layout.import_button.top, c.list.top + c.list.height + 8);
    }
}

}  // namespace
}  // namespace qxtest
