/*
 * Turns a rich text into the plain text a rich edit shows, builds a rich text from plain text with
 * one paragraph per line, and cuts a rich text to a character limit. Counting a limit goes by
 * characters, not bytes: for UTF-8, continuation bytes are not counted, and each paragraph break
 * counts as one character.
 */
#include "platform/richtext/rich_text.h"

#include "platform/text/codepage.h"

namespace plat {

// True also for a paragraph with no runs at all.
bool RichParagraph::empty() const
{
    for (const RichRun& run : runs)
        if (!run.text.empty())
            return false;
    return true;
}

std::string plain_text_of(const RichText& text)
{
    std::string out;
    bool first = true;
    for (const RichParagraph& paragraph : text.paragraphs) {
        if (!first)
            out += "\r\n";
        first = false;
        for (const RichRun& run : paragraph.runs) {
            for (char c : run.text) {
                if (c == '\v')
                    out += "\r\n";
                else
                    out += c;
            }
        }
    }
    return out;
}

RichText rich_text_from_plain(std::string_view text, std::string_view font_name)
{
    RichText rich;
    rich.fonts.emplace_back(font_name);
    // A fresh RichText already holds one empty paragraph; without this clear, every result would
    // start with an extra blank paragraph.
    rich.paragraphs.clear();
    RichParagraph paragraph;
    std::string line;
    auto end_paragraph = [&] {
        paragraph.runs.clear();
        if (!line.empty())
            paragraph.runs.push_back(RichRun{line, RichCharFormat{}});
        rich.paragraphs.push_back(paragraph);
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            end_paragraph();
        } else {
            line += c;
        }
    }
    // A trailing line end leaves an empty last paragraph: "a\r\nb\n" gives "a", "b" and "".
    end_paragraph();
    return rich;
}

namespace {

// The characters of a run's text: its bytes, or for UTF-8 the bytes that begin a character.
size_t characters_of(const std::string& text, RichEncoding encoding)
{
    if (encoding == RichEncoding::windows_1252)
        return text.size();
    size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

}  // namespace

// With max 3 and paragraphs "ab","cd": "ab" uses 2 and the break 3, so "cd" gets room 0 and is
// emptied, leaving "ab" and an empty paragraph.
void limit_rich_text(RichText& text, size_t max_chars)
{
    size_t used = 0;
    for (size_t p = 0; p < text.paragraphs.size(); ++p) {
        if (p > 0) {
            if (used == max_chars) {
                text.paragraphs.resize(p);
                return;
            }
            ++used;  // the break before this paragraph
        }
        std::vector<RichRun>& runs = text.paragraphs[p].runs;
        for (size_t r = 0; r < runs.size(); ++r) {
            size_t room = max_chars - used;
            const size_t characters = characters_of(runs[r].text, text.encoding);
            // A run that exactly fills the room also ends the text here, so a later paragraph
            // break is never added.
            if (characters >= room) {
                runs[r].text.resize(text.encoding == RichEncoding::utf8 ? utf8_prefix(runs[r].text, room).size() : room);
                runs.resize(r + 1);
                text.paragraphs.resize(p + 1);
                return;
            }
            used += characters;
        }
    }
}

}  // namespace plat
