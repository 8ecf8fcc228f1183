#pragma once
// What the preparation of one expansion leaves for the rest of the keystroke: the text to send and its kind,
// the length of the short form to erase, the switches for automatic spaces and capitals, and the record that
// tells the advisory lists how to refresh. The expansion engine owns one of these per keystroke, resets it at
// the start of every character and hands it to the preparation routines to fill.
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

class glossaryT;

enum ExpansionKind : int {
    kPlainExpansion = 1,
    kCommandExpansion = 2,  // the long form began with "{command}"
    kRichExpansion = 3,     // the long form began with "{\rtf"
};

// How the advisory lists refresh after the keystroke.
enum UpdateKind : int {
    kUpdateTyped = 1,
    kUpdatePickList = 2,   // show the choices of a pick list
    kUpdateWordStem = 3,   // the expansion is the start of a longer word
    kUpdateBackspace = 4,
};

enum PickKind : int { kNoPick = 0, kPickList = 1, kQuickPick = 2 };

// A PickList or QuickPick tag met while preparing, for the advisory lists to fill the phrase list from.
struct PickRecord {
    int parameter = kNoPick;  // PickKind
    std::string text;         // the tag's argument
    // The text the tag was read from (a view into the stored long form, which outlives the choices) and
    // where the tag stands in it; quick-pick lines are looked for from there on.
    std::string_view source;
    size_t position = 0;
    glossaryT* glossary = nullptr;  // the glossary of that long form
    bool resume = false;            // the rest after the tag waits on the resume stack for the choice
};

// The record that preparation fills and the advisory lists read.
struct AdvisoryUpdate {
    int kind = kUpdateTyped;  // UpdateKind
    bool fresh = false;  // a fill from scratch rather than a refine (set by the refresh, not by a keystroke)
    PickRecord pick;
};

struct ExpansionState {
    ExpansionKind kind = kPlainExpansion;
    std::string text;           // the prepared text; grows as far as replacements take it
    int short_form_length = 0;  // characters of the current word that the expansion replaces
    bool no_spacing = false;
    bool no_capitalization = false;
    AdvisoryUpdate update;

    void reset() { *this = ExpansionState{}; }
};

}  // namespace qx
