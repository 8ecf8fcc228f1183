// The files of an Importer run, as a user meets them from the command line: runs side by side each get their own
// result; a file the run reads, or anything that is no regular file, is never its target; the glossaries of a run
// are written all together or none; and no file of a run outlives it, however it ended.
#include "glossary_tools/documents/document_fixtures.h"
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"
#include "platform/files/locked_files.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qxtest {
namespace {

namespace fs = std::filesystem;

const std::string kOldBytes = "old bytes, not a glossary\r\n";

class RunFilesTest : public ImporterProcessTest {
protected:
    RunFilesTest() { fs::create_directories(files_.file("out")); }
    // The names in a folder, sorted.
    static std::vector<std::string> names_in(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A Smartype text vocabulary referring to WordPerfect blocks of its "BLOCKS" folder, each block's text naming
    // the block and the vocabulary; the phrases it gives when the short forms are kept.
    std::string vocabulary(const std::string& folder, int blocks, std::set<Entry>& phrases) const
    {
        std::string lines;
        for (int k = 0; k < blocks; ++k) {
            const std::string short_form = "b" + std::to_string(k);
            const std::string text = "Block " + std::to_string(k) + " of " + folder;
            source(folder + "/BLOCKS/" + short_form + ".BWP", wordperfect_document(5, text + "\x0A"));
            lines += "+ " + short_form + "<=>\r\n";
            phrases.insert({short_form, text});
        }
        return source(folder + "/Med.txt", lines);
    }
    std::string temp_folder() const { return installation_.data_root() + "/Temp"; }
};

// A process number that no process has: that of a child that has ended.
pid_t ended_process()
{
    pid_t pid = 0;
    char true_program[] = "/bin/true";
    char* argv[] = {true_program, nullptr};
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return 0;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// A watch of a folder for the files runs write beside their targets (IN_ATTRIB), or -1.
int watch_for_written(const std::string& folder)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch >= 0 && ::inotify_add_watch(watch, folder.c_str(), IN_ATTRIB) < 0) {
        ::close(watch);
        return -1;
    }
    return watch;
}

// Waits until a run has written a file beside a target ("written": its mode is set once its bytes are in) other
// than `other`, in the folder `watch` watches; the file's name, or "" when the run said something
// or ended first.
std::string written_run_file(int watch, const Running& running, const std::string& other = {})
{
    for (;;) {
        pollfd waits[] = {{watch, POLLIN, 0}, {running.said_fd, POLLIN, 0}};
        if (::poll(waits, 2, -1) <= 0)
            return {};
        if (waits[1].revents && !(waits[0].revents & POLLIN))
            return {};
        alignas(inotify_event) char events[4096];
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.rfind(".qx~", 0) == 0 && name != other)
                return name;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// Two Smartype conversions at once, each with its own folder, vocabulary and blocks, each read only their own
// blocks' texts, round after round.
TEST_F(RunFilesTest, SmartypeRunsSideBySideEachReadTheirOwnBlocks)
{
    constexpr int kRounds = 30;
    struct Run {
        std::string source, target;
        std::set<Entry> phrases;
    } runs[2];
    const char* folders[] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        runs[i].source = vocabulary(folders[i], 12, runs[i].phrases);
        runs[i].target = files_.file(std::string("out/") + folders[i] + ".glo");
    }
    for (int round = 0; round < kRounds; ++round) {
        Running running[2];
        for (int i = 0; i < 2; ++i)
            running[i] = start({"/i", "st", runs[i].source, runs[i].target, "1"});
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(folders[i]) + ", round " + std::to_string(round));
            const Outcome outcome = finish(running[i]);
            EXPECT_EQ(outcome.code, 0) << outcome.said;
            EXPECT_EQ(Load_In_Core(runs[i].target).phrases, runs[i].phrases);
        }
    }
    EXPECT_EQ(names_in(temp_folder()), std::vector<std::string>{});
}

