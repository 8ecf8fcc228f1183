#pragma once
// One entry added, deleted or replaced in a loaded glossary and in its file at once: the word or phrase
// collection of the glossary changes, so do the collections of every pooled glossary that includes its file
// (not for singles glossaries), and the file's line list (a lineEditorT the caller loaded) gets or loses the
// entry's line by the placement rules of line_placement.h. Saving the list is the caller's (glossary_commit.h).
//
// Contract:
// - Entries are told apart by short form (stored, folded), long form and file number. The number of the
//   glossary's own file is its position in the glossary's file list; a glossary whose own file gave it no
//   entries when it was loaded gets the file appended to the list first.
// - Collection changes act on the entry of the edited file only: when another file (an include) gives the
//   glossary the same entry, that copy stays.
// - An including glossary gets the same change with its own number of the edited file. Only collections are
//   changed there; its own file is not touched.
// - Nothing is reported: deleting or replacing an entry that is not there changes nothing in the collection,
//   and replacing an entry whose line is not in the file writes no line.
// - Main thread only (the pooled glossaries are changed without locking).
#include <cstdint>
#include <string>

namespace qx {

class glossaryT;
class lineEditorT;

// The number that entries of the glossary's own file carry (appending the file to the list when needed).
std::int32_t Own_File_Number(glossaryT& glossary);

// A general glossary's word entry. An identical entry (short form, long form, number) is deleted first, so
// that its line is written again at its sorted place with the new display form.
void Add_Word_Entry_To_File(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                            const std::string& entry_line, const std::string& display_form,
                            const std::string& long_form);
// A singles glossary's entry; nothing at all happens when it is there already.
void Add_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                       const std::string& entry_line, const std::string& display_form,
                       const std::string& long_form);
// A phrase entry. An identical entry takes the new display form and its lines the new line.
void Add_Phrase_Entry_To_File(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                              const std::string& entry_line, const std::string& display_form,
                              const std::string& long_form);

// Deleting removes the entry and every line with its short and long form.
void Delete_Word_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                       const std::string& long_form);
void Delete_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                          const std::string& long_form);
void Delete_Phrase_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& short_form,
                         const std::string& long_form);

// Replacing keeps the entry's place in the collection and puts the new line where its first line stood.
// When the new entry equals another entry of the same file, the two become one (entry and line).
void Replace_Singles_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& old_short_form,
                           const std::string& new_entry_line, const std::string& new_display_form,
                           const std::string& new_long_form, const std::string& new_short_form,
                           const std::string& old_long_form);
void Replace_Phrase_Entry(glossaryT& glossary, lineEditorT& lines, const std::string& old_short_form,
                          const std::string& new_entry_line, const std::string& new_display_form,
                          const std::string& new_long_form, const std::string& new_short_form,
                          const std::string& old_long_form);

}  // namespace qx
