#include "core/glossary/glossary_backup.h"

#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_strings.h"
#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <cctype>

namespace qx {

namespace {

// Settings files compare section names without case, but on this system Med.glo and med.glo are two files.
// The section name is therefore the canonical path with each capital written as '^' and its small letter (and
// '^' itself doubled), which keeps the names of any two files apart under that comparison.
std::string backup_section(const std::string& path)
{
    std::string section;
    for (char c : canonical_path(path)) {
        if (c == '^')
            section += "^^";
        else if (c >= 'A' && c <= 'Z') {
            section += '^';
            section += static_cast<char>(c - 'A' + 'a');
        } else
            section += c;
    }
    return section;
}

bool copy_or_report(const std::string& path, const std::string& extension)
{
    if (Copy_With_Extension(path, extension) != CopyResult::failed)
        return true;
    Res_Path_Message_Box(0, kStrBackupFailed, replace_extension(path, extension), plat::MB_OK | plat::MB_ICONSTOP,
                         kStrGlossaryNotSaved);
    return false;
}

}  // namespace

void Reset_Backup_Ini()
{
    const std::string ini = installation().Backup_Ini;
    if (ini.empty() || !plat::file_exists(ini) || plat::is_read_only(ini))
        return;
    plat::replace_file_atomically(ini, "");
}

bool Is_Backed_Up(const std::string& path)
{
    if (installation().Backup_Ini.empty())
        return false;
    return plat::get_profile_int(installation().Backup_Ini, backup_section(path), "Backup", 0) != 0;
}

void Mark_Backed_Up(const std::string& path)
{
    if (installation().Backup_Ini.empty())
        return;
    // Backup.ini is emptied at each start: what it says matters to this run alone, never after a crash.
    plat::write_profile_string(installation().Backup_Ini, backup_section(path), "Backup", "1", plat::Flush::skipped);
}

CopyResult Copy_With_Extension(const std::string& path, const std::string& extension)
{
    const std::string source = plat::to_native_path(path);
    if (!plat::file_exists(source))
        return CopyResult::no_file;
    return Copy_File(replace_extension(source, extension), source) ? CopyResult::copied : CopyResult::failed;
}

bool Backup_Glossary_Once(const std::string& path)
{
    if (Is_Backed_Up(path))
        return true;
    if (!copy_or_report(path, ".bak"))
        return false;
    Mark_Backed_Up(path);
    return true;
}

bool Backup_Glossary(const std::string& path)
{
    return Backup_Glossary_Once(path) && copy_or_report(path, ".~glo");
}

}  // namespace qx
