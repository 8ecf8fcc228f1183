#pragma once
// The About box: what this program is, which build it is, and the configuration it runs with.
//
// Contract:
// - `Build_Date_Text()` is the text the build embeds (the CMake cache value QX_BUILD_DATE); when the build
//   embeds none it is the day about_box.cpp was compiled, as yyyy-mm-dd.
// - The configuration is the user's QXCONFIG value (the system's bytes of a file or folder name), empty when
//   there is none.
// - The box is shown modally by a runner (windows/qt/about_view.h); without one `Cmd_About` only gives the
//   focus back.
#include "platform/window/messages.h"

#include <functional>
#include <string>

namespace qx {

struct AboutTexts {
    std::string caption = "About Quillex";
    std::string title;
    std::string version;
    std::string release;
    std::string build_date;
    std::string configuration;
    std::string identification;  // the text below, paragraphs separated by an empty line
};

std::string Build_Date_Text();
// The texts as the box's creation fills them.
AboutTexts About_Box_Texts();

using AboutRunner = std::function<void(const AboutTexts& texts, plat::Hwnd owner)>;
void Set_About_Runner(AboutRunner runner);

// The Help command: the box, then the focus back; -1.
int Cmd_About();

}  // namespace qx
