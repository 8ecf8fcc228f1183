#pragma once
// The Importer's own glossary object, for the converters that collect plain entries (no counts) and write them
// with Write_Converted_Glossary; it holds core's entry collections with the Importer's options. It is a
// different, older object than the main program's glossary (core/glossary/glossary.h), hence its own namespace.
//
// Contract:
// - `glossaryT(path, kind)`: the path is cut at 260 characters; kind 0 has a word and a phrase collection,
//   kinds 1 to 4 a phrase collection only, any other kind none. The file list starts empty.
// - `File_Index`: the position of the glossary's own path in its file list, or -1.
// - `Glossary_Name(path, capitalise)`: the file name without folder and extension (up to its first "."); with
//   `capitalise` a first letter a-z becomes a capital.
// - `Write_Converted_Glossary(glossary, title, file)` writes the includes before the own file (those numbered
//   below 2), the "[Glossary <title>]" line (no title: the capitalised name of the glossary's path), "[Words]"
//   and "[Phrases]" with the entries numbered as the own file's position, grouped by their first one or two
//   characters (an empty line before each group), then the includes after the own file. CR LF line ends; the
//   file is replaced atomically, without the read-only question (staged with the run's other files while a
//   conversion run has them, run_files.h). False, after a box, when it was not written.
#include "core/collections/collections.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx::imp {

struct GlossaryListFile {
    std::string name;
    std::int32_t number = 0;
};

class glossaryT {
public:
    glossaryT(const std::string& path, int kind);
    glossaryT(const glossaryT&) = delete;
    glossaryT& operator=(const glossaryT&) = delete;

    std::string path;
    std::string name;
    int kind = 0;
    std::vector<GlossaryListFile> files;
    std::unique_ptr<wordCollectionT> words;
    std::unique_ptr<phraseCollectionT> phrases;
};

int File_Index(const glossaryT& glossary);
std::string Glossary_Name(const std::string& path, bool capitalise);
// The lines Write_Converted_Glossary writes (without line ends).
std::vector<std::string> Converted_Glossary_Lines(const glossaryT& glossary, const std::optional<std::string>& title);
bool Write_Converted_Glossary(const glossaryT& glossary, const std::optional<std::string>& title,
                              const std::string& file_name);
// A glossary's whole text written as Write_Converted_Glossary writes it (atomically, a box when it fails).
bool Write_Glossary_Text(const std::string& text, const std::string& file_name);

}  // namespace qx::imp
