/*
 * Applies one entry's add, delete or replace to a glossary's word or phrase collection and to the
 * caller's line list of its file. for_each_holder carries each collection change to the glossary
 * itself, numbered by Own_File_Number, and, when asked, to every pooled glossary whose file list
 * holds that file, numbered by its own index of it. Entries are found through Find_Numbered by
 * short form, long form and number. The lines follow through the line_placement functions; nothing
 * here saves the file or reports a miss.
 */
#include "glossary_tools/edits/line_edits.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/glossary/line_editor.h"
#include "glossary_tools/edits/line_placement.h"

#include <functional>

namespace qx {

namespace {

// Both collections are reached through the common pairCollectionT type; either pointer may be
// null, and each caller skips a null collection.
pairCollectionT* collection_of(glossaryT& glossary, bool words)
{
    return words ? static_cast<pairCollectionT*>(glossary.words.get())
                 : static_cast<pairCollectionT*>(glossary.phrases.get());
}

// Runs `change` on the glossary's collection with the glossary's own number, then, when `propagate`, on the
// same collection of every other pooled glossary whose file list holds the glossary's file, with that
// glossary's number of the file.
void for_each_holder(glossaryT& glossary, bool words, bool propagate,
                     const std::function<void(pairCollectionT&, std::int32_t number)>& change)
{
    // Own_File_Number is asked only when the own collection exists, so a glossary without that
    // collection never has its file appended here.
    if (pairCollectionT* own = collection_of(glossary, words))
        change(*own, Own_File_Number(glossary));
    if (!propagate)
        return;
    for (int slot = 1; slot <= Pooled_Glossary_Count(); ++slot) {
        glossaryT* other = Pooled_Glossary(slot);
        if (!other || other == &glossary)
            continue;
        // A glossary whose file list lacks the edited file gets a negative number and is skipped.
        const int number = other->file_index(glossary.path());
        pairCollectionT* collection = collection_of(*other, words);
        if (number >= 0 && collection)
            change(*collection, number);
    }
}

bool holds_identical(glossaryT& glossary, bool words, const std::string& short_form, const std::string& long_form)
{
    const pairCollectionT* collection = collection_of(glossary, words);
    return collection && collection->Find_Numbered(short_form, long_form, Own_File_Number(glossary)) >= 0;
}

void insert_entry(glossaryT& glossary, bool words, bool propagate, const std::string& short_form,
                  const std::string& long_form, const std::string& display_form)
{
    for_each_holder(glossary, words, propagate, [&](pairCollectionT& collection, std::int32_t number) {
        collection.Insert(short_form, long_form, display_form, number);
    });
}

void delete_entry(glossaryT& glossary, bool words, bool propagate, const std::string& short_form,
                  const std::string& long_form)
{
    for_each_holder(glossary, words, propagate, [&](pairCollectionT& collection, std::int32_t number) {
        const std::int32_t at = collection.Find_Numbered(short_form, long_form, number);
        if (at >= 0)
            collection.Delete_At(at);
    });
}

// The replacement of an entry in the collections and the file, for words (singles) and phrases alike.
void replace_entry(glossaryT& glossary, lineEditorT& lines, bool words, bool propagate, bool changes,
                   const std::string& old_short_form, const std::string& old_long_form,
                   const std::string& new_short_form, const std::string& new_long_form,
                   const std::string& new_display_form, const std::string& new_entry_line)
{
    bool copy_deleted = false;
    for_each_holder(glossary, words, propagate, [&](pairCollectionT& collection, std::int32_t number) {
        if (changes) {
            // The edited entry becomes an exact copy of another one: the two become one.
            const std::int32_t copy = collection.Find_Numbered(new_short_form, new_long_form, number);
            if (copy >= 0) {
                collection.Delete_At(copy);
                // Only a copy in the glossary's own collection marks a duplicate line in the list
                // being edited.
                copy_deleted = copy_deleted || &collection == collection_of(glossary, words);
            }
        }
        // Looked up after the copy's deletion, so `at` is an index into the collection as it now
        // stands. When `changes` is false the copy search is skipped, since with unchanged forms
        // it would find the edited entry itself.
        const std::int32_t at = collection.Find_Numbered(old_short_form, old_long_form, number);
        if (at >= 0)
            collection.Replace_At(at, new_short_form, new_long_form, new_display_form);
    });
    // The copy's lines are deleted before the replace: done afterwards, Delete_Entry_Lines would
    // also remove the new line just written, which has the same forms.
    if (copy_deleted)
        Delete_Entry_Lines(lines, new_short_form, new_long_form);
    Replace_Entry_Lines(lines, old_short_form, old_long_form, new_entry_line);
}

}  // namespace

std::int32_t Own_File_Number(glossaryT& glossary)
{
    // The own file is found in the list when it gave entries at load; otherwise add_file appends
    // it with kOwnFileNumber, and its answer is used as the number.
    const int index = glossary.file_index(glossary.path());
    if (index >= 0)
        return index;
    return glossary.add_file(glossary.path(), kOwnFileNumber);
}

void Add_Word_Entry_To_File(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                            const std::string& entry_line, const std::string& display_form,
                            const std::string& long_form)
{
    // Deleted and added again, so that its line moves to its sorted place as a new one would.
    if (holds_identical(glossary, true, short_form, long_form))
        Delete_Word_Entry(glossary, lines, short_form, long_form);
    // Propagated to every including glossary, then the line is placed by letter and long form
    // through Insert_Sorted_Word_Line.
    insert_entry(glossary, true, true, short_form, long_form, display_form);
    Insert_Sorted_Word_Line(lines, short_form, long_form, entry_line);
}

void Add_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                       const std::string& entry_line, const std::string& display_form,
                       const std::string& long_form)
{
    // An identical entry ends the add with neither collection nor file touched; like every singles
    // edit, the change is not propagated.
    if (holds_identical(glossary, true, short_form, long_form))
        return;
    insert_entry(glossary, true, false, short_form, long_form, display_form);
    Insert_Word_Line(lines, short_form, long_form, entry_line);
}

