#pragma once
// Runs a document reader over fuzz input: the bytes become a file in a scratch folder of this process, the
// reader writes its text beside it. A reader must never crash, hang or read past a buffer, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace qxfuzz {

inline const std::string& scratch_folder()
{
    static const std::string folder = [] {
        std::string tmpl = "/tmp/qxfuzz.XXXXXX";
        if (!mkdtemp(tmpl.data()))
            std::abort();
        static char made[64];
        std::snprintf(made, sizeof made, "%s", tmpl.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return tmpl;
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
