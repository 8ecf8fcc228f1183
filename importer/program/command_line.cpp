/*
 * Checks the arguments of one command-line import, runs its converter and turns the result into an
 * exit code. Start_Command_Line_Mode sets quiet mode, catches every exception and calls
 * Run_Command_Line. That function builds the letter tables, asks Command_Line_Usage_Error for a
 * reason, and only when there is none calls run_import. run_import parses the arguments again into
 * an ImportRequest, copies two flags into the shared import state and calls the row's runner. The
 * table from import_codes drives each step: a row's fifth kind fixes the argument count and the
 * flag parsing, and its run pointer does the work.
 */
#include "importer/program/command_line.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "importer/converters/correction_converters.h"
#include "importer/converters/dictaphone_converter.h"
#include "importer/converters/flash_forward_converter.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/converters/shortcut_shorthand.h"
#include "importer/documents/smartype_converter.h"
#include "importer/converters/text_converters.h"
#include "importer/tables/text_imports.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace qx::imp {

namespace {

// The default blocks glossary name; parse_smartype puts it in the target's folder.
constexpr const char* kBlocksGlossaryName = "Blocks.glo";
constexpr const char* kSmartypeFormattedExtension = ".vcb";

// Each runner adapts one converter to the ImportRunner signature so a table row can hold it; rows
// "ff" and "qs" share run_flash_forward.
ConversionResult run_abbreviate(const ImportRequest& r) { return Convert_Abbreviate_File(r.source, r.target); }
ConversionResult run_docqscribe(const ImportRequest& r) { return Convert_DocQscribe_File(r.source, r.target); }
ConversionResult run_softmed(const ImportRequest& r) { return Convert_SoftMed_File(r.source, r.target); }
ConversionResult run_autocorrect(const ImportRequest& r) { return Convert_AutoCorrect_File(r.source, r.target); }
ConversionResult run_quickcorrect(const ImportRequest& r) { return Convert_QuickCorrect_File(r.source, r.target); }
ConversionResult run_dictaphone(const ImportRequest& r) { return Convert_Dictaphone_File(r.source, r.target); }
ConversionResult run_flash_forward(const ImportRequest& r) { return Convert_Flash_Forward_File(r.source, r.target); }
ConversionResult run_prd(const ImportRequest& r) { return Convert_PRD_File(r.source, r.target); }
ConversionResult run_shortcut(const ImportRequest& r) { return Convert_ShortCut_File(r.source, r.target); }
ConversionResult run_shorthand(const ImportRequest& r) { return Convert_ShortHand_File(r.source, r.target); }
ConversionResult run_formulas(const ImportRequest& r) { return Import_Formulas(r.source, r.target); }
ConversionResult run_text_lines(const ImportRequest& r) { return Import_Text_Lines(r.source, r.target); }
// Only Smartype takes the blocks folder, the blocks glossary and the two flags set by its second
// and third digits.
ConversionResult run_smartype(const ImportRequest& r)
{
    return Convert_Smartype_File(r.source, r.target, r.blocks_folder, r.blocks_glossary, r.include_blocks,
                                 r.formatted);
}

// Each message is one write, prefixed "Importer: " and flushed at once, so it is on standard error
// before the run goes on.
void say(const std::string& line)
{
    const std::string text = "Importer: " + line + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// A usage error always gives the reason first and the usage line after it, and exits with 2.
int usage_error(const std::string& reason)
{
    say(reason);
    std::fprintf(stderr, "%s\n", kUsageLine);
    std::fflush(stderr);
    return 2;
}

// An exact match against the table's lower-case codes, so the code must already have passed
// through Switch_Text; an unknown code gives null.
const ImportCode* find_code(const std::string& code)
{
    const auto& codes = import_codes();
    const auto it = std::find_if(codes.begin(), codes.end(), [&code](const ImportCode& row) { return code == row.code; });
    return it == codes.end() ? nullptr : &*it;
}

std::string in_quotes(const std::string& text)
{
    return "\"" + text + "\"";
}

// too_long("source") gives "the source name is longer than 261 characters".
std::string too_long(const char* what)
{
    return std::string("the ") + what + " name is longer than " + std::to_string(kMaxCommandName) + " characters";
}

// Why a name given on the command line cannot be taken ("" when it can): empty, or too long.
std::string name_error(const std::string& name, const char* what)
{
    if (name.empty())
        return std::string("the ") + what + " name is empty";
    return name.size() > kMaxCommandName ? too_long(what) : std::string();
}

// The folder part of a path given on the command line, with its separator ("" for a bare name). A backslash is
// part of a Linux file's name, never a separator.
std::string folder_of(const std::string& path)
{
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so a bare name gives "";
    // "out/T.glo" gives "out/".
    return path.substr(0, path.rfind('/') + 1);
}

// The extension after the name's last dot, lower-cased ("" without one).
std::string last_extension(const std::string& path)
{
    // A dot before the last slash belongs to a folder: "a.d/file" has no extension, while
    // "Vocab.VCB" gives ".vcb".
    const std::size_t name_at = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name_at != std::string::npos && dot < name_at))
        return {};
    std::string extension = path.substr(dot);
    // Only ASCII A to Z are lowered, so other bytes, those of UTF-8 too, pass unchanged.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

// Only the ten ASCII digits count, whatever the locale.
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A folder given on the command line, with its trailing separator.
std::string with_separator(const std::string& folder)
{
    // The folder has passed name_error, so it is never empty and back() has a character to read.
    return folder.back() == '/' ? folder : folder + "/";
}

// Row "st": up to three digits, the blocks folder and the blocks glossary.
std::string parse_smartype(const std::vector<std::string>& args, ImportRequest& request)
{
    // All three flags start off, so a missing or short digits argument leaves the rest off.
    request.keep_abbreviations = false;
    request.include_blocks = false;
    request.formatted = false;
    // "10" sets keep and leaves blocks out; "110" with a ".vcb" source also includes blocks, and
    // formatted stays false because its third digit is "1".
    if (args.size() >= 5) {
        const std::string& digits = args[4];
        if (digits.empty())
            return "the flags argument is empty: digits are expected";
        if (digits.size() > 3)
            return "the flags argument " + in_quotes(digits) + " holds more than three digits";
        for (char c : digits)
            if (!is_digit(c))
                return "the flag " + in_quotes(std::string(1, c)) + " is not a digit";
        // digits was checked to be non-empty, so its first character exists.
        request.keep_abbreviations = digits[0] != '0';
        if (digits.size() >= 2)
            request.include_blocks = digits[1] != '0';
        // "1" asks for the blocks as plain text; only the formatted vocabulary has the choice.
        if (digits.size() >= 3 && last_extension(request.source) == kSmartypeFormattedExtension)
            request.formatted = digits[2] == '0';
    }
    // The folder beside the source is the default; a sixth argument replaces it.
    request.blocks_folder = Smartype_Blocks_Folder(request.source);
    if (args.size() >= 6) {
        if (std::string error = name_error(args[5], "blocks folder"); !error.empty())
            return error;
        // A name that leads nowhere is a slip of the user's: read without it, every block would be missing.
        if (!plat::folder_exists(args[5]))
            return "the blocks folder " + in_quotes(args[5]) + " is no folder";
        // with_separator keeps every blocks folder ending in "/".
        request.blocks_folder = with_separator(args[5]);
    }
    // A target "out/T.glo" gives "out/Blocks.glo"; a bare target gives "Blocks.glo" in the current
    // folder.
    request.blocks_glossary = folder_of(request.target) + kBlocksGlossaryName;
    if (args.size() >= 7) {
        if (std::string error = name_error(args[6], "blocks glossary"); !error.empty())
            return error;
        request.blocks_glossary = args[6];
    }
    // An empty reason means the arguments are accepted; Parse_Import_Command returns it as its own
    // result.
    return {};
}

// One line on standard error per loss, each naming the target.
void report_losses(const ConversionResult& result, const std::string& target)
{
    // Written and Not_Written results return here, so only a result with losses gets these lines.
    if (result.status != ConversionStatus::Written_With_Losses)
        return;
    auto add = [&target](const std::string& loss) { say(target + " was written with losses: " + loss); };
    if (result.stopped_early)
        add("the source ends inside an entry, which was lost");
    // One line per reason in by_reason, with how many records it cost.
    for (const auto& [reason, count] : result.records.by_reason)
        add(Plural(count, "record was", "records were") + " left out: " + reason);
    if (!result.records.long_lines.empty())
        add(Long_Lines_Text(result.records.long_lines) + " left out");
    if (result.records.unheld_characters > 0)
        add(Unheld_Characters_Text(result.records.unheld_characters));
    if (result.left_out > 0)
        add(Plural(result.left_out, "entry was", "entries were") + " left out (expansions longer than " +
            std::to_string(kMaxExpansion) + " characters)");
    // A list is full at 2,000,000 entries: what came after was left out, and is counted.
    if (result.words_full)
        add("the word list is full: " + Plural(result.words_refused, "entry was", "entries were") + " left out");
    if (result.phrases_full)
        add("the phrase list is full: " + Plural(result.phrases_refused, "entry was", "entries were") + " left out");
    if (!result.damaged.empty())
        add("the source is damaged at " + First_Names(result.damaged));
    if (!result.missing_blocks.empty())
        add(Missing_Blocks_Text(result.missing_blocks));
    if (result.supplemental_lost)
        add("its supplemental glossary could not be written");
}

// Whether two names name one existing file (through links, other spellings of the path, hard links).
bool same_file(const std::string& a, const std::string& b)
{
    // Device and inode together identify a file, so a symbolic link, a hard link or another
    // spelling of the path all match; a name that cannot be stat'ed never matches.
    struct stat first {}, second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// Whether two names name one file, also one that does not exist yet ("T.glo" and "./T.glo").
bool same_name(const std::string& a, const std::string& b)
{
    if (same_file(a, b))
        return true;
    std::error_code error_a, error_b;
    // absolute then weakly_canonical resolves "." and ".." and any existing part of the path
    // without the file having to exist; any error makes the names count as different.
    const auto full_a = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error_a), error_a);
    const auto full_b = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error_b), error_b);
    return !error_a && !error_b && full_a == full_b;
}

