/*
 * Checks that a window can take messages from another process over a Unix socket in the user's
 * runtime folder. The test program starts itself again with QX_REMOTE_CHILD set, and
 * RemoteWindowChild.Act then plays the other process. Meanwhile the parent serves its own queue so
 * that the child's blocking sends get their answers. The probe window records each message it
 * gets, and its reply is computed from the parameters so that both sides can check it. The
 * remaining tests cover folder and socket modes, class names that try to escape the folder, stale
 * socket files and the uid of the peer.
 */
#include "platform/window/message_queue.h"
#include "platform/window/remote_window.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Declared so that posix_spawn hands the child this process's environment, including the variables
// that ScopedEnv has just set.
extern char** environ;

using namespace plat;
using qxtest::ScopedEnv;
using qxtest::TempDir;

namespace {

constexpr const char* kClass = "QxRemoteProbe";
constexpr MessageId kAsk = 0x1990;
constexpr MessageId kTell = 0x1991;
// RemoteWindowTest lists it in accept_remote_messages, so it is refused in the same way as the
// system messages that carry addresses.
constexpr MessageId kLocal = 0x1992;  // a message of the probe whose parameters are addresses

// One message as the probe's procedure received it. in_send tells a sent message from a posted
// one, and the defaulted == lets whole vectors be compared.
struct Seen {
    MessageId message;
    WParam wparam;
    LParam lparam;
    bool in_send;
    bool operator==(const Seen&) const = default;
};

// Gives the permission bits of path, or 0 when lstat fails, so 0 also means that no file is there.
mode_t mode_of(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Starts this test program again with only `test` selected and QX_REMOTE_CHILD set.
pid_t spawn_child(const std::string& test, const std::string& mode)
{
    // The variable is set only while the child is spawned; the child also inherits the fixture's
    // XDG_RUNTIME_DIR and so looks in the same folder.
    ScopedEnv child("QX_REMOTE_CHILD", mode);
    std::string filter = "--gtest_filter=" + test;
    // argv needs writable char*, so the literal is copied into an array.
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    // Gives -1 when the spawn fails; the callers assert that the pid is above 0.
    return posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// Serves this process's queue until the child ends (its requests need the pump); its exit status.
int serve_until_exit(pid_t pid)
{
    // A blocking waitpid would hang here: the child waits inside send_message until this process
    // serves the request. So each pass pumps the queue first and only then polls the child.
    for (;;) {
        process_pending();
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        // The child's gtest run exits with a nonzero code when any expectation fails, so 0 means
        // the child's half passed. A child ended by a signal gives -1.
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (done < 0)
            return -1;
        sched_yield();
    }
}

class RemoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // remote_runtime_folder refuses a folder that others can open, so the temporary folder is
        // narrowed before any test uses it.
        reset_window_system();
        ::chmod(runtime.str().c_str(), 0700);
    }
    void TearDown() override { reset_window_system(); }

    // The reply is w*6+l. For example, 7 and -3 give 39, and 2 and 1 give 13. WM_CREATE and
    // WM_DESTROY are left out so that seen holds only the test's traffic.
    Hwnd probe(const std::string& cls = kClass)
    {
        WindowSpec spec;
        spec.class_name = cls;
        return create_window(spec, [this](Hwnd, MessageId m, WParam w, LParam l) -> LResult {
            if (m == WM_CREATE || m == WM_DESTROY)
                return 0;
            seen.push_back({m, w, l, in_send_message()});
            return static_cast<LResult>(w) * 6 + l;
        });
    }

    // Declared before xdg, so the folder already exists when its path is put into XDG_RUNTIME_DIR.
    TempDir runtime;
    ScopedEnv xdg{"XDG_RUNTIME_DIR", runtime.str()};
    std::vector<Seen> seen;
};

// The other process's half; does nothing in a normal run.
TEST(RemoteWindowChild, Act)
{
    // When the variable is unset this is an ordinary run, and the test is skipped.
    const char* mode = std::getenv("QX_REMOTE_CHILD");
    if (!mode)
        GTEST_SKIP() << "helper for RemoteWindowTest";
    // The lowercase class name still finds the probe registered as QxRemoteProbe. In "gone" mode
    // no window may be found at all.
    Hwnd h = find_window("qxremoteprobe");
    if (std::string(mode) == "gone") {
        EXPECT_EQ(h, 0u);
        return;
    }
    ASSERT_NE(h, 0u);
    if (std::string(mode) == "addresses") {
        // Each of these is refused from another process: a send answers 0 and a post fails. kLocal
        // is refused because the parent named it when it accepted remote messages.
        for (MessageId m : {WM_SIZING, WM_WINDOWPOSCHANGING, WM_GETTEXT, WM_SETTEXT, WM_COPYDATA, WM_CREATE, kLocal}) {
            EXPECT_EQ(send_message(h, m, 1, 0x1000), 0) << m;
            EXPECT_FALSE(post_message(h, m, 1, 0x1000)) << m;
        }
        // A working request after the refusals shows that the channel survived them: 1*6+1 = 7.
        EXPECT_EQ(send_message(h, kAsk, 1, 1), 7);
        return;
    }
    EXPECT_EQ(find_window(kClass), h);
    EXPECT_TRUE(is_window(h));
    // 7*6 + (-3) = 39, checked in the child and again in the parent through seen.
    EXPECT_EQ(send_message(h, kAsk, 7, -3), 39);
    LResult r = 0;
    // The timed send puts its answer into r: 2*6+1 = 13.
    EXPECT_TRUE(send_message_timeout(h, kAsk, 2, 1, 0, 60000, &r));
    EXPECT_EQ(r, 13);
    // A post reports only that it was queued; the parent sees it later as a posted message.
    EXPECT_TRUE(post_message(h, kTell, 5, 9));
}

TEST_F(RemoteWindowTest, AnotherProcessSendsAndPosts)
{
    Hwnd h = probe();
    // The window must accept remote messages before the child starts looking for it.
    ASSERT_TRUE(accept_remote_messages(h));
    pid_t pid = spawn_child("RemoteWindowChild.Act", "send");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(serve_until_exit(pid), 0);
    // The post can still be waiting in the queue when the child exits; this delivers it before
    // seen is compared.
    run_until_idle();
    // The sends are served as sent messages (in_send_message), the post as a posted one.
    std::vector<Seen> want{{kAsk, 7, -3, true}, {kAsk, 2, 1, true}, {kTell, 5, 9, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(RemoteWindowTest, MessagesCarryingAddressesNeverArrive)
{
    Hwnd h = probe();
    // kLocal is added to the messages this window refuses from other processes.
    ASSERT_TRUE(accept_remote_messages(h, {kLocal}));
    pid_t pid = spawn_child("RemoteWindowChild.Act", "addresses");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(serve_until_exit(pid), 0);
    run_until_idle();
    // Only the closing kAsk gets through; none of the messages carrying addresses is ever
    // delivered.
    EXPECT_EQ(seen, (std::vector<Seen>{{kAsk, 1, 1, true}}));
}

TEST_F(RemoteWindowTest, ClosedWindowIsNotFound)
{
    Hwnd h = probe();
    ASSERT_TRUE(accept_remote_messages(h));
    // The path is taken while the window still exists, so the file can be checked after it is
    // destroyed.
    std::string path = remote_socket_path(kClass);
    ASSERT_TRUE(destroy_window(h));
    // Destroying the window removes its socket file.
    EXPECT_EQ(mode_of(path), 0u) << "socket file left behind";
    pid_t pid = spawn_child("RemoteWindowChild.Act", "gone");
    ASSERT_GT(pid, 0);
    EXPECT_EQ(serve_until_exit(pid), 0);
}

TEST_F(RemoteWindowTest, SocketAndFolderAreTheUsersOnly)
{
    Hwnd h = probe();
    ASSERT_TRUE(accept_remote_messages(h));
    std::string path = remote_socket_path(kClass);
    // The socket lies directly inside the runtime folder.
    EXPECT_EQ(path.rfind(runtime.str() + "/", 0), 0u) << path;
    EXPECT_EQ(mode_of(path), 0600u);

    // Without a runtime folder a private one under /tmp is made.
    ScopedEnv none("XDG_RUNTIME_DIR", "");
    // An empty XDG_RUNTIME_DIR counts as none. The fallback folder is named after the effective
    // uid and has mode 0700.
    std::string folder = remote_runtime_folder();
    ASSERT_EQ(folder, "/tmp/quillex-" + std::to_string(geteuid()));
    EXPECT_EQ(mode_of(folder), 0700u);
    Hwnd other = probe("QxRemoteProbeTmp");
    ASSERT_TRUE(accept_remote_messages(other));
    EXPECT_EQ(mode_of(remote_socket_path("QxRemoteProbeTmp")), 0600u);
}

TEST_F(RemoteWindowTest, FolderOpenToOthersIsRefused)
{
    // With 0755, group and others can list the folder, so no folder is given and no window can
    // accept remote messages.
    ASSERT_EQ(::chmod(runtime.str().c_str(), 0755), 0);
    EXPECT_EQ(remote_runtime_folder(), "");
    EXPECT_FALSE(accept_remote_messages(probe()));
}

TEST_F(RemoteWindowTest, ClassNameCannotLeaveTheFolder)
{
    // Any slashes in the class name cannot make the socket path leave the folder: no '/' follows
    // the folder's own.
    std::string path = remote_socket_path("../X/Y");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.find('/', runtime.str().size() + 1), std::string::npos) << path;
    // A socket path longer than sockaddr_un's sun_path can hold gives an empty string instead.
    EXPECT_EQ(remote_socket_path(std::string(200, 'a')), "") << "too long for a socket address";
}

TEST_F(RemoteWindowTest, StaleSocketIsReplacedLiveOneIsNot)
{
    // A socket whose process has ended: bound, never listened on, closed without removing the file.
    std::string path = remote_socket_path(kClass);
    // A socket is bound and then closed without listen or unlink. This leaves a file that nothing
    // answers on, as a crashed process would.
    int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // At most sun_path minus one byte is copied, and addr was zeroed, so the path stays
    // terminated.
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(dead);

    Hwnd first = probe();
    // The stale file is replaced rather than blocking the class name.
    EXPECT_TRUE(accept_remote_messages(first));
    // A second window of the class while the first still answers: the first keeps the name.
    EXPECT_FALSE(accept_remote_messages(probe()));
    // The refused second window leaves the first one's file untouched, still at 0600.
    EXPECT_EQ(mode_of(path), 0600u);
}

// Both ends of a socketpair belong to this process, so the peer has our uid and no other. An
// invalid descriptor gives false.
TEST(RemotePeer, UidOfTheOtherEnd)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(peer_has_uid(pair[0], geteuid()));
    EXPECT_FALSE(peer_has_uid(pair[0], geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(peer_has_uid(-1, geteuid()));
}

// As root, a process that has become another user connects to an open socket: its uid is not ours.
TEST(RemotePeer, OtherUserIsSeen)
{
    // Switching to another uid with setuid needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempDir dir;
    // The folder and the socket are opened to everyone so that a process under another uid can
    // connect.
    ASSERT_EQ(::chmod(dir.str().c_str(), 0777), 0);
    std::string path = dir.file("open");
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    path.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Only async-signal-safe calls in the forked child.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            _exit(2);
        // The exit code reports how the child did: 0 for connected, 2 for failing to change ids, 3
        // for failing to connect.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        _exit(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 0 : 3);
    }
    // The connection waits in the backlog, so the child is done before it is accepted.
    int status = 0;
    // The connection stays queued in the listen backlog after the child has ended, so the accept
    // below still returns it.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int peer = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK);
    ASSERT_GE(peer, 0);
    EXPECT_FALSE(peer_has_uid(peer, geteuid()));
    // The check still sees the id that the child had when it connected, even though that process
    // is already gone.
    EXPECT_TRUE(peer_has_uid(peer, 65534));
    ::close(peer);
    ::close(listener);
}

}  // namespace
