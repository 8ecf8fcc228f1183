#include "platform/qt/ansi_text.h"
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, RoundTripsEveryByteThroughQt)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(plat::from_qstring(plat::to_qstring(all)), all);
}

TEST(Codepage, MapsTheWindowsBlockAndReplacesTheRest)
{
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
