#pragma once
// Whole glossary files written from memory: a new empty glossary, and the rewrite of a loaded general
// glossary (sorted, grouped, without duplicates, comments or invalid lines) over its own file.
#include <string>

namespace qx {

class glossaryT;
class lineEditorT;

// The name in a glossary's header: the file name without its extension, in Windows-1252 ('?' for a character the
// code page lacks), first character in capitals (ASCII).
std::string Glossary_Header_Name(const std::string& path);

// The lines of a new glossary without entries.
void Build_Empty_Glossary(lineEditorT& lines, const std::string& path);
// The lines of the rewrite of a loaded general glossary.
void Build_Glossary_Text(lineEditorT& lines, const glossaryT& glossary);

// Writes an empty glossary to `path`, backing an existing file up first. False when nothing was written.
bool Create_Empty_Glossary(const std::string& path);

// Rewrites the glossary's own file from memory (with `backup`: Backup_Glossary first), replacing it atomically.
// Refuses, with a box that says why, a glossary whose load was not whole, a read-only file and a failed backup;
// false whenever the file was not written, so that callers can tell the user what did not happen.
bool Write_Glossary_Text(const glossaryT& glossary, bool backup);
// The bytes Write_Glossary_Text would write, for a caller that writes them itself; refused as it refuses them.
bool Glossary_Rewrite_Text(const glossaryT& glossary, std::string& bytes);

}  // namespace qx
