// What the Importer's command line says and writes at the edges a user meets: a reason for every source it cannot
// read, a block it cannot find or read, an empty name, a full list and what it left out, NUL bytes that no
// glossary line may hold, a Smartype text export an editor wrote, and the name of a Dictaphone macro glossary.
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace formats;

const std::string kKeptBytes = "old bytes, not a glossary\r\n";

class SaidTest : public ImporterProcessTest {
protected:
    SaidTest() { fs::create_directories(files_.file("out")); }

    static bool says(const Outcome& outcome, const std::string& text)
    {
        return outcome.said.find(text) != std::string::npos;
    }
};

// Every way a source is opened (the shared run, the binary converters' base, PRD+, Smartype, the text lists)
// says why it could not be read.
TEST_F(SaidTest, AnUnreadableSourceSaysWhy)
{
    const std::string missing = files_.file("in/missing.bin");
    const std::string through_a_file = files_.write("plain", "a file") + "/list.bin";
    std::vector<std::pair<std::string, std::string>> sources = {{missing, "there is no such file"},
                                                                 {through_a_file, "a part of its path is no folder"}};
    // The superuser reads whatever the permissions say.
    if (::geteuid() != 0) {
        const std::string locked = files_.write("locked.bin", "Abbreviate Data File\r\n");
        ::chmod(locked.c_str(), 0);
        sources.emplace_back(locked, "there is no permission to read it");
    }
    for (const std::string code : {"ab", "sh", "prd", "st", "txt"}) {
        for (const auto& [path, why] : sources) {
            SCOPED_TRACE(code + " " + path);
            files_.write("out/Target.glo", kKeptBytes);
            const Outcome outcome = run({"/i", code, path, target()});
            EXPECT_EQ(outcome.code, 1) << outcome.said;
            EXPECT_TRUE(says(outcome, path + ": Error opening file: " + why + "\n")) << outcome.said;
            EXPECT_EQ(read_file(target()), kKeptBytes);
        }
    }
}

// AutoCorrect values are counted in bytes and may hold any: one holding a NUL byte is damaged, named, and left
// out, never written into a glossary line that it would cut short.
TEST_F(SaidTest, ANulByteInAnAutoCorrectValueIsDamage)
{
    Acl8 list;
    list.add("ad", "as directed");
    const std::string damaged_at = "byte " + std::to_string(list.bytes.size());
    list.add("pt", std::string("pat\0ient", 8)).add("bp", "blood pressure");
    const Outcome outcome = run({"/i", "ac", source("list.acl", list.bytes), target()});
    EXPECT_EQ(outcome.code, 3) << outcome.said;
    EXPECT_TRUE(says(outcome, target() + " was written with losses: the source is damaged at " + damaged_at + "\n"))
        << outcome.said;
    EXPECT_EQ(read_file(target()).find('\0'), std::string::npos);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ad", "as directed"}, {"bp", "blood pressure"}}));
}

// A Smartype text export is text as an editor writes it: with a byte order mark, in UTF-16, with LF line ends.
TEST_F(SaidTest, ASmartypeTextExportIsReadAsAnyText)
{
    auto utf16 = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    const std::set<Entry> expected = {{"ad", "as directed"}, {"cf", "caf\xE9"}};
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"UTF-8 with its mark", "\xEF\xBB\xBF+ ad=as directed\r\n+ cf=caf\xC3\xA9\r\n"},
             {"UTF-8, LF line ends", "+ ad=as directed\n+ cf=caf\xC3\xA9\n"},
             {"UTF-16 with its mark", utf16("+ ad=as directed\r\n+ cf=caf") + std::string("\xE9\0", 2)}}) {
        SCOPED_TRACE(name);
        fs::remove(target());
        const Outcome outcome = run({"/i", "st", source("med.txt", bytes), target(), "1"});
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_EQ(Load_In_Core(target()).phrases, expected);
    }
}

