// The viewer's entry actions: the entry editor in its four modes, the move dialog, the include editor, the pair
// clipboard and the context menu's transfer history, and how the table finds its place again afterwards.
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/history_lists.h"
#include "engine/advisories/advisory_tables.h"
#include "glossary_tools/edits/glossary_commit.h"
#include "glossary_tools/edits/include_editor.h"
#include "glossary_tools/edits/move_pairs.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/glossary_viewer.h"

#include <strings.h>

namespace qx {

namespace {

// Message ids passed to box() for the refusals in Move, tried in the order Move checks them.
constexpr unsigned kStrMoveShorts = 865;
constexpr unsigned kStrMoveTypo = 875;
constexpr unsigned kStrNotAPhrase = 929;
constexpr unsigned kStrMoveIncluded = 942;
// "Includes are not supported" by kind: pick list, singles, shorts, typo.
constexpr unsigned kIncludesRefusals[] = {842, 852, 862, 872};

// Copy_Pair truncates each form of the copied pair to these lengths in bytes
// (std::string::substr). For example, a 70-byte short form keeps its first 63 bytes.
constexpr size_t kClipShortLimit = 63;
constexpr size_t kClipDisplayLimit = 255;
constexpr size_t kClipLongLimit = 16000;

// The comparison is a byte-wise, case-insensitive match with no normalising of separators or
// relative parts, so "C:\\A.txt" equals "c:\\a.TXT" but not "C:/A.txt".
bool same_path(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// The path must start with two slashes of either kind, as in "\\\\server\\share". Transfer_Items
// keeps such paths without checking that they exist.
bool network_path(const std::string& path)
{
    return path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

// A glossary held for the length of one action.
class HeldGlossary {
public:
    // Acquires in the constructor and releases in the destructor. Copying is deleted so each
    // acquire is released exactly once. get() may be null, and callers check it.
    explicit HeldGlossary(const std::string& path) : glossary_(Acquire_Glossary(path, kGeneralGlossary)) {}
    ~HeldGlossary() { Release_Glossary(glossary_); }
    HeldGlossary(const HeldGlossary&) = delete;
    HeldGlossary& operator=(const HeldGlossary&) = delete;
    glossaryT* get() const { return glossary_; }

private:
    glossaryT* glossary_;
};

}  // namespace

// A result of 0 means nothing changed, 1 means the words collection changed, and any other value
// means the phrases changed. The table's top and current rows are read before Attach reloads it.
// The table then goes to the changed collection's Found_Index when that index is in range, and
// otherwise returns to the saved rows.
void TViewGlossaryForm::Reposition(int result)
{
    if (result == 0 || !glossary_)
        return;
    const int top = table_->Top_Index();
    const int current = table_->Current_Index();
    Attach();
    const pairCollectionT* changed_collection =
        result == 1 ? static_cast<const pairCollectionT*>(glossary_->words.get())
                    : static_cast<const pairCollectionT*>(glossary_->phrases.get());
    const int found = changed_collection ? changed_collection->Found_Index() : -1;
    if (found >= 0 && found < changed_collection->Count()) {
        if (result == 1)
            table_->Go_Index(found);
        else
            table_->Go_Phrase_Index(found);
    }
    else {
        table_->Show_And_Select(top, current);
    }
}

// This restores the same rows as Reposition without looking for a found entry. It is used when the
// changed entry is not in the viewed glossary's list, as after a delete or a transfer elsewhere.
void TViewGlossaryForm::Refresh_In_Place(int result)
{
    if (result == 0 || !glossary_)
        return;
    const int top = table_->Top_Index();
    const int current = table_->Current_Index();
    Attach();
    table_->Show_And_Select(top, current);
}

// The collection to search is chosen by glossary kind, not by an action result. Singles glossaries
// look in words and all other kinds look in phrases.
void TViewGlossaryForm::Move_Refresh()
{
    if (!glossary_)
        return;
    Refresh_Advisories();
    const int top = table_->Top_Index();
    const int current = table_->Current_Index();
    Attach();
    if (glossary_->kind() == kSinglesGlossary) {
        const int found = glossary_->words ? glossary_->words->Found_Index() : -1;
        if (found >= 0)
            return table_->Go_Index(found);
    }
    else {
        const int found = glossary_->phrases ? glossary_->phrases->Found_Index() : -1;
        if (found >= 0)
            return table_->Go_Phrase_Index(found);
    }
    table_->Show_And_Select(top, current);
}

// Source 1 prefills the editor from the pair clipboard when it holds a pair, and source 2 passes
// `data` as text. Every other source gets neither.
void TViewGlossaryForm::AddEntry(int source, const std::string& data)
{
    const std::optional<pairT>& clip = Viewer_Pair_Clipboard();
    const pairT* prefill = source == 1 && clip ? &*clip : nullptr;
    const int result = Maintain_Entry_Add(owner_, glossary_, source, prefill, source == 2 ? data : std::string());
    Reposition(result);
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Paste_Pair()
{
    // With an empty clipboard only the focus moves back to the table.
    if (Viewer_Pair_Clipboard())
        AddEntry(1, std::string());
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Copy_Pair()
{
    std::optional<pairT>& clip = Viewer_Pair_Clipboard();
    // The clipboard is filled before the current pair is checked, so it counts as holding a pair
    // even when the table has none. In that case an earlier copy stays as it was.
    if (!clip)
        clip.emplace();
    if (const pairT* entry = table_->Current_Pair()) {
        clip->short_form = entry->short_form.substr(0, kClipShortLimit);
        clip->long_form = entry->long_form.substr(0, kClipLongLimit);
        clip->display_form = entry->display_form.substr(0, kClipDisplayLimit);
        clip->number = -1;
    }
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Cut_Pair()
{
    // Both steps read table_->Current_Pair(), so the pair that is copied is the same one that is
    // deleted.
    Copy_Pair();
    Delete();
}

void TViewGlossaryForm::Delete()
{
    const pairT* entry = table_->Current_Pair();
    const std::string file = entry_file();
    if (glossary_ && entry && !file.empty()) {
        int result = 0;
        {
            HeldGlossary held(file);
            if (held.get())
                result = Maintain_Entry_Delete(owner_, held.get(), entry);
        }
        Refresh_In_Place(result);
    }
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Edit()
{
    const pairT* entry = table_->Current_Pair();
    const std::string file = entry_file();
    if (glossary_ && entry && !file.empty()) {
        // The preview's selection callbacks are optional, and a missing one gives 0. Note that the
        // length is passed before the start.
        const int start = preview.selection_start ? preview.selection_start() : 0;
        const int length = preview.selection_length ? preview.selection_length() : 0;
        int result = 0;
        {
            HeldGlossary held(file);
            if (held.get())
                result = Maintain_Entry_Edit(owner_, held.get(), entry, length, start);
        }
        Reposition(result);
    }
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Transfer(const std::string& target)
{
    // The target goes into the history even when the transfer itself is skipped below.
    Add_Transfer_History(target);
    const pairT* entry = table_->Current_Pair();
    const std::string file = entry_file();
    // A target naming the entry's own file, compared without regard to case, is not transferred
    // to.
    if (glossary_ && entry && !file.empty() && !same_path(file, target)) {
        int result = 0;
        {
            HeldGlossary source(file);
            HeldGlossary destination(target);
            if (source.get() && destination.get())
                result = Maintain_Entry_Transfer(owner_, source.get(), destination.get(), entry);
        }
        // When the viewed glossary is the destination, Reposition can find the moved entry.
        // Otherwise the rows are kept in place.
        if (same_path(target, glossary_->path()))
            Reposition(result);
        else
            Refresh_In_Place(result);
    }
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Transfer_To_Glossary()
{
    std::string path;
    if (Select_Glossary_File(owner_, std::string(), path))
        Transfer(path);
    else
        focus(ViewerFocus::table);
}

void TViewGlossaryForm::Move()
{
    if (glossary_) {
        const int kind = glossary_->kind();
        const pairT* entry = table_->Current_Pair();
        // The checks run in order: shorts and typo kinds are refused, then a general glossary's
        // single-character short form, then an entry whose number is not the index of the
        // glossary's own file. Move_Refresh follows only when the move dialog reports success.
        if (kind == kShortsGlossary)
            box(kStrMoveShorts, plat::MB_ICONEXCLAMATION);
        else if (kind == kTypoGlossary)
            box(kStrMoveTypo, plat::MB_ICONEXCLAMATION);
        else if (entry && kind == kGeneralGlossary && entry->short_form.size() == 1)
            box(kStrNotAPhrase, plat::MB_ICONEXCLAMATION);
        else if (entry && glossary_->file_index(glossary_->path()) != entry->number)
            box(kStrMoveIncluded, plat::MB_ICONEXCLAMATION);
        else if (entry && Show_Move_Glossary_Pairs(owner_, glossary_, entry))
            Move_Refresh();
    }
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Includes()
{
    if (glossary_) {
        const int kind = glossary_->kind();
        if (kind >= kPickListGlossary && kind <= kTypoGlossary) {
            // kind - kPickListGlossary indexes the four refusals, so those kinds must be
            // consecutive and in the array's order.
            box(kIncludesRefusals[kind - kPickListGlossary], plat::MB_ICONEXCLAMATION);
        }
        else if (Show_Edit_Includes(owner_, glossary_)) {
            // The table lets go of the entries before they are read again.
            table_->Set_Glossary(nullptr);
            Reload_Glossary_And_Includers(*glossary_);
            Refresh_Advisories();
            Attach();
            // After the reload the phrases are shown when there are any, and the words otherwise.
            if (glossary_->phrases && glossary_->phrases->Count() > 0)
                table_->Go_Phrases();
            else
                table_->Go_Words();
        }
    }
    focus(ViewerFocus::table);
}

bool TViewGlossaryForm::Paste_Enabled() const { return Viewer_Pair_Clipboard().has_value(); }

// Transfers are offered only for general glossaries.
bool TViewGlossaryForm::Transfer_Enabled() const { return glossary_ && glossary_->kind() == kGeneralGlossary; }

// History entries are taken in their stored order, up to kTransferHistoryItems. The entry file is
// skipped here by exact comparison, not same_path. A local path is skipped when its file is gone,
// while network paths are kept unchecked.
std::vector<TransferItem> TViewGlossaryForm::Transfer_Items() const
{
    std::vector<TransferItem> items;
    const std::string file = entry_file();
    for (const std::string& path : Read_Transfer_History()) {
        if (items.size() >= static_cast<size_t>(kTransferHistoryItems))
            break;
        if (path == file || !(network_path(path) || plat::file_exists(path)))
            continue;
        items.push_back({Viewer_Name_Of(path), path});
    }
    return items;
}

}  // namespace qx
