#pragma once
// A whole file mapped read-only into memory: large inputs (a year's journal) are read where the system keeps
// them, without copying them into a buffer first.
//
// Contract: `open` maps a regular file (false, and no bytes, when it cannot be opened or mapped; an empty file
// opens with no bytes). The bytes stay valid until the object is closed, reopened or destroyed. The files read
// this way are only ever replaced whole (renamed over) or appended to, never cut short in place, so the mapped
// length stays readable.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile() { close(); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool open(const std::string& path);
    void close();
    std::string_view bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

}  // namespace plat
