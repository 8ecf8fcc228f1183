#pragma once
// The buffered binary file stream that every document reader reads and writes through. Its status is sticky:
// after the first error every read gives zero bytes and every write does nothing, so a reader can run to the
// end of its loop and look at the status once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qx {

// Stream error codes (the status; 0 is all well).
enum : int {
    kStreamOk = 0,
    kStreamAccessError = -1,
    kStreamInitError = -2,
    kStreamReadError = -3,  // read beyond the end
    kStreamWriteError = -4,
    kStreamGetError = -5,
    kStreamPutError = -6,
};

// Open modes; for the open modes the low four bits are the access mode.
enum : unsigned {
    kStreamCreate = 0x3C00,     // create or truncate, read and write
    kStreamOpenRead = 0x3D00,
    kStreamOpenWrite = 0x3D01,
    kStreamOpenReadWrite = 0x3D02,
};

// What a reader needs of its source. The main program reads through the buffered file stream below; the
// Importer hands its own streams in through ReaderVariant::open_source.
class SourceStream {
public:
    virtual ~SourceStream() = default;
    // Fills `dest` with `count` bytes; false (and `dest` zero-filled) when they are not all there.
    virtual bool read(void* dest, std::size_t count) = 0;
    virtual bool seek(std::int64_t position) = 0;
    virtual std::int64_t position() = 0;
    virtual std::int64_t size() = 0;
    // 0 while every operation succeeded.
    virtual int status() const = 0;
};

class Buffered_Stream_Object : public SourceStream {
public:
    // Modes as above; a failed create or open, or a buffer size of 0, gives status -2.
    Buffered_Stream_Object(const std::string& path, unsigned mode, std::uint16_t buffer_size);
    ~Buffered_Stream_Object() override;  // flushes and closes
    Buffered_Stream_Object(const Buffered_Stream_Object&) = delete;
    Buffered_Stream_Object& operator=(const Buffered_Stream_Object&) = delete;

    int status() const override { return status_; }
    int error_info() const { return error_info_; }
    // Sets status and information (only the first error sticks) and calls the error hook.
    void error(int code, int info);

    bool read(void* dest, std::size_t count) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() override;
    std::int64_t size() override;
    void write(const void* source, std::size_t count);
    void write(const std::string& text) { write(text.data(), text.size()); }
    void flush();
    void truncate();

    // Texts with a 16-bit length prefix; a length of 0 stands for no text.
    bool read_text(std::string& text);
    void write_text(const std::string* text);

    // Closes the file now (flushing); later operations fail with the access error. True when every operation
    // succeeded, the close too (a file system may report a failed write only there); false, with the status
    // and information of the first error, otherwise.
    bool close();

private:
    bool fill();

    int fd_ = -1;
    int status_ = kStreamOk;
    int error_info_ = 0;
    std::vector<unsigned char> buffer_;
    std::size_t buffer_pos_ = 0;   // next byte to read, or bytes written so far
    std::size_t buffer_end_ = 0;   // valid bytes read into the buffer
    bool writing_ = false;         // the buffer holds unwritten bytes
};

// Called on every stream error while set (the compiler logs it); status and information are already set.
using StreamErrorHook = std::function<void(Buffered_Stream_Object&)>;
void set_stream_error_hook(StreamErrorHook hook);

}  // namespace qx
