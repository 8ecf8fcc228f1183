#pragma once
// The address book on this system: a tree of folders under the contacts folder (office_folders.h); a folder that
// holds vCard files (".vcf") is a contact folder, and its cards are its items. What one contact gives to a
// glossary is here too: its address text and its short form.
//
// Contract:
// - `Contact_Folders(root)` walks the folders under `root`: for each folder (in name order) first its subfolders,
//   recursively, then the folder itself; a folder is listed when it holds at least one ".vcf" file (extension
//   compared without regard to case). `root` itself is listed last when it holds cards. Hidden folders (a name
//   beginning with ".") are passed over, and a folder reached a second time through a link is not walked again.
//   A row: the folder's name, its number of cards (group cards included), its path - the names of the folders
//   between `root` and it, each followed by "\" - and an empty description. Names are the system's bytes.
// - `Folder_Contacts(folder)`: the cards of the folder's ".vcf" files (file name order), group cards included.
// - `Contact_Address_Text(contact, end_with_line_break)`: from the parts that are not empty, the first name and a
//   space, the middle name and a space, the last name and the pilcrow, the street and the pilcrow, the city and
//   ", ", the postal code and the pilcrow; a text that then ends with a space loses it, then a final ",", and
//   gets the pilcrow; without `end_with_line_break` a final pilcrow goes. Line breaks inside (a street of two
//   lines) are pilcrows.
// - `Contact_Names(contact)`: the names list of the short-form builders: first, last, middle name.
// - `Contact_Short_By_Initials(names, short form)`: from each of the three names in list order, its first
//   character whose folded form is "-", "0"-"9", "_" or "a"-"z" (a name without one gives nothing).
// - `Add_Contact(glossary, contact, choice)`: group cards add nothing. As a word entry: the address text under
//   the short form's first character (AddWord, count 5); otherwise a phrase (weight 0, count 5) when the short
//   form and the text have 2 characters or more each.
#include "importer/documents/vcard.h"

#include <string>
#include <vector>

namespace qx::imp {

class TGlossary;

struct ContactFolder {
    std::string name;
    int entries = 0;
    std::string path;         // the parents' names, each followed by "\"
    std::string description;  // always empty: folders carry none
    std::string folder;       // where it lies
};

using ContactShortBuilder = void (*)(const std::vector<std::string>& names, std::string& short_form);

struct ContactChoice {
    ContactShortBuilder builder = nullptr;  // null: the initials rule of this import
    bool word_entry = false;
    bool end_with_line_break = false;
};

std::vector<ContactFolder> Contact_Folders(const std::string& root);
std::vector<VCardContact> Folder_Contacts(const std::string& folder);

std::string Contact_Address_Text(const VCardContact& contact, bool end_with_line_break);
std::vector<std::string> Contact_Names(const VCardContact& contact);
void Contact_Short_By_Initials(const std::vector<std::string>& names, std::string& short_form);
void Add_Contact(TGlossary& glossary, const VCardContact& contact, const ContactChoice& choice);

}  // namespace qx::imp
