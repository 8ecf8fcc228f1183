/*
 * Finds the folders of vCard files under a root and turns one contact into a glossary entry.
 * FolderWalk recurses depth first and lists each folder after its subfolders. It shares one set of
 * canonical paths across the whole walk, so a folder reached twice through links is walked only
 * once. The address text, the names list and the initials builder feed Add_Contact, and a caller
 * may pass another short-form builder through ContactChoice.
 */
#include "importer/documents/contact_folders.h"

#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "importer/kernel/conversion_run.h"
#include "importer/documents/document_text.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/documents/office_folders.h"
#include "platform/files/files.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace qx::imp {

namespace {

namespace fs = std::filesystem;

// Returns the non-hidden directories directly inside the folder, sorted by path. An error while
// iterating stops the listing with what was found so far, and an entry whose kind cannot be read
// does not count as a directory.
std::vector<fs::path> subfolders(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] != '.' && it->is_directory(kind_error))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Returns the total number of cards in the files; a file that cannot be read adds nothing.
int card_count(const std::vector<std::string>& files)
{
    int count = 0;
    for (const std::string& file : files)
        if (auto bytes = plat::read_whole_file(file))
            count += static_cast<int>(Read_VCards(*bytes).size());
    return count;
}

class FolderWalk {
public:
    explicit FolderWalk(std::vector<ContactFolder>& rows) : rows_(rows) {}

    // `path` is what this folder's own row gets. Its subfolders get `path` plus this folder's name
    // and "\" only when list_itself is set, so the root's name never appears. Example: root R
    // holding A, which holds B, gives B the path "A\" and A the path "".
    void Walk(const fs::path& folder, const std::string& path, bool list_itself)
    {
        std::error_code error;
        // A canonical path that cannot be made, or that was already seen, ends the walk here; this
        // keeps link cycles from recursing forever.
        const fs::path real = fs::canonical(folder, error);
        if (error || !seen_.insert(real.string()).second)
            return;
        const std::string below = list_itself ? path + folder.filename().string() + "\\" : path;
        for (const fs::path& sub : subfolders(folder))
            Walk(sub, below, true);
        // Subfolders are walked before this check, so a folder without cards still has its
        // card-holding subfolders listed.
        const auto cards = Files_With_Extensions(folder.string(), {".vcf"});
        if (cards.empty())
            return;
        ContactFolder row;
        row.name = folder.filename().string();
        // A path that ends in a separator has an empty filename, so the last part of the parent
        // path names the folder instead.
        if (row.name.empty())
            row.name = folder.parent_path().filename().string();
        row.entries = card_count(cards);
        row.path = path;
        row.folder = folder.string();
        rows_.push_back(std::move(row));
    }

private:
    std::vector<ContactFolder>& rows_;
    std::set<std::string> seen_;
};

bool short_form_char(unsigned char folded)
{
    return folded == '-' || folded == '_' || (folded >= '0' && folded <= '9') || (folded >= 'a' && folded <= 'z');
}

}  // namespace

std::vector<ContactFolder> Contact_Folders(const std::string& root)
{
    std::vector<ContactFolder> rows;
    std::error_code error;
    if (root.empty() || !fs::is_directory(root, error))
        return rows;
    FolderWalk(rows).Walk(fs::path(root), "", false);
    return rows;
}

std::vector<VCardContact> Folder_Contacts(const std::string& folder)
{
    std::vector<VCardContact> contacts;
    for (const std::string& file : Files_With_Extensions(folder, {".vcf"})) {
        if (auto bytes = plat::read_whole_file(file)) {
            auto cards = Read_VCards(*bytes);
            contacts.insert(contacts.end(), std::make_move_iterator(cards.begin()), std::make_move_iterator(cards.end()));
        }
    }
    return contacts;
}

std::string Contact_Address_Text(const VCardContact& contact, bool end_with_line_break)
{
    std::string text;
    auto part = [&text](const std::string& value, std::string_view after) {
        if (!value.empty()) {
            text += value;
            text += after;
        }
    };
    const std::string pilcrow(1, kPilcrow);
    part(contact.first_name, " ");
    part(contact.middle_name, " ");
    part(contact.last_name, pilcrow);
    part(contact.street, pilcrow);
    part(contact.city, ", ");
    part(contact.postal_code, pilcrow);
    // Example: a first name "Ann" and a city "Rome" alone give "Ann Rome, ". That text loses its
    // space and its comma and then ends with the pilcrow.
    if (!text.empty() && text.back() == ' ') {
        text.pop_back();
        if (!text.empty() && text.back() == ',')
            text.pop_back();
        text += kPilcrow;
    }
    if (!end_with_line_break && !text.empty() && text.back() == kPilcrow)
        text.pop_back();
    // A street of several lines keeps them as line breaks of the entry.
    Line_Breaks_To_Pilcrows(text);
    return text;
}

std::vector<std::string> Contact_Names(const VCardContact& contact)
{
    return {contact.first_name, contact.last_name, contact.middle_name};
}

void Contact_Short_By_Initials(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        for (const char c : names[i]) {
            const unsigned char folded = fold_char(static_cast<unsigned char>(c));
            if (short_form_char(folded)) {
                short_form += static_cast<char>(folded);
                break;
            }
        }
    }
}

void Add_Contact(TGlossary& glossary, const VCardContact& contact, const ContactChoice& choice)
{
    if (contact.group)
        return;
    const std::string text = Contact_Address_Text(contact, choice.end_with_line_break);
    std::string short_form;
    (choice.builder ? choice.builder : &Contact_Short_By_Initials)(Contact_Names(contact), short_form);
    if (choice.word_entry) {
        if (short_form.empty() || text.empty() || glossary.Word_List_Full())
            return;
        std::string key;
        Short_Form_Char(static_cast<unsigned char>(short_form[0]), key);
        if (!key.empty())
            glossary.AddWord(kKitCount, key, text);
        return;
    }
    if (short_form.size() >= 2 && text.size() >= 2 && !glossary.Phrase_List_Full())
        glossary.AddPhrase(kKitWeight, kKitCount, text, short_form);
}

}  // namespace qx::imp
