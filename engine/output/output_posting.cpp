// Posting a text to the client as window messages, for applications that take no synthetic keystrokes.
#include "engine/output/output_engine.h"

#include "platform/input/keyboard_layout.h"

namespace qx {

namespace {

constexpr plat::LParam kRepeatOne = 1;
constexpr plat::LParam kRepeatPreviousDown = 0x40000001;
constexpr plat::LParam kKeyUpBits = 0xC0000001;

struct PostKey {
    int vk;
    int scan;
    ClientPref method;
    ClientPref command_id;  // for method 4 (Tab and Return only)
};

constexpr PostKey kBackspaceKey{8, 0x0E, ClientPref::PostBackspaceMethod, ClientPref::PostBackspaceMethod};
constexpr PostKey kTabKey{9, 0x0F, ClientPref::PostTabMethod, ClientPref::TabCommandId};
constexpr PostKey kReturnKey{13, 0x1C, ClientPref::PostReturnMethod, ClientPref::ReturnCommandId};

plat::LParam down_lparam(int scan) { return static_cast<plat::LParam>(scan) * 65536 + kRepeatOne; }
plat::LParam up_lparam(int scan) { return static_cast<plat::LParam>(scan) * 65536 + kKeyUpBits; }

class Poster {
public:
    Poster(plat::Hwnd top, plat::Hwnd focus) : top_(top), focus_(focus) {}

    void add(plat::MessageId message, plat::WParam wparam, plat::LParam lparam, bool to_top = false)
    {
        out.push_back(PostedMessage{to_top ? top_ : focus_, message, wparam, lparam});
    }

    // One press of Backspace, Tab or Return; for method 4 Backspace the whole run of `count` at once.
    void key(const PostKey& k, int count)
    {
        const auto vk = static_cast<plat::WParam>(k.vk);
        const int method = Output_Client_Value(k.method);
        if (method == 4) {
            if (k.vk == kBackspaceKey.vk) {
                // A held key: the first press, then repeats. Each key-down erases a character, so the run has
                // `count` of them in all; one more would erase the character the user typed before the short form.
                add(plat::WM_KEYDOWN, vk, kRepeatOne);
                for (int i = 1; i < count; ++i)
                    add(plat::WM_KEYDOWN, vk, kRepeatPreviousDown);
                add(plat::WM_KEYUP, vk, kRepeatOne);
            } else {
                for (int i = 0; i < count; ++i)
                    add(plat::WM_COMMAND, static_cast<plat::WParam>(Output_Client_Value(k.command_id)), 0, true);
            }
            return;
        }
        for (int i = 0; i < count; ++i) {
            switch (method) {
            case 2:
                add(plat::WM_KEYDOWN, vk, kRepeatOne);
                break;
            case 3:
                add(plat::WM_KEYDOWN, vk, kRepeatOne);
                add(plat::WM_CHAR, vk, kRepeatOne);
                add(plat::WM_KEYUP, vk, kRepeatOne);
                break;
            case 5:
                add(plat::WM_KEYDOWN, vk, down_lparam(k.scan));
                add(plat::WM_KEYUP, vk, up_lparam(k.scan));
                break;
            default:
                add(plat::WM_CHAR, vk, kRepeatOne);
            }
        }
    }

    void character(unsigned char c)
    {
        if (Output_Client_Value(ClientPref::PostOtherCharacterMethod) == 2) {
            const int vk = plat::vk_key_scan(c) & 0xFF;
            const int scan = static_cast<int>(plat::map_virtual_key(static_cast<std::uint32_t>(vk), plat::kMapVkToVsc));
            add(plat::WM_KEYDOWN, static_cast<plat::WParam>(vk), down_lparam(scan));
            add(plat::WM_KEYUP, static_cast<plat::WParam>(vk), up_lparam(scan));
            return;
        }
        add(plat::WM_CHAR, c, kRepeatOne);
    }

    std::vector<PostedMessage> out;

private:
    plat::Hwnd top_;
    plat::Hwnd focus_;
};

}  // namespace

std::vector<PostedMessage> Post_Text_Messages(int backspaces, const std::string& text, plat::Hwnd top,
                                              plat::Hwnd focus)
{
    Poster poster(top, focus);
    if (backspaces > 0)
        poster.key(kBackspaceKey, backspaces);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\t')
            poster.key(kTabKey, 1);
        else if (c == '\r' || c == 0xB6)
            poster.key(kReturnKey, 1);
        else
            poster.character(c);
    }
    return std::move(poster.out);
}

}  // namespace qx
