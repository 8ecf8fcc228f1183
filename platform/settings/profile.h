#pragma once
// Settings files ("profile" files: INI text with [Section] headers and key=value lines).
//
// Contract:
// - `file` is a path; a bare file name (no '/' or '\') is looked up in the Windows folder, which is
//   `windows_folder()` = $XDG_CONFIG_HOME/quillex (default ~/.config/quillex). '\' in a path is a separator.
//   A bare name matches a file of the Windows folder whatever its case.
// - Section and key names compare without regard to case (ASCII); spaces around names and values are ignored.
//   A value wrapped in matching double or single quotes is read without them. The first section of a name and the
//   first key of a name in it count. Lines starting with ';' and lines outside any section are never keys.
// - `get_profile_string` gives the value, or `def` when the file, section or key is missing; the result is cut
//   to `buffer_size` - 1 characters, as a fixed buffer of that size would hold. The settings files use "###" as
//   the default that marks a missing value.
// - `get_profile_int` gives the leading decimal digits of the value (an optional '-' first; no digits gives 0);
//   `def` when the key is missing.
// - Writes change only the named lines: every other line, comment and blank line stays as it was. The file is
//   written with CR LF line ends and replaced atomically (written beside, then renamed), so it is never left
//   half-written. A section, key or value holding CR or LF is refused (false, nothing written): the file could
//   not give it back. A missing file is created (and, for a bare name, the Windows folder too); a read-only file is
//   left untouched and the write returns false. Deleting what is not there, and writing a key's line as it
//   stands, succeed and write nothing. A write holds the lock "<file>.lock" beside the file (locked_files.h,
//   made when missing) from its read of the file to its replacement, so that programs changing one file at
//   once each keep their change; a file whose lock cannot be made is not written (false).
// - Section and key lists come in file order, each name once.
// - Text is Windows-1252 bytes, taken and given as they are.
#include "platform/files/files.h"

#include <optional>
#include <string>
#include <vector>

namespace plat {

std::string windows_folder();
// The path a profile call uses for `file` (see the rules above).
std::string profile_path(const std::string& file);

std::string get_profile_string(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& def, size_t buffer_size = 261);
int get_profile_int(const std::string& file, const std::string& section, const std::string& key, int def);

bool write_profile_string(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value);
// The same write for a settings file that matters only while the programs run (emptied at each start), which
// may skip the flush to the disk (`Flush::skipped`).
bool write_profile_string(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value, Flush flush);
// The "null value" write of the profile functions: removes the key.
bool delete_profile_key(const std::string& file, const std::string& section, const std::string& key);
// The "null key" write: removes the section with all its lines.
bool delete_profile_section(const std::string& file, const std::string& section);

std::vector<std::string> get_profile_sections(const std::string& file);
std::vector<std::string> get_profile_keys(const std::string& file, const std::string& section);

// Writes that can be taken back key by key, for a dialog that writes each change at once and whose Cancel
// undoes them while other programs (or other parts of this one) write the same files.
// - `write` is `write_profile_string`; under the same lock it notes what the key was before its first write
//   here (its line as the file spelt it, or that neither it, its section nor the file was there) and the line
//   the last write here left.
// - `put_back` changes each file once, under its lock: a key whose line is still what the last write here left
//   gets its line back, or goes when it was not there (then its section, when the writes made it and nothing
//   but blank lines is left in it, and the file, when the writes made it and it is left empty). A key someone
//   else wrote since keeps what they wrote, and every other key stays. It answers the paths of the files that
//   could not be written back (none: all put back) and forgets every write.
class ProfileUndo {
public:
    bool write(const std::string& file, const std::string& section, const std::string& key,
               const std::string& value);
    std::vector<std::string> put_back();

private:
    struct Key {
        std::string path;
        std::string section;
        std::string key;
        std::optional<std::string> was;  // nothing: the key was not there
        bool section_was = false;
        std::string now;
    };
    struct File {
        std::string path;
        bool existed = false;
    };
    std::vector<Key> keys_;
    std::vector<File> files_;
};

}  // namespace plat
