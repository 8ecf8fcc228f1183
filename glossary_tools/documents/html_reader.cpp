#include "glossary_tools/documents/html_reader.h"

#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/documents/document_chars.h"
#include "glossary_tools/documents/documents_state.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qx {

namespace {

struct Entity {
    const char* name;
    unsigned char value;
};

// The Latin-1 names 160 to 255 (without "times"), then the few others that documents use.
constexpr Entity kEntities[] = {
    {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195},
    {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207},
    {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219}, {"Uuml", 220},
    {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224}, {"aacute", 225}, {"acirc", 226},
    {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231}, {"egrave", 232},
    {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237}, {"icirc", 238},
    {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243}, {"ocirc", 244},
    {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248}, {"ugrave", 249}, {"uacute", 250},
    {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254}, {"yuml", 255},
    {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62}, {"ndash", 150}, {"mdash", 151},
};
static_assert(sizeof kEntities / sizeof kEntities[0] == 101);

// Tags that stand inside a line and write nothing.
constexpr const char* kInlineTags[] = {
    "B", "BIG", "BODY", "EM", "FONT", "HEAD", "HTML", "I", "META", "NOBR", "OBJECT", "S", "SMALL",
    "SPAN", "STRIKE", "STRONG", "SUB", "SUP", "U", "!--",
};

constexpr std::size_t kMaxTagName = 16;
constexpr std::size_t kMaxEntityRead = 11;

bool is_name_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(unsigned char c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

// Tag names in capitals, as the reader compares them.
struct Tag {
    std::string name;    // without the '/' of a closing tag
    bool closing = false;
    bool empty = false;  // written "<name/>", so nothing follows it inside
};

class HtmlReader {
public:
    HtmlReader(Buffered_Stream_Object& in, Buffered_Stream_Object& out, bool word_xml)
        : in_(in), out_(out), word_xml_(word_xml)
    {
        // A Word document opens with no break; a page opens with one at its first block tag.
        if (word_xml_)
            last_break_ = 0;
    }

    void run()
    {
        unsigned char c = 0;
        unsigned char last = 0;
        while (next(c)) {
            unsigned char before = last;
            last = c;
            if (c == '<') {
                if (!tag())
                    return;
                continue;
            }
            // In a Word document only the text elements hold text; the rest is markup and measures.
            if (word_xml_ && (text_depth_ == 0 || hidden_depth_ > 0))
                continue;
            switch (c) {
            case '&':
                if (!reference())
                    return;
                break;
            case '\n':
                // LF after CR belongs to it; a file with LF line ends breaks its lines (and separates the words
                // at them) the same way.
                if (before != '\r')
                    put("\r\n", 2);
                break;
            case '\r':
                put("\r\n", 2);
                break;
            default:
                if (c >= 0x80)
                    utf8(c);
                else
                    put(c);
            }
        }
    }

private:
    bool next(unsigned char& c)
    {
        if (!pushed_.empty()) {
            c = pushed_.back();
            pushed_.pop_back();
            return true;
        }
        return in_.read(&c, 1);
    }
    void unread(unsigned char c) { pushed_.push_back(c); }
    void put(unsigned char c)
    {
        out_.write(&c, 1);
        ++written_;
    }
    void put(const char* bytes, std::size_t n)
    {
        out_.write(bytes, n);
        written_ += static_cast<std::int64_t>(n);
    }
    void line_break()
    {
        if (written_ == last_break_)
            return;
        put(".\r\n", 3);
        last_break_ = written_;
    }

    // Reads the tag's name and skips the rest of it (a comment to its end); false at the end of the input.
    bool tag()
    {
        Tag t;
        std::string& name = t.name;
        unsigned char c = 0;
        unsigned char previous = 0;
        bool closed = false;
        for (;;) {
            if (!next(c))
                return false;
            if (c == '>') {
                closed = true;
                break;
            }
            if (c == ' ' || c == '\r' || (word_xml_ && (c == '\t' || c == '\n')))
                break;
            if (c == '<') {
                name.clear();
                continue;
            }
            if (word_xml_ && c == '/' && !name.empty()) {
                previous = c;
                continue;
            }
            name += upper(c);
            if (name == "!--")
                return skip_comment();
            if (name.size() == kMaxTagName)
                break;
        }
        while (!closed) {
            if (!next(c))
                return false;
            closed = c == '>';
            if (!closed)
                previous = c;
        }
        t.empty = previous == '/';
        if (!name.empty() && name[0] == '/') {
            t.closing = true;
            name.erase(0, 1);
        }
        return word_xml_ ? word_tag(t) : html_tag(t);
    }

    bool html_tag(const Tag& t)
    {
        if (t.closing && t.name == "P")
            return true;
        for (const char* inline_tag : kInlineTags)
            if (t.name == inline_tag)
                return true;
        if (!t.closing && (t.name == "SCRIPT" || t.name == "STYLE" || t.name == "SELECT"))
            return skip_content(t.name);
        line_break();
        return true;
    }

    // Paragraphs, table rows and cells, and breaks end a line; a word that the document splits over several
    // runs (a change of format inside it, proofing or bookmark marks) stays whole; field instructions,
    // deleted text and the second copy of a shape's text never reach the text.
    bool word_tag(const Tag& t)
    {
        const std::string& n = t.name;
        int step = t.empty ? 0 : t.closing ? -1 : 1;
        if (n == "W:P" || n == "W:TR" || n == "W:TC") {
            line_break();
        } else if (n == "W:T") {
            text_depth_ = std::max(0, text_depth_ + step);
        } else if (n == "W:R") {
            run_depth_ = std::max(0, run_depth_ + step);
        } else if (n == "MC:FALLBACK" || n == "W:INSTRTEXT" || n == "W:DELTEXT" || n == "W:DELINSTRTEXT") {
            hidden_depth_ = std::max(0, hidden_depth_ + step);
        } else if (run_depth_ > 0 && hidden_depth_ == 0 && !t.closing) {
            // Tab stops and break settings outside a run are formatting, not text.
            if (n == "W:BR" || n == "W:CR")
                line_break();
            else if (n == "W:TAB" || n == "W:PTAB")
                put(' ');
            else if (n == "W:NOBREAKHYPHEN")
                put('-');
        }
        return true;
    }

    // Skips up to "</" + name + ">" (the name compared in capitals); false at the end of the input.
    bool skip_content(const std::string& name)
    {
        const std::string closing = "</" + name + ">";
        std::size_t matched = 0;
        unsigned char c = 0;
        while (next(c)) {
            if (upper(c) == closing[matched]) {
                if (++matched == closing.size())
                    return true;
            } else {
                matched = upper(c) == closing[0] ? 1 : 0;
            }
        }
        return false;
    }

    // A comment runs to the next "-->", tags and all, and writes nothing; false at the end of the input.
    bool skip_comment()
    {
        int dashes = 0;
        unsigned char c = 0;
        while (next(c)) {
            if (c == '>' && dashes >= 2)
                return true;
            dashes = c == '-' ? dashes + 1 : 0;
        }
        return false;
    }

    // A character reference; a "&" that does not open one stays in the text with what follows it.
    bool reference()
    {
        std::string name;
        unsigned char c = 0;
        bool ended = false;
        while (name.size() < kMaxEntityRead) {
            if (!next(c))
                break;
            if (c == ';') {
                ended = true;
                break;
            }
            if (!is_name_char(c) && !(c == '#' && name.empty())) {
                unread(c);
                break;
            }
            name += static_cast<char>(c);
        }
        if (!ended || name.empty()) {
            put('&');
            if (ended)
                unread(';');
            for (auto it = name.rbegin(); it != name.rend(); ++it)
                unread(static_cast<unsigned char>(*it));
            return true;
        }
        unsigned char value = 0;
        if (name[0] == '#')
            put(numeric_reference(name.substr(1)));
        else if (Html_Entity_Value(name, value))
            put(value);
        else
            put(word_xml_ && name == "apos" ? '\'' : ' ');  // XML's fifth entity, which pages do not use
        return true;
    }

    // The Windows-1252 byte of a decimal (or "x" hexadecimal) character number, or a space when there is none.
    static unsigned char numeric_reference(const std::string& digits)
    {
        bool hex = !digits.empty() && (digits[0] == 'x' || digits[0] == 'X');
        std::size_t i = hex ? 1 : 0;
        if (i >= digits.size())
            return ' ';
        std::uint64_t value = 0;
        for (; i < digits.size(); ++i) {
            char d = digits[i];
            int v = d >= '0' && d <= '9'   ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
            if (v < 0)
                return ' ';
            value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(v);
        }
        if (value == 0 || value > 0x10FFFF)
            return ' ';
        // Numbers 128 to 159 name the Windows-1252 characters there, as documents written for it mean them.
        if (value >= 0x80 && value <= 0x9F)
            return plat::cp1252_to_unicode(static_cast<unsigned char>(value)) > 0x9F
                       ? static_cast<unsigned char>(value)
                       : ' ';
        unsigned char byte = 0;
        return plat::unicode_to_cp1252(static_cast<char32_t>(value), byte) ? byte : ' ';
    }

    // A UTF-8 sequence gives its Windows-1252 byte, or one '?' for a character the code page lacks. A byte
    // that opens no valid sequence is a page written in Windows-1252 and is copied.
    void utf8(unsigned char lead)
    {
        unsigned char bytes[4] = {lead, 0, 0, 0};
        std::size_t have = 1;
        char32_t cp = 0;
        int length = 0;
        while ((length = plat::decode_utf8(bytes, have, cp)) == 0 && have < sizeof bytes) {
            if (!next(bytes[have]))
                break;
            ++have;
        }
        if (length <= 0) {
            put(lead);
            while (have > 1)
                unread(bytes[--have]);
            return;
        }
        int byte = Document_Char_Byte(cp);
        if (byte >= 0)
            put(static_cast<unsigned char>(byte));
    }

    Buffered_Stream_Object& in_;
    Buffered_Stream_Object& out_;
    const bool word_xml_;
    std::vector<unsigned char> pushed_;
    std::int64_t written_ = 0;
    std::int64_t last_break_ = -1;
    int text_depth_ = 0;    // Word: inside a text element
    int run_depth_ = 0;     // Word: inside a run
    int hidden_depth_ = 0;  // Word: inside an instruction, deleted text or a fallback copy
};

bool convert(const std::string& source, const std::string& target, bool word_xml)
{
    if (source.empty() || target.empty())
        return false;
    Buffered_Stream_Object in(source, kStreamOpenRead, 4096);
    if (in.status() != kStreamOk)
        return false;
    Buffered_Stream_Object out(target, kStreamCreate, 4096);
    if (!Text_File_Created(out))
        return false;
    HtmlReader reader(in, out, word_xml);
    reader.run();
    return Text_File_Written(out);
}

}  // namespace

bool Html_Entity_Value(const std::string& name, unsigned char& value)
{
    for (const auto& e : kEntities) {
        if (name == e.name) {
            value = e.value;
            return true;
        }
    }
    return false;
}

bool Html_To_Text(const std::string& source, const std::string& target)
{
    return convert(source, target, false);
}

bool Word_Xml_To_Text(const std::string& source, const std::string& target)
{
    return convert(source, target, true);
}

}  // namespace qx
