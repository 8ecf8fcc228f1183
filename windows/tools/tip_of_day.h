#pragma once
// "Tip du Jour": one tip per showing from the tips file beside the programs (tdj.ini, [Tips] "tip1", "tip2",
// ..., each a fragment of rich text), shown under a fixed heading, with the number of the next tip kept in the
// main settings file ([Elements] "Last Tip") and a check box for showing the window at start-up ("Tips du
// Jour").
//
// Contract:
// - Showing a tip reads [Tips] "tip" + "Last Tip" (at most 4000 characters; missing or empty gives the default
//   tip), builds heading + tip + " }" for the rich edit, and advances "Last Tip": to 1 after a tip whose text
//   begins with "This" in any case (the last tip begins "This is the last tip."), else by one; a value outside
//   1 to 200 becomes 1. "Last Tip" is written at every tip shown.
// - A right click on Next goes back: to 1 with Shift, else two down when above 2, so the tip before the one
//   shown comes next.
// - The check box writes "Tips du Jour" at once.
// - The window is a plain object that a runner shows modally (windows/qt/tip_view.h); the view loads `rtf()`
//   through the platform's RTF reader whenever `on_tip` tells it. Without a runner nothing is shown and no
//   tip is taken.
// - Main thread only.
#include "platform/window/messages.h"

#include <cstddef>
#include <functional>
#include <string>

namespace qx {

constexpr const char* kTipsFileName = "tdj.ini";
constexpr const char* kTipsSection = "Tips";
constexpr std::size_t kTipLimit = 4000;
constexpr int kLastTipNumber = 200;
constexpr unsigned kStrNextTipHint = 2490;
// Shown for a tip the tips file lacks; true in either layout.
constexpr const char* kDefaultTip = "Help > Contents (F1 in the full-screen window) opens the on-line help.";
constexpr const char* kTipHeading =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\froman\\fprq2 Times New "
    "Roman;}{\\f2\\froman\\fprq3 Arial;}}{\\colortbl\\red0\\green0\\blue0;\\red120\\green0\\blue0;\\red0\\green0"
    "\\blue128;}\\pard\\plain\\f1\\fs44\\cf1 \\b Did you know that...\\par \\plain\\f0\\fs16 "
    "______________________________________________\\par \\plain\\f0\\fs22 \\par ";

// Program_Folder + "/tdj.ini".
std::string Tips_File();

class TTip_Form {
public:
    explicit TTip_Form(plat::Hwnd owner) : owner_(owner) {}

    void FormCreate();  // long hint pauses
    void FormShow();    // the check box from the settings, then a tip
    void FormClose();   // the hint pauses back

    void Next_button_Click();
    // A mouse button pressed on Next: the right one goes back (see the contract).
    void Next_buttonMouseDown(bool right_button, bool shift);
    void ShowTips_CheckBox_Click(bool checked);
    // F1: help context 2060.
    void Form_F1_KeyDown(int vk);

    plat::Hwnd owner() const { return owner_; }
    // The number shown in the label, the tip's own text, and what the rich edit loads.
    int shown_number() const { return shown_number_; }
    const std::string& tip_text() const { return tip_text_; }
    const std::string& rtf() const { return rtf_; }
    bool show_tips() const { return show_tips_; }

    std::function<void()> on_tip;

private:
    void Show_Tip();

    plat::Hwnd owner_;
    int shown_number_ = 0;
    std::string tip_text_;
    std::string rtf_;
    bool show_tips_ = false;
};

using TipRunner = std::function<void(TTip_Form& form)>;
void Set_Tip_Runner(TipRunner runner);

// The window, owned by the main window, modal (also the start-up showing).
void Show_Tip_Of_Day();
// The Help command: the window, then the focus back; -1.
int Cmd_Tip_Of_Day();

}  // namespace qx
