#pragma once
// Named shared memory that other processes of the same user can open: the client context and the message
// API's text area live in it.
//
// Contract:
// - `SharedMemory::open(name, size)` creates the area or opens the existing one of that name, read and
//   write, at least `size` bytes; `created()` tells which (a fresh area is all zero bytes).
// - Names are scoped to the user who runs the program and to the desktop session (platform/ipc/session_scope.h):
//   the same name opened by another user, or in another session of the same user (another display, another
//   runtime folder), is another area; the area is readable and writable by its owner only (POSIX shared memory, mode 0600). An object of
//   the scoped name that belongs to someone else, or that others may open, is refused.
// - The area lives while any process holds it open, as a named mapping does: when the last holder closes it
//   the name is removed, and an area left behind by a process that died is treated as fresh by the next
//   opener (created() true, zero-filled).
// - Failures answer an empty pointer and leave the reason in `error` (when given).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

class SharedMemory {
public:
    static std::unique_ptr<SharedMemory> open(std::string_view name, std::size_t size,
                                              std::string* error = nullptr);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    unsigned char* data() { return data_; }
    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool created() const { return created_; }

    // The POSIX name used for `name` by the calling user (tests look at it).
    static std::string system_name(std::string_view name);

private:
    SharedMemory() = default;
    std::string system_name_;
    int fd_ = -1;
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    bool created_ = false;
};

}  // namespace plat
