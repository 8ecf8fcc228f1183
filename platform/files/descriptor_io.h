#pragma once
// Writing to an open file descriptor: every byte goes out, however the system splits the writes; a write cut
// short by a signal goes on. False on the first error (or a write that takes nothing).
#include <string_view>

namespace plat {

bool write_all(int fd, std::string_view bytes);

}  // namespace plat
