// The Importer and Reporter launchers: the exact file of the program folder is started by its path, with no
// arguments, and every way of failing is told.
#include "windows/tools/tool_launchers.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ToolLaunchersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        qx::installation().Program_Folder = dir_.file("Program Files/quillex");
        ASSERT_TRUE(std::filesystem::create_directories(qx::installation().Program_Folder));
    }
    void TearDown() override
    {
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
    }

    std::string folder() const { return qx::installation().Program_Folder; }

    qxtest::TempDir dir_;
};

TEST_F(ToolLaunchersTest, AMissingProgramIsNamedInABoxWithoutOwner)
{
    qx::Start_Importer();
    qx::Start_Reporter();
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, folder() + "/Importer is missing");
    EXPECT_EQ(boxes[1].text, folder() + "/Reporter is missing");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "Quillex");
        EXPECT_EQ(box.owner, 0u);
        EXPECT_EQ(box.flags, plat::MB_OK);
    }
}

TEST_F(ToolLaunchersTest, TheStandInIsStartedByItsPathWithNoArguments)
{
    // The stand-in reports how it was started into a named pipe, which the test reads without sleeping.
    const std::string pipe = dir_.file("started");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string script = dir_.write("Program Files/quillex/Importer",
                                          "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$0\" > '" + pipe + "'\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);

    qx::Start_Importer();
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());

    std::string marker;
    pollfd p{fd, POLLIN, 0};
    // Only a guard against a stand-in that never ran; the answer normally comes at once.
    while (marker.find('\n') == std::string::npos && ::poll(&p, 1, 60000) > 0) {
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        marker.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(marker, "0|" + script + "\n");
}

TEST_F(ToolLaunchersTest, AFileThatDoesNotRunGivesTheFailureText)
{
    dir_.write("Program Files/quillex/Reporter", "not a program\n");  // no execute permission
    const std::string importer = dir_.write("Program Files/quillex/Importer", "neither\n");
    ASSERT_EQ(::chmod(importer.c_str(), 0755), 0);  // executable, but not a format that runs
    qx::Start_Reporter();
    qx::Start_Importer();
    const auto& boxes = plat::scripted_message_boxes().calls();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Starting Countbook Failed.");
    EXPECT_EQ(boxes[1].text, "Starting Importer Failed.");
    EXPECT_EQ(boxes[0].caption, "Quillex");
}

}  // namespace
