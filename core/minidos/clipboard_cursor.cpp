/*
 * Switches the cursor and writes the clipboard through the platform layer; each clipboard routine
 * opens, empties, fills and closes the clipboard within one call.
 */
#include "core/minidos/clipboard_cursor.h"

#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/cursor.h"

namespace qx {

void Show_Hourglass()
{
    plat::set_cursor(plat::CursorShape::Wait);
}

void Show_Arrow()
{
    plat::set_cursor(plat::CursorShape::Arrow);
}

void Clear_Clipboard()
{
    if (!plat::open_clipboard(0))
        return;
    plat::empty_clipboard();
    plat::close_clipboard();
}

bool Set_Clipboard_Text(std::uint32_t owner, const std::string& text, unsigned format)
{
    if (!plat::open_clipboard(owner))
        return false;
    // The && stops at the first failing step, so no data are placed once emptying fails, and the
    // clipboard is closed either way.
    bool placed = plat::empty_clipboard() && plat::set_clipboard_data(format, text);
    plat::close_clipboard();
    return placed;
}

bool Set_Clipboard_Rich_Text(std::uint32_t owner, const std::string& rich_text, const std::string& plain_text)
{
    if (!plat::open_clipboard(owner))
        return false;
    // The rich text goes first under the registered format; if it fails, the plain copy is never
    // placed under CF_TEXT.
    bool placed = plat::empty_clipboard() &&
                  plat::set_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName), rich_text) &&
                  plat::set_clipboard_data(plat::CF_TEXT, plain_text);
    plat::close_clipboard();
    return placed;
}

}  // namespace qx
