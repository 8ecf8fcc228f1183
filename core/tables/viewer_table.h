#pragma once
// `viewerTableT`: one glossary as a scrollable two-column list (short form; display form or expansion) inside the
// glossary viewer: first every word entry, then every phrase entry, in collection order. The table control holds
// only the rows the panel shows; the panel's own scroll bar and the moves below decide which entries fill them,
// so a glossary of any size costs no more rows than fit on the screen.
//
// Contract:
// - Absolute index of an entry: word entries 0 to words - 1, then phrase j at words + j. Visible row r shows the
//   entry at top index + r; rows past the last entry are blank. Visible rows stay within 1 and 100.
// - The panel is a child window of the owner made by the panel maker (the Qt one gives it a widget with a
//   15-pixel scroll bar); without one the panel is a plain window (tests). The panel's window procedure takes the
//   control's notifications and WM_VSCROLL from the scroll bar (low word the SB_ code, high word the position).
// - The table shows a glossary it does not own: the viewer holds the pool reference, and calls
//   `Set_Glossary(nullptr)` before it lets go of it.
// - Events are plain callbacks, called only when set. `OnHighlightPair` gets the entry of the highlighted row
//   (null for a blank row).
// - `Entry_Contains` turns rich text into plain text through the main window (0x8221, the program services'
//   main window); without a main window the text is searched as it stands.
// - Main thread only.
#include "core/glossary/glossary.h"
#include "core/tables/table.h"
#include "platform/window/window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Scroll-bar requests (WM_VSCROLL's low word).
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr plat::MessageId kWmVScroll = 0x0115;
constexpr plat::MessageId kWmCtlColorStatic = 0x0138;

// Search directions of `Search_Entries` and `viewerTableT::Search`.
constexpr int kSearchForward = -1;
constexpr int kSearchBackward = 0;
// What `Search_Entries` found.
constexpr int kFoundNothing = 0;
constexpr int kFoundInShort = 1;
constexpr int kFoundInDisplay = 2;
constexpr int kFoundInExpansion = 3;

constexpr int kViewerRowLimit = 100;
constexpr int kViewerStartRows = 15;
constexpr int kViewerScrollBarWidth = 15;
constexpr int kViewerScrollBarRoom = 19;  // the table leaves this much at the right for the scroll bar
constexpr int kVkApps = 93;               // the context-menu key

struct ViewerRow {
    char short_form[64];
    char text[512];
};
static_assert(sizeof(ViewerRow) == 576, "the viewer's row record is 576 bytes");

// Row colours by where an entry comes from.
constexpr ColorRecord kViewerPlain{0xFFFFFF, 0, 0x700000, 0xFFFFFF};
constexpr ColorRecord kViewerOtherFile{0xE8E8FF, 0, 0x700000, 0xFFFFFF};
constexpr ColorRecord kViewerAlternate{0xFFF0F0, 0, 0x700000, 0xFFFFFF};
constexpr ColorRecord kViewerSameShort{0xC08080, 0xFFFFFF, 0x700000, 0xFFFFFF};
// The brush the control's static parts are painted with.
constexpr plat::ColorRef kViewerStaticBrush = 0x700000;

struct ScrollBarState {
    int minimum = 0;
    int maximum = 200;
    int page = 0;
    int position = 0;
    bool operator==(const ScrollBarState&) const = default;
};

// What the viewer table asks of the widget that shows its panel.
class ViewerPanelView {
public:
    virtual ~ViewerPanelView() = default;
    virtual void scroll_bar_changed(const ScrollBarState& state) = 0;
    // The panel's place in its owner and the scroll bar's in the panel.
    virtual void place(const plat::Rect& panel, const plat::Rect& scroll_bar) = 0;
};

// Makes the panel window, a child of `owner` answered by `proc`; sets `view` when the panel has a widget.
using ViewerPanelMaker =
    std::function<plat::Hwnd(plat::Hwnd owner, plat::WindowProc proc, ViewerPanelView** view)>;
// nullptr goes back to plain panel windows.
void Set_Viewer_Panel_Maker(ViewerPanelMaker maker);

