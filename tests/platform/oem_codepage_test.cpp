/*
 * Checks conversion between the ANSI and OEM code pages. char_to_oem maps a whole string and falls
 * back to a base letter or '?' where the OEM page lacks a character. oem_to_char maps single bytes
 * back and gives plain ASCII characters for some OEM bytes that have no ANSI match.
 */
#include "platform/text/oem_codepage.h"
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

TEST(OemCodepage, ConvertsBothWaysWithBestFit)
{
    struct Case { const char* ansi; const char* oem; } to_oem[] = {
        {"abc", "abc"},
        {"\xE9", "\x82"},     // é
        {"\xC7\xFC", "\x80\x81"},
        {"\xA3", "\x9C"},     // pound
        {"\xDF", "\xE1"},     // sharp s
        {"\xC0", "A"},        // À is not in 437: its base letter
        {"\x80", "?"},        // euro sign
    };
    for (const auto& c : to_oem)
        EXPECT_EQ(plat::char_to_oem(c.ansi), c.oem) << c.ansi;

    struct Back { unsigned char oem; unsigned char ansi; } to_ansi[] = {
        {0x82, 0xE9}, {0x9C, 0xA3}, {0xC4, '-'}, {0xB3, '|'}, {0xC5, '+'}, {0xDB, '#'}, {0xE3, 'p'}, {'x', 'x'},
    };
    for (const auto& c : to_ansi)
        EXPECT_EQ(plat::oem_to_char(c.oem), c.ansi) << int(c.oem);
}

TEST(OemCodepage, EveryCharacterBothCodePagesHoldRoundTrips)
{
    int round_trips = 0;
    // Only upper bytes are tried. The count pins how many have a counterpart in both pages, so the
    // test cannot pass by skipping them all.
    for (int o = 128; o < 256; ++o) {
        unsigned char ansi = 0;
        if (!plat::unicode_to_cp1252(plat::cp437_to_unicode(static_cast<unsigned char>(o)), ansi))
            continue;
        EXPECT_EQ(plat::oem_to_char(static_cast<unsigned char>(o)), ansi) << "OEM " << o;
        EXPECT_EQ(plat::char_to_oem(ansi), o) << "ANSI " << int(ansi);
        ++round_trips;
    }
    EXPECT_EQ(round_trips, 54);
}
