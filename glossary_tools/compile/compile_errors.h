#pragma once
// How the compiler's collections and streams report trouble: into the compile log and the error set, so that
// the compilation stops and the driver tells the user. Nothing here ends the program.
#include "glossary_tools/documents/buffered_stream.h"

#include <cstdint>

namespace qx {

// Names of the collections in the log's internal-error entry.
constexpr unsigned kStrSortedByWords = 1965;     // the phrase buckets
constexpr unsigned kStrSortedByInitials = 1966;  // the sorted phrase list

// The error operation of the compiler's collections: -2 (could not grow) sets error 4; -1 (index out of range)
// writes the internal-error entry, shows message 1964 captioned 1961 and sets error 0.
void Compile_Collection_Error(int code, std::int32_t index, unsigned name_id);
// The stream error hook while the compiler runs: reading past the end is the normal end of a read; any other
// status is logged (status, its name, the information, "Glossary Compilation Aborted") and sets error 3.
void Compile_Stream_Error(Buffered_Stream_Object& stream);
// The base error operation while the compiler runs: the internal-error entry and error 3.
void Compile_Base_Collection_Error(int code, std::int32_t index);

}  // namespace qx
