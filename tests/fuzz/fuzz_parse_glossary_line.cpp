// Any bytes as a glossary line: the parser and the clause walk never crash, a valid entry is within the format's limits, and
// writing it out again reads back as the same entry.
#include "core/collections/clause_index.h"
#include "core/collections/glossary_entry.h"
#include "core/glossary/glossary_line.h"
#include "core/text/text_tests.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    // The clause walk over the same bytes: every key lies inside the text, and a backward walk ends.
    for (const char* key : qx::Clause_Keys(line, qx::ClauseRules{static_cast<int>(size % 3), 1}))
        if (key < line.data() || key >= line.data() + size)
            __builtin_trap();
    for (int pos = static_cast<int>(size) - 1; pos >= 0;)
        (void)qx::Find_Clause_End(line, false, pos);

    const qx::ParsedLine p = qx::Parse_Glossary_Line(line);
    if (!qx::is_entry_kind(p.kind))
        return 0;
    if (p.short_form.empty() || p.short_form.size() > 63 || p.prefix.size() > 63 || p.display_form.size() > 255 ||
        p.expansion.empty() || p.expansion.size() > 16000)
        __builtin_trap();
    // A display form that holds the closing tag cannot be written in the tag form; that case is left out here.
    if (p.display_form.find(qx::kDisplayCloseTag) != std::string::npos)
        return 0;
    const std::string again = qx::Format_Glossary_Line(p.prefix, p.short_form, p.display_form, p.expansion);
    const qx::ParsedLine q = qx::Parse_Glossary_Line(again);
    if (q.kind != p.kind || q.prefix != p.prefix || q.short_form != p.short_form ||
        q.display_form != p.display_form || q.expansion != p.expansion)
        __builtin_trap();
    (void)qx::Make_Initials_Key(line, size % 2 == 0);
    return 0;
}
