#pragma once
// What one glossary compilation keeps while it runs: the error set and its abort flag, the options it runs
// with, the enrich mode, the paths and the counters of the passes. Everything runs on the main thread; the
// state is reset at the start of each compilation.
//
// Contract:
// - `Set_Compile_Error(code)` adds the code (0 to 7) and sets the abort flag; no code ends the program: the
//   compilation stops at its next check and the driver reports. `Clear_Compile_Errors` empties the set.
// - `Compile_Options()` are the [Glossary Compile] preferences as the compilation reads them, with the enrich
//   values in place of the two limits while enrich mode is on.
// - `compile_limits()` are the sizes where the compiler gives up (the design's values by default); tests and
//   the fuzz target lower them to reach those ends with small inputs.
#include <array>
#include <cstdint>
#include <string>

namespace qx {

// Compile error codes.
enum CompileError : int {
    kCompileCancelled = 0,  // cancelled by the user, or an index error inside a collection
    kCompileNoWords = 1,    // the input is empty or holds no word
    kCompileTooManyWords = 2,
    kCompileFatal = 3,      // a stream error or an error of a collection without its own handler
    kCompileTooLarge = 4,   // too many phrases, a collection that could not grow, memory exhausted
    kCompileCannotOpen = 6, // the input could not be opened or read
};

void Set_Compile_Error(int code);
bool Compile_Error_Set(int code);
void Clear_Compile_Errors();
bool Compile_Aborted();

struct CompileOptions {
    int min_word_frequency = 10;   // F
    int max_phrase = 10;           // M
    bool include_frequencies = false;
    bool hyphens_separate = false;
    int first_group_lines = 8;
    int percent_dual_case = 40;
    bool enrich = false;
    bool keep_all_words = false;   // words below F are written too
};
// The options of the compilation under way (read from the preferences when it starts).
CompileOptions& compile_options();
// Reads the preferences into compile_options() (the enrich values while enrich mode is on).
void Load_Compile_Options(bool keep_all_words);

// Enrich mode: the two limits are replaced by Enrich Word Frequency and Enrich Phrase in the preferences, and
// the old values put back when it ends.
void Set_Enrich_Mode(bool on);
bool Enrich_Mode();

struct CompileLimits {
    std::int32_t table_cap = 0x10000000;  // words in a word table, phrases in a bucket or the sorted list
    std::int32_t max_pools = 0x7FFFFFF;   // 4096-byte pools of each pool manager
};
CompileLimits& compile_limits();

struct CompileCounters {
    std::int64_t words_read = 0;
    std::int64_t runs = 0;
    std::int64_t distinct_words = 0;
    std::int64_t lower_words = 0;
    std::int64_t capital_words = 0;
    std::int64_t significant_in_text = 0;
    std::array<std::int64_t, 22> histogram{};  // slot = count for 1 to 20, 21 for 21 and more
    std::int32_t words_written = 0;
    // Of the words written, those long enough for a general glossary to load ([Advisory] "Glossary Word Letters").
    std::int32_t words_loaded = 0;
    std::int32_t primary_phrases = 0;
    std::int32_t generated_phrases = 0;
    std::int32_t significant_phrases = 0;
    std::int32_t phrases_written = 0;
    std::int32_t groups_written = 0;
};
CompileCounters& compile_counters();

// Fresh state (tests); keeps nothing, enrich mode included.
void reset_compile_state();

}  // namespace qx