// Dictaphone conversions of eight sources into one target at once: the target and "<target> macros.glo" always
// come from one source together.
TEST_F(RunFilesTest, DictaphoneRunsIntoOneTargetLeaveOnePair)
{
    constexpr int kRounds = 10;
    constexpr int kRuns = 8;
    // Each source as large as the others, its entries shared out between the two glossaries in its own way: the
    // runs take as long to read, but each writes its second glossary in a time of its own.
    constexpr int kEntries = 2500;
    std::vector<std::string> sources;
    for (int i = 0; i < kRuns; ++i) {
        formats::Dictaphone file;
        const std::string list = " of list " + std::to_string(i);
        for (int entry = 0; entry < kEntries * (kRuns - i); ++entry)
            file.add("pt" + std::to_string(entry), "patient " + std::to_string(entry) + list);
        for (int entry = 0; entry < kEntries * (i + 1); ++entry)
            file.add("mc" + std::to_string(entry), "{Macro:\"Chart\"} " + std::to_string(entry) + list);
        sources.push_back(source("list" + std::to_string(i) + ".esp", file.bytes));
    }
    const std::string macros = files_.file("out/Target macros.glo");
    // Which list a glossary's entries came from, or -1 when they are not all of one list.
    auto list_of = [](const std::string& glossary) {
        const LoadedGlossary loaded = Load_In_Core(glossary);
        std::set<std::string> lists;
        for (const Entry& entry : loaded.phrases)
            lists.insert(entry.second.substr(entry.second.rfind(' ') + 1));
        return loaded.whole && lists.size() == 1 ? std::stoi(*lists.begin()) : -1;
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Running> running;
        for (const std::string& list : sources)
            running.push_back(start({"/i", "dic", list, target(), "1"}));
        for (Running& run : running) {
            const Outcome outcome = finish(run);
            EXPECT_EQ(outcome.code, 0) << outcome.said;
        }
        const int list = list_of(target());
        EXPECT_GE(list, 0);
        EXPECT_EQ(list_of(macros), list);
    }
    EXPECT_EQ(names_in(files_.file("out")), (std::vector<std::string>{"Target macros.glo", "Target.glo"}));
}

// The blocks are sources of a Smartype run: a block named as the target or as the blocks glossary, however it is
// named, is refused, and nothing is written.
TEST_F(RunFilesTest, ABlockIsNeverWrittenByItsRun)
{
    const std::string text = source("vocab/Med.txt", "+ sig<=>\r\n+ pt=patient\r\n");
    const std::string block_bytes = wordperfect_document(5, "Yours truly\x0A");
    const std::string block = source("vocab/BLOCKS/SIG.BWP", block_bytes);
    const std::string other = source("vocab/BLOCKS/OTHER.BWP", block_bytes);
    const std::string folder = files_.file("vocab/BLOCKS");
    fs::create_symlink(block, files_.file("out/link.glo"));
    fs::create_hard_link(block, files_.file("out/hard.glo"));
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"the block as the target", {block, "1"}},
        {"another spelling of it", {folder + "/./SIG.BWP", "1"}},
        {"a link to it", {files_.file("out/link.glo"), "1"}},
        {"a hard link to it", {files_.file("out/hard.glo"), "1"}},
        {"a block no entry refers to", {other, "1"}},
        {"the block's name in other letters", {folder + "/sig.bwp", "1"}},
        {"a new name the lookup of a block would take", {folder + "/new.Bwp", "1"}},
        {"the block's name in other letters as the blocks glossary", {target(), "11", folder, folder + "/Sig.bwp"}},
        {"the block as the blocks glossary", {target(), "11", folder, block}},
        {"a hard link to it as the blocks glossary", {target(), "11", folder, files_.file("out/hard.glo")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"/i", "st", text};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_TRUE(says(outcome, "could not be written: this conversion reads it")) << outcome.said;
        EXPECT_EQ(read_file(block), block_bytes);
        EXPECT_EQ(read_file(other), block_bytes);
        EXPECT_TRUE(fs::is_symlink(files_.file("out/link.glo")));
        EXPECT_EQ(names_in(files_.file("out")), (std::vector<std::string>{"hard.glo", "link.glo"}));
        EXPECT_EQ(names_in(folder), (std::vector<std::string>{"OTHER.BWP", "SIG.BWP"}));
    }
}

