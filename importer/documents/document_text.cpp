/*
 * Turns a Word, WordPerfect, RTF or text document into text for the importer and builds glossary
 * entries from it. ExtractDocumentText checks the header bytes and then picks a reader by code and
 * version. The reader gets a ReaderVariant whose open_source loads the whole file into a
 * LoadedDocument. The text buffers and the short-form buffers live in the shared import state:
 * Alloc_Text_Buffers empties them before use and Free_Text_Buffers resets them afterwards.
 */
#include "importer/documents/document_text.h"

#include "core/text/letters.h"
#include "core/minidos/clipboard_cursor.h"
#include "core/strings/string_table.h"
#include "core/text/text_routines.h"
#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/documents/parser.h"
#include "glossary_tools/documents/word_readers.h"
#include "glossary_tools/documents/wordperfect_reader.h"
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/streams.h"
#include "platform/richtext/rtf_writer.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace qx::imp {

namespace {

constexpr std::size_t kMinimumHeader = 20;
constexpr int kUsableForBinary = 11;
constexpr std::string_view kRtfTail = " \\par }";

// A document the Importer has loaded whole, read as the document readers read their sources.
class LoadedDocument : public SourceStream {
public:
    explicit LoadedDocument(std::string bytes) : bytes_(std::move(bytes)) {}

    bool read(void* dest, std::size_t count) override
    {
        // Failure is sticky: once a read or a seek has failed, every later read fails and
        // zero-fills dest, so a reader that ignores the return value sees zeros.
        if (failed_ || position_ < 0 || static_cast<std::uint64_t>(position_) + count > bytes_.size()) {
            std::memset(dest, 0, count);
            failed_ = true;
            return false;
        }
        std::memcpy(dest, bytes_.data() + position_, count);
        position_ += static_cast<std::int64_t>(count);
        return true;
    }
    bool seek(std::int64_t position) override
    {
        if (failed_)
            return false;
        if (position < 0) {
            failed_ = true;
            return false;
        }
        // A position past the end is accepted; the next read from there fails.
        position_ = position;
        return true;
    }
    std::int64_t position() override { return position_; }
    std::int64_t size() override { return static_cast<std::int64_t>(bytes_.size()); }
    int status() const override { return failed_ ? kStreamReadError : kStreamOk; }

private:
    std::string bytes_;
    std::int64_t position_ = 0;
    bool failed_ = false;
};

std::unique_ptr<SourceStream> open_loaded(const std::string& path)
{
    QX_MemoryStream stream;
    // Returns null when the file cannot be loaded.
    if (!stream.Load_From_File(path))
        return nullptr;
    return std::make_unique<LoadedDocument>(std::string(stream.Bytes()));
}

}  // namespace

// Every reader run with this variant opens its source through open_loaded, so the whole file is in
// memory before reading starts.
ReaderVariant Importer_Reader_Variant(bool paragraph_breaks_plain)
{
    ReaderVariant variant;
    variant.leading_spaces = false;
    variant.zero_skips_to_boundary = true;
    variant.stop_at_source_end = true;
    variant.line_breaks = LineBreakStyle::Plain;
    variant.word_breaks_plain = paragraph_breaks_plain;
    variant.open_source = &open_loaded;
    return variant;
}

