#pragma once
// Byte builders for the foreign abbreviation formats, written from their layouts: each makes a small source
// file of the entries a test gives, with ways to break the rules where a test needs that. The fuzz targets
// start from the same files.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qxtest::formats {

inline std::string le(std::uint32_t value, int size)
{
    std::string out;
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string zeros(std::size_t n)
{
    return std::string(n, '\0');
}

// AutoCorrect list, 8-bit layout: records from byte 19.
struct Acl8 {
    std::string bytes = std::string("\x03\x00\x95", 3) + zeros(16);
    Acl8& add(const std::string& name, const std::string& value)
    {
        bytes += '\0' + std::string(1, static_cast<char>(name.size())) + name;
        bytes += '\0' + std::string(1, static_cast<char>(value.size())) + value;
        return *this;
    }
};

// AutoCorrect list, 16-bit layout: a 16-byte header ending in a zero character, then zero-terminated strings of
// two-byte characters (the high byte is not read: the builder puts 0x20 there to show it).
struct Acl16 {
    std::string bytes = std::string("\x04\x01\x96", 3) + std::string(11, '\x07') + zeros(2);
    static std::string chars(const std::string& text)
    {
        std::string out;
        for (char c : text)
            out += std::string(1, c) + '\x20';
        return out;
    }
    // A name string opened by `marker` (1 to 31), then the value string opened by its own first character.
    Acl16& add(const std::string& name, const std::string& value, char marker = '\x01')
    {
        bytes += chars(std::string(1, marker) + name) + zeros(2);
        bytes += chars("\x02" + value) + zeros(2);
        return *this;
    }
    // Any string (passed over when it does not open with a character from 1 to 31).
    Acl16& string(const std::string& text)
    {
        bytes += chars(text) + zeros(2);
        return *this;
    }
};

// QuickCorrect: "WPC" in bytes 1 to 3; each entry behind a byte 1 and one more byte. Characters are
// (code, set) pairs; plain text is set 0.
struct QuickCorrect {
    using Chars = std::vector<std::pair<unsigned char, unsigned char>>;
    std::string bytes = std::string("\xFFWPC", 4);
    static Chars text(const std::string& s)
    {
        Chars out;
        for (char c : s)
            out.emplace_back(static_cast<unsigned char>(c), 0);
        return out;
    }
    static std::string encode(const Chars& chars)
    {
        std::string out;
        for (const auto& [code, set] : chars)
            out += std::string(1, static_cast<char>(code)) + static_cast<char>(set);
        return out;
    }
    QuickCorrect& add(const Chars& short_form, const Chars& expansion)
    {
        bytes += "\x01\x09";
        bytes += static_cast<char>(4 + 2 * short_form.size());
        bytes += '\0' + encode(short_form);
        bytes += static_cast<char>(2 * expansion.size());
        bytes += '\0' + encode(expansion);
        return *this;
    }
    QuickCorrect& add(const std::string& short_form, const std::string& expansion)
    {
        return add(text(short_form), text(expansion));
    }
};

// Dictaphone: "ESP" and a zero byte, records from byte 112.
struct Dictaphone {
    std::string bytes = std::string("ESP\0", 4) + std::string(108, '\x11');
    // `extra` bytes follow the texts inside the record; `length_delta` changes the declared length.
    Dictaphone& add(const std::string& short_form, const std::string& expansion, std::size_t extra = 3,
                    int length_delta = 0)
    {
        const auto length = static_cast<std::uint32_t>(short_form.size() + 1 + expansion.size() + 1 + extra +
                                                       length_delta);
        bytes += le(length, 4) + short_form + '\0' + expansion + '\0' + std::string(extra, '\x33');
        return *this;
    }
};

// Flash Forward and QuickScript: records from byte 512, each behind its nine header bytes.
struct FlashForward {
    std::string bytes = std::string(512, '\x77');
    static std::string header(std::size_t expansion_length, std::size_t short_length, char first = '\x01')
    {
        return std::string(1, first) + zeros(2) + le(static_cast<std::uint32_t>(expansion_length), 2) +
               static_cast<char>(short_length) + zeros(3);
    }
    FlashForward& add(const std::string& short_form, const std::string& expansion)
    {
        bytes += header(expansion.size(), short_form.size()) + expansion + short_form;
        return *this;
    }
};

// PRD+: "PSI" and three more header bytes, entries until a zero length.
struct PRD {
    std::string bytes = "PSI\x01\x02\x03";
    PRD& add(const std::string& short_form, const std::string& expansion)
    {
        bytes += static_cast<char>(short_form.size()) + short_form;
        bytes += le(static_cast<std::uint32_t>(expansion.size()), 2) + expansion;
        return *this;
    }
    PRD& end()
    {
        bytes += '\0';
        return *this;
    }
};

// ShortCut, indexed layout: header, N index records, data area. Each entry may carry skipped blocks.
struct ShortCutIndexed {
    struct Entry {
        std::string short_form;
        std::string expansion;
        std::vector<std::string> blocks;
        std::int64_t offset = -1;  // -1: where the entry lies; otherwise this offset is written into the index
    };
    std::vector<Entry> entries;
    ShortCutIndexed& add(const std::string& short_form, const std::string& expansion,
                         std::vector<std::string> blocks = {}, std::int64_t offset = -1)
    {
        entries.push_back({short_form, expansion, std::move(blocks), offset});
        return *this;
    }
    std::string bytes() const
    {
        std::string index;
        std::string data;
        for (const Entry& e : entries) {
            const auto offset = static_cast<std::uint32_t>(e.offset >= 0 ? e.offset : static_cast<std::int64_t>(data.size()));
            index += (e.short_form + zeros(10)).substr(0, 10) + le(offset, 3);
            data += static_cast<char>(e.blocks.size());
            for (const std::string& block : e.blocks)
                data += '\x09' + le(static_cast<std::uint32_t>(block.size()), 2) + block;
            data += le(static_cast<std::uint32_t>(e.expansion.size()), 2) + e.expansion;
        }
        return std::string("HTIATr\x05\x01", 8) + std::string(6, '\x44') +
               le(static_cast<std::uint32_t>(entries.size()), 3) + '\x44' + index + data;
    }
};

// ShortCut, sequential layout: entries from byte 43; expansions of 255 bytes or more take the long length.
struct ShortCutSequential {
    std::string bytes = std::string("HTIATr\x05\x02", 8) + std::string(35, '\x44');
    ShortCutSequential& add(const std::string& short_form, const std::string& expansion)
    {
        bytes += static_cast<char>(short_form.size()) + short_form;
        if (expansion.size() >= 255)
            bytes += '\xFF' + le(static_cast<std::uint32_t>(expansion.size()), 2);
        else
            bytes += static_cast<char>(expansion.size());
        bytes += expansion;
        return *this;
    }
};

// ShortHand: entries from byte 212, each behind four zero bytes.
struct ShortHand {
    std::string bytes = std::string(212, '\x55');
    ShortHand& add(const std::string& short_form, const std::string& expansion, const std::string& display = "")
    {
        bytes += zeros(4) + static_cast<char>(short_form.size()) + short_form;
        bytes += static_cast<char>(display.size()) + display;
        bytes += le(static_cast<std::uint32_t>(expansion.size()), 4) + expansion;
        return *this;
    }
};

}  // namespace qxtest::formats
