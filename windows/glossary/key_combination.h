#pragma once
// Key combinations written as command text ({Ctrl Shift K}, {Alt Num1 Num2}, {F5}): the names of the keys by
// virtual key, and the combination that the keystroke recorder and the record dialog build while keys go down
// and up (which modifiers are held now, which were used, the names of the other keys in the order pressed).
#include <cstdint>
#include <string>
#include <vector>

namespace qx {

// The command language's name of a virtual key ("PageUp", "Num0", "F13", "A", "7"); empty for keys without one.
std::string Virtual_Key_Name(std::uint32_t vk);

// The character that the key types on the active keyboard layout when it is the only key down (no Shift, no
// Ctrl, no Alt), lower case for letters; 0 when it types none. A dead key answers its accent; asking never
// changes the layout's stored dead key.
char Key_Alone_Char(std::uint32_t vk, std::uint32_t scan);

// Longest text a finished combination gives (the size of the output buffer it is built in).
constexpr std::size_t kCombinationTextLimit = 16000;

class KeyCombination {
public:
    // A modifier key going down becomes held and used; answers false for any other key.
    bool modifier_down(std::uint32_t vk);
    // A modifier key going up is no longer held; answers false for any other key.
    bool modifier_up(std::uint32_t vk);

    bool ctrl_held() const { return ctrl_held_; }
    bool alt_held() const { return alt_held_; }
    bool win_held() const { return win_held_; }
    bool shift_held() const { return shift_held_; }
    bool any_held() const { return ctrl_held_ || alt_held_ || win_held_ || shift_held_; }

    void add_name(const std::string& name) { names_.push_back(name); }
    bool has_names() const { return !names_.empty(); }

    // "{" + the used modifiers in the order Ctrl, Alt, WinL, WinR, Shift + the names, space-separated + "}",
    // cut at kCombinationTextLimit.
    std::string text() const;
    void clear() { *this = KeyCombination(); }

private:
    bool ctrl_held_ = false, alt_held_ = false, win_held_ = false, shift_held_ = false;
    bool ctrl_used_ = false, alt_used_ = false, winl_used_ = false, winr_used_ = false, shift_used_ = false;
    std::vector<std::string> names_;
};

}  // namespace qx
