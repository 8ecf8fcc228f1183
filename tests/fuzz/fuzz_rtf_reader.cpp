// Reading arbitrary bytes as RTF must never crash, hang or read past the input; the plain and the formatted
// reader must agree, and what the writer makes of the formatted text must read back to the same text, read as
// Windows-1252 and as UTF-8.
#include "platform/richtext/rtf_reader.h"
#include "platform/richtext/rtf_writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The writer leaves out control bytes that have no place in rich text.
std::string without_controls(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n')
            out += c;
    return out;
}

// Each character with its format and its paragraph's format, so that texts compare whatever their run splits.
std::string shape(const plat::RichText& text)
{
    std::string out;
    for (const plat::RichParagraph& p : text.paragraphs) {
        const plat::RichParaFormat& f = p.format;
        out += "[" + std::to_string(static_cast<int>(f.align)) + "," + std::to_string(f.left_indent) + "," +
               std::to_string(f.first_indent) + "," + std::to_string(f.right_indent) + "," +
               std::to_string(f.bullet) + std::to_string(f.page_break_before) + "]";
        for (const plat::RichRun& r : p.runs) {
            const plat::RichCharFormat& c = r.format;
            std::string code = "<" + std::to_string(c.bold) + std::to_string(c.italic) + std::to_string(c.underline) +
                               "," + std::to_string(c.font) + "," + std::to_string(c.half_points) + "," +
                               std::to_string(c.colour) + ">";
            for (char ch : without_controls(r.text))
                out += code + ch;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string plain = plat::rtf_to_plain_text(in);
    plat::RichText text = plat::read_rtf(in);
    if (plat::plain_text_of(text) != plain)
        __builtin_trap();
    std::string rtf = plat::write_rtf(text);
    if (without_controls(plat::rtf_to_plain_text(rtf)) != without_controls(plain))
        __builtin_trap();
    // Formats survive the writer too (plain input keeps control bytes the writer leaves out, hence the filter).
    if (plat::looks_like_rtf(in) && shape(plat::read_rtf(rtf)) != shape(text))
        __builtin_trap();
    // Read as UTF-8 (the editor's documents), the text and its formats survive the writer the same way.
    const plat::RichText wide = plat::read_rtf(in, plat::RichEncoding::utf8);
    if (plat::looks_like_rtf(in) &&
        shape(plat::read_rtf(plat::write_rtf(wide), plat::RichEncoding::utf8)) != shape(wide))
        __builtin_trap();
    return 0;
}
