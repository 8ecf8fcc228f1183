#pragma once
// The converters' kit: their shared buffers and input, the reading of a source by blocks and lines, the making of
// word and phrase entries for the glossary being built, and the tests and small edits they share.
//
// Contract:
// - The routines work on import_state(): its buffers (entry, short, line) and its current input. They are not
//   re-entrant: one conversion runs at a time.
// - `Read_Input_Block(name, n)`: exactly n bytes of the current input into the line buffer. n must be below
//   kMaxInputLine; a larger n or an input that ends first is an input error ("Improper file format", captioned
//   with `name`) and false.
// - `Read_Input_Line(name)`: one line into the line buffer. Where the input holds CR LF line ends, a line ends
//   at an LF that directly follows a CR; the CR is not stored, a CR followed by anything else is dropped, and a
//   lone LF stays in the line (CSV cells with line breaks rely on it). An input without any CR has LF line ends:
//   each LF ends a line. A line that reaches kMaxInputLine bytes is an input error and false; otherwise true,
//   also at the end of the input (with whatever was read, possibly nothing).
// - `Make_Short_Form` builds the short form of the entry buffer's text: per word the first character whose
//   folded form is "-", "0"-"9", "_" or "a"-"z" (a digit first gets an "n" before it), at most 63 characters.
//   It gives the index of the short form's last character (-1 for none).
// - The entry builders add with count 5 and weight 0 to the given glossary (none: nothing) and answer whether
//   the glossary took the entry.
// - `Is_Command_Or_Rtf`: the text begins with "{command}" or "{\rtf", without regard to case.
#include <string>
#include <string_view>

namespace qx::imp {

class TGlossary;

constexpr const char* kImproperFileFormat = "Improper file format";
constexpr int kKitCount = 5;
constexpr int kKitWeight = 0;

bool Alloc_Conversion_Buffers();
void Free_Conversion_Buffers();

bool Read_Input_Block(const std::string& file_name, std::size_t n);
bool Read_Input_Line(const std::string& file_name);
// QuietMessageBox with the text, captioned with the current file name, exclamation icon.
void Input_Error_Box(std::string_view text);

int Make_Short_Form();
// The same initials of any text, into `short_form`.
void Initials_Short_Form(std::string_view text, std::string& short_form);
// What the look through a text for its initials also tells: whether it holds a separator (it is not a single
// word), a blank and a "{".
struct Text_Shape {
    bool separator = false;
    bool blank = false;
    bool brace = false;
};
// Initials_Short_Form of the whole text, with its shape.
Text_Shape Initials_And_Shape(std::string_view text, std::string& short_form);
bool Add_Word_Entry(TGlossary* glossary);
bool Add_Phrase_Entry(TGlossary* glossary);
// The same entries of a text that is not in the line buffer (which is left alone): a word under its folded first
// character; a phrase under the initials of the text without brace groups, as Make_Short_Form makes them.
bool Add_Word_Entry(TGlossary* glossary, std::string_view text);
bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text);
// The same, with the initials of the whole text already in the short buffer and its shape known.
bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text, const Text_Shape& shape);
// The same with the initials of the whole text given (the short buffer is used only for a text with a "{").
bool Add_Phrase_With_Initials(TGlossary* glossary, std::string_view text, const Text_Shape& shape,
                              std::string_view initials);
bool Add_Phrase_From_Line(TGlossary* glossary);
// The name a glossary is titled after: the file's name without folder and extension; a name that is all
// extension (".abr", a hidden file) whole.
std::string Title_Name(const std::string& file_name);
// A "[Glossary " section of the Title_Name, numbers 5 and 6.
bool Add_Title_Section(TGlossary* glossary, const std::string& file_name);

// The line buffer into the entry buffer without any text from a "{" up to its "}" (a stray "}" is dropped too).
void Strip_Brace_Groups();
// "{Command}" in front of the text; the line buffer is left empty.
void Prefix_Command_Marker(std::string& text);
// Appends "{", "Shift " (flag 1), "Alt " (flag 2), "Ctrl " (flag 4), the key name and "}"; gives the number of
// characters appended.
int Append_Key_Name(std::string& text, unsigned modifiers, std::string_view key_name);

bool Is_Single_Word(std::string_view text);
bool Has_Blank(std::string_view text);
bool Is_Command_Or_Rtf(std::string_view text);

}  // namespace qx::imp
