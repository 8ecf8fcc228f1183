#pragma once
// Runs a document reader over fuzz input: the bytes become a file in a scratch folder of this process, the
// reader writes its text beside it. A reader must never crash, hang or read past a buffer, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace qxfuzz {

// A folder of this process below `base`, removed at exit; empty when it cannot be made.
inline std::string make_scratch_folder(const char* base)
{
    std::string tmpl = std::string(base) + "/qxfuzz.XXXXXX";
    if (!mkdtemp(tmpl.data()))
        return {};
    static std::vector<std::string> made;
    if (made.empty())
        std::atexit([] {
            std::error_code ec;
            for (const auto& folder : made)
                std::filesystem::remove_all(folder, ec);
        });
    made.push_back(tmpl);
    return tmpl;
}

inline const std::string& scratch_folder()
{
    static const std::string folder = [] {
        std::string made = make_scratch_folder("/tmp");
        if (made.empty())
            std::abort();
        return made;
    }();
    return folder;
}

// Writes the input as `name` in the scratch folder and gives its path.
inline std::string input_file(const uint8_t* data, std::size_t size, const char* name = "input.bin")
{
    std::string path = scratch_folder() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

inline std::string target_file()
{
    return scratch_folder() + "/output.txt";
}

}  // namespace qxfuzz
