/*
 * Writes an edited line list over a glossary's file after a one-time backup, and on a failed write
 * loads the glossary and every pooled glossary that includes its file again from disk.
 * Write_Glossary_Lines does only the file half; Commit_Glossary_Lines adds the reload, which
 * Reload_Glossary_And_Includers carries out.
 */
#include "glossary_tools/edits/glossary_commit.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_pool.h"
#include "core/glossary/glossary_strings.h"
#include "core/glossary/line_editor.h"
#include "core/minidos/message_boxes.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <vector>

namespace qx {

void Reload_Glossary_And_Includers(glossaryT& glossary)
{
    // Gathered first: a reload rebuilds each glossary's file list.
    std::vector<glossaryT*> holders{&glossary};
    // Pool slots run from 1 to the count inclusive; an empty slot is skipped, as is the glossary
    // itself, which is already first in the list.
    for (int slot = 1; slot <= Pooled_Glossary_Count(); ++slot) {
        glossaryT* other = Pooled_Glossary(slot);
        if (other && other != &glossary && other->file_index(glossary.path()) >= 0)
            holders.push_back(other);
    }
    for (glossaryT* holder : holders)
        holder->Reload();
}

bool Write_Glossary_Lines(const std::string& path, lineEditorT& lines, bool condensed)
{
    // A failed backup returns before the save, so the file is overwritten only after the backup
    // call succeeded.
    if (!Backup_Glossary_Once(path))
        return false;
    const bool written = condensed ? lines.Save_Condensed(path) : lines.save(path);
    if (!written)
        Path_Res_Message_Box(0, path, plat::is_read_only(path) ? kStrNotRewrittenReadOnly
                                                               : kStrNotRewrittenWriteFailed,
                             plat::MB_OK | plat::MB_ICONEXCLAMATION, kStrGlossaryNotSaved);
    return written;
}

bool Commit_Glossary_Lines(glossaryT& glossary, lineEditorT& lines, bool condensed)
{
    const bool written = Write_Glossary_Lines(glossary.path(), lines, condensed);
    // Only a failure reloads: the collections already hold the edit, and the reload brings memory
    // back to what the file still holds.
    if (!written)
        Reload_Glossary_And_Includers(glossary);
    return written;
}

}  // namespace qx
