/*
 * Maps core's Parse_Glossary_Line result onto the Importer's own line kinds. Entry lines get their
 * parsed parts moved into the result, and include lines get their include name extracted. Every
 * other field of the result stays empty.
 */
#include "importer/kernel/line_classifier.h"

#include "core/glossary/glossary_line.h"

namespace qx::imp {

namespace {

constexpr std::string_view kIncludeKeyword = "[Include ";

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and TABs count as blanks here.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Called only for lines that core read as includes. Trailing blanks go before the "]" is dropped,
// so "[Include  a.gls ]  " gives "a.gls".
std::string include_name_of(std::string_view line)
{
    std::string_view name = line.substr(kIncludeKeyword.size());
    while (!name.empty() && is_blank(name.back()))
        name.remove_suffix(1);
    if (!name.empty() && name.back() == ']')
        name.remove_suffix(1);
    return std::string(trim(name));
}

}  // namespace

ClassifiedLine ClassifyGlossaryLine(std::string_view line)
{
    ClassifiedLine out;
    ParsedLine parsed = Parse_Glossary_Line(line);
    switch (parsed.kind) {
    case kHeaderLine:
        out.kind = kClassHeader;
        break;
    case kIncludeLine:
        out.kind = kClassInclude;
        out.include_name = include_name_of(line);
        break;
    case kWordsLine:
        out.kind = kClassWords;
        break;
    case kPhrasesLine:
        out.kind = kClassPhrases;
        break;
    case kEndLine:
        out.kind = kClassEnd;
        break;
    case kBlankLine:
        out.kind = kClassBlank;
        break;
    case kOtherLine:
        out.kind = kClassOther;
        break;
    case kWordEntry:
    case kPlainEntry:
    case kCommandEntry:
    case kRichEntry:
        // Only core's word entries become word entries; plain, command and rich entries all become
        // phrase entries.
        out.kind = parsed.kind == kWordEntry ? kClassWordEntry : kClassPhraseEntry;
        out.prefix = std::move(parsed.prefix);
        out.short_form = std::move(parsed.short_form);
        out.display_form = std::move(parsed.display_form);
        out.expansion = std::move(parsed.expansion);
        break;
    // Any other kind that core reports is classified as invalid.
    default:
        out.kind = kClassInvalid;
        break;
    }
    return out;
}

}  // namespace qx::imp
