#pragma once
// Write (3.1 and OLE) and Works documents: their text lies in one byte range named by the header.
#include "glossary_tools/documents/parser.h"

namespace qx {

class MSWrite_Parser : public TParser {
public:
    using TParser::TParser;
    bool Convert(const std::string& source_path, const std::string& target_path) override;

private:
    void paragraph_end();
};

class Works_Parser : public TParser {
public:
    using TParser::TParser;
    bool Convert(const std::string& source_path, const std::string& target_path) override;

    std::int32_t version = 1;
    std::int64_t header_offset = 0;
    std::int64_t text_start = 0;
    std::int64_t text_end = 0;
};

// The 16-bit marks of a Works header.
bool Is_Works_Header_Mark(std::int32_t word);

bool Write_31_To_Text(const std::string& source, const std::string& target);
bool Write_Ole_To_Text(const std::string& source, const std::string& target);
bool Works_To_Text(const std::string& source, const std::string& target);

}  // namespace qx
