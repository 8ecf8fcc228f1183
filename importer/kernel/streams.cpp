/*
 * Whole files held in memory and written back in one piece. Stream_Bytes owns the raw room, taken
 * from the heap or, from plat::kLargeArrayBytes up, from the large arrays. QX_MemoryStream keeps a
 * logical size and a position over those bytes and turns the stretch between the bytes and the
 * size into real zeros only when fill_to is asked for it. Every load, write, resize and clear ends
 * with bytes_changed, which is how TTextStream drops its cached CR answer. TOBufStream and
 * Buffered_Text tie a stream to a file name and open mode and save through Save_Stream_To_File,
 * which deals with read-only targets and a run's staged files.
 */
#include "importer/kernel/streams.h"

#include "core/minidos/file_routines.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "platform/files/files.h"
#include "platform/text/screen_text.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qx::imp {

namespace {

constexpr const char* kSaveCaption = "Save the file";

// The name goes through plat::shown_name and sits between the two pieces of text.
plat::ScreenText with_name(const char* format_before, const std::string& name, const char* after)
{
    return format_before + plat::shown_name(name) + after;
}

// Med.glo becomes Med2.glo in the same folder.
std::string second_name(const std::string& name)
{
    std::string folder, base, extension;
    Split_File_Name(name, folder, base, extension);
    // The "2" goes before the extension, so each further Cancel adds one more: Med2.glo becomes
    // Med22.glo.
    return folder + base + "2" + extension;
}

bool make_writable(const std::string& path)
{
    std::error_code ec;
    // Only the owner write bit is added; the other bits stay, and a failure lands in ec instead of
    // throwing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add,
                                 ec);
    return !ec;
}

}  // namespace

// --- Stream_Bytes ------------------------------------------------------------------------------------------

void Stream_Bytes::move_to(std::size_t capacity)
{
    const bool large = capacity >= plat::kLargeArrayBytes;
    // A large array's room is taken whole: what it holds beyond the asked size costs nothing untouched.
    if (large)
        capacity = plat::array_memory(capacity);
    // The old bytes are copied before release, because the new room must receive them.
    char* moved = static_cast<char*>(large ? plat::allocate_array(capacity) : ::operator new(capacity));
    if (size_ > 0)
        std::memcpy(moved, data_, size_);
    // release frees with the old capacity_ and large_, so it has to run before either is replaced.
    release();
    data_ = moved;
    capacity_ = capacity;
    large_ = large;
}

void Stream_Bytes::release() noexcept
{
    if (large_)
        plat::free_array(data_, capacity_);
    else
        ::operator delete(data_);
    data_ = nullptr;
    capacity_ = 0;
}

void Stream_Bytes::resize(std::size_t size)
{
    if (size > size_) {
        // Doubling keeps repeated growth cheap: with a capacity of 100, a resize to 150 moves to
        // 200.
        if (size > capacity_)
            move_to(std::max(size, 2 * capacity_));
        // The new bytes are zeroed here, which is what lets the part of a stream beyond its
        // written bytes read as zeros.
        std::memset(data_ + size_, 0, size - size_);
    }
    size_ = size;
}

