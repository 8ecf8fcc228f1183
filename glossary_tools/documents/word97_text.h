#pragma once
// Where the text of a Word 97-2003 document lies. Such a document is a compound file whose "WordDocument"
// stream opens with the file-information block; that block tells which table stream ("0Table" or "1Table")
// holds the piece table and where. Each piece is a run of characters, kept as 8-bit bytes where all of them
// fit and as UTF-16LE otherwise, anywhere in the WordDocument stream.
#include "glossary_tools/documents/buffered_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

struct Word97Piece {
    std::uint32_t offset = 0;  // byte offset in the WordDocument stream
    std::uint32_t length = 0;  // characters
    bool eight_bit = false;
};

struct Word97Text {
    std::string word_document;  // the whole stream
    std::vector<Word97Piece> pieces;
};

// The identifying words of the file-information block: A5EC with a version from 0xC1 on (Word 97 and every
// later writer of the format), or A5DC with the version byte of Word 6 (0x65) or Word 95 (0x68). `bytes`
// holds the block's first four bytes.
bool Is_Word_File_Info_Mark(const unsigned char* bytes);
// True for the mark of Word 97 and later, whose text the piece table lists.
bool Is_Word97_File_Info_Mark(const unsigned char* bytes);

// The pieces of a Word 97-2003 document in text order; false when `source` is no compound file, holds no
// WordDocument stream with the Word 97 mark, or its piece table is missing or points outside the stream.
bool Read_Word97_Pieces(SourceStream& source, Word97Text& text);

// True when `source` is a compound file whose root holds a WordDocument stream opening with a Word mark.
bool Has_Word_Document_Stream(SourceStream& source);

}  // namespace qx
