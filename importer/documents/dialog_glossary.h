#pragma once
// The glossary of an import that a dialog runs (Word AutoText and AutoCorrect, address-book contacts), at its two
// ends. Messages are QuietMessageBoxes with the exclamation icon under the import's caption.
//
// Contract:
// - `Init_Dialog_Glossary(glossary, target, caption, result)`: the glossary made on the target; false, with
//   "Glossary creation failed." and the reason in `result`, when it cannot be.
// - `Finish_Dialog_Glossary(glossary, target, caption, result)`: saves it (condensed when `Keep_Abbreviations`
//   is set), shows the arrow, fills `result` (written whole or with losses: entries left out for their length
//   or by a full list, damaged places the caller noted in it; or not written), shows the completion message
//   (naming the damaged places) after a written file only, then "Words partially imported." / "Phrases
//   partially imported." for a full list.
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>

namespace qx::imp {

class TGlossary;

bool Init_Dialog_Glossary(TGlossary& glossary, const std::string& target, std::string_view caption,
                          ConversionResult& result);
void Finish_Dialog_Glossary(TGlossary& glossary, const std::string& target, std::string_view caption,
                            ConversionResult& result);

}  // namespace qx::imp
