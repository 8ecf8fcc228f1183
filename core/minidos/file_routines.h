#pragma once
// File routines shared by the three programs.
//
// Contract:
// - None of these throw or show a box, except `Append_File`, which names a missing file in the
//   "Opening File Fails" box.
// - `Split_File_Name`: folder = the path up to and including its last separator ('\' or '/'), or else its last
//   ':', or else empty; name = from there to the FIRST '.' after the folder; extension = the rest from that '.'
//   on (at most 210 characters).
// - `Copy_File` (`Overwrite_File`): 1 when the destination now holds a copy of the source (an existing one is
//   replaced atomically; a read-only one is left alone and gives 0), else 0.
// - `Erase_File`: 1 when the file is gone afterwards (a file that was already absent counts as erased), 0 when
//   the name is empty or the file could not be removed.
// - `Get_File_Size`: bytes of a file that can be opened for reading; 0 otherwise.
// - `Concatenate_Files`: the destination becomes the listed files that exist, in order (missing ones skipped);
//   false when the destination name or the list is empty (nothing is created) or the write fails.
// - `Append_File`: appends ".", CR, LF and the whole source to the destination. Both must exist: else the box
//   names the missing one (the destination is tested first), nothing changes and the result is false.
// - `Latin1_Lower_Char`: 'A'-'Z', 192-214 and 216-222 get 32 added; everything else (215, 223 too) unchanged.
// - `Hide_Window`: hides the window without moving, sizing or re-ordering it; nothing for handle 0.
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

void Split_File_Name(const std::string& path, std::string& folder, std::string& name, std::string& extension);
int Copy_File(const std::string& destination, const std::string& source);
int Overwrite_File(const std::string& destination, const std::string& source);
int Erase_File(const std::string& name);
std::uint64_t Get_File_Size(const std::string& name);
bool Concatenate_Files(const std::vector<std::string>& names, const std::string& destination);
[[nodiscard]] bool Append_File(const std::string& destination, const std::string& source);
char Latin1_Lower_Char(char c);
void Hide_Window(std::uint32_t window);

}  // namespace qx
