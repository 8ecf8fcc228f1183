#pragma once
// Messages that units below the windows send to the main window and that the main window answers.
#include "platform/window/messages.h"

namespace qx {

// Turns rich text into plain text in the main window's hidden rich edit (sent; the answer is ready on return).
// wParam: const std::string* rtf, lParam: std::string* plain text.
constexpr plat::MessageId kMsgRichTextToPlain = 0x8221;

}  // namespace qx
