/*
 * Keeps one compilation's state in a single function-local static: an error bitset with an abort
 * flag, the options, limits and counters, and the enrich mode with the two preference values it
 * displaced. Set_Enrich_Mode saves the preference limits before passing the enrich ones to
 * Set_Compile_Limits. Load_Compile_Options copies the current mode into the options, so the mode
 * must be set before the options are loaded.
 */
#include "glossary_tools/compile/compile_state.h"

#include "core/preferences.h"

#include <bitset>

namespace qx {

namespace {

struct CompileState {
    std::bitset<8> errors;
    bool abort = false;
    CompileOptions options;
    CompileLimits limits;
    CompileCounters counters;
    bool enrich_mode = false;
    int saved_frequency = 0;
    int saved_phrase = 0;
};

CompileState& state()
{
    static CompileState s;
    return s;
}

}  // namespace

void Set_Compile_Error(int code)
{
    // Codes outside 0 to 7 set no bit but still abort the compilation.
    if (code >= 0 && code < 8)
        state().errors.set(static_cast<std::size_t>(code));
    state().abort = true;
}

bool Compile_Error_Set(int code)
{
    // Codes outside the bitset's range always report as not set.
    return code >= 0 && code < 8 && state().errors.test(static_cast<std::size_t>(code));
}

void Clear_Compile_Errors()
{
    state().errors.reset();
    state().abort = false;
}

bool Compile_Aborted() { return state().abort; }

CompileOptions& compile_options() { return state().options; }

void Load_Compile_Options(bool keep_all_words)
{
    const Preferences& p = preferences();
    CompileOptions& o = state().options;
    o.min_word_frequency = p.min_word_frequency;
    o.max_phrase = p.max_glossary_phrase;
    o.include_frequencies = p.include_frequencies;
    o.hyphens_separate = p.hyphens_separate_words;
    // The design never uses fewer than three lines for a group's first block.
    o.first_group_lines = p.first_group_lines < 3 ? 3 : p.first_group_lines;
    o.percent_dual_case = p.percent_dual_case;
    o.enrich = state().enrich_mode;
    o.keep_all_words = keep_all_words;
}

void Set_Enrich_Mode(bool on)
{
    CompileState& s = state();
    // Setting the mode it already has returns early, so the saved values are never overwritten
    // with the enrich ones.
    if (on == s.enrich_mode)
        return;
    Preferences& p = preferences();
    if (on) {
        s.saved_frequency = p.min_word_frequency;
        s.saved_phrase = p.max_glossary_phrase;
        Set_Compile_Limits(p.enrich_word_frequency, p.enrich_phrase);
    } else {
        // Turning the mode off puts back the values saved when it was turned on.
        Set_Compile_Limits(s.saved_frequency, s.saved_phrase);
    }
    s.enrich_mode = on;
}

bool Enrich_Mode() { return state().enrich_mode; }

CompileLimits& compile_limits() { return state().limits; }

CompileCounters& compile_counters() { return state().counters; }

// The whole state is replaced, so enrich mode ends without its saved limits being put back.
void reset_compile_state() { state() = CompileState{}; }

}  // namespace qx
