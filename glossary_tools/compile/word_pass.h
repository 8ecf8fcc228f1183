#pragma once
// The word pass, first half of a compilation: counts every word of the input, folds capitalised forms into
// their ordinary forms where the capital only comes from a sentence start or from shouting, writes the
// glossary's header and [Words] section, and rewrites the input as a file of word codes in which runs of
// words (words joined by nothing but spaces and commas) are separated, for the phrase pass.
//
// Contract:
// - Runs under an open meter (a cancelled step sets error 0) and the options of compile_options().
// - Answers the word table of the significant words (the phrase pass addresses words by their position in
//   it), or null when the compilation was aborted; the output glossary is deleted when the pass stops after
//   beginning it.
// - The word-code file holds 16-bit little-endian codes: a code per word, 0 at the end of each run, 1 at the
//   end of the file.
#include "glossary_tools/compile/collections.h"
#include "glossary_tools/compile/word_table.h"

#include <memory>
#include <string>

namespace qx {

constexpr const char* kStartersFile = "Starters.txt";
constexpr const char* kOptionFolder = "Option";

// Capitalised words that usually only begin a sentence: "Starters.txt" in the data root's "Option" folder,
// else the built-in list.
void Load_Starter_Words(String_Collection_Object& starters);

std::unique_ptr<Word_Table> Compile_Words(const std::string& input_path, const std::string& code_path,
                                          const std::string& output_path);

// The first line of a compiled glossary: "[Glossary " + the input's name (first letter in upper case) + F and
// M as "%4i" + "]".
std::string Compiled_Glossary_Header(const std::string& input_path, int min_word_frequency, int max_phrase);
// The input's file name without folder and extension in Windows-1252 ('?' for what the code page lacks), its
// first letter in upper case.
std::string Compiled_Glossary_Name(const std::string& input_path);

}  // namespace qx
