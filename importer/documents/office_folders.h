#pragma once
// Where the Word and address-book imports find their sources. On this system neither a word processor nor an
// address book is driven: a folder stands for each. The Word folder holds Word templates (".dotx", ".dotm"), whose
// AutoText entries are imported, and AutoCorrect lists (".acl"); the contacts folder is a tree of folders of
// vCard files (".vcf") exported from any address book.
//
// Contract:
// - `Word_Directory()`: [Directories] "Word Directory" of the main settings file, default the data root's "Word".
//   `Contacts_Directory()`: [Directories] "Contacts Directory", default the data root's "Contacts". A '\' read
//   from the settings is a separator. Neither is cut.
// - `Files_With_Extensions(folder, extensions)`: the regular files of the folder (not its subfolders) whose
//   extensions, compared without regard to case, are among `extensions` (given lower-case with the dot), in
//   byte order of their names; empty for a folder that does not exist.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr const char* kWordDirectoryKey = "Word Directory";
constexpr const char* kContactsDirectoryKey = "Contacts Directory";
constexpr const char* kWordFolderName = "Word";
constexpr const char* kContactsFolderName = "Contacts";

std::string Word_Directory();
std::string Contacts_Directory();

// ASCII letters in lower case, every other byte as it is (file names and keywords compared without case).
std::string Ascii_Lower(std::string_view text);

std::vector<std::string> Files_With_Extensions(const std::string& folder,
                                               std::initializer_list<const char*> extensions);

}  // namespace qx::imp
