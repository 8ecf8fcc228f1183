#pragma once
// The expansion engine: every character that the key dispatcher lets through for a linked client arrives here.
// The engine keeps its own copy of what the user typed before the caret and of the word being typed, decides
// per character whether the client's text must change beyond the typed key (an expansion, an automatic
// capital, automatic spaces added or taken back), builds the replacement with the number of characters to
// erase first, hands it to the output engine and asks the advisory lists to refresh. When it sends something
// itself the typed key is swallowed.
//
// Contract:
// - `expansion_engine()` is the one record; `reset_expansion_engine()` starts a fresh one (tests).
// - The typed text holds at most kTypedTextLimit characters (the newest); the current word at most
//   kTypedTextLimit, with one folded character per typed character. Emptying the typed text empties the word.
// - The advisory lists read the record through the accessors below; nothing else writes it.
// - Every text the engine builds is a growable string: no expansion, however long, overflows anything.
// - Main thread only; the engine is not called while an output runs (the dispatcher holds the keys back).
#include "engine/expansion/expansion_state.h"

#include <string>
#include <string_view>

namespace qx {

constexpr size_t kTypedTextLimit = 16000;

// What one keystroke decided, beside the prepared expansion.
struct KeystrokeResult {
    int spaces_removed = 0;  // automatic spaces of the previous keystroke taken back
    int spaces_added = 0;    // automatic spaces after the character or the expansion
    bool capital = false;    // the letter became a capital
    unsigned char character = 0;  // the character as it goes out (the capital when one was made)
    bool expansion_found = false;
    bool keep_trigger = false;  // the character is typed after the expansion
    int erase = 0;              // characters to erase in the client before `text`
    std::string text;           // what goes out: plain or command text, or the RTF of a rich expansion
    // Rich text: the CR typed after it became the RTF's closing \par, which a rich edit's plain text hides.
    bool typed_final_paragraph = false;
    bool output_needed = false;
};

struct ExpansionEngine {
    std::string typed_text;    // what the client holds before the caret, as far as the engine knows
    std::string current_word;  // the word being typed, as typed (a made capital included)
    std::string folded_word;   // the same word through the fold table, character for character
    int previous_auto_spaces = 0;  // the automatic spaces that the previous keystroke added
    ExpansionState keystroke;      // the expansion of the keystroke being processed (and its advisory record)
    KeystrokeResult result;
};

ExpansionEngine& expansion_engine();
void reset_expansion_engine();

// What the advisory lists read.
inline const std::string& Typed_Text() { return expansion_engine().typed_text; }
inline const std::string& Current_Word() { return expansion_engine().current_word; }
inline const std::string& Folded_Word() { return expansion_engine().folded_word; }
inline int Current_Word_Length() { return static_cast<int>(expansion_engine().current_word.size()); }

// The engine's routines.
// Processes one character: fills `expansion_engine().result` and updates the typed text and the current word.
// Sends nothing and does not touch the advisory lists.
void Process_Typed_Char(unsigned char c);
// True when the engine sent output in the key's place (the key is then swallowed). `keystrokes` is what the
// character cost the typist (2 for one a client composed from a dead key and the key after it).
bool Typed_Char(unsigned char c, int keystrokes = 1);
// The (up to two, up to the first zero) characters that a dead key composed, sent as one output.
void Typed_Char_Pair(unsigned char first, unsigned char second);
// Ctrl+Space: takes back the last word typed (or expanded).
void Undo_Last_Expansion();
// Empties the typed text and the current word, forgets the automatic spaces, clears the advisories.
void Reset_Typing_State();

// The automatic spaces after the character c that follows `text` (0 unless automatic spacing is on for the
// client); `fallback` for a character without a setting of its own.
int Spaces_After(std::string_view text, unsigned char c, int fallback);

// Fills the engine routines of engine_services() (typed_char, typed_composed_char, typed_char_pair, reset_typing_state,
// undo_last_expansion, move_highlight) and the output engine's typing reset with the above. The main window
// calls it once at creation, after Connect_Output_Engine (which sets the typing reset too), and fills
// `count_typing` with its productivity count.
void Connect_Expansion_Engine();

}  // namespace qx
