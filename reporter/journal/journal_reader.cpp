/*
 * Loads a journal into memory, decodes it, and serves its data lines one by one. `LoadFile` reads
 * the whole file, while `Load_Text` takes bytes already in hand. Both pass the bytes through
 * `Text_Of`, which finds a UTF-16 or UTF-8 byte-order mark and converts to cp1252 when it can.
 * `Start_Lines` then detects CR line ends, counts an upper bound of lines and notes whether the
 * header comes first. `Next_Line` walks the text from a shared cursor, skipping blank and header
 * lines. `GetField` and `GetMoneyField` cut TAB fields out of a line.
 */
#include "reporter/journal/journal_reader.h"

#include "core/journal/journal_format.h"
#include "platform/files/files.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool is_blank_char(char c)
{
    // Space and every control byte count as blank; the unsigned cast keeps bytes above 127
    // non-blank.
    return static_cast<unsigned char>(c) <= ' ';
}

bool is_blank(std::string_view line)
{
    for (char c : line)
        if (!is_blank_char(c))
            return false;
    return true;
}

// The header, also one that a merge carried into the middle of a journal: every field begins with "#".
bool is_header(std::string_view line)
{
    std::size_t start = 0;
    // `<=` lets a trailing TAB produce an empty last field, which fails the test: "#a\t#b" is a
    // header, "#a\t" and an empty line are not.
    while (start <= line.size()) {
        std::size_t end = line.find(kJournalSeparator, start);
        if (end == std::string_view::npos)
            end = line.size();
        std::size_t first = start;
        // Spaces may come before the '#'.
        while (first < end && line[first] == ' ')
            ++first;
        if (first >= end || line[first] != '#')
            return false;
        start = end + 1;
    }
    return true;
}

// Whether the first line holds a CR alone with more text after it: then the file's lines end in CR (a journal
// from an old Macintosh, or one a counting appended to since, whose later lines end in CR LF).
bool has_cr_line_ends(std::string_view all)
{
    const char* const begin = all.data();
    const char* const end = begin + all.size();
    const char* lf = static_cast<const char*>(std::memchr(begin, '\n', all.size()));
    const char* const first_line_end = lf ? lf : end;
    // Only CRs in the first line are checked, and a CR followed by LF is an ordinary CR LF end:
    // "a\rb\r\n" gives true, "a\r\n" gives false.
    for (const char* cr = begin;
         (cr = static_cast<const char*>(std::memchr(cr, '\r', static_cast<std::size_t>(first_line_end - cr))));
         ++cr)
        if (cr + 1 < end && cr[1] != '\n')
            return true;
    return false;
}

}  // namespace

bool TMemoImport::Is_Skipped_Line(std::string_view line)
{
    return is_blank(line) || is_header(line);
}

bool TMemoImport::LoadFile()
{
    // Every piece of state is reset first, so a failed load leaves nothing of the previous one.
    bytes_.clear();
    converted_.clear();
    format_ = {};
    Start_Lines({});
    loaded_ = false;
    file_.reset();
    file_size_ = 0;
    // One read into room of the file's size, left unfilled until then (a year's journal is a hundred megabytes).
    const auto room = [this](std::size_t bytes, std::size_t used) {
        // The callback gets the size needed and the bytes already held, copies those into the new
        // buffer, and returns where the read continues.
        auto more = std::make_unique_for_overwrite<char[]>(bytes);
        if (used > 0)
            std::memcpy(more.get(), file_.get(), used);
        file_ = std::move(more);
        return file_.get();
    };
    const auto size = plat::read_whole_file(plat::to_native_path(file_name_), room);
    if (!size) {
        file_.reset();
        return false;
    }
    file_size_ = *size;
    Start_Lines(Text_Of(Bytes()));
    loaded_ = true;
    return true;
}

void TMemoImport::Load_Text(std::string bytes)
{
    file_.reset();
    file_size_ = 0;
    bytes_ = std::move(bytes);
    Start_Lines(Text_Of(bytes_));
    loaded_ = true;
}

