#pragma once
// Windows that other processes of the same user can reach: `find_window(class)` in another process finds
// them, and `send_message` / `post_message` there deliver to them.
//
// Contract:
// - `accept_remote_messages(hwnd)` opens a Unix-domain socket for the window, named after its class (case
//   ignored, as `find_window` ignores it) and the session's display (platform/ipc/session_scope.h: a program
//   on another display neither finds nor serves the window) in the user's runtime folder: $XDG_RUNTIME_DIR, else a folder
//   "/tmp/quillex-<uid>" made with mode 0700. The folder must belong to the user and be closed to others;
//   the socket gets mode 0600, and a connecting peer of another user (SO_PEERCRED) is refused unheard.
//   A socket left by a dead process is replaced; one that still answers belongs to a live window of the
//   class and makes the call fail.
// - Requests are served on the main thread: a small reader thread accepts them and hands a send to the
//   window's queue as a sent message (so `in_send_message()` is true in the handler, and every pump serves
//   it: `run_until_idle`, `process_pending`, modal loops and the Qt driver); the result goes back to the
//   sender when the handler returns. A post is queued like any posted message.
// - In the other process, `find_window(class)` (no title, no local window of the class) gives a handle of
//   the remote window; `send_message`, `send_message_timeout` and `post_message` on it reach the window
//   and `is_window` reports whether it still answers. A send waits for the result; a send to a window that
//   is gone gives 0, a post to it false.
// - A message whose parameters are addresses means nothing in another process, so the channel never carries
//   one: WM_CREATE, WM_SETTEXT, WM_GETTEXT, WM_WINDOWPOSCHANGING, WM_COPYDATA, WM_SIZING, and the window's own
//   `local_only` messages. Such a send answers 0 and such a post fails, and the window never sees them.
// - Destroying the window or `reset_window_system` closes its socket and removes the file.
#include "platform/window/messages.h"

#include <string>
#include <vector>
#include <string_view>
#include <sys/types.h>

namespace plat {

bool accept_remote_messages(Hwnd hwnd, std::vector<MessageId> local_only = {});
void stop_remote_messages(Hwnd hwnd);
// The window of the class that another process of this user opened to others (0: none), never a window of
// this process nor another program's window that a desktop driver lists under the same class.
Hwnd find_remote_window(std::string_view class_name);

// The user's runtime folder (created and checked as above); empty when it cannot be had safely.
std::string remote_runtime_folder();
// The socket path of a window class; empty when there is no safe runtime folder or the path is too long.
std::string remote_socket_path(std::string_view class_name);
// Whether the process at the other end of a connected Unix-domain socket runs as `uid`.
bool peer_has_uid(int fd, uid_t uid);

namespace detail {
// Hooks of the window layer (message_queue.cpp, window.cpp).
bool is_remote_handle(Hwnd hwnd);
Hwnd find_remote_window(std::string_view class_name);
bool remote_window_alive(Hwnd hwnd);
bool remote_post(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam);
// Waits `timeout_ms` (0: without limit); false when the window is gone or did not answer in time.
bool remote_send(Hwnd hwnd, MessageId message, WParam wparam, LParam lparam, std::uint32_t timeout_ms,
                 LResult& result);
void stop_all_remote_listeners();
}  // namespace detail

}  // namespace plat
