/*
 * Writes the compile log through one static LogState that holds the open file, the time it was
 * opened and four texts cached for Log_Statistics. Open_Compile_Log must come first. Every writer
 * goes through put, which drops the line while no file is open. Close_Compile_Log ends the log and
 * forgets the cached texts.
 */
#include "glossary_tools/compile/compile_log.h"

#include "core/strings/string_table.h"
#include "platform/window/clock.h"

#include <cinttypes>
#include <cstdio>

namespace qx {

namespace {

constexpr std::size_t kLogTextLimit = 100;
constexpr unsigned kStrHeader = 240;
constexpr unsigned kStrFrequency = 352;
constexpr unsigned kStrAnd = 353;
constexpr unsigned kStrWords = 354;
constexpr unsigned kStrGreater = 355;

struct LogState {
    std::FILE* file = nullptr;
    std::uint64_t opened_ms = 0;
    // The histogram's four texts, read from the string table once per log rather than for each
    // statistics line.
    std::string texts[4];
};

LogState& state()
{
    static LogState s;
    return s;
}

std::string text(unsigned id)
{
    std::string t = res_string(id);
    if (t.size() > kLogTextLimit)
        t.resize(kLogTextLimit);
    return t;
}

void put(const std::string& line)
{
    LogState& s = state();
    if (!s.file)
        return;
    std::fwrite(line.data(), 1, line.size(), s.file);
    // The file is opened in binary mode, so CR LF is written as it stands.
    std::fwrite("\r\n", 1, 2, s.file);
}

std::string number(std::int64_t n, int width = 0)
{
    char buffer[32];
    // Pads on the left to the width: number(7, 4) gives "   7", and a wider number is never cut.
    std::snprintf(buffer, sizeof buffer, "%*" PRId64, width, n);
    return buffer;
}

}  // namespace

bool Open_Compile_Log(const std::string& path)
{
    // Any earlier log is closed first, so only one file is written at a time.
    Close_Compile_Log();
    LogState& s = state();
    s.texts[0] = text(kStrFrequency);
    s.texts[1] = text(kStrAnd);
    s.texts[2] = text(kStrWords);
    s.texts[3] = text(kStrGreater);
    // The clock and texts are set even when the open fails; later entries are then dropped, and
    // the header is written only for a file that opened. Mode "wb" empties an existing log.
    s.opened_ms = plat::now_ms();
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file)
        return false;
    Log_Res_Line(kStrHeader);
    return true;
}

void Close_Compile_Log()
{
    LogState& s = state();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
    for (std::string& t : s.texts)
        t.clear();
}

bool Compile_Log_Open() { return state().file != nullptr; }

void Log_Res_Line(unsigned id)
{
    // Whole seconds since opening: 2500 ms gives 2, written as "   2: " before the text.
    const std::uint64_t seconds = (plat::now_ms() - state().opened_ms) / 1000;
    put("");
    put(number(static_cast<std::int64_t>(seconds), 4) + ": " + text(id));
}

void Log_Res_Item(unsigned id) { put("\t" + text(id)); }

void Log_Res_Text(unsigned id, const std::string& given) { put("\t" + text(id) + "\t" + given); }

void Log_Number_Res(std::int64_t n, unsigned id) { put("\t" + number(n) + text(id)); }

void Log_Res_Number(std::int64_t n, unsigned id) { put("\t" + text(id) + "\t" + number(n)); }

void Log_Statistics(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
{
    const LogState& s = state();
    // With a=12, b=3, c=40, d=2 the numbers take 5, 3, 5 and 2 columns ("   12", "  3", "   40", "
    // 2"), each followed by its cached text.
    put("\t" + number(a, 5) + s.texts[0] + number(b, 3) + s.texts[1] + number(c, 5) + s.texts[2] + number(d, 2) +
        s.texts[3]);
}

void Log_Internal_Error(std::int32_t index, unsigned name_id)
{
    Log_Res_Line(1960);
    // The name part, a TAB and the collection's name, is left out when name_id is 0.
    put("\t" + text(1962) + (name_id ? "\t" + text(name_id) : std::string()));
    Log_Res_Number(index, 1963);
    Log_Res_Item(320);
}

void Log_Empty_Line() { put(""); }

void Log_Item_Text(const std::string& t) { put("\t" + t); }

}  // namespace qx