// The files a run would write, with what each is called in a usage error.
std::vector<std::pair<std::string, const char*>> written_files(const ImportRequest& request)
{
    // The target is always first: the second check in import_usage_error starts at index 1 on that
    // account.
    std::vector<std::pair<std::string, const char*>> files = {{request.target, "target"}};
    if (request.code == "dic")
        files.emplace_back(Macro_Glossary_Name(request.target), "macro glossary");
    if (request.code == "st" && request.include_blocks)
        files.emplace_back(request.blocks_glossary, "blocks glossary");
    return files;
}

// The usage error of "/i" and its arguments, "" when they are fine; the request is then filled.
std::string import_usage_error(const std::vector<std::string>& args, ImportRequest& request)
{
    // After a successful parse, request.code names an existing row, so find_code below never gives
    // null.
    const std::string error = Parse_Import_Command(args, request);
    if (!error.empty())
        return error;
    const ImportCode* row = find_code(request.code);
    if (!row->run)
        return "the converter of code " + in_quotes(request.code) + " (" + row->source_kind +
               ") is not part of this build";
    // Writing the glossary over its own source would lose the source.
    const auto written = written_files(request);
    // Compared with same_file: a written file that does not exist yet cannot be the existing
    // source.
    for (const auto& [file, what] : written)
        if (same_file(file, request.source))
            return std::string("the ") + what + " " + in_quotes(file) + " is the source file " +
                   in_quotes(request.source);
    // One file written as two glossaries would hold only the second, or include itself.
    for (std::size_t i = 1; i < written.size(); ++i)
        if (same_name(written[i].first, request.target))
            return std::string("the ") + written[i].second + " " + in_quotes(written[i].first) + " is the target " +
                   in_quotes(request.target);
    return {};
}

