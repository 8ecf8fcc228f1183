// The Importer's command line as a new user meets it: extra arguments, a target that is the source or a link,
// sources that are no text or are cut inside their headers, over-long lines and records the rules leave out.
// Each case checks the exit status, what standard error says and the bytes of every file the run must not touch.
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace formats;

const std::string kOld = "old bytes, not a glossary\r\n";

class ImporterUseTest : public ImporterProcessTest {
protected:
    ImporterUseTest() { fs::create_directories(files_.file("out")); }

    // The lines of standard error that begin with `prefix`.
    static std::vector<std::string> lines_with(const std::string& said, const std::string& prefix)
    {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1)
            if (said.compare(start, prefix.size(), prefix) == 0)
                lines.push_back(said.substr(start, end - start));
        return lines;
    }
};

// Every code takes its own arguments and no more: one further argument is a usage error and nothing is written.
TEST_F(ImporterUseTest, ExtraArgumentsAreAUsageError)
{
    const std::string txt = source("words.txt", "hello\r\ngood morning\r\n");
    const std::string abr = source("list.abr", "Abbreviate Data File\r\n\"ad\" \"as directed\"\r\n");
    const std::string vcb = source("med.txt", "+ pt patient\r\n");
    const std::vector<std::vector<std::string>> cases = {
        {"/i", "txt", txt, target(), "x"},
        {"/i", "txt", txt, target(), "1"},
        {"/i", "ab", abr, target(), "1", "x"},
        {"/i", "st", vcb, target(), "100", files_.str(), files_.file("out/Blocks.glo"), "x"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1] + " with " + std::to_string(args.size()) + " arguments");
        files_.write("out/Target.glo", kOld);
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_NE(outcome.said.find("Importer: too many arguments: \"" + args[1] + "\" takes nothing after"),
                  std::string::npos)
            << outcome.said;
        EXPECT_EQ(read_file(target()), kOld);
    }
}

// A target that is the source file itself, however it is named, is refused before anything is read or written.
TEST_F(ImporterUseTest, ATargetThatIsTheSourceIsAUsageError)
{
    const std::string list = "hello\r\ngood morning\r\n";
    const std::string path = source("list.txt", list);
    fs::create_symlink(path, files_.file("out/link.glo"));
    fs::create_hard_link(path, files_.file("out/hard.glo"));
    const std::string esp = source("med.esp", Dictaphone().add("dx", "diagnosis here").bytes);
    const struct {
        const char* name;
        std::string code;
        std::string source;
        std::string target;
        std::string said;
    } cases[] = {
        {"the same name", "txt", path, path, "the target \"" + path + "\" is the source file"},
        {"another spelling", "txt", path, files_.file("out/../list.txt"), "is the source file"},
        {"a link to the source", "txt", path, files_.file("out/link.glo"), "is the source file"},
        {"a hard link", "fs", path, files_.file("out/hard.glo"), "is the source file"},
        {"the macro glossary", "dic", esp, files_.file("med.glo"), "the macro glossary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Dictaphone's macro glossary beside "med.glo" is "med macros.glo": here the source's own name.
        if (c.code == "dic")
            fs::rename(c.source, files_.file("med macros.glo"));
        const std::string from = c.code == "dic" ? files_.file("med macros.glo") : c.source;
        const std::string bytes = read_file(from);
        const Outcome outcome = run({"/i", c.code, from, c.target});
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
        EXPECT_EQ(read_file(from), bytes);
        EXPECT_FALSE(fs::exists(files_.file("med.glo")));
    }
    EXPECT_TRUE(fs::is_symlink(files_.file("out/link.glo")));
}

// A target that is a symbolic link stays one, and the glossary it names is the one written.
TEST_F(ImporterUseTest, ATargetLinkKeepsPointingAtTheWrittenGlossary)
{
    const std::string words = source("words.txt", "hello\r\ngood morning\r\n");
    const std::set<Entry> expected_words = {{"h", "hello"}};
    const std::set<Entry> expected_phrases = {{"gm", "good morning"}};
    fs::create_directories(files_.file("store/deep"));
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it points at (as written)
        std::string glossary;                                     // the file at the end of the links
        bool existed;
    } cases[] = {
        {"absolute", {{"out/Abs.glo", files_.file("store/Abs.glo")}}, "store/Abs.glo", true},
        {"relative", {{"out/Rel.glo", "../store/Rel.glo"}}, "store/Rel.glo", true},
        {"a chain", {{"out/Chain.glo", "../store/Step.glo"}, {"store/Step.glo", "deep/Chain.glo"}},
         "store/deep/Chain.glo", true},
        {"to a file not there yet", {{"out/New.glo", "../store/New.glo"}}, "store/New.glo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existed)
            files_.write(c.glossary, kOld);
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, files_.file(link));
        const std::string named = files_.file(c.links.front().first);
        const Outcome outcome = run({"/i", "txt", words, named});
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(files_.file(link))) << link;
            EXPECT_EQ(fs::read_symlink(files_.file(link)).string(), to);
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files_.file(c.glossary))));
        const LoadedGlossary loaded = Load_In_Core(files_.file(c.glossary));
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, expected_words);
        EXPECT_EQ(loaded.phrases, expected_phrases);
        EXPECT_EQ(read_file(named), read_file(files_.file(c.glossary)));
    }
}

