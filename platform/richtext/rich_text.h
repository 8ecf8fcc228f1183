#pragma once
// A formatted text as a rich edit holds it: paragraphs of runs, each run one character format, plus the font
// and colour tables that the runs index. The RTF reader fills it, the RTF writer prints it, and the Qt backend
// turns it into a QTextDocument and back, so that all three agree on what a paragraph, a tab or a bullet is.
//
// Contract:
// - Text is Windows-1252 bytes, or UTF-8 where the text says so (`encoding`): the editor's documents hold
//   whatever a person writes, while glossary entries, counts and the programs' own texts are Windows-1252. Face
//   names follow the same encoding. Inside a run, '\t' is a tab and '\v' a line break within the paragraph; a run
//   never holds CR or LF (paragraphs are the line ends).
// - A text always has at least one paragraph. Every paragraph but the last ends with a hard return, so the plain
//   text is the paragraphs joined by CR LF; a text that ends with a return has an empty last paragraph.
// - `fonts` holds face names; a run's `font` indexes it (an empty table means the writer's default face).
//   `colours[0]` is the automatic colour; a run's `colour` indexes the table, 0 for automatic.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct RichCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = 0;
    int half_points = 24;  // font size in half points, as RTF counts it
    int colour = 0;

    bool operator==(const RichCharFormat&) const = default;
};

enum class RichAlign { left, centre, right, justify };

struct RichParaFormat {
    RichAlign align = RichAlign::left;
    int left_indent = 0;   // twips
    int first_indent = 0;  // twips, relative to the left indent (negative for a hanging bullet)
    int right_indent = 0;  // twips
    bool bullet = false;
    bool page_break_before = false;

    bool operator==(const RichParaFormat&) const = default;
};

struct RichRun {
    std::string text;
    RichCharFormat format;
};

struct RichParagraph {
    std::vector<RichRun> runs;
    RichParaFormat format;

    bool empty() const;
};

struct RichColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool automatic = false;

    bool operator==(const RichColour&) const = default;
};

// What the bytes of a text's runs and face names are.
enum class RichEncoding { windows_1252, utf8 };

struct RichText {
    RichEncoding encoding = RichEncoding::windows_1252;
    std::vector<std::string> fonts;
    std::vector<RichColour> colours{RichColour{0, 0, 0, true}};
    std::vector<RichParagraph> paragraphs{RichParagraph{}};
};

// The plain text a rich edit shows: paragraphs joined by CR LF, line breaks as CR LF, tabs kept.
std::string plain_text_of(const RichText& text);

// A plain text as a rich edit takes it in: every CR LF, lone CR or lone LF ends a paragraph; the runs carry the
// default format with `font_name` as the only font.
RichText rich_text_from_plain(std::string_view text, std::string_view font_name = "Arial");

// Cuts the text after `max_chars` characters, counting each paragraph break as one, as a rich edit's text limit
// does (a UTF-8 text is cut between characters). The paragraph formats of what is kept stay.
void limit_rich_text(RichText& text, size_t max_chars);

}  // namespace plat
