// UTF-8 decoding of arbitrary bytes must never read past the input or crash.
#include "platform/text/codepage.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string ansi = plat::utf8_to_cp1252(in);
    std::string back = plat::cp1252_to_utf8(ansi);
    if (plat::utf8_to_cp1252(back) != ansi)
        __builtin_trap();
    return 0;
}
