#pragma once
// What the workshop's fuzz targets share: scratch files, the Importer's texts, fresh boxes for each input, and
// the lines of a written file.
#include "core/strings/string_table.h"
#include "importer/strings/importer_strings.h"
#include "platform/dialogs/message_box.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace workshop_fuzz {

// A scratch file of this target (made once, named after `tag`).
inline std::string scratch(const char* tag)
{
    std::string tmpl = std::string("/tmp/qx_fuzz_") + tag + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd >= 0)
        ::close(fd);
    return tmpl;
}

inline bool write_bytes(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

inline std::string read_bytes(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// The CR LF lines of a file the Importer wrote; abort when a line ends otherwise.
inline std::vector<std::string> crlf_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            std::abort();  // every line written ends with CR LF
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Each input starts from silent boxes and the Importer's own texts.
inline void fresh_input()
{
    static const bool installed = [] {
        qx::install_string_table(&qx::imp::importer_string_table());
        return true;
    }();
    (void)installed;
    plat::scripted_message_boxes().reset();
}

}  // namespace workshop_fuzz
