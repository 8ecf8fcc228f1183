/*
 * Checks the platform's text conversions: Windows-1252 bytes to and from Qt strings and UTF-8, a
 * strict decoder for one UTF-8 sequence, checks of whole texts for UTF-8, and ScreenText, which
 * keeps a text's UTF-8 and Windows-1252 forms together.
 */
#include "platform/qt/ansi_text.h"
#include "platform/text/codepage.h"
#include "platform/text/screen_text.h"

#include <gtest/gtest.h>

TEST(Codepage, RoundTripsEveryByteThroughQt)
{
    // Bytes 1 to 255, with NUL left out, must come back unchanged from a round trip through
    // QString.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(plat::from_qstring(plat::to_qstring(all)), all);
}

TEST(Codepage, MapsTheWindowsBlockAndReplacesTheRest)
{
    // Characters the code page has map to one byte; anything else, including a cut-off sequence,
    // becomes ?.
    struct Case { const char* utf8; const char* ansi; } cases[] = {
        {"\xE2\x82\xAC", "\x80"},          // euro sign
        {"\xC2\xB6", "\xB6"},              // pilcrow
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},
        {"\xE4\xB8\xAD", "?"},             // no Windows-1252 form
        {"\xC3", "?"},                      // truncated sequence
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::utf8_to_cp1252(c.utf8), c.ansi) << c.utf8;
    }
    EXPECT_EQ(plat::cp1252_to_utf8("\x80\xE9"), "\xE2\x82\xAC\xC3\xA9");
}

TEST(Codepage, DecodesOneStrictUtf8Sequence)
{
    struct Case {
        const char* name;
        std::string bytes;
        int length;
        char32_t code_point;
    } cases[] = {
        {"ASCII", "a", 1, U'a'},
        {"two bytes", "\xC3\xA9x", 2, 0xE9},
        {"three bytes", "\xE2\x89\xA5", 3, 0x2265},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"cut short", "\xE2\x89", 0, 0},
        {"stray continuation", "\xA9", -1, 0},
        {"overlong two bytes", "\xC0\xAF", -1, 0},
        {"overlong three bytes", "\xE0\x80\xAF", -1, 0},
        {"surrogate", "\xED\xA0\x80", -1, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", -1, 0},
        {"Windows-1252 letter before ASCII", "\xE9t\xE9", -1, 0},
    };
    for (const auto& c : cases) {
        char32_t cp = 0;
        // The result is the sequence's length on success, 0 when the bytes end mid-sequence, and
        // -1 for bytes a strict decoder rejects.
        int n = plat::decode_utf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), cp);
        EXPECT_EQ(n, c.length) << c.name;
        // cp is only meaningful on success.
        if (n > 0) {
            EXPECT_EQ(cp, c.code_point) << c.name;
        }
    }
}

TEST(Codepage, TellsAWholeTextOfUtf8)
{
    EXPECT_TRUE(plat::valid_utf8(""));
    EXPECT_TRUE(plat::valid_utf8("plain ASCII"));
    EXPECT_TRUE(plat::valid_utf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    // A single Windows-1252 byte above 127 makes the whole text invalid.
    EXPECT_FALSE(plat::valid_utf8("caf\xE9 au lait"));
    EXPECT_FALSE(plat::valid_utf8("cut at the end \xE2\x82"));
}

// A text for the screen around a file's name: the name keeps every character it has on the screen, and the
// Windows-1252 form of the same text has what the code page lacks as "?"; a name that is not UTF-8 (from an older
// file system) reads as Windows-1252 in both; a cut never splits a character.
TEST(Codepage, AScreenTextKeepsAFilesNameAsItIsWritten)
{
    struct Case {
        const char* name;
        std::string screen;
        std::string ansi;
    } cases[] = {
        {"Derm \xC3\xA9", "Open \xE2\x80\x9C" "Derm \xC3\xA9\xE2\x80\x9D?", "Open \x93" "Derm \xE9\x94?"},
        {"neu \xE6\x97\xA5\xE6\x9C\xAC", "Open \xE2\x80\x9Cneu \xE6\x97\xA5\xE6\x9C\xAC\xE2\x80\x9D?",
         "Open \x93neu ??\x94?"},
        {"alt \xFC", "Open \xE2\x80\x9C" "alt \xC3\xBC\xE2\x80\x9D?", "Open \x93" "alt \xFC\x94?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quote bytes around the name are Windows-1252. utf8() holds them converted; ansi()
        // holds them as written and turns name characters outside the code page into ?.
        const plat::ScreenText text = "Open \x93" + plat::shown_name(c.name) + "\x94?";
        EXPECT_EQ(text.utf8(), c.screen);
        EXPECT_EQ(text.ansi(), c.ansi);
        EXPECT_EQ(plat::to_qstring(text), QString::fromUtf8(c.screen.c_str()));
    }
    const plat::ScreenText japanese = plat::shown_name("\xE6\x97\xA5\xE6\x9C\xAC.txt");
    // characters() counts characters, not bytes: two three-byte characters plus .txt give 6
    // characters from 10 bytes.
    EXPECT_EQ(japanese.characters(), 6u);
    // A one-character prefix keeps all three bytes of that character.
    EXPECT_EQ(japanese.prefix(1).utf8(), "\xE6\x97\xA5");
}
