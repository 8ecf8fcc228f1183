/*
 * Converts between code page 437 and Windows-1252 through two 256-byte lookup tables built once,
 * on first use, from the code points of OEM bytes 128..255. An OEM byte whose character
 * Windows-1252 holds maps both ways; the rest get a nearest sign from fallback_for one way, and
 * Windows-1252 bytes left without an OEM byte get a base letter or '?'. The single-byte and
 * whole-text functions read the same tables.
 */
#include "platform/text/oem_codepage.h"

#include "platform/text/codepage.h"

#include <array>

namespace plat {
namespace {

constexpr char32_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Base letters of Windows-1252's accented letters 0xC0..0xFF (0: none).
constexpr char kBaseLetter[64 + 1] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO\0OUUUUYTs"
    "aaaaaaaceeeeiiii"
    "dnooooo\0ouuuuyty";

// Nearest Windows-1252 sign for the OEM characters that code page lacks.
char fallback_for(char32_t cp)
{
    // The exact checks for straight lines come before the box-drawing range, so 0x2500 gives '-'
    // rather than '+'.
    if (cp == 0x2500 || cp == 0x2550)
        return '-';
    if (cp == 0x2502 || cp == 0x2551)
        return '|';
    if (cp >= 0x2500 && cp <= 0x257F)
        return '+';
    if ((cp >= 0x2580 && cp <= 0x259F) || cp == 0x25A0)
        return '#';
    // Greek letters and symbols map one by one through this list; any code point not in it gives
    // '?'.
    struct Near { char32_t cp; char c; };
    static constexpr Near kNear[] = {
        {0x03B1, 'a'}, {0x0393, 'G'}, {0x03C0, 'p'}, {0x03A3, 'S'}, {0x03C3, 's'}, {0x03C4, 't'},
        {0x03A6, 'F'}, {0x0398, 'T'}, {0x03A9, 'O'}, {0x03B4, 'd'}, {0x221E, '8'}, {0x03C6, 'f'},
        {0x03B5, 'e'}, {0x2229, 'n'}, {0x2261, '='}, {0x2265, '>'}, {0x2264, '<'}, {0x2320, '('},
        {0x2321, ')'}, {0x2248, '~'}, {0x2219, '\xB7'}, {0x221A, 'v'}, {0x207F, 'n'}, {0x20A7, 'P'},
        {0x2310, '\xAC'},
    };
    for (const auto& n : kNear) {
        if (n.cp == cp)
            return n.c;
    }
    return '?';
}

struct Tables {
    std::array<unsigned char, 256> to_oem{};
    std::array<unsigned char, 256> to_ansi{};
    Tables()
    {
        // Bytes below 128 are the same in both code pages.
        for (int b = 0; b < 128; ++b) {
            to_oem[b] = static_cast<unsigned char>(b);
            to_ansi[b] = static_cast<unsigned char>(b);
        }
        // Zero marks a Windows-1252 byte with no OEM byte yet; every OEM byte assigned below is
        // 128 or more, so the mark is unambiguous.
        for (int b = 128; b < 256; ++b)
            to_oem[b] = 0;
        for (int o = 128; o < 256; ++o) {
            unsigned char ansi = 0;
            if (unicode_to_cp1252(kOemHigh[o - 128], ansi)) {
                to_ansi[o] = ansi;
                // When two OEM bytes hold the same character, the lower one is kept, since it is
                // met first.
                if (to_oem[ansi] == 0)
                    to_oem[ansi] = static_cast<unsigned char>(o);
            } else {
                to_ansi[o] = static_cast<unsigned char>(fallback_for(kOemHigh[o - 128]));
            }
        }
        for (int b = 128; b < 256; ++b) {
            if (to_oem[b] != 0)
                continue;
            // Bytes still unmapped take kBaseLetter's entry for 0xC0..0xFF, or '?' when that entry
            // is 0 or the byte lies below 0xC0.
            const char base = b >= 0xC0 ? kBaseLetter[b - 0xC0] : 0;
            to_oem[b] = static_cast<unsigned char>(base != 0 ? base : '?');
        }
    }
};

const Tables& tables()
{
    // The language runs the constructor once, on the first call, even if several threads make it.
    static const Tables t;
    return t;
}

}  // namespace

char32_t cp437_to_unicode(unsigned char oem)
{
    return oem < 128 ? oem : kOemHigh[oem - 128];
}

unsigned char char_to_oem(unsigned char ansi)
{
    return tables().to_oem[ansi];
}

unsigned char oem_to_char(unsigned char oem)
{
    return tables().to_ansi[oem];
}

namespace {

// The table is looked up once for a whole text, not once a character.
std::string mapped(std::string_view text, const std::array<unsigned char, 256>& table)
{
    // Copies the text and maps each byte in place.
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace

std::string char_to_oem(std::string_view ansi)
{
    return mapped(ansi, tables().to_oem);
}

std::string oem_to_char(std::string_view oem)
{
    return mapped(oem, tables().to_ansi);
}

}  // namespace plat
