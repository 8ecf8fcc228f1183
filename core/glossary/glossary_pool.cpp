/*
 * Keeps one loaded glossaryT per file, in a function-local vector of reference-counted slots.
 * Acquire_Glossary looks the file up by canonical path and either adds a reference or loads a new
 * glossary at the end of the vector. Release_Glossary counts down and erases the slot at zero,
 * which moves every later slot down by one, so a slot number holds only until the next release.
 * Slot numbers start at 1, and -1 means absent.
 */
#include "core/glossary/glossary_pool.h"

#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_strings.h"
#include "core/minidos/clipboard_cursor.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "platform/dialogs/message_box.h"

namespace qx {
namespace {

// The slot of the program's timing trace that measures a glossary made by the pool.
constexpr int kPoolLoadTimingSlot = 1;

}  // namespace

Open_Glossary_Pool& open_glossary_pool()
{
    // Built on first use and shared by every caller.
    static Open_Glossary_Pool pool;
    return pool;
}

void reset_open_glossary_pool()
{
    open_glossary_pool().slots.clear();
}

glossaryT* Acquire_Glossary(const std::string& path, int kind)
{
    auto& slots = open_glossary_pool().slots;
    // Found by canonical path, so another name for the same file shares the loaded object even
    // when a different kind is requested.
    int found = Find_Pooled_Glossary(path);
    if (found > 0) {
        auto& slot = slots[static_cast<size_t>(found - 1)];
        ++slot.references;
        return slot.glossary.get();
    }
    // The limit applies only to new loads; a file already pooled can still be acquired when the
    // pool is full.
    if (static_cast<int>(slots.size()) >= kMaxPooledGlossaries) {
        Res_Path_Message_Box(0, kStrTooManyGlossaries, path, plat::MB_OK | plat::MB_ICONEXCLAMATION,
                             kStrGlossaryNotOpened);
        return nullptr;
    }
    std::unique_ptr<glossaryT> glossary;
    const ProgramServices& services = program_services();
    try {
        Show_Hourglass();
        // The timing hooks are optional and are called only when set.
        if (services.mark_time)
            services.mark_time(kPoolLoadTimingSlot);
        glossary = std::make_unique<glossaryT>(path, kind);
        if (services.log_elapsed_time)
            services.log_elapsed_time(kPoolLoadTimingSlot);
        Show_Arrow();
    } catch (const InvalidGlossaryType&) {
        Show_Arrow();
        Res_Message_Box(0, kStrInvalidGlossaryType, kStrGlossaryInternalError, plat::MB_OK | plat::MB_ICONSTOP);
        return nullptr;
    }
    // The slot is added only after loading succeeded, and it starts with one reference.
    slots.push_back({std::move(glossary), 1});
    return slots.back().glossary.get();
}

void Release_Glossary(glossaryT* glossary)
{
    int slot = Find_Pooled_Object(glossary);
    if (slot < 0)
        return;
    auto& slots = open_glossary_pool().slots;
    // Slot numbers start at 1, so slot n is element n - 1.
    auto it = slots.begin() + (slot - 1);
    // Erasing closes the gap by shifting every later slot down by one.
    if (--it->references <= 0)
        slots.erase(it);
}

int Find_Pooled_Glossary(const std::string& path)
{
    const std::string canonical = canonical_path(path);
    const auto& slots = open_glossary_pool().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].glossary->canonical() == canonical)
            return static_cast<int>(i) + 1;
    return -1;
}

int Find_Pooled_Object(const glossaryT* glossary)
{
    if (!glossary)
        return -1;
    const auto& slots = open_glossary_pool().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].glossary.get() == glossary)
            return static_cast<int>(i) + 1;
    return -1;
}

int Pooled_Glossary_Count()
{
    return static_cast<int>(open_glossary_pool().slots.size());
}

glossaryT* Pooled_Glossary(int slot)
{
    const auto& slots = open_glossary_pool().slots;
    if (slot < 1 || slot > static_cast<int>(slots.size()))
        return nullptr;
    return slots[static_cast<size_t>(slot - 1)].glossary.get();
}

}  // namespace qx
