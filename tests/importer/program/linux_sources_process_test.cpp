// The Importer's command line on what a Linux user hands it: damaged records, names holding a backslash, a FIFO,
// text in UTF-8 or UTF-16 with any line ends, long names, failed writes and a missing installation. Each case
// checks the exit status, what standard error says and the bytes of every file the run must not touch.
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace formats;

const std::string kTargetBytes = "old bytes, not a glossary\r\n";

class LinuxSourcesTest : public ImporterProcessTest {
protected:
    LinuxSourcesTest() { fs::create_directories(files_.file("out")); }

    // "/i <code> <source> <target> [<flags>]" over an existing target, with `file` as the source: the exit status
    // and what standard error says are checked, and a run that wrote nothing (1) left the target's bytes. True
    // when the run wrote the target.
    bool converts(const std::vector<std::string>& code_and_flags, const std::string& file, int code,
                  const std::string& said)
    {
        files_.write("out/Target.glo", kTargetBytes);
        std::vector<std::string> args = {"/i", code_and_flags[0], source("source.bin", file), target()};
        args.insert(args.end(), code_and_flags.begin() + 1, code_and_flags.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, code) << outcome.said;
        EXPECT_TRUE(says(outcome, said)) << outcome.said;
        EXPECT_FALSE(says(outcome, "written with losses: the source ends")) << outcome.said;
        if (code == 1)
            EXPECT_EQ(read_file(target()), kTargetBytes);
        return code != 1;
    }
};

