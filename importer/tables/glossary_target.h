#pragma once
// The target glossary of an address or table import: the save dialog of a glossary file kind made for the one
// question, proposing a name.
//
// Contract: `Save_Glossary_Dialog(owner, proposed)` gives the chosen path, or nullopt when the user cancelled.
#include "platform/window/messages.h"

#include <optional>
#include <string>

namespace qx::imp {

std::optional<std::string> Save_Glossary_Dialog(plat::Hwnd owner, const std::string& proposed);

}  // namespace qx::imp
