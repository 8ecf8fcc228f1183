#pragma once
// Writing RTF in the forms a rich-edit control writes: the rich edit's own RTF of a text, which document counting
// measures by counting control words, and which is what the programs save, log and put on the clipboard.
//
// Contract (the forms the counts rely on; every counted word is followed by a space, a backslash or a brace):
// - A header with a font table (the text's fonts, plus Symbol when a paragraph is bulleted) and a colour table
//   whose first entry is the automatic colour.
// - One \pard at the start; a further \pard only where the paragraph format (alignment, indents, bullet)
//   changes. Each \pard is followed by \plain and the full character format.
// - \par after every paragraph, the last one included: a text of n paragraphs has n \par words, so "\par words
//   minus 1" is the number of hard returns in its plain text.
// - Character format: \plain with the full format (\f, \fs, \cf, \b, \i, \ul) where the font, size or colour
//   changes or an emphasis begins; an emphasis that merely ends is closed by \b0, \i0 or \ulnone. So \plain
//   words beyond the first are explained by paragraph-format changes, emphasis starts and font changes.
// - \tab for a tab, \line for a line break, \page before a paragraph that starts a page.
// - A bulleted paragraph begins with "{\pntext\f<Symbol>\'b7\tab}", so each bullet is one "'b7\tab".
// - Characters above 127 as \'hh; \, { and } escaped. In a UTF-8 text a character that Windows-1252 lacks is
//   \uN followed by '?' for readers without Unicode (\uc1; N is the signed 16-bit UTF-16 unit, two of them for a
//   character beyond U+FFFF); a byte that is not UTF-8 is taken as Windows-1252. Line ends in the output follow each \par and are ignored
//   by readers.
// read_rtf(write_rtf(t), t.encoding) gives back t's paragraphs, runs and formats (the font and colour tables may be extended
// by the writer's defaults).
#include "platform/richtext/rich_text.h"

#include <string>
#include <string_view>

namespace plat {

std::string write_rtf(const RichText& text);

// The RTF a rich edit writes for a plain text pasted into it (each line end a paragraph), in `font_name`.
std::string plain_text_to_rtf(std::string_view text, std::string_view font_name = "Arial");

// Text as it stands inside RTF: '\', '{' and '}' escaped, bytes above 127 as \'hh, a tab as \tab and '\v'
// (a line break inside the paragraph) as \line; other control bytes left out.
std::string escape_rtf_text(std::string_view text);

}  // namespace plat
