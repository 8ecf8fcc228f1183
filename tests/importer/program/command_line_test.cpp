// The command line's arguments: the code table, the flags of the fifth argument, the Smartype rules, and the
// exit codes of usage errors (no conversion runs there).
#include "importer/program/command_line.h"
#include "importer/importer_fixture.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Tests call the command-line entry point directly on the fixture's temporary folder dir, then
// read the fixture's state() and boxes().
class CommandLineTest : public ImporterTest {
protected:
    // The exit code and what was said on standard error.
    std::pair<int, std::string> run(const std::vector<std::string>& args)
    {
        // Capture starts just before the call and GetCapturedStderr ends it, so the text returned
        // is only what this one run wrote.
        testing::internal::CaptureStderr();
        const int code = Start_Command_Line_Mode(args);
        return {code, testing::internal::GetCapturedStderr()};
    }
};

TEST_F(CommandLineTest, CodeTableRowsSetTheirFlags)
{
    // Without a fifth argument, ab keeps no short forms but fs keeps them. A digit other than 0,
    // such as 1 or 7, sets the flag. Switch and code are matched in any case.
    const struct {
        std::vector<std::string> args;
        bool keep;
        bool ignore_spelling;
    } cases[] = {
        {{"/i", "ab", "s", "t"}, false, false},
        {{"/i", "ab", "s", "t", "1"}, true, false},
        {{"/i", "ab", "s", "t", "7"}, true, false},
        {{"/i", "fs", "s", "t", "0"}, false, false},
        {{"/i", "fs", "s", "t"}, true, false},
        // AutoCorrect and QuickCorrect: the digit is the spelling flag, their own short forms stay.
        {{"/i", "ac", "s", "t", "0"}, true, false},
        {{"/i", "qc", "s", "t", "1"}, true, true},
        // The text import takes no fifth argument (one more is a usage error).
        {{"/i", "txt", "s", "t"}, false, false},
        {{"/I", "AB", "s", "t", "1"}, true, false},
    };
    for (const auto& c : cases) {
        // The trace shows the code and any fifth argument, e.g. "ab 1", so a failing row can be
        // told apart from others with the same code.
        SCOPED_TRACE(c.args[1] + (c.args.size() > 4 ? " " + c.args[4] : std::string()));
        ImportRequest request;
        // An empty string from the parser means the arguments were accepted; only then do the
        // request's fields mean anything.
        EXPECT_EQ(Parse_Import_Command(c.args, request), "");
        EXPECT_EQ(request.keep_abbreviations, c.keep);
        EXPECT_EQ(request.ignore_spelling, c.ignore_spelling);
        EXPECT_EQ(request.source, "s");
        EXPECT_EQ(request.target, "t");
    }
}

TEST_F(CommandLineTest, UsageErrorsAnswerTwoAndConvertNothing)
{
    // A real source exists, so each failure can come only from the arguments themselves.
    const std::string source = dir.write("src.abr", "Abbreviate Data File\"ad\" \"as directed\"");
    const std::string target = dir.file("Target.glo");
    // Builds a path of exactly 262 characters: the folder, a slash and then n's. A 40-character
    // folder, for example, gets 262 - 40 - 1 = 221 n's, one more than the 261 allowed.
    const std::string too_long = dir.str() + "/" + std::string(262 - dir.str().size() - 1, 'n');
    // Confirms the length before the two too-long rows rely on it.
    ASSERT_EQ(too_long.size(), 262u);
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"/x"}, "unknown switch \"/x\""},
        {{"convert"}, "unknown switch \"convert\""},
        {{"/i"}, "too few arguments"},
        {{"/i", "zz", source, target}, "unknown code \"zz\""},
        {{"/i", "ab", source}, "too few arguments"},
        {{"/i", "ab", source, target, "x"}, "the flag \"x\" is not a digit"},
        {{"/i", "ab", source, target, ""}, "is not a digit"},
        {{"/i", "ab", source, too_long}, "the target name is longer than 261 characters"},
        {{"/i", "ab", too_long, target}, "the source name is longer than 261 characters"},
        {{"/i", "ad", source, target}, "converts nothing"},
        {{"/i", "AT", source, target}, "converts nothing"},
        {{"/i", "dbf", source, target}, "converts nothing"},
        {{"/w", "nd", source, target}, "the workshop pass \"nd\" does not run from the command line"},
        {{"/W", "zz"}, "unknown workshop code \"zz\""},
        {{"/i", "st", source, target, "1a1"}, "the flag \"a\" is not a digit"},
        // A flag is one digit: "10" is not "1" with something after it.
        {{"/i", "ab", source, target, "10"}, "the flag \"10\" is not a digit"},
        {{"/i", "st", source, target, "1101"}, "the flags argument \"1101\" holds more than three digits"},
    };
    // The trace shows the switch and the code, since the rows differ there first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        const auto [code, said] = run(c.args);
        // Every usage error must exit with 2, name the Importer, give its reason and the usage
        // line, write no target and leave the program in quiet mode.
        EXPECT_EQ(code, 2);
        EXPECT_NE(said.find("Importer: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_NE(said.find(kUsageLine), std::string::npos);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(state().Quiet_Mode);
    }
    // No message box may appear for any row: usage errors go to standard error only.
    EXPECT_TRUE(boxes().empty());
}

