/*
 * Pushes the bytes out through repeated write() calls until none remain.
 */
#include "platform/files/descriptor_io.h"

#include <cerrno>
#include <unistd.h>

namespace plat {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        // A partial write is normal, so only the unwritten tail is sent again.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace plat
