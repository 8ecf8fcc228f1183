// The X11 driver against the X server's own speed, on an Xvfb server of the benchmark's own:
// - characters typed through the driver (send_input, XTEST, every echo back through RECORD) against
//   `xdotool type --delay 0` of the same text;
// - a key sent by another client until the low-level hook has answered it, against a bare round trip (XSync).
#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_layout.h"
#include "platform/window/message_queue.h"
#include "platform/x11/x11_driver.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kText = "the quick brown fox jumps over the lazy dog and then some more words of a letter ";

struct Server {
    pid_t pid = -1;
    std::string display;
    Display* dpy = nullptr;

    Server()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        const char* argv[] = {"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp", nullptr};
        posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char buffer[32] = {};
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);  // the server writes it once it listens
        ::close(fds[0]);
        if (n <= 0)
            return;
        display = ":" + std::string(buffer, static_cast<std::size_t>(n - (buffer[n - 1] == '\n' ? 1 : 0)));
        dpy = XOpenDisplay(display.c_str());
    }
    ~Server()
    {
        if (dpy)
            XCloseDisplay(dpy);
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

Server& server()
{
    static Server s;
    return s;
}

bool start_driver(benchmark::State& state)
{
    if (!server().dpy) {
        state.SkipWithError("Xvfb cannot be started");
        return false;
    }
    plat::reset_desktop();
    plat::set_keyboard_layout(plat::LayoutId::us);
    plat::x11::DriverOptions options;
    options.display = server().display;
    std::string error;
    if (!plat::x11::start_driver(options, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_TypeThroughDriver(benchmark::State& state)
{
    if (!start_driver(state))
        return;
    std::vector<plat::Input> keys;
    for (unsigned char c : kText) {
        const int scan = plat::vk_key_scan(c);
        for (bool up : {false, true}) {
            plat::Input in;
            in.ki.vk = static_cast<std::uint16_t>(scan & 0xFF);
            in.ki.flags = up ? plat::KEYEVENTF_KEYUP : 0;
            in.ki.extra_info = plat::kOwnInputExtraInfo;
            keys.push_back(in);
        }
    }
    std::size_t echoed = 0;
    const plat::HookHandle hook = plat::set_keyboard_hook([&](int, plat::WParam, const plat::KeyboardEvent* e) {
        if (e->flags & plat::LLKHF_INJECTED)
            ++echoed;
        return plat::LResult{0};
    });
    for (auto _ : state) {
        echoed = 0;
        plat::send_input(keys);
        while (echoed < keys.size()) {
            plat::process_pending();
            sched_yield();
        }
    }
    plat::unhook(hook);
    plat::x11::stop_driver();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kText.size()));
}
BENCHMARK(BM_TypeThroughDriver)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XdotoolType(benchmark::State& state)
{
    if (!server().dpy) {
        state.SkipWithError("Xvfb cannot be started");
        return;
    }
    const std::string display_env = "DISPLAY=" + server().display;
    for (auto _ : state) {
        const char* argv[] = {"xdotool", "type", "--delay", "0", kText.c_str(), nullptr};
        char* envp[] = {const_cast<char*>(display_env.c_str()), nullptr};
        pid_t pid = -1;
        if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char**>(argv), envp) != 0) {
            state.SkipWithError("xdotool cannot be started");
            return;
        }
        ::waitpid(pid, nullptr, 0);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kText.size()));
}
BENCHMARK(BM_XdotoolType)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeyToHookAnswer(benchmark::State& state)
{
    if (!start_driver(state))
        return;
    Display* dpy = server().dpy;
    const KeyCode f9 = XKeysymToKeycode(dpy, XK_F9);
    std::atomic<int> answered{0};
    const plat::HookHandle hook = plat::set_keyboard_hook([&](int, plat::WParam, const plat::KeyboardEvent*) {
        ++answered;
        return plat::LResult{0};
    });
    for (auto _ : state) {
        answered = 0;
        XTestFakeKeyEvent(dpy, f9, True, CurrentTime);
        XTestFakeKeyEvent(dpy, f9, False, CurrentTime);
        XFlush(dpy);
        while (answered < 2) {
            plat::process_pending();
            sched_yield();
        }
    }
    plat::unhook(hook);
    plat::x11::stop_driver();
}
BENCHMARK(BM_KeyToHookAnswer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareRoundTrip(benchmark::State& state)
{
    if (!server().dpy) {
        state.SkipWithError("Xvfb cannot be started");
        return;
    }
    for (auto _ : state)
        XSync(server().dpy, False);
}
BENCHMARK(BM_BareRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
