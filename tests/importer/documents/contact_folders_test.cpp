// The address book as a tree of vCard folders, and what one contact gives to a glossary.
#include "importer/documents/contact_folders.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;

// Builds one vCard 3.0 record with CR LF line ends, for example card("Smith;John;;;") for a
// person. N is taken as given. The ADR line appears only when adr is not empty. Any extra lines,
// such as "KIND:group\r\n", go just before END:VCARD.
std::string card(const std::string& n, const std::string& adr = "", const std::string& extra = "")
{
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:" + n + "\r\n" + (adr.empty() ? "" : "ADR:" + adr + "\r\n") + extra +
           "END:VCARD\r\n";
}

// Fills a VCardContact field by field, so the address and short-form routines can be tested
// without parsing a card. Address fields left out stay empty.
VCardContact contact(std::string first, std::string middle, std::string last, std::string street = "",
                     std::string city = "", std::string postal = "")
{
    VCardContact c;
    c.first_name = std::move(first);
    c.middle_name = std::move(middle);
    c.last_name = std::move(last);
    c.street = std::move(street);
    c.city = std::move(city);
    c.postal_code = std::move(postal);
    return c;
}

class ContactFoldersTest : public ImporterTest {};

// The expected rows list folders depth first, each subfolder before its parent: Old, then
// Personal, then Work, then the root.
TEST_F(ContactFoldersTest, SubfoldersComeBeforeTheirFolder)
{
    const std::string root = dir.file("Contacts");
    dir.write("Contacts/Personal/family.vcf", card("Smith;John;;;") + card("Smith;Jane;;;"));
    dir.write("Contacts/Personal/Old/old.VCF", card("Gone;Long;;;"));
    dir.write("Contacts/Personal/Old/notes.txt", "not a card");
    dir.write("Contacts/Work/team.vcf", card("Team;;;;", "", "KIND:group\r\n") + card("Doe;Ann;;;"));
    dir.write("Contacts/Work/more.vcf", card("Roe;Rick;;;"));
    // An empty folder like this only shows that Contacts/Mail needs no card to exist; the .eml
    // written into it next is what the test relies on.
    fs::create_directories(root + "/Mail");  // no cards: not a contact folder
    dir.write("Contacts/Mail/inbox.eml", "From: someone");
    dir.write("Contacts/.hidden/secret.vcf", card("Hidden;Card;;;"));
    dir.write("Contacts/loose.vcf", card("Loose;Lou;;;"));
    fs::create_directory_symlink(root + "/Personal", root + "/Work/Link");  // reached twice: walked once

    std::vector<std::string> rows;
    for (const ContactFolder& f : Contact_Folders(root))
        rows.push_back(f.name + "|" + std::to_string(f.entries) + "|" + f.path + "|" + f.description);
    // Old counts old.VCF although its extension is upper case, and notes.txt adds nothing. Work's
    // 3 includes the group card, and the linked Personal adds nothing to it. Mail and .hidden give
    // no row. The root counts only loose.vcf. Only Old has a path, its parent followed by a
    // backslash.
    EXPECT_EQ(rows, (std::vector<std::string>{"Old|1|Personal\\|", "Personal|2||", "Work|3||", "Contacts|1||"}));
    // A root that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(Contact_Folders(dir.file("missing")).empty());
    // The contacts of a folder: its files in name order, group cards included.
    const auto contacts = Folder_Contacts(root + "/Work");
    // more.vcf sorts before team.vcf, so Roe comes first, then the group card, then Doe.
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[0].last_name, "Roe");
    EXPECT_TRUE(contacts[1].group);
}

