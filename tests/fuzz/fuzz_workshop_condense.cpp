// Condense on arbitrary bytes in each of its three modes: it ends without a crash, and the file is either
// rewritten (the result true) or left byte for byte as it was (false).
#include "importer/kernel/import_state.h"
#include "importer/workshop/condense.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

const std::string& glossary_file()
{
    static const std::string path = workshop_fuzz::scratch("condense");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    workshop_fuzz::fresh_input();
    const int mode = data[0] % 3;
    const bool by_short_before = (data[0] & 0x80) != 0;
    qx::imp::import_state().Phrases_By_Short = by_short_before;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!workshop_fuzz::write_bytes(glossary_file(), bytes))
        return 0;
    const bool written = qx::imp::Condense_Glossary(glossary_file(), mode != 2, mode == 1);
    const std::string after = workshop_fuzz::read_bytes(glossary_file());
    if (!written && after != bytes)
        std::abort();  // a condense that failed changed the file
    if (written)
        workshop_fuzz::crlf_lines(after);
    if (qx::imp::import_state().Phrases_By_Short != by_short_before)
        std::abort();
    return 0;
}
