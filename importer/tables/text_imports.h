#pragma once
// Glossaries from three kinds of plain text: a list of words and phrases (one a line), a list of formulas
// ("short=expansion", one a line) and a list of addresses (blocks of lines between blank lines, each block one
// entry whose short form comes from the name on its first line).
//
// Contract:
// - Lines end at CR LF, a lone CR or a lone LF (text_lines.h). A line of kMaxInputLine bytes or more is left out
//   (`Next_Text_Line`) and the pass goes on: the glossary is written with that loss, named by the line's number.
// - The source is made the glossary's text first (text_source.h: UTF-8 and UTF-16 read as such, a character
//   Windows-1252 cannot hold counted as a loss). What is no text (a NUL byte) is refused: `kNotATextFile`
//   captioned with the source, nothing written (reason Bad_Header). Every other control character but TAB, CR
//   and LF is read as a space.
// - A source is weighed by the conversion run's rule (conversion_run.h): a text of blank lines (spaces and tabs
//   included) is an empty list; any other that yields no entry (`Refused_Text_List`: lines of control
//   characters, lines too long, lines no entry can be made of) is no list of its kind and refused
//   (`Refusal_Text` captioned with the source, reason Bad_Header), nothing written.
// - Records the rules leave out (a formula line without "=", an empty expansion, a short form or expansion too
//   short, a text no short form can be made from) are counted by reason (import_state().records); like the
//   long lines they make the result one with losses, and the completion message says them.
// - `Build_Text_Glossary(source, target)` runs the pass of `import_mode`: a source that cannot be read gives
//   "Error opening file" and why, captioned with the source name, and writes nothing. At the end of the input
//   the title section "[Glossary <source's base name>   5   6]" is added. Lines and addresses are written with
//   selection, formulas condensed when `Keep_Abbreviations` is set. The completion message follows only a glossary that
//   was written. The result says whether the target was written (whole, or without entries left out for their
//   length or refused by a full list) and, when not, why.
// - Text lines: blanks around a line are dropped, empty lines skipped; a line holding a blank is a phrase whose
//   short form is its initials, any other a word entry keyed by its first character.
// - Formulas: a line without "=" is skipped. The short form is the text before the first "=" (folded, only "-",
//   "0"-"9", "_", "a"-"z", at most 63); the expansion the text after it without leading blanks (the line's
//   trailing blanks dropped). Without `Keep_Abbreviations` the short form is not used: the expansion becomes a
//   word or a phrase entry as a text line would (a text that is neither adds nothing). With it, a short form of
//   fewer than two characters and a single-word expansion give a word entry; otherwise both need two
//   characters or more and give a phrase with that short form.
// - Addresses: a line that is empty once trailing blanks and commas are dropped (`Trim_Address_Line`) separates
//   blocks. The first line is cut there; its short form is made by `Short_Builder` from the line without titles
//   when `Ignore_Titles` is set (the entry keeps them). A block holds at most ten lines: the eleventh is read
//   and dropped, and the line after it begins a new block. A line that would bring the entry's length (counting
//   that line without its trailing blanks and commas) to 20,000 is dropped and ends the block. Lines are joined
//   by the pilcrow (0xB6); the last one keeps it only with `End_With_Line_Break`. As phrases, a short form or an
//   entry of fewer than two characters is skipped; as word entries (`Address_As_Word_Entry`) the entry is its
//   first line and the short form its first character.
// - `Import_Address_Text_File(owner, source)` asks the short-form dialog, then the target in a save dialog
//   proposing `Proposed_Glossary_Name(source)` (the source's name without folder and extension, then ".glo");
//   cancelling either writes nothing.
// - Program-wide state (`short_forms_state()`, fresh from `reset_short_forms_state()`): one import at a time.
#include "importer/kernel/conversion_run.h"
#include "importer/kernel/short_builders.h"
#include "importer/kernel/text_source.h"
#include "platform/window/messages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

class TGlossary;

constexpr const char* kErrorOpeningFile = "Error opening file";
constexpr std::size_t kMaxAddressLines = 10;
constexpr std::size_t kMaxAddressEntry = 20000;

enum class TextImportMode { Lines, Formulas, Addresses };

struct ShortFormsState {
    TextImportMode import_mode = TextImportMode::Lines;
    std::vector<std::string> titles;
    LineShortBuilder Short_Builder = &Line_Short_By_Initials;
    bool End_With_Line_Break = false;
    bool Ignore_Titles = false;
    bool Address_As_Word_Entry = false;
    std::string source_name;
};

ShortFormsState& short_forms_state();
void reset_short_forms_state();

ConversionResult Import_Text_Lines(const std::string& source, const std::string& target);
ConversionResult Import_Formulas(const std::string& source, const std::string& target);
ConversionResult Import_Address_Lines(const std::string& source, const std::string& target);
ConversionResult Import_Address_Text_File(plat::Hwnd owner, const std::string& source);
std::string Proposed_Glossary_Name(const std::string& path);

ConversionResult Build_Text_Glossary(const std::string& source, const std::string& target);

// The passes over the current input; false when a line could not be read.
bool Read_Text_Lines(TGlossary& glossary, const std::string& source);
bool Read_Formula_Lines(TGlossary& glossary, const std::string& source);
bool Read_Address_Blocks(TGlossary& glossary, const std::string& source);

std::string Formula_Short(std::string_view text);
std::string Formula_Expansion(std::string_view text);
// The length of the line without its trailing blanks and commas.
std::size_t Trim_Address_Line(std::string_view line);

}  // namespace qx::imp
