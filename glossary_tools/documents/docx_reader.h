#pragma once
// Word 2007 documents: the main document part ("document.xml") is taken out of the ZIP package with libzip
// (stored or deflated) and handed to the HTML reader's reading of Word XML. The part's XML lies beside the target,
// named as it with "___" added.
#include <string>

namespace qx {

// Format 4. True when the target was written; false when the document has no readable main part (not a package
// libzip can open, no "document.xml" entry, a damaged entry, a source that cannot be read): no target is written
// then.
bool Read_Docx_Text(const std::string& source, const std::string& target);

}  // namespace qx
