#pragma once
// The "How to Condense" question: three ways of condensing, one of them chosen with OK; closing the dialog
// condenses nothing. The plain part that callers and tests drive, and the routine that asks through the
// installed backend.
//
// Contract:
// - `CondenseSettings` holds the dialog's state: the checked button (0 "Sort By Short Codes", checked at start;
//   1 "Remove Duplicates"; 2 "Sort Phrases by Frequency"; -1 none), whether it ended with OK, and the text of
//   the hint label. While one exists the application's hint pauses are 1000 ms before a hint and 5000 ms of
//   showing it; the former pauses come back when it is destroyed. Every hint shown (`Show_Hint`) is also
//   written into the label.
// - `Ask_Condense_Mode(mode)` shows the dialog: true when it ended with OK, mode then being the checked button
//   (0 when none is checked); false (mode untouched) when it was closed otherwise.
// - The default backend is scripted: it records each question and answers from a queue (a mode: that button
//   checked and OK; nullopt, or nothing queued: closed). The Importer installs the Qt dialog
//   (importer/workshop/qt/).
#include "platform/dialogs/hint_pauses.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx::imp {

class CondenseSettings {
public:
    static constexpr const char* kCaption = "How to Condense";
    static constexpr const char* kGroupCaption = "Condense Options";
    static constexpr std::array<const char*, 3> kButtons = {"Sort By Short Codes", "Remove Duplicates",
                                                           "Sort Phrases by Frequency"};
    static constexpr const char* kOk = "OK";
    // The hint of the form, its hint panel and label, the group and the OK button.
    static constexpr const char* kFormHint = "Select how to condense the original glossary";
    static constexpr std::array<const char*, 3> kButtonHints = {
        "Sort Phrases alphabetically by short codes first",
        "Remove duplicates but keep the order of phrases \n\ras in the original glossary",
        "Sort Phrases by frequency as for a glossary\n\rcreated for compilation"};
    static constexpr int kHintPause = 1000;
    static constexpr int kHintHidePause = 5000;

    CondenseSettings();
    ~CondenseSettings();
    CondenseSettings(const CondenseSettings&) = delete;
    CondenseSettings& operator=(const CondenseSettings&) = delete;

    void Check(int button);
    int checked() const { return checked_; }
    // The mode the checked button stands for (0 when none is checked).
    int mode() const { return checked_ < 0 ? 0 : checked_; }

    void Show_Hint(const std::string& hint) { label_ = hint; }
    const std::string& label() const { return label_; }

    void Ok() { ok_ = true; }
    void Close() { ok_ = false; }
    bool ok() const { return ok_; }

private:
    plat::HintPauses former_pauses_;
    int checked_ = 0;
    std::string label_;
    bool ok_ = false;
};

using CondenseSettingsBackend = std::function<void(CondenseSettings&)>;
// An empty backend goes back to the scripted one.
void set_condense_settings_backend(CondenseSettingsBackend backend);

class ScriptedCondenseSettings {
public:
    void push_answer(std::optional<int> mode) { answers_.push_back(mode); }
    int asked() const { return asked_; }
    void reset();
    void answer(CondenseSettings& settings);

private:
    std::vector<std::optional<int>> answers_;
    int asked_ = 0;
};
ScriptedCondenseSettings& scripted_condense_settings();

bool Ask_Condense_Mode(int& mode);

}  // namespace qx::imp