std::string_view TMemoImport::Text_Of(std::string_view bytes)
{
    using Encoding = JournalFormat::Encoding;
    format_ = {};
    converted_.clear();
    const bool utf16 = bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark);
    if (utf16) {
        if (plat::utf16_to_cp1252(bytes.substr(2), bytes.starts_with(kUtf16BigMark), converted_, format_.unheld)) {
            format_.encoding = Encoding::Utf16;
            return converted_;
        }
        // When conversion fails, the format is reset and only the encoding is recorded; the bytes
        // after the mark are returned unconverted.
        converted_.clear();
        format_ = {};
        format_.encoding = Encoding::Utf16MarkNotFollowed;
        return bytes.substr(2);
    }
    if (bytes.starts_with(kUtf8Mark)) {
        const std::string_view text = bytes.substr(kUtf8Mark.size());
        if (plat::utf8_text_to_cp1252(text, converted_, format_.unheld)) {
            format_.encoding = Encoding::Utf8Marked;
            return converted_;
        }
        converted_.clear();
        format_ = {};
        format_.encoding = Encoding::Utf8MarkNotFollowed;
        return text;
    }
    // Without a mark, the bytes are used as they are and the format stays default.
    return bytes;
}

void TMemoImport::Start_Lines(std::string_view all)
{
    text_ = all;
    cursor_ = 0;
    index_ = 0;
    // Must come before the count, because it decides whether CRs end lines.
    format_.cr_line_ends = has_cr_line_ends(all);
    // Starts at 1 because the last line may lack an end; with CR ends each byte of a CR LF is
    // counted, so this is an upper bound: "a\nb" gives 2.
    std::size_t line_ends = 1;
    const char* const end = all.data() + all.size();
    for (char mark : {'\n', '\r'}) {
        if (mark == '\r' && !format_.cr_line_ends)
            break;
        for (const char* p = all.data(); p != end && (p = static_cast<const char*>(std::memchr(p, mark, end - p)));
             ++p)
            ++line_ends;
    }
    most_lines_ = all.empty() ? 0 : line_ends;
    // Whether the journal begins with its header, blank lines aside.
    for (std::size_t start = 0; start < all.size();) {
        std::size_t next = 0;
        const std::string_view line = Line_At(start, next);
        start = next;
        if (!is_blank(line)) {
            // The first non-blank line decides; text that is all blank leaves the default.
            format_.no_header = !is_header(line);
            break;
        }
    }
}

std::string_view TMemoImport::Line_At(std::size_t start, std::size_t& next) const
{
    const std::string_view all = text_;
    // With CR line ends, either byte ends a line.
    std::size_t stop = format_.cr_line_ends ? all.find_first_of("\r\n", start) : all.find('\n', start);
    next = all.size();
    if (stop == std::string_view::npos) {
        stop = all.size();
    } else {
        next = stop + 1;
        // A CR LF is consumed as one line end.
        if (all[stop] == '\r' && next < all.size() && all[next] == '\n')
            ++next;
    }
    // A CR before the LF (or before the end) is part of the line end.
    if (stop > start && all[stop - 1] == '\r')
        --stop;
    return all.substr(start, stop - start);
}

bool TMemoImport::Next_Line(int& index, std::string_view& text)
{
    while (cursor_ < text_.size()) {
        std::size_t next = 0;
        const std::string_view line = Line_At(cursor_, next);
        cursor_ = next;
        if (is_blank(line) || is_header(line))
            continue;
        // Numbers count only the lines returned, so skipped lines use none.
        index = index_++;
        text = line;
        return true;
    }
    return false;
}

std::string_view TMemoImport::GetField(std::string_view line, int n)
{
    std::size_t start = 0;
    // `n` counts from 1, and 0 also gives the first field; on "a\tb\tc", n = 3 gives "c", and a
    // line with fewer fields gives an empty view.
    for (int piece = 1; piece < n; ++piece) {
        const std::size_t end = line.find(kJournalSeparator, start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    return line.substr(start, std::min(line.find(kJournalSeparator, start), line.size()) - start);
}

std::string_view TMemoImport::GetMoneyField(std::string_view line, int n)
{
    std::string_view field = GetField(line, n);
    // Everything up to and including the first '$' is dropped; a field without '$' is returned
    // whole.
    const std::size_t dollar = field.find('$');
    if (dollar != std::string_view::npos)
        field.remove_prefix(dollar + 1);
    return field;
}

}  // namespace qx