// An include run writes the blocks glossary and the target together: when the target cannot be written, the
// blocks glossary keeps its bytes too.
TEST_F(RunFilesTest, AnIncludeRunThatCannotWriteItsTargetWritesNothing)
{
    std::string lines = "+ sig<=>\r\n";
    for (int i = 0; i < 2000; ++i)
        lines += "+ w" + std::to_string(i) + "=word number " + std::to_string(i) + "\r\n";
    const std::string text = source("vocab/Med.txt", lines);
    source("vocab/BLOCKS/SIG.BWP", wordperfect_document(5, "Yours truly\x0A"));
    const std::string blocks = files_.file("out/Blocks.glo");
    const struct {
        const char* name;
        bool no_room;
        std::string said;
    } cases[] = {
        // The small blocks glossary fits where the target does not: the files of the run are cut at 4 KB, the
        // signal of it set aside.
        {"no room", true, "File " + target() + " could not be written: it would pass the largest file size this "
                          "process may write."},
        {"a read-only target", false, "File " + target() + " is read-only. Nothing was written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files_.write("out/Blocks.glo", kOldBytes);
        files_.write("out/Target.glo", kOldBytes);
        ::chmod(target().c_str(), c.no_room ? 0644 : 0444);
        std::optional<FileSizeLimit> limit;
        if (c.no_room) {
            limit.emplace(4096);
            ASSERT_TRUE(limit->set());
        }
        const Outcome outcome = run({"/i", "st", text, target(), "11"});
        limit.reset();
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_TRUE(says(outcome, c.said)) << outcome.said;
        EXPECT_EQ(read_file(blocks), kOldBytes);
        EXPECT_EQ(read_file(target()), kOldBytes);
        EXPECT_EQ(names_in(files_.file("out")), (std::vector<std::string>{"Blocks.glo", "Target.glo"}));
    }
}

// What the programs read of the installation is never a target: the main settings file, the journal, and every
// file of the program folder, the Settings folder and the Importer's lists, however it is named. Nothing is
// written, and each keeps its bytes.
TEST_F(RunFilesTest, TheInstallationsFilesAreNeverTargets)
{
    const std::string list = source("list.txt", "patient\r\nas directed\r\n");
    const std::string program = installation_.program_folder();
    const std::string data = installation_.data_root();
    const std::string lists = data + "/Importer/endings.txt";
    fs::create_directories(data + "/Importer");
    std::ofstream(lists, std::ios::binary) << "ing\r\n";
    std::ofstream(data + "/Log/Journal.txt", std::ios::binary) << "journal\r\n";
    fs::create_symlink(installation_.main_ini(), files_.file("out/link.glo"));
    // The Reporter last opened a journal outside the Log folder that it has not written yet.
    const std::string settings = installation_.windows_folder();
    std::ofstream(data + "/Settings/Reporter.ini", std::ios::binary)
        << "[JOURNAL]\r\nLastJournalOpened=" << files_.file("out/Month.txt") << "\r\n";
    const std::string why_read = "could not be written: this conversion reads it";
    const struct {
        const char* name;
        std::string target;
        std::string said;
    } cases[] = {
        {"the main settings file", installation_.main_ini(), why_read},
        {"a link to it", files_.file("out/link.glo"), why_read},
        {"the journal", data + "/Log/Journal.txt", why_read},
        {"TechPref.ini", program + "/TechPref.ini", "it lies in the program folder " + program},
        {"a new file of the program folder", program + "/New.glo", "it lies in the program folder " + program},
        {"UserPref.ini", data + "/Settings/UserPref.ini", "it lies in the Settings folder " + data + "/Settings"},
        {"another spelling of it", data + "/Glossary/../Settings/Stats.ini", "it lies in the Settings folder"},
        {"an Importer list", lists, "it lies in the Importer's lists folder " + data + "/Importer"},
        {"the main settings file in another case", settings + "/quillex.INI", why_read + " as a settings file"},
        {"a settings file not written yet", settings + "/Other.ini", why_read + " as a settings file"},
        {"the lock of the main settings file", installation_.main_ini() + ".lock", why_read + " as the lock"},
        {"the journal's lock", data + "/Log/Journal.txt.lock", "it lies in the Log folder " + data + "/Log"},
        {"a counting list not made yet", data + "/Log/$config.txt", "it lies in the Log folder"},
        {"the count report not made yet", data + "/Log/Line Count Report.rtf", "it lies in the Log folder"},
        {"the Reporter's journal not written yet", files_.file("out/Month.txt"), why_read + " as the journal"},
        {"in another case", files_.file("out/MONTH.TXT"), why_read + " as the journal"},
        {"its lock", files_.file("out/Month.txt.lock"), why_read + " as the lock of the journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = read_file(c.target);
        const Outcome outcome = run({"/i", "txt", list, c.target});
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        EXPECT_TRUE(says(outcome, c.said)) << outcome.said;
        EXPECT_EQ(read_file(c.target), before);
    }
    EXPECT_FALSE(fs::exists(program + "/New.glo"));
    EXPECT_FALSE(fs::exists(files_.file("out/Month.txt")));
    EXPECT_TRUE(fs::is_symlink(files_.file("out/link.glo")));
    EXPECT_EQ(run({"/i", "txt", list, files_.file("out/Month.txt.glo")}).code, 0) << "only the journal's own name";
    EXPECT_EQ(run({"/i", "txt", list, data + "/Glossary/Mine.glo"}).code, 0) << "the Glossary folder is the user's";
}

// A FIFO, a socket, a device or a folder where a run would write a glossary is refused, never opened, and stays
// what it was; the run writes none of its glossaries.
TEST_F(RunFilesTest, WhatIsNoRegularFileIsNeverATarget)
{
    const std::string list = source("list.txt", "patient\r\nas directed\r\n");
    const std::string dictaphone = source("med.esp", formats::Dictaphone().add("pt", "patient").bytes);
    const std::string vocabulary = source("vocab/Med.txt", "+ sig<=>\r\n+ pt=patient\r\n");
    source("vocab/BLOCKS/SIG.BWP", wordperfect_document(5, "Yours truly\x0A"));
    const std::string node = files_.file("out/Node.glo");
    // Each kind of node, made afresh for each case; false where this user cannot make it.
    const struct {
        const char* name;
        mode_t type;
    } nodes[] = {{"a FIFO", S_IFIFO}, {"a socket", S_IFSOCK}, {"a device", S_IFCHR}, {"a folder", S_IFDIR}};
    auto make = [&node](mode_t type, const std::string& path) {
        fs::remove_all(path);
        switch (type) {
        case S_IFIFO:
            return ::mkfifo(path.c_str(), 0666) == 0;
        case S_IFCHR:
            // The null device's numbers, in a scratch folder: only root makes it.
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        case S_IFDIR:
            return fs::create_directory(path);
        default: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            path.copy(address.sun_path, sizeof address.sun_path - 1);
            const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            return bound;
        }
        }
    };
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string node;
        std::string other;  // the other glossary the run would write, which stays as it was
    } cases[] = {
        {"the target", {"/i", "txt", list, node}, node, ""},
        {"a Dictaphone run's macro glossary", {"/i", "dic", dictaphone, target(), "1"},
         files_.file("out/Target macros.glo"), target()},
        {"a Smartype run's blocks glossary",
         {"/i", "st", vocabulary, target(), "11", files_.file("vocab/BLOCKS"), node}, node, target()},
    };
    for (const auto& kind : nodes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + " as " + c.name);
            if (!make(kind.type, c.node))
                continue;
            if (!c.other.empty())
                files_.write("out/Target.glo", kOldBytes);
            const Outcome outcome = run(c.args);
            EXPECT_EQ(outcome.code, 1) << outcome.said;
            EXPECT_TRUE(says(outcome, "File " + c.node + " could not be written: ")) << outcome.said;
            struct stat st {};
            ASSERT_EQ(::lstat(c.node.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, kind.type);
            if (!c.other.empty())
                EXPECT_EQ(read_file(c.other), kOldBytes);
            fs::remove_all(c.node);
            fs::remove(target());
            EXPECT_EQ(names_in(files_.file("out")), std::vector<std::string>{});
        }
    }
}