std::string workshop_usage_error(const std::vector<std::string>& args)
{
    // args[0] is the switch and args[1] the code.
    if (args.size() < 2)
        return "too few arguments: \"/w\" needs a code";
    const std::string code = Switch_Text(args[1]);
    const auto& codes = workshop_codes();
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        return "unknown workshop code " + in_quotes(args[1]);
    // A known workshop code still ends in a usage error, so "/w" never runs anything.
    return "the workshop pass " + in_quotes(code) + " does not run from the command line";
}

int run_import(const std::vector<std::string>& args)
{
    // Command_Line_Usage_Error discards its request, so the arguments are parsed again here to get
    // one.
    ImportRequest request;
    if (const std::string error = import_usage_error(args, request); !error.empty())
        return usage_error(error);
    // The two flags reach the converters through the shared import state, so they are set before
    // the run.
    ImportState& state = import_state();
    state.Keep_Abbreviations = request.keep_abbreviations;
    state.Ignore_Spelling_Entries = request.ignore_spelling;
    // import_usage_error has already checked that this row exists and has a runner.
    const ConversionResult result = find_code(request.code)->run(request);
    report_losses(result, request.target);
    // Exit_Code gives 0, 1 or 3; 2 comes only from usage_error.
    return Exit_Code(result);
}

}  // namespace

