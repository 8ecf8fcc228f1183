#pragma once
// The small pictures beside the options dialog's check boxes, drawn by code: the three advisory lists, the
// icon bar, the strip beside a client, the built-in editor, use everywhere, typo correction and saving; and
// the Layout page's sketch of the editor and the three lists.
#include <QWidget>

namespace qx {

class TOptionDlg;

enum class OptionPicture { word_list, phrase_list, glossary_list, toolbar, lower_layout, editor, globally, typo, save };

QWidget* Make_Option_Picture(OptionPicture kind, QWidget* parent);
// Follows the dialog's layout choices when repainted.
QWidget* Make_Layout_Sketch(const TOptionDlg& dialog, QWidget* parent);

}  // namespace qx
