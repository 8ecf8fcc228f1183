#pragma once
// The glossary viewer: the one window in which a whole glossary is browsed and maintained. The viewer table lists
// the word entries, then the phrase entries; the preview pane shows the highlighted entry as the user gets it;
// the include list names the glossary's files. It searches entries, jumps to a two-letter phrase group, keeps a
// back-and-forward list of the glossaries browsed, and starts the entry editor, the move dialog and the include
// editor on the shown glossary.
//
// Contract:
// - `TViewGlossaryForm` is the window as a plain object: its state, texts and rules. The window that shows it
//   (windows/glossary/qt/glossary_viewer_view.h) gives it an owner window for the table, fills `preview` with the
//   preview pane's operations, and follows `on_changed` (caption, status panels, include list, texts of the
//   edits) and `on_focus`. Tests drive it with a plain owner window and a preview of their own.
// - Every glossary of the browse list holds one reference of the open-glossary pool until the viewer is
//   destroyed. A file the pool cannot give is not entered: the pool has said why, and the viewer keeps what it
//   showed.
// - Entry actions end with the table focused. Glossaries acquired for one action (the entry's file, a transfer's
//   target) are released before the action ends.
// - The pair clipboard is program-wide and outlives the viewer (`Viewer_Pair_Clipboard`).
// - Messages go through the string table with the caption "Glossary Viewer"; the modal flag is set while one
//   is up. Main thread only.
#include "core/collections/glossary_entry.h"
#include "core/tables/viewer_table.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class glossaryT;

constexpr unsigned kStrViewerCaption = 248;
constexpr unsigned kStrNoSearchString = 251;
constexpr unsigned kStrSearchNotFound = 252;
constexpr int kHelpViewerGeneral = 2010;
constexpr int kHelpViewerPickList = 2465;
constexpr int kHelpViewerSingles = 2690;
constexpr int kHelpViewerShorts = 2660;
constexpr int kHelpViewerTypo = 2880;

constexpr int kViewerClientWidth = 704;
constexpr int kViewerClientHeight = 364;
constexpr int kViewerDefaultWidth = 720;
constexpr int kViewerDefaultHeight = 400;
constexpr int kViewerPreviewMinHeight = 30;
constexpr int kStatusPanelWidths[5] = {100, 100, 100, 100, 200};
constexpr const char* kViewerPreviewKey = "Viewer Preview Visible";

// What the viewer asks of its preview pane; an empty operation does nothing (answers false or 0).
struct ViewerPreview {
    std::function<void(const pairT& pair)> show_pair;
    std::function<void()> clear;
    std::function<bool(const std::string& text, bool forward, bool whole_words, bool ignore_case)> search;
    std::function<int()> selection_start;
    std::function<int()> selection_length;
    std::function<void(int start, int length)> set_selection;
};

enum class ViewerFocus { table, search_edit, group_edit };

struct BrowseItem {
    std::string path;
    glossaryT* glossary = nullptr;
};

// A transfer-history item of the table's context menu.
struct TransferItem {
    plat::ScreenText caption;
    std::string path;
};

class TViewGlossaryForm {
public:
    // The creation steps: search options, search history, the table on `owner`, the preview flag. No glossary
    // is shown yet.
    explicit TViewGlossaryForm(plat::Hwnd owner);
    // Releases every glossary of the browse list.
    ~TViewGlossaryForm();
    TViewGlossaryForm(const TViewGlossaryForm&) = delete;
    TViewGlossaryForm& operator=(const TViewGlossaryForm&) = delete;

    viewerTableT& table() { return *table_; }
    plat::Hwnd owner() const { return owner_; }
    ViewerPreview preview;
    std::function<void()> on_changed;
    std::function<void(ViewerFocus focus)> on_focus;