// A 261-character name is still whole; only a longer one is refused, never cut.
TEST_F(CommandLineTest, NamesUpTo261Characters)
{
    ImportRequest request;
    const std::string longest(261, 't');
    // dq is given no fifth argument. The target of exactly 261 characters comes back unchanged in
    // the request.
    EXPECT_EQ(Parse_Import_Command({"/i", "dq", "s", longest}, request), "");
    EXPECT_EQ(request.target, longest);
    // One character more must be refused; the check asks only for a non-empty message.
    EXPECT_NE(Parse_Import_Command({"/i", "dq", "s", longest + "t"}, request), "");
}

TEST_F(CommandLineTest, SwitchAndCodeAreTheirFirstHundredCharactersLowerCased)
{
    EXPECT_EQ(Switch_Text("/I"), "/i");
    EXPECT_EQ(Switch_Text("Sm"), "sm");
    // 150 upper-case letters come back as the first 100, lower-cased.
    EXPECT_EQ(Switch_Text(std::string(150, 'A')), std::string(100, 'a'));
    ImportRequest request;
    // The code is "sm", 98 spaces and "tail". Its first 100 characters are "sm" and 98 spaces,
    // which is not the code "sm", so it is unknown; the message still quotes the whole argument.
    EXPECT_EQ(Parse_Import_Command({"/i", "sm" + std::string(98, ' ') + "tail", "s", "t"}, request),
              "unknown code \"sm" + std::string(98, ' ') + "tail\"");
}

TEST_F(CommandLineTest, SmartypeDigitsFoldersAndBlocksGlossary)
{
    const std::string folder = dir.str() + "/";
    fs::create_directories(folder + "vocab/BLOCKS");
    fs::create_directories(folder + "other");
    fs::create_directories(folder + "lower/Blocks");
    // Two sources in one folder: a .VCB, in upper case, and one with another extension. The "110"
    // rows use them to show that only the first gives formatted blocks.
    const std::string vcb = folder + "vocab/Med.VCB";
    const std::string plain = folder + "vocab/Med.___";
    const std::string target = folder + "out/Med.glo";
    // The blocks folder is a BLOCKS folder beside the source. It is found in any case and returned
    // with the case it has on disk, or as "" when there is none. The blocks glossary is Blocks.glo
    // beside the target unless a seventh argument names one.
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool keep, include, formatted;
        std::string blocks_folder, blocks_glossary;
    } cases[] = {
        {"no digits", {"/i", "st", vcb, target}, false, false, false, folder + "vocab/BLOCKS/", folder + "out/Blocks.glo"},
        // "1" asks for plain text blocks: formatted stays clear; "0" sets it, but only for a .vcb source.
        {"111 formatted source", {"/i", "st", vcb, target, "111"}, true, true, false, folder + "vocab/BLOCKS/",
         folder + "out/Blocks.glo"},
        {"110 formatted source", {"/i", "st", vcb, target, "110"}, true, true, true, folder + "vocab/BLOCKS/",
         folder + "out/Blocks.glo"},
        {"110 other source", {"/i", "st", plain, target, "110"}, true, true, false, folder + "vocab/BLOCKS/",
         folder + "out/Blocks.glo"},
        {"one digit", {"/i", "st", vcb, target, "1"}, true, false, false, folder + "vocab/BLOCKS/",
         folder + "out/Blocks.glo"},
        {"folders given", {"/i", "st", vcb, target, "01", folder + "other", folder + "B.glo"}, false, true, false,
         folder + "other/", folder + "B.glo"},
        {"blocks folder in any case", {"/i", "st", folder + "lower/x.___", target}, false, false, false,
         folder + "lower/Blocks/", folder + "out/Blocks.glo"},
        {"source without BLOCKS folder", {"/i", "st", folder + "other/x.vcb", target}, false, false, false, "",
         folder + "out/Blocks.glo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportRequest request;
        EXPECT_EQ(Parse_Import_Command(c.args, request), "");
        EXPECT_EQ(request.keep_abbreviations, c.keep);
        EXPECT_EQ(request.include_blocks, c.include);
        EXPECT_EQ(request.formatted, c.formatted);
        EXPECT_EQ(request.blocks_folder, c.blocks_folder);
        EXPECT_EQ(request.blocks_glossary, c.blocks_glossary);
    }
    // A blocks folder given that is none is a slip of the user's, said before anything is read.
    ImportRequest request;
    // The sixth argument must be an existing folder; "missing" was never created.
    EXPECT_EQ(Parse_Import_Command({"/i", "st", vcb, target, "0", folder + "missing"}, request),
              "the blocks folder \"" + folder + "missing\" is no folder");
}

