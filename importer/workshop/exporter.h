#pragma once
// Export: the expansions of a glossary, or its "short=expansion" formulas, as a sorted text file.
//
// Contract:
// - `Export_Glossary(mode, glossary, text file)`: mode 0 words and phrases, 1 words, 2 phrases (their
//   expansions), 3 words and phrases as short form + "=" + expansion (at most 20,000 characters); any other
//   mode collects nothing. Only entries inside their sections count (as the sweep reads them).
// - The list is sorted without regard to case and keeps the first of texts that differ only in case. It is
//   written once, over the text file, when the sweep of the glossary ended normally; then
//   `Show_File_Conversion_Done(text file)`. A glossary that cannot be read or walked writes nothing and shows
//   only the sweep's box. The result tells whether the text file was written.
// - The export hands the sweep its own handlers: the installed table is left as it was.
// - `Compare_Without_Case` is the list's order: letters compared as their folded forms (accents and case
//   removed), ties decided by the texts in lower case (Windows-1252); it is 0 only for texts equal without
//   regard to case.
#include <string>
#include <string_view>

namespace qx::imp {

bool Export_Glossary(int mode, const std::string& glossary, const std::string& text_file);

int Compare_Without_Case(std::string_view a, std::string_view b);

}  // namespace qx::imp
