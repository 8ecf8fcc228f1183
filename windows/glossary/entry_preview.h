#pragma once
// The entry preview's search: the glossary viewer looks for a text inside the shown expansion before it looks
// in its entry list. The preview itself (a read-only rich edit that shows an entry as the user will get it)
// is windows/glossary/qt/entry_preview_view.h.
//
// Contract:
// - `Preview_Search_In` works on any rich edit (core/dialogs/rich_edit.h): forward from the end of the selection (from
//   the start of the text when nothing is selected) to the end; backward, the last occurrence before the
//   selection's start (anywhere in the text when nothing is selected). A found occurrence is selected and the
//   answer is true; otherwise the selection stays.
// - With whole words, an occurrence counts when the character before it (if any) differs in word-ness from
//   the search text's first character and the character after it (if any) from its last character. Letters,
//   accented letters and digits are word characters; '_' and '-' are not.
#include "core/dialogs/rich_edit.h"

#include <string_view>

namespace qx {

bool Preview_Word_Char(unsigned char c);
bool Preview_Search_In(RichEdit& edit, std::string_view text, bool forward, bool whole_words, bool ignore_case);

}  // namespace qx
