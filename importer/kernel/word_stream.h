#pragma once
// Formatted writes into a stream, for the glossary and text writers. Texts of any length are written whole.
//
// Contract: `Write_Formatted` takes one of the program's own printf formats (never a text read from a file)
// with one integer argument.
#include "importer/kernel/streams.h"

#include <cstdint>
#include <string_view>

namespace qx::imp {

void Write_New_Line(QX_MemoryStream& stream);
void Write_Formatted(QX_MemoryStream& stream, const char* format, std::int32_t argument);
void Write_Text(QX_MemoryStream& stream, std::string_view text);
void Write_Text_Pair(QX_MemoryStream& stream, std::string_view first, std::string_view second);

}  // namespace qx::imp
