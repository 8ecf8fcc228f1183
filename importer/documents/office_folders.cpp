/*
 * Finds the Word and contacts source folders in the main settings file and lists a folder's files
 * by extension. Both folder lookups share one helper, which reads a [Directories] key and falls
 * back to a subfolder of the data root. The listing lowers each file's extension with Ascii_Lower
 * before comparing it.
 */
#include "importer/documents/office_folders.h"

#include "core/install/environment.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace qx::imp {

namespace {

namespace fs = std::filesystem;

std::string directory_setting(const char* key, const char* folder_name)
{
    // This is the value used when the key is absent. For data root R and folder "Word" it is
    // "R/Word".
    const std::string fallback = installation().Data_Root + "/" + folder_name;
    // Passing the largest size_t as the length limit means the value read is not cut.
    return plat::stored_path(plat::get_profile_string(installation().Main_Ini, "Directories", key, fallback,
                                                         std::numeric_limits<std::size_t>::max()));
}

}  // namespace

std::string Ascii_Lower(std::string_view text)
{
    std::string out(text);
    // Only bytes 'A' to 'Z' change, so ".DOTX" becomes ".dotx" and every non-ASCII byte stays as
    // it is.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Word_Directory()
{
    return directory_setting(kWordDirectoryKey, kWordFolderName);
}

std::string Contacts_Directory()
{
    return directory_setting(kContactsDirectoryKey, kContactsFolderName);
}

std::vector<std::string> Files_With_Extensions(const std::string& folder,
                                               std::initializer_list<const char*> extensions)
{
    std::vector<std::string> files;
    std::error_code error;
    // Errors end the loop instead of throwing. A missing folder sets the error when the iterator
    // is built, which gives an empty list. A failed step keeps the files found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        // Subfolders are skipped, and so is any entry whose type cannot be read.
        if (!it->is_regular_file(kind_error))
            continue;
        // extension() keeps the dot, so "A.DotM" gives ".dotm". A name without an extension gives
        // "" and matches nothing.
        const std::string extension = Ascii_Lower(it->path().extension().string());
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; }))
            files.push_back(it->path().string());
    }
    // Sorting std::strings compares bytes, so "B.dotx" comes before "a.dotx" whatever order the
    // directory gave.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace qx::imp
