// The Importer program as a user runs it: build/bin/Importer in a process of its own, with an installation of
// the test's, converting small hand-made files from its command line; what it writes is loaded by core.
#include "core/only_one.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"
#include "platform/ipc/instance_guard.h"
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace qxtest {
namespace {

namespace fs = std::filesystem;

// A header line and two quoted pairs with CR LF endings; the first two cases expect the
// one-character "b" among the words and the two-character "ad" among the phrases.
const std::string kAbbreviate = "Abbreviate Data File\r\n\"ad\" \"as directed\"\r\n\"b\" \"bilateral\"\r\n";

TEST_F(ImporterProcessTest, EachConverterWritesWhatCoreLoads)
{
    // The cases write out/Target.glo, so its folder must exist before the first run.
    fs::create_directories(files_.file("out"));
    const struct {
        const char* name;
        std::vector<std::string> switch_and_code;
        std::string file;
        std::vector<std::string> flag;
        std::set<Entry> words;
        std::set<Entry> phrases;
        // Cases that give no seventh value expect 0; "abbreviate kept" expects 3 because its
        // one-character "b" is dropped as a loss.
        int code = 0;
    } cases[] = {
        {"abbreviate", {"/i", "ab"}, kAbbreviate, {}, {{"b", "bilateral"}}, {{"ad", "as directed"}}},
        {"capitals", {"/I", "AB"}, kAbbreviate, {}, {{"b", "bilateral"}}, {{"ad", "as directed"}}},
        // The file's own short forms: a one-character one is dropped, a loss.
        {"abbreviate kept", {"/i", "ab"}, "Abbreviate Data File\"pws\" \"patient seen\"\"b\" \"bilateral\"", {"1"},
         {}, {{"pws", "patient seen"}}, 3},
        {"softmed", {"/i", "sm"}, "pt patient\r\nwnl within normal limits\r\n", {"1"}, {},
         {{"pt", "patient"}, {"wnl", "within normal limits"}}},
        {"docqscribe", {"/i", "dq"}, "0 \"ln\",\"first line\r\nsecond line\"\r\n", {}, {},
         {{"flsl", "first line\xB6second line"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the previous case's glossary makes sure the load below can only see what this
        // run wrote.
        fs::remove(target());
        // Arguments go in the order switch, code, source, target, then the optional digit flag.
        std::vector<std::string> args = c.switch_and_code;
        args.push_back(source("source.txt", c.file));
        args.push_back(target());
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, c.code) << outcome.said;
        const LoadedGlossary loaded = Load_In_Core(target());
        // ASSERT ends this case when nothing could be loaded, since comparing the lists would then
        // mean nothing.
        ASSERT_TRUE(loaded.loaded);
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

// Word lists and formula lists, with CR LF or LF alone, from the command line.
TEST_F(ImporterProcessTest, TextLinesAndFormulasWriteWhatCoreLoads)
{
    fs::create_directories(files_.file("out"));
    // Spaces around "hello" are trimmed, and the empty and blank lines make no entry; the expected
    // sets take one word ("h") and two phrases ("gm", "cal").
    const std::string lines = "  hello  \r\ngood morning\r\n\r\n   \r\nCaf\xE9 au lait\r\n";
    // "no equals here" is the record left out, so every fs case answers 3; "G M" is kept as "gm",
    // while flag "0" makes initials instead, as in "good evening" giving "ge".
    const std::string formulas = "G M = good morning\r\nx=extra\r\nno equals here\r\nzz=good evening\r\n";
    // The text is taken by value, and the CR of each CR LF pair is erased, so "a\r\nb\r\n" becomes
    // "a\nb\n".
    auto lf = [](std::string text) {
        // Each pass searches again from the start; erasing the CR leaves a lone LF, which the next
        // search does not match, so the loop ends.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 1);
        return text;
    };
    const std::set<Entry> line_words = {{"h", "hello"}};
    const std::set<Entry> line_phrases = {{"gm", "good morning"}, {"cal", "Caf\xE9 au lait"}};
    const std::set<Entry> kept = {{"gm", "good morning"}, {"zz", "good evening"}};
    const std::set<Entry> initials = {{"gm", "good morning"}, {"ge", "good evening"}};
    const struct {
        const char* name;
        std::string code;
        std::string file;
        std::vector<std::string> flag;
        std::set<Entry> words;
        std::set<Entry> phrases;
        // An exit_code left out means 0, which is what the txt cases expect.
        int exit_code = 0;
    } cases[] = {
        {"txt, CR LF", "txt", lines, {}, line_words, line_phrases},
        {"txt, LF", "txt", lf(lines), {}, line_words, line_phrases},
        // The line without "=" is a record left out.
        {"fs, keep by default", "fs", formulas, {}, {{"x", "extra"}}, kept, 3},
        {"fs 1, LF", "fs", lf(formulas), {"1"}, {{"x", "extra"}}, kept, 3},
        {"fs 0, CR LF", "fs", formulas, {"0"}, {{"e", "extra"}}, initials, 3},
        {"fs 0, LF", "fs", lf(formulas), {"0"}, {{"e", "extra"}}, initials, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target());
        std::vector<std::string> args = {"/i", c.code, source("source.txt", c.file), target()};
        args.insert(args.end(), c.flag.begin(), c.flag.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, c.exit_code) << outcome.said;
        // The completion message is expected even when a run answers 3 for a record left out.
        EXPECT_NE(outcome.said.find("Conversion of the glossary is completed."), std::string::npos) << outcome.said;
        const LoadedGlossary loaded = Load_In_Core(target());
        ASSERT_TRUE(loaded.loaded);
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

// A missing source writes nothing; a line too long is one line lost, not the list.
TEST_F(ImporterProcessTest, TextImportsWriteNothingFromAMissingSource)
{
    fs::create_directories(files_.file("out"));
    // The first line makes an entry in both lists; one of nothing but a line too long is refused.
    const std::string too_long = source("long.txt", "pt=the patient\r\n" + std::string(32001, 'a') + "\r\n");
    const std::string missing = files_.file("missing.txt");
    // The same two sources are run under each text code, and both codes must behave alike.
    for (const std::string code : {"txt", "fs"}) {
        SCOPED_TRACE(code);
        Outcome outcome = run({"/i", code, too_long, target()});
        EXPECT_EQ(outcome.code, 3);
        EXPECT_NE(outcome.said.find("line 2 (longer than 32000 bytes) left out\n"), std::string::npos) << outcome.said;
        // Losing one long line must not turn into a complaint about the format of the whole file.
        EXPECT_EQ(outcome.said.find("Improper file format"), std::string::npos) << outcome.said;
        // The target written by the long-line run is removed, so the exists check at the end sees
        // only the missing-source run.
        fs::remove(target());
        outcome = run({"/i", code, missing, target()});
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.said.find(missing + ": Error opening file: there is no such file\n"), std::string::npos)
            << outcome.said;
        EXPECT_FALSE(fs::exists(target()));
    }
}

// Usage errors write nothing and start no window: the program ends by itself.
TEST_F(ImporterProcessTest, UsageErrorsAnswerTwo)
{
    const std::string abr = source("source.abr", kAbbreviate);
    // This target lies in three folders that do not exist, each named with 100 characters; it must
    // answer 2 and leave nothing behind.
    const std::string long_target =
        files_.str() + "/" + std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c') + ".glo";
    // The cases are, in order: one argument too many, no target, the long target, the unknown code
    // "zz", the unknown switch "/w", and "/q" alone.
    const std::vector<std::vector<std::string>> cases = {
        {"/i", "ab", abr, target(), "x"},
        {"/i", "ab", abr},
        {"/i", "ab", abr, long_target},
        {"/i", "zz", abr, target()},
        {"/w", "nd", abr, target()},
        {"/q"},
    };
    for (const auto& args : cases) {
        // "/q" has no second argument, so the trace label falls back to the switch alone.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : std::string()));
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 2) << outcome.said;
        EXPECT_NE(outcome.said.find("usage: Importer /i"), std::string::npos) << outcome.said;
        // The Smartype code takes more than a digit: the line names all it takes.
        EXPECT_NE(outcome.said.find("/i st <source> <target> [<digits> [<blocks folder> [<blocks glossary>]]]"),
                  std::string::npos)
            << outcome.said;
        EXPECT_FALSE(fs::exists(target()));
        EXPECT_FALSE(fs::exists(long_target));
    }
}

TEST_F(ImporterProcessTest, FailuresAnswerOneWithTheReasonAndKeepTheTarget)
{
    fs::create_directories(files_.file("out"));
    const std::string bad = source("bad.abr", "Not an Abbreviate file");
    const std::string good = source("good.abr", kAbbreviate);
    const std::string missing = files_.file("missing.abr");
    // The file is written with "old" and then made read-only with mode 0444, so the run cannot
    // replace it.
    const std::string locked = files_.write("out/Locked.glo", "old");
    ::chmod(locked.c_str(), 0444);
    const struct {
        const char* name;
        std::string source;
        std::string target;
        std::string reason;
    } cases[] = {
        {"bad header", bad, target(), "Converting Abbreviate File: " + bad + ": Incorrect file format. Conversion failed."},
        {"unreadable source", missing, target(),
         "Converting Abbreviate File: " + missing + ": Error opening file: there is no such file"},
        {"read-only target", good, locked, "File " + locked + " is read-only. Nothing was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Target.glo is reset to "old" before every case, so the check after the run shows that
        // the failure left it unchanged.
        files_.write("out/Target.glo", "old");
        const Outcome outcome = run({"/i", "ab", c.source, c.target});
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.said.find(c.reason + "\n"), std::string::npos) << outcome.said;
        EXPECT_EQ(read_file(c.target), "old");
    }
}

TEST_F(ImporterProcessTest, LossesAnswerThree)
{
    fs::create_directories(files_.file("out"));
    // The second record stops inside its quoted text; the first record is written and the run
    // answers 3.
    const Outcome outcome = run({"/i", "dq", source("cut.aco", "0 \"ad\",\"as directed\"\r\n0 \"pt\",\"pat"), target()});
    EXPECT_EQ(outcome.code, 3);
    EXPECT_NE(outcome.said.find(target() + " was written with losses"), std::string::npos) << outcome.said;
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ad", "as directed"}}));
}

TEST_F(ImporterProcessTest, ConfigurationFailureAnswersOne)
{
    TempDir empty;
    // Pointing the configuration home at an empty folder leaves the settings file missing.
    ScopedEnv config("XDG_CONFIG_HOME", empty.str());
    const Outcome outcome = run({"/i", "ab", source("source.abr", kAbbreviate), target()});
    EXPECT_EQ(outcome.code, 1);
    // One line: the failure, what the check found, the settings file it looked for and how to lay one out.
    EXPECT_EQ(outcome.said.rfind("Importer: Quillex is not correctly installed (", 0), 0U) << outcome.said;
    EXPECT_NE(outcome.said.find("Error 1001 for config Quillex.ini)"), std::string::npos) << outcome.said;
    // (What the check found is core's own text, in the brackets.)
    EXPECT_TRUE(outcome.said.ends_with("): the settings file " + empty.str() +
                                       "/quillex/Quillex.ini is missing or incomplete; scripts/install.sh lays out an "
                                       "installation\n"))
        << outcome.said;
    // Exactly one newline means the whole failure is reported on a single line.
    EXPECT_EQ(std::count(outcome.said.begin(), outcome.said.end(), '\n'), 1) << outcome.said;
    EXPECT_FALSE(fs::exists(target()));
}

// A window-mode start while another Importer holds the guard and shows its window (here a window of this
// process that other processes can reach) tells that window to come forward and ends.
TEST_F(ImporterProcessTest, SecondWindowModeStartRestoresTheRunningWindow)
{
    // The window system is reset before and after, so windows from this test do not reach other
    // tests.
    plat::reset_window_system();
    // Holding the guard in this process makes the child find another instance already running.
    auto guard = plat::InstanceGuard::take(qx::kImporterInstance.guard);
    ASSERT_TRUE(guard->held());
    std::vector<plat::Message> told;
    plat::WindowSpec spec;
    spec.class_name = qx::kImporterInstance.window_class;
    const plat::Hwnd window = plat::create_window(spec, [&told](plat::Hwnd h, plat::MessageId m, plat::WParam w,
                                                                  plat::LParam l) {
        // Only WM_SYSCOMMAND is recorded, so other messages the window receives do not count
        // toward the single message expected below.
        if (m == plat::WM_SYSCOMMAND)
            told.push_back(plat::Message{h, m, w, l});
        return plat::LResult{0};
    });
    // Without this, the child process could not send messages to this window.
    ASSERT_TRUE(plat::accept_remote_messages(window));

    // No arguments selects window mode, which is the mode that goes through the single-instance
    // step.
    const Outcome outcome = run({});
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    // Messages sent by the child sit in the queue until they are processed here, so the recorded
    // count is only valid after this call.
    plat::run_until_idle();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message, plat::WM_SYSCOMMAND);
    EXPECT_EQ(told[0].wparam, plat::SC_RESTORE);
    EXPECT_EQ(told[0].lparam, 0);
    plat::reset_window_system();
}

}  // namespace
}  // namespace qxtest
