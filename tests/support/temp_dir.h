#pragma once
// Scratch folders and environment overrides for tests. Every test that touches the per-user configuration
// folder points XDG_CONFIG_HOME at a TempDir of its own, so tests run in parallel without meeting.
#include <filesystem>
#include <string>

namespace qxtest {

class TempDir {
public:
    // `suffix` ends the folder's name (" \xC3\xBC": a path holding a character beyond ASCII).
    explicit TempDir(const std::string& suffix = "");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Path of a file below the folder (not created).
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }
    // Writes bytes exactly as given (no line-end translation); creates parent folders.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// A folder in which no file can be made while the object lives: its write permission taken away, or, for the
// superuser whom permissions do not stop, marked immutable. `closed()` is false where neither can be done here.
class ClosedFolder {
public:
    explicit ClosedFolder(const std::string& folder);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    bool closed() const { return closed_; }

private:
    std::string folder_;
    bool closed_ = false;
    bool immutable_ = false;
};

// While it lives, files this process and the programs it starts write are cut at `bytes`, the signal of a write
// past it set aside: such a write fails (EFBIG), as one fails on a full disk. `set()` is false where the limit
// could not be set.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return set_; }

private:
    unsigned long before_ = 0;
    void (*signal_before_)(int) = nullptr;
    bool set_ = false;
};

// Reads a whole file as bytes; empty when missing.
std::string read_file(const std::string& path);

// Sets an environment variable for the life of the object and restores the old value after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_old_ = false;
};

}  // namespace qxtest
