#pragma once
// One glossary in memory: its file, its kind, the files its entries came from and its word and phrase
// collections. Only the open-glossary pool creates these (core/glossary/glossary_pool.h), so that every user of one file
// shares one object.
#include "core/collections/collections.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace qx {

enum GlossaryKind : int {
    kGeneralGlossary = 0,
    kPickListGlossary = 1,
    kSinglesGlossary = 2,
    kShortsGlossary = 3,
    kTypoGlossary = 4,
};

// The file-list number of a glossary's own file and its includes, and of a shorts file merged in.
constexpr std::int32_t kOwnFileNumber = 0;
constexpr std::int32_t kMergedShortsNumber = -1;

// Raised by the constructor for a kind outside 0 to 4; the pool turns it into a box.
class InvalidGlossaryType : public std::invalid_argument {
public:
    InvalidGlossaryType() : std::invalid_argument("Invalid glossary type") {}
};

struct GlossaryFile {
    std::string path;       // as written in the include line (or the glossary's own path)
    std::int32_t number;    // kOwnFileNumber or kMergedShortsNumber
    std::string canonical;  // the path's canonical form, under which files are compared
};

// An "[Include" line of the glossary's own file whose file could not be read or added nothing to the file list
// (an empty file, or one without sections). It stays in the file when the glossary is rewritten, at its place
// among the includes: before the file-list entry `before_file`.
struct UnreadInclude {
    std::string path;
    int before_file;
};

// A word entry of a general glossary that is shorter than "Glossary Word Letters": left out of the
// collections (so the engine never offers it), but kept so that a rewrite of the file does not drop it.
struct SetAsideWord {
    std::string short_form;
    std::string long_form;
    std::string display_form;
    std::int32_t number;
};

class glossaryT {
public:
    // Creates the collections that the kind asks for and loads the file with its includes at once.
    // Throws InvalidGlossaryType for a kind outside 0 to 4.
    glossaryT(const std::string& path, int kind);
    ~glossaryT();
    glossaryT(const glossaryT&) = delete;
    glossaryT& operator=(const glossaryT&) = delete;

    // Forgets everything loaded and loads the file again (after it was changed on disk).
    void Reload();
    void Load_File();

    const std::string& path() const { return path_; }
    const std::string& canonical() const { return canonical_; }
    int kind() const { return kind_; }

    // Files the entries came from, in reading order; an entry's number is its file's position here.
    std::vector<GlossaryFile> files;
    std::unique_ptr<wordCollectionT> words;
    std::unique_ptr<phraseCollectionT> phrases;

    std::vector<UnreadInclude> unread_includes;
    std::vector<SetAsideWord> set_aside_words;

    // False when the load stopped on an error or the glossary's own file could not be read: what is in memory
    // is then not the whole file, and writing it back would lose entries.
    bool loaded_whole() const { return loaded_whole_; }
    void mark_load_incomplete() { loaded_whole_ = false; }

    // Keeps a word entry that is too short for the collections (once, like the collections' duplicates).
    void set_aside_word(const std::string& short_form, const std::string& long_form,
                        const std::string& display_form, std::int32_t number);

    // Position of a file in `files` (the same file whatever the spelling of its path), or -1.
    int file_index(const std::string& path) const;
    // The position of the glossary's own file in `files`, or -1: the same as file_index(path()) without asking
    // the file system, so a window can ask for every screenful it draws.
    int own_file_index() const;
    int add_file(const std::string& path, std::int32_t number);

private:
    void create_collections();
    // Only the first load of a new glossary is timed.
    void load(bool timed);

    std::string path_;
    std::string canonical_;
    int kind_;
    std::unordered_set<std::string> set_aside_keys_;
    bool loaded_whole_ = true;
};

}  // namespace qx