// Each row holds code, source kind, whether it converts, the keep and ignore-spelling defaults,
// what the fifth argument sets, and the runner. "ad", "at" and "dbf" stop in Parse_Import_Command
// as codes that convert nothing.
const std::vector<ImportCode>& import_codes()
{
    using F = FlagArgument;
    // The order in which the codes are compared. Converters of later builds take their place in `run`.
    static const std::vector<ImportCode> codes = {
        {"ab", "Abbreviate file", true, false, false, F::Keep, &run_abbreviate},
        {"ad", "addresses", false, false, false, F::None, nullptr},
        {"ac", "AutoCorrect file", true, true, false, F::Ignore_Spelling, &run_autocorrect},
        {"at", "AutoText", false, false, false, F::None, nullptr},
        {"dbf", "dBASE table", false, false, false, F::None, nullptr},
        {"dic", "Dictaphone file", true, false, false, F::Keep, &run_dictaphone},
        {"dq", "DocQscribe file", true, false, false, F::Keep, &run_docqscribe},
        {"ff", "Flash Forward file", true, false, false, F::Keep, &run_flash_forward},
        {"fs", "formula text file", true, true, false, F::Keep, &run_formulas},
        {"prd", "PRD+ file", true, false, false, F::Keep, &run_prd},
        {"qc", "QuickCorrect file", true, true, false, F::Ignore_Spelling, &run_quickcorrect},
        {"qs", "QuickScript file", true, false, false, F::Keep, &run_flash_forward},
        {"sc", "ShortCut file", true, true, false, F::Keep, &run_shortcut},
        {"sh", "ShortHand file", true, false, false, F::Keep, &run_shorthand},
        {"st", "Smartype vocabulary", true, false, false, F::Smartype_Digits, &run_smartype},
        {"sm", "SoftMed file", true, false, false, F::Keep, &run_softmed},
        {"txt", "text file, one entry a line", true, false, false, F::None, &run_text_lines},
    };
    // Built once on the first call and returned by reference, so the pointers find_code hands out
    // stay valid for the whole run.
    return codes;
}

const std::vector<std::string>& workshop_codes()
{
    // Compared with the output of Switch_Text, so every entry is in lower case.
    static const std::vector<std::string> codes = {"com", "con", "ctp", "abc", "e4", "ef", "ep", "ew",
                                                   "lw",  "nd",  "ptw", "re",  "rf", "rsw", "rg", "wtp"};
    return codes;
}

