#pragma once
// Generated entries and a scratch folder shared by the import benchmarks, so that each compares like with like.
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <stdlib.h>

namespace qxbench {

inline const char* const kImportWords[] = {"patient", "history", "examination", "caf\xE9", "normal", "the", "and",
                                           "was", "reported", "follow-up", "na\xEFve", "appointment", "within",
                                           "limits"};
constexpr std::size_t kImportWordCount = sizeof kImportWords / sizeof kImportWords[0];

// Entry i: a short form of its own and an expansion of one to six words, numbered.
inline std::pair<std::string, std::string> import_entry(std::size_t i)
{
    std::string expansion;
    const std::size_t words = 1 + i % 6;
    for (std::size_t w = 0; w < words; ++w)
        expansion += std::string(w ? " " : "") + kImportWords[(i * 7 + w * 3 + i / 11) % kImportWordCount];
    expansion += std::to_string(i);
    std::string short_form{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)};
    return {short_form + std::to_string(i / 676), expansion};
}

// Memory-backed storage where there is some (so the disk does not time a writer), else the temporary directory.
inline std::filesystem::path memory_backed_folder()
{
    return std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
}

// A folder made once under `base` (named from `stem`) and removed when the benchmark ends; later calls give the
// same folder whatever they pass.
inline const std::string& scratch_folder(const char* stem,
                                         const std::filesystem::path& base = std::filesystem::temp_directory_path())
{
    // Never destroyed: the exit handler runs after static strings are gone and still needs the path.
    static const std::string& made = *new std::string([stem, &base] {
        std::string tmpl = (base / (std::string(stem) + ".XXXXXX")).string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        std::atexit([] { std::filesystem::remove_all(scratch_folder(nullptr)); });
        return tmpl;
    }());
    return made;
}

}  // namespace qxbench