// What a killed run left beside its target, or in the Temp folder, the next run there removes; but only a file of
// a run that is gone and that nobody holds, named as the runs name theirs.
TEST_F(RunFilesTest, LeftoversOfEndedRunsAreRemovedAndNothingElse)
{
    const pid_t gone = ended_process();
    ASSERT_GT(gone, 0);
    const std::string ended = std::to_string(gone);
    const std::string running = std::to_string(::getpid());
    const std::vector<std::string> kept = {
        ".qx~" + running + "~Abc123",  // a run that still runs
        ".qx~" + ended + "~Held12",    // held locked: still being written by a run this one cannot see
        ".qx~Abc124",                  // no run named in it
        ".qx~" + ended + "~Abc12",     // not named as the runs name theirs
        "notes.qx~" + ended + "~Abc125",
    };
    const std::vector<std::string> removed = {".qx~" + ended + "~Abc126", ".qx~" + ended + "~zZ9y8X"};
    for (const std::string& name : kept)
        files_.write("out/" + name, "kept");
    for (const std::string& name : removed)
        files_.write("out/" + name, "a run's leftover");
    const int held = ::open(files_.file("out/.qx~" + ended + "~Held12").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const std::string temp_kept = "extenso~" + running + "~Abc123.tmp";
    std::ofstream(temp_folder() + "/" + temp_kept) << "kept";
    std::ofstream(temp_folder() + "/extenso~" + ended + "~Abc123.tmp") << "a run's leftover";

    const Outcome words = run({"/i", "txt", source("list.txt", "patient\r\n"), target()});
    EXPECT_EQ(words.code, 0) << words.said;
    std::vector<std::string> left = kept;
    left.push_back("Target.glo");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names_in(files_.file("out")), left);

    std::set<Entry> phrases;
    const Outcome blocks = run({"/i", "st", vocabulary("vocab", 1, phrases), target(), "1"});
    EXPECT_EQ(blocks.code, 0) << blocks.said;
    EXPECT_EQ(names_in(temp_folder()), std::vector<std::string>{temp_kept});
    ::close(held);
}