// The expected texts join the name parts with single spaces and skip empty ones. Street, then
// "city, postal" follow, each after a pilcrow. The comma appears only when both city and postal
// code are present. A CR LF inside the street becomes a pilcrow. The final break is added only to
// a text that is not empty.
TEST_F(ContactFoldersTest, AddressTexts)
{
    const struct {
        const char* name;
        VCardContact contact;
        std::string without_break, with_break;
    } cases[] = {
        {"whole address", contact("John", "Quincy", "Smith", "1 Main St", "Boston", "02100"),
         "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100\xB6"},
        {"no postal code", contact("John", "", "Smith", "1 Main St", "Boston"),
         "John Smith\xB6" "1 Main St\xB6" "Boston", "John Smith\xB6" "1 Main St\xB6" "Boston\xB6"},
        {"only a first name", contact("John", "", ""), "John", "John\xB6"},
        {"no last name", contact("John", "Quincy", ""), "John Quincy", "John Quincy\xB6"},
        {"a street of two lines", contact("Ann", "", "Lee", "Flat 2\r\n5 Hill Rd", "York", "YO1"),
         "Ann Lee\xB6" "Flat 2\xB6" "5 Hill Rd\xB6" "York, YO1", "Ann Lee\xB6" "Flat 2\xB6" "5 Hill Rd\xB6" "York, YO1\xB6"},
        {"postal code alone", contact("", "", "Lee", "", "", "YO1"), "Lee\xB6" "YO1", "Lee\xB6" "YO1\xB6"},
        {"nothing", contact("", "", ""), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Contact_Address_Text(c.contact, false), c.without_break);
        EXPECT_EQ(Contact_Address_Text(c.contact, true), c.with_break);
    }
}

// The short form takes one character each from the first, last and middle name, in that order,
// folded to lower case. Leading characters that are not letters or digits are passed over, so
// "(Bob)" gives b and "'O'Neil" gives o. A name with no usable character adds nothing.
TEST_F(ContactFoldersTest, InitialsTakeFirstLastAndMiddleName)
{
    const struct {
        std::vector<std::string> names;
        std::string short_form;
    } cases[] = {
        {{"John", "Smith", "Quincy"}, "jsq"},
        {{"\xC9mile", "Zola", ""}, "ez"},
        {{"(Bob)", "'O'Neil", "2nd"}, "bo2"},
        {{"", "Smith", ""}, "s"},
        {{"***", "", ""}, ""},
    };
    for (const auto& c : cases) {
        // Seeding "old" shows the result replaces the previous value instead of appending to it,
        // down to an empty string for "***".
        std::string short_form = "old";
        Contact_Short_By_Initials(c.names, short_form);
        EXPECT_EQ(short_form, c.short_form) << c.names[0];
    }
}

// Gives "john" only for John and an empty short form for anyone else, so the expected glossary
// shows that a contact without a short form is left out.
void first_name_builder(const std::vector<std::string>& names, std::string& short_form)
{
    short_form = names[0] == "John" ? "john" : "";
}

// Team never appears in any expected set, so a group contact adds nothing. Jo's initials are only
// "j", which is too short for a phrase in the first two cases.
TEST_F(ContactFoldersTest, ContactsBecomePhrasesOrWordEntries)
{
    const std::string target = dir.file("Addresses.glo");
    const VCardContact john = contact("John", "Quincy", "Smith", "1 Main St", "Boston", "02100");
    VCardContact team = contact("Team", "", "");
    team.group = true;
    const VCardContact jo = contact("Jo", "", "");
    const struct {
        const char* name;
        ContactChoice choice;
        std::set<Entry> words, phrases;
    } cases[] = {
        {"initials", {}, {}, {{"jsq", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100"}}},
        {"a builder of the short-form dialog, with the final line break", {&first_name_builder, false, true}, {},
         {{"john", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100\xB6"}}},
        // A one-letter short form makes no phrase; as word entries every contact is keyed by its letter.
        {"word entries", {&Contact_Short_By_Initials, true, false},
         {{"j", "John Quincy Smith\xB6" "1 Main St\xB6" "Boston, 02100"}, {"j", "Jo"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh glossary at the same path, so SaveCondensed overwrites what the
        // previous case wrote before Load_In_Core reads it back.
        TGlossary glossary;
        glossary.Init(target);
        glossary.AddSection(6, 5, "Addresses");
        for (const VCardContact& each : {john, team, jo})
            Add_Contact(glossary, each, c.choice);
        ASSERT_TRUE(glossary.SaveCondensed());
        const LoadedGlossary loaded = Load_In_Core(target);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

}  // namespace
}  // namespace qxtest
