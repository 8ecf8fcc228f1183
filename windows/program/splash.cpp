/*
 * Keeps every splash made since the last reset in one function-local state, with the newest as the
 * current one that the free `Splash_*` functions forward to. Each forwarder does nothing while no
 * splash exists. A `TQXSplashForm` keeps its own state and mirrors it into a view from the
 * installed factory, if there is one. Without a view it still records and counts statuses and
 * holds the caller.
 */
#include "windows/program/splash.h"

#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/window/clock.h"

#include <vector>

namespace qx {

namespace {

struct SplashState {
    SplashViewFactory factory;
    // Hidden splashes stay allocated until the program ends; only the newest one takes status texts.
    std::vector<std::unique_ptr<TQXSplashForm>> made;
    TQXSplashForm* current = nullptr;
};

SplashState& splash_state()
{
    static SplashState state;
    return state;
}

}  // namespace

TQXSplashForm::TQXSplashForm(int mode, std::unique_ptr<SplashView> view) : mode_(mode), view_(std::move(view))
{
    // At start-up no layout has been chosen yet, so only a later splash can be on top.
    stay_on_top_ = current_layout() == kLowerLayout && preferences().qx_on_top;
    if (view_) {
        view_->set_stay_on_top(stay_on_top_);
        // The status starts as `kSplashFirstStatus`, so the view shows that line before any
        // `Splash_Status` call.
        view_->set_status(status_);
        view_->show();
    }
    visible_ = true;
}

void TQXSplashForm::show_status(const plat::ScreenText& text)
{
    status_ = text;
    if (view_)
        view_->set_status(text);
    // The hold is on the layer's clock: 500 ms after the first text and 50 ms after each later
    // one, e.g. three texts hold 600 ms in all.
    plat::sleep_ms(status_count_ == 0 ? kSplashFirstHoldMs : kSplashNextHoldMs);
    ++status_count_;
}

void TQXSplashForm::clear_status()
{
    status_ = plat::ScreenText();
    if (view_)
        view_->set_status(status_);
}

void TQXSplashForm::close()
{
    if (view_)
        view_->hide();
    visible_ = false;
}

void Set_Splash_View_Factory(SplashViewFactory factory) { splash_state().factory = std::move(factory); }

void Splash_Create(int mode)
{
    auto& s = splash_state();
    // Earlier splashes stay in `made`; only `current` moves to the new one.
    s.made.push_back(std::make_unique<TQXSplashForm>(mode, s.factory ? s.factory() : nullptr));
    s.current = s.made.back().get();
}

void Splash_Status(const plat::ScreenText& text)
{
    if (auto* splash = splash_state().current)
        splash->show_status(text);
}

void Splash_Status(const std::string& text) { Splash_Status(plat::ScreenText(text)); }

void Splash_Clear_Status()
{
    if (auto* splash = splash_state().current)
        splash->clear_status();
}

void Splash_Close()
{
    if (auto* splash = splash_state().current)
        splash->close();
}

TQXSplashForm* Splash_Form() { return splash_state().current; }
int Splash_Count() { return static_cast<int>(splash_state().made.size()); }

void reset_splash()
{
    auto& s = splash_state();
    // `current` is cleared before the splashes are freed, so it never points at a freed splash.
    s.current = nullptr;
    s.made.clear();
    s.factory = nullptr;
}

}  // namespace qx
