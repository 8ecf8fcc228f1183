#pragma once
// Texts for the screen that name files. The programs' own words are Windows-1252, as every text of the system;
// a file or folder name is the system's bytes (UTF-8 here), which Windows-1252 cannot always hold (a name in
// Japanese). A ScreenText keeps the whole in Unicode, so that a box, a caption, a status bar or a list shows
// each name as it is written.
//
// Contract:
// - `ScreenText(words)` holds Windows-1252 words; `shown_name(path)` a name as the system's bytes (bytes that are
//   not UTF-8 read as Windows-1252, as `path_for_display` shows them).
// - `+` joins ScreenTexts, and a ScreenText with Windows-1252 words on either side.
// - `utf8()` is the text for the screen (Qt takes it through `plat::to_qstring(const ScreenText&)`,
//   platform/qt/ansi_text.h; standard error as it is). `ansi()` is the same text for a place that holds only
//   Windows-1252: the words as given, each name as `path_for_display` gives it ('?' for what the code page lacks).
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

class ScreenText {
public:
    ScreenText() = default;
    explicit ScreenText(std::string_view words);

    // A name of a file or folder, as the system's bytes.
    static ScreenText name(std::string_view path);

    ScreenText& operator+=(const ScreenText& more);
    ScreenText& operator+=(std::string_view words);

    const std::string& utf8() const { return utf8_; }
    std::string ansi() const;
    bool empty() const { return utf8_.empty(); }
    // The first `characters` characters (a name is never cut inside a character).
    ScreenText prefix(std::size_t characters) const;
    std::size_t characters() const;

    friend bool operator==(const ScreenText&, const ScreenText&) = default;

private:
    std::string utf8_;
};

ScreenText operator+(ScreenText text, const ScreenText& more);
ScreenText operator+(ScreenText text, std::string_view words);
ScreenText operator+(std::string_view words, const ScreenText& text);

// The name of a file or folder in a text for the screen.
inline ScreenText shown_name(std::string_view path) { return ScreenText::name(path); }

}  // namespace plat
