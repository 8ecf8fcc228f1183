#pragma once
// HTML and XML to plain text: block tags become ".", CR, LF (never two in a row), inline tags vanish, scripts and
// styles are skipped, character references and the UTF-8 forms of Windows-1252 characters become their ANSI byte.
// The Word 2007 reader hands its document XML to it as well.
#include <string>

namespace qx {

// True when a target was written. Nothing is done when either path is empty.
bool Html_To_Text(const std::string& source, const std::string& target);

// The ANSI byte of a named character reference (exact case); false when the name is not known.
bool Html_Entity_Value(const std::string& name, unsigned char& value);

}  // namespace qx
