#pragma once
// Windows on panels: each wraps one window that the program moves between containers at run time (an advisory
// table, the editor, the advisory row or stack) together with its size rules. A station places up to three of
// them; `Attach` moves the window into a panel, `Fit` sizes it to that panel, `Size_Changed` keeps what the
// user chose by dragging.
//
// Contract:
// - Sizes are in pixels, or percent of the room left for percentage panes ("P"); `kNoMaximum` is no maximum.
// - `Attach` with no panel does nothing; a pane without a window only remembers its panel.
// - Main thread only.
#include "platform/window/window.h"
#include "windows/layouts/layouts.h"

namespace qx {

class expansionTableT;
class glossaryTableT;

class TWindowOnPanel {
public:
    virtual ~TWindowOnPanel() = default;

    char width_mode = 0;  // 'P' percent, 'A' absolute, 0 sized by its panel only
    int width = 0;
    char height_mode = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    int max_width = kNoMaximum;
    int max_height = kNoMaximum;

    virtual void Attach(plat::Hwnd panel);
    virtual void Fit() {}
    virtual void Size_Changed() {}

    plat::Hwnd window() const { return window_; }
    plat::Hwnd panel() const { return panel_; }

protected:
    plat::Hwnd window_ = 0;
    plat::Hwnd panel_ = 0;
};

// The word and phrase tables: the table window overhangs its panel so that its own borders and scroll areas
// fall outside, the text column fills the panel, and the rows shown are the active line count.
class TWordTableOnPanel : public TWindowOnPanel {
public:
    explicit TWordTableOnPanel(expansionTableT* table);
    int saved_percent = 0;
    void Fit() override;
    void Size_Changed() override;

protected:
    virtual int lines() const;
    virtual int short_units() const;
    expansionTableT* table_;
};

class TPhraseTableOnPanel : public TWordTableOnPanel {
public:
    using TWordTableOnPanel::TWordTableOnPanel;
    void Size_Changed() override {}

protected:
    int lines() const override;
    int short_units() const override;
};

// The glossary list: a scroll bar only when there are more active glossaries than lines.
class TGlossaryTableOnPanel : public TWindowOnPanel {
public:
    explicit TGlossaryTableOnPanel(glossaryTableT* table);
    void Fit() override;
    void Size_Changed() override;

private:
    glossaryTableT* table_;
};

// The editor form, the advisory row and the advisory stack fill their panel.
class TEditorOnPanel : public TWindowOnPanel {
public:
    explicit TEditorOnPanel(plat::Hwnd window) { window_ = window; }
    void Set_Window(plat::Hwnd window) { window_ = window; }
    void Fit() override;
};

class THorAdvOnPanel : public TEditorOnPanel {
public:
    using TEditorOnPanel::TEditorOnPanel;
    // The user dragged the row's height: it becomes a whole number of advisory lines.
    void Size_Changed() override;
};

class TVerAdvOnPanel : public TEditorOnPanel {
public:
    using TEditorOnPanel::TEditorOnPanel;
    void Size_Changed() override;
};

}  // namespace qx