class viewerTableT {
public:
    explicit viewerTableT(plat::Hwnd owner);
    ~viewerTableT();
    viewerTableT(const viewerTableT&) = delete;
    viewerTableT& operator=(const viewerTableT&) = delete;

    plat::Hwnd Panel() const { return panel_; }
    Table& Control() { return table_; }
    const ScrollBarState& Scroll_Bar() const { return scroll_; }
    int Row_Height() const { return row_height_; }
    int Header_Height() const { return header_height_; }
    const glossaryT* Glossary() const { return glossary_; }
    int Total() const { return total_; }

    void Set_Glossary(glossaryT* glossary);
    void Set_Size(int width, int height);

    // Showing.
    void Show_From(int index);
    void Show_And_Select(int top, int index);
    void Go_First();
    void Go_Last();
    void Go_Words();
    void Go_Phrases();
    void Go_Index(int index);
    void Go_Phrase_Index(int phrase);
    // The first phrase whose short form is the text folded, or the place it would take.
    void Go_Phrase_Short(const std::string& text);
    void Show_Phrase_Pair(const pairT* entry);
    void Show_Word_Pair(const pairT* entry);

    // Moving.
    void Row_Up();
    void Row_Down();
    void Scroll_Up();
    void Scroll_Down();
    void Page_Up();
    void Page_Down();

    // Queries.
    const pairT* Pair_At_Row(int row) const;
    const pairT* Current_Pair() const;
    int Top_Index() const { return top_index_; }
    int Current_Index() const;
    int Visible_Rows() const { return visible_rows_; }
    // The entry at an absolute index, or null.
    const pairT* Pair_At_Index(int index) const;

    void Focus();
    void Reselect();
    void Clear_Visible_Rows();

    bool Search(const std::string& text, int direction, bool ignore_case, bool whole_word);
    // A scroll-bar request (the SB_ codes).
    void On_Scroll(int code, int position);

    std::function<void()> OnSetFocus;
    std::function<void()> OnKillFocus;
    std::function<void(const pairT*)> OnHighlightPair;
    std::function<void(const pairT*)> OnDoubleClickPair;
    std::function<void(const pairT*)> OnContextMenuPair;

private:
    plat::LResult panel_message(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam, plat::LParam lparam);
    plat::LResult control_message(plat::Hwnd hwnd, plat::MessageId message, plat::WParam wparam,
                                  plat::LParam lparam);
    void notification(std::uint16_t code);
    void after_show(int row);
    void fill_rows();
    void colour_rows();
    void set_row_colours(int row, const ColorRecord& colours);
    void set_scroll_range();
    void update_scroll_bar();
    void set_control_rows(int rows);
    void select_row(int row, int column);
    void move_pointer_to_row(int row);
    int last_top_index() const;
    int last_index() const { return total_ - 1; }

    plat::Hwnd panel_ = 0;
    ViewerPanelView* view_ = nullptr;
    Table table_;
    // The colours this table last gave each control row (which the control keeps by row position until told
    // otherwise): paging through entries of one colour then sends the control no colours at all.
    std::array<std::optional<ColorRecord>, kViewerRowLimit> row_colours_;
    plat::WindowProc control_proc_;
    int row_height_ = 18;
    int header_height_ = 0;
    int short_width_ = 0;  // pixels
    int visible_rows_ = kViewerStartRows;
    plat::LogFont font_;
    int font_points_ = 10;
    glossaryT* glossary_ = nullptr;
    int words_ = 0;
    int phrases_ = 0;
    int total_ = 0;
    int top_index_ = 0;
    ScrollBarState scroll_;
};

// Walks the entries from `start` (not examined itself) in the direction, wrapping round, and tests each entry's
// short form, display form and expansion in turn; the first hit gives its kind and `index`.
int Search_Entries(const glossaryT* glossary, const std::string& text, int direction, int& index, int start,
                   bool ignore_case, bool whole_word);
// Whether the pattern occurs in the text (rich text searched as its plain text), as a whole word when asked.
bool Entry_Contains(std::string_view text, const std::string& pattern, bool whole_word, bool ignore_case);
// Characters of the letter, digit and word classes except '_' and '-'.
bool Is_Word_Char(unsigned char c);

}  // namespace qx
