#pragma once
// Reading RTF the way a rich-edit control loads it. Used wherever the programs turn rich text into plain text
// (the main window's conversion message, the document reader's RTF case, document counting) and, through the
// Qt backend, wherever rich text is shown.
//
// Contract:
// - Never fails, never throws, never reads past the input, and runs in time linear in its size: broken RTF
//   (unbalanced braces, a truncated \bin, huge numbers, absurd nesting) gives whatever text was read.
// - A text that does not begin with "{\rtf" is not RTF: it is taken as plain text (its line ends become
//   paragraph ends), as a rich edit does with a stream that carries no RTF header.
// - Paragraphs: \par, \sect and \row end one; the last \par of the text is the end of the document, not an empty
//   paragraph ("a\par" and "a" both give "a"). \page ends a paragraph that has text and puts a page break before
//   the next one. \line is a line break inside the paragraph (CR LF in the plain text).
// - Table cells are flattened: the cells of a row are separated by tabs and the row ends the paragraph.
// - Characters: \'hh is a Windows-1252 byte; \uN is its Windows-1252 character when there is one (its \ucN
//   fallback is then skipped), else the fallback is kept ('?' without one). Read as UTF-8 (the editor's
//   documents), every \uN is its character (a surrogate pair one character beyond U+FFFF) and its fallback is
//   skipped, and every Windows-1252 byte (a plain text's too) becomes its UTF-8 character. \~ is 0xA0, \- 0xAD, \_ a hyphen;
//   \lquote, \emdash, \bullet and the like are their Windows-1252 characters.
// - Hidden from the text: groups marked {\*...}, the font, colour and style tables, \info, pictures and \bin
//   data, headers, footers, footnotes and annotations, field instructions (field results are kept) and the
//   number text of list paragraphs (which only marks the paragraph as a bulleted one).
#include "platform/richtext/rich_text.h"

#include <string>
#include <string_view>

namespace plat {

// The plain text that a rich edit gives for the RTF: paragraphs separated by CR LF.
std::string rtf_to_plain_text(std::string_view rtf);

// The formatted text: paragraphs of runs with bold, italic, underline, font, size and colour, in the encoding
// asked for. plain_text_of(read_rtf(x)) == rtf_to_plain_text(x) for every input.
RichText read_rtf(std::string_view rtf, RichEncoding encoding = RichEncoding::windows_1252);

// True when the RTF's last paragraph mark closes an empty last paragraph: the mark that a rich edit loading the
// text takes as the document's end, so its plain text shows no line break for it ("a\par" yes, "a\par b" and
// "a" no). False for a text that is not RTF.
bool rtf_ends_with_paragraph_mark(std::string_view rtf);

// True when the text starts with "{\rtf" (exact case), the mark by which rich text is told from plain text.
bool looks_like_rtf(std::string_view text);

}  // namespace plat
