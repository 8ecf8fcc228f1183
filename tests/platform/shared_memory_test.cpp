/*
 * Tests named shared memory: the first open of a name creates the area, zero-filled, and later
 * opens attach to it, with created() telling which happened. The cases cover a forked child that
 * reads and answers the parent's bytes, and the name vanishing after the last close. They also
 * check owner-only mode with refusal of an object others could open, and replacement of characters
 * that POSIX refuses in names.
 */
#include "platform/ipc/shared_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each test uses a name of its own, so parallel runs never meet.
std::string unique_name(const char* what)
{
    return std::string("QxTest.") + what + "." + std::to_string(getpid());
}

TEST(SharedMemory, AnotherProcessOfTheUserReadsWhatOneWrote)
{
    const std::string name = unique_name("Cross");
    auto area = plat::SharedMemory::open(name, 1824);
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->created());
    EXPECT_EQ(area->data()[100], 0);
    // 12 bytes copy the text with its terminating zero.
    std::memcpy(area->data() + 60, "notepad.exe", 12);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the area by name, checks the parent's text and answers in it.
        auto mine = plat::SharedMemory::open(name, 1824);
        int code = 1;
        if (mine && !mine->created() && std::memcmp(mine->data() + 60, "notepad.exe", 12) == 0) {
            std::memcpy(mine->data() + 964, "cmd.exe", 8);
            code = 0;
        }
        // The child releases its handle and leaves with _exit, skipping the test framework's
        // teardown and exit handlers inherited from the parent.
        mine.reset();
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent reads the answer only after waitpid, and the 8 copied bytes include the zero that
    // ends the string.
    EXPECT_STREQ(reinterpret_cast<const char*>(area->data() + 964), "cmd.exe");
}

TEST(SharedMemory, SecondOpenSeesContentsAndLastCloseRemovesTheName)
{
    const std::string name = unique_name("Life");
    auto first = plat::SharedMemory::open(name, 64);
    ASSERT_TRUE(first);
    first->data()[0] = 42;
    auto second = plat::SharedMemory::open(name, 64);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->created());
    EXPECT_EQ(second->data()[0], 42);
    first.reset();
    second.reset();
    // Once both handles are closed a third open creates a zeroed area, showing the name was
    // removed.
    auto third = plat::SharedMemory::open(name, 64);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->created());
    EXPECT_EQ(third->data()[0], 0);
}

TEST(SharedMemory, IsPrivateToTheUserAndRefusesAnOpenObject)
{
    const std::string name = unique_name("Mode");
    const std::string sys = plat::SharedMemory::system_name(name);
    // The effective user id sits between dots in the system name, so two users never share an
    // object.
    EXPECT_NE(sys.find("." + std::to_string(geteuid()) + "."), std::string::npos);
    {
        auto area = plat::SharedMemory::open(name, 16);
        ASSERT_TRUE(area);
        const int fd = shm_open(sys.c_str(), O_RDONLY, 0);
        ASSERT_GE(fd, 0);
        struct stat st{};
        ASSERT_EQ(fstat(fd, &st), 0);
        close(fd);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // Something that others may open under our name is not trusted.
    const int fd = shm_open(sys.c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // fchmod is needed as well, because the umask may have cut 0666 when the object was created.
    fchmod(fd, 0666);
    close(fd);
    std::string error;
    EXPECT_FALSE(plat::SharedMemory::open(name, 16, &error));
    EXPECT_NE(error.find("not the user's own"), std::string::npos) << error;
    // The test unlinks the object itself, since open refused it.
    shm_unlink(sys.c_str());
}

TEST(SharedMemory, NameCharactersThatPosixRefusesAreReplaced)
{
    const std::string sys = plat::SharedMemory::system_name("Loomcraft.QX700/CLIENT\x01");
    // No slash may follow the leading one; the slash and the trailing control byte each become
    // '_'.
    EXPECT_EQ(sys.find('/', 1), std::string::npos);
    EXPECT_EQ(sys.substr(sys.size() - 23), "Loomcraft.QX700_CLIENT_");
}

}  // namespace
