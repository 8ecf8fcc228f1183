#pragma once
// A control's hint from the string table: `Set_Hint_From_Res(control, id)` makes the control's tool tip the
// text of that number, cut at `limit` characters (511; the Reporter passes 254).
#include <QWidget>

namespace qx {

void Set_Hint_From_Res(QWidget* control, unsigned text_id, unsigned limit = 511);

}  // namespace qx
