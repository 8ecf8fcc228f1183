#include "windows/layouts/stations.h"

#include "core/glossary/active_glossaries.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/system_metrics.h"
#include "windows/layouts/layout_forms.h"
#include "windows/layouts/panels.h"
#include "windows/program/window_services.h"

#include <algorithm>
#include <cstdio>

namespace qx {
namespace {

constexpr plat::ColorRef kStationColour = 0xF0CAA6;  // sky blue

PanelLook look(PanelKind kind, const char* caption = "")
{
    PanelLook l;
    l.kind = kind;
    l.colour = kind == PanelKind::form ? 0xFFFFFF : kind == PanelKind::panel ? kStationColour : 0xC8D0D4;
    l.class_name = kind == PanelKind::form ? "TStationForm" : kind == PanelKind::panel ? "TPanel" : "TSplitter";
    l.caption = caption;
    return l;
}

plat::Point point_of(plat::LParam l)
{
    return plat::Point{static_cast<std::int16_t>(plat::loword(static_cast<std::uintptr_t>(l))),
                       static_cast<std::int16_t>(plat::hiword(static_cast<std::uintptr_t>(l)))};
}

TWindowOnPanel* pane_number(const std::array<TWindowOnPanel*, 5>& panes, int n)
{
    return n >= 1 && n <= 5 ? panes[static_cast<std::size_t>(n - 1)] : nullptr;
}

plat::Hwnd station_parent(plat::Hwnd owner, plat::Hwnd parent_panel) { return parent_panel ? parent_panel : owner; }

}  // namespace

// ---- splitter stations ----

TSplitterStation::TSplitterStation(bool columns, plat::Hwnd owner, plat::Hwnd parent_panel,
                                   std::array<TWindowOnPanel*, 5> panes)
    : columns_(columns), panes_(panes)
{
    const plat::Hwnd parent = station_parent(owner, parent_panel);
    const plat::Rect all = parent_panel ? plat::client_rect(parent_panel) : plat::Rect{};
    window_ = Create_Panel(parent, look(PanelKind::form), all, parent_panel != 0,
                           [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
                               if (m == plat::WM_SIZE) {
                                   realign();
                                   FormResize();
                               }
                               return 0;
                           });
    const char* captions[3] = {columns ? "left panel" : "", columns ? "middle panel" : "",
                               columns ? "right panel" : ""};
    for (int i = 0; i < 3; ++i) {
        panels_[static_cast<std::size_t>(i)] =
            Create_Panel(window_, look(PanelKind::panel, captions[i]), {}, true,
                         [this, i](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
                             if (m == plat::WM_SIZE)
                                 Panel_Resize(i);
                             return 0;
                         });
    }
    const PanelKind bar = columns ? PanelKind::splitter_columns : PanelKind::splitter_rows;
    for (int i = 0; i < 2; ++i) {
        splitters_[static_cast<std::size_t>(i)] =
            Create_Panel(window_, look(bar), {}, true,
                         [this, i](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam l) {
                             return splitter_message(i, m, l);
                         });
    }
    hidden_ = Create_Panel(window_, look(PanelKind::panel, "hidden panel"), {}, false);
    sizes_ = {columns ? 300 : 0, 0, columns ? 100 : 0};
    splitter_on_ = {true, true};
    panel_on_ = {true, true, true};
}

TSplitterStation::~TSplitterStation()
{
    if (plat::is_window(window_))
        plat::destroy_window(window_);
}

void TSplitterStation::set_limits(int along_min, int along_max, int across_min, int across_max)
{
    if (columns_) {
        min_width = along_min;
        max_width = along_max;
        min_height = across_min;
        max_height = across_max;
    }
    else {
        min_height = along_min;
        max_height = along_max;
        min_width = across_min;
        max_width = across_max;
    }
}

void TSplitterStation::AssignPanes(int first, int middle, int last)
{
    splitter_on_ = {true, true};
    chosen_ = {pane_number(panes_, first), pane_number(panes_, middle), pane_number(panes_, last)};
    TWindowOnPanel* t = chosen_[0];
    TWindowOnPanel* m = chosen_[1];
    TWindowOnPanel* b = chosen_[2];
    if (!t) {
        effective_ = {nullptr, nullptr, nullptr};
        set_limits(0, kNoMaximum, 0, kNoMaximum);
        return;
    }
    if (!m) {
        // A lone pane fills the station.
        effective_ = {nullptr, t, nullptr};
        set_limits(min_of(t), max_of(t), cross_min(t), cross_max(t));
        return;
    }
    effective_ = {t, m, b};
    int along_min = min_of(t) + kSplitterSize + min_of(m);
    int along_max = max_of(t) + kSplitterSize + max_of(m);
    int across_min = std::max(cross_min(t), cross_min(m));
    int across_max = std::min(cross_max(t), cross_max(m));
    if (b) {
        along_min += kSplitterSize + min_of(b);
        along_max += kSplitterSize + max_of(b);
        across_min = std::max(across_min, cross_min(b));
        across_max = std::min(across_max, cross_max(b));
    }
    set_limits(along_min, along_max, across_min, across_max);
}

void TSplitterStation::ShowPanes()
{
    panel_on_ = {effective_[0] != nullptr, effective_[1] != nullptr, effective_[2] != nullptr};
    splitter_on_ = {effective_[0] != nullptr, effective_[2] != nullptr};
    for (int i = 0; i < 3; ++i) {
        if (!panel_on_[static_cast<std::size_t>(i)] && i != 1)
            sizes_[static_cast<std::size_t>(i)] = 0;
        plat::show_window(panels_[static_cast<std::size_t>(i)],
                          panel_on_[static_cast<std::size_t>(i)] ? plat::SW_SHOWNA : plat::SW_HIDE);
    }
    for (int i = 0; i < 2; ++i)
        plat::show_window(splitters_[static_cast<std::size_t>(i)],
                          splitter_on_[static_cast<std::size_t>(i)] ? plat::SW_SHOWNA : plat::SW_HIDE);
    for (TWindowOnPanel* p : panes_)
        if (p)
            p->Attach(hidden_);
    for (int i = 0; i < 3; ++i)
        if (TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)])
            p->Attach(panels_[static_cast<std::size_t>(i)]);
    realign();
    FormResize();
    for (TWindowOnPanel* p : effective_)
        if (p)
            p->Fit();
    plat::show_window(window_, plat::SW_SHOWNA);
}

