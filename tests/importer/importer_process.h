#pragma once
// The Importer program as a user runs it: build/bin/Importer in a process of its own, with an installation of
// the test's and a scratch folder for its sources and targets.
#include "support/temp_dir.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <vector>

namespace qxtest {

struct Outcome {
    int code = -1;
    std::string said;  // standard error
};

// A run started and not yet waited for.
struct Running {
    pid_t pid = -1;
    int said_fd = -1;  // the read end of its standard error
};

class ImporterProcessTest : public ::testing::Test {
protected:
    ImporterProcessTest();

    // Runs the program to its end; what it says on standard error is read until it closes it.
    Outcome run(std::vector<std::string> args) const;
    // The same in two steps, for runs side by side: started, then read and waited for.
    Running start(std::vector<std::string> args) const;
    static Outcome finish(Running& running);

    static bool says(const Outcome& outcome, const std::string& text)
    {
        return outcome.said.find(text) != std::string::npos;
    }

    std::string source(const std::string& name, const std::string& bytes) const { return files_.write(name, bytes); }
    std::string target() const { return files_.file("out/Target.glo"); }

    // Read before the installation points the program folder at itself.
    std::string importer_ = std::string(std::getenv("QX_PROGRAM_DIR")) + "/Importer";
    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.str()};
    TempInstallation installation_;
    TempDir files_;
};

}  // namespace qxtest
