#pragma once
// Stations: borderless forms with three panels into which up to three windows on panels are placed, and the
// small layout engine that sizes the panels from the panes' rules. Two kinds have 3-pixel splitters between
// their panels (`TVerStationForm` stacks top, middle and bottom; `THorStationForm` places left, middle and
// right); the advisory stack (`TVerStackForm`) stacks its panels without splitters. Every station has an
// invisible "hidden panel" on which the panes nobody shows are parked.
//
// The main window has six: the advisory row and the advisory stack (the three lists side by side or one above
// the other), and in the mini and maxi windows' station panels a side and a stacked station for each layout.
// `Arrange_Stations` builds whichever of the four arrangements (two layouts times two orientations) is current.
//
// Contract:
// - Panels, splitters and stations are windows of the layer (panels.h); their widgets follow them. A station
//   runs `FormResize` whenever its window is resized, and a panel fits its pane whenever it is resized.
// - A splitter is dragged through its window's mouse messages (button down, moves, button up; the point in
//   the station's coordinates); the panes take the new sizes when the button is released.
// - Main thread only. `stations()` is null before `Create_Stations` and after `Free_Stations`.
#include "platform/window/window.h"
#include "windows/layouts/panes.h"

#include <array>
#include <memory>

namespace qx {

constexpr int kSplitterSize = 3;

// The two splitter stations; `columns` places the panels side by side.
class TSplitterStation {
public:
    // With a parent panel the station becomes its child and fills it; without one it is a hidden child of the
    // owner until a pane attaches it somewhere.
    TSplitterStation(bool columns, plat::Hwnd owner, plat::Hwnd parent_panel,
                     std::array<TWindowOnPanel*, 5> panes);
    virtual ~TSplitterStation();
    TSplitterStation(const TSplitterStation&) = delete;
    TSplitterStation& operator=(const TSplitterStation&) = delete;

    // Pane numbers 1 to 5, 0 for none: top, middle and bottom (left, middle and right).
    void AssignPanes(int first, int middle, int last);
    void ShowPanes();
    void Vacate();

    // Handlers.
    void FormResize();
    void Panel_Resize(int panel);  // 0 first, 1 middle, 2 last
    // The size the first (0) or the last (1) panel may take when its splitter is dragged to `wanted`.
    int Splitter_Can_Resize(int splitter, int wanted) const;
    void Splitter_Moved(int splitter);

    plat::Hwnd window() const { return window_; }
    plat::Hwnd panel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
    plat::Hwnd splitter(int i) const { return splitters_[static_cast<std::size_t>(i)]; }
    plat::Hwnd hidden_panel() const { return hidden_; }
    TWindowOnPanel* effective(int i) const { return effective_[static_cast<std::size_t>(i)]; }
    // The room for percentage panes.
    int Room() const;

    int min_width = 0;
    int max_width = kNoMaximum;
    int min_height = 0;
    int max_height = kNoMaximum;

private:
    int along(const plat::Rect& r) const { return columns_ ? r.width() : r.height(); }
    int station_size() const;
    int panel_size(int i) const;
    // The splitters beside the chosen panes (the ones ShowPanes will show).
    int splitters_in_use() const { return (effective_[0] ? kSplitterSize : 0) + (effective_[2] ? kSplitterSize : 0); }
    char mode(const TWindowOnPanel* p) const { return columns_ ? p->width_mode : p->height_mode; }
    int& size(TWindowOnPanel* p) const { return columns_ ? p->width : p->height; }
    int size(const TWindowOnPanel* p) const { return columns_ ? p->width : p->height; }
    int min_of(const TWindowOnPanel* p) const { return columns_ ? p->min_width : p->min_height; }
    int max_of(const TWindowOnPanel* p) const { return columns_ ? p->max_width : p->max_height; }
    int cross_min(const TWindowOnPanel* p) const { return columns_ ? p->min_height : p->min_width; }
    int cross_max(const TWindowOnPanel* p) const { return columns_ ? p->max_height : p->max_width; }
    void set_limits(int along_min, int along_max, int cross_min, int cross_max);
    int fitted_size(int i, int station) const;
    void realign();
    plat::LResult splitter_message(int splitter, plat::MessageId message, plat::LParam lparam);

