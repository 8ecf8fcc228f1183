#pragma once
// Rich text in Qt text documents: what the editor window, the entry editor and the previews show, and how their
// contents become RTF again. Qt reads and writes no RTF itself; these go through the platform's reader and writer.
//
// Contract:
// - One QTextBlock per paragraph, one fragment per run; bold, italic, underline, font face, point size and colour
//   are carried both ways (a colour that is not set stays automatic). Tabs stay tabs; a line break within a
//   paragraph is U+2028. Consecutive bulleted paragraphs form one disc list.
// - Page breaks are the blocks' "page break before" policy; alignment and indents are the block format (indents
//   at 15 twips to the pixel).
// - Text crosses the boundary in the encoding asked for: as Windows-1252 (the default, for glossary entries and
//   the programs' own texts) characters that code page lacks are written as '?'; as UTF-8 (the editor's
//   documents) every character is kept, and the RTF holds what Windows-1252 lacks as \uN.
#include "platform/richtext/rich_text.h"

#include <string>
#include <string_view>

class QTextDocument;

namespace plat {

// Replaces the document's content with the text. The replacement is not an edit that can be undone: the
// document's undo history starts afresh (undo stays on if it was). Every cursor on the document (a view's caret
// among them) stands at its start afterwards, as after opening a file.
void rich_text_to_document(const RichText& text, QTextDocument& document);
RichText rich_text_from_document(const QTextDocument& document,
                                 RichEncoding encoding = RichEncoding::windows_1252);

// RTF (or plain text, see read_rtf) into the document, replacing its content.
void read_rtf_into_document(std::string_view rtf, QTextDocument& document,
                            RichEncoding encoding = RichEncoding::windows_1252);
// The document as the RTF a rich edit writes (see rtf_writer.h for its forms).
std::string document_to_rtf(const QTextDocument& document, RichEncoding encoding = RichEncoding::windows_1252);

}  // namespace plat
