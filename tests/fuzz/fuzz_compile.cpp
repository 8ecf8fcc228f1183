// Glossary compilation of arbitrary text under small limits: whatever the bytes and options, the compilation
// ends (normally or with its message), and every line of a compiled glossary reads back as a glossary line.
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "glossary_tools/compile/compile_driver.h"
#include "glossary_tools/compile/compile_state.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clock.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// A scratch installation made once: the Temp folder and the input file.
const std::string& scratch_folder()
{
    static const std::string folder = [] {
        std::string tmpl = "/tmp/qx_fuzz_compile.XXXXXX";
        if (!::mkdtemp(tmpl.data()))
            std::abort();
        qx::installation().Temp_Folder = tmpl;
        qx::installation().Data_Root = tmpl;
        return tmpl;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The meter's pauses pass on a clock that only moves when they ask.
    static plat::ManualClock clock;
    const std::string& folder = scratch_folder();
    if (size < 2)
        return 0;
    // Two bytes of options, the rest is the text.
    const unsigned a = data[0];
    const unsigned b = data[1];
    qx::Preferences& p = qx::preferences();
    p.min_word_frequency = 1 + static_cast<int>(a % 4);
    p.max_glossary_phrase = 2 + static_cast<int>(b % 9);
    p.include_frequencies = (a & 0x10) != 0;
    p.hyphens_separate_words = (a & 0x20) != 0;
    p.first_group_lines = static_cast<int>(b / 16 % 8);
    p.percent_dual_case = static_cast<int>(a / 4 % 4) * 30;
    const bool enrich = (a & 0x40) != 0;
    // Sometimes the tables and pools are tiny, so that the ends for too many words and phrases are reached.
    qx::compile_limits() = qx::CompileLimits{};
    if (a & 0x80) {
        qx::compile_limits().table_cap = 40;
        qx::compile_limits().max_pools = 2;
    }
    const std::string input = folder + "/input.txt";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 2), static_cast<std::streamsize>(size - 2));
    }
    plat::scripted_message_boxes().reset();
    qx::Set_Enrich_Mode(enrich);
    const bool compiled = qx::Compile_Glossary(input, 0, enrich);
    qx::Set_Enrich_Mode(false);
    if (!compiled)
        return 0;
    std::ifstream in(qx::Compiled_Glossary_Path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            std::abort();  // every line ends with CR LF
        const std::string line = bytes.substr(start, end - start);
        if (qx::Parse_Glossary_Line(line).kind == qx::kInvalidLine) {
            std::fprintf(stderr, "unreadable line: [%s]\n", line.c_str());
            std::abort();
        }
        start = end + 2;
    }
    return 0;
}
