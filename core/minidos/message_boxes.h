#pragma once
// Message boxes whose texts come from the string table by number.
//
// Contract:
// - Every box here is task-modal and comes to the foreground: the caller's flags (buttons, icon, default button)
//   are combined with MB_TASKMODAL | MB_SETFOREGROUND. The routines return the button pressed and decide
//   nothing themselves. `owner` is a window handle or 0.
// - Resource texts are cut at 1039 characters, captions at 259.
// - `Text_Res_Message_Box`: the given text directly followed by the resource text. When both together reach
//   1040 characters the given text is cut to 1030 less the resource text's length and followed by "..." and
//   CR LF before the resource text.
// - `Res_Text_Message_Box`: the resource text followed by the given text, cut when both together reach 1040
//   characters so that the whole, with "..." appended, stays below 1040.
// - `Res_Path_Message_Box` and `Path_Res_Message_Box`: as `Res_Text_Message_Box` and `Text_Res_Message_Box` with a
//   file name or path (the system's bytes), shown as it is written (a ScreenText, platform/text/screen_text.h;
//   the limits then count characters); `File_Error_Box` shows its name so too.
// - `File_Error_Box`: "Error in file: " and the file name, under the given caption, exclamation icon, no owner.
#include <cstdint>
#include <string>

namespace qx {

constexpr unsigned kMessageTextLimit = 1039;
constexpr unsigned kCaptionLimit = 259;
constexpr unsigned kBoxModality = 0x12000;  // MB_TASKMODAL | MB_SETFOREGROUND

// String numbers used here.
constexpr unsigned kStrErrorInFile = 98;
constexpr unsigned kStrOpeningFileFails = 100;

int Res_Message_Box(std::uint32_t owner, unsigned text_id, unsigned caption_id, unsigned flags);
int Text_Res_Message_Box(std::uint32_t owner, const std::string& text, unsigned text_id, unsigned flags,
                         unsigned caption_id);
int Res_Text_Message_Box(std::uint32_t owner, unsigned text_id, const std::string& text, unsigned flags,
                         unsigned caption_id);
int Res_Path_Message_Box(std::uint32_t owner, unsigned text_id, const std::string& path, unsigned flags,
                         unsigned caption_id);
int Path_Res_Message_Box(std::uint32_t owner, const std::string& path, unsigned text_id, unsigned flags,
                         unsigned caption_id);
int File_Error_Box(const std::string& file_name, unsigned caption_id);
int Opening_File_Fails_Box(const std::string& file_name);

// The texts the boxes above show (exposed for tests and for callers that need the text itself).
std::string Text_Res_Text(const std::string& text, unsigned text_id);
std::string Res_Text_Text(unsigned text_id, const std::string& text);

}  // namespace qx
