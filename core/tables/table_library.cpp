/*
 * Keeps the table control library loaded at most once per program, with its handle in one
 * function-local object. Loading calls the library's attach entry with 1 and treats a missing
 * entry or a false answer as a failure. A failure unloads the library again, shows an error box
 * and posts a quit message. Releasing calls the entry with 0 before unloading.
 */
#include "core/tables/table_library.h"

#include "platform/dialogs/message_box.h"
#include "platform/files/library.h"
#include "platform/libs/dtbl32/dtbl32.h"
#include "platform/window/message_queue.h"

namespace qx {
namespace {

struct TableLibrary {
    plat::LibraryHandle handle = nullptr;
};

TableLibrary& table_library()
{
    static TableLibrary state;
    return state;
}

plat::dtbl::AttachEntry attach_entry(plat::LibraryHandle library)
{
    return reinterpret_cast<plat::dtbl::AttachEntry>(plat::library_symbol(library, plat::dtbl::kAttachEntry));
}

}  // namespace

bool load_table_library(plat::Hwnd owner)
{
    auto& state = table_library();
    if (state.handle)
        return true;
    state.handle = plat::load_library(plat::dtbl::kLibraryFile);
    if (state.handle) {
        auto attach = attach_entry(state.handle);
        // A library without the entry, or one that refuses, is freed again, so a non-null handle
        // always means the attach succeeded.
        if (attach && attach(1))
            return true;
        plat::free_library(state.handle);
        state.handle = nullptr;
    }
    plat::message_box(owner, "Table DLL not loaded!", "Quillex",
                      plat::MB_ICONHAND | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
    // The quit message only takes effect once the message loop runs, so the caller continues and
    // must check the false result.
    plat::post_quit_message(0);
    return false;
}

void release_table_library()
{
    auto& state = table_library();
    if (!state.handle)
        return;
    // Detaches before freeing; the library is still freed when the entry cannot be found.
    if (auto attach = attach_entry(state.handle))
        attach(0);
    plat::free_library(state.handle);
    state.handle = nullptr;
}

bool table_library_loaded() { return table_library().handle != nullptr; }

}  // namespace qx
