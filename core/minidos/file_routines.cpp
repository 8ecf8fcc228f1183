/*
 * File helpers for the three programs, built on the platform file layer and, for appending, on
 * POSIX calls. Paths handed to the file system pass through plat::to_native_path first. Copies and
 * concatenations read whole files into memory and replace the destination atomically.
 */
#include "core/minidos/file_routines.h"

#include "core/minidos/message_boxes.h"
#include "platform/files/files.h"
#include "platform/window/window.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qx {

void Split_File_Name(const std::string& path, std::string& folder, std::string& name, std::string& extension)
{
    // Example: "C:\docs\a.b.txt" gives folder "C:\docs\", name "a" and extension ".b.txt";
    // "C:a.txt" has no separator, so the ':' is used and the folder is "C:".
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos)
        cut = path.rfind(':');
    size_t name_start = cut == std::string::npos ? 0 : cut + 1;
    folder = path.substr(0, name_start);
    size_t dot = path.find('.', name_start);
    if (dot == std::string::npos) {
        name = path.substr(name_start);
        extension.clear();
    } else {
        name = path.substr(name_start, dot - name_start);
        // The dot is searched from the start of the name, so a dot inside a folder name never
        // starts the extension.
        extension = path.substr(dot, 210);
    }
}

int Copy_File(const std::string& destination, const std::string& source)
{
    if (destination.empty() || source.empty())
        return 0;
    // An unreadable or missing source gives 0 and leaves the destination untouched.
    auto bytes = plat::read_whole_file(plat::to_native_path(source));
    if (!bytes)
        return 0;
    return plat::replace_file_atomically(plat::to_native_path(destination), *bytes) ? 1 : 0;
}

int Overwrite_File(const std::string& destination, const std::string& source)
{
    return Copy_File(destination, source);
}

int Erase_File(const std::string& name)
{
    if (name.empty())
        return 0;
    std::string path = plat::to_native_path(name);
    // errno is looked at only after unlink fails; ENOENT means the file was already gone, which
    // counts as erased.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return 1;
    return 0;
}

std::uint64_t Get_File_Size(const std::string& name)
{
    return plat::file_size(plat::to_native_path(name)).value_or(0);
}

bool Concatenate_Files(const std::vector<std::string>& names, const std::string& destination)
{
    if (destination.empty() || names.empty())
        return false;
    std::string whole;
    for (const auto& n : names)
        if (auto bytes = plat::read_whole_file(plat::to_native_path(n)))
            whole += *bytes;
    return plat::replace_file_atomically(plat::to_native_path(destination), whole);
}

bool Append_File(const std::string& destination, const std::string& source)
{
    std::string dest = plat::to_native_path(destination);
    std::string src = plat::to_native_path(source);
    for (const auto* f : {&destination, &source}) {
        if (!plat::file_exists(plat::to_native_path(*f))) {
            Opening_File_Fails_Box(*f);
            return false;
        }
    }
    auto bytes = plat::read_whole_file(src);
    if (!bytes)
        return false;
    // Without O_CREAT, a destination removed since the check makes open fail.
    int fd = ::open(dest.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Exclusive while we write, so two appenders never interleave their parts.
    ::flock(fd, LOCK_EX);
    std::string tail = ".\r\n" + *bytes;
    std::string_view rest = tail;
    bool ok = true;
    while (ok && !rest.empty()) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        // An interrupted write is retried; a short write moves on through the rest, and a write of
        // 0 bytes or any other error ends the loop with ok false.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            rest.remove_prefix(static_cast<size_t>(n));
    }
    ::flock(fd, LOCK_UN);
    // The lock is dropped before closing, and a failing close also makes the result false.
    return (::close(fd) == 0) && ok;
}

char Latin1_Lower_Char(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 192 && u <= 214) || (u >= 216 && u <= 222))
        return static_cast<char>(u + 32);
    return c;
}

void Hide_Window(std::uint32_t window)
{
    if (window != 0)
        plat::show_window(window, plat::SW_HIDE);
}

}  // namespace qx
