#include "platform/settings/profile.h"

#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/files/special_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace plat {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// One line of the file, split into what a lookup needs. The original text is kept for writing back.
struct Line {
    std::string text;
    bool is_section = false;
    bool is_key = false;
    std::string name;  // section or key name, trimmed
};

Line classify(std::string text)
{
    Line line;
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        // The name runs to the last ']' of the line: a section named after a path may hold ']' itself.
        auto close = t.rfind(']');
        line.is_section = true;
        line.name = std::string(trim(t.substr(0, close)));
    } else if (!t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            line.is_key = true;
            line.name = std::string(trim(t.substr(0, eq)));
        }
    }
    line.text = std::move(text);
    return line;
}

std::vector<Line> parse(const std::string& bytes)
{
    std::vector<Line> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back(classify(std::move(text)));
        start = end + 1;
    }
    return lines;
}

std::string join(const std::vector<Line>& lines)
{
    std::string out;
    for (const auto& l : lines) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

std::string_view value_of(const Line& line)
{
    std::string_view t = line.text;
    std::string_view v = trim(t.substr(t.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Range [first, last) of the lines of the first section named `section` (header excluded); nullopt if none.
struct SectionRange {
    size_t header;
    size_t first;
    size_t last;
};

std::optional<SectionRange> find_section(const std::vector<Line>& lines, const std::string& section,
                                         size_t from = 0)
{
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].is_section && same_name(lines[i].name, trim(section))) {
            size_t j = i + 1;
            while (j < lines.size() && !lines[j].is_section)
                ++j;
            return SectionRange{i, i + 1, j};
        }
    }
    return std::nullopt;
}

std::optional<size_t> key_index(const std::vector<Line>& lines, const std::string& section, const std::string& key)
{
    auto range = find_section(lines, section);
    if (!range)
        return std::nullopt;
    for (size_t i = range->first; i < range->last; ++i)
        if (lines[i].is_key && same_name(lines[i].name, trim(key)))
            return i;
    return std::nullopt;
}

const Line* find_key(const std::vector<Line>& lines, const std::string& section, const std::string& key)
{
    const auto at = key_index(lines, section, key);
    return at ? &lines[*at] : nullptr;
}

bool blank(const Line& line) { return trim(line.text).empty(); }

// A line break would split the entry into lines that read back as something else (or as other keys).
bool breaks_lines(const std::string& section, const std::string& key, const std::string& value)
{
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of("\r\n") != std::string::npos)
            return true;
    return false;
}

// Sets the key's value in the first section of the name (a missing section is added at the end, a missing key
// after the section's last line that is not blank), keeping the key as the file spells it.
struct KeySet {
    size_t line;   // the key's line now
    bool changed;  // false: the line said so already
};

KeySet set_key(std::vector<Line>& lines, const std::string& section, const std::string& key, const std::string& value)
{
    std::string sec = std::string(trim(section));
    std::string k = std::string(trim(key));
    std::string text = k + "=" + value;
    auto range = find_section(lines, sec);
    if (!range) {
        lines.push_back(classify("[" + sec + "]"));
        lines.push_back(classify(text));
        return {lines.size() - 1, true};
    }
    size_t insert_at = range->first;
    for (size_t i = range->first; i < range->last; ++i) {
        if (lines[i].is_key && same_name(lines[i].name, k)) {
            // Keep the key as it is spelt in the file; only the value changes.
            std::string_view old = lines[i].text;
            auto eq = old.find('=');
            std::string_view lead = trim(old.substr(0, eq));
            std::string now = std::string(lead) + "=" + value;
            if (now == old)
                return {i, false};
            lines[i] = classify(std::move(now));
            return {i, true};
        }
        if (!blank(lines[i]))
            insert_at = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at), classify(text));
    return {insert_at, true};
}

std::vector<Line> load(const std::string& path)
{
    auto bytes = read_whole_file(path);
    return bytes ? parse(*bytes) : std::vector<Line>{};
}

// A change of a settings file reads it, changes lines and replaces it whole. Programs change one file at once (the
// Importer and quillex both write the main settings file): each holds the lock beside the file from its read to
// its replacement, so that neither writes back what it read before the other's change and loses that change.
class Change {
public:
    explicit Change(const std::string& file) : path_(profile_path(file)), lock_(folder_made(file, path_)) {}

    const std::string& path() const { return path_; }
    std::vector<Line> lines() const { return load(path_); }
    // A file whose lock cannot be taken is not written: another program's change could be lost.
    bool store(const std::vector<Line>& lines, Flush flush = Flush::to_disk) const
    {
        return lock_.held() && replace_file_atomically(path_, join(lines), flush);
    }
    bool remove() const { return lock_.held() && (std::remove(path_.c_str()) == 0 || errno == ENOENT); }

private:
    // The path, once the Windows folder is there for a bare name: the lock beside the file needs its folder.
    static const std::string& folder_made(const std::string& file, const std::string& path)
    {
        const std::string folder = path.substr(0, path.rfind('/'));
        const bool bare = to_native_path(file).find('/') == std::string::npos;
        if (bare && !folder.empty() && !folder_exists(folder))
            make_folders(folder);
        return path;
    }

    std::string path_;
    FileLock lock_;
};

}  // namespace

std::string windows_folder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        base = home_folder() + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/quillex";
}

std::string profile_path(const std::string& file)
{
    std::string path = to_native_path(file);
    if (path.find('/') != std::string::npos)
        return path;
    std::string folder = windows_folder();
    std::string exact = folder + "/" + path;
    if (file_exists(exact))
        return exact;
    // Windows file names do not care about case; a bare name finds its file whatever case it was written in.
    if (DIR* dir = ::opendir(folder.c_str())) {
        std::string found;
        while (dirent* e = ::readdir(dir)) {
            if (same_name(e->d_name, path)) {
                found = folder + "/" + e->d_name;
                break;
            }
        }
        ::closedir(dir);
        if (!found.empty())
            return found;
    }
    return exact;
}

