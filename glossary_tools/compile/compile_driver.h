#pragma once
// One glossary compilation: turns a plain text into the glossary "$gloss$.glo" in the user's Temp folder (its
// [Words] section lists the significant words under their first letter, its [Phrases] section recurring phrases
// under their initials), under the progress meter and with the compile log "$gloss$.log" beside it.
//
// Contract:
// - `Compile_Glossary` runs on the main thread; the meter's steps keep the program responsive. It answers true
//   and leaves the result's path in Compiled_Glossary_Path() when it succeeded; otherwise the path is empty,
//   no partial glossary is left, and the user has been told: "Glossary too large." (error 4), too many words
//   (2), an empty input (1), a file or internal error naming the log (3), nothing more for an input that could
//   not be opened (6, its own box came first), and only the log for a cancel (0). Boxes are captioned
//   "Glossary Compilation Aborted", with a stop icon, owned by the main window.
// - `enrich` keeps every word (words below the minimum frequency are written too); enrich mode itself
//   (Set_Enrich_Mode) changes the limits, the meter's look and the significance rules.
// - The stream error hook is the compiler's while it runs and is removed afterwards.
#include "glossary_tools/compile/compile_state.h"
#include "platform/window/messages.h"

#include <cstdint>
#include <string>

namespace qx {

constexpr const char* kCompiledGlossaryName = "$gloss$.glo";
constexpr const char* kWordCodeFileName = "$gloss$.$p1";
constexpr std::int32_t kCompilePhases = 20;

struct CompileResult {
    std::int32_t groups = 0;
    std::int32_t phrases = 0;
    std::int32_t words = 0;
    // Of `words`, those a general glossary loads: the words of at least "Glossary Word Letters" characters, the
    // count the glossary viewer shows for the saved glossary. The shorter ones are written all the same.
    std::int32_t words_loaded = 0;
};

bool Compile_Glossary(const std::string& input_path, plat::Hwnd owner, bool enrich, CompileResult* result = nullptr);
// The last compilation's glossary, empty when it was aborted.
const std::string& Compiled_Glossary_Path();
void Reset_Compile_Errors();
// Where the compile log lies ("$gloss$.log" in the user's Temp folder).
std::string Compile_Log_Path();

}  // namespace qx
