// A second program that reads the client context the way any other program of the user would: it opens the
// named memory by its name and prints the four names at their offsets, one per line.
// Usage: client_context_reader <map name>. Exit code 2 when no program holds the map.
#include "platform/ipc/shared_memory.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string field(const unsigned char* data, int offset)
{
    const char* p = reinterpret_cast<const char*>(data + offset);
    return std::string(p, strnlen(p, 260));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    auto map = plat::SharedMemory::open(argv[1], 1824);
    if (!map)
        return 1;
    if (map->created())
        return 2;
    for (int offset : {60, 321, 964, 1225})
        std::printf("%s\n", field(map->data(), offset).c_str());
    return 0;
}
