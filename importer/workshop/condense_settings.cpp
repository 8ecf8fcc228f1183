/*
 * Holds the condense dialog's state and asks for a mode through a replaceable backend: the
 * installed function, or, when none is set, the scripted answerer that takes its answers from a
 * queue. Constructing CondenseSettings saves and replaces the application's hint pauses, and the
 * destructor restores them.
 */
#include "importer/workshop/condense_settings.h"

namespace qx::imp {

namespace {

CondenseSettingsBackend& backend()
{
    static CondenseSettingsBackend b;
    return b;
}

}  // namespace

CondenseSettings::CondenseSettings() : former_pauses_(plat::hint_pauses()), label_(kFormHint)
{
    plat::set_hint_pauses({kHintPause, kHintHidePause});
}

CondenseSettings::~CondenseSettings()
{
    plat::set_hint_pauses(former_pauses_);
}

void CondenseSettings::Check(int button)
{
    // An out-of-range button leaves none checked (-1), which mode() reads as 0.
    checked_ = button >= 0 && button < static_cast<int>(kButtons.size()) ? button : -1;
}

void set_condense_settings_backend(CondenseSettingsBackend b)
{
    backend() = std::move(b);
}

void ScriptedCondenseSettings::reset()
{
    answers_.clear();
    asked_ = 0;
}

void ScriptedCondenseSettings::answer(CondenseSettings& settings)
{
    ++asked_;
    std::optional<int> mode;
    if (!answers_.empty()) {
        mode = answers_.front();
        answers_.erase(answers_.begin());
    }
    if (!mode) {
        settings.Close();
        return;
    }
    settings.Check(*mode);
    settings.Ok();
}

ScriptedCondenseSettings& scripted_condense_settings()
{
    static ScriptedCondenseSettings s;
    return s;
}

bool Ask_Condense_Mode(int& mode)
{
    CondenseSettings settings;
    if (backend())
        backend()(settings);
    else
        scripted_condense_settings().answer(settings);
    if (!settings.ok())
        return false;
    mode = settings.mode();
    return true;
}

}  // namespace qx::imp
