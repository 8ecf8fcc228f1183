#pragma once
// A fresh desktop for each test: no windows, no hooks, the US layout, a manual clock and an empty clipboard.
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/keyboard_layout.h"
#include "platform/window/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_desktop();
        plat::set_keyboard_layout(plat::LayoutId::us);
        plat::set_clipboard_snapshot({});
    }
    void TearDown() override
    {
        plat::reset_desktop();
        plat::set_keyboard_layout(plat::LayoutId::us);
    }
    static void pump() { plat::run_until_idle(); }

    plat::ManualClock clock_;
};

// A window of the program itself that keeps every message it gets (and, through `on_message`, can act).
struct RecordingWindow {
    explicit RecordingWindow(const std::string& class_name = "Quillex", plat::Hwnd parent = 0, plat::Rect rect = {})
    {
        plat::WindowSpec spec;
        spec.class_name = class_name;
        spec.parent = parent;
        spec.rect = rect;
        spec.style = plat::WS_VISIBLE | (parent ? plat::WS_CHILD : 0);
        hwnd = plat::create_window(spec, [this](plat::Hwnd h, plat::MessageId m, plat::WParam w, plat::LParam l) {
            if (m >= plat::WM_USER || m == plat::WM_KEYDOWN || m == plat::WM_KEYUP || m == plat::WM_LBUTTONDOWN ||
                m == plat::WM_RBUTTONDOWN) {
                got.push_back(plat::Message{h, m, w, l});
                // A copy: a handler that sends to this window again grows `got` under its feet.
                const plat::Message message = got.back();
                if (on_message)
                    on_message(message);
            }
            return plat::LResult{0};
        });
    }
    std::vector<plat::Message> with(plat::MessageId message) const
    {
        std::vector<plat::Message> out;
        for (const auto& m : got)
            if (m.message == message)
                out.push_back(m);
        return out;
    }

    plat::Hwnd hwnd = 0;
    std::vector<plat::Message> got;
    std::function<void(const plat::Message&)> on_message;
};

// One injected key event, marked as the program's own unless told otherwise.
inline plat::Input key(int vk, bool up, std::uintptr_t extra = plat::kOwnInputExtraInfo)
{
    plat::Input in;
    in.ki.vk = static_cast<std::uint16_t>(vk);
    in.ki.flags = up ? plat::KEYEVENTF_KEYUP : 0;
    in.ki.extra_info = extra;
    return in;
}
