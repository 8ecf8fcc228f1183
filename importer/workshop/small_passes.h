#pragma once
// The workshop's small passes, each a sweep of one glossary file into another with a few handlers of its own.
//
// Contract (every pass: empty names do nothing; a source that cannot be read gives the sweep's box; the result
// tells whether the target was written):
// - `Remove_Small_Words(source, target, n)`: word entries whose expansion has fewer than n characters go.
// - `Remove_Digits_In_Shorts`: every digit from the third character of a phrase's short form on goes.
// - `Remove_Frequencies`: every entry is written without its frequency prefix.
// - `Retitle_Glossary(source, target, keep frequencies)`: the title lines get the target's name (no folder, no
//   extension): "[Glossary " + name + the rest of the title from its first "]", from one character before its
//   first "\xA9", or from one character before the first digit after a blank, whichever comes first; a title
//   with none of these becomes "[Glossary " + name. Entries keep their prefixes only with keep frequencies.
// - `Phrases_To_Words`: phrase sections become word sections ("[Words]" in place of "[Phrases]"); each phrase
//   becomes a word entry keyed by the first character of its expansion whose folded form is "-", a digit, "_" or
//   "a"-"z" (folded), keeping its display form only when that begins with the expansion (without regard to
//   case). A "{command}" or rich-text phrase, and one without such a character, stays a phrase, unchanged: these
//   are written as a "[Phrases]" section before the next "[end]" or "[Include " line, or at the end of the file,
//   and counted (`Phrases_To_Words_Not_Converted()`).
#include <string>

namespace qx::imp {

bool Remove_Small_Words(const std::string& source, const std::string& target, int minimum_length);
bool Remove_Digits_In_Shorts(const std::string& source, const std::string& target);
bool Remove_Frequencies(const std::string& source, const std::string& target);
bool Retitle_Glossary(const std::string& source, const std::string& target, bool keep_frequencies);
bool Phrases_To_Words(const std::string& source, const std::string& target);
int Phrases_To_Words_Not_Converted();

// The title line with the new name (Retitle's rule above).
std::string Retitled_Line(const std::string& title_line, const std::string& name);

}  // namespace qx::imp
