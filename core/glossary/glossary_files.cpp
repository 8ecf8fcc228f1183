/*
 * Reads glossary files whole or in pieces, accepting only regular files, and lets an in-memory
 * text stand in for a file that is about to be written. HeldGlossaryText objects form a stack
 * through one function-local pointer: each constructor pushes itself and each destructor restores
 * the entry below it, so holds must end in reverse order of creation. FileStream::open looks in
 * that stack first and opens the real file only when nothing is held, and read then serves either
 * the held bytes or the descriptor. Paths meet through canonical_path, so a held text is found
 * under any name that resolves to the same file.
 */
#include "core/glossary/glossary_files.h"

#include "platform/files/files.h"
#include "platform/system/fresh_memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

// A stream that served a held text, or failed to open, still has fd_ at -1 and closes nothing.
FileStream::~FileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// The newest live hold, or nullptr; returned by reference so the constructor and destructor can
// reassign it.
HeldGlossaryText*& held_text()
{
    static HeldGlossaryText* held = nullptr;
    return held;
}

}  // namespace

// outer_ takes the current top before this object replaces it, so For searches newest first and an
// inner hold of a file shadows an outer one.
HeldGlossaryText::HeldGlossaryText(const std::string& path, std::string_view bytes)
    : canonical_(canonical_path(path)), bytes_(bytes), outer_(held_text())
{
    held_text() = this;
}

HeldGlossaryText::~HeldGlossaryText() { held_text() = outer_; }

const std::string_view* HeldGlossaryText::For(const std::string& path)
{
    const HeldGlossaryText* held = held_text();
    // With nothing held, no path is canonicalized at all.
    if (!held || path.empty())
        return nullptr;
    const std::string canonical = canonical_path(path);
    for (; held; held = held->outer_)
        if (held->canonical_ == canonical)
            return &held->bytes_;
    return nullptr;
}

bool glossary_file_present(const std::string& path)
{
    return !path.empty() && (plat::file_exists(plat::to_native_path(path)) || HeldGlossaryText::For(path));
}

FileReadStatus FileStream::open(const std::string& path)
{
    if (path.empty())
        return FileReadStatus::cannot_open;
    // The held text wins over the disk, so a file not written yet opens as ok with its size taken
    // from the held bytes.
    if (const std::string_view* held = HeldGlossaryText::For(path)) {
        held_ = *held;
        size_hint_ = held_.size();
        return FileReadStatus::ok;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that may never come.
    const int fd = ::open(plat::to_native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileReadStatus::cannot_open;
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read; a folder, FIFO or
    // device is closed again and gives cannot_open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileReadStatus::cannot_open;
    }
    fd_ = fd;
    size_hint_ = static_cast<size_t>(st.st_size);
    return FileReadStatus::ok;
}

long FileStream::read(char* into, size_t bytes)
{
    // No descriptor means a held text: it hands out what remains and 0 once it is used up.
    if (fd_ < 0) {
        const size_t n = std::min(bytes, held_.size());
        std::memcpy(into, held_.data(), n);
        held_.remove_prefix(n);
        return static_cast<long>(n);
    }
    for (;;) {
        const ssize_t n = ::read(fd_, into, bytes);
        if (n >= 0)
            return static_cast<long>(n);
        // A read interrupted by a signal is retried; any other error gives -1.
        if (errno != EINTR)
            return -1;
    }
}

FileReadStatus read_regular_file(const std::string& path, std::string& bytes)
{
    bytes.clear();
    FileStream file;
    const FileReadStatus opened = file.open(path);
    if (opened != FileReadStatus::ok)
        return opened;
    // The size is only a hint: a file that grows or shrinks while we read is read to wherever it ends.
    bytes.reserve(file.size_hint());
    plat::prepare_for_writing(bytes.data(), bytes.capacity());
    char chunk[65536];
    for (;;) {
        const long n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            bytes.clear();
            return FileReadStatus::read_error;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return FileReadStatus::ok;
}

std::string canonical_path(const std::string& path)
{
    if (path.empty())
        return path;
    const std::string native = plat::to_native_path(path);
    std::error_code ec;
    // weakly_canonical follows links for the part of the path that exists; on error the absolute,
    // lexically normalized form is used instead.
    std::filesystem::path p = std::filesystem::weakly_canonical(native, ec);
    if (ec)
        return std::filesystem::absolute(native, ec).lexically_normal().string();
    return p.string();
}

bool same_file_path(const std::string& a, const std::string& b)
{
    // Equal strings need no file-system lookups.
    return a == b || canonical_path(a) == canonical_path(b);
}

std::string replace_extension(const std::string& path, const std::string& extension)
{
    size_t name_start = path.find_last_of("/\\");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    size_t dot = path.rfind('.');
    // A dot before the file name belongs to a folder: "dir.v2/readme" with ".bak" gives
    // "dir.v2/readme.bak", while "x.glo" gives "x.bak".
    if (dot == std::string::npos || dot < name_start)
        return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace qx