// A block that cannot be found says where it was looked for and why it was not taken, and is a loss; a blocks
// folder that is not there is said, whether none lies beside the vocabulary or the one given is misspelt; a
// block too short to be a document is named apart from its text.
TEST_F(SaidTest, SmartypeBlocksThatCannotBeTakenAreNamed)
{
    const std::string vocabulary = "+ sig<=>Signature\r\n+ cc<=>Copy\r\n+ pt=patient\r\n";
    const std::string beside = source("vocab/med.txt", vocabulary);
    fs::create_directories(files_.file("vocab/BLOCKS/cc.bwp"));  // a folder under the block's name
    const std::string fifo = files_.file("vocab/BLOCKS/sig.bwp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Outcome outcome = run({"/i", "st", beside, target(), "1"});
    EXPECT_EQ(outcome.code, 3) << outcome.said;
    EXPECT_TRUE(says(outcome, target() + " was written with losses: 2 blocks were not found: " + fifo +
                                  " (no regular file), " + files_.file("vocab/BLOCKS/cc.bwp") + " (no regular file)\n"))
        << outcome.said;
    EXPECT_EQ(Load_In_Core(target()).phrases,
              (std::set<Entry>{{"sig", "Signature ***"}, {"cc", "Copy ***"}, {"pt", "patient"}}));

    // No blocks folder beside the vocabulary.
    const std::string alone = source("alone/med.txt", vocabulary);
    outcome = run({"/i", "st", alone, target()});
    EXPECT_EQ(outcome.code, 3) << outcome.said;
    EXPECT_TRUE(says(outcome, alone + ": There is no blocks folder beside the vocabulary: 2 blocks it names were "
                                      "not found.\n"))
        << outcome.said;
    EXPECT_TRUE(says(outcome, "was written with losses: 2 blocks were not found: sig.bwp, cc.bwp\n")) << outcome.said;

    // A misspelt blocks folder is a slip of the user's, said before anything is written.
    files_.write("out/Target.glo", kKeptBytes);
    outcome = run({"/i", "st", beside, target(), "0", files_.file("vocab/BLOKCS")});
    EXPECT_EQ(outcome.code, 2) << outcome.said;
    EXPECT_TRUE(says(outcome, "Importer: the blocks folder \"" + files_.file("vocab/BLOKCS") + "\" is no folder\n"))
        << outcome.said;
    EXPECT_EQ(read_file(target()), kKeptBytes);

    // A block that opened but is too short for a document: its name, then why, apart.
    fs::remove(fifo);
    const std::string short_block = files_.write("vocab/BLOCKS/sig.bwp", "\xFFWPC short");
    outcome = run({"/i", "st", beside, target()});
    EXPECT_EQ(outcome.code, 1) << outcome.said;
    EXPECT_TRUE(says(outcome, "Error in files: " + short_block + ": it holds 10 bytes, too few for a document\n"))
        << outcome.said;
    EXPECT_EQ(read_file(target()), kKeptBytes);
}

// An empty name names no file: a usage error that says which, before anything is read or written.
TEST_F(SaidTest, AnEmptyNameIsAUsageError)
{
    const std::string list = source("list.txt", "patient\r\n");
    const std::string vocabulary = source("med.txt", "+ pt=patient\r\n");
    fs::create_directories(files_.file("BLOCKS"));
    const struct {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"/i", "txt", "", target()}, "the source name is empty"},
        {{"/i", "txt", list, ""}, "the target name is empty"},
        {{"/i", "st", vocabulary, target(), "11", ""}, "the blocks folder name is empty"},
        {{"/i", "st", vocabulary, target(), "11", files_.file("BLOCKS"), ""}, "the blocks glossary name is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        files_.write("out/Target.glo", kKeptBytes);
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_TRUE(says(outcome, "Importer: " + c.said + "\n")) << outcome.said;
        EXPECT_EQ(read_file(target()), kKeptBytes);
    }
}

// A word list takes 2,000,000 entries: the words after that are left out, and the run says how many.
TEST_F(SaidTest, AFullListSaysHowManyEntriesItLeftOut)
{
    std::string words;
    words.reserve(22'000'000);
    for (int i = 0; i < 2'000'003; ++i)
        words += "w" + std::to_string(10'000'000 + i) + "\r\n";
    const Outcome outcome = run({"/i", "txt", source("words.txt", words), target()});
    EXPECT_EQ(outcome.code, 3) << outcome.said;
    EXPECT_TRUE(says(outcome, target() + " was written with losses: the word list is full: 3 entries were left "
                                         "out\n"))
        << outcome.said;
}

// The macro glossary's name puts " macros" before the final extension only.
TEST_F(SaidTest, TheMacroGlossaryGoesBeforeTheLastExtension)
{
    const std::string esp = source("med.esp", Dictaphone().add("mc", "{Macro:\"Letterhead\"} Dear").bytes);
    const std::string med = files_.file("out/Med.v2.glo");
    const Outcome outcome = run({"/i", "dic", esp, med, "1"});
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    EXPECT_TRUE(says(outcome, files_.file("out/Med.v2 macros.glo"))) << outcome.said;
    EXPECT_EQ(Load_In_Core(files_.file("out/Med.v2 macros.glo")).phrases,
              (std::set<Entry>{{"mc", "{Macro:\"Letterhead\"} Dear"}}));
    EXPECT_FALSE(fs::exists(files_.file("out/Med macros.v2.glo")));
}

}  // namespace
}  // namespace qxtest
