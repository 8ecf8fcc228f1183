#include "platform/files/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

bool MappedFile::open(const std::string& path)
{
    close();
    if (path.empty())
        return false;
    // Opened without waiting: a FIFO, whose plain open waits for a writer, is refused at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size == 0) {
        ::close(fd);
        return true;
    }
    // The whole file is read from start to end: its pages are mapped in one go, where touching each would fault it
    // in on its own (on a virtual machine, a tenth of a second for a year's journal).
    void* area = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (area == MAP_FAILED)
        return false;
    data_ = static_cast<const char*>(area);
    size_ = static_cast<std::size_t>(st.st_size);
    mapped_ = true;
    return true;
}

void MappedFile::close()
{
    if (mapped_)
        ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

}  // namespace plat
