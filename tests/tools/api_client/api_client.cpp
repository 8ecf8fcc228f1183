// Another program that uses the message API, as the tests' second process: it finds the API window by its
// class, opens the shared text area and runs the steps of its command line in order, printing one line per
// answer on standard output.
//
//   api_client <area name> <step>...
//   write <offset> <text>      puts a zero-terminated text into the area
//   send <message> <lparam>    sends a message (numbers in C notation) and prints its result
//   read <offset>              prints the zero-terminated text at the offset (at most 261 bytes)
//
// Exit codes: 0 done, 1 bad command line, 2 no API window, 3 no area.
#include "platform/ipc/shared_memory.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kAreaSize = 33307;
constexpr std::size_t kReadWidth = 261;

long number(const char* text)
{
    return std::strtol(text, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    const plat::Hwnd server = plat::find_window("QXAPIServerForm");
    if (!server)
        return 2;
    auto area = plat::SharedMemory::open(argv[1], kAreaSize);
    if (!area)
        return 3;
    for (int i = 2; i < argc; ++i) {
        const std::string step = argv[i];
        if (step == "write" && i + 2 < argc) {
            const std::size_t offset = static_cast<std::size_t>(number(argv[i + 1]));
            const std::size_t size = std::strlen(argv[i + 2]);
            if (offset + size >= kAreaSize)
                return 1;
            std::memcpy(area->data() + offset, argv[i + 2], size + 1);
            i += 2;
        } else if (step == "send" && i + 2 < argc) {
            const auto message = static_cast<plat::MessageId>(number(argv[i + 1]));
            const auto result = plat::send_message(server, message, 0, number(argv[i + 2]));
            std::printf("%ld\n", static_cast<long>(result));
            i += 2;
        } else if (step == "read" && i + 1 < argc) {
            const std::size_t offset = static_cast<std::size_t>(number(argv[i + 1]));
            if (offset + kReadWidth > kAreaSize)
                return 1;
            const char* p = reinterpret_cast<const char*>(area->data() + offset);
            std::printf("%s\n", std::string(p, strnlen(p, kReadWidth)).c_str());
            i += 1;
        } else {
            return 1;
        }
        std::fflush(stdout);
    }
    return 0;
}
