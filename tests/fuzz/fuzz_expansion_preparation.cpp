// Arbitrary long forms, stored in a glossary and expanded in turn with and without the resume flag: the prepared
// text never loses a byte of plain text, and once every entry is deleted no continuation points into freed
// text (AddressSanitizer would see the next read of one).
//
// Input: one byte of resume flags, then up to four long forms separated by NUL bytes.
#include "core/collections/collections.h"
#include "core/glossary/glossary.h"
#include "engine/expansion/expansion_preparation.h"
#include "engine/expansion/resume_stack.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

qx::glossaryT* fuzz_glossary()
{
    static std::unique_ptr<qx::glossaryT> glossary = [] {
        char path[] = "/tmp/fuzz_preparation_XXXXXX";
        const int fd = mkstemp(path);
        if (fd < 0)
            __builtin_trap();
        const std::string_view bytes = "[Phrases]\r\n[end]\r\n";
        if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            __builtin_trap();
        close(fd);
        auto g = std::make_unique<qx::glossaryT>(path, 0);
        unlink(path);
        return g;
    }();
    return glossary.get();
}

// Longer than any tag, so replacements make the text grow.
const char* long_text(long long)
{
    return "a date text that is much longer than the tag it replaces";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const bool wired = [] {
        qx::Set_Date_Texts({&long_text, &long_text, [] { return long_text(0); }, [] { return long_text(0); }});
        return true;
    }();
    (void)wired;
    const uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> forms;
    while (forms.size() < 4 && !rest.empty()) {
        const size_t end = rest.find('\0');
        const std::string_view form = rest.substr(0, end);
        if (!form.empty())
            forms.emplace_back(form);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    qx::glossaryT* g = fuzz_glossary();
    const std::string shorts[] = {"fa", "fb", "fc", "fd"};
    for (size_t i = 0; i < forms.size(); ++i)
        g->phrases->Insert(shorts[i], forms[i], "", 0);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < forms.size(); ++i) {
            const qx::pairT* entry = nullptr;
            for (int32_t k = 0; k < g->phrases->Count(); ++k)
                if ((*g->phrases)[k].short_form == shorts[i])
                    entry = &(*g->phrases)[k];
            if (entry == nullptr)
                __builtin_trap();
            qx::ExpansionState state;
            const bool resume = (flags >> (round * 4 + i)) & 1;
            qx::Prepare_Expansion(*entry, g, resume, 2, state);
            // A long form without braces, angle brackets or suffix characters comes out unchanged but for its
            // line breaks (and without a continuation taken up).
            if (entry->long_form.find_first_of("{<_|\xB6") == std::string::npos && !resume &&
                state.text != entry->long_form)
                __builtin_trap();
        }
    }
    for (size_t i = 0; i < forms.size(); ++i)
        g->phrases->Delete(shorts[i], forms[i], 0);
    if (g->phrases->Count() != 0 || !qx::resume_stack().empty())
        __builtin_trap();
    qx::Clear_Resume();
    return 0;
}
