#pragma once
// Files that several programs write: a lock beside the file that every writer holds, a record appended whole,
// and a file created only where none exists.
//
// Contract:
// - `FileLock(path)` takes an exclusive lock (flock) on "<path>.lock", creating that file when needed, and
//   waits while another process or another FileLock holds it; the lock ends with the object (or the process).
//   `held()` is false when the lock file could not be made; the caller then must not write.
// - `FolderLock(folder)` takes an exclusive lock (flock) on the folder itself, for writers that replace files of
//   that folder by renames, and waits the same way; it makes no file. `held()` is false where the folder cannot be
//   opened or its file system takes no such lock.
// - `append_text_record` (caller holds the file's lock): adds `record` at the end of a text file in one write
//   and syncs it to the disk. A missing file is created with `first_line` before the record; a file whose last
//   byte is not LF gets CR LF first, so the record always starts a line. On any failure the file is cut back to
//   what it was (a file it created is removed) and the answer is false: a record is there whole or not at all.
// - `create_new_file` writes the bytes into a file that did not exist: the whole content appears at once under
//   the name (written beside, synced, then linked), and an existing file is never touched.
#include <string>
#include <string_view>

namespace plat {

class FileLock {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

class FolderLock {
public:
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The lock file of `path`: "<path>.lock".
std::string lock_file_path(const std::string& path);

bool append_text_record(const std::string& path, std::string_view first_line, std::string_view record);

enum class CreateResult { Created, Exists, Failed };
CreateResult create_new_file(const std::string& path, std::string_view bytes);

}  // namespace plat
