#pragma once
// The Importer's own entry to the document readers, and the making of formatted (rich-text) entries: the text of
// a Smartype block or of a Word AutoText entry becomes a glossary expansion here.
//
// Contract:
// - Document codes of `ExtractDocumentText` are the Importer's own (they are not the main program's format codes):
//   3 Word for Windows (Word 1, 2, or 6 and later by the header's version; other versions: nothing), 4 WordPerfect
//   (5 or 6 by the header; other versions: nothing), 6 RTF, 7 ANSI text, 8 OEM text; any other code extracts
//   nothing. The readers run in the Importer's variant (`Importer_Reader_Variant`): no leading spaces and the
//   zero-byte skip in Word documents, plain line breaks and a stop at the source's end in WordPerfect documents,
//   sources loaded whole through the Importer's streams. True when a text file was written at `target`; a
//   header that fails the format test, or a version without a reader, writes nothing.
// - `Load_Document_Header(file, header)`: the file is loaded whole and up to 1,024 bytes go into `header`
//   (kDocumentHeaderSize bytes, zero-filled first). Fewer than 20 bytes (a missing file too) show the file name
//   as it is, ": " and why - "Opening File Fails" (string 210) and the reason for a file that cannot be read,
//   "it holds 19 bytes, too few for a document" for one that can - captioned "Error in files" (string 201),
//   exclamation icon, and give 0; otherwise the bytes read minus 10. Codes 3 and 4 need 11 usable bytes. The
//   box is a QuietMessageBox, so a command-line run never waits on it.
// - The three text buffers (work line, plain text, rich text) live in import_state() between
//   `Alloc_Text_Buffers` and `Free_Text_Buffers`; they are growing strings, so nothing is ever cut to fit them.
// - `Build_Rtf_Entry(plain, rich)`: "\xAB", the plain text's first 78 characters with each CR LF pair, CR or LF
//   turned into the pilcrow, "\xBB", then the rich text with every CR and the character after it removed and a
//   final " \par }" shortened to "}". The main program reads the part in chevrons as the entry's display form.
// - `Read_Clipboard_Rtf(text)`: the RTF source of a formatted text, as a rich edit writes it (plat::write_rtf).
//   On this system nothing goes through the clipboard.
// - `Add_Formatted_Entry(glossary, short form, expansion, plain)` adds a formatted entry by the conversion run's
//   entry rules, with its plain text standing in for the expansion wherever a rule looks at the text: with
//   `Keep_Abbreviations` a phrase under the short form (both of 2 characters or more); otherwise a plain text
//   that is a single word gives a word entry under its folded first character, one holding a space a phrase
//   under the initials of its words, and anything else nothing. (Initials of the RTF source would be its
//   control words.)
// - `TextImportScope`: a ConversionScope (conversion_run.h) that frees the text buffers too.
// - `Crlf_To_Pilcrow`: each CR LF pair becomes the pilcrow. `Strip_Cr`: each CR goes, with the character after
//   it. `Append_Char` appends one character.
#include "glossary_tools/documents/documents_state.h"
#include "importer/kernel/conversion_run.h"
#include "platform/richtext/rich_text.h"

#include <string>
#include <string_view>

namespace qx::imp {

class TGlossary;

enum ImportDocumentCode : int {
    kDocumentWord = 3,
    kDocumentWordPerfect = 4,
    kDocumentRtf = 6,
    kDocumentAnsiText = 7,
    kDocumentOemText = 8,
};

constexpr std::size_t kDisplayChars = 78;
constexpr const char* kOpeningFileFails = "Opening File Fails";  // string 210
constexpr unsigned kStringOpeningFileFails = 210;
constexpr unsigned kStringErrorInFiles = 201;

// The readers' variant in the Importer. `paragraph_breaks_plain` makes Word paragraphs end with CR LF alone
// (the formatted blocks want the document's own text, without the full stop the compiler's reading adds).
ReaderVariant Importer_Reader_Variant(bool paragraph_breaks_plain = false);

int Load_Document_Header(const std::string& file_name, unsigned char* header);
bool ExtractDocumentText(const std::string& source, const std::string& target, int code,
                         bool paragraph_breaks_plain = false);

bool Alloc_Text_Buffers();
void Free_Text_Buffers();

std::string Build_Rtf_Entry(std::string_view plain, std::string_view rich);
std::string Read_Clipboard_Rtf(const plat::RichText& text);
void Add_Formatted_Entry(TGlossary& glossary, const std::string& short_form, const std::string& expansion,
                         const std::string& plain);

class TextImportScope {
public:
    TextImportScope() = default;
    ~TextImportScope() { Free_Text_Buffers(); }
    TextImportScope(const TextImportScope&) = delete;
    TextImportScope& operator=(const TextImportScope&) = delete;

private:
    ConversionScope conversion_;  // freed after the text buffers
};

void Append_Char(std::string& text, char c);
void Crlf_To_Pilcrow(std::string& text);
void Strip_Cr(std::string& text);

}  // namespace qx::imp
