#pragma once
// The end of every edit of a glossary file through its line list (the entry editor, the include editor, moving
// entries): the file is backed up once per run and the list written over it, so that the file holds what the
// collections already show.
//
// Contract:
// - `Backup_Glossary_Once` first; then the list is saved (condensed when asked: runs of empty lines thinned)
//   by the line editor's atomic replace. True when the file now holds the list.
// - A failed backup or save leaves the file as it was and shows a box that names the file (the backup's own
//   box, or "read-only" / "could not be written" under "Glossary Not Saved"). The collections were changed
//   already, so the glossary and every pooled glossary that includes its file are then loaded again from
//   disk: memory equals the file once more. The answer is false, and the caller re-attaches whatever view
//   showed the glossary's entries (the entries it pointed at are gone).
#include <string>

namespace qx {

class glossaryT;
class lineEditorT;

// The file half of the commit: backup once, then the save, with the same boxes; nothing is loaded again. For
// edits that change the collections only after the file holds the new lines.
bool Write_Glossary_Lines(const std::string& path, lineEditorT& lines, bool condensed);
bool Commit_Glossary_Lines(glossaryT& glossary, lineEditorT& lines, bool condensed);

// Loads the glossary and every pooled glossary whose file list holds its file again from disk.
void Reload_Glossary_And_Includers(glossaryT& glossary);

}  // namespace qx
