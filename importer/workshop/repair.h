#pragma once
// Repair: rebuilds a glossary file that the glossary reader refuses. End-of-file characters go, the file gets a
// title when it has none and an "[end]" when it lacks one, lost braces of frequency prefixes are put back, every
// entry line is rewritten in one canonical form, and what cannot be understood becomes an empty line. Entry
// lines are read character by character, so damaged lines survive where they can.
//
// Contract:
// - `Repair_Glossary(glossary path, source, target)` reads the source whole (byte 26 dropped everywhere) and
//   writes the target once, through the Importer's save routine; source and target may be one file. The
//   result tells whether the target was written. Empty names do nothing; a source that cannot be read shows
//   "Cannot find file: " + source (caption "Attempt to open Glossary fails") and writes nothing.
// - Without a title line of its own the output begins with "[Glossary " + the glossary path's name (no folder,
//   no extension) + "  40  6 ]". Section lines become "[Words]" and "[Phrases]"; include lines stay, with an
//   empty line between two of them; lines outside the sections become empty lines; "[end]" is added at the end
//   when the file had none, and one empty line closes the file.
// - A word line is written "{%4u}" (or "{%6u}" from 10,000), TAB, the one-character short form, TAB, a space,
//   the expansion (at most 255 characters); one without a valid one-character short form or expansion is
//   dropped. A phrase line is written with the builder's phrase prefix (first number in 4 columns, 6 from 10,000;
//   second at most 999,999 in 6 columns, 7 when the first reaches 100,000; always a blank between them), a
//   space, the short form, TAB, the expansion. A short form of fewer than 2 characters takes the expansion's
//   first short-form character when empty and then "zzz"; a first field longer than 63 characters gives 63. A
//   missing second number becomes (expansion length - 5) x first, computed in 64 bits. A line that ends before
//   its expansion becomes an empty line. A phrase whose expansion is longer than 16,000 characters is dropped
//   (the main program could not load its line).
// - A prefix without its "{" (a digit first, a "}" later) gets one; one that lost its "}" gets it after the last
//   digit before the line's first letter (after its last digit when it has no letter; after the "{" when no
//   digit comes before the first letter). A missing first number is 5.
// - A walk that fails (an empty source; a last line that is no title, section, include or "[end]"; a title
//   with nothing after it) shows target + " is not a glossary file or is empty." captioned "Attempt to open
//   Glossary fails"; a glossary error ("Error after Glossary Title", ...) first shows its message captioned
//   "Condensing Glossary " + target. The output is written all the same.
#include <string>

namespace qx::imp {

bool Repair_Glossary(const std::string& glossary_path, const std::string& source, const std::string& target);

}  // namespace qx::imp
