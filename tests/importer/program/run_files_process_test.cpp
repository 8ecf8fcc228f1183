// The files of an Importer run, as a user meets them from the command line: runs side by side each get their own
// result; a file the run reads, or anything that is no regular file, is never its target; the glossaries of a run
// are written all together or none; and no file of a run outlives it, however it ended.
#include "glossary_tools/documents/document_fixtures.h"
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace qxtest