    // --- What the window shows.
    plat::ScreenText caption;
    std::array<plat::ScreenText, 5> status;
    std::vector<std::string> include_paths;
    int include_highlight = -1;
    // The status panels' widths on the screen: the fixed ones, or more where a text needs it. A click on the
    // status bar is told apart by them.
    std::array<int, 5> status_widths{kStatusPanelWidths[0], kStatusPanelWidths[1], kStatusPanelWidths[2],
                                     kStatusPanelWidths[3], kStatusPanelWidths[4]};
    // The position of the glossary's own file in `include_paths`; -1 when the table does not colour its rows by
    // their file (a singles glossary, a pick list): every file then looks like the own one.
    int include_own = -1;
    std::string search_text;  // the window writes it as the user types
    std::string group_text;
    bool preview_visible() const { return preview_visible_; }
    bool forward = true;
    bool whole_words = false;
    bool ignore_case = true;
    // The pair actions (Cut, Copy, Paste) work only while the table has the focus.
    bool pair_actions_enabled() const { return pair_actions_enabled_; }

    glossaryT* glossary() const { return glossary_; }
    const std::vector<BrowseItem>& browse_list() const { return browse_; }
    int browse_index() const { return browse_index_; }
    int help_topic() const;

    // --- Showing.
    // Shows the glossary file with that kind (a path already browsed comes back from the list, moved to its end).
    // False when the pool could not give it; the viewer then shows what it showed.
    bool SetGlossary(const std::string& path, int kind);
    void Show_Glossary(glossaryT* glossary);
    void Show_Word(glossaryT* glossary, const pairT* entry);
    void Show_Phrase(glossaryT* glossary, const pairT* entry);
    void Show_At_Text(glossaryT* glossary, const char* position, const pairT* item);
    void Redisplay();
    // The attach step: include list, table and status panels afresh.
    void Attach();

    // --- Commands.
    void Open_File();  // choose a glossary file and show it
    void Search();     // with the present options
    void Search_With(bool forward_, bool whole_words_, bool ignore_case_);
    void Search_Next();
    void Search_Previous();
    void Group();
    void Browse_Back();
    void Browse_Forward();
    void Open_An_Include();
    void Show_Words();
    void Show_Phrases();
    void Toggle_Preview();
    // A click on the status bar at x (the last mouse press).
    void Status_Click(int x);

    // --- The table's events.
    void Highlight(const pairT* pair);
    void Table_Focus(bool gained);

    // --- Entry actions.
    void Add() { AddEntry(0, std::string()); }
    // source 0 empty, 1 the pair clipboard, 2 the message API's text, 3 the clipboard.
    void AddEntry(int source, const std::string& data);
    void Paste_Pair();
    void Copy_Pair();
    void Cut_Pair();
    void Delete();
    void Edit();
    void Transfer(const std::string& target);
    void Transfer_To_Glossary();  // "To glossary...": choose the target, then Transfer
    void Move();
    void Includes();
    // The context menu: Paste enabled, Transfer enabled, and the transfer-history items for the current entry.
    bool Paste_Enabled() const;
    bool Transfer_Enabled() const;
    std::vector<TransferItem> Transfer_Items() const;

    // The result of a dialog: 0 nothing, 1 words changed, 2 phrases changed.
    void Reposition(int result);
    void Refresh_In_Place(int result);
    void Move_Refresh();

private:
    void attach_only();
    void update_status();
    void changed();
    void focus(ViewerFocus where);
    int box(unsigned text_id, unsigned icon) const;
    void locate(const pairT& entry, const std::string& file_path);
    std::string entry_file() const;

    plat::Hwnd owner_;
    std::unique_ptr<viewerTableT> table_;
    glossaryT* glossary_ = nullptr;
    std::vector<BrowseItem> browse_;
    int browse_index_ = -1;
    bool preview_visible_ = true;
    bool pair_actions_enabled_ = false;
    std::string last_previewed_;
    bool previewed_any_ = false;
    bool attaching_ = false;
};

// The program-wide pair clipboard: made by the first Copy, kept for the whole run.
std::optional<pairT>& Viewer_Pair_Clipboard();
// The caption text for a glossary path: the file name without folder and extension, a first letter a to z upper
// case, as it is written.
plat::ScreenText Viewer_Name_Of(const std::string& path);

}  // namespace qx
