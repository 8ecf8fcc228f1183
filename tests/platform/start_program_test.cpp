// Starting a program by its path: what began to run and why what did not.
#include "platform/process/start_program.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

TEST(StartProgram, TellsWhetherTheFileBeganToRun)
{
    qxtest::TempDir dir;
    const std::string plain = dir.write("plain.txt", "text\n");
    const std::string no_format = dir.write("no-format", "text\n");
    ASSERT_EQ(::chmod(no_format.c_str(), 0755), 0);
    const struct {
        std::vector<std::string> argv;
        bool started;
        int error;
    } cases[] = {
        {{"/bin/true"}, true, 0},
        {{"/bin/true", "with; rm -rf x", "$(args)"}, true, 0},
        {{}, false, EINVAL},
        {{dir.file("missing")}, false, ENOENT},
        {{plain}, false, EACCES},
        {{no_format}, false, ENOEXEC},
        {{"true"}, false, ENOENT},  // a bare name is not looked for on PATH
    };
    for (const auto& c : cases) {
        const plat::StartResult r = plat::start_program(c.argv);
        EXPECT_EQ(r.started, c.started) << (c.argv.empty() ? "" : c.argv[0]);
        EXPECT_EQ(r.error, c.error) << (c.argv.empty() ? "" : c.argv[0]);
    }
}

TEST(StartProgram, FindsBareNamesOnPath)
{
    qxtest::TempDir dir;
    const std::string tool = dir.write("bin/tool", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    dir.write("bin/data", "x\n");
    // PATH starts with a folder that does not exist, and the search goes on past it.
    qxtest::ScopedEnv path("PATH", dir.file("empty") + ":" + dir.file("bin"));
    EXPECT_EQ(plat::find_on_path("tool"), tool);
    // A file without execute mode is not found, even though it exists on PATH.
    EXPECT_EQ(plat::find_on_path("data"), "");
    EXPECT_EQ(plat::find_on_path("missing"), "");
    // A full path is returned as given.
    EXPECT_EQ(plat::find_on_path(tool), tool);
}

}  // namespace
