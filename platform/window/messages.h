#pragma once
// Window messages: the numbers, the message record and the word-packing helpers.
//
// Contract:
// - The numeric values are facts of the design (the programs, the outside-library stand-ins and other programs
//   agree on them); they are defined here once and nowhere else.
// - `Hwnd` is a 32-bit value: the design carries handles in 32-bit fields (shared memory, wParam of several
//   messages). 0 is "no window". Handles are never reused within a process.
// - wParam/lParam are pointer-sized so that a message can carry an address (a record passed "by address").
//   Helpers below pack and unpack the 16-bit words the design reads out of them.
#include <cstdint>

namespace plat {

using Hwnd = std::uint32_t;
using ThreadId = std::uint32_t;
using ProcessId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using MessageId = std::uint32_t;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// One queued message. `thread` is the receiving thread (set for thread messages, hwnd 0); `time` is the
// layer's clock in milliseconds when it was posted and `pt` the cursor position then.
struct Message {
    Hwnd hwnd = 0;
    MessageId message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
    std::uint32_t time = 0;
    Point pt{};
    ThreadId thread = 0;
};

constexpr std::uint16_t loword(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t hiword(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr WParam make_wparam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<WParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
constexpr LParam make_lparam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<LParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}

// Messages.
constexpr MessageId WM_NULL = 0x0000;
constexpr MessageId WM_CREATE = 0x0001;
constexpr MessageId WM_DESTROY = 0x0002;
constexpr MessageId WM_MOVE = 0x0003;
constexpr MessageId WM_SIZE = 0x0005;
constexpr MessageId WM_ACTIVATE = 0x0006;
constexpr MessageId WM_SETFOCUS = 0x0007;
constexpr MessageId WM_KILLFOCUS = 0x0008;
constexpr MessageId WM_SETREDRAW = 0x000B;
constexpr MessageId WM_SETTEXT = 0x000C;
constexpr MessageId WM_GETTEXT = 0x000D;
constexpr MessageId WM_PAINT = 0x000F;
constexpr MessageId WM_CLOSE = 0x0010;
constexpr MessageId WM_QUIT = 0x0012;
constexpr MessageId WM_SHOWWINDOW = 0x0018;
constexpr MessageId WM_WINDOWPOSCHANGING = 0x0046;
constexpr MessageId WM_NCHITTEST = 0x0084;
constexpr MessageId WM_COPYDATA = 0x004A;
constexpr MessageId WM_KEYDOWN = 0x0100;
constexpr MessageId WM_KEYUP = 0x0101;
constexpr MessageId WM_CHAR = 0x0102;
constexpr MessageId WM_DEADCHAR = 0x0103;
constexpr MessageId WM_SYSKEYDOWN = 0x0104;
constexpr MessageId WM_SYSKEYUP = 0x0105;
constexpr MessageId WM_SYSCHAR = 0x0106;
constexpr MessageId WM_COMMAND = 0x0111;
constexpr MessageId WM_SYSCOMMAND = 0x0112;
constexpr MessageId WM_TIMER = 0x0113;
constexpr MessageId WM_MOUSEMOVE = 0x0200;
constexpr MessageId WM_LBUTTONDOWN = 0x0201;
constexpr MessageId WM_LBUTTONUP = 0x0202;
constexpr MessageId WM_LBUTTONDBLCLK = 0x0203;
constexpr MessageId WM_RBUTTONDOWN = 0x0204;
constexpr MessageId WM_RBUTTONUP = 0x0205;
constexpr MessageId WM_RBUTTONDBLCLK = 0x0206;
constexpr MessageId WM_MBUTTONDOWN = 0x0207;
constexpr MessageId WM_MBUTTONUP = 0x0208;
constexpr MessageId WM_MOUSEWHEEL = 0x020A;
constexpr MessageId WM_SIZING = 0x0214;
constexpr MessageId WM_EXITSIZEMOVE = 0x0232;
constexpr MessageId WM_CUT = 0x0300;
constexpr MessageId WM_COPY = 0x0301;
constexpr MessageId WM_PASTE = 0x0302;
constexpr MessageId WM_CLEAR = 0x0303;
constexpr MessageId WM_UNDO = 0x0304;
constexpr MessageId WM_USER = 0x0400;
constexpr MessageId WM_APP = 0x8000;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// Window styles.
constexpr std::uint32_t WS_OVERLAPPED = 0x00000000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

// send_message_timeout flags.
constexpr std::uint32_t SMTO_NORMAL = 0x0000;
constexpr std::uint32_t SMTO_BLOCK = 0x0001;
constexpr std::uint32_t SMTO_ABORTIFHUNG = 0x0002;

// WM_SIZE kinds.
constexpr WParam SIZE_RESTORED = 0;
constexpr WParam SIZE_MINIMIZED = 1;
constexpr WParam SIZE_MAXIMIZED = 2;

// WM_NCHITTEST answers.
constexpr LResult HTCLIENT = 1;
constexpr LResult HTLEFT = 10;
constexpr LResult HTRIGHT = 11;
constexpr LResult HTTOP = 12;
constexpr LResult HTTOPLEFT = 13;
constexpr LResult HTTOPRIGHT = 14;
constexpr LResult HTBOTTOM = 15;
constexpr LResult HTBOTTOMLEFT = 16;
constexpr LResult HTBOTTOMRIGHT = 17;
constexpr LResult HTBORDER = 18;

// WM_SIZING edges (wParam); lParam points at the dragged Rect, which the handler may change.
constexpr int WMSZ_LEFT = 1;
constexpr int WMSZ_RIGHT = 2;
constexpr int WMSZ_TOP = 3;
constexpr int WMSZ_TOPLEFT = 4;
constexpr int WMSZ_TOPRIGHT = 5;
constexpr int WMSZ_BOTTOM = 6;
constexpr int WMSZ_BOTTOMLEFT = 7;
constexpr int WMSZ_BOTTOMRIGHT = 8;

// WM_SYSCOMMAND items (wParam; the low four bits are the system's own).
constexpr WParam SC_SIZE = 0xF000;
constexpr WParam SC_MOVE = 0xF010;
constexpr WParam SC_MINIMIZE = 0xF020;
constexpr WParam SC_MAXIMIZE = 0xF030;
constexpr WParam SC_CLOSE = 0xF060;
constexpr WParam SC_RESTORE = 0xF120;

// WM_WINDOWPOSCHANGING: lParam points at a WindowPos, whose flags the handler may change.
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;

struct WindowPos {
    Hwnd hwnd = 0;
    Hwnd insert_after = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t flags = 0;
};

}  // namespace plat