// A damaged record is a loss named by its place; a source damaged from its first record holds nothing to write.
TEST_F(LinuxSourcesTest, DamagedRecordsAreNamedOrTheSourceRefused)
{
    const std::string acl = Acl8().add("teh", "the").add("asap", "as soon as possible").add("pt", "patient")
                                .add("ad", "as directed").bytes;
    std::string acl_damaged = acl;
    acl_damaged[19 + 2 + 3 + 2 + 3] = 'A';  // the zero byte that opens record 2
    std::mt19937 random(69);
    std::string junk(1 << 20, '\0');
    for (char& c : junk)
        c = static_cast<char>(random());
    std::string quickscript = FlashForward().add("sa", "sample text").add("pw", "patient was seen")
                                  .add("ab", "alpha beta").bytes;
    quickscript[513] = '\xFF';
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string file;
        int code;
        std::string said;
        std::set<Entry> phrases;
    } cases[] = {
        {"autocorrect, record 2 damaged", {"ac"}, acl_damaged, 3,
         "Target.glo was written with losses: the source is damaged at byte 29, where the reading stopped",
         {{"teh", "the"}}},
        {"autocorrect, damage after the header", {"ac"}, Acl8().bytes + junk, 1,
         ": Incorrect file format. Conversion failed. The file is damaged at byte 19, where the reading stopped: it "
         "holds 0 whole records and 1 damaged place. Nothing was written.",
         {}},
        {"quickscript, byte 513 damaged", {"qs", "1"}, quickscript, 3,
         "Target.glo was written with losses: the source is damaged at byte 512",
         {{"pw", "patient was seen"}, {"ab", "alpha beta"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (converts(c.args, c.file, c.code, c.said))
            EXPECT_EQ(Load_In_Core(target()).phrases, c.phrases);
    }
}

// On Linux a backslash is a character of a name: the file named on the command line is the one read or written,
// never one in a folder the backslash would stand for.
TEST_F(LinuxSourcesTest, BackslashesBelongToTheNamesGiven)
{
    fs::create_directories(files_.file("back"));
    const std::string mine = files_.write("back/other.glo", kTargetBytes);
    const std::string list = source("list.txt", "patient\r\nas directed\r\n");
    const std::string target = files_.file("back\\other.glo");
    const Outcome written = run({"/i", "txt", list, target});
    EXPECT_EQ(written.code, 0) << written.said;
    EXPECT_TRUE(says(written, "The converted glossary is the file: " + target)) << written.said;
    EXPECT_EQ(read_file(mine), kTargetBytes);
    // Loaded under a plain name: the main program takes a backslash in a glossary's name for a separator.
    fs::copy_file(target, files_.file("written.glo"));
    EXPECT_EQ(Load_In_Core(files_.file("written.glo")).phrases, (std::set<Entry>{{"ad", "as directed"}}));

    // A source whose name holds a backslash is found, and another file where the backslash would lead is not read.
    source("back\\slash.abr", "Abbreviate Data File\r\n\"pt\" \"patient today\"\r\n");
    source("back/slash.abr", "Abbreviate Data File\r\n\"xx\" \"the wrong file\"\r\n");
    const Outcome read = run({"/i", "ab", files_.file("back\\slash.abr"), this->target(), "1"});
    EXPECT_EQ(read.code, 0) << read.said;
    EXPECT_EQ(Load_In_Core(this->target()).phrases, (std::set<Entry>{{"pt", "patient today"}}));
}

// A glossary of blocks that is the target would include itself: a usage error, and nothing is written.
TEST_F(LinuxSourcesTest, ABlocksGlossaryThatIsTheTargetIsAUsageError)
{
    const std::string vocabulary = source("v.txt", "+ ad=as directed\r\n+ sig<=>Signature\r\n");
    fs::create_directories(files_.file("BLOCKS"));
    for (const std::string& blocks : {target(), files_.file("out/./Target.glo")}) {
        SCOPED_TRACE(blocks);
        files_.write("out/Target.glo", kTargetBytes);
        const Outcome outcome = run({"/i", "st", vocabulary, target(), "11", files_.file("BLOCKS"), blocks});
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_TRUE(says(outcome, "Importer: the blocks glossary \"" + blocks + "\" is the target")) << outcome.said;
        EXPECT_EQ(read_file(target()), kTargetBytes);
    }
    fs::remove(target());
    const Outcome outcome = run({"/i", "st", vocabulary, target(), "11", files_.file("BLOCKS"), target()});
    EXPECT_EQ(outcome.code, 2) << outcome.said;
    EXPECT_FALSE(fs::exists(target()));
}

// A FIFO (or anything else that is no regular file) is refused at once, never waited on.
TEST_F(LinuxSourcesTest, AFifoSourceIsRefusedAtOnce)
{
    const std::string fifo = files_.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string code : {"txt", "ab", "sm", "sh", "st"}) {
        SCOPED_TRACE(code);
        files_.write("out/Target.glo", kTargetBytes);
        const Outcome outcome = run({"/i", code, fifo, target()});
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_TRUE(says(outcome, fifo + ": Error opening file: it is no regular file")) << outcome.said;
        EXPECT_EQ(read_file(target()), kTargetBytes);
    }
}

// Text lists in UTF-8 (with or without its mark) and UTF-16 are read as such and written in Windows-1252; a
// character that code page lacks is a loss, counted; what is no text is refused.
TEST_F(LinuxSourcesTest, UnicodeTextListsBecomeTheGlossarysText)
{
    auto utf16 = [](const std::u16string& text, bool big_endian) {
        std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += big_endian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string file;
        int code;
        std::set<Entry> words, phrases;
        std::string said;
    } cases[] = {
        {"formulas with a UTF-8 mark", {"fs", "1"}, "\xEF\xBB\xBF" "ad=as directed\r\n", 0, {}, {{"ad", "as directed"}}},
        {"words in UTF-8", {"txt"}, "caf\xC3\xA9\nna\xC3\xAFve patient\n", 0, {{"c", "caf\xE9"}},
         {{"np", "na\xEFve patient"}}},
        {"SoftMed in UTF-16", {"sm", "1"}, utf16(u"ad as directed\r\npt patient\r\n", false), 0, {},
         {{"ad", "as directed"}, {"pt", "patient"}}},
        {"DocQscribe in UTF-16 big-endian", {"dq", "1"}, utf16(u"0 \"cf\",\"caf\u00E9\"\r\n", true), 0, {},
         {{"cf", "caf\xE9"}}},
        {"a character Windows-1252 lacks", {"sm", "1"}, "ad as \xE4\xB8\xAD directed\r\neu 5 \xE2\x82\xAC\r\n", 3, {},
         {{"ad", "as ? directed"}, {"eu", "5 \x80"}},
         "Target.glo was written with losses: 1 character of the source that Windows-1252 cannot hold was written "
         "as \"?\""},
        {"Windows-1252 stays as it is", {"sm", "1"}, "cf caf\xE9\r\n", 0, {}, {{"cf", "caf\xE9"}}},
        {"UTF-16 with a lone surrogate", {"sm", "1"}, utf16(u"ad as directed\r\n", false) + std::string("\x00\xD8", 2), 1, {}, {},
         "This is not a text file"},
        {"SoftMed holding NUL bytes", {"sm", "1"}, std::string("ad as\0directed\r\n", 16), 1, {}, {},
         "This is not a text file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!converts(c.args, c.file, c.code, c.said))
            continue;
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
        EXPECT_EQ(read_file(target()).find('\0'), std::string::npos);
    }
}

// Every text format reads CR LF, CR and LF alike.
TEST_F(LinuxSourcesTest, LineEndsOfEveryKind)
{
    const std::set<Entry> softmed = {{"ad", "as directed"}, {"pt", "patient"}, {"bx", "biopsy"}, {"cx", "cervix"},
                                     {"last", "the last one"}};
    const std::set<Entry> docqscribe = {{"ad", "as directed"}, {"pt", "patient"}, {"bx", "biopsy"}};
    const std::string sm = "ad as directed|pt patient|bx biopsy|cx cervix|last the last one";
    const std::string dq = "0 \"ad\",\"as directed\"|0 \"pt\",\"patient\"|0 \"bx\",\"biopsy\"|";
    // An Abbreviate expansion keeps its line break as one pilcrow, and loses no character after it.
    const std::string ab = "Abbreviate Data File|\"ad\" \"as directed\"|\"ln\" \"one|two\"|\"pt\" \"patient\"|";
    const std::set<Entry> abbreviate = {{"ad", "as directed"}, {"ln", "one\xB6two"}, {"pt", "patient"}};
    auto with = [](std::string text, const std::string& line_end) {
        std::string out;
        for (char c : text)
            out += c == '|' ? line_end : std::string(1, c);
        return out;
    };
    for (const std::string line_end : {"\r\n", "\r", "\n"}) {
        SCOPED_TRACE(line_end == "\r" ? "CR" : line_end == "\n" ? "LF" : "CR LF");
        Outcome outcome = run({"/i", "sm", source("list.txt", with(sm, line_end)), target(), "1"});
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_EQ(Load_In_Core(target()).phrases, softmed);
        outcome = run({"/i", "dq", source("list.aco", with(dq, line_end)), target(), "1"});
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_EQ(Load_In_Core(target()).phrases, docqscribe);
        outcome = run({"/i", "ab", source("list.abr", with(ab, line_end)), target(), "1"});
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_EQ(Load_In_Core(target()).phrases, abbreviate);
    }
}

// A target name of up to 255 bytes (the longest a folder takes) is written; a longer one, a write without room
// or into a folder that is not there says why, and the target keeps its bytes.
TEST_F(LinuxSourcesTest, WritesOfAnyNameAndWhyOneFailed)
{
    const std::string list = source("list.txt", "patient\r\n");
    fs::create_directories(files_.file("n"));
    // Names that long are given as they stand in the current folder (a whole path stays within 261 characters).
    struct InFolder {
        fs::path before = fs::current_path();
        explicit InFolder(const std::string& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(before); }
    } in_folder(files_.file("n"));
    for (const std::size_t length : {248u, 251u, 255u}) {
        const std::string name = std::string(length - 4, 'a') + ".glo";
        const Outcome outcome = run({"/i", "txt", list, name});
        EXPECT_EQ(outcome.code, 0) << length << ": " << outcome.said;
        EXPECT_EQ(Load_In_Core(files_.file("n/" + name)).words, (std::set<Entry>{{"p", "patient"}}));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(files_.file("n")), fs::directory_iterator()), 3);

    const Outcome too_long = run({"/i", "txt", list, std::string(252, 'b') + ".glo"});
    EXPECT_EQ(too_long.code, 1) << too_long.said;
    EXPECT_TRUE(says(too_long, "could not be written: the name is too long.")) << too_long.said;

    const Outcome no_folder = run({"/i", "txt", list, files_.file("missing/T.glo")});
    EXPECT_EQ(no_folder.code, 1) << no_folder.said;
    EXPECT_TRUE(says(no_folder, "could not be written: its folder does not exist.")) << no_folder.said;

    // No room: the files the run may write are cut at 4 KB, the signal of it set aside (as a full disk says it).
    std::string words;
    for (int i = 0; i < 2000; ++i)
        words += "word" + std::to_string(i) + "\r\n";
    const std::string big = source("big.txt", words);
    files_.write("out/Target.glo", kTargetBytes);
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 4096;
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Outcome full = run({"/i", "txt", big, target()});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal_before);
    EXPECT_EQ(full.code, 1) << full.said;
    EXPECT_TRUE(says(full, "File " + target() + " could not be written: the disk is full.")) << full.said;
    EXPECT_EQ(read_file(target()), kTargetBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(files_.file("out")), fs::directory_iterator()), 1);
}

