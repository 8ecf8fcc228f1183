/*
 * Implements the buffered stream over a POSIX file descriptor. One buffer serves both directions:
 * writing_ tells whether it holds bytes waiting to be written or bytes read ahead. read, write,
 * seek, size and close flush or drop it before switching direction, so the logical position can
 * always be computed from the descriptor's. error records only the first failure and calls the
 * hook once; after it, reads, writes, seeks and truncation do nothing to the file.
 */
#include "glossary_tools/documents/buffered_stream.h"

#include "glossary_tools/documents/documents_state.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

Buffered_Stream_Object::Buffered_Stream_Object(const std::string& path, unsigned mode, std::uint16_t buffer_size)
{
    int flags = 0;
    switch (mode) {
    // Creation makes the file with mode 0644 less the umask; an unknown mode gives the init error
    // with no file opened.
    case kStreamCreate: flags = O_RDWR | O_CREAT | O_TRUNC; break;
    case kStreamOpenRead: flags = O_RDONLY; break;
    case kStreamOpenWrite: flags = O_WRONLY; break;
    case kStreamOpenReadWrite: flags = O_RDWR; break;
    default: error(kStreamInitError, 0); return;
    }
    if (buffer_size == 0) {
        error(kStreamInitError, 0);
        return;
    }
    // Opened without waiting (a FIFO put where a document was would hold the program until a writer came), and
    // only a regular file is read or written: a folder, a FIFO or a device is no document.
    fd_ = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error(kStreamInitError, errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // When fstat fails, st stays zeroed, which is no folder, so the information is EINVAL.
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd_);
        fd_ = -1;
        error(kStreamInitError, why);
        return;
    }
    // Reads and writes of a regular file block as they always do.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    buffer_.resize(buffer_size);
}

Buffered_Stream_Object::~Buffered_Stream_Object()
{
    close();
}

bool Buffered_Stream_Object::close()
{
    // A second close, or a close after a failed open, only reports the status.
    if (fd_ < 0)
        return status_ == kStreamOk;
    flush();
    if (::close(fd_) != 0)
        error(kStreamWriteError, errno);
    fd_ = -1;
    return status_ == kStreamOk;
}

void Buffered_Stream_Object::error(int code, int info)
{
    // Only the first error is kept, and the hook runs only for it.
    if (status_ != kStreamOk)
        return;
    status_ = code;
    error_info_ = info;
    if (const auto& hook = documents_state().stream_error_hook)
        hook(*this);
}

bool Buffered_Stream_Object::fill()
{
    buffer_pos_ = 0;
    buffer_end_ = 0;
    for (;;) {
        ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        // A read cut short by a signal is retried; 0 bytes means the end of the file, which read
        // turns into the read error.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error(kStreamAccessError, errno);
            return false;
        }
        buffer_end_ = static_cast<std::size_t>(got);
        return true;
    }
}

bool Buffered_Stream_Object::read(void* dest, std::size_t count)
{
    auto* out = static_cast<unsigned char*>(dest);
    if (status_ == kStreamOk && fd_ < 0)
        error(kStreamAccessError, 0);
    // Bytes still buffered for writing go to the file first, so reading continues from the logical
    // position.
    if (status_ == kStreamOk && writing_)
        flush();
    std::size_t done = 0;
    while (status_ == kStreamOk && done < count) {
        if (buffer_pos_ == buffer_end_) {
            if (!fill())
                break;
            if (buffer_end_ == 0) {
                error(kStreamReadError, 0);
                break;
            }
        }
        std::size_t take = std::min(count - done, buffer_end_ - buffer_pos_);
        std::memcpy(out + done, buffer_.data() + buffer_pos_, take);
        buffer_pos_ += take;
        done += take;
    }
    if (status_ != kStreamOk) {
        // On any failure the whole destination is zeroed, bytes already copied included.
        if (count > 0)
            std::memset(out, 0, count);
        return false;
    }
    return true;
}

