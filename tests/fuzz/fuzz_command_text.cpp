// Splitting arbitrary text into command units must always move forward, cover the text exactly once, never
// yield two text runs in a row, and read every tag the same when it stands alone.
#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qx::CommandRecord record;
    qx::CommandRecord alone;
    std::size_t pos = 0;
    bool last_was_text = false;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (!qx::Next_Command(text, pos, record) || pos <= start || pos > text.size())
            __builtin_trap();
        if (record.count < 1 || record.count > qx::CommandRecord::kMaxPairs)
            __builtin_trap();
        const std::string_view unit = text.substr(start, pos - start);
        const bool is_text = record.count == 1 && record.pairs[0].code == qx::kCmdText;
        if (is_text) {
            if (last_was_text || record.argument != unit)
                __builtin_trap();
        } else {
            std::size_t again = 0;
            if (!qx::Next_Command(unit, again, alone) || again != unit.size() || alone.count != record.count ||
                alone.has_argument != record.has_argument || alone.argument != record.argument)
                __builtin_trap();
            for (int i = 0; i < record.count; ++i) {
                if (alone.pairs[i].code != record.pairs[i].code ||
                    alone.pairs[i].parameter != record.pairs[i].parameter)
                    __builtin_trap();
            }
        }
        last_was_text = is_text;
    }
    if (qx::Next_Command(text, pos, record))
        __builtin_trap();
    return 0;
}
