#pragma once
// WordPerfect 5.1 and 6 documents: the document area is walked byte by byte; text characters are copied,
// extended characters mapped to ANSI, hard returns and page breaks become line breaks and every function code
// is skipped by its length, checking the byte that closes it.
#include "glossary_tools/documents/parser.h"

namespace qx {

class WordPerfect_Parser : public TParser {
public:
    WordPerfect_Parser(std::int32_t version, ReaderVariant variant = {})
        : TParser(std::move(variant)), version(version), line_break_style(this->variant.line_breaks)
    {
    }

    bool Convert(const std::string& source_path, const std::string& target_path) override;
    virtual void Handle_Byte(unsigned char byte) = 0;

    std::int32_t version;
    bool text_visible = true;
    LineBreakStyle line_break_style;

protected:
    void line_break();
    bool read_checked(unsigned char& byte);  // a failed read sets the error flag
    // Seeks to (position + length - 2) and checks that the byte there closes the function.
    void skip_fixed_function(unsigned char function, int length);
    // Reads number, set and closing byte; writes the ANSI letter of a set-1 character, else ".".
    void extended_character(unsigned char closing);
};

class V51_WP_Parser : public WordPerfect_Parser {
public:
    explicit V51_WP_Parser(ReaderVariant variant = {}) : WordPerfect_Parser(5, std::move(variant)) {}
    void Handle_Byte(unsigned char byte) override;
};

class V60_WP_Parser : public WordPerfect_Parser {
public:
    explicit V60_WP_Parser(ReaderVariant variant = {}) : WordPerfect_Parser(6, std::move(variant)) {}
    void Handle_Byte(unsigned char byte) override;
};

bool WordPerfect_51_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});
bool WordPerfect_60_To_Text(const std::string& source, const std::string& target, const ReaderVariant& variant = {});

}  // namespace qx
