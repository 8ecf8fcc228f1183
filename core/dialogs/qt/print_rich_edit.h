#pragma once
// Printing a rich edit: the whole text as one printer document, page after page.
//
// Contract:
// - The document is titled `title`. Its text area in twips is the rich edit's page rectangle when set (pixels
//   at the printer's resolution), else the whole sheet; a sheet of at least 3600 twips across gets a one-inch
//   left and a half-inch right margin, one of at least 4320 twips down one-inch top and bottom margins.
// - The rich edit's Qt document is printed as it is formatted; a rich edit without one prints its plain text.
// - False when the printer cannot begin the document (nothing is printed then); true once every page is out.
// - The printer defaults to the program's printer (platform/qt/common_dialogs_qt.h).
#include "core/dialogs/rich_edit.h"
#include "platform/text/screen_text.h"

#include <string>

class QPrinter;

namespace qx {

bool Print_Rich_Edit(RichEdit& edit, const std::string& title);
bool Print_Rich_Edit(RichEdit& edit, const plat::ScreenText& title);
bool Print_Rich_Edit(RichEdit& edit, const std::string& title, QPrinter& printer);
// A title that names a file (the job's name as it is written).
bool Print_Rich_Edit(RichEdit& edit, const plat::ScreenText& title, QPrinter& printer);

}  // namespace qx