int Load_Document_Header(const std::string& file_name, unsigned char* header)
{
    std::memset(header, 0, kDocumentHeaderSize);
    QX_MemoryStream stream;
    const bool loaded = stream.Load_From_File(file_name);
    const std::size_t got = stream.Read(header, kDocumentHeaderSize);
    // A header shorter than kMinimumHeader bytes is refused with a message naming the file and the
    // cause; whether the file loaded decides which cause is given.
    if (got < kMinimumHeader) {
        // The name as it is (on Linux its letters' case is part of it), then why: the file cannot be opened, or
        // it opened and is too short to be a document.
        const std::string why = loaded ? "it holds " + Plural(got, "byte", "bytes") + ", too few for a document"
                                       : res_string(kStringOpeningFileFails) + ": " + Unreadable_Reason(file_name);
        QuietMessageBox(0, plat::shown_name(file_name) + ": " + why, res_string(kStringErrorInFiles),
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    // The result is the byte count less 10. A 20-byte header passes the check above but gives 10,
    // which is below kUsableForBinary (11), so ExtractDocumentText refuses such a Word or
    // WordPerfect file without a message.
    return static_cast<int>(got) - 10;
}

bool ExtractDocumentText(const std::string& source, const std::string& target, int code, bool paragraph_breaks_plain)
{
    const ReaderVariant variant = Importer_Reader_Variant(paragraph_breaks_plain);
    switch (code) {
    case kDocumentWord:
    case kDocumentWordPerfect: {
        unsigned char header[kDocumentHeaderSize];
        if (Load_Document_Header(source, header) < kUsableForBinary)
            return false;
        if (code == kDocumentWord) {
            if (!Is_WinWord_Header(header))
                return false;
            // The first character of the version picks the reader; any other version gives false.
            switch (Document_Version()[0]) {
            case '1': return WinWord_V1_To_Text(source, target, variant);
            case '2': return WinWord_V2_To_Text(source, target, variant);
            case '6': return WinWord_V6_To_Text(source, target, variant);
            default: return false;
            }
        }
        if (!Is_WordPerfect_Header(header))
            return false;
        switch (Document_Version()[0]) {
        case '5': return WordPerfect_51_To_Text(source, target, variant);
        case '6': return WordPerfect_60_To_Text(source, target, variant);
        default: return false;
        }
    }
    // RTF and plain text skip the header check.
    case kDocumentRtf: return Rtf_File_To_Text(source, target);
    case kDocumentAnsiText: return Ansi_Text_To_Text(source, target, variant);
    case kDocumentOemText: return Oem_Text_To_Text(source, target, variant);
    default: return false;
    }
}

bool Alloc_Text_Buffers()
{
    ImportState& s = import_state();
    s.work_line.clear();
    s.plain_text.clear();
    s.rich_text.clear();
    // Always returns true; the buffers only have to be empty and marked allocated.
    s.text_buffers_allocated = true;
    return true;
}

void Free_Text_Buffers()
{
    ImportState& s = import_state();
    s.work_line = std::string();
    s.plain_text = std::string();
    s.rich_text = std::string();
    s.text_buffers_allocated = false;
}

void Append_Char(std::string& text, char c)
{
    text += c;
}

// Only a CR directly followed by LF becomes one pilcrow; a lone CR or a lone LF stays. Example:
// "a", CR, LF, "b" gives "a", the pilcrow, "b".
void Crlf_To_Pilcrow(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += kPilcrow;
            ++i;
        } else {
            out += text[i];
        }
    }
    text = std::move(out);
}

// Example: "a\r\nb" and "a\rxb" both give "ab"; a CR as the last byte is simply dropped.
void Strip_Cr(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            ++i;  // the character after it goes too
        else
            out += text[i];
    }
    text = std::move(out);
}

std::string Build_Rtf_Entry(std::string_view plain, std::string_view rich)
{
    // A line break inside the display form would split the glossary line: it is shown as the pilcrow.
    std::string shown(plain.substr(0, kDisplayChars));
    Line_Breaks_To_Pilcrows(shown);
    // The display form sits between the two marker bytes, ahead of the RTF source.
    std::string entry = "\xAB" + shown + "\xBB";
    std::string source(rich);
    Strip_Cr(source);
    // A source that ends in " \par }" has that tail replaced by "}", which drops the final
    // paragraph mark: "...x \par }" gives "...x}".
    if (source.size() >= kRtfTail.size() && source.compare(source.size() - kRtfTail.size(), kRtfTail.size(), kRtfTail) == 0)
        source.replace(source.size() - kRtfTail.size(), kRtfTail.size(), "}");
    entry += source;
    return entry;
}

std::string Read_Clipboard_Rtf(const plat::RichText& text)
{
    return plat::write_rtf(text);
}

void Add_Formatted_Entry(TGlossary& glossary, const std::string& short_form, const std::string& expansion,
                         const std::string& plain)
{
    ImportState& s = import_state();
    // With Keep_Abbreviations set, the caller's short form is used as it stands and plain is not
    // looked at.
    if (s.Keep_Abbreviations) {
        if (short_form.size() >= 2 && expansion.size() >= 2 && !glossary.Refuses_Phrase())
            glossary.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
        return;
    }
    if (plain.empty())
        return;
    // A single word becomes a word entry keyed by its folded first character. Text holding a blank
    // becomes a phrase with a made short form. Any other text adds nothing.
    if (Is_Single_Word(plain)) {
        const auto key = static_cast<char>(fold_char(static_cast<unsigned char>(plain[0])));
        std::string folded_key;
        Short_Form_Char(static_cast<unsigned char>(key), folded_key);
        if (!folded_key.empty() && !glossary.Refuses_Word())
            glossary.AddWord(kKitCount, folded_key, expansion);
    } else if (Has_Blank(plain)) {
        // Make_Short_Form takes no arguments: the text reaches it through entry_buffer in the
        // shared import state, and the short form comes back in short_buffer, so this assignment
        // must come first.
        s.entry_buffer = plain;
        Make_Short_Form();
        if (!s.short_buffer.empty() && !glossary.Refuses_Phrase())
            glossary.AddPhrase(kKitWeight, kKitCount, expansion, s.short_buffer);
    }
}

}  // namespace qx::imp