void TSplitterStation::Vacate()
{
    AssignPanes(0, 0, 0);
    ShowPanes();
    plat::show_window(window_, plat::SW_HIDE);
}

int TSplitterStation::station_size() const { return along(plat::client_rect(window_)); }

int TSplitterStation::panel_size(int i) const
{
    return panel_on_[static_cast<std::size_t>(i)] ? along(plat::window_rect(panels_[static_cast<std::size_t>(i)])) : 0;
}

int TSplitterStation::Room() const
{
    int room = station_size();
    const auto& e = effective_;
    if (e[0]) {
        if (mode(e[0]) == 'A')
            room -= size(e[0]);
        room -= kSplitterSize;
    }
    if (e[1] && mode(e[1]) == 'A')
        room -= size(e[1]);
    if (e[2]) {
        room -= kSplitterSize;
        if (mode(e[2]) == 'A')
            room -= size(e[2]);
    }
    return room;
}

// The size of the first (0) or last (2) panel for the pane it holds, in a station `station` long.
int TSplitterStation::fitted_size(int i, int station) const
{
    TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)];
    if (mode(p) == 'A')
        return size(p);
    const int splitters = splitters_in_use();
    int at_least = station - splitters;
    int at_most = station - splitters;
    for (int j = 0; j < 3; ++j) {
        const TWindowOnPanel* o = effective_[static_cast<std::size_t>(j)];
        if (j == i || !o)
            continue;
        at_least -= mode(o) == 'A' ? size(o) : max_of(o);
        at_most -= mode(o) == 'A' ? size(o) : min_of(o);
    }
    const int lower = std::max(at_least, min_of(p));
    const int upper = std::min(at_most, max_of(p));
    int s = size(p) * Room() / 100;
    s = std::max(s, lower);
    return std::min(s, upper);
}

