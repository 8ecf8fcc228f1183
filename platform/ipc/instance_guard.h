#pragma once
// A named single-instance guard: the first process of the user's desktop session that takes a name holds it
// until the process ends; a later one of the same session learns that the name is taken.
//
// Contract:
// - `InstanceGuard::take(name)` locks a file named after `name` in the user's runtime folder (the folder of
//   the cross-process window channel: $XDG_RUNTIME_DIR, else "/tmp/quillex-<uid>", closed to other users),
//   whose name carries the session's display (platform/ipc/session_scope.h): a program on another display, or
//   with another runtime folder, takes a guard of its own, as it opens shared memory and sockets of its own.
//   The file is made with mode 0600 and never followed through a link. The lock belongs to the open file, so
//   the OS drops it when the holder dies: a crashed run never blocks the next start.
// - `already_exists()` is true when another holder (another process, or another guard of this process)
//   holds the name. `held()` is true when this guard holds it. When the file cannot be made at all, neither
//   is true, and the caller goes on as if it were alone.
// - Destroying the guard releases the name (a program keeps its guard until it ends).
#include <memory>
#include <string>

namespace plat {

class InstanceGuard {
public:
    static std::unique_ptr<InstanceGuard> take(const std::string& name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    bool held() const { return fd_ >= 0; }
    bool already_exists() const { return taken_elsewhere_; }

private:
    InstanceGuard() = default;
    int fd_ = -1;
    bool taken_elsewhere_ = false;
};

// The lock file of a name; empty when there is no safe runtime folder.
std::string instance_guard_path(const std::string& name);

}  // namespace plat
