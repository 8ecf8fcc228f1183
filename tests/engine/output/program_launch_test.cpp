// Starting programs: arguments split without a shell, bare names found on PATH, other targets opened.
#include "engine/output/program_launch.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace qx;
using qxtest::ScopedEnv;
using qxtest::TempDir;

TEST(ProgramLaunch, ArgumentsFollowTheQuotingRules)
{
    struct Case {
        const char* text;
        std::vector<std::string> args;
    };
    // Each case lists the expected words: quotes group and are dropped, a backslash escapes a
    // space or a quote, single quotes keep `$`, `;` and backticks literal, `''` gives an empty
    // word, an unclosed quote runs to the end, and `|` or `>` stay inside a word.
    const Case cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"My Documents/a b.txt\" -x", {"My Documents/a b.txt", "-x"}},
        {"'$HOME; rm -rf x' `y`", {"$HOME; rm -rf x", "`y`"}},
        {"a\\ b \"q\\\"uote\" ''", {"a b", "q\"uote", ""}},
        {"\"unclosed tail", {"unclosed tail"}},
        {"x|y>z", {"x|y>z"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split_Command_Arguments(c.text), c.args) << c.text;
}

TEST(ProgramLaunch, ExecutablesRunWithArgumentsOtherTargetsOpen)
{
    TempDir dir;
    const std::string root = dir.path().string();
    const std::string tool = root + "/tool";
    // The tool is a shebang script made executable, so it counts as a program to run.
    std::ofstream(tool) << "#!/bin/true\n";
    ::chmod(tool.c_str(), 0755);
    const std::string doc = root + "/letter.txt";
    std::ofstream(doc) << "text";
    // PATH holds only the temporary folder, so the bare name "tool" can only resolve to this
    // script.
    ScopedEnv path("PATH", root);

    // The bare name becomes the full path on PATH, followed by its split arguments.
    EXPECT_EQ(Launch_Arguments("tool", "-a \"b c\""), (std::vector<std::string>{tool, "-a", "b c"}));
    EXPECT_EQ(Launch_Arguments(" " + tool + " ", ""), (std::vector<std::string>{tool}));
    // A non-executable file goes to xdg-open with only its path, and the given arguments are
    // dropped.
    const std::vector<std::string> open_doc = Launch_Arguments(doc, "ignored");
    ASSERT_EQ(open_doc.size(), 2u);
    EXPECT_NE(open_doc[0].find("xdg-open"), std::string::npos);
    EXPECT_EQ(open_doc[1], doc);
    // A document is not run even when its name is bare and it lies on PATH.
    EXPECT_EQ(Launch_Arguments("letter.txt", "").at(1), "letter.txt");
    // An empty target yields no argument list, and a blank one is not reported as launched.
    EXPECT_TRUE(Launch_Arguments("", "x").empty());
    EXPECT_FALSE(Launch_Program("  ", "", kLaunchWaitMs));
}

TEST(ProgramLaunch, AProgramThatCannotBeRunIsNotReportedAsStarted)
{
    TempDir dir;
    const std::string root = dir.path().string();
    const std::string runs = root + "/runs";
    std::ofstream(runs) << "#!/bin/sh\nexit 0\n";
    ::chmod(runs.c_str(), 0755);
    // Executable, but its interpreter does not exist: the exec itself fails.
    const std::string broken = root + "/broken";
    // The file is executable, but its shebang names an interpreter that does not exist.
    std::ofstream(broken) << "#!" << root << "/no-such-interpreter\n";
    ::chmod(broken.c_str(), 0755);

    EXPECT_TRUE(Launch_Program(runs, "", kLaunchWaitMs));
    EXPECT_FALSE(Launch_Program(broken, "", kLaunchWaitMs));
}