void Stream_Bytes::append(const char* bytes, std::size_t count)
{
    // size_ never exceeds capacity_, so the subtraction cannot wrap; appending 10 bytes to 95 in a
    // room of 100 moves to 200.
    if (count > capacity_ - size_)
        move_to(std::max(size_ + count, 2 * capacity_));
    // The count check keeps memcpy from ever being handed a pointer that may be null.
    if (count > 0)
        std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

// --- QX_MemoryStream ---------------------------------------------------------------------------------------

bool QX_MemoryStream::Load_From_File(const std::string& path)
{
    // Clearing first is what leaves an empty stream when the read fails.
    Clear();
    // Read straight into the stream's room, which is not cleared first.
    const auto read = plat::read_whole_file(path, [this](std::size_t bytes, std::size_t used) {
        return bytes_.room(bytes, used);
    });
    if (!read) {
        bytes_.clear();
        return false;
    }
    // The bytes the reader filled in become the size; the position is already 0 from Clear.
    bytes_.room(*read, *read);
    size_ = static_cast<std::int64_t>(*read);
    bytes_changed();
    return true;
}

void QX_MemoryStream::fill_to(std::int64_t end) const
{
    // fill_to is const yet grows bytes_, which is mutable; a size that runs ahead of the bytes
    // becomes real zeros only here.
    if (end > static_cast<std::int64_t>(bytes_.size()))
        bytes_.resize(static_cast<std::size_t>(end));
}

void QX_MemoryStream::Write(const void* bytes, std::size_t count)
{
    if (count == 0)
        return;
    const auto n = static_cast<std::int64_t>(count);
    // A size of 0 is also what Clear or Set_Size(0) leave, so the first write after either takes
    // initial_size again.
    if (size_ == 0) {
        size_ = std::max<std::int64_t>(initial_size, 0);
        // The room asked for is taken at once: growing by steps would copy everything written at every step.
        if (bytes_.empty())
            bytes_.reserve(static_cast<std::size_t>(size_));
    }
    // Whole steps while the block is no larger than a step; the size then stays ahead of the content.
    const std::int64_t end = position_ + n;
    // With a size of 65,000, writing 10 bytes at 64,995 ends at 65,005 and adds one step, giving
    // 75,000. An end exactly at the size also adds a step, and a block larger than the step adds
    // none.
    if (growth_step > 0 && n <= growth_step && end >= size_)
        size_ += ((end - size_) / growth_step + 1) * growth_step;
    size_ = std::max(size_, end);
    // A position set beyond the bytes with Set_Position gets its gap filled with zeros first.
    fill_to(position_);
    const auto at = static_cast<std::size_t>(position_);
    // Bytes that already exist from the position on are overwritten in place and the rest is
    // appended. With 100 bytes, writing 20 at position 90 copies 10 and appends 10.
    const std::size_t overlap = std::min(count, bytes_.size() - at);
    std::memcpy(bytes_.data() + at, bytes, overlap);
    bytes_.append(static_cast<const char*>(bytes) + overlap, count - overlap);
    position_ = end;
    bytes_changed();
}

std::size_t QX_MemoryStream::Read(void* bytes, std::size_t count)
{
    if (position_ >= size_)
        return 0;
    // A count beyond the size is cut to what lies between the position and the size.
    const std::size_t n = std::min(count, static_cast<std::size_t>(size_ - position_));
    fill_to(position_ + static_cast<std::int64_t>(n));
    std::memcpy(bytes, bytes_.data() + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
}

bool QX_MemoryStream::Read_Byte(unsigned char& byte)
{
    if (position_ >= size_)
        return false;
    const auto at = static_cast<std::size_t>(position_);
    // Past the bytes but within the size, a zero is given without filling anything in.
    byte = at < bytes_.size() ? static_cast<unsigned char>(bytes_.data()[at]) : 0;
    ++position_;
    return true;
}

void QX_MemoryStream::Seek_To(std::int64_t position)
{
    // The size itself is a valid position: the end.
    if (position < 0 || position > size_)
        throw QX_Stream_Exception();
    position_ = position;
}

void QX_MemoryStream::Set_Size(std::int64_t size)
{
    // Extending raises only the size: the zeros appear when fill_to reaches them.
    size_ = std::max<std::int64_t>(size, 0);
    if (static_cast<std::int64_t>(bytes_.size()) > size_)
        bytes_.resize(static_cast<std::size_t>(size_));
    position_ = std::min(position_, size_);
    bytes_changed();
}

void QX_MemoryStream::Clear()
{
    bytes_.clear();
    size_ = 0;
    position_ = 0;
    bytes_changed();
}

// The position may lie beyond the size after Set_Position, hence the minimum; fill_to makes the
// view cover any unwritten zeros.
std::string_view QX_MemoryStream::Content() const
{
    const std::int64_t end = std::min(position_, size_);
    fill_to(end);
    return std::string_view(bytes_).substr(0, static_cast<std::size_t>(end));
}

// --- TTextStream -------------------------------------------------------------------------------------------

void TTextStream::Write(const void* bytes, std::size_t count)
{
    QX_MemoryStream::Write(bytes, count);
}

bool TTextStream::Lf_Line_Ends() const
{
    // The cache is reset by bytes_changed, so it is recomputed after any load, write, resize or
    // clear.
    if (!cr_known_) {
        has_cr_ = Bytes().find('\r') != std::string_view::npos;
        cr_known_ = true;
    }
    return !has_cr_;
}

// --- TOBufStream -------------------------------------------------------------------------------------------

TOBufStream::~TOBufStream()
{
    // The result is lost here, so writers call Close themselves.
    Close();
}

void TOBufStream::Init(const std::string& name, std::int32_t mode)
{
    // An empty name leaves read mode, so Close never writes for it.
    mode_ = kModeRead;
    name_.clear();
    closed_ = false;
    if (!name.empty()) {
        mode_ = mode;
        // A failed load is not reported: the stream stays empty. The modes that write alone
        // (kModeWrite, kModeCreate) do not load.
        if (mode == kModeRead || mode == kModeReadWrite)
            Load_From_File(name);
    }
    name_ = name;
}

bool TOBufStream::Close()
{
    if (closed_ || mode_ == kModeRead)
        return true;
    // closed_ is set before saving, so a failed save is not tried again by the destructor.
    closed_ = true;
    return Save_Stream_To_File(*this, name_);
}

Buffered_Text::Buffered_Text(const std::string& name, bool append, std::int64_t position)
{
    if (append) {
        // Going on inside an existing file keeps what lies before the position.
        Init(name, kModeWrite);
        // kModeWrite does not load in Init, so the file is loaded here explicitly.
        Load_From_File(name);
        // Saving keeps only start to position, so old content beyond the last write is cut.
        Set_Position(position);
    } else {
        Init(name, kModeCreate);
    }
}

// --- lines and files ---------------------------------------------------------------------------------------

bool Read_Stream_Line(QX_MemoryStream& stream, std::string& line, std::size_t max_chars)
{
    line.clear();
    // Taken before reading, so a line end that is the last thing in the stream still counts as a
    // line.
    const bool had_more = !stream.At_End();
    unsigned char c = 0;
    // At max_chars the loop stops without a line end and the rest comes with the next call.
    while (line.size() < max_chars && stream.Read_Byte(c)) {
        if (c == '\r' || c == '\n') {
            unsigned char next = 0;
            // Any second CR or LF is taken into the line end, not only LF after CR: in "a\n\nb"
            // both LFs end "a". Any other byte is given back by stepping back one.
            if (stream.Read_Byte(next) && next != '\r' && next != '\n')
                stream.Seek_To(stream.Get_Pos() - 1);
            break;
        }
        line += static_cast<char>(c);
    }
    return had_more;
}

void Write_Stream_Line(QX_MemoryStream& stream, std::string_view text)
{
    stream.Write(text);
    stream.Write("\r\n", 2);
}

void Report_Write_Failure(const std::string& name)
{
    // Why, as the last failed write found it: a full disk, a name too long, no permission.
    const std::string why = ": " + plat::write_error_text(plat::last_write_error()) + ".";
    QuietMessageBox(0, with_name("File ", name, " could not be written") + why, kSaveCaption,
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool Save_Stream_To_File(QX_MemoryStream& stream, const std::string& name)
{
    // This cuts the caller's own stream: whatever lies beyond the position is dropped.
    if (!stream.At_End())
        stream.Set_Size(stream.Get_Pos());
    std::string target = name;
    for (;;) {
        // A reference to target, so each turn of the loop sees the name that Cancel produced.
        const std::string& path = target;
        if (!plat::file_exists(path) || !plat::is_read_only(path))
            break;
        if (import_state().Quiet_Mode) {
            // Nobody can answer the question: the file stays as it is, and the run says why.
            QuietMessageBox(0, with_name("File ", target, " is read-only. Nothing was written."), kSaveCaption,
                            plat::MB_OK | plat::MB_ICONWARNING);
            return false;
        }
        const int answer = QuietMessageBox(
            0,
            with_name("File ", target,
                      " is read-only.\r\n\r\nClick OK to over-write it. Click Cancel to\r\nsave the file under "
                      "another name"),
            kSaveCaption, plat::MB_OKCANCEL | plat::MB_ICONWARNING);
        // Any answer other than OK, closing the box included, tries the second name.
        if (answer == plat::ID_OK) {
            make_writable(path);
            break;
        }
        target = second_name(target);
    }
    // With a run, nothing is written now and the result is the staging's.
    if (Run_Files* run = import_state().run_files)
        return run->Stage(target, stream.Content());
    if (!plat::replace_file_atomically(target, stream.Content())) {
        Report_Write_Failure(target);
        return false;
    }
    return true;
}

bool Save_Strings_To_File(const std::vector<std::string>& strings, const std::string& name)
{
    if (name.empty())
        return false;
    QX_MemoryStream stream;
    std::size_t total = 0;
    for (const auto& s : strings)
        total += s.size() + 2;
    // The one byte beyond the total keeps the last write's end below the size, so no growth step
    // is added. An empty list gives 1, and with no write the size stays 0 and an empty file is
    // saved.
    stream.initial_size = static_cast<std::int32_t>(std::min<std::size_t>(total + 1, 0x7FFFFFFF));
    for (const auto& s : strings)
        Write_Stream_Line(stream, s);
    return Save_Stream_To_File(stream, name);
}

}  // namespace qx::imp
