/*
 * Holds the one program-wide ImportState, created on first use, and keeps the per-conversion tally
 * of source records left out, counted by reason.
 */
#include "importer/kernel/import_state.h"

namespace qx::imp {

namespace {

std::unique_ptr<ImportState>& state_holder()
{
    static std::unique_ptr<ImportState> state = std::make_unique<ImportState>();
    return state;
}

}  // namespace

ImportState& import_state()
{
    return *state_holder();
}

void reset_import_state()
{
    // Replaces the object; references obtained earlier from import_state() then refer to the
    // destroyed one.
    state_holder() = std::make_unique<ImportState>();
}

void Start_Records()
{
    import_state().records = RecordsLeftOut();
    import_state().whole_records = 0;
}

void RecordsLeftOut::Add(const char* reason)
{
    // Reasons are matched by text content and kept in first-seen order; a new reason starts at 1.
    for (auto& [known, count] : by_reason) {
        if (known == reason) {
            ++count;
            return;
        }
    }
    by_reason.emplace_back(reason, 1);
}

std::size_t RecordsLeftOut::Total() const
{
    // Each long line counts as one record; unheld characters are not counted.
    std::size_t total = long_lines.size();
    for (const auto& reason : by_reason)
        total += reason.second;
    return total;
}

}  // namespace qx::imp
