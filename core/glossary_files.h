#pragma once
// File access for glossary files: whole-file reads that never block on or read from anything but a regular file,
// and the canonical form under which two names are known to be one file. (Atomic replacement and the read-only
// test are the platform's: platform/files/files.h.)
#include "platform/system/large_arrays.h"

#include <string>

namespace qx {

enum class FileReadStatus {
    ok,
    cannot_open,  // missing, not a regular file (folder, FIFO, device) or not readable
    read_error,   // opened, but reading failed part way
};

// Reads the whole of a regular file into `bytes`. A FIFO or device is refused without waiting on it.
FileReadStatus read_regular_file(const std::string& path, std::string& bytes);

// The bytes of a file that is read once and dropped (a glossary being loaded): a large file's lie in 2 MB pages,
// which the system supplies many times faster than small ones, and go back to it as soon as they are dropped.
using PassingBytes = std::basic_string<char, std::char_traits<char>, plat::ArrayAllocator<char>>;
FileReadStatus read_regular_file(const std::string& path, PassingBytes& bytes);

// The absolute form of a path with '\' read as '/', "." and ".." resolved and symbolic links followed as far as
// they exist. Two names are one file when their canonical paths are equal byte for byte (case counts).
std::string canonical_path(const std::string& path);

bool same_file_path(const std::string& a, const std::string& b);

// The path with its extension (from the last '.' of the file name) replaced by `extension` (".bak").
std::string replace_extension(const std::string& path, const std::string& extension);

}  // namespace qx
