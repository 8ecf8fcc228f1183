#pragma once
// HTML and XML to plain text: block tags become ".", CR, LF (never two in a row), inline tags vanish, comments,
// scripts and styles are skipped, character references and UTF-8 characters become their ANSI byte ('?' for
// one that Windows-1252 lacks). The Word 2007 reader hands its document XML to it in a reading of its own.
#include <string>

namespace qx {

// True when a target was written. Nothing is done when either path is empty.
bool Html_To_Text(const std::string& source, const std::string& target);

// The main document part of a Word 2007 document: only paragraphs, table rows and cells and breaks end a line,
// runs and every other element are inline, only text elements are read (so field instructions and deleted text
// are not), a tab gives a space. True when a target was written.
bool Word_Xml_To_Text(const std::string& source, const std::string& target);

// The ANSI byte of a named character reference (exact case); false when the name is not known.
bool Html_Entity_Value(const std::string& name, unsigned char& value);

}  // namespace qx
