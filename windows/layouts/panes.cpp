/*
 * Fits the advisory tables, the editor and the advisory panels into their station panels. When a
 * panel is resized, the chosen size is stored back into the layout settings. Word and phrase
 * tables share one Fit that takes its row count and short-column units from virtual lines() and
 * short_units(). A horizontal advisory resize turns the panel height into whole lines, then
 * re-arranges the stations.
 */
#include "windows/layouts/panes.h"

#include "core/glossary/active_glossaries.h"
#include "core/preferences.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/context_changed.h"
#include "platform/window/gdi.h"
#include "windows/layouts/panels.h"
#include "windows/layouts/stations.h"

namespace qx {
namespace {

// Tables placed with overhanging() are this many pixels wider and taller than their panel, so
// their right and bottom edges fall outside the panel and are clipped.
constexpr int kOverhang = 1000;

bool horizontal_alignment()
{
    const int a = Active_Layout().alignment;
    // Alignments 3 and 4 are left and right, as the full-screen tool bar sends them; every other
    // value counts as horizontal.
    return a != 3 && a != 4;
}

// Converts pixels to horizontal dialog units (pixels times 4 over the unit width). For example,
// with a unit width of 8, 200 pixels gives 100.
int dialog_units(int pixels) { return plat::mul_div(pixels, 4, layout_state().metrics.dialog_unit_x); }

plat::Rect overhanging(const plat::Rect& panel)
{
    return plat::Rect{0, 0, panel.width() + kOverhang, panel.height() + kOverhang};
}

}  // namespace

void TWindowOnPanel::Attach(plat::Hwnd panel)
{
    // A null panel is ignored. A window that does not exist yet is not reparented, but the panel
    // is still recorded for Fit.
    if (!panel)
        return;
    panel_ = panel;
    if (plat::is_window(window_))
        plat::set_parent(window_, panel);
}

// ---- word and phrase tables ----

TWordTableOnPanel::TWordTableOnPanel(expansionTableT* table) : table_(table)
{
    window_ = table ? table->handle : 0;
}

int TWordTableOnPanel::lines() const
{
    const ActiveLayout& a = Active_Layout();
    // In a horizontal row all tables share one line count; side by side, each kind has its own.
    return horizontal_alignment() ? a.horizontal_lines : a.word_lines;
}

int TWordTableOnPanel::short_units() const
{
    // Hidden word shorts take no units, so column 1 gets the whole width.
    return preferences().show_word_shorts ? preferences().word_units : 0;
}

int TPhraseTableOnPanel::lines() const
{
    const ActiveLayout& a = Active_Layout();
    return horizontal_alignment() ? a.horizontal_lines : a.phrase_lines;
}

int TPhraseTableOnPanel::short_units() const { return preferences().phrase_units; }

void TWordTableOnPanel::Fit()
{
    if (!table_ || !plat::is_window(panel_))
        return;
    const plat::Rect p = plat::client_rect(panel_);
    Place_Window_At(table_->handle, overhanging(p));
    table_->Set_Column_Width(1, dialog_units(p.width()) - short_units());
    // The last usable row is zero-based and kept within the table. For example, 3 lines give row
    // 2, and 0 lines still leave row 0.
    table_->last_usable_row = std::clamp(lines(), 1, kAdvisoryRows) - 1;
    table_->Set_Top_Row(0);
}

void TWordTableOnPanel::Size_Changed()
{
    // The width is stored only in a horizontal row, and a width of 100 is not saved.
    if (horizontal_alignment() && width != 100)
        Write_Word_Percent(width);
}

// ---- glossary table ----

TGlossaryTableOnPanel::TGlossaryTableOnPanel(glossaryTableT* table) : table_(table)
{
    window_ = table ? table->handle : 0;
}

void TGlossaryTableOnPanel::Fit()
{
    if (!table_ || !plat::is_window(panel_))
        return;
    const ActiveLayout& a = Active_Layout();
    const int lines = horizontal_alignment() ? a.horizontal_lines : a.glossary_lines;
    const plat::Rect p = plat::client_rect(panel_);
    // With more active glossaries than lines, for example 5 against 3, the scroll bar is shown.
    // The table then fits the panel exactly and column 1 is narrowed by the scroll bar's width.
    if (Active_Glossary_Count() > lines) {
        table_->Show_Vertical_Scroll_Bar();
        Place_Window_At(table_->handle, p);
        table_->Set_Column_Width(1, dialog_units(p.width() - layout_state().metrics.vscroll));
    }
    else {
        table_->Hide_Vertical_Scroll_Bar();
        Place_Window_At(table_->handle, overhanging(p));
        table_->Set_Column_Width(1, dialog_units(p.width()));
    }
}

void TGlossaryTableOnPanel::Size_Changed()
{
    if (horizontal_alignment())
        Write_Glossary_Width(width);
}

// ---- windows that fill their panel ----

void TEditorOnPanel::Fit()
{
    if (!plat::is_window(window_))
        return;
    const plat::Hwnd parent = plat::window_parent(window_);
    // The editor fills whatever window is its parent at the time, so it follows any reparenting.
    if (parent)
        Place_Window_At(window_, plat::client_rect(parent));
}

void THorAdvOnPanel::Size_Changed()
{
    const plat::Hwnd parent = plat::window_parent(window_);
    // The line count is stored before the stations are arranged, so the arrangement uses the new
    // count.
    Set_Hor_Lines(Height_To_Lines(plat::client_rect(parent).height()));
    Arrange_Stations();
    Refresh_Glossary_Views();
}

// Unlike the horizontal tables, this saves the width whatever the alignment.
void TVerAdvOnPanel::Size_Changed() { Write_Ver_Advisory_Width(width); }

}  // namespace qx