// A run ended while it writes its glossary, its file written beside the target and waiting to be put in place
// (another run holds the folder meanwhile): by a signal it can catch, it removes that file as it ends; killed, it
// leaves it, and the next run there removes it. The target keeps its bytes either way.
TEST_F(RunFilesTest, ARunEndedWhileWritingLeavesNoFileBehind)
{
    const std::string list = source("list.txt", "patient\r\nas directed\r\n");
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
        files_.write("out/Target.glo", kOldBytes);
        const int watch = watch_for_written(files_.file("out"));
        ASSERT_GE(watch, 0);
        auto holder = std::make_unique<plat::FolderLock>(files_.file("out"));
        ASSERT_TRUE(holder->held());
        Running running = start({"/i", "txt", list, target()});
        // The run's file beside the target is written whole: the run then waits for the folder, and ends there.
        const bool written = !written_run_file(watch, running).empty();
        ::close(watch);
        ::kill(running.pid, signal);
        const Outcome outcome = finish(running);
        holder.reset();
        ASSERT_TRUE(written) << outcome.said;
        EXPECT_EQ(outcome.code, -1) << outcome.said;
        EXPECT_EQ(read_file(target()), kOldBytes);
        if (signal == SIGKILL) {
            EXPECT_EQ(names_in(files_.file("out")).size(), 2u) << "the killed run's file stays until the next run";
            EXPECT_EQ(run({"/i", "txt", list, files_.file("out/Other.glo")}).code, 0);
            fs::remove(files_.file("out/Other.glo"));
        }
        EXPECT_EQ(names_in(files_.file("out")), std::vector<std::string>{"Target.glo"});
    }
}

