#include "platform/richtext/rtf_writer.h"

#include "platform/text/codepage.h"

#include <algorithm>

namespace plat {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void put_int(std::string& out, const char* word, int value)
{
    out += word;
    out += std::to_string(value);
}

// Escapes one Windows-1252 byte. Tab and '\v' become words, and braces and backslash get a
// backslash. Bytes from 0x80 up become \'hh in lowercase hex (0xE9 gives \'e9), and other bytes
// below 0x20 are dropped.
void put_byte(std::string& out, char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
        out += "\\tab ";
    } else if (c == '\v') {
        out += "\\line ";
    } else if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += c;
    } else if (u >= 0x80) {
        out += "\\'";
        out += kHex[u >> 4];
        out += kHex[u & 15];
    } else if (u >= 0x20) {
        out += c;
    }
    // other control bytes have no place in rich text
}

// One UTF-16 unit as \uN (a signed 16-bit number) with '?' for readers that know no Unicode (\uc1).
void put_unit(std::string& out, unsigned unit)
{
    out += "\\u";
    // Units above 0x7FFF are written negative: 0xD83D becomes -10179.
    out += std::to_string(unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit));
    out += '?';
}

void put_escaped(std::string& out, std::string_view text, RichEncoding encoding)
{
    if (encoding == RichEncoding::windows_1252) {
        for (char c : text)
            put_byte(out, c);
        return;
    }
    // UTF-8: what Windows-1252 holds is written as it would be there, the rest as Unicode.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        // n is the byte length of one UTF-8 character, or not positive when the bytes do not start
        // one.
        const int n = decode_utf8(bytes + i, text.size() - i, cp);
        if (n <= 0) {  // not UTF-8: the byte as Windows-1252
            put_byte(out, text[i]);
            ++i;
            continue;
        }
        i += static_cast<size_t>(n);
        unsigned char byte = 0;
        // Code points that Windows-1252 holds are written as bytes, so readers without Unicode
        // still show them.
        if (unicode_to_cp1252(cp, byte)) {
            put_byte(out, static_cast<char>(byte));
        } else if (cp < 0x10000) {
            put_unit(out, static_cast<unsigned>(cp));
        } else {
            // Beyond U+FFFF a surrogate pair is written: U+1F600 gives 0xD83D and then 0xDE00,
            // each with its own fallback.
            const char32_t v = cp - 0x10000;
            put_unit(out, 0xD800 + static_cast<unsigned>(v >> 10));
            put_unit(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
        }
    }
}

// page_break_before is left out because each paragraph writes it separately as \page, not as
// layout.
bool same_layout(const RichParaFormat& a, const RichParaFormat& b)
{
    return a.align == b.align && a.left_indent == b.left_indent && a.first_indent == b.first_indent &&
           a.right_indent == b.right_indent && a.bullet == b.bullet;
}

// Used once: write() moves out_ away. text_ is a reference, so the RichText must outlive the
// Writer.
class Writer {
public:
    explicit Writer(const RichText& text) : text_(text)
    {
        fonts_ = text.fonts;
        // Empty tables still get entry 0, which out-of-range runs fall back to.
        if (fonts_.empty())
            fonts_.push_back("Arial");
        colours_ = text.colours;
        if (colours_.empty())
            colours_.push_back(RichColour{0, 0, 0, true});
        bool bullets = std::any_of(text.paragraphs.begin(), text.paragraphs.end(),
                                   [](const RichParagraph& p) { return p.format.bullet; });
        if (bullets) {
            // symbol_ is the index of the Symbol font, appended when it is absent; it is used only
            // when some paragraph has a bullet.
            auto it = std::find(fonts_.begin(), fonts_.end(), "Symbol");
            symbol_ = static_cast<int>(it - fonts_.begin());
            if (it == fonts_.end())
                fonts_.push_back("Symbol");
        }
    }

    std::string write()
    {
        out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            put_int(out_, "{\\f", static_cast<int>(i));
            // The Symbol font is declared with charset 2, all others with charset 0.
            out_ += fonts_[i] == "Symbol" ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ";
            std::string name = fonts_[i];
            name.erase(std::remove(name.begin(), name.end(), ';'), name.end());  // ';' ends a font entry
            put_escaped(out_, name, text_.encoding);
            out_ += ";}";
        }
        out_ += "}\r\n{\\colortbl ";
        for (const RichColour& c : colours_) {
            if (!c.automatic) {
                put_int(out_, "\\red", c.red);
                put_int(out_, "\\green", c.green);
                put_int(out_, "\\blue", c.blue);
            }
            out_ += ';';
        }
        out_ += "}\r\n\\viewkind4\\uc1";
        // A document with no paragraphs still gets one empty paragraph.
        if (text_.paragraphs.empty())
            paragraph(RichParagraph{}, true);
        for (size_t i = 0; i < text_.paragraphs.size(); ++i)
            paragraph(text_.paragraphs[i], i == 0);
        out_ += "}\r\n";
        return std::move(out_);
    }