// A text code reads text: a file holding NUL bytes (a program, an image) is refused whole; other control
// characters in a text become spaces, so no glossary line holds one.
TEST_F(ImporterUseTest, BinaryFilesAreNoWordLists)
{
    const std::string program = std::string("\x7F" "ELF\x02\x01\x01", 7) + zeros(9) + "\x03\x00\x3E\x00 ab cd\r\n" +
                                zeros(40) + "printf\r\nmain\r\n";
    const struct {
        const char* name;
        std::string code;
        std::string file;
        int exit_code;
        std::set<Entry> words;
        std::set<Entry> phrases;
    } cases[] = {
        {"a program as words", "txt", program, 1, {}, {}},
        {"a program as formulas", "fs", program + "ab=cd ef\r\n", 1, {}, {}},
        {"control characters", "txt", "bell\x07ring bell\r\nform\x0C" "feed\r\nend\x1A\r\n", 0, {{"e", "end"}},
         {{"brb", "bell ring bell"}, {"ff", "form feed"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files_.write("out/Target.glo", kOld);
        const std::string path = source("source.bin", c.file);
        const Outcome outcome = run({"/i", c.code, path, target()});
        EXPECT_EQ(outcome.code, c.exit_code) << outcome.said;
        if (c.exit_code == 1) {
            EXPECT_NE(outcome.said.find(path + ": This is not a text file"), std::string::npos) << outcome.said;
            EXPECT_EQ(read_file(target()), kOld);
            continue;
        }
        const std::string written = read_file(target());
        EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\r' && ch != '\n';
        }));
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

// A line too long for the main program is left out by number, wherever it stands, and the rest is written.
TEST_F(ImporterUseTest, AnOverLongLineIsLeftOutByItsNumber)
{
    const std::string longest = std::string(32000, 'a');
    const std::string too_long = std::string(32001, 'b');
    const struct {
        const char* name;
        std::string code;
        std::string file;
        std::string said;
        std::set<Entry> phrases;
    } cases[] = {
        {"a word list", "txt", "good morning\r\n" + too_long + "\r\nsee you\r\n", "line 2 (longer than 32000 bytes)",
         {{"gm", "good morning"}, {"sy", "see you"}}},
        {"the last line", "txt", "good morning\n" + too_long + " c", "line 2 (longer than 32000 bytes)",
         {{"gm", "good morning"}}},
        {"two of them", "txt", too_long + "\r" + "good morning\r" + too_long + "\r",
         "lines 1, 3 (longer than 32000 bytes)", {{"gm", "good morning"}}},
        {"a formula list", "fs", "gm=good morning\r\nxx=" + too_long + "\r\nsy=see you\r\n",
         "line 2 (longer than 32000 bytes)", {{"gm", "good morning"}, {"sy", "see you"}}},
        // A line that fits is read: its expansion is too long for an entry, a loss of its own.
        {"the longest line", "txt", "good morning\r\n" + longest + "\r\n", "1 entry was left out (expansions",
         {{"gm", "good morning"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files_.write("out/Target.glo", kOld);
        const Outcome outcome = run({"/i", c.code, source("long.txt", c.file), target()});
        EXPECT_EQ(outcome.code, 3) << outcome.said;
        const auto losses = lines_with(outcome.said, "Importer: " + target() + " was written with losses: ");
        ASSERT_EQ(losses.size(), 1U) << outcome.said;
        EXPECT_NE(losses[0].find(c.said), std::string::npos) << losses[0];
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

// A source too short for its header holds no list: refused, and the targets keep their bytes.
TEST_F(ImporterUseTest, ASourceCutInsideItsHeaderIsRefused)
{
    const std::string esp = Dictaphone().bytes;  // the 112-byte header alone
    const std::string acl = Acl8().bytes;        // the 19-byte header alone
    const struct {
        const char* name;
        std::string code;
        std::string file;
        std::string said;
    } cases[] = {
        {"dictaphone, 4 bytes", "dic", esp.substr(0, 4), "Incorrect file format. Conversion aborted."},
        {"dictaphone, 111 bytes", "dic", esp.substr(0, 111), "Incorrect file format. Conversion aborted."},
        {"autocorrect, 3 bytes", "ac", acl.substr(0, 3), "Incorrect file format. Conversion failed."},
        {"autocorrect, 18 bytes", "ac", acl.substr(0, 18), "Incorrect file format. Conversion failed."},
        {"autocorrect 16-bit, 10 bytes", "ac", Acl16().bytes.substr(0, 10), "Incorrect file format. Conversion failed."},
        // Flash Forward and QuickScript have a header of 512 bytes, ShortHand one of 212: an empty file, random
        // bytes, a file cut inside it or a one-line note is none of them.
        {"flash forward, empty", "ff", "", "Incorrect file format. Conversion failed."},
        {"flash forward, 100 bytes", "ff", std::string(100, '\x9D'), "Incorrect file format. Conversion failed."},
        {"flash forward, 511 bytes", "ff", FlashForward().add("sa", "sample").bytes.substr(0, 511),
         "Incorrect file format. Conversion failed."},
        {"quickscript, a note", "qs", "Call the clinic about the results.\n", "Incorrect file format. Conversion failed."},
        {"shorthand, empty", "sh", "", "Incorrect file format. Conversion failed."},
        {"shorthand, 211 bytes", "sh", ShortHand().add("ab", "alpha beta").bytes.substr(0, 211),
         "Incorrect file format. Conversion failed."},
        // Their headers have no mark: the header alone holds no record of the format.
        {"flash forward, its header alone", "ff", FlashForward().bytes,
         "Incorrect file format. Conversion failed. The file holds no whole record of its format."},
        {"quickscript, its header alone", "qs", FlashForward().bytes,
         "Incorrect file format. Conversion failed. The file holds no whole record of its format."},
        {"shorthand, its header alone", "sh", ShortHand().bytes,
         "Incorrect file format. Conversion failed. The file holds no whole record of its format."},
    };
    const std::string macros = files_.file("out/Target macros.glo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files_.write("out/Target.glo", kOld);
        files_.write("out/Target macros.glo", kOld);
        const Outcome outcome = run({"/i", c.code, source("cut.bin", c.file), target()});
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_NE(outcome.said.find(c.said), std::string::npos) << outcome.said;
        EXPECT_EQ(outcome.said.find("completed"), std::string::npos) << outcome.said;
        EXPECT_EQ(read_file(target()), kOld);
        EXPECT_EQ(read_file(macros), kOld);
    }
    // Its header whole, which has a mark of its format, and no record: an empty list, which is no loss.
    const Outcome whole = run({"/i", "dic", source("empty.bin", esp), target()});
    EXPECT_EQ(whole.code, 0) << whole.said;
    // A program is no list of records: the bytes that fit no record are damage everywhere, and the file is
    // refused as no file of the format.
    for (const std::string code : {"ff", "qs", "sh"}) {
        SCOPED_TRACE(code + " of a program");
        files_.write("out/Target.glo", kOld);
        const Outcome outcome = run({"/i", code, importer_, target()});
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_NE(outcome.said.find(importer_ + ": Incorrect file format. Conversion failed. The file is damaged at "),
                  std::string::npos)
            << outcome.said;
        EXPECT_EQ(read_file(target()), kOld);
    }
}

// Records the rules leave out are counted, one line per reason, and the run answers 3.
TEST_F(ImporterUseTest, RecordsLeftOutAreCountedByReason)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string file;
        std::vector<std::string> reasons;
        std::set<Entry> phrases;
    } cases[] = {
        {"formulas", {"/i", "fs"}, "=no short form\r\nx=two words\r\ngm=good morning\r\nab=c\r\nnote\r\n\r\n",
         {"1 record was left out: the short form is empty",
          "1 record was left out: the short form is one character long",
          "1 record was left out: the expansion is one character long",
          "1 record was left out: the line holds no \"=\""},
         {{"gm", "good morning"}}},
        {"abbreviate, own short forms", {"/i", "ab"},
         "Abbreviate Data File\r\n\"\" \"empty key\"\r\n\"b\" \"bilateral\"\r\n\"c\" \"cardiac\"\r\n"
         "\"ad\" \"as directed\"\r\n",
         {"1 record was left out: the short form is empty",
          "2 records were left out: the short form is one character long"},
         {{"ad", "as directed"}}},
        {"a word list", {"/i", "txt"}, "good morning\r\n!!!\r\n", {"1 record was left out: no short form"},
         {{"gm", "good morning"}}},
        // PRD+ entries without a text or a short form of their own make none: said, not dropped silently.
        {"PRD+, own short forms", {"/i", "prd"}, PRD().add("ab", "alpha beta").add("cd", "").add("!!", "bangs").bytes,
         {"1 record was left out: the expansion is empty", "1 record was left out: the short form is empty"},
         {{"ab", "alpha beta"}}},
        {"PRD+, short forms made", {"/i", "prd"}, PRD().add("ab", "alpha beta").add("cd", "!!!").bytes,
         {"1 record was left out: no short form"}, {{"ab", "alpha beta"}}},
        {"QuickCorrect", {"/i", "qc"}, QuickCorrect().add("a", "alpha").add("ab", "alpha beta").add("!", "bang").bytes,
         {"1 record was left out: the short form is one character long",
          "1 record was left out: the short form is empty"},
         {{"ab", "alpha beta"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back(source("records.txt", c.file));
        args.push_back(target());
        if (c.args[1] == "ab" || c.name == std::string("PRD+, own short forms"))
            args.push_back("1");
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 3) << outcome.said;
        const auto losses = lines_with(outcome.said, "Importer: " + target() + " was written with losses: ");
        ASSERT_EQ(losses.size(), c.reasons.size()) << outcome.said;
        for (std::size_t i = 0; i < losses.size(); ++i)
            EXPECT_NE(losses[i].find(c.reasons[i]), std::string::npos) << losses[i];
        EXPECT_EQ(Load_In_Core(target()).phrases, c.phrases);
    }
}

}  // namespace
}  // namespace qxtest