void Buffered_Stream_Object::write(const void* source, std::size_t count)
{
    if (status_ == kStreamOk && fd_ < 0)
        error(kStreamAccessError, 0);
    if (status_ != kStreamOk)
        return;
    if (!writing_ && buffer_pos_ != buffer_end_) {
        // Unread bytes in the buffer: move the file back to the logical position before writing.
        ::lseek(fd_, -static_cast<off_t>(buffer_end_ - buffer_pos_), SEEK_CUR);
    }
    if (!writing_) {
        buffer_pos_ = 0;
        buffer_end_ = 0;
        writing_ = true;
    }
    auto* in = static_cast<const unsigned char*>(source);
    while (count > 0 && status_ == kStreamOk) {
        std::size_t take = std::min(count, buffer_.size() - buffer_pos_);
        std::memcpy(buffer_.data() + buffer_pos_, in, take);
        buffer_pos_ += take;
        in += take;
        count -= take;
        if (buffer_pos_ == buffer_.size()) {
            flush();
            // flush clears writing_; setting it again keeps the stream in write mode for the bytes
            // still to come.
            writing_ = true;
        }
    }
}

void Buffered_Stream_Object::flush()
{
    if (fd_ < 0 || !writing_)
        return;
    std::size_t done = 0;
    while (done < buffer_pos_ && status_ == kStreamOk) {
        ssize_t put = ::write(fd_, buffer_.data() + done, buffer_pos_ - done);
        if (put < 0 && errno == EINTR)
            continue;
        // Any failed or empty write records an error, which ends the loop; the buffer is then
        // dropped all the same.
        if (put <= 0)
            error(errno == EBADF || errno == EACCES ? kStreamAccessError : kStreamWriteError, errno);
        else
            done += static_cast<std::size_t>(put);
    }
    buffer_pos_ = 0;
    buffer_end_ = 0;
    writing_ = false;
}

std::int64_t Buffered_Stream_Object::position()
{
    if (fd_ < 0)
        return 0;
    off_t file_pos = ::lseek(fd_, 0, SEEK_CUR);
    if (file_pos < 0)
        return 0;
    // Example: after a 1024-byte fill of which 100 bytes are read, the descriptor is at 1024 and
    // the result is 1024 - 924 = 100. While writing, the buffered bytes are added instead.
    if (writing_)
        return file_pos + static_cast<std::int64_t>(buffer_pos_);
    return file_pos - static_cast<std::int64_t>(buffer_end_ - buffer_pos_);
}

std::int64_t Buffered_Stream_Object::size()
{
    if (fd_ < 0)
        return 0;
    // Buffered bytes are written first so the size counts them.
    flush();
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

bool Buffered_Stream_Object::seek(std::int64_t position)
{
    if (status_ == kStreamOk && fd_ < 0)
        error(kStreamAccessError, 0);
    if (status_ != kStreamOk)
        return false;
    flush();
    buffer_pos_ = 0;
    buffer_end_ = 0;
    if (position < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) {
        error(kStreamAccessError, 0);
        return false;
    }
    return true;
}

void Buffered_Stream_Object::truncate()
{
    if (status_ != kStreamOk || fd_ < 0)
        return;
    // The position is taken before flush, which resets the buffer counters that position reads.
    std::int64_t here = position();
    flush();
    if (::ftruncate(fd_, static_cast<off_t>(here)) != 0)
        error(kStreamAccessError, errno);
}

bool Buffered_Stream_Object::read_text(std::string& text)
{
    text.clear();
    unsigned char prefix[2];
    if (!read(prefix, 2))
        return false;
    // The length is little-endian: bytes 0x05, 0x01 give 261.
    std::size_t length = prefix[0] | (prefix[1] << 8);
    text.resize(length);
    return length == 0 || read(text.data(), length);
}

void Buffered_Stream_Object::write_text(const std::string* text)
{
    // A null text and an empty one both write length 0; a text longer than 65535 bytes writes only
    // its first 65535.
    std::size_t length = text ? std::min<std::size_t>(text->size(), 0xFFFF) : 0;
    unsigned char prefix[2] = {static_cast<unsigned char>(length & 0xFF), static_cast<unsigned char>(length >> 8)};
    write(prefix, 2);
    if (length > 0)
        write(text->data(), length);
}

void set_stream_error_hook(StreamErrorHook hook)
{
    documents_state().stream_error_hook = std::move(hook);
}

}  // namespace qx
