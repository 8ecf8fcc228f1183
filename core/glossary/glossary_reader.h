#pragma once
// Reading glossary text files into a glossaryT: one TFileReader per file, includes followed at once and each
// file read at most once per load.
#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_line.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qx {

class glossaryT;
class pairCollectionT;

// Longest line a glossary file may hold; a longer one stops the load.
constexpr size_t kMaxGlossaryLine = 19998;
// A file is read through a window of at most this many bytes (a text block's), which always holds a whole line.
constexpr size_t kGlossaryReadWindow = size_t{256} * 1024;
// Longest "[Include" line whose path is taken.
constexpr size_t kMaxIncludeLine = 511;

// Settings of the glossary store that belong to other units.
struct GlossaryStoreSettings {
    // The shorts glossary's file, merged into every general glossary when phrases are accepted by a key.
    // Set by the active glossaries; empty when there is none.
    std::string shorts_path;
};

GlossaryStoreSettings& glossary_store_settings();
void reset_glossary_store_settings();

// What all readers of one load share.
struct GlossaryLoad {
    bool stop = false;
    std::unordered_set<std::string> visited;  // canonical paths read during this load
};

class TFileReader {
public:
    // Reads the whole file; a file that cannot be read gives its box and a reader with no lines.
    TFileReader(GlossaryLoad& load, std::int32_t mode, glossaryT& glossary, const std::string& path);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    void ReadAll();
    // Reads the next line; false at the end of the file (or when the line was too long and the load stops).
    bool ReadLine();
    bool AtEnd() const { return eof_ && pos_ >= end_; }

    void ReadInclude();
    void ReadWordSection();
    void ReadPhraseSection();
    void ReadEntries(pairCollectionT* collection);

    const std::string& line() const { return line_; }
    // False when the file could not be opened or read.
    bool readable() const { return readable_; }

private:
    void next_line() { have_line_ = ReadLine(); }
    bool own_file() const;
    void stop_load();
    void take_entry(pairCollectionT* collection, ParsedLine& parsed);
    // Moves the unread bytes to the window's start and reads more after them; false when reading failed.
    bool fill();

    GlossaryLoad& load_;
    std::int32_t mode_;
    glossaryT& glossary_;
    std::string path_;
    FileStream file_;
    char* window_ = nullptr;
    size_t window_bytes_ = 0;
    size_t pos_ = 0;  // the next unread byte of the window
    size_t end_ = 0;  // the end of what the window holds
    bool eof_ = true;
    std::string line_;
    std::size_t line_number_ = 0;  // of line_, from 1
    // The lines the person chose to go on without (their numbers and bytes): taken out of the file once it has
    // been read whole, so that the question does not come back at every load.
    std::vector<std::pair<std::size_t, std::string>> skipped_;
    ParsedLine parsed_;  // the entry line being taken; its strings keep their buffers from line to line
    bool have_line_ = false;
    int file_index_ = -1;
    bool readable_ = false;
};

// Rewrites a glossary file without the lines of these numbers (from 1; lines end at CR, a CR LF being one end),
// each only when it still holds the bytes given; the other bytes stay as they are. The file is replaced whole
// (atomically) or not at all; false when it was left as it was.
bool Drop_Glossary_Lines(const std::string& path, const std::vector<std::pair<std::size_t, std::string>>& lines);

// Reads one file into the glossary unless it was already read during this load. False when the file could not
// be read.
bool Read_Glossary_File_Into(GlossaryLoad& load, std::int32_t mode, const std::string& path, glossaryT& glossary);

// Merges the shorts glossary's file (mode -1) into the glossary, when there is a shorts glossary.
void Read_Shorts_Into(GlossaryLoad& load, glossaryT& glossary);

}  // namespace qx
