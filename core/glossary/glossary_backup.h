#pragma once
// Backups made before a glossary file is changed: "name.bak" once per program run (the state before the first
// change of this run) and "name.~glo" before every rewrite by the glossary writer. Backup.ini remembers which
// glossaries already have their ".bak" in this run.
#include <string>

namespace qx {

enum class CopyResult {
    copied,
    no_file,  // nothing to copy: the glossary does not exist (yet)
    failed,
};

// Empties Backup.ini at program start; a missing file stays missing, a read-only one is left as it is.
void Reset_Backup_Ini();

bool Is_Backed_Up(const std::string& path);
void Mark_Backed_Up(const std::string& path);

// Copies the file to the same path with its extension replaced ("x.glo" -> "x.bak"), overwriting an older copy.
CopyResult Copy_With_Extension(const std::string& path, const std::string& extension);

// Before the first change of a glossary file in this run: the ".bak" copy, recorded in Backup.ini only when the
// copy was made or there was nothing to copy. A failed copy shows a box that names the file and gives false:
// the caller must then leave the glossary file as it is.
bool Backup_Glossary_Once(const std::string& path);

// `Backup_Glossary_Once`, then the ".~glo" copy; false (after its box) when either copy failed.
bool Backup_Glossary(const std::string& path);

}  // namespace qx
