#pragma once
// What the document readers keep between calls (the version text of the last detection, the owner of the
// message boxes, the stream error hook), and the variants of the readers that the Importer runs.
#include "glossary_tools/documents/buffered_stream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qx {

// Opens a document for a reader; null (or a stream whose status is not 0) when it cannot be opened.
using SourceOpener = std::function<std::unique_ptr<SourceStream>(const std::string& path)>;

// The line break that a reader writes at a paragraph end.
enum class LineBreakStyle : unsigned char {
    FullStop = 0,  // ".", CR, LF: the compiler sees a sentence end there
    Plain = 1,     // CR, LF
};

// The Importer runs the Word and WordPerfect readers with a few differences; the main program takes the
// defaults. One set of readers serves both.
struct ReaderVariant {
    bool leading_spaces = true;           // Word for Windows: 16 spaces open the text
    bool zero_skips_to_boundary = false;  // Word for Windows: a zero byte moves on to the next 256-byte
                                          // boundary whose first byte is not 0
    LineBreakStyle line_breaks = LineBreakStyle::FullStop;  // WordPerfect
    bool stop_at_source_end = false;      // WordPerfect: end at the end of the source rather than on a failed read
    bool word_breaks_plain = false;       // Word for Windows: paragraphs end with CR, LF alone (the Importer's
                                          // formatted blocks keep the document's own text)
    SourceOpener open_source;             // empty: the buffered file stream
};

// Opens `path` for reading the way the variant says (the buffered file stream with a 1024-byte buffer by default).
std::unique_ptr<SourceStream> open_document_source(const ReaderVariant& variant, const std::string& path);

struct DocumentsState {
    StreamErrorHook stream_error_hook;
    int text_write_error = 0;       // why the last reader's text file could not be made or written whole (an
                                    // errno value), 0 when it was (or no reader ran since the last reset)
    std::string version;            // of the last successful header test
    std::uint32_t message_owner = 0;  // window that owns the module's message boxes
};

DocumentsState& documents_state();

// A reader's text file is text only when every byte of it reached the file: a full disk, a file-size limit or a
// failed close makes it none, never a shorter or an empty text. `Text_File_Created` gives whether the file was
// made, `Text_File_Written` closes it and gives whether it was written whole; each notes why it was not in
// `text_write_error`.
bool Text_File_Created(const Buffered_Stream_Object& text);
bool Text_File_Written(Buffered_Stream_Object& text);
// Starts again from an empty state (tests).
void reset_documents_state();


}  // namespace qx
