#pragma once
// Condense: a whole glossary file read into the glossary builder, which merges repeated entries, and written
// back over the same file, in one of three ways: phrases sorted by short form (mode 0), duplicates removed with
// the phrases kept in the order they were first read (mode 1), or phrases sorted and selected by frequency as
// for a compiled glossary (mode 2).
//
// Contract:
// - `Condense_Glossary(file, sort by short forms, keep order)` is true only when the file was written (through
//   the builder's save: atomically, once). The callers pass (file, mode != 2, mode == 1). An empty name does
//   nothing. The builder's `Phrases_By_Short` takes the sort flag for the condense and its former value after.
// - Reading: entries take their counts from their prefixes ("{count}" for words, "{count weight}" for phrases);
//   without one they get the title's first number, or 5. A phrase without weight gets (expansion length - 5) x
//   count (0 below 6 characters), computed in 64 bits and kept at most 999,999. Lines outside the sections are
//   dropped; "[end]" lines too (the writer adds its own); includes stay.
// - A title line gives a section with its name and numbers (second number 7 when it has none); a "[Glossary"
//   line without a space after the word is a title without name or numbers.
// - A file that cannot be read: "Cannot find file: " + file; a walk that fails (empty file, a last line that is
//   no section, title, include or "[end]"; a section or title with nothing after it, a refused entry): file +
//   " is not a glossary file or is empty.", both captioned "Attempt to open Glossary fails"; a glossary error
//   ("Error in Word Section", "Error in Phrase Section", "Error after Glossary Title") is shown first, captioned
//   "Condensing Glossary " + file. In all these cases the file is left as it was.
// - An entry whose expansion is too long for the main program is left out (the builder names it) and the
//   condense goes on.
#include <string>

namespace qx::imp {

bool Condense_Glossary(const std::string& file, bool sort_by_short, bool keep_order);

}  // namespace qx::imp
