#pragma once
// Cursor and clipboard helpers.
//
// Contract:
// - `Show_Hourglass` / `Show_Arrow` set the wait cursor or the arrow at once (for long loops without messages).
// - The clipboard routines do nothing when the clipboard cannot be opened, and always close it again.
//   `Set_Clipboard_Text` places the text under the given format (CF_TEXT for plain text) after emptying the
//   clipboard; `Set_Clipboard_Rich_Text` places the rich text under "Rich Text Format" and then the plain text
//   under CF_TEXT. Each returns true when its data were placed.
#include <cstdint>
#include <string>

namespace qx {

void Show_Hourglass();
void Show_Arrow();
void Clear_Clipboard();
bool Set_Clipboard_Text(std::uint32_t owner, const std::string& text, unsigned format);
bool Set_Clipboard_Rich_Text(std::uint32_t owner, const std::string& rich_text, const std::string& plain_text);

}  // namespace qx
