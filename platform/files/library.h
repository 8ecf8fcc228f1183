#pragma once
// Outside libraries loaded by name at run time ("dtbl32.so", "Keywatch.so", ...).
//
// Contract:
// - `load_library(file_name)` opens the file of that name in the program folder (never a search path), with
//   its symbols kept local so that two libraries may export the same names. Null when it cannot be opened;
//   `library_error()` then tells why (for logs; never shown as a box text).
// - Loading the same file twice gives the same handle; each load needs its own `free_library`.
#include <string>
#include <string_view>

namespace plat {

using LibraryHandle = void*;

LibraryHandle load_library(std::string_view file_name);
void* library_symbol(LibraryHandle library, const char* name);
bool free_library(LibraryHandle library);
std::string library_error();

}  // namespace plat
