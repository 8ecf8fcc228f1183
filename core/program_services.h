#pragma once
// What the glossary core asks of the parts of the program that are built above it: the advisory lists and
// their glossary table, the combo boxes of the mini and maxi windows, the splash window, the layout and the
// client context of the engine. The core never includes those parts; the program fills this record when it
// creates them, and every entry left empty does nothing (a core test or a tool without windows runs as is).
//
// Contract:
// - `program_services()` is the one record; `reset_program_services()` empties it (tests).
// - Every caller checks a function or pointer before use; an empty one means "that part is not there".
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx {

// The glossary table of the advisory lists: one row per active glossary, 50 rows.
class GlossaryTableView {
public:
    virtual ~GlossaryTableView() = default;
    // Fits the table's pane to its panel.
    virtual void fit_to_panel() = 0;
    virtual void set_last_row(int row) = 0;
    // Label and name of a row; empty texts clear it.
    virtual void set_row(int row, const std::string& label, const std::string& name) = 0;
    // -1 clears the highlight.
    virtual void set_highlight(int row) = 0;
    virtual int top_row() const = 0;
    virtual void set_top_row(int row) = 0;
};

// The glossary combo box of the mini window (lower layout) or the maxi window (full-screen layout).
class GlossaryComboView {
public:
    virtual ~GlossaryComboView() = default;
    // Shows or hides the combo (and, in the mini window, the control beside it).
    virtual void set_visible(bool visible) = 0;
    virtual bool has_window() const = 0;
    // -1: nothing selected.
    virtual void set_items(const std::vector<std::string>& items, int selected) = 0;
};

// The layout value: the lower (docked) layout, or full screen (also before the main window is first shown).
constexpr int kLowerLayout = -1;
constexpr int kFullScreenLayout = 0;

struct ProgramServices {
    plat::Hwnd main_window = 0;  // owner of the core's boxes
    std::function<int()> layout;
    GlossaryTableView* glossary_table = nullptr;
    // The combo of the window the layout shows; null when that window does not exist.
    std::function<GlossaryComboView*()> glossary_combo;
    std::function<void()> refresh_advisories;
    // The splash window: open with a status, change the status (a glossary's name in it as it is written), close.
    std::function<void(const std::string&)> open_splash;
    std::function<void(const plat::ScreenText&)> splash_status;
    std::function<void()> close_splash;
    // Records a glossary path as the glossary of the current client.
    std::function<void(const std::string&)> set_client_glossary;
    // The program's timing trace: mark the start of a timed step, then log the time it took.
    std::function<void(int slot)> mark_time;
    std::function<void(int slot)> log_elapsed_time;
};

ProgramServices& program_services();
void reset_program_services();

// The layout value, full screen when the program has not told it.
int current_layout();

}  // namespace qx
