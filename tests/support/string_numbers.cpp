#include "support/string_numbers.h"

#include "support/temp_dir.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace qxtest {

namespace {

// Zero is skipped. emplace keeps the first place a number was seen, so later uses of the same
// number add nothing.
void note(std::map<unsigned, std::string>& used, const std::string& number, const std::string& place)
{
    const unsigned n = static_cast<unsigned>(std::stoul(number));
    if (n != 0)
        used.emplace(n, place);
}

}  // namespace

std::map<unsigned, std::string> string_numbers_used(const std::vector<std::string>& folders)
{
    static const std::regex named(R"(constexpr\s+[\w:]+\s+(kStr\w*)\s*=\s*(\d+)\s*;)");
    static const std::regex block_begin(R"(^namespace\s+\w+_str\s*\{)");
    static const std::regex in_block(R"(constexpr\s+[\w:]+\s+(k\w*)\s*=\s*(\d+)\s*;)");
    static const std::regex literal(R"(\b(has_res_string|res_string)\(\s*(\d+)\s*\))");
    static const std::regex box(R"(\bRes_Message_Box\(\s*[^,;]+?,\s*(\w+)\s*,\s*(\w+)\s*,)");

    // The folders are resolved against the source root named by QX_SOURCE_DIR.
    const std::filesystem::path source = std::getenv("QX_SOURCE_DIR");
    std::map<unsigned, std::string> used;
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string where = std::filesystem::relative(entry.path(), source).string() + ": ";
            std::istringstream lines(read_file(entry.path().string()));
            bool in_str_block = false;
            std::string line, previous;
            std::smatch m;
            // Line by line, each pattern only where its words are: the patterns are slow to try on whole files.
            for (; std::getline(lines, line); previous = line) {
                const auto holds = [&line](const char* word) { return line.find(word) != std::string::npos; };
                // A *_str block ends at the first line that starts with '}' in its first column.
                if (in_str_block && line.rfind('}', 0) == 0)
                    in_str_block = false;
                if (holds("_str") && std::regex_search(line, block_begin))
                    in_str_block = true;
                // Inside such a block any k-prefixed constant counts, not only the kStr ones.
                if (in_str_block && holds("constexpr") && std::regex_search(line, m, in_block))
                    note(used, m[2], where + m[1].str());
                if (holds("kStr") && std::regex_search(line, m, named))
                    note(used, m[2], where + m[1].str());
                if (holds("res_string(")) {
                    for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
                        note(used, (*it)[2], where + (*it)[1].str());
                }
                // A box's call may go on to the next line.
                const std::string call = previous + line;
                if (call.find("Res_Message_Box(") != std::string::npos && std::regex_search(call, m, box)) {
                    for (int arg : {1, 2}) {
                        // Only digit-led arguments are numbers; named constants are left to the
                        // constexpr patterns above.
                        if (std::isdigit(static_cast<unsigned char>(m[arg].str()[0])))
                            note(used, m[arg], where + "Res_Message_Box");
                    }
                }
            }
        }
    }
    return used;
}

}  // namespace qxtest
