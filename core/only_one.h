#pragma once
// One running instance per user and program. The Importer and the Reporter each keep one of these, with their
// own guard name and main window class.
//
// Contract:
// - `OnlyOne::Check_Single_Instance(names)` takes the named guard (platform/ipc/instance_guard.h) and keeps it
//   for the life of the object, which the program keeps until it ends.
//   - Nobody else holds it: `First` - go on starting.
//   - Another process holds it and a top-level window of the main window class exists (in this process or,
//     through the layer's remote windows, in another; the layer compares class names without regard to case): WM_SYSCOMMAND with SC_RESTORE (lParam 0) is posted to it, it is made the foreground window, and
//     the answer is `Ended`: the new process ends at once.
//   - Another process holds it but has no such window (not yet, or no more): `Second` - go on starting.
// - No windowing system is needed: the window is found and told through the platform's window layer, which
//   reaches the windows of other processes of the same user.
#include "platform/ipc/instance_guard.h"
#include "platform/window/messages.h"

#include <memory>
#include <string>

namespace qx {

struct InstanceNames {
    const char* guard;
    const char* window_class;
};

constexpr InstanceNames kImporterInstance{"Importer_Running", "QX3_Importer"};
constexpr InstanceNames kReporterInstance{"Countbook_Running", "Countbook"};

enum class InstanceCheck { First, Second, Ended };

class OnlyOne {
public:
    OnlyOne() = default;
    OnlyOne(const OnlyOne&) = delete;
    OnlyOne& operator=(const OnlyOne&) = delete;

    InstanceCheck Check_Single_Instance(const InstanceNames& names);
    // The window that was told to come forward (0 when none).
    plat::Hwnd Restored_Window() const { return restored_; }

private:
    std::unique_ptr<plat::InstanceGuard> guard_;
    plat::Hwnd restored_ = 0;
};

}  // namespace qx