TEST_F(LinuxSourcesTest, AFlagIsOneDigit)
{
    const std::string list = source("list.txt", "ad as directed\r\n");
    for (const std::vector<std::string> args :
         {std::vector<std::string>{"/i", "sm", list, target(), "10"}, {"/i", "ac", list, target(), "01"},
          {"/i", "st", list, target(), "1101"}}) {
        SCOPED_TRACE(args[4]);
        files_.write("out/Target.glo", kTargetBytes);
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_EQ(read_file(target()), kTargetBytes);
    }
}

TEST_F(LinuxSourcesTest, DocQscribeMessagesAreCaptionedWithItsName)
{
    const std::string note = source("note.txt", "a note\r\n");
    const Outcome outcome = run({"/i", "dq", note, target()});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_TRUE(says(outcome, "Converting DocQscribe File: " + note + ": Incorrect file format.")) << outcome.said;
}

// Without an installation a usage error is still one (2); a run that could convert names the settings file it
// looked for and how to lay out an installation (1).
TEST_F(LinuxSourcesTest, WithoutAnInstallationUsageComesFirst)
{
    TempDir empty;
    ScopedEnv config("XDG_CONFIG_HOME", empty.str());
    const std::string list = source("list.txt", "ad as directed\r\n");
    const Outcome usage = run({"/i", "xx", list, target()});
    EXPECT_EQ(usage.code, 2) << usage.said;
    EXPECT_TRUE(says(usage, "Importer: unknown code \"xx\"")) << usage.said;
    const Outcome flag = run({"/i", "sm", list, target(), "10"});
    EXPECT_EQ(flag.code, 2) << flag.said;

    const Outcome missing = run({"/i", "sm", list, target()});
    EXPECT_EQ(missing.code, 1) << missing.said;
    EXPECT_TRUE(says(missing, "the settings file " + empty.str() + "/quillex/Quillex.ini is missing or incomplete"))
        << missing.said;
    EXPECT_TRUE(says(missing, "scripts/install.sh")) << missing.said;
    EXPECT_FALSE(fs::exists(target()));
}

}  // namespace
}  // namespace qxtest
