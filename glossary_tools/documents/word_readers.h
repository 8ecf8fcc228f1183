#pragma once
// Readers of Word for DOS and of binary Word for Windows documents (versions 1, 2, 6 and later). Paragraph,
// cell and page ends become ".", CR, LF so that the compiler sees a sentence end at each.
#include "glossary_tools/documents/parser.h"
#include "glossary_tools/documents/word97_text.h"

#include <vector>

namespace qx {

class MSWord_Parser : public Buffered_Parser {
public:
    using Buffered_Parser::Buffered_Parser;
    std::int64_t Text_Start() override { return 128; }
    std::int64_t Text_End() override { return Read_Triple_At(*this, 14); }
    void Convert_Chunk() override;
};

class WinWord_Parser : public TParser {
public:
    WinWord_Parser(std::int32_t version, ReaderVariant variant = {}) : TParser(std::move(variant)), version(version) {}

    bool Convert(const std::string& source_path, const std::string& target_path) override;
    // Sets the offset of the file-information block.
    virtual void Find_File_Info_Block() = 0;

    std::int32_t version;
    std::int64_t file_info_offset = 0;
    std::int64_t text_start = 0;
    std::int64_t text_end = 0;

private:
    // Word 97 and later: the text through the piece table; false (nothing written) when it cannot be read.
    bool convert_pieces(const std::string& source_path);
    void handle_piece_char(std::uint32_t c, bool eight_bit);
    void end_instruction();
    void handle_byte(unsigned char byte);
    void put_control(unsigned char c);
    void skip_zero_blocks();
    void skip_to_boundary();
    void skip_field();

    // The fields open at the current character of a piece: true for one whose result is being read.
    std::vector<bool> fields_;
    int instructions_ = 0;  // open fields still in their instruction
};

class V1_WinWord_Parser : public WinWord_Parser {
public:
    explicit V1_WinWord_Parser(ReaderVariant variant = {}) : WinWord_Parser(1, std::move(variant)) {}
    void Find_File_Info_Block() override { file_info_offset = 0; }
};

class V2_WinWord_Parser : public WinWord_Parser {
public:
    explicit V2_WinWord_Parser(ReaderVariant variant = {}) : WinWord_Parser(2, std::move(variant)) {}
    void Find_File_Info_Block() override { file_info_offset = 0; }
};

class V6_WinWord_Parser : public WinWord_Parser {
public:
    explicit V6_WinWord_Parser(ReaderVariant variant = {}) : WinWord_Parser(6, std::move(variant)) {}
    // The first 128-byte boundary that carries the block's mark of Word 6, Word 95 or Word 97 and later.
    void Find_File_Info_Block() override;
};

bool Word_Dos_To_Text(const std::string& source, const std::string& target);
bool WinWord_V1_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});
bool WinWord_V2_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});
bool WinWord_V6_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});

}  // namespace qx