void TSplitterStation::FormResize()
{
    const int station = station_size();
    const int minimum = columns_ ? min_width : min_height;
    if (station < minimum)
        return;
    // A pane of fixed size shrinks to make room for the others' minimum; it never grows here.
    const int splitters = splitters_in_use();
    for (int i = 0; i < 3; ++i) {
        TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)];
        if (!p || mode(p) != 'A')
            continue;
        int available = station - splitters;
        for (int j = 0; j < 3; ++j)
            if (j != i && effective_[static_cast<std::size_t>(j)])
                available -= min_of(effective_[static_cast<std::size_t>(j)]);
        size(p) = std::min(size(p), available);
    }
    for (int i : {0, 2})
        if (effective_[static_cast<std::size_t>(i)])
            sizes_[static_cast<std::size_t>(i)] = fitted_size(i, station);
    realign();
}

void TSplitterStation::realign()
{
    const plat::Rect all = plat::client_rect(window_);
    const int length = along(all);
    const int across = columns_ ? all.height() : all.width();
    auto place = [&](plat::Hwnd h, int from, int extent) {
        extent = std::max(extent, 0);
        Place_Window_At(h, columns_ ? plat::Rect{from, 0, from + extent, across}
                                    : plat::Rect{0, from, across, from + extent});
    };
    int start = 0;
    if (panel_on_[0]) {
        place(panels_[0], 0, sizes_[0]);
        start = sizes_[0];
    }
    if (splitter_on_[0]) {
        place(splitters_[0], start, kSplitterSize);
        start += kSplitterSize;
    }
    int end = length;
    if (panel_on_[2]) {
        place(panels_[2], length - sizes_[2], sizes_[2]);
        end = length - sizes_[2];
    }
    if (splitter_on_[1]) {
        place(splitters_[1], end - kSplitterSize, kSplitterSize);
        end -= kSplitterSize;
    }
    place(panels_[1], start, end - start);
    place(hidden_, 0, 0);
}

void TSplitterStation::Panel_Resize(int panel)
{
    if (TWindowOnPanel* p = effective_[static_cast<std::size_t>(panel)])
        p->Fit();
}

int TSplitterStation::Splitter_Can_Resize(int splitter, int wanted) const
{
    const int outer = splitter == 0 ? 0 : 2;
    const TWindowOnPanel* o = effective_[static_cast<std::size_t>(outer)];
    const TWindowOnPanel* m = effective_[1];
    if (!o || !m)
        return panel_size(outer);
    const int both = panel_size(outer) + panel_size(1);
    const int lowest = std::max(min_of(o), both - max_of(m));
    const int highest = std::min(max_of(o), both - min_of(m));
    return std::min(std::max(wanted, lowest), highest);
}

void TSplitterStation::Splitter_Moved(int splitter)
{
    for (int i = 0; i < 3; ++i) {
        TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)];
        if (p && mode(p) == 'A')
            size(p) = panel_size(i);
    }
    const int room = Room();
    for (int i = 0; i < 3; ++i) {
        TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)];
        // A collapsed station keeps the percents it had.
        if (p && mode(p) == 'P' && room > 0)
            size(p) = panel_size(i) * 100 / room;
    }
    TWindowOnPanel* outer = effective_[splitter == 0 ? 0u : 2u];
    TWindowOnPanel* middle = effective_[1];
    if (splitter == 0) {
        if (outer)
            outer->Size_Changed();
        if (middle)
            middle->Size_Changed();
    }
    else {
        if (middle)
            middle->Size_Changed();
        if (outer)
            outer->Size_Changed();
    }
}

