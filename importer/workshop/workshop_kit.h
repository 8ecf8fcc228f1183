#pragma once
// What the workshop passes share: their glossary error, the boxes of a glossary that cannot be read, the split
// of a glossary's name, the hourglass while a pass runs, and the characters a short form may hold.
//
// Contract:
// - `Glossary_Error` carries the message of a glossary that a pass cannot go on reading ("Error in Word
//   Section", ...); the pass shows it in its own caption and writes nothing it would not write anyway.
// - `Cannot_Find_File_Box(path)`: "Cannot find file: " + path, captioned "Attempt to open Glossary fails", error
//   icon (both texts from the Importer's string table). `Not_A_Glossary_Box(path)`: path + " is not a glossary
//   file or is empty.", same caption and icon.
// - `Split_At_Last_Dot(path, folder, name, extension)`: folder = up to and including the last '/' or '\' (else
//   the last ':'); the extension runs from the last '.' after the folder (empty when there is none); the name
//   is what lies between. Nothing is cut: Med.old.glo gives "Med.old" and ".glo".
// - `Hourglass` shows the wait cursor for its lifetime and the cursor it found again when it ends (a pass that
//   runs another keeps the wait cursor until it ends itself).
// - `Is_Short_Form_Char(c)`: c is '-', '_', '0'-'9' or 'a'-'z' (callers fold first). `Is_Blank`: space or TAB.
//   `Is_Digit_Char`: a character of the digit class. `Starts_Without_Case(line, marker)`: the line begins with
//   the marker, letters compared without regard to case (Windows-1252). `Lower_Case_Hash` and
//   `Same_In_Lower_Case` hash and compare texts by their lower-case forms, which is "equal without regard to case".
#include "platform/dialogs/cursor.h"
#include "platform/text/screen_text.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qx::imp {

class Glossary_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kErrorInWordSection = "Error in Word Section";
constexpr const char* kErrorInPhraseSection = "Error in Phrase Section";
constexpr const char* kErrorAfterTitle = "Error after Glossary Title";
// The caption of Repair's and Condense's glossary errors, before the file's path.
constexpr const char* kCondensingCaption = "Condensing Glossary ";
// The longest line the passes read at once; a longer one arrives in pieces.
constexpr std::size_t kPassLineChars = 20000;

void Cannot_Find_File_Box(const std::string& path);
void Not_A_Glossary_Box(const std::string& path);
// The glossary error's box: the message captioned with `caption`, exclamation icon (QuietMessageBox).
// The caption names the glossary worked on, as it is written.
void Glossary_Error_Box(const Glossary_Error& error, const plat::ScreenText& caption);
// The box of a pass whose lists cannot be made: "Glossary creation failed." captioned "Converting Words to
// Phrases", exclamation icon (every pass that keeps lists shows this one).
void Lists_Failed_Box();

void Split_At_Last_Dot(const std::string& path, std::string& folder, std::string& name, std::string& extension);

class Hourglass {
public:
    Hourglass() : former_(plat::current_cursor()) { plat::set_cursor(plat::CursorShape::Wait); }
    ~Hourglass() { plat::set_cursor(former_); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    plat::CursorShape former_;
};

inline bool Is_Short_Form_Char(unsigned char c)
{
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

inline bool Is_Blank(char c)
{
    return c == ' ' || c == '\t';
}

bool Is_Digit_Char(char c);
bool Starts_Without_Case(std::string_view line, std::string_view marker);

// Texts that are equal in lower case (Windows-1252), for hash tables that group them without copying them.
struct Lower_Case_Hash {
    std::size_t operator()(std::string_view text) const;
};
struct Same_In_Lower_Case {
    bool operator()(std::string_view a, std::string_view b) const;
};
// The text holds no upper-case letter.
bool Is_All_Lower(std::string_view text);

// The number of a run of decimal digits, or false when there is none or it does not fit 32 bits.
bool Digits_Value(const std::string& digits, std::int32_t& value);

}  // namespace qx::imp