// Reading the converters' results: whole, with losses, or nothing written.
TEST_F(CommandLineTest, ExitCodesOfConversions)
{
    const std::string target = dir.file("Target.glo");
    const struct {
        std::string bytes;
        int code;
        std::string said;
    } cases[] = {
        // The completion message, on one line.
        {"Abbreviate Data File\"ad\" \"as directed\"", 0,
         "Importer: Conversion of the glossary is completed. The converted glossary is the file: " + target + "\n"},
        {"Abbreviate Data File\"ad\" \"as directed\" \"pw\" \"patient w", 3,
         "Importer: " + target + " was written with losses: the source ends inside an entry, which was lost\n"},
        {"Abbreviate", 1, ": Incorrect file format. Conversion failed.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The target is removed before each row, so afterwards its existence shows only what this
        // run wrote.
        fs::remove(target);
        const std::string source = dir.write("src.abr", c.bytes);
        // The fifth argument 1 makes ab keep the source's short forms.
        const auto [code, said] = run({"/i", "ab", source, target, "1"});
        EXPECT_EQ(code, c.code);
        // Exit 1 writes nothing. Exits 0 and 3 both leave a target, including the one written with
        // losses.
        EXPECT_EQ(fs::exists(target), c.code != 1);
        if (!c.said.empty()) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
    }
}

// A file name beyond ASCII, beyond Windows-1252 too, is said on standard error as it is written; the glossary's
// title, named after its source, is Windows-1252 text, "?" standing for what the code page lacks.
TEST_F(CommandLineTest, ACompletionNamesATargetBeyondAsciiAsItIsWritten)
{
    const struct {
        const char* source;
        const char* target;
        const char* title;
    } cases[] = {
        {"liste \xC3\xA4.abr", "Target \xC3\xA4.glo", "[Glossary liste \xE4   5   6]"},
        {"liste \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.abr", "Ziel \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.glo",
         "[Glossary liste \xFC ??   5   6]"},
    };
    for (const auto& c : cases) {
        const std::string source = dir.write(c.source, "Abbreviate Data File\"ad\" \"as directed\"");
        const std::string target = dir.file(c.target);
        // The file names are passed on exactly as they are spelled in the row.
        const auto [code, said] = run({"/i", "ab", source, target, "1"});
        EXPECT_EQ(code, 0) << c.target;
        // The target must be quoted byte for byte as it was given, followed by the line end.
        EXPECT_NE(said.find("The converted glossary is the file: " + target + "\n"), std::string::npos) << said;
        const std::string glossary = read_file(target);
        // Only the glossary's first line, up to its first carriage return, is compared with the
        // title.
        EXPECT_EQ(glossary.substr(0, glossary.find('\r')), c.title);
    }
}

}  // namespace
}  // namespace qxtest
