#pragma once
// A scratch installation for the compiler: the Temp folder and the data root in a fresh folder, default
// preferences, a fresh compile state and meter, scripted message boxes and the layer's clock advanced by hand
// (the meter's pauses pass at once).
#include "core/install/environment.h"
#include "core/preferences.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qxtest {

class CompileTest : public ::testing::Test {
protected:
    CompileTest()
    {
        qx::reset_installation();
        qx::installation().Data_Root = dir.file("data");
        qx::installation().Temp_Folder = dir.file("data/Temp");
        std::filesystem::create_directories(qx::installation().Temp_Folder);
        qx::reset_preferences();
        qx::reset_compile_state();
        qx::reset_meter();
        plat::scripted_message_boxes().reset();
    }
    ~CompileTest() override
    {
        qx::reset_meter();
        qx::reset_compile_state();
        qx::reset_preferences();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
    }

    std::string temp(const std::string& name) const { return qx::installation().Temp_Folder + "/" + name; }
    // The lines of a file split at CR LF (a last line without CR LF is kept).
    static std::vector<std::string> lines_of(const std::string& path)
    {
        const std::string bytes = read_file(path);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos)
                end = bytes.size();
            lines.push_back(bytes.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    static const std::vector<plat::MessageBoxCall>& boxes() { return plat::scripted_message_boxes().calls(); }

    TempDir dir;
    plat::ManualClock clock;
};

}  // namespace qxtest
