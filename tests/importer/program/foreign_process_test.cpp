// The converters of binary abbreviation formats run from the Importer's command line, on files the tests write
// from the formats' layouts: what core loads from the glossaries, and what a damaged file answers.
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace formats;

// Uses ImporterProcessTest's run, source and target helpers.
class ForeignProcessTest : public ImporterProcessTest {
protected:
    // Made before any test, so targets under out/ have a folder to be written into.
    ForeignProcessTest() { fs::create_directories(files_.file("out")); }
};

TEST_F(ForeignProcessTest, EachCodeConvertsItsFormat)
{
    // Both ac rows read this one file and differ only in the flag.
    const std::string corrections = Acl8().add("teh", "the").add("asap", "as soon as possible").bytes;
    // The ff and qs rows read this same file, and each code converts its entries differently.
    const std::string flash = FlashForward().add("pw", "patient was seen").add("cb", "\x1F\x02").bytes;
    const struct {
        const char* code;
        std::string file;
        std::vector<std::string> flag;
        std::set<Entry> words, phrases;
        int exit_code = 0;
    } cases[] = {
        // AutoCorrect and QuickCorrect keep their short forms; the fifth argument asks for the spelling test.
        {"ac", corrections, {}, {}, {{"teh", "the"}, {"asap", "as soon as possible"}}},
        {"ac", corrections, {"1"}, {}, {{"asap", "as soon as possible"}}},
        {"qc", QuickCorrect().add("teh", "the").add("pt", "patient").bytes, {"0"}, {},
         {{"teh", "the"}, {"pt", "patient"}}},
        // Without its own short form a command text makes no entry: a record left out.
        {"ff", flash, {}, {}, {{"pws", "patient was seen"}}, 3},
        {"qs", flash, {"1"}, {}, {{"pw", "patient was seen"}, {"cb", "{Command}{Ctrl b}"}}},
        {"prd", PRD().add("ab", "alpha beta").add("y", "bilateral").bytes, {}, {{"b", "bilateral"}},
         {{"ab", "alpha beta"}}},
        {"sc", ShortCutIndexed().add("asap", "as soon as possible", {"x"}).bytes(), {}, {},
         {{"asap", "as soon as possible"}}},
        {"SH", ShortHand().add("tb", "{@KEY tab 2}").bytes, {}, {}, {{"tb", "{command}{tab}{tab}"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Removed first, so a file left by the previous row cannot pass the load.
        fs::remove(target());
        std::vector<std::string> args = {"/i", c.code, source("source.bin", c.file), target()};
        // Any flag follows the target, as the fifth argument.
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, c.exit_code) << outcome.said;
        const LoadedGlossary loaded = Load_In_Core(target());
        // ASSERT ends the loop at the first row that left no loadable glossary.
        ASSERT_TRUE(loaded.loaded);
        // Even an exit of 3, for losses, must leave a glossary whose every line core takes.
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

TEST_F(ForeignProcessTest, DictaphoneWritesItsMacrosBesideTheTarget)
{
    const std::string med = files_.file("out/Med.glo");
    const std::string macros = files_.file("out/Med macros.glo");
    const std::string file = Dictaphone()
                                 .add("dx", "{BOLD}Diagnosis{BOLD}")
                                 .add("lr", "x@Left |x@Right | ?{Macro:\"Resolver\"}")
                                 .add("mc", "{Macro:\"Letterhead\"} Dear")
                                 .bytes;
    // The target sits in out/, so the supplemental glossary lands there too, beside it.
    const Outcome outcome = run({"/i", "dic", source("med.esp", file), med, "1"});
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    EXPECT_NE(outcome.said.find("generated a supplemental glossary"), std::string::npos) << outcome.said;
    // The two alternatives of lr become two phrases under one short form. mc, which calls a macro,
    // is absent here and appears only in "Med macros.glo".
    EXPECT_EQ(Load_In_Core(med).phrases, (std::set<Entry>{{"dx", "{Command}{Ctrl B}Diagnosis{Ctrl B}"},
                                                           {"lr", "Left"},
                                                           {"lr", "Right"}}));
    const LoadedGlossary supplemental = Load_In_Core(macros);
    EXPECT_TRUE(supplemental.whole);
    EXPECT_EQ(supplemental.phrases, (std::set<Entry>{{"mc", "{Macro:\"Letterhead\"} Dear"}}));
}

TEST_F(ForeignProcessTest, DamagedFilesSayWhereAndAnswerTheirCode)
{
    Dictaphone dictaphone;
    dictaphone.add("ab", "alpha beta");
    // Taken before cd is added, the file's size is the offset where the damaged record begins.
    const std::string dictaphone_damage = "byte " + std::to_string(dictaphone.bytes.size());
    dictaphone.add("cd", "charlie delta", 0, -4);

    ShortHand shorthand;
    shorthand.add("ab", "alpha beta");
    const std::string shorthand_damage = "byte " + std::to_string(shorthand.bytes.size());
    // Two bytes sit where the next entry would begin. ShortHand reports one damaged entry there
    // and still reads cd after it.
    shorthand.bytes += std::string("\x01\x00", 2);
    shorthand.add("cd", "charlie delta");

    // The same PRD file is cut three bytes short below, which answers exit 1 rather than losses.
    const std::string prd = PRD().add("ab", "alpha beta").bytes;
    const struct {
        const char* code;
        std::string file;
        int exit_code;
        std::vector<std::string> said;
        std::set<Entry> phrases;  // of a target written with losses
    } cases[] = {
        {"dic", dictaphone.bytes, 3,
         {"The source is damaged at: " + dictaphone_damage, "written with losses: the source is damaged at " +
                                                                 dictaphone_damage},
         {{"ab", "alpha beta"}}},
        {"sh", shorthand.bytes, 3,
         {"1 damaged entry was left out, at: " + shorthand_damage,
          "written with losses: the source is damaged at " + shorthand_damage},
         {{"ab", "alpha beta"}, {"cd", "charlie delta"}}},
        {"sc", ShortCutSequential().add("ab", "alpha beta").bytes + "\x02" "cd\x09" "cut", 3,
         {"1 damaged entry was left out, at: byte 57"}, {{"ab", "alpha beta"}}},
        {"qc", QuickCorrect().add("pt", "patient").add("ab", "alpha beta").bytes.substr(0, 44), 3,
         {"written with losses: the source ends inside an entry"}, {{"pt", "patient"}}},
        {"prd", prd.substr(0, prd.size() - 3), 1, {": Improper file format\n"}, {}},
        {"sc", "HTIATr\x04", 1, {": Incorrect file format. Conversion failed.\n"}, {}},
        {"ac", "\x03\x00\x94", 1, {": Incorrect file format. Conversion failed.\n"}, {}},
        {"dic", "ESPX", 1, {": Incorrect file format. Conversion aborted.\n"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        fs::remove(target());
        // The flag 1 is passed to every code alike.
        const Outcome outcome = run({"/i", c.code, source("damaged.bin", c.file), target(), "1"});
        EXPECT_EQ(outcome.code, c.exit_code) << outcome.said;
        for (const std::string& said : c.said)
            EXPECT_NE(outcome.said.find(said), std::string::npos) << said << " in " << outcome.said;
        // Exit 1 must leave no target at all, so the load is skipped for those rows.
        if (c.exit_code == 1) {
            EXPECT_FALSE(fs::exists(target()));
            continue;
        }
        const LoadedGlossary loaded = Load_In_Core(target());
        // A target written with losses still loads whole, holding just the entries that were
        // saved.
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

}  // namespace
}  // namespace qxtest
