// Two programs of one user share their guards, shared memory and window sockets only when they share the desktop
// session: the runtime folder and the display. Each case starts a first holder in one session and looks from a
// second.
#include "platform/ipc/instance_guard.h"
#include "platform/ipc/session_scope.h"
#include "platform/ipc/shared_memory.h"
#include "platform/window/remote_window.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Session {
    std::string runtime;  // "first", "second", or "first/" (the first folder spelt with a trailing slash)
    std::string display;
};

struct ScopeCase {
    const char* name;
    Session second;
    bool together;  // the second meets the first's guard, memory and socket
};

// A screen number or a "unix" prefix leaves the session unchanged and so does a trailing slash on
// the folder, but a host name, another display number or another folder separates the programs.
const ScopeCase kScopeCases[] = {
    {"SameSession", {"first", ":5"}, true},
    {"SameDisplayOtherScreen", {"first", ":5.1"}, true},
    {"SameDisplayByUnixName", {"first", "unix:5.0"}, true},
    {"SameFolderSpeltOtherwise", {"first/", ":5"}, true},
    {"AnotherDisplay", {"first", ":6"}, false},
    {"AnotherRuntimeFolder", {"second", ":5"}, false},
    {"AnotherHost", {"first", "localhost:5"}, false},
};

class SessionScope : public ::testing::TestWithParam<ScopeCase> {
protected:
    void SetUp() override
    {
        ::chmod(first_.str().c_str(), 0700);
        ::chmod(second_.str().c_str(), 0700);
    }

    std::string folder(const std::string& which) const
    {
        // Any value other than "first" or "second" gives the first folder with a trailing slash.
        return which == "first" ? first_.str() : which == "second" ? second_.str() : first_.str() + "/";
    }

    qxtest::TempDir first_;
    qxtest::TempDir second_;
};

TEST_P(SessionScope, ASecondProgramMeetsTheFirstOnlyInItsSession)
{
    const ScopeCase& c = GetParam();
    // The process id keeps the memory name apart from other test runs.
    const std::string map = "QxScopeTest." + std::to_string(::getpid());
    std::unique_ptr<plat::InstanceGuard> guard;
    std::unique_ptr<plat::SharedMemory> area;
    std::string socket;
    {
        qxtest::ScopedEnv runtime("XDG_RUNTIME_DIR", first_.str());
        qxtest::ScopedEnv display("DISPLAY", ":5");
        guard = plat::InstanceGuard::take("Quillex_Running");
        ASSERT_TRUE(guard->held());
        area = plat::SharedMemory::open(map, 64);
        ASSERT_TRUE(area && area->created());
        // The marker lets the second open tell the first's area from a fresh one it created.
        area->data()[0] = 7;
        socket = plat::remote_socket_path("Quillex");
    }
    qxtest::ScopedEnv runtime("XDG_RUNTIME_DIR", folder(c.second.runtime));
    qxtest::ScopedEnv display("DISPLAY", c.second.display);
    auto second_guard = plat::InstanceGuard::take("Quillex_Running");
    EXPECT_EQ(second_guard->already_exists(), c.together);
    EXPECT_EQ(second_guard->held(), !c.together);
    auto second_area = plat::SharedMemory::open(map, 64);
    ASSERT_TRUE(second_area);
    // Meeting the first means opening an existing area that holds the marker; a separate session
    // must create its own.
    EXPECT_EQ(!second_area->created() && second_area->data()[0] == 7, c.together);
    const std::string second_socket = plat::remote_socket_path("Quillex");
    // Socket path strings are compared only for plainly spelt folders; the trailing-slash case is
    // still covered by the guard and memory checks.
    if (c.second.runtime != "first/")
        EXPECT_EQ(second_socket == socket, c.together) << socket << " / " << second_socket;
}

INSTANTIATE_TEST_SUITE_P(, SessionScope, ::testing::ValuesIn(kScopeCases),
                         [](const ::testing::TestParamInfo<ScopeCase>& info) { return std::string(info.param.name); });

TEST(SessionDisplay, IsADisplayNumberOrAHostAndNumberThatNoNameCanLeave)
{
    // part is what session_display returns: the screen number dropped, "unix" treated as local,
    // other characters replaced by '_', WAYLAND_DISPLAY used when DISPLAY is empty and "none" when
    // both are.
    const struct {
        const char* display;
        const char* wayland;
        const char* part;
    } cases[] = {
        {":0", "", "0"},          {":0.0", "", "0"},       {"unix:12.3", "", "12"},
        {"localhost:10.0", "", "localhost_10"},            {"host/x-y:1", "", "host_x_y_1"},
        {"", "wayland-0", "wayland_0"},                    {"", "", "none"},
    };
    for (const auto& c : cases) {
        qxtest::ScopedEnv display("DISPLAY", c.display);
        qxtest::ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(plat::session_display(), c.part) << c.display << " " << c.wayland;
    }
}

}  // namespace
