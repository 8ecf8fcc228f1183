// Settings files of any content: writing one key changes that key only; every other value reads as before, and
// the text routines that work on settings and expansion text keep their promises.
#include "core/text/text_routines.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A plain buffer, so that the exit handler that removes the file never meets a destroyed string.
char g_scratch[64];

std::string scratch_file()
{
    // The first call names the file after the process id and registers its removal at exit; later
    // calls reuse that name.
    if (!g_scratch[0]) {
        std::snprintf(g_scratch, sizeof g_scratch, "/tmp/qx_fuzz_profile_%d.ini", static_cast<int>(::getpid()));
        std::atexit([] { ::unlink(g_scratch); });
    }
    return g_scratch;
}

// Lowercases ASCII letters, trims spaces and tabs at the front and also CR at the end; "
// Directories \r" becomes "directories", and an all-blank name becomes empty.
std::string folded(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    size_t b = out.find_first_not_of(" \t"), e = out.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

// The input may already hold the written key in any case or spacing; that pair is skipped because
// its value is expected to change.
bool is_the_written_key(const std::string& section, const std::string& key)
{
    return folded(section) == "directories" && folded(key) == "program directory";
}

void check_profile(const std::string& bytes)
{
    const std::string file = scratch_file();
    if (!plat::replace_file_atomically(file, bytes))
        std::abort();
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> values;
    for (const auto& section : plat::get_profile_sections(file))
        for (const auto& key : plat::get_profile_keys(file, section)) {
            pairs.emplace_back(section, key);
            // Every value is read before the write, with "###" as the default and a 100000-byte
            // limit.
            values.push_back(plat::get_profile_string(file, section, key, "###", 100000));
        }
    if (!plat::write_profile_string(file, "Directories", "Program Directory", "/root"))
        std::abort();
    if (plat::get_profile_string(file, "Directories", "Program Directory", "###") != "/root")
        std::abort();
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [section, key] = pairs[i];
        if (is_the_written_key(section, key))
            continue;
        if (plat::get_profile_string(file, section, key, "###", 100000) != values[i])
            std::abort();
    }
    // After the whole section goes, the key must read back as the default.
    if (!plat::delete_profile_section(file, "Directories"))
        std::abort();
    if (plat::get_profile_string(file, "Directories", "Program Directory", "###") != "###")
        std::abort();
}

void check_text(const std::string& bytes)
{
    // Bytes up to the first NUL are the RTF and bytes after it the plain text; with no NUL the
    // plain text is empty.
    size_t cut = bytes.find('\0');
    std::string rtf = bytes.substr(0, cut);
    std::string plain = cut == std::string::npos ? std::string() : bytes.substr(cut + 1);
    std::string before = rtf;
    bool inserted = qx::Insert_Text_Into_Rtf(rtf, plain);
    // A refused insert must leave the RTF untouched; an accepted one adds at least the plain text
    // and less than 256 bytes more.
    if (!inserted && rtf != before)
        std::abort();
    if (inserted && (rtf.size() < before.size() + plain.size() || rtf.size() >= before.size() + 256))
        std::abort();
    // Turning pilcrows into CR LF may at most double the text, plus three bytes.
    std::string crlf = qx::Pilcrow_To_CrLf(bytes, true);
    if (crlf.size() > bytes.size() * 2 + 3)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check_profile(bytes);
    check_text(bytes);
    return 0;
}
