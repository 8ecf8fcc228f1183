/*
 * Small helpers that append a Windows line break, one printf-formatted integer, or one or two
 * texts to a QX_MemoryStream.
 */
#include "importer/kernel/word_stream.h"

#include <cstdio>
#include <string>

namespace qx::imp {

void Write_New_Line(QX_MemoryStream& stream)
{
    stream.Write("\r\n", 2);
}

void Write_Formatted(QX_MemoryStream& stream, const char* format, std::int32_t argument)
{
    char small[64];
    // snprintf returns the full length the text needs, even when it did not fit, so n tells which
    // path to take.
    const int n = std::snprintf(small, sizeof small, format, argument);
    // A negative result (an encoding error) or an empty text writes nothing.
    if (n <= 0)
        return;
    if (static_cast<std::size_t>(n) < sizeof small) {
        stream.Write(small, static_cast<std::size_t>(n));
        return;
    }
    // A longer text is formatted again into a buffer that fits it: n = 100 gives 101 bytes, and
    // pop_back drops the terminating NUL so 100 are written.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, argument);
    text.pop_back();
    stream.Write(text);
}

void Write_Text(QX_MemoryStream& stream, std::string_view text)
{
    stream.Write(text);
}

void Write_Text_Pair(QX_MemoryStream& stream, std::string_view first, std::string_view second)
{
    stream.Write(first);
    stream.Write(second);
}

}  // namespace qx::imp
