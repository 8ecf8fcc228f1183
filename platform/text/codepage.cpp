/*
 * Converts between Windows-1252 bytes and Unicode on two primitives: append_utf8 writes one code
 * point and decode_utf8 reads and checks one sequence. Only bytes 0x80..0x9F go through the
 * 32-entry table; every other byte is its own code point. The checks, prefix and whole-text
 * converters walk input sequence by sequence through decode_utf8, while utf8_to_cp1252 decodes by
 * lead-byte pattern and replaces what it cannot read instead of failing.
 */
#include "platform/text/codepage.h"

namespace plat {
namespace {

// 0x80..0x9F: the block where Windows-1252 differs from Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// The length follows the code point's size: U+00E9 is under 0x800, so it becomes 0xC0|3 and
// 0x80|0x29, the bytes C3 A9.
void append_utf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t cp1252_to_unicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

// Searches the 32 table entries in order; a match at index i gives byte 0x80 + i. On false `byte`
// is left untouched.
bool unicode_to_cp1252(char32_t cp, unsigned char& byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

int decode_utf8(const unsigned char* bytes, std::size_t available, char32_t& cp)
{
    if (available == 0)
        return 0;
    unsigned char lead = bytes[0];
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2; each
    // branch keeps the lead's payload bits in cp.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // shorter forms are overlong
        else if (lead == 0xED)
            high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF
    } else {
        return -1;
    }
    // Only the second byte has the narrowed range; later ones just need the 10xxxxxx pattern.
    // Example: C3 A9 gives cp 3, then (3 << 6) | 0x29 = 0xE9. A cut-off sequence returns 0 only
    // after the bytes present have passed their checks.
    for (int k = 1; k < length; ++k) {
        if (static_cast<std::size_t>(k) >= available)
            return 0;
        unsigned char c = bytes[k];
        if (k == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    return length;
}

bool valid_utf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        // ASCII is one byte of itself: only the others need a look.
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t code_point = 0;
        // Passing only the bytes left makes a sequence cut off by the end return 0, which fails
        // the text just as an invalid one does.
        const int n = decode_utf8(bytes + i, text.size() - i, code_point);
        if (n <= 0)
            return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// Decodes by the lead byte's bit pattern alone and checks only that continuation bytes have the
// 10xxxxxx form; each bad lead or broken sequence yields one replacement and a one-byte step, so
// the scan picks up again at the next byte.
std::string utf8_to_cp1252(std::string_view in, char replacement)
{
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += replacement;
            ++i;
            continue;
        }
        // A sequence cut off by the end yields a single replacement and ends the output there.
        if (i + len > in.size()) {
            out += replacement;
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(in[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += replacement;
            ++i;
            continue;
        }
        unsigned char b;
        out += unicode_to_cp1252(cp, b) ? static_cast<char>(b) : replacement;
        i += len;
    }
    return out;
}

namespace {

// One character into a Windows-1252 text; false for a NUL, which no text holds.
bool append_cp1252(char32_t code_point, std::string& out, std::size_t& unheld)
{
    if (code_point == 0)
        return false;
    unsigned char byte = 0;
    if (unicode_to_cp1252(code_point, byte)) {
        out += static_cast<char>(byte);
    } else {
        out += '?';
        ++unheld;
    }
    return true;
}

}  // namespace

bool utf8_text_to_cp1252(std::string_view utf8, std::string& out, std::size_t& unheld)
{
    // Each UTF-8 sequence yields exactly one output byte, so the input size is the most the output
    // can grow.
    out.reserve(out.size() + utf8.size());
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t code_point = 0;
        const int length = decode_utf8(data + at, utf8.size() - at, code_point);
        // Stops at the first invalid or cut-off sequence or NUL; what was appended before stays in
        // `out`.
        if (length <= 0 || !append_cp1252(code_point, out, unheld))
            return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

bool utf16_to_cp1252(std::string_view utf16, bool big_endian, std::string& out, std::size_t& unheld)
{
    if (utf16.size() % 2 != 0)
        return false;
    // Builds one 16-bit unit from the two bytes at `at` in the chosen order: little-endian 41 00
    // gives 0x0041.
    auto unit = [&utf16, big_endian](std::size_t at) {
        const auto first = static_cast<unsigned char>(utf16[at]);
        const auto second = static_cast<unsigned char>(utf16[at + 1]);
        return static_cast<char32_t>(big_endian ? (first << 8) | second : (second << 8) | first);
    };
    out.reserve(out.size() + utf16.size() / 2);
    for (std::size_t at = 0; at < utf16.size(); at += 2) {
        char32_t code_point = unit(at);
        if (code_point >= 0xDC00 && code_point <= 0xDFFF)
            return false;
        if (code_point >= 0xD800 && code_point <= 0xDBFF) {
            // A high surrogate needs a second unit; at + 4 past the end means the text stops right
            // after it.
            if (at + 4 > utf16.size())
                return false;
            const char32_t low = unit(at + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Joins the pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
            // step of 2 skips the low unit already used.
            code_point = 0x10000 + ((code_point - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        }
        if (!append_cp1252(code_point, out, unheld))
            return false;
    }
    return true;
}

std::string cp1252_to_utf8(std::string_view in)
{
    std::string out;
    // The extra quarter is a first guess (100 input bytes reserve 125); the string grows past it
    // as needed.
    out.reserve(in.size() + in.size() / 4);
    for (char c : in)
        append_utf8(out, cp1252_to_unicode(static_cast<unsigned char>(c)));
    return out;
}

// Unlike valid_utf8 it sends ASCII bytes through decode_utf8 too; the answer is the same, and an
// empty text gives true.
bool is_utf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const int length = decode_utf8(p + i, bytes.size() - i, cp);
        if (length <= 0)
            return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string_view utf8_prefix(std::string_view text, std::size_t characters)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
    // Counts characters, not bytes; an invalid byte or the start of a sequence cut off by the end
    // advances by one, so the cut falls on a sequence boundary or just after that single byte.
    for (std::size_t n = 0; n < characters && i < text.size(); ++n) {
        char32_t cp;
        const int length = decode_utf8(p + i, text.size() - i, cp);
        i += length > 0 ? static_cast<std::size_t>(length) : 1;
    }
    return text.substr(0, i);
}

std::string path_for_display(std::string_view path)
{
    // Bytes that are not UTF-8 come back unchanged.
    return is_utf8(path) ? utf8_to_cp1252(path) : std::string(path);
}

}  // namespace plat
