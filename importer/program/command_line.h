#pragma once
// Command-line mode: one conversion without any window, "/i <code> <source> <target> [digits ...]". Any other
// switch, and "/w" (workshop passes), is recognised but runs nothing.
//
// Contract:
// - `Start_Command_Line_Mode(args)` (the arguments after the program name) sets `Quiet_Mode` for the rest of
//   the run, so every QuietMessageBox answers OK unseen and says "caption: text" on standard error, and runs
//   `Run_Command_Line`; no exception leaves it. It answers the exit code:
//     0 the target was written whole;
//     1 nothing was written (the source could not be read, a bad header, a source that yields no whole record
//       and is no empty list of its format or holds more damaged places than whole records, a read error, a
//       failed save, a read-only target, a target that is no regular file or a file the run reads) - the
//       converter's message on standard error names the file and the reason;
//     2 a usage error: an unknown switch or code, too few arguments, a flag that is not a digit, a source,
//       target, blocks folder or blocks glossary name that is empty or over 261 characters (never cut; characters,
//       not the bytes of their UTF-8), a blocks
//       folder that is no folder, a code that converts nothing ("ad", "at", "dbf", every "/w" code) - one line
//       on standard error saying which, then the usage line;
//     3 the target was written with losses (the source ended inside an entry, entries were left out, a list was
//       full, a Smartype block was not found) - a line on standard error says each, with its count.
// - The switch and the code are their first 100 characters, lower-cased, compared in full.
// - Every code takes its arguments and no more (`Most_Arguments`): one further argument is a usage error. A
//   target (or, for "dic", its macro glossary; for "st" with blocks included, its blocks glossary) that is the
//   source file itself, however it is named, is a usage error too, and nothing is written; so is a blocks
//   glossary that is the target (it would include itself).
// - `Parse_Import_Command(args, request)` checks the arguments of "/i" against the code table and fills the
//   request; on a usage error it gives the reason ("" when the arguments are fine). It reads no file and sets
//   no program-wide state. The flags start at the row's defaults; a fifth argument of one digit sets the row's
//   flag (a digit other than "0" sets it; anything else, "10" too, is a usage error). Row "st" reads up to three
//   digits (more is a usage error) (keep, include, and, for a
//   ".vcb" source only, "1" plain text = formatted clear), the blocks folder (the "BLOCKS" folder beside the
//   source, found without regard to case, else empty; or a sixth argument, which must be an existing folder; a
//   folder always ends with its separator) and the blocks glossary (the target's folder + "Blocks.glo", or a
//   seventh argument).
// - The code table is `import_codes()`: one row per code in the order they are compared. A row converts when
//   its `run` is set; the rows of converters that are not part of this build yet say so as a usage error.
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

// The longest source, target or folder name the command line takes.
constexpr std::size_t kMaxCommandName = 261;
constexpr std::size_t kSwitchLength = 100;
constexpr const char* kUsageLine =
    "usage: Importer /i <code> <source> <target> [<digit>]   (codes: ab ac dic dq ff fs prd qc qs sc sh sm st txt)\n"
    "       Importer /i st <source> <target> [<digits> [<blocks folder> [<blocks glossary>]]]";

struct ImportRequest {
    std::string code;
    std::string source;  // Command_Source
    std::string target;  // Command_Target
    bool keep_abbreviations = false;
    bool ignore_spelling = false;
    // Row "st" only.
    bool include_blocks = false;
    bool formatted = false;
    std::string blocks_folder;
    std::string blocks_glossary;
};

using ImportRunner = ConversionResult (*)(const ImportRequest& request);

// What the fifth argument sets.
enum class FlagArgument { None, Keep, Ignore_Spelling, Smartype_Digits };

struct ImportCode {
    const char* code;
    const char* source_kind;
    bool converts;  // false: recognised, runs nothing
    bool keep;      // defaults of the flags
    bool ignore_spelling;
    FlagArgument fifth;
    ImportRunner run;  // null: the converter is not part of this build
};

const std::vector<ImportCode>& import_codes();
// The workshop codes of "/w", recognised and run nothing.
const std::vector<std::string>& workshop_codes();

// The first 100 characters, lower-cased.
std::string Switch_Text(std::string_view argument);

std::string Parse_Import_Command(const std::vector<std::string>& args, ImportRequest& request);
// How many arguments "/i" with a code of this kind takes at most, the switch and the code counted.
std::size_t Most_Arguments(FlagArgument fifth);

// The usage error of the arguments ("" when they are fine): every check of a usage error above, reading no
// file (but whether the names given name existing files). Checked before anything else, the installation too.
std::string Command_Line_Usage_Error(const std::vector<std::string>& args);
// Says the reason and the usage line on standard error; answers 2.
int Say_Usage_Error(const std::string& reason);

int Run_Command_Line(const std::vector<std::string>& args);
int Start_Command_Line_Mode(const std::vector<std::string>& args);

// The exit code of a conversion's result.
int Exit_Code(const ConversionResult& result);

}  // namespace qx::imp
