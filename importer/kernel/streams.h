#pragma once
// The Importer's streams: whole files held in memory. Every converter loads its source whole into a TTextStream and
// reads it byte by byte; every glossary and text file the Importer writes is assembled in a Buffered_Text (or
// another memory stream) and written in one piece.
//
// Contract:
// - QX_MemoryStream: bytes, a size and a position. Reads stop at the size. A write at the position grows the size
//   in steps: a stream of size 0 first takes its initial size (65,000 by default), then the growth step (10,000)
//   is added until the write fits below the size; a larger block simply extends it. So the size of a written
//   stream is usually larger than what was written: the content ends at the position (`Content()`), and saving
//   writes only that. Both sizes may be changed before writing. The part of the size beyond the bytes written
//   or loaded (`Bytes()`) reads as zero bytes; memory is reserved for it, never filled.
// - `Seek_To` throws QX_Stream_Exception for a position below 0 or beyond the size; `At_End` is true at or beyond
//   the size.
// - TOBufStream: a file image with an open mode (the four modes below). Modes that read load the file at `Init`
//   (a file that cannot be read leaves the stream empty, silently); modes that write save the content over the
//   file when the stream is closed (`Close`, which the destructor runs when nobody did). Close's result tells
//   whether the file was written; the destructor cannot tell, so writers call Close themselves.
// - Buffered_Text: a TOBufStream that creates its file (or, with the append flag, loads the existing file and
//   goes on at the given position, so earlier content is kept).
// - `Save_Stream_To_File` writes the content (start to position) over the file, atomically: a failed write leaves
//   the old file, shows a box and gives false. A read-only target (no owner write bit) is asked about in a box
//   captioned "Save the file": OK makes it writable and over-writes it; Cancel (or closing the box) turns Med.glo
//   into Med2.glo in the same folder and asks again when that one is read-only too. In command-line mode
//   (Quiet_Mode) nothing is asked: a read-only target is reported and nothing is written. While a conversion run
//   has its files (run_files.h), the content is staged there and put in place with the run's other files.
// - `Read_Stream_Line` reads one line of at most `max_chars` bytes; CR or LF ends it, and one more CR or LF right
//   after it belongs to the same line end (so LF LF is one line end: the empty line between is lost). A longer
//   line arrives in pieces. True when the stream was not at its end before the call.
#include "platform/system/large_arrays.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

class QX_Stream_Exception : public std::runtime_error {
public:
    QX_Stream_Exception() : std::runtime_error("") {}
};

// A stream's bytes, in room that is filled by what is read or written into it without being cleared first. Room
// of a megabyte or more (a file loaded whole, a glossary's text being written) is a large array
// (platform/system/large_arrays.h): one page fault per 2 MB instead of one per 4 KB, however the heap has grown.
class Stream_Bytes {
public:
    Stream_Bytes() = default;
    ~Stream_Bytes() { release(); }
    Stream_Bytes(const Stream_Bytes&) = delete;
    Stream_Bytes& operator=(const Stream_Bytes&) = delete;

    char* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    operator std::string_view() const { return {data_, size_}; }

    void reserve(std::size_t bytes)
    {
        if (bytes > capacity_)
            move_to(bytes);
    }
    // Room for a file being read: `bytes` bytes whose first `kept` (which lie in the room there is) keep their
    // values, also where they were filled in through data() beyond the size; the size becomes `kept`.
    char* room(std::size_t bytes, std::size_t kept)
    {
        size_ = kept;
        if (bytes > capacity_)
            move_to(bytes);
        return data_;
    }
    // Cuts, or extends with zero bytes.
    void resize(std::size_t size);
    void append(const char* bytes, std::size_t count);
    // Keeps the room.
    void clear() { size_ = 0; }

private:
    void move_to(std::size_t capacity);
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool large_ = false;  // a large array's room, not the heap's
};

class QX_MemoryStream {
public:
    static constexpr std::int32_t kDefaultGrowthStep = 10000;
    static constexpr std::int32_t kDefaultInitialSize = 65000;