plat::LResult TSplitterStation::splitter_message(int splitter, plat::MessageId message, plat::LParam lparam)
{
    const plat::Point p = point_of(lparam);
    const int at = columns_ ? p.x : p.y;
    const int outer = splitter == 0 ? 0 : 2;
    switch (message) {
    case plat::WM_LBUTTONDOWN:
        if (!effective_[static_cast<std::size_t>(outer)] || !effective_[1])
            return 0;
        drag_splitter_ = splitter;
        drag_from_ = at;
        drag_size_ = panel_size(outer);
        return 0;
    case plat::WM_MOUSEMOVE: {
        if (drag_splitter_ != splitter)
            return 0;
        const int wanted = splitter == 0 ? drag_size_ + (at - drag_from_) : drag_size_ - (at - drag_from_);
        const int allowed = Splitter_Can_Resize(splitter, wanted);
        if (allowed != sizes_[static_cast<std::size_t>(outer)]) {
            sizes_[static_cast<std::size_t>(outer)] = allowed;
            realign();
        }
        return 0;
    }
    case plat::WM_LBUTTONUP:
        if (drag_splitter_ != splitter)
            return 0;
        drag_splitter_ = -1;
        Splitter_Moved(splitter);
        return 0;
    default: return 0;
    }
}

// ---- the advisory stack ----

TVerStackForm::TVerStackForm(plat::Hwnd owner, plat::Hwnd parent_panel, std::array<TWindowOnPanel*, 5> panes)
    : panes_(panes)
{
    const plat::Rect all = parent_panel ? plat::client_rect(parent_panel) : plat::Rect{};
    window_ = Create_Panel(station_parent(owner, parent_panel), look(PanelKind::form), all, parent_panel != 0,
                           [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
                               if (m == plat::WM_SIZE)
                                   realign();
                               return 0;
                           });
    for (int i = 0; i < 3; ++i) {
        panels_[static_cast<std::size_t>(i)] =
            Create_Panel(window_, look(PanelKind::panel), {}, true,
                         [this, i](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
                             if (m == plat::WM_SIZE)
                                 Panel_Resize(i);
                             return 0;
                         });
    }
    hidden_ = Create_Panel(window_, look(PanelKind::panel, "hidden panel"), {}, false);
}

TVerStackForm::~TVerStackForm()
{
    if (plat::is_window(window_))
        plat::destroy_window(window_);
}

void TVerStackForm::AssignPanes(int top, int middle, int bottom)
{
    effective_ = {pane_number(panes_, top), pane_number(panes_, middle), pane_number(panes_, bottom)};
    if (!effective_[0]) {
        effective_ = {nullptr, nullptr, nullptr};
        min_width = 0;
        max_width = kNoMaximum;
        min_height = 0;
        max_height = kNoMaximum;
        return;
    }
    min_width = 0;
    max_width = kNoMaximum;
    min_height = 0;
    max_height = kNoMaximum;
    for (TWindowOnPanel* p : effective_) {
        if (!p)
            continue;
        min_width = std::max(min_width, p->min_width);
        max_width = std::min(max_width, p->max_width);
        min_height += p->height;
    }
}

void TVerStackForm::ShowPanes()
{
    for (TWindowOnPanel* p : panes_)
        if (p)
            p->Attach(hidden_);
    for (int i = 0; i < 3; ++i) {
        TWindowOnPanel* p = effective_[static_cast<std::size_t>(i)];
        if (!p)
            continue;
        p->Attach(panels_[static_cast<std::size_t>(i)]);
        heights_[static_cast<std::size_t>(i)] = p->height;
    }
    realign();
    for (TWindowOnPanel* p : effective_)
        if (p)
            p->Fit();
    plat::show_window(window_, plat::SW_SHOWNA);
}

void TVerStackForm::realign()
{
    const int width = plat::client_rect(window_).width();
    int top = 0;
    for (int i = 0; i < 3; ++i) {
        const int h = std::max(heights_[static_cast<std::size_t>(i)], 0);
        Place_Window_At(panels_[static_cast<std::size_t>(i)], plat::Rect{0, top, width, top + h});
        top += h;
    }
    Place_Window_At(hidden_, plat::Rect{});
}

void TVerStackForm::Panel_Resize(int panel)
{
    if (TWindowOnPanel* p = effective_[static_cast<std::size_t>(panel)])
        p->Fit();
}

// ---- the main window's stations ----

