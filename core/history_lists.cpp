#include "core/history_lists.h"

#include "core/collections/glossary_entry.h"
#include "core/install/environment.h"
#include "platform/settings/profile.h"
#include "platform/text/codepage.h"

#include <algorithm>

namespace qx {
namespace {

constexpr const char* kMissing = "###";
constexpr size_t kHistoryValueCharacters = 254;
// A file name is the system's bytes (UTF-8): its characters may take up to four bytes each.
constexpr size_t kPathValueBuffer = kHistoryValueCharacters * 4 + 1;

const std::string& main_ini() { return installation().Main_Ini; }

std::vector<std::string>::iterator find_item(std::vector<std::string>& list, const std::string& item)
{
    return std::find_if(list.begin(), list.end(), [&](const std::string& listed) {
        return listed.size() == item.size() && starts_with_nocase(listed, item);
    });
}

}  // namespace

// Values of at most 254 characters: a text's bytes (Windows-1252), or the characters of a file name (the
// [File History] lists), which are the system's bytes and so never cut inside a character.
std::vector<std::string> Read_History(const std::string& section, const std::string& prefix, int maximum)
{
    const bool paths = section == kFileHistorySection;
    std::vector<std::string> list;
    for (int n = 0; n < maximum; ++n) {
        std::string value = plat::get_profile_string(main_ini(), section, prefix + std::to_string(n), kMissing,
                                                     paths ? kPathValueBuffer : kHistoryValueCharacters + 1);
        if (value == kMissing)
            break;
        if (paths)
            value = std::string(plat::utf8_prefix(value, kHistoryValueCharacters));
        list.push_back(std::move(value));
    }
    return list;
}

bool Write_History(const std::string& section, const std::string& prefix, const std::vector<std::string>& list,
                   int maximum)
{
    // An item the settings file cannot hold (a name with a line break) keeps the list as it was: writing the
    // others would shift them over a key left unwritten, listing one item twice and losing the last.
    for (const std::string& item : list)
        if (item.find_first_of("\r\n") != std::string::npos)
            return false;
    bool ok = true;
    for (int n = 0; n < maximum; ++n) {
        const std::string key = prefix + std::to_string(n);
        if (static_cast<size_t>(n) < list.size())
            ok = plat::write_profile_string(main_ini(), section, key, list[static_cast<size_t>(n)]) && ok;
        else
            ok = plat::delete_profile_key(main_ini(), section, key) && ok;
    }
    return ok;
}

bool Add_To_History(const std::string& section, const std::string& prefix, const std::string& item, int maximum)
{
    std::vector<std::string> list = Read_History(section, prefix, maximum);
    auto found = find_item(list, item);
    if (found != list.end())
        list.erase(found);
    list.insert(list.begin(), item);
    return Write_History(section, prefix, list, maximum);
}

bool Remove_From_History(const std::string& section, const std::string& prefix, const std::string& item,
                         int maximum)
{
    std::vector<std::string> list = Read_History(section, prefix, maximum);
    auto found = find_item(list, item);
    if (found == list.end())
        return true;
    list.erase(found);
    return Write_History(section, prefix, list, maximum);
}

bool Add_Glossary_History(const std::string& path)
{
    return Add_To_History(kFileHistorySection, kGlossaryHistoryPrefix, path, kGlossaryHistoryItems);
}

bool Remove_Glossary_History(const std::string& path)
{
    return Remove_From_History(kFileHistorySection, kGlossaryHistoryPrefix, path, kGlossaryHistoryItems);
}

std::vector<std::string> Read_Glossary_History()
{
    return Read_History(kFileHistorySection, kGlossaryHistoryPrefix, kGlossaryHistoryItems);
}

bool Add_File_History(const std::string& path)
{
    return Add_To_History(kFileHistorySection, kFileOpenHistoryPrefix, path, kFileOpenHistoryItems);
}

std::vector<std::string> Read_File_History()
{
    return Read_History(kFileHistorySection, kFileOpenHistoryPrefix, kFileOpenHistoryItems);
}

bool Add_Transfer_History(const std::string& path)
{
    return Add_To_History(kFileHistorySection, kTransferHistoryPrefix, path, kTransferHistoryItems);
}

std::vector<std::string> Read_Transfer_History()
{
    return Read_History(kFileHistorySection, kTransferHistoryPrefix, kTransferHistoryItems);
}

bool Add_Search_History(const std::string& text)
{
    return Add_To_History(kSearchHistorySection, kSearchHistoryPrefix, text, kSearchHistoryItems);
}

std::vector<std::string> Read_Search_History()
{
    return Read_History(kSearchHistorySection, kSearchHistoryPrefix, kSearchHistoryItems);
}

}  // namespace qx
