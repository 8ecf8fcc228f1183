#pragma once
// The advisory tables and the routines the engine calls on the advisory lists.
//
// Three tables on the table control show what the engine could expand: the word list, the phrase list and the
// active glossaries. They are bordered children of one hidden top-level "Static" window, whose procedure is
// replaced by the advisory one: the pen-hook library posts it the clicks on the tables (0x8217 word, 0x8218
// phrase, 0x8219 glossary table; wParam 513 left or 517 right button, lParam the point in the table).
//
// Contract:
// - `advisory_tables()` is the one record of the tables; `advisory_lists()` answers the lists, null before
//   Create_Advisory_Lists and after Free_Advisory_Lists. `reset_advisory_tables()` frees both (tests).
// - Every routine does nothing for what does not exist yet: lists without tables are filled but not drawn;
//   highlight moves need both lists; choices without a table answer none.
// - The lists read the current glossary, the singles, pick-list and typo glossaries and the preferences at
//   each update, so a change of any of them shows at the next keystroke.
// - What a click asks of the rest of the program (popups, the viewer, giving the focus back, typing the marker)
//   goes through `engine_services()`; an entry left empty does nothing.
// - While the tables exist the glossary core fills the glossary table through `program_services().glossary_table`;
//   while the lists exist its glossary changes refresh them (`program_services().refresh_advisories`), so no
//   list keeps a candidate of a glossary that was closed or reloaded.
// - Main thread only.
#include "core/program_services.h"
#include "core/tables/table.h"
#include "engine/advisories/advisories.h"
#include "engine/advisories/advisory_view.h"
#include "engine/expansion/expansion_state.h"
#include "platform/input/hook_libraries.h"
#include "platform/window/window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qx {

struct pairT;

constexpr plat::MessageId kMsgWordTableClick = 0x8217;
constexpr plat::MessageId kMsgPhraseTableClick = 0x8218;
constexpr plat::MessageId kMsgGlossaryTableClick = 0x8219;
constexpr plat::WParam kClickLeftButton = 513;
constexpr plat::WParam kClickRightButton = 517;

constexpr int kGlossaryTableRows = 50;

// A word or phrase table: a table with the width of its row-number column (0 while the numbers are hidden).
class expansionTableT : public Table {
public:
    int row_number_width = 0;

    void Set_Up(const std::string& short_title, int short_width, int rows, bool numbers, const std::string& text_title,
                bool show_short);
    // At most 63 characters of the short form and 255 of the text.
    void Put_Row(int row, std::string_view short_form, std::string_view text);
    // Shows and sizes the row-number column with the number font, or hides it.
    void Apply_Numbers(bool on);
};

class glossaryTableT : public Table {
public:
    int row_number_width = 0;

    void Set_Up(const std::string& number_title, const std::string& title, int rows);
    // At most 7 characters of the number and 63 of the name (the file's name, the system's bytes).
    void Put_Row(int row, std::string_view number, std::string_view name);
};

// Drawing, highlight and choice run on a real table through this.
class AdvisoryTableOf : public AdvisoryTableTarget {
public:
    explicit AdvisoryTableOf(expansionTableT& table) : table_(table) {}
    void Put_Row(int row, std::string_view short_form, std::string_view text) override;
    int Last_Row() const override { return table_.last_row; }
    void Set_Last_Row(int row) override { table_.last_row = row; }
    int Highlighted_Row() const override { return table_.Highlighted_Row(); }
    void Highlight_Row(int row) override { table_.Highlight_Row(row); }
    void Clear_Highlight() override { table_.Clear_Highlight(); }

private:
    expansionTableT& table_;
};

// The glossary core's view of the glossary table.
class GlossaryTableOf : public GlossaryTableView {
public:
    explicit GlossaryTableOf(glossaryTableT& table) : table_(table) {}
    // The layout places the table's pane on its panel (the stations set `fit`).
    std::function<void()> fit;
    void fit_to_panel() override
    {
        if (fit)
            fit();
    }
    void set_last_row(int row) override { table_.last_row = row; }
    void set_row(int row, const std::string& label, const std::string& name) override
    {
        table_.Put_Row(row, label, name);
    }
    void set_highlight(int row) override { table_.Highlight_Row(row); }
    int top_row() const override { return table_.Top_Row(); }
    void set_top_row(int row) override { table_.Set_Top_Row(row); }

private:
    glossaryTableT& table_;
};

struct AdvisoryTables {
    plat::Hwnd window = 0;           // the hidden "Static" window that gets the clicks
    plat::WindowProc replaced;       // the procedure the advisory one hands other messages to
    std::unique_ptr<expansionTableT> words;
    std::unique_ptr<expansionTableT> phrases;
    std::unique_ptr<glossaryTableT> glossaries;
    std::unique_ptr<GlossaryTableOf> glossary_view;
};
AdvisoryTables& advisory_tables();

// Creates the hidden window, the three tables and installs the pen hook (when `penwatch` is given) in the
// order the hook library expects. Where the program has a screen, `engine_services().give_widget` gives the
// hidden window a widget first, so that the tables made in it get theirs (the stations move them into view).
void Create_Advisory_Tables(const plat::PenwatchApi* penwatch);
void Free_Advisory_Tables();

// The number of lines the word and phrase tables show (their last usable row is one less), as a layout sets it.
void Set_Advisory_Line_Count(int word_lines, int phrase_lines);

void Create_Advisory_Lists();
void Free_Advisory_Lists();
AdvisoryLists* advisory_lists();

// After each keystroke: brings both lists up to date for the engine's current word and typed text
// (engine/expansion/expansion_engine.h) and redraws both tables.
void Update_Advisories(const AdvisoryUpdate& update);
// A fresh fill from the current word.
void Refresh_Advisories();
// Both lists emptied and their rows blanked.
void Clear_Advisories();

// Lone Shift and lone Ctrl: the highlight of both tables moves one row (with wrap-round).
void Advisory_Highlight_Down();
void Advisory_Highlight_Up();

// The candidate on the highlighted row; kind 0 and no entry when there is none.
Candidate Word_List_Choice();
Candidate Phrase_List_Choice();

// The typo-correction glossary's phrase whose short form equals the folded word exactly, or null.
const pairT* Find_Typo_Correction(std::string_view folded_word);

// Re-applying one setting after the options dialog.
void Apply_Advisory_Fonts();
void Apply_Advisory_Row_Colors();
void Apply_Word_Numbers();
void Apply_Phrase_Numbers();
void Apply_Show_Word_Shorts();
void Set_Word_Short_Width();
void Set_Phrase_Short_Width();

void reset_advisory_tables();

}  // namespace qx
