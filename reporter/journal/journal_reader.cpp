#include "reporter/journal/journal_reader.h"

#include "core/journal/journal_format.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

bool is_blank_char(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

bool TMemoImport::Is_Skipped_Line(std::string_view line)
{
    bool blank = true;
    for (char c : line) {
        if (!is_blank_char(c)) {
            blank = false;
            break;
        }
    }
    if (blank)
        return true;
    // The header, also one that a merge carried into the middle of a journal: every field begins with "#".
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(kJournalSeparator, start);
        if (end == std::string_view::npos)
            end = line.size();
        std::size_t first = start;
        while (first < end && line[first] == ' ')
            ++first;
        if (first >= end || line[first] != '#')
            return false;
        start = end + 1;
    }
    return true;
}

bool TMemoImport::LoadFile()
{
    lines_.clear();
    bytes_.clear();
    cursor_ = -1;
    loaded_ = false;
    if (!mapped_.open(plat::to_native_path(file_name_)))
        return false;
    Split_Lines(mapped_.bytes());
    loaded_ = true;
    cursor_ = lines_.empty() ? -1 : 0;
    return true;
}

void TMemoImport::Load_Text(std::string bytes)
{
    mapped_.close();
    bytes_ = std::move(bytes);
    Split_Lines(bytes_);
    loaded_ = true;
    cursor_ = lines_.empty() ? -1 : 0;
}

void TMemoImport::Split_Lines(std::string_view all)
{
    lines_.clear();
    std::size_t line_ends = 1;
    const char* const end = all.data() + all.size();
    for (const char* p = all.data(); p != end && (p = static_cast<const char*>(std::memchr(p, '\n', end - p)));
         ++p)
        ++line_ends;
    lines_.reserve(line_ends);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
        if (end == std::string_view::npos)
            end = all.size();
        std::size_t stop = end;
        if (stop > start && all[stop - 1] == '\r')
            --stop;
        const std::string_view line = all.substr(start, stop - start);
        if (!Is_Skipped_Line(line))
            lines_.push_back(line);
        start = next;
    }
}

bool TMemoImport::Next_Line(int& index, std::string_view& text)
{
    if (At_End())
        return false;
    index = cursor_;
    text = lines_[static_cast<std::size_t>(cursor_)];
    ++cursor_;
    return true;
}

std::string_view TMemoImport::GetField(std::string_view line, int n)
{
    std::size_t start = 0;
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
    const std::size_t dollar = field.find('$');
    if (dollar != std::string_view::npos)
        field.remove_prefix(dollar + 1);
    return field;
}

}  // namespace qx
