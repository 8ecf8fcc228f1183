#pragma once
// "How to Handle Residual Duplicates": what the words-to-phrases pass does with two words that get the same short
// form: nothing, number suffixes or letter suffixes. The plain part that callers and tests drive, and the routine
// that asks through the installed backend.
//
// Contract:
// - `ResidualsChoice` holds the dialog's state: the checked button (0 "do nothing", checked at start; 1 "add
//   numbers 1 2 3..."; 2 "add letters a b c...") and whether it ended with OK.
// - `Ask_Residuals_Mode(mode)`: true when the dialog ended with OK, mode being the checked button; otherwise false
//   and mode 0.
// - The dialog is shown through `window_runner<ResidualsChoice>()` (window_runner.h); the Importer installs the
//   Qt dialog (importer/workshop/qt/residuals_dialog.h).
#include "importer/workshop/window_runner.h"

#include <array>

namespace qx::imp {

class ResidualsChoice {
public:
    static constexpr const char* kCaption = "How to Handle Residual Duplicates";
    static constexpr const char* kLabel = "For residual duplicates:";
    static constexpr std::array<const char*, 3> kButtons = {"do nothing", "add numbers 1 2 3...",
                                                           "add letters a b c..."};
    static constexpr std::array<const char*, 3> kHints = {
        "Leave remaining duplicates unchanged.", "Add number suffixes to distinguish\nremaining duplicates.",
        "Add letter suffixes to distinguish\nremaining duplicates."};
    static constexpr const char* kOk = "&OK";

    void Check(int button) { checked_ = button >= 0 && button < 3 ? button : 0; }
    int checked() const { return checked_; }
    void Ok() { ok_ = true; }
    void Close() { ok_ = false; }
    bool ok() const { return ok_; }

private:
    int checked_ = 0;
    bool ok_ = false;
};

bool Ask_Residuals_Mode(int& mode);

}  // namespace qx::imp