namespace {

std::unique_ptr<Stations>& holder()
{
    static std::unique_ptr<Stations> s;
    return s;
}

bool all_made(const Stations* s)
{
    return s && s->row && s->stack && s->maxi_side && s->mini_side && s->maxi_stacked && s->mini_stacked;
}

// The order's list numbers (1 phrase, 2 word, 3 glossary) without the hidden lists; 0 where none is left.
std::array<int, 3> slots(const ActiveLayout& a)
{
    static const int kOrders[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
    const int* order = kOrders[a.order >= 1 && a.order <= 6 ? a.order - 1 : 0];
    std::array<int, 3> out{};
    std::size_t n = 0;
    for (int i = 0; i < 3; ++i) {
        const int list = order[i];
        const bool shown = list == 1 ? a.phrases_visible : list == 2 ? a.words_visible : a.glossary_visible;
        if (shown)
            out[n++] = list;
    }
    return out;
}

// The station's natural size along its length: its panes' fixed sizes or minimums, and its splitters.
int natural_height(const TSplitterStation& station)
{
    int h = 0;
    int panes = 0;
    for (int i = 0; i < 3; ++i) {
        const TWindowOnPanel* p = station.effective(i);
        if (!p)
            continue;
        ++panes;
        h += p->height_mode == 'A' ? p->height : p->min_height;
    }
    if (station.effective(0))
        h += kSplitterSize;
    if (station.effective(2))
        h += kSplitterSize;
    (void)panes;
    return h;
}

void take_station_limits(int min_w, int max_w, int min_h, int max_h)
{
    LayoutMetrics& m = layout_state().metrics;
    m.station_min_width = min_w;
    m.station_max_width = max_w;
    m.station_min_height = min_h;
    m.station_max_height = max_h;
}

// The main window grows to what the arrangement needs; it is never made smaller here.
void grow_main_window(int layout, int width, int height)
{
    const plat::Hwnd main = engine_services().main_window;
    if (!plat::is_window(main))
        return;
    const plat::Rect r = plat::window_rect(main);
    const int w = std::max(r.width(), width);
    const int h = std::max(r.height(), height);
    if (w != r.width() || h != r.height())
        plat::set_window_pos(main, 0, 0, 0, w, h, plat::SWP_NOMOVE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE);
    (void)layout;
}

void arrange_horizontal(Stations& s, int layout, const ActiveLayout& a, const std::array<int, 3>& slot)
{
    const bool low = layout == kLowerLayout;
    (low ? s.mini_side : s.maxi_side)->Vacate();
    // The phrase and word lists share the row's percentage room.
    if (s.phrases->width != 100 && s.words->width != 100) {
        s.phrases->saved_percent = s.phrases->width;
        s.words->saved_percent = s.words->width;
    }
    if (a.phrases_visible && a.words_visible && (s.phrases->width == 100 || s.words->width == 100)) {
        s.phrases->width = s.phrases->saved_percent;
        s.words->width = s.words->saved_percent;
    }
    else if (a.phrases_visible && !a.words_visible) {
        s.phrases->width = 100;
    }
    else if (a.words_visible && !a.phrases_visible) {
        s.words->width = 100;
    }
    s.hor_adv->height = Lines_Height(a.horizontal_lines);
    for (TWindowOnPanel* p : {static_cast<TWindowOnPanel*>(s.phrases.get()), static_cast<TWindowOnPanel*>(s.words.get()),
                              static_cast<TWindowOnPanel*>(s.glossaries.get())}) {
        p->min_height = Lines_Height(1);
        p->max_height = Lines_Height(20);
    }
    s.row->AssignPanes(slot[0], slot[1], slot[2]);
    s.hor_adv->min_width = s.row->min_width;
    s.hor_adv->max_width = s.row->max_width;
    s.hor_adv->min_height = s.row->min_height;
    s.hor_adv->max_height = s.row->max_height;

    const bool none = slot[0] == 0;
    TVerStationForm& station = low ? *s.mini_stacked : *s.maxi_stacked;
    // Panes of the stacked stations: 1 the horizontal advisory pane, 2 the editor.
    if (low)
        station.AssignPanes(none ? 0 : 1, 0, 0);
    else if (none)
        station.AssignPanes(2, 0, 0);
    else if (a.alignment == 1)
        station.AssignPanes(1, 2, 0);
    else
        station.AssignPanes(2, 1, 0);
    take_station_limits(station.min_width, station.max_width, station.min_height, station.max_height);
    grow_main_window(layout, Layout_Width_For(layout, station.min_width),
                     Layout_Height_For(layout, natural_height(station)));
    station.ShowPanes();
    s.row->ShowPanes();
}

void arrange_vertical(Stations& s, int layout, const ActiveLayout& a, const std::array<int, 3>& slot)
{
    const bool low = layout == kLowerLayout;
    (low ? s.mini_stacked : s.maxi_stacked)->Vacate();
    s.phrases->height = Lines_Height(a.phrase_lines);
    s.words->height = Lines_Height(a.word_lines);
    s.glossaries->height = Lines_Height(a.glossary_lines);
    for (TWindowOnPanel* p : {static_cast<TWindowOnPanel*>(s.phrases.get()), static_cast<TWindowOnPanel*>(s.words.get()),
                              static_cast<TWindowOnPanel*>(s.glossaries.get())}) {
        p->min_height = Lines_Height(1);
        p->max_height = Lines_Height(20);
    }
    s.stack->AssignPanes(slot[0], slot[1], slot[2]);
    s.ver_adv->min_width = s.stack->min_width;
    s.ver_adv->max_width = s.stack->max_width;
    s.ver_adv->min_height = s.stack->min_height;
    s.ver_adv->max_height = s.stack->max_height;

    const bool none = slot[0] == 0;
    THorStationForm& station = low ? *s.mini_side : *s.maxi_side;
    // Panes of the side stations: 1 the vertical advisory pane, 2 the editor.
    if (low)
        station.AssignPanes(none ? 0 : 1, 0, 0);
    else if (none)
        station.AssignPanes(2, 0, 0);
    else if (a.alignment == 3)
        station.AssignPanes(1, 2, 0);
    else
        station.AssignPanes(2, 1, 0);
    take_station_limits(station.min_width, station.max_width, station.min_height, station.max_height);
    grow_main_window(layout, Layout_Width_For(layout, station.min_width),
                     Layout_Height_For(layout, station.min_height));
    station.ShowPanes();
    s.stack->ShowPanes();
}

}  // namespace

Stations* stations() { return holder().get(); }

void Create_Panes(plat::Hwnd owner)
{
    auto s = std::make_unique<Stations>();
    AdvisoryTables& t = advisory_tables();
    plat::Hwnd editor = Editor_Form_Window();
    if (!editor) {
        // Until an editor form is made, an empty white page stands in its place.
        PanelLook page;
        page.kind = PanelKind::form;
        page.class_name = "TQXEditorPlaceholder";
        s->editor_placeholder = Create_Panel(owner, page, {}, true);
        editor = s->editor_placeholder;
    }
    s->editor = std::make_unique<TEditorOnPanel>(editor);
    s->editor->width_mode = 'P';
    s->editor->width = 100;
    s->editor->height_mode = 'P';
    s->editor->height = 100;
    s->editor->min_width = kEditorMinWidth;
    s->editor->min_height = kEditorMinHeight;

    const int p = Read_Word_Percent();
    const ActiveLayout& a = Active_Layout();
    s->phrases = std::make_unique<TPhraseTableOnPanel>(t.phrases.get());
    s->phrases->width_mode = 'P';
    s->phrases->width = 100 - p;
    s->phrases->saved_percent = 100 - p;
    s->phrases->height_mode = 'A';
    s->phrases->height = Lines_Height(a.phrase_lines);
    s->phrases->min_width = 200;
    s->words = std::make_unique<TWordTableOnPanel>(t.words.get());
    s->words->width_mode = 'P';
    s->words->width = p;
    s->words->saved_percent = p;
    s->words->height_mode = 'A';
    s->words->height = Lines_Height(a.word_lines);
    s->words->min_width = kWordListMinWidth;
    s->glossaries = std::make_unique<TGlossaryTableOnPanel>(t.glossaries.get());
    s->glossaries->width_mode = 'A';
    s->glossaries->width = Read_Glossary_Width();
    s->glossaries->height_mode = 'A';
    s->glossaries->height = Lines_Height(a.glossary_lines);
    s->glossaries->min_width = plat::get_system_metrics(plat::SM_CXMINTRACK);
    for (TWindowOnPanel* pane : {static_cast<TWindowOnPanel*>(s->phrases.get()),
                                 static_cast<TWindowOnPanel*>(s->words.get()),
                                 static_cast<TWindowOnPanel*>(s->glossaries.get())}) {
        pane->min_height = Lines_Height(1);
        pane->max_height = Lines_Height(20);
    }

    const std::array<TWindowOnPanel*, 5> lists{s->phrases.get(), s->words.get(), s->glossaries.get(), nullptr,
                                               nullptr};
    s->row = std::make_unique<THorStationForm>(owner, 0, lists);
    s->hor_adv = std::make_unique<THorAdvOnPanel>(s->row->window());
    s->hor_adv->height_mode = 'A';
    s->hor_adv->height = Lines_Height(a.horizontal_lines);
    s->stack = std::make_unique<TVerStackForm>(owner, 0, lists);
    s->ver_adv = std::make_unique<TVerAdvOnPanel>(s->stack->window());
    s->ver_adv->width_mode = 'A';
    s->ver_adv->width = Read_Ver_Advisory_Width();
    holder() = std::move(s);
}

void Create_Stations(plat::Hwnd owner)
{
    Create_Panes(owner);
    Stations& s = *holder();
    // The glossary core fits the glossary table whenever it fills it.
    if (GlossaryTableOf* view = advisory_tables().glossary_view.get())
        view->fit = [] {
            if (Stations* st = stations())
                st->glossaries->Fit();
        };
    const plat::Hwnd maxi = Station_Panel(kFullScreenLayout);
    const plat::Hwnd mini = Station_Panel(kLowerLayout);
    s.maxi_side = std::make_unique<THorStationForm>(owner, maxi,
                                                    std::array<TWindowOnPanel*, 5>{s.ver_adv.get(), s.editor.get()});
    s.mini_side = std::make_unique<THorStationForm>(owner, mini, std::array<TWindowOnPanel*, 5>{s.ver_adv.get()});
    s.maxi_stacked = std::make_unique<TVerStationForm>(
        owner, maxi, std::array<TWindowOnPanel*, 5>{s.hor_adv.get(), s.editor.get()});
    s.mini_stacked = std::make_unique<TVerStationForm>(owner, mini, std::array<TWindowOnPanel*, 5>{s.hor_adv.get()});
    s.mini_side->Vacate();
    s.maxi_side->Vacate();
    s.mini_stacked->Vacate();
    s.maxi_stacked->Vacate();
}

void Free_Stations()
{
    std::unique_ptr<Stations> s = std::move(holder());
    if (!s)
        return;
    if (GlossaryTableOf* view = advisory_tables().glossary_view.get())
        view->fit = nullptr;
    // The tables and the editor outlive the stations: park them where nothing destroys them.
    const plat::Hwnd owner = engine_services().main_window;
    for (TWindowOnPanel* p : {static_cast<TWindowOnPanel*>(s->phrases.get()),
                              static_cast<TWindowOnPanel*>(s->words.get()),
                              static_cast<TWindowOnPanel*>(s->glossaries.get()),
                              static_cast<TWindowOnPanel*>(s->editor.get())}) {
        if (p && plat::is_window(p->window()) && p->window() != s->editor_placeholder) {
            const plat::Hwnd home = p == s->editor.get() ? owner : advisory_tables().window;
            if (plat::is_window(home))
                plat::set_parent(p->window(), home);
        }
    }
    s->row.reset();
    s->stack.reset();
    s->maxi_side.reset();
    s->mini_side.reset();
    s->maxi_stacked.reset();
    s->mini_stacked.reset();
    if (plat::is_window(s->editor_placeholder))
        plat::destroy_window(s->editor_placeholder);
}

void Arrange_Stations()
{
    Stations* s = stations();
    if (!all_made(s))
        return;
    const ActiveLayout a = Active_Layout();
    const int layout = Layout_Value();
    const std::array<int, 3> slot = slots(a);
    if (a.alignment == 3 || a.alignment == 4)
        arrange_vertical(*s, layout, a, slot);
    else
        arrange_horizontal(*s, layout, a, slot);
}

}  // namespace qx
