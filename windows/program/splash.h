#pragma once
// The splash window: shown while the main window is made at start-up and while all glossaries are reloaded;
// the glossary loading writes its status lines into it.
//
// Contract:
// - `Splash_Create(mode)` makes a new splash (its view from the installed factory), makes it the current one
//   and shows it. The mode (-1 at start-up, 0 for a reload) is only kept. A splash made while the lower layout
//   shows and "QX On Top" is on stays on top of other windows.
// - `Splash_Status(text)` (only while a splash exists) shows the text at once, then holds the caller for
//   500 ms after the first text of that splash and 50 ms after every later one (on the layer's clock, so a
//   test clock passes the holds without waiting), and counts the text.
// - `Splash_Close` hides the current splash; it stays the current one (and keeps taking status texts) until
//   the next `Splash_Create` or the end of the program, which frees every splash made.
// - Without a view factory the splash keeps its state but shows nothing (tools and tests).
// - Main thread only. `reset_splash()` frees every splash and forgets the factory (program end, tests).
#include "platform/text/screen_text.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

constexpr int kSplashStartup = -1;
constexpr int kSplashReload = 0;
constexpr const char* kSplashFirstStatus = "Starting Quillex Pro...";
constexpr int kSplashFirstHoldMs = 500;
constexpr int kSplashNextHoldMs = 50;
// Only the picture and the status line show: the standard panel's height plus the border.
constexpr int kSplashWidth = 340;
constexpr int kSplashHeight = 288;

// What a splash shows on screen.
class SplashView {
public:
    virtual ~SplashView() = default;
    virtual void set_stay_on_top(bool on_top) = 0;
    virtual void show() = 0;
    // Sets the status line (a glossary's name in it as it is written) and repaints at once.
    virtual void set_status(const plat::ScreenText& text) = 0;
    virtual void hide() = 0;
};
using SplashViewFactory = std::function<std::unique_ptr<SplashView>()>;

class TQXSplashForm {
public:
    TQXSplashForm(int mode, std::unique_ptr<SplashView> view);

    int mode() const { return mode_; }
    bool stay_on_top() const { return stay_on_top_; }
    bool visible() const { return visible_; }
    const plat::ScreenText& status() const { return status_; }
    int status_count() const { return status_count_; }

    void show_status(const plat::ScreenText& text);
    void clear_status();
    void close();

private:
    int mode_;
    std::unique_ptr<SplashView> view_;
    bool stay_on_top_ = false;
    bool visible_ = false;
    plat::ScreenText status_{kSplashFirstStatus};
    int status_count_ = 0;
};

void Set_Splash_View_Factory(SplashViewFactory factory);

void Splash_Create(int mode);
void Splash_Status(const plat::ScreenText& text);
void Splash_Status(const std::string& text);
void Splash_Clear_Status();
void Splash_Close();
// The current splash, or null.
TQXSplashForm* Splash_Form();
// Every splash made since the last reset, in order.
int Splash_Count();

void reset_splash();

}  // namespace qx