    QX_MemoryStream() = default;
    virtual ~QX_MemoryStream() = default;
    QX_MemoryStream(const QX_MemoryStream&) = delete;
    QX_MemoryStream& operator=(const QX_MemoryStream&) = delete;

    std::int32_t growth_step = kDefaultGrowthStep;
    std::int32_t initial_size = kDefaultInitialSize;

    // Replaces the whole stream with the file's bytes (position 0); false, and an empty stream, when it cannot be
    // read.
    bool Load_From_File(const std::string& path);

    virtual void Write(const void* bytes, std::size_t count);
    void Write(std::string_view text) { Write(text.data(), text.size()); }
    // Copies up to `count` bytes from the position; gives the number copied.
    std::size_t Read(void* bytes, std::size_t count);
    // The byte at the position, and the position one further; false at the end.
    bool Read_Byte(unsigned char& byte);

    virtual void Seek_To(std::int64_t position);
    virtual std::int64_t Get_Pos() const { return position_; }
    virtual std::int64_t Get_Size() const { return size_; }
    virtual bool At_End() const { return position_ >= Get_Size(); }
    // Unchecked, as the position of any stream: beyond the size is allowed (a later write fills the gap with 0).
    void Set_Position(std::int64_t position) { position_ = position < 0 ? 0 : position; }
    // Cuts or extends (with 0 bytes) the stream; the position stays within it.
    void Set_Size(std::int64_t size);
    void Clear();

    // The bytes written or loaded (the size may run ahead of them), and the content: start to position.
    std::string_view Bytes() const { return bytes_; }
    std::string_view Content() const;

protected:
    virtual void bytes_changed() {}

private:
    // The bytes up to `end` exist (zeros where nothing was written).
    void fill_to(std::int64_t end) const;

    mutable Stream_Bytes bytes_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

// The source of a converter or text pass: the caller loads the whole file with Load_From_File.
class TTextStream : public QX_MemoryStream {
public:
    void Write(const void* bytes, std::size_t count) override;
    using QX_MemoryStream::Write;
    // True when the stream holds no CR at all (its lines end with LF alone, as Linux tools write them).
    bool Lf_Line_Ends() const;

protected:
    void bytes_changed() override { cr_known_ = false; }

private:
    mutable bool cr_known_ = false;
    mutable bool has_cr_ = false;
};

// Open modes (the numbers of the DOS file functions).
enum : std::int32_t {
    kModeRead = 0x3D00,
    kModeWrite = 0x3D01,
    kModeReadWrite = 0x3D02,
    kModeCreate = 0x3C00,
};

class TOBufStream : public QX_MemoryStream {
public:
    TOBufStream() = default;
    TOBufStream(const std::string& name, std::int32_t mode) { Init(name, mode); }
    ~TOBufStream() override;

    void Init(const std::string& name, std::int32_t mode);
    // Writes the content over the file when the mode writes (once); true when written or nothing was to write.
    bool Close();

    std::int32_t Mode() const { return mode_; }
    const std::string& Name() const { return name_; }

private:
    std::int32_t mode_ = kModeRead;
    std::string name_;
    bool closed_ = false;
};

class Buffered_Text : public TOBufStream {
public:
    Buffered_Text(const std::string& name, bool append, std::int64_t position);
};

bool Read_Stream_Line(QX_MemoryStream& stream, std::string& line, std::size_t max_chars);
// The text and CR LF.
void Write_Stream_Line(QX_MemoryStream& stream, std::string_view text);

bool Save_Stream_To_File(QX_MemoryStream& stream, const std::string& name);
// Each string and CR LF, saved as above; an empty name does nothing (false).
bool Save_Strings_To_File(const std::vector<std::string>& strings, const std::string& name);

// The box of a file that could not be written, captioned "Save the file" (shown through QuietMessageBox), with
// the reason the last failed write of this thread found (plat::last_write_error).
void Report_Write_Failure(const std::string& name);

}  // namespace qx::imp
