/*
 * Loads the three hook libraries from one folder and resolves every function of their tables by
 * name. Loader chains the lookups: the first missing symbol stops the chain and writes the library
 * and function into the error, and later lookups do nothing. Any failure closes whatever was
 * opened and leaves the caller's tables untouched; on success the whole set is copied out at once.
 */
#include "platform/input/hook_libraries.h"

#include <dlfcn.h>

namespace plat {
namespace {

class Loader {
public:
    Loader(void* handle, const std::string& library, std::string* error)
        : handle_(handle), library_(library), error_(error)
    {
    }

    // Fn is the slot's function-pointer type and the symbol's address is cast to it, so the
    // table's declared signature must match what the library exports.
    template <class Fn>
    Loader& get(Fn& slot, const char* name)
    {
        // After a failure further slots stay as they are and the first error is kept.
        if (!ok_)
            return *this;
        void* symbol = dlsym(handle_, name);
        if (!symbol) {
            ok_ = false;
            if (error_)
                *error_ = library_ + ": " + name + " not found";
            return *this;
        }
        slot = reinterpret_cast<Fn>(symbol);
        return *this;
    }

    bool ok() const { return ok_; }

private:
    void* handle_;
    std::string library_;
    std::string* error_;
    bool ok_ = true;
};

void* open(const std::string& folder, const std::string& name, std::string* error)
{
    // The folder is joined as given: an empty folder gives "/" followed by the name.
    const std::string path = folder + "/" + name;
    // RTLD_LOCAL: Keywatch's and Penwatch's same-named functions must not stand in for each other.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && error) {
        // dlerror gives the text of the latest dlopen failure, or null when it has none.
        const char* why = dlerror();
        *error = name + " not loaded: " + (why ? why : "unknown error");
    }
    return handle;
}

}  // namespace

bool load_hook_libraries(const std::string& folder, HookLibraries& out, std::string* error)
{
    // Everything is built in a local copy, so a partial load never reaches out.
    HookLibraries libs;
    const char* names[3] = {"Keywatch.so", "Penwatch.so", "Wndwatch.so"};
    for (int i = 0; i < 3; ++i) {
        libs.handles[i] = open(folder, names[i], error);
        // Stops at the first library that cannot be opened; unload_hook_libraries closes the ones
        // already open and skips the null handles.
        if (!libs.handles[i]) {
            unload_hook_libraries(libs);
            return false;
        }
    }
    auto& k = libs.keywatch;
    auto& p = libs.penwatch;
    auto& w = libs.wndwatch;
    // && stops early, so Penwatch is looked up only when every Keywatch function was found, and
    // the error names the first function missing.
    const bool ok = Loader(libs.handles[0], names[0], error)
                        .get(k.SetQuillexContext, "SetQuillexContext")
                        .get(k.InstallKeyboardHook, "InstallKeyboardHook")
                        .get(k.SuspendKeyboardHook, "SuspendKeyboardHook")
                        .get(k.ActivateKeyboardHook, "ActivateKeyboardHook")
                        .get(k.UninstallKeyboardHook, "UninstallKeyboardHook")
                        .get(k.Heartbeat, "Heartbeat")
                        .get(k.SinceLastHeartbeat, "SinceLastHeartbeat")
                        .get(k.InstallMouseHook, "InstallMouseHook")
                        .get(k.ActivateMouseHook, "ActivateMouseHook")
                        .get(k.UninstallMouseHook, "UninstallMouseHook")
                        .ok() &&
                    Loader(libs.handles[1], names[1], error)
                        .get(p.InstallMouseHook, "InstallMouseHook")
                        .get(p.ActivateMouseHook, "ActivateMouseHook")
                        .get(p.SetPenHandlerWindow, "SetPenHandlerWindow")
                        .get(p.SetWordWindow, "SetWordWindow")
                        .get(p.SetPhraseWindow, "SetPhraseWindow")
                        .get(p.SetGlossaryWindow, "SetGlossaryWindow")
                        .get(p.RemoveMouseHook, "RemoveMouseHook")
                        .ok() &&
                    Loader(libs.handles[2], names[2], error)
                        .get(w.SetSubscriberWindow, "SetSubscriberWindow")
                        .get(w.SetSetFocusMsg, "SetSetFocusMsg")
                        .get(w.SetMinMaxMsg, "SetMinMaxMsg")
                        .get(w.Hook, "Hook")
                        .get(w.Unhook, "Unhook")
                        .ok();
    if (!ok) {
        unload_hook_libraries(libs);
        return false;
    }
    // The handles go out with the tables: the caller now holds them and closes them through
    // unload_hook_libraries.
    out = libs;
    return true;
}

void unload_hook_libraries(HookLibraries& libraries)
{
    // Each handle is set to null after closing, so a second call closes nothing again.
    for (void*& h : libraries.handles) {
        if (h)
            dlclose(h);
        h = nullptr;
    }
    // The tables are cleared so that no pointer into a closed library is left to call.
    libraries.keywatch = {};
    libraries.penwatch = {};
    libraries.wndwatch = {};
}

}  // namespace plat
