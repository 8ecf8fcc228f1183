#include "glossary_tools/documents/html_reader.h"

#include "glossary_tools/documents/buffered_stream.h"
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

// The Windows-1252 byte of a two-byte UTF-8 sequence, or 0 when it is not one the reader takes.
unsigned char two_byte_form(unsigned char lead, unsigned char next)
{
    switch (lead) {
    case 0xC2: return next >= 0xA0 && next <= 0xBF && next != 0xAD ? next : 0;
    case 0xC3: return next >= 0x80 && next <= 0xBF ? static_cast<unsigned char>(next + 0x40) : 0;
    case 0xC5:
        switch (next) {
        case 0xA0: return 0x8A;
        case 0xA1: return 0x9A;
        case 0x92: return 0x8C;
        case 0x93: return 0x9C;
        case 0xB8: return 0x9F;
        case 0xBD: return 0x8E;
        case 0xBE: return 0x9E;
        default: return 0;
        }
    case 0xC6: return next == 0x92 ? 0x83 : 0;
    case 0xCB: return next == 0x86 ? 0x88 : next == 0x9C ? 0x98 : 0;
    default: return 0;
    }
}

// The byte of a three-byte sequence E2 `second` `third`, or 0.
unsigned char three_byte_form(unsigned char second, unsigned char third)
{
    if (second == 0x82)
        return third == 0xAC ? 0x80 : 0;
    if (second == 0x84)
        return third == 0xA2 ? 0x99 : 0;
    if (second != 0x80)
        return 0;
    static constexpr unsigned char kFrom[] = {0x93, 0x94, 0x98, 0x99, 0x9A, 0x9C, 0x9D, 0x9E,
                                              0xA0, 0xA1, 0xA2, 0xA6, 0xB0, 0xB9, 0xBA};
    static constexpr unsigned char kTo[] = {0x96, 0x97, 0x91, 0x92, 0x82, 0x93, 0x94, 0x84,
                                            0x86, 0x87, 0x95, 0x85, 0x89, 0x8B, 0x9B};
    for (std::size_t i = 0; i < sizeof kFrom; ++i)
        if (kFrom[i] == third)
            return kTo[i];
    return 0;
}

bool is_name_char(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(unsigned char c)
{
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

class HtmlReader {
public:
    HtmlReader(Buffered_Stream_Object& in, Buffered_Stream_Object& out) : in_(in), out_(out) {}

    void run()
    {
        unsigned char c = 0;
        unsigned char last = 0;
        while (next(c)) {
            unsigned char before = last;
            last = c;
            switch (c) {
            case '<':
                if (!tag())
                    return;
                break;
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
            case 0xC2:
            case 0xC3:
            case 0xC5:
            case 0xC6:
            case 0xCB:
            case 0xE2:
                utf8(c);
                break;
            default:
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

    // Reads the tag's name and skips the rest of it; false at the end of the input.
    bool tag()
    {
        std::string name;
        unsigned char c = 0;
        bool closed = false;
        for (;;) {
            if (!next(c))
                return false;
            if (c == '>') {
                closed = true;
                break;
            }
            if (c == ' ' || c == '\r')
                break;
            if (c == '<') {
                name.clear();
                continue;
            }
            name += upper(c);
            if (name.size() == kMaxTagName)
                break;
        }
        while (!closed) {
            if (!next(c))
                return false;
            closed = c == '>';
        }
        if (name == "/P")
            return true;
        bool closing = !name.empty() && name[0] == '/';
        std::string bare = closing ? name.substr(1) : name;
        for (const char* inline_tag : kInlineTags)
            if (bare == inline_tag)
                return true;
        if (!closing && (bare == "SCRIPT" || bare == "STYLE" || bare == "SELECT"))
            return skip_content(bare);
        line_break();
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
        if (name[0] == '#')
            put(numeric_reference(name.substr(1)));
        else {
            unsigned char value = 0;
            put(Html_Entity_Value(name, value) ? value : ' ');
        }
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

    void utf8(unsigned char lead)
    {
        unsigned char second = 0;
        if (!next(second)) {
            put(lead);
            return;
        }
        if (lead != 0xE2) {
            unsigned char byte = two_byte_form(lead, second);
            if (byte != 0) {
                put(byte);
            } else {
                put(lead);
                unread(second);
            }
            return;
        }
        unsigned char third = 0;
        if (!next(third)) {
            put(lead);
            unread(second);
            return;
        }
        unsigned char byte = three_byte_form(second, third);
        if (byte != 0) {
            put(byte);
        } else {
            put(lead);
            unread(third);
            unread(second);
        }
    }

    Buffered_Stream_Object& in_;
    Buffered_Stream_Object& out_;
    std::vector<unsigned char> pushed_;
    std::int64_t written_ = 0;
    std::int64_t last_break_ = -1;
};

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
    if (source.empty() || target.empty())
        return false;
    Buffered_Stream_Object in(source, kStreamOpenRead, 4096);
    if (in.status() != kStreamOk)
        return false;
    Buffered_Stream_Object out(target, kStreamCreate, 4096);
    if (out.status() != kStreamOk)
        return false;
    HtmlReader reader(in, out);
    reader.run();
    return true;
}

}  // namespace qx
