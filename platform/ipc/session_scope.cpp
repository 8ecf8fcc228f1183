/*
 * Builds the two strings that separate one desktop session's shared objects from another's.
 * session_display reduces $DISPLAY or $WAYLAND_DISPLAY to a name-safe token. session_scope hashes
 * the resolved runtime folder together with that token into a fixed-width hex digest.
 */
#include "platform/ipc/session_scope.h"

#include "platform/window/remote_window.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace plat {
namespace {

std::string name_part(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Any other byte, including '-', '/' and non-ASCII bytes, becomes '_'.
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        out += kept ? c : '_';
    }
    return out;
}

}  // namespace

std::string session_display()
{
    const char* x = std::getenv("DISPLAY");
    if (x && *x) {
        std::string display = x;
        // Trace for "localhost:10.0": the colon is at 9 and the '.' after it at 12. So display
        // becomes "localhost:10", host is "localhost", and the result is "localhost_10".
        const std::size_t colon = display.rfind(':');
        if (colon != std::string::npos) {
            const std::size_t screen = display.find('.', colon);
            if (screen != std::string::npos)
                display.resize(screen);
            std::string host = display.substr(0, colon);
            // "unix:0" thus gives the same "0" as ":0".
            if (host == "unix")
                host.clear();
            display = host.empty() ? display.substr(colon + 1) : host + "_" + display.substr(colon + 1);
        }
        return name_part(display);
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland)
        return name_part(wayland);
    return "none";
}

std::string session_scope()
{
    std::string folder = remote_runtime_folder();
    if (!folder.empty()) {
        // When realpath fails, the unresolved spelling is hashed as it stands.
        if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
            folder = resolved;
            std::free(resolved);
        }
    }
    // FNV-1a over the folder, a separator no path holds, and the display.
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (char c : folder + '\0' + session_display()) {
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001b3ull;
    }
    char hex[17];
    // %016llx zero-pads to exactly sixteen digits, and the terminating NUL fills the seventeenth
    // byte.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return hex;
}

}  // namespace plat