private:
    // Clamps indexes to the tables this Writer writes, so the output never refers to a missing
    // font or colour.
    RichCharFormat checked(RichCharFormat f) const
    {
        if (f.font < 0 || f.font >= static_cast<int>(fonts_.size()))
            f.font = 0;
        if (f.colour < 0 || f.colour >= static_cast<int>(colours_.size()))
            f.colour = 0;
        f.half_points = std::clamp(f.half_points, 1, 3276);
        return f;
    }

    void full_format(const RichCharFormat& f)
    {
        out_ += "\\plain";
        put_int(out_, "\\f", f.font);
        put_int(out_, "\\fs", f.half_points);
        if (f.colour != 0)
            put_int(out_, "\\cf", f.colour);
        if (f.bold)
            out_ += "\\b";
        if (f.italic)
            out_ += "\\i";
        if (f.underline)
            out_ += "\\ul";
        out_ += ' ';
    }

    // A change of font, size or colour, or a style turning on, rewrites the whole format after
    // \plain. When styles only turn off, just their off words are written.
    void change_format(const RichCharFormat& next)
    {
        const RichCharFormat& cur = current_;
        bool base = cur.font != next.font || cur.half_points != next.half_points || cur.colour != next.colour;
        bool begins = (next.bold && !cur.bold) || (next.italic && !cur.italic) ||
                      (next.underline && !cur.underline);
        if (base || begins) {
            full_format(next);
        } else {
            if (cur.bold && !next.bold)
                out_ += "\\b0";
            if (cur.italic && !next.italic)
                out_ += "\\i0";
            if (cur.underline && !next.underline)
                out_ += "\\ulnone";
            // The space ends the last control word, so following text is not read as part of it.
            out_ += ' ';
        }
        current_ = next;
    }

    void paragraph_layout(const RichParaFormat& p)
    {
        out_ += "\\pard";
        if (p.bullet) {
            put_int(out_, "{\\*\\pn\\pnlvlblt\\pnf", symbol_);
            out_ += "\\pnindent0{\\pntxtb\\'b7}}";
        }
        if (p.first_indent != 0)
            put_int(out_, "\\fi", p.first_indent);
        if (p.left_indent != 0)
            put_int(out_, "\\li", p.left_indent);
        if (p.right_indent != 0)
            put_int(out_, "\\ri", p.right_indent);
        switch (p.align) {
        case RichAlign::left: break;
        case RichAlign::centre: out_ += "\\qc"; break;
        case RichAlign::right: out_ += "\\qr"; break;
        case RichAlign::justify: out_ += "\\qj"; break;
        }
    }

    void paragraph(const RichParagraph& p, bool first)
    {
        // An empty paragraph keeps the current format, or the defaults when it is first; otherwise
        // its first run sets the opening format.
        RichCharFormat opening = p.runs.empty() ? (first ? checked(RichCharFormat{}) : current_)
                                                : checked(p.runs.front().format);
        // Because \pard resets layout, it is written only when layout changes and is followed by a
        // full character format.
        if (first || !same_layout(p.format, layout_)) {
            paragraph_layout(p.format);
            full_format(opening);
            current_ = opening;
            layout_ = p.format;
        }
        if (p.format.page_break_before)
            out_ += "\\page ";
        // The bullet's list text is written in the Symbol font; the reader hides it and only marks
        // the paragraph as bulleted.
        if (p.format.bullet) {
            put_int(out_, "{\\pntext\\f", symbol_);
            out_ += "\\'b7\\tab}";
        }
        for (const RichRun& run : p.runs) {
            if (run.text.empty())
                continue;
            RichCharFormat f = checked(run.format);
            if (!(f == current_))
                change_format(f);
            put_escaped(out_, run.text, text_.encoding);
        }
        // Every paragraph, the last included, ends with \par; the reader takes the final one as
        // the document's end.
        out_ += "\\par \r\n";
    }

    const RichText& text_;
    std::vector<std::string> fonts_;
    std::vector<RichColour> colours_;
    int symbol_ = 0;
    std::string out_;
    RichCharFormat current_;
    RichParaFormat layout_;
};

}  // namespace

std::string write_rtf(const RichText& text)
{
    return Writer(text).write();
}

// Escapes text as Windows-1252, with no header or tables around it.
std::string escape_rtf_text(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    put_escaped(out, text, RichEncoding::windows_1252);
    return out;
}

std::string plain_text_to_rtf(std::string_view text, std::string_view font_name)
{
    return write_rtf(rich_text_from_plain(text, font_name));
}

}  // namespace plat
