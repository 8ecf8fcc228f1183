#pragma once
// File access for glossary files: whole-file reads that never block on or read from anything but a regular file,
// and the canonical form under which two names are known to be one file. (Atomic replacement and the read-only
// test are the platform's: platform/files/files.h.)
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

enum class FileReadStatus {
    ok,
    cannot_open,  // missing, not a regular file (folder, FIFO, device) or not readable
    read_error,   // opened, but reading failed part way
};

// Reads the whole of a regular file into `bytes`. A FIFO or device is refused without waiting on it.
FileReadStatus read_regular_file(const std::string& path, std::string& bytes);

// A regular file read piece by piece from its start (a glossary being loaded), opened as read_regular_file opens
// it, so that a large file never lies in memory whole. A file whose text is held (HeldGlossaryText) is read from
// that text instead.
class FileStream {
public:
    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // ok, or cannot_open as read_regular_file says it.
    FileReadStatus open(const std::string& path);
    // The size the file had when opened (a hint: it may grow or shrink while it is read).
    size_t size_hint() const { return size_hint_; }
    // Reads up to `bytes` into `into`: the count read, 0 at the file's end, -1 when reading failed.
    long read(char* into, size_t bytes);

private:
    int fd_ = -1;
    size_t size_hint_ = 0;
    std::string_view held_;  // what is left to read of a held text
};

// The text a glossary file is about to be given, held in memory while it stands for the file: a glossary
// loaded from that file meanwhile reads it, and the file counts as present even before it exists. So a
// glossary made in memory (a merge's joined files) loads as the file it will become, and the file is written
// once, from the loaded entries. The caller keeps the bytes alive while they are held.
class HeldGlossaryText {
public:
    HeldGlossaryText(const std::string& path, std::string_view bytes);
    ~HeldGlossaryText();
    HeldGlossaryText(const HeldGlossaryText&) = delete;
    HeldGlossaryText& operator=(const HeldGlossaryText&) = delete;

    // The text held for the file `path` names, or nullptr.
    static const std::string_view* For(const std::string& path);

private:
    std::string canonical_;
    std::string_view bytes_;
    HeldGlossaryText* outer_;
};

// A regular file or a held text is at `path`.
bool glossary_file_present(const std::string& path);

// The absolute form of a path with '\' read as '/', "." and ".." resolved and symbolic links followed as far as
// they exist. Two names are one file when their canonical paths are equal byte for byte (case counts).
std::string canonical_path(const std::string& path);

bool same_file_path(const std::string& a, const std::string& b);

// The path with its extension (from the last '.' of the file name) replaced by `extension` (".bak").
std::string replace_extension(const std::string& path, const std::string& extension);

}  // namespace qx
