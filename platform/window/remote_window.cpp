/*
 * Lets a window of this process be reached by other processes of the same user over a Unix-domain
 * stream socket, and lets this process reach such windows in turn. Each listening window owns a
 * Listener whose reader thread accepts one connection at a time, reads one fixed-size Request and
 * answers with one Reply. A send is handed to the window's queue, and its Reply is written later
 * from the handler's thread. The calling side opens a fresh connection for each call through
 * exchange. It uses synthetic handles kept in RemoteState, which map back to a lowercased class
 * name and so to a socket path.
 */
#include "platform/window/remote_window.h"

#include "platform/ipc/session_scope.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_state.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace plat {
namespace {

// Every request must begin with this value; serve drops a connection whose first word differs,
// without replying.
constexpr std::uint32_t kMagic = 0x51585750;
// A send waits for the handler's result, a post is only queued, and a ping only asks whether the
// window still exists.
constexpr std::uint32_t kSend = 1;
constexpr std::uint32_t kPost = 2;
constexpr std::uint32_t kPing = 3;
// A peer that connects and then says nothing must not hold the reader (or a window's closing) for long.
constexpr int kPeerTimeoutSeconds = 2;
// Handles from this value up are taken as windows of other processes (is_remote_handle), and
// find_remote_window hands them out counting up from here.
constexpr Hwnd kFirstRemoteHandle = 0x7F000001;

// Sent as raw bytes, so both ends must share this layout; wparam travels unsigned and lparam
// signed, 64 bits each.
struct Request {
    std::uint32_t magic = kMagic;
    std::uint32_t kind = 0;
    std::uint32_t message = 0;
    std::uint32_t reserved = 0;
    std::uint64_t wparam = 0;
    std::int64_t lparam = 0;
};

struct Reply {
    std::uint32_t ok = 0;
    std::uint32_t reserved = 0;
    std::int64_t result = 0;
};

// Closes its descriptor when the last holder lets go (a queued send that is never served included).
struct Fd {
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Not copyable, so each descriptor has one closer; sharing goes through shared_ptr as in
    // serve.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};

bool write_all(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a vanished peer give an error instead of raising SIGPIPE; a short
        // write loops on the remainder, and a zero-byte send counts as failure so the loop cannot
        // spin.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads exactly `size` bytes; `timeout_ms` < 0 waits without limit.
bool read_all(int fd, void* data, std::size_t size, int timeout_ms)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        pollfd pfd{fd, POLLIN, 0};
        // The limit restarts for every wait, so it bounds each pause between chunks rather than
        // the whole read; a timeout (poll returns 0) or a poll error gives false.
        int ready = ::poll(&pfd, 1, timeout_ms);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        ssize_t n = ::recv(fd, p, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool make_address(const std::string& path, sockaddr_un& addr)
{
    // Zeroing first leaves the path NUL-terminated, which the length check relies on: an empty
    // path, or one of sizeof sun_path bytes or more, is refused.
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

// A connected socket to `path` whose listener runs as this user; -1 otherwise.
int connect_to(const std::string& path)
{
    sockaddr_un addr;
    if (!make_address(path, addr))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The peer's uid is checked right after connecting, so a socket at the path bound by another
    // user is dropped before any request is written.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !peer_has_uid(fd, ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A folder that is ours and closed to everyone else.
bool private_folder(const std::string& path)
{
    struct stat st;
    // lstat does not follow a symbolic link, so a link to a directory fails S_ISDIR; any group or
    // other permission bit also fails.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

// Lowercases, keeps letters, digits, '.', '_' and '-', and writes every other byte as '%' and two
// upper-case hex digits: "My Class" becomes "my%20class". Names differing only in ASCII case share
// one path.
std::string encode_class(std::string_view class_name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : detail::lower_ascii(class_name)) {
        auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

// One per window that accepts remote messages; the reader thread holds a raw pointer to it, so it
// lives in a unique_ptr at one address until its destructor has joined the thread.
struct Listener {
    Hwnd hwnd = 0;
    // Message ids refused in addition to the fixed address-carrying ones.
    std::vector<MessageId> local_only;
    std::string path;
    // Inode of the socket file as bound, compared before unlinking.
    ino_t inode = 0;
    int listen_fd = -1;
    // Pipe whose read end the reader polls; one byte on the write end ends the reader loop.
    int wake[2] = {-1, -1};
    std::thread reader;

    ~Listener()
    {
        if (reader.joinable()) {
            char c = 1;
            // Wakes the reader from its poll; the join then waits for any connection it is
            // serving, up to the peer timeout.
            [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
            reader.join();
        }
        // Remove the file only while it is still ours: a later owner may have replaced it.
        struct stat st;
        if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && st.st_ino == inode)
            ::unlink(path.c_str());
        for (int fd : {listen_fd, wake[0], wake[1]})
            if (fd >= 0)
                ::close(fd);
    }
};

// True means the message must not cross processes: the fixed list, then the window's local_only
// ids, searched linearly.
bool carries_addresses(const Listener& l, MessageId message)
{
    switch (message) {
    case WM_CREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_WINDOWPOSCHANGING:
    case WM_COPYDATA:
    case WM_SIZING:
        return true;
    default:
        return std::find(l.local_only.begin(), l.local_only.end(), message) != l.local_only.end();
    }
}

// Runs on the reader thread for one accepted connection. Refused, failed and ping requests are
// answered here; an unknown kind gets no reply at all.
void serve(const Listener& l, int fd)
{
    const Hwnd hwnd = l.hwnd;
    // Wrapped at once so every early return closes fd; the send callback copies this pointer,
    // which keeps the connection open until its reply is written.
    auto conn = std::make_shared<Fd>(fd);
    if (!peer_has_uid(fd, ::geteuid()))
        return;  // another user: refused unheard
    Request req;
    if (!read_all(fd, &req, sizeof req, kPeerTimeoutSeconds * 1000) || req.magic != kMagic)
        return;
    Reply reply;
    // The refusal branch leaves reply.ok at 0, so the sender sees failure and a result of 0.
    if (req.kind != kPing && carries_addresses(l, req.message)) {
        // Refused: the reply says so without the window hearing of it.
    } else if (req.kind == kPing) {
        reply.ok = is_window(hwnd) ? 1 : 0;
    } else if (req.kind == kPost) {
        reply.ok = post_message(hwnd, req.message, static_cast<WParam>(req.wparam), static_cast<LParam>(req.lparam));
    } else if (req.kind == kSend) {
        // The handler runs on the window's own thread when its pump serves the queue; the answer goes
        // out from there, so this thread never waits for the main thread.
        bool queued = detail::queue_sent_message(hwnd, req.message, static_cast<WParam>(req.wparam),
                                                 static_cast<LParam>(req.lparam), detail::os_thread_id(),
                                                 [conn](LResult r) {
                                                     Reply done;
                                                     done.ok = 1;
                                                     done.result = static_cast<std::int64_t>(r);
                                                     write_all(conn->fd, &done, sizeof done);
                                                 });
        // Once queued, the callback owns the answer; if the queue refuses the send, the default
        // reply with ok 0 goes out below.
        if (queued)
            return;
    } else {
        return;
    }
    write_all(fd, &reply, sizeof reply);
}

// Serves connections one at a time: while serve waits up to the peer timeout for a silent client,
// later ones wait in the listen backlog.
void reader_loop(Listener* l)
{
    for (;;) {
        pollfd fds[2] = {{l->listen_fd, POLLIN, 0}, {l->wake[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // A readable wake pipe ends the thread, as does any poll error other than EINTR.
        if (ready < 0 || fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        // A failed accept is skipped and the loop polls again.
        int fd = ::accept4(l->listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            serve(*l, fd);
    }
}

struct RemoteState {
    std::mutex mutex;
    std::map<Hwnd, std::unique_ptr<Listener>> listeners;
    std::map<Hwnd, std::string> remote_classes;  // handles of windows in other processes
    Hwnd next_remote = kFirstRemoteHandle;
};

RemoteState& remote_state()
{
    static RemoteState* s = new RemoteState;  // never destroyed: reader threads may outlive static teardown
    return *s;
}

// Binds a listening socket at `path`, replacing a socket left by a dead process.
int bind_listener(const std::string& path, ino_t& inode)
{
    sockaddr_un addr;
    if (!make_address(path, addr))
        return -1;
    // At most two binds: the second is tried only after a stale socket file has been removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            struct stat st;
            // Mode 0600 and the inode are taken before listening; if any step fails, the freshly
            // bound file is removed again.
            if (::chmod(path.c_str(), 0600) != 0 || ::lstat(path.c_str(), &st) != 0 || ::listen(fd, 16) != 0) {
                ::close(fd);
                ::unlink(path.c_str());
                return -1;
            }
            inode = st.st_ino;
            return fd;
        }
        int error = errno;
        ::close(fd);
        // Only "address in use" on the first attempt leads on; any other error, or a second
        // failure, gives -1.
        if (error != EADDRINUSE || attempt > 0)
            return -1;
        struct stat st;
        // A path that is not a socket, or that belongs to another user, is left alone and the bind
        // fails.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
            return -1;
        int live = connect_to(path);
        if (live >= 0) {
            ::close(live);
            return -1;  // a running window of the class owns it
        }
        ::unlink(path.c_str());  // left by a process that has ended
    }
    return -1;
}

// A handle this process never handed out has no class, so the empty path makes connect_to fail and
// the exchange report the window gone.
std::string remote_path_of(Hwnd hwnd)
{
    auto& s = remote_state();
    std::lock_guard lock(s.mutex);
    auto it = s.remote_classes.find(hwnd);
    return it == s.remote_classes.end() ? std::string() : remote_socket_path(it->second);
}

// One connection per call: the request is written, then the reply is awaited for timeout_ms
// (negative: without limit). A reply with ok 0 counts as failure, and result is 0 whenever false
// is returned.
bool exchange(Hwnd hwnd, std::uint32_t kind, MessageId message, WParam wparam, LParam lparam, int timeout_ms,
              LResult& result)
{
    result = 0;
    int fd = connect_to(remote_path_of(hwnd));
    if (fd < 0)
        return false;
    Fd conn(fd);
    Request req;
    req.kind = kind;
    req.message = message;
    req.wparam = static_cast<std::uint64_t>(wparam);
    req.lparam = static_cast<std::int64_t>(lparam);
    Reply reply;
    if (!write_all(fd, &req, sizeof req) || !read_all(fd, &reply, sizeof reply, timeout_ms) || !reply.ok)
        return false;
    result = static_cast<LResult>(reply.result);
    return true;
}

}  // namespace

bool peer_has_uid(int fd, uid_t uid)
{
    ucred cred{};
    socklen_t size = sizeof cred;
    // SO_PEERCRED gives the peer's credentials; a failed or short answer counts as a mismatch.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred && cred.uid == uid;
}

std::string remote_runtime_folder()
{
    // When XDG_RUNTIME_DIR is set but not private, the result is empty; there is no fallback to
    // the temporary folder.
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg)
        return private_folder(xdg) ? std::string(xdg) : std::string();
    std::string folder = "/tmp/quillex-" + std::to_string(static_cast<unsigned long>(::geteuid()));
    // An existing entry is accepted here but must then pass private_folder, so a folder made by
    // another user or with a wider mode is rejected.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return private_folder(folder) ? folder : std::string();
}

std::string remote_socket_path(std::string_view class_name)
{
    std::string folder = remote_runtime_folder();
    if (folder.empty() || class_name.empty())
        return {};
    // The display is part of the name, so programs on different displays use different sockets;
    // make_address then drops a path too long for sun_path.
    std::string path = folder + "/qxwin-" + session_display() + "-" + encode_class(class_name);
    sockaddr_un addr;
    return make_address(path, addr) ? path : std::string();
}

bool accept_remote_messages(Hwnd hwnd, std::vector<MessageId> local_only)
{
    if (!is_window(hwnd) || detail::is_remote_handle(hwnd))
        return false;
    auto& s = remote_state();
    std::lock_guard lock(s.mutex);
    // A second call for the same window returns true and ignores its new local_only list.
    if (s.listeners.count(hwnd))
        return true;
    auto l = std::make_unique<Listener>();
    l->hwnd = hwnd;
    l->local_only = std::move(local_only);
    std::string path = remote_socket_path(window_class(hwnd));
    if (path.empty())
        return false;
    l->listen_fd = bind_listener(path, l->inode);
    if (l->listen_fd < 0)
        return false;
    l->path = path;
    // On failure here the Listener is destroyed with path and inode already set, so its destructor
    // closes the socket and unlinks the file.
    if (::pipe2(l->wake, O_CLOEXEC) != 0)
        return false;
    l->reader = std::thread(reader_loop, l.get());
    s.listeners[hwnd] = std::move(l);
    return true;
}

// Does nothing for a window without a listener; otherwise releasing doomed at the end wakes and
// joins the reader and removes the socket file.
void stop_remote_messages(Hwnd hwnd)
{
    std::unique_ptr<Listener> doomed;
    {
        auto& s = remote_state();
        std::lock_guard lock(s.mutex);
        auto it = s.listeners.find(hwnd);
        if (it == s.listeners.end())
            return;
        doomed = std::move(it->second);
        s.listeners.erase(it);
    }
    // Joined outside the lock: the reader never waits for this thread, so this cannot deadlock.
}

namespace detail {

bool is_remote_handle(Hwnd hwnd) { return hwnd >= kFirstRemoteHandle; }

// Each class gets one synthetic handle that later lookups reuse; the handle stays recorded even
// when no window answers, and 0 is returned then.
Hwnd find_remote_window(std::string_view class_name)
{
    std::string path = remote_socket_path(class_name);
    if (path.empty())
        return 0;
    std::string key = lower_ascii(class_name);
    Hwnd hwnd = 0;
    {
        auto& s = remote_state();
        std::lock_guard lock(s.mutex);
        for (auto& [h, c] : s.remote_classes)
            if (c == key)
                hwnd = h;
        if (!hwnd) {
            // Lookup and insertion happen under one lock, so a class never gets two handles.
            hwnd = s.next_remote++;
            s.remote_classes[hwnd] = key;
        }
    }
    // The ping runs outside the lock, since it connects and may wait up to the peer timeout.
    return remote_window_alive(hwnd) ? hwnd : 0;
}

bool remote_window_alive(Hwnd hwnd)
{
    LResult ignored = 0;
    return exchange(hwnd, kPing, 0, 0, 0, kPeerTimeoutSeconds * 1000, ignored);
}

}  // namespace detail

Hwnd find_remote_window(std::string_view class_name) { return detail::find_remote_window(class_name); }

namespace detail {

bool remote_post(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam)
{
    LResult ignored = 0;
    return exchange(hwnd, kPost, message, wparam, lparam, kPeerTimeoutSeconds * 1000, ignored);
}

bool remote_send(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, std::uint32_t timeout_ms,
                 LResult& result)
{
    // 0 means wait without limit (-1 for poll); larger values are clamped to the int range, so
    // 5000 stays 5000 ms.
    int wait = timeout_ms ? static_cast<int>(std::min<std::uint32_t>(timeout_ms, 0x7FFFFFFF)) : -1;
    return exchange(hwnd, kSend, message, wparam, lparam, wait, result);
}

// Swapping out under the lock and destroying the listeners afterwards joins every reader without
// holding the mutex.
void stop_all_remote_listeners()
{
    std::map<Hwnd, std::unique_ptr<Listener>> doomed;
    {
        auto& s = remote_state();
        std::lock_guard lock(s.mutex);
        doomed.swap(s.listeners);
    }
}

}  // namespace detail

}  // namespace plat
