/*
 * Sets a control's tool tip from the string table, cut at limit bytes before conversion to a
 * QString; a null control is ignored.
 */
#include "core/hints/qt/hint_from_res.h"

#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"

namespace qx {

void Set_Hint_From_Res(QWidget* control, unsigned text_id, unsigned limit)
{
    if (!control)
        return;
    std::string text = res_string(text_id);
    if (text.size() > limit)
        text.resize(limit);
    control->setToolTip(plat::to_qstring(text));
}

}  // namespace qx