// A run's files are put in place together: a signal that would end it while it renames them (here sent as the
// first rename returns) waits until the last is in place, and ends the run then. Both glossaries of a Dictaphone
// run, and the blocks glossary and the target of a Smartype include run, are new together.
TEST_F(RunFilesTest, ASignalBetweenTheRenamesOfARunWaitsForTheLast)
{
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace cannot trace here";
    const std::string dictaphone = source("med.esp", formats::Dictaphone()
                                                         .add("pt", "patient")
                                                         .add("mc", "{Macro:\"Chart\"} chart")
                                                         .bytes);
    const std::string vocabulary = source("vocab/Med.txt", "+ sig<=>\r\n+ pt=patient\r\n");
    source("vocab/BLOCKS/SIG.BWP", wordperfect_document(5, "Yours truly\x0A"));
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string second;
    } runs[] = {
        {"Dictaphone", {"/i", "dic", dictaphone, target(), "1"}, files_.file("out/Target macros.glo")},
        {"Smartype include", {"/i", "st", vocabulary, target(), "11"}, files_.file("out/Blocks.glo")},
    };
    for (const auto& c : runs) {
        for (const char* signal : {"SIGTERM", "SIGHUP", "SIGINT", "SIGUSR1", "SIGALRM", "SIGPIPE", "SIGPROF"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + signal);
            files_.write("out/Target.glo", kOldBytes);
            std::ofstream(c.second, std::ios::binary) << kOldBytes;
            // The run renames nothing before its commit: the signal comes as the commit's first rename returns.
            Running running = start_within({"strace", "-o", "/dev/null", "-qq", "-e", "trace=rename", "-e",
                                            std::string("inject=rename:signal=") + signal + ":when=1"},
                                           c.args);
            const Outcome outcome = finish(running);
            EXPECT_EQ(outcome.code, -1) << outcome.said;
            for (const std::string& written : {target(), c.second}) {
                EXPECT_NE(read_file(written), kOldBytes) << written;
                EXPECT_TRUE(Load_In_Core(written).whole) << read_file(written);
            }
            EXPECT_EQ(names_in(files_.file("out")),
                      (std::vector<std::string>{fs::path(c.second).filename().string(), "Target.glo"}));
            fs::remove(c.second);
        }
    }
}

// A file-size limit (ulimit -f) that the glossary would pass fails the write with its reason: the run says so,
// keeps the target and leaves nothing beside it, where the limit's signal would end it without a word.
TEST_F(RunFilesTest, AFileSizeLimitFailsTheRunWithItsReason)
{
    std::string lines;
    for (int k = 0; k < 2000; ++k)
        lines += "phrase number " + std::to_string(k) + " of the list\r\n";
    const std::string list = source("list.txt", lines);
    files_.write("out/Target.glo", kOldBytes);
    Running running = start_within({"prlimit", "--fsize=8192"}, {"/i", "txt", list, target()});
    const Outcome outcome = finish(running);
    EXPECT_EQ(outcome.code, 1) << outcome.said;
    EXPECT_TRUE(says(outcome, "largest file size")) << outcome.said;
    EXPECT_EQ(read_file(target()), kOldBytes);
    EXPECT_EQ(names_in(files_.file("out")), std::vector<std::string>{"Target.glo"});
}

// A run's file beside its target stays locked until it is renamed, so a run that cannot see the first run's
// process (another PID namespace here; another host on a shared disk) never takes it for a killed run's leftover
// while it waits for the folder.
TEST_F(RunFilesTest, ARunOfAnotherPidNamespaceLeavesAWaitingRunsFile)
{
    if (std::system("unshare --pid --fork true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PID namespace can be made here";
    const std::string list = source("list.txt", "patient\r\nas directed\r\n");
    files_.write("out/Target.glo", kOldBytes);
    const int watch = watch_for_written(files_.file("out"));
    ASSERT_GE(watch, 0);
    auto holder = std::make_unique<plat::FolderLock>(files_.file("out"));
    ASSERT_TRUE(holder->held());
    Running first = start({"/i", "txt", list, target()});
    const std::string first_file = written_run_file(watch, first);
    ASSERT_FALSE(first_file.empty()) << finish(first).said;
    // The second run sweeps the folder before it writes its own file beside its target.
    Running second = start_within({"unshare", "--pid", "--fork"}, {"/i", "txt", list, files_.file("out/Other.glo")});
    const bool second_written = !written_run_file(watch, second, first_file).empty();
    ::close(watch);
    holder.reset();
    const Outcome first_outcome = finish(first);
    const Outcome second_outcome = finish(second);
    ASSERT_TRUE(second_written) << second_outcome.said;
    EXPECT_EQ(first_outcome.code, 0) << first_outcome.said;
    EXPECT_EQ(second_outcome.code, 0) << second_outcome.said;
    EXPECT_TRUE(Load_In_Core(target()).whole) << read_file(target());
    EXPECT_EQ(names_in(files_.file("out")), (std::vector<std::string>{"Other.glo", "Target.glo"}));
}

}  // namespace
}  // namespace qxtest
