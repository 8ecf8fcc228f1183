/*
 * Parses and writes the line format of glossary files. Parse_Glossary_Line_Into first sets aside
 * lines beginning with '[' and blank lines, then runs the grammar steps in a fixed order (prefix,
 * optional blanks, short form, at least one blank, display form, expansion), all advancing one
 * shared position. The first step that fails makes the whole line invalid and clears every part.
 * Append_Glossary_Line writes the parts back and adds display-form tags only where the reader
 * would otherwise misread the expansion, so that a written line parses to the same entry.
 */
#include "core/glossary/glossary_line.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "platform/text/codepage.h"

#include <algorithm>

namespace qx {

namespace {

// The search for '}' covers 63 characters starting at '{', so a prefix holds at most 61 characters
// between its braces.
constexpr size_t kMaxPrefix = 63;  // with both braces

// A section keyword matched without case at the line's start, and the kind it gives the line.
struct Keyword {
    std::string_view text;
    int kind;
};
// Matched in this order at the very start of the line.
constexpr Keyword kKeywords[] = {
    {"[Glossary ", kHeaderLine}, {"[Include ", kIncludeLine}, {"[end]", kEndLine},   {"[Words]", kWordsLine},
    {"[FullWords]", kWordsLine}, {"[Phrases]", kPhrasesLine}, {"[Tuples]", kPhrasesLine},
};

// Only space and TAB count as blanks; the lines handled here come without their line end.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the chevron display form ends: the offset of "{\rtf" (exact case) from the chevron when it lies within
// the 255 characters after it, else npos.
size_t chevron_display_end(std::string_view text)
{
    if (text.empty() || static_cast<unsigned char>(text[0]) != kLeftChevron)
        return std::string_view::npos;
    // The window is kMaxDisplayForm plus the prefix length, so that a "{\rtf" starting at the last
    // allowed offset is still found whole; the search starts at 1, just past the chevron. For
    // "«x»{\rtf1" the result is 3, and the display form is "«x»".
    const size_t at = text.substr(0, kMaxDisplayForm + kRtfPrefix.size()).find(kRtfPrefix, 1);
    return at != std::string_view::npos && at <= kMaxDisplayForm ? at : std::string_view::npos;
}

}  // namespace

std::string Read_Title_Line(std::string_view line)
{
    // Pure ASCII lines are returned unchanged without a UTF-8 test.
    const bool beyond_ascii =
        std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyond_ascii && plat::is_utf8(line) ? plat::utf8_to_cp1252(line) : std::string(line);
}

bool Is_Blank_Text(std::string_view text)
{
    for (char c : text)
        if (!is_blank(c))
            return false;
    return true;
}

bool Parse_Entry_Prefix(std::string_view line, size_t& pos, std::string& prefix)
{
    // A line without '{' at pos simply has no prefix, which is still valid.
    if (pos >= line.size() || line[pos] != '{')
        return true;
    const std::string_view rest = line.substr(pos, kMaxPrefix);
    const size_t close = rest.find('}');
    // A '{' with no '}' in the window makes the line invalid.
    if (close == std::string_view::npos)
        return false;
    // The prefix is kept with both braces, so the writer emits it unchanged.
    prefix.assign(rest.substr(0, close + 1));
    pos += close + 1;
    return true;
}

bool Skip_Blanks(std::string_view line, size_t& pos, bool require_one)
{
    const size_t start = pos;
    while (pos < line.size() && is_blank(line[pos]))
        ++pos;
    // require_one is what makes the blank after the short form obligatory.
    return !require_one || pos > start;
}

bool Parse_Short_Form(std::string_view line, size_t& pos, std::string& short_form)
{
    const auto& t = letters();
    short_form.clear();
    for (; pos < line.size(); ++pos) {
        const unsigned char c = static_cast<unsigned char>(line[pos]);
        // A skipped quote does not count toward kMaxShortForm.
        if (c == '"')
            continue;  // quotes inside a short form are dropped
        // The letters() class table decides where the short form ends: any class at or above
        // kFirstSeparatorClass stops it.
        if (t.char_class[c] >= kFirstSeparatorClass)
            break;
        // An over-long short form makes the line invalid rather than being cut short.
        if (short_form.size() == static_cast<size_t>(kMaxShortForm))
            return false;
        // The folded character is stored, so short forms compare in their folded form.
        short_form += static_cast<char>(t.fold[c]);
    }
    // An empty short form, as when the line starts with a TAB, is invalid.
    return !short_form.empty();
}

bool Parse_Display_Form(std::string_view line, size_t& pos, std::string& display_form)
{
    display_form.clear();
    const std::string_view text = line.substr(pos);
    const size_t chevron_end = chevron_display_end(text);
    // The chevron form is tried before the tag form; pos stops at "{\rtf", which then begins the
    // expansion.
    if (chevron_end != std::string_view::npos) {
        display_form.assign(text.substr(0, chevron_end));
        pos += chevron_end;
        return true;
    }
    // Neither form present: no display form, and the line is still valid.
    if (!starts_with_nocase(text, kDisplayOpenTag))
        return true;
    const std::string_view inner = text.substr(kDisplayOpenTag.size());
    const size_t close = inner.find(kDisplayCloseTag);
    // A missing close tag, or a display form longer than kMaxDisplayForm, makes the line invalid.
    if (close == std::string_view::npos || close > kMaxDisplayForm)
        return false;
    display_form.assign(inner.substr(0, close));
    pos += kDisplayOpenTag.size() + close + kDisplayCloseTag.size();
    return true;
}

bool Parse_Expansion(std::string_view line, size_t& pos, std::string& expansion)
{
    const std::string_view rest = line.substr(pos);
    // The expansion is the rest of the line, trailing blanks included; an empty or over-long one
    // is invalid.
    if (rest.empty() || rest.size() > static_cast<size_t>(kMaxExpansion))
        return false;
    expansion.assign(rest);
    pos = line.size();
    return true;
}

int Entry_Kind(std::string_view short_form, std::string_view expansion)
{
    // A one-character short form makes a word entry, whatever its expansion.
    if (short_form.size() == 1)
        return kWordEntry;
    if (starts_with_nocase(expansion, kCommandPrefix))
        return kCommandEntry;
    if (starts_with_nocase(expansion, kRtfPrefix))
        return kRichEntry;
    return kPlainEntry;
}

void Parse_Glossary_Line_Into(std::string_view line, ParsedLine& out)
{
    // Resetting every part means a reused ParsedLine carries nothing over from the previous line.
    out.kind = kInvalidLine;
    out.prefix.clear();
    out.short_form.clear();
    out.display_form.clear();
    out.expansion.clear();
    // Any line starting with '[' is a section line, even a malformed one; unknown keywords give
    // kOtherLine.
    if (!line.empty() && line[0] == '[') {
        out.kind = kOtherLine;
        for (const Keyword& k : kKeywords) {
            if (starts_with_nocase(line, k.text)) {
                out.kind = k.kind;
                break;
            }
        }
        return;
    }
    // This comes after the '[' test and before the grammar, so a line of TABs alone is blank, not
    // invalid.
    if (Is_Blank_Line(line)) {
        out.kind = kBlankLine;
        return;
    }
    size_t pos = 0;
    // && stops at the first failing step, and each step continues from where the one before left
    // pos.
    const bool valid = Parse_Entry_Prefix(line, pos, out.prefix) && Skip_Blanks(line, pos, false) &&
                       Parse_Short_Form(line, pos, out.short_form) && Skip_Blanks(line, pos, true) &&
                       Parse_Display_Form(line, pos, out.display_form) && Parse_Expansion(line, pos, out.expansion);
    // A failed line keeps no partial parts, so readers see only its kind.
    if (!valid) {
        out.prefix.clear();
        out.short_form.clear();
        out.display_form.clear();
        out.expansion.clear();
        return;
    }
    out.kind = Entry_Kind(out.short_form, out.expansion);
}

ParsedLine Parse_Glossary_Line(std::string_view line)
{
    ParsedLine out;
    Parse_Glossary_Line_Into(line, out);
    return out;
}

namespace {

// The bare chevron form reads back only before an expansion that begins with "{\rtf" in exact case, and only
// when the display form itself holds no "{\rtf" (the reader stops at the first one) and fits the reader's limit.
bool chevron_form_reads_back(std::string_view display_form, std::string_view expansion)
{
    // Each condition mirrors chevron_display_end. The expansion must begin with exact-case
    // "{\rtf", and the display form must hold no "{\rtf" of its own, so the reader's first match
    // falls exactly where the display form ends. The size limits keep both chevrons and fit the
    // reader's window.
    return expansion.substr(0, kRtfPrefix.size()) == kRtfPrefix && display_form.size() >= 2 &&
           display_form.size() <= static_cast<size_t>(kMaxDisplayForm) &&
           static_cast<unsigned char>(display_form.front()) == kLeftChevron &&
           static_cast<unsigned char>(display_form.back()) == kRightChevron &&
           display_form.find(kRtfPrefix) == std::string_view::npos;
}

// An expansion that the reader would take (partly) for a display form, or whose leading blanks it would skip,
// needs an empty tag pair before it.
bool expansion_needs_empty_tags(std::string_view expansion)
{
    if (expansion.empty())
        return false;
    // A leading blank would be eaten by Skip_Blanks, and a chevron or open tag at the start would
    // be read as a display form. Empty tags prevent both: expansion " x" with short form "ab" is
    // written as "ab\t<displayform></displayform> x".
    return is_blank(expansion[0]) || chevron_display_end(expansion) != std::string_view::npos ||
           starts_with_nocase(expansion, kDisplayOpenTag);
}

}  // namespace

void Append_Glossary_Line(std::string& line, std::string_view prefix, std::string_view short_form,
                          std::string_view display_form, std::string_view expansion)
{
    if (!prefix.empty()) {
        line += prefix;
        line += '\t';
    }
    line += short_form;
    // This TAB is the one blank that Skip_Blanks requires after the short form.
    line += '\t';
    if (!display_form.empty()) {
        if (chevron_form_reads_back(display_form, expansion)) {
            line += display_form;
        } else {
            line += kDisplayOpenTag;
            line += display_form;
            line += kDisplayCloseTag;
        }
    } else if (expansion_needs_empty_tags(expansion)) {
        line += kDisplayOpenTag;
        line += kDisplayCloseTag;
    }
    line += expansion;
}

std::string Format_Glossary_Line(std::string_view prefix, std::string_view short_form,
                                 std::string_view display_form, std::string_view expansion)
{
    std::string line;
    // The extra 40 covers the two TABs and both tags (13 + 14 characters).
    line.reserve(prefix.size() + short_form.size() + display_form.size() + expansion.size() + 40);
    Append_Glossary_Line(line, prefix, short_form, display_form, expansion);
    return line;
}

}  // namespace qx