std::string get_profile_string(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& def, size_t buffer_size)
{
    auto lines = load(profile_path(file));
    const Line* line = find_key(lines, section, key);
    std::string value = line ? std::string(value_of(*line)) : def;
    if (buffer_size == 0)
        return {};
    if (value.size() > buffer_size - 1)
        value.resize(buffer_size - 1);
    return value;
}

int get_profile_int(const std::string& file, const std::string& section, const std::string& key, int def)
{
    auto lines = load(profile_path(file));
    const Line* line = find_key(lines, section, key);
    if (!line)
        return def;
    std::string_view v = value_of(*line);
    bool negative = false;
    if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v.remove_prefix(1);
    }
    long long n = 0;
    for (char c : v) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + (c - '0');
        if (n > 0x7FFFFFFFLL)
            n = 0x7FFFFFFFLL;
    }
    return static_cast<int>(negative ? -n : n);
}

bool write_profile_string(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value)
{
    return write_profile_string(file, section, key, value, Flush::to_disk);
}

bool write_profile_string(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value, Flush flush)
{
    if (breaks_lines(section, key, value))
        return false;
    const Change change(file);
    auto lines = change.lines();
    // What the line says already needs no write (and no wait for the disk).
    return !set_key(lines, section, key, value).changed || change.store(lines, flush);
}

bool delete_profile_key(const std::string& file, const std::string& section, const std::string& key)
{
    const Change change(file);
    auto lines = change.lines();
    auto range = find_section(lines, section);
    if (!range)
        return true;
    bool changed = false;
    for (size_t i = range->last; i-- > range->first;) {
        if (lines[i].is_key && same_name(lines[i].name, trim(key))) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        }
    }
    return changed ? change.store(lines) : true;
}

bool delete_profile_section(const std::string& file, const std::string& section)
{
    const Change change(file);
    auto lines = change.lines();
    bool changed = false;
    // Every section of that name goes, so that a later read cannot find a second copy of it.
    while (auto range = find_section(lines, section)) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(range->last));
        changed = true;
    }
    return changed ? change.store(lines) : true;
}

std::vector<std::string> get_profile_sections(const std::string& file)
{
    std::vector<std::string> names;
    for (const auto& l : load(profile_path(file))) {
        if (!l.is_section)
            continue;
        bool seen = false;
        for (const auto& n : names)
            seen = seen || same_name(n, l.name);
        if (!seen)
            names.push_back(l.name);
    }
    return names;
}

std::vector<std::string> get_profile_keys(const std::string& file, const std::string& section)
{
    std::vector<std::string> names;
    auto lines = load(profile_path(file));
    auto range = find_section(lines, section);
    if (!range)
        return names;
    for (size_t i = range->first; i < range->last; ++i) {
        if (!lines[i].is_key)
            continue;
        bool seen = false;
        for (const auto& n : names)
            seen = seen || same_name(n, lines[i].name);
        if (!seen)
            names.push_back(lines[i].name);
    }
    return names;
}

bool ProfileUndo::write(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value)
{
    if (breaks_lines(section, key, value))
        return false;
    const Change change(file);
    auto lines = change.lines();
    // What was there is read under the lock of the write that changes it: nobody's change falls in between.
    const bool file_there = file_exists(change.path());
    const bool section_there = find_section(lines, section).has_value();
    std::optional<std::string> was;
    if (const auto at = key_index(lines, section, key))
        was = lines[*at].text;
    const KeySet set = set_key(lines, section, key, value);
    if (set.changed && !change.store(lines))
        return false;
    bool known_file = false;
    for (const File& f : files_)
        known_file = known_file || f.path == change.path();
    if (!known_file)
        files_.push_back(File{change.path(), file_there});
    for (Key& k : keys_) {
        if (k.path == change.path() && same_name(k.section, trim(section)) && same_name(k.key, trim(key))) {
            k.now = lines[set.line].text;
            return true;
        }
    }
    keys_.push_back(Key{change.path(), std::string(trim(section)), std::string(trim(key)), std::move(was),
                        section_there, lines[set.line].text});
    return true;
}

std::vector<std::string> ProfileUndo::put_back()
{
    std::vector<std::string> failed;
    for (const File& file : files_) {
        const Change change(file.path);
        auto lines = change.lines();
        bool changed = false;
        for (auto k = keys_.rbegin(); k != keys_.rend(); ++k) {
            if (k->path != file.path)
                continue;
            const auto at = key_index(lines, k->section, k->key);
            // A line that is no longer what the last write here left is someone else's since: it stays.
            if (!at || lines[*at].text != k->now)
                continue;
            if (k->was) {
                changed = changed || *k->was != k->now;
                lines[*at] = classify(*k->was);
                continue;
            }
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
            changed = true;
            const auto range = find_section(lines, k->section);
            bool empty = true;
            for (size_t i = range ? range->first : 0; range && i < range->last; ++i)
                empty = empty && blank(lines[i]);
            if (range && empty && !k->section_was)
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                            lines.begin() + static_cast<std::ptrdiff_t>(range->last));
        }
        bool left_empty = true;
        for (const Line& line : lines)
            left_empty = left_empty && blank(line);
        const bool ok = !file.existed && left_empty ? change.remove() : !changed || change.store(lines);
        if (!ok)
            failed.push_back(file.path);
    }
    keys_.clear();
    files_.clear();
    return failed;
}

}  // namespace plat