std::string Switch_Text(std::string_view argument)
{
    // substr of a string_view stops at its end, so a shorter argument is kept whole; "/I" becomes
    // "/i".
    std::string text(argument.substr(0, kSwitchLength));
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string Parse_Import_Command(const std::vector<std::string>& args, ImportRequest& request)
{
    // Reset first, so no field of an earlier request survives an early error return.
    request = ImportRequest();
    if (args.size() < 2)
        return "too few arguments: \"/i\" needs a code, a source and a target";
    request.code = Switch_Text(args[1]);
    const ImportCode* row = find_code(request.code);
    if (!row)
        return "unknown code " + in_quotes(args[1]);
    if (!row->converts)
        return "code " + in_quotes(request.code) + " (" + row->source_kind + ") converts nothing";
    if (args.size() < 4)
        return "too few arguments: " + in_quotes(request.code) + " needs a source and a target";
    // A "txt" row allows 4 arguments: "/i txt a b extra" is refused, naming "b", the last one
    // taken.
    if (args.size() > Most_Arguments(row->fifth))
        return "too many arguments: " + in_quotes(request.code) + " takes nothing after " +
               in_quotes(args[Most_Arguments(row->fifth) - 1]);
    // Both names are checked before either is stored.
    if (std::string error = name_error(args[2], "source"); !error.empty())
        return error;
    if (std::string error = name_error(args[3], "target"); !error.empty())
        return error;
    request.source = args[2];
    request.target = args[3];
    // The row's defaults hold unless the fifth argument overrides one of them.
    request.keep_abbreviations = row->keep;
    request.ignore_spelling = row->ignore_spelling;
    switch (row->fifth) {
    case FlagArgument::None:
        break;
    case FlagArgument::Keep:
    // Keep and Ignore_Spelling share this parsing; the row's kind picks which field the digit
    // sets.
    case FlagArgument::Ignore_Spelling: {
        if (args.size() < 5)
            break;
        // One digit, no more: "10" is no flag this code knows, not a "1" with something after it.
        if (args[4].size() != 1 || !is_digit(args[4][0]))
            return "the flag " + in_quotes(args[4]) + " is not a digit";
        const char first = args[4][0];
        (row->fifth == FlagArgument::Keep ? request.keep_abbreviations : request.ignore_spelling) = first != '0';
        break;
    }
    case FlagArgument::Smartype_Digits:
        // Smartype parsing gives its own reason, or "" when it accepts the arguments.
        return parse_smartype(args, request);
    }
    return {};
}

// Keep and Ignore_Spelling break out to 5: the switch, the code, source, target and one digit.
std::size_t Most_Arguments(FlagArgument fifth)
{
    switch (fifth) {
    case FlagArgument::None:
        return 4;
    case FlagArgument::Keep:
    case FlagArgument::Ignore_Spelling:
        break;
    case FlagArgument::Smartype_Digits:
        return 7;
    }
    return 5;
}

// Written gives 0, losses 3, and Not_Written, like any value outside these cases, falls through to
// 1.
int Exit_Code(const ConversionResult& result)
{
    switch (result.status) {
    case ConversionStatus::Written:
        return 0;
    case ConversionStatus::Written_With_Losses:
        return 3;
    case ConversionStatus::Not_Written:
        break;
    }
    return 1;
}

// Only "/i" can come back without a reason; "/w" always yields one.
std::string Command_Line_Usage_Error(const std::vector<std::string>& args)
{
    if (args.empty())
        return "no switch given";
    const std::string command = Switch_Text(args[0]);
    if (command == "/i") {
        ImportRequest request;
        // The request filled here is thrown away; run_import parses again for its own.
        return import_usage_error(args, request);
    }
    if (command == "/w")
        return workshop_usage_error(args);
    return "unknown switch " + in_quotes(args[0]);
}

int Say_Usage_Error(const std::string& reason)
{
    // Gives callers outside this file the same output and exit code 2 as a usage error here.
    return usage_error(reason);
}

int Run_Command_Line(const std::vector<std::string>& args)
{
    // The letter tables are built before any argument is checked.
    Build_Letter_Tables();
    if (const std::string error = Command_Line_Usage_Error(args); !error.empty())
        return usage_error(error);
    return run_import(args);
}

int Start_Command_Line_Mode(const std::vector<std::string>& args)
{
    // Quiet mode is set before anything runs, so a message box raised at any step goes to standard
    // error.
    import_state().Quiet_Mode = true;
    try {
        return Run_Command_Line(args);
    } catch (const std::exception& e) {
        say(std::string("the conversion stopped: ") + e.what());
    } catch (...) {
        say("the conversion stopped");
    }
    return 1;
}

}  // namespace qx::imp
