#pragma once
// The reader framework: a reader turns one document file into one plain ANSI text file. `TParser` holds the
// two streams and the error flag; `Buffered_Parser` runs the common chunk loop over a text range of the source.
#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/documents_state.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qx {

class TParser {
public:
    explicit TParser(ReaderVariant variant = {}) : variant(std::move(variant)) {}
    virtual ~TParser() = default;
    TParser(const TParser&) = delete;
    TParser& operator=(const TParser&) = delete;

    // Reads the source document and writes the target text file (created, replacing any file of that name).
    // True when a target was written.
    virtual bool Convert(const std::string& source_path, const std::string& target_path) = 0;

    std::unique_ptr<SourceStream> source;
    std::unique_ptr<Buffered_Stream_Object> target;
    std::int32_t remaining = 0;
    bool error_flag = false;  // a read failed or the document's structure is broken
    ReaderVariant variant;

protected:
    bool open_source(const std::string& path);   // false when it cannot be read from
    bool create_target(const std::string& path);  // false when it cannot be created
    // Closes both; true when the target was written whole (Text_File_Written).
    bool close_streams();
    // One byte of the source; false on a failed read (the caller decides what the failure means).
    bool read_byte(unsigned char& byte) { return source->read(&byte, 1); }
    void put(const char* bytes, std::size_t count) { target->write(bytes, count); }
    void put(char c) { target->write(&c, 1); }
    void put_full_stop_break() { put(".\r\n", 3); }
};

// 16-bit and 24-bit little-endian values at an offset of the source; -1 and the error flag on a failed read.
std::int32_t Read_Word_At(TParser& parser, std::int64_t offset);
std::int32_t Read_Triple_At(TParser& parser, std::int64_t offset);
// `count` bytes at an offset of the source; false and the error flag on a failed read.
bool Read_Bytes_At(TParser& parser, std::int64_t offset, unsigned char* bytes, std::size_t count);
// The 24-bit value and its low 16 bits in one read; both -1 and the error flag on failure.
void Read_Triple_Pair_At(TParser& parser, std::int64_t offset, std::int32_t& low_word, std::int32_t& triple);

class Buffered_Parser : public TParser {
public:
    using TParser::TParser;
    static constexpr std::size_t kChunkSize = 1024;

    // The chunk loop: the text range of the source, 1024 bytes at a time, through `Convert_Chunk`.
    bool Convert(const std::string& source_path, const std::string& target_path) override;
    virtual std::int64_t Text_Start() = 0;
    virtual std::int64_t Text_End() = 0;
    // Fills `output` from the first `chunk_length` bytes of `chunk` (one more zero byte follows them).
    virtual void Convert_Chunk() = 0;

protected:
    char chunk[kChunkSize + 1] = {};
    std::int32_t chunk_length = 0;
    std::string output;
};

// A text in the ANSI code page, copied; or a UTF-8 text (one that starts with the UTF-8 byte-order mark, or is
// valid UTF-8 with at least one character beyond ASCII), written in Windows-1252 without its mark.
class Ansi_Parser : public Buffered_Parser {
public:
    using Buffered_Parser::Buffered_Parser;
    // Decides on the way whether the text is UTF-8 (the whole source is read once for it).
    std::int64_t Text_Start() override;
    std::int64_t Text_End() override { return source->size(); }
    void Convert_Chunk() override;

private:
    bool utf8_ = false;
    std::string pending_;  // the start of a UTF-8 sequence that the next chunk completes
};

class OEM_Parser : public Buffered_Parser {
public:
    using Buffered_Parser::Buffered_Parser;
    std::int64_t Text_Start() override { return 0; }
    std::int64_t Text_End() override { return source->size(); }
    void Convert_Chunk() override;
};

// Format 8: an ANSI text copied unchanged, a UTF-8 text converted.
bool Ansi_Text_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});
// Format 9: an OEM (DOS code page) text converted to ANSI.
bool Oem_Text_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});
// Format 7: the plain text of an RTF document, its lines ending CR LF, then a line holding one space.
bool Rtf_File_To_Text(const std::string& source, const std::string& target);

}  // namespace qx