void Add_Phrase_Entry_To_File(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                              const std::string& entry_line, const std::string& display_form,
                              const std::string& long_form)
{
    // An identical phrase is replaced by itself: old and new forms are equal, so `changes` is
    // false and only the display form and the line change, the new line standing where the first
    // old one stood.
    if (holds_identical(glossary, false, short_form, long_form)) {
        Replace_Phrase_Entry(glossary, lines, short_form, entry_line, display_form, long_form, short_form,
                             long_form);
        return;
    }
    insert_entry(glossary, false, true, short_form, long_form, display_form);
    Insert_Phrase_Line(lines, short_form, long_form, entry_line);
}

void Delete_Word_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                       const std::string& long_form)
{
    // Collections first, then every matching line of the list, as in the two deletes below.
    delete_entry(glossary, true, true, short_form, long_form);
    Delete_Entry_Lines(lines, short_form, long_form);
}

void Delete_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                          const std::string& long_form)
{
    delete_entry(glossary, true, false, short_form, long_form);
    Delete_Entry_Lines(lines, short_form, long_form);
}

void Delete_Phrase_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                         const std::string& long_form)
{
    delete_entry(glossary, false, true, short_form, long_form);
    Delete_Entry_Lines(lines, short_form, long_form);
}

void Replace_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& old_short_form,
                           const std::string& new_entry_line, const std::string& new_display_form,
                           const std::string& new_long_form, const std::string& new_short_form,
                           const std::string& old_long_form)
{
    // The letter stays (a new letter is a delete and an add), so only a new word makes another entry.
    const bool changes = new_long_form != old_long_form;
    // Propagation is off: singles edits never reach including glossaries.
    replace_entry(glossary, lines, true, false, changes, old_short_form, old_long_form, new_short_form,
                  new_long_form, new_display_form, new_entry_line);
}

void Replace_Phrase_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& old_short_form,
                          const std::string& new_entry_line, const std::string& new_display_form,
                          const std::string& new_long_form, const std::string& new_short_form,
                          const std::string& old_long_form)
{
    // Example: changing short form "ty" to "tx" with the same long form sets `changes`, so an
    // existing "tx" entry with that long form in the same file merges into the edited one.
    const bool changes = new_short_form != old_short_form || new_long_form != old_long_form;
    replace_entry(glossary, lines, false, true, changes, old_short_form, old_long_form, new_short_form,
                  new_long_form, new_display_form, new_entry_line);
}

}  // namespace qx