    bool columns_;
    plat::Hwnd window_ = 0;
    std::array<plat::Hwnd, 3> panels_{};
    std::array<plat::Hwnd, 2> splitters_{};
    plat::Hwnd hidden_ = 0;
    std::array<TWindowOnPanel*, 5> panes_{};
    std::array<TWindowOnPanel*, 3> chosen_{};
    std::array<TWindowOnPanel*, 3> effective_{};
    std::array<int, 3> sizes_{};  // the first and last panels' sizes along the station
    std::array<bool, 3> panel_on_{};
    std::array<bool, 2> splitter_on_{};
    // A drag in progress: the splitter, where it began and the size its panel had then.
    int drag_splitter_ = -1;
    int drag_from_ = 0;
    int drag_size_ = 0;
};

class TVerStationForm : public TSplitterStation {
public:
    TVerStationForm(plat::Hwnd owner, plat::Hwnd parent_panel, std::array<TWindowOnPanel*, 5> panes)
        : TSplitterStation(false, owner, parent_panel, panes)
    {
    }
};

class THorStationForm : public TSplitterStation {
public:
    THorStationForm(plat::Hwnd owner, plat::Hwnd parent_panel, std::array<TWindowOnPanel*, 5> panes)
        : TSplitterStation(true, owner, parent_panel, panes)
    {
    }
};

// The advisory stack: panels one above the other, each as high as its pane.
class TVerStackForm {
public:
    TVerStackForm(plat::Hwnd owner, plat::Hwnd parent_panel, std::array<TWindowOnPanel*, 5> panes);
    ~TVerStackForm();
    TVerStackForm(const TVerStackForm&) = delete;
    TVerStackForm& operator=(const TVerStackForm&) = delete;

    void AssignPanes(int top, int middle, int bottom);
    void ShowPanes();
    void Panel_Resize(int panel);

    plat::Hwnd window() const { return window_; }
    plat::Hwnd panel(int i) const { return panels_[static_cast<std::size_t>(i)]; }
    plat::Hwnd hidden_panel() const { return hidden_; }
    TWindowOnPanel* effective(int i) const { return effective_[static_cast<std::size_t>(i)]; }

    int min_width = 0;
    int max_width = kNoMaximum;
    int min_height = 0;
    int max_height = kNoMaximum;

private:
    void realign();

    plat::Hwnd window_ = 0;
    std::array<plat::Hwnd, 3> panels_{};
    plat::Hwnd hidden_ = 0;
    std::array<TWindowOnPanel*, 5> panes_{};
    std::array<TWindowOnPanel*, 3> effective_{};
    std::array<int, 3> heights_{};
};

// The panes and stations of the main window.
struct Stations {
    std::unique_ptr<TEditorOnPanel> editor;
    std::unique_ptr<TPhraseTableOnPanel> phrases;
    std::unique_ptr<TWordTableOnPanel> words;
    std::unique_ptr<TGlossaryTableOnPanel> glossaries;
    std::unique_ptr<THorStationForm> row;  // the advisory row
    std::unique_ptr<TVerStackForm> stack;  // the advisory stack
    std::unique_ptr<THorAdvOnPanel> hor_adv;
    std::unique_ptr<TVerAdvOnPanel> ver_adv;
    std::unique_ptr<THorStationForm> maxi_side;
    std::unique_ptr<THorStationForm> mini_side;
    std::unique_ptr<TVerStationForm> maxi_stacked;
    std::unique_ptr<TVerStationForm> mini_stacked;
    plat::Hwnd editor_placeholder = 0;  // stands for the editor while no editor form is made
};

Stations* stations();

void Create_Panes(plat::Hwnd owner);
void Create_Stations(plat::Hwnd owner);
void Free_Stations();
void Arrange_Stations();

}  // namespace qx
