#include "glossary_tools/edits/line_placement.h"

#include "core/glossary/glossary_line.h"
#include "core/glossary/line_editor.h"
#include "core/preferences.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace qx {

namespace {

constexpr const char* kWordsHeader = "[Words]";
constexpr const char* kPhrasesHeader = "[Phrases]";
constexpr const char* kEndText = "[end]";

bool is_boundary(int kind)
{
    return kind == kHeaderLine || kind == kIncludeLine || kind == kWordsLine || kind == kPhrasesLine ||
           kind == kEndLine;
}

bool is_phrase_line(int kind)
{
    return kind == kPlainEntry || kind == kCommandEntry || kind == kRichEntry;
}

// A character of a short form as an unsigned byte; past the end it is 0, as a terminator would be.
unsigned char char_at(std::string_view text, size_t i)
{
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// Byte order with the ASCII letters A to Z taken as a to z.
int compare_ascii_ci(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// What the placement rules need to know of a line.
struct LineInfo {
    int kind = kInvalidLine;
    std::string short_form;
};

// Where the entry line goes, with the lines that go before and after it (blanks, a new header, "[end]").
struct Placement {
    int at = 0;
    std::vector<std::string> before;
    std::vector<std::string> after;
};

LineInfo classify(std::string_view line)
{
    ParsedLine parsed = Parse_Glossary_Line(line);
    LineInfo info;
    info.kind = parsed.kind;
    if (is_entry_kind(parsed.kind))
        info.short_form = std::move(parsed.short_form);
    return info;
}

// The line list with every line parsed once: the placement rules walk the file more than once, and parsing
// is what a walk costs. The lines are taken out of the editor for the edit and given back at the end, so that
// moving a group is one pass over the list rather than one per line.
class ClassifiedLines {
public:
    explicit ClassifiedLines(lineEditorT& editor) : editor_(editor), lines_(editor.take_lines())
    {
        infos_.reserve(lines_.size() + 8);
        for (const std::string& line : lines_)
            infos_.push_back(classify(line));
    }
    ~ClassifiedLines() { editor_.set_lines(std::move(lines_)); }
    ClassifiedLines(const ClassifiedLines&) = delete;
    ClassifiedLines& operator=(const ClassifiedLines&) = delete;

    int count() const { return static_cast<int>(infos_.size()); }
    const LineInfo& info(int i) const { return infos_[static_cast<size_t>(i)]; }
    const std::string& text(int i) const { return lines_[static_cast<size_t>(i)]; }

    void append(const std::string& text)
    {
        lines_.push_back(text);
        infos_.push_back(classify(text));
    }
    int first_of_kind(int kind) const
    {
        for (int i = 0; i < count(); ++i)
            if (info(i).kind == kind)
                return i;
        return -1;
    }

    // Removes every line that `member` names, keeping the order of the others, and answers them in their
    // top-to-bottom order with the index of the topmost one (-1 when there was none).
    std::vector<std::string> gather(const std::function<bool(const LineInfo&)>& member, int& top)
    {
        std::vector<std::string> kept;
        top = -1;
        size_t write = 0;
        for (size_t read = 0; read < infos_.size(); ++read) {
            if (member(infos_[read])) {
                if (top < 0)
                    top = static_cast<int>(write);
                kept.push_back(std::move(lines_[read]));
                continue;
            }
            if (write != read) {
                lines_[write] = std::move(lines_[read]);
                infos_[write] = std::move(infos_[read]);
            }
            ++write;
        }
        lines_.resize(write);
        infos_.resize(write);
        return kept;
    }

    // Inserts the lines of `place` around the kept lines and the entry line, in one go.
    void put(const Placement& place, std::vector<std::string> kept, const std::string& entry_line)
    {
        std::vector<std::string> block = place.before;
        const int entry_at = place.at + static_cast<int>(block.size() + kept.size());
        for (auto& line : kept)
            block.push_back(std::move(line));
        block.push_back(entry_line);
        block.insert(block.end(), place.after.begin(), place.after.end());
        std::vector<LineInfo> block_infos;
        block_infos.reserve(block.size());
        for (const auto& line : block)
            block_infos.push_back(classify(line));
        lines_.insert(lines_.begin() + place.at, std::make_move_iterator(block.begin()),
                      std::make_move_iterator(block.end()));
        infos_.insert(infos_.begin() + place.at, std::make_move_iterator(block_infos.begin()),
                      std::make_move_iterator(block_infos.end()));
        editor_.Set_Insert_Line(entry_at);
    }

private:
    lineEditorT& editor_;
    std::vector<std::string> lines_;
    std::vector<LineInfo> infos_;
};

// A new Words section near the top: blank, "[Words]", blank, the entry, blank. It goes at index 2 (the end of
// a shorter file), but never below a "[Phrases]" header in the first two lines: the new section would split
// the Phrases section and the phrase lines after it would be read as words, that is, not at all.
Placement words_section_place(const ClassifiedLines& c)
{
    int at = std::min(2, c.count());
    for (int i = 0; i < std::min(2, c.count()); ++i) {
        if (c.info(i).kind == kPhrasesLine) {
            at = i;
            break;
        }
    }
    return {at, {"", kWordsHeader, ""}, {""}};
}

// A new Phrases section at the end: blank, "[Phrases]", blank, the entry, blank, "[end]".
Placement phrases_section_place(const ClassifiedLines& c)
{
    return {c.count(), {"", kPhrasesHeader, ""}, {"", kEndText}};
}

// After the last line, followed by two blanks and a new "[end]".
Placement end_of_file_place(const ClassifiedLines& c)
{
    return {c.count(), {}, {"", "", kEndText}};
}

// Where a new group of lines goes in the section of `header_kind`: before the first section boundary or the
// first line that `sorts_after` names, set apart by a blank line on each side; at the end of the file before
// two blanks and a new "[end]".
Placement new_group_place(ClassifiedLines& c, int header_kind,
                          const std::function<Placement(const ClassifiedLines&)>& create,
                          const std::function<bool(const LineInfo&)>& sorts_after)
{
    const int header = c.first_of_kind(header_kind);
    if (header < 0)
        return create(c);
    if (header == c.count() - 1)
        c.append("");
    for (int i = header + 1; i < c.count(); ++i) {
        const LineInfo& info = c.info(i);
        if (is_boundary(info.kind) || sorts_after(info))
            return {i, {""}, {""}};
    }
    return end_of_file_place(c);
}

// The place of a general glossary's word line: in the first Words section, before the first word line of a
// later letter or of the same letter and a word that is not smaller (never above line 2), else at the section's
// end, set apart from the next section.
Placement sorted_word_place(ClassifiedLines& c, unsigned char letter, std::string_view word)
{
    const int header = c.first_of_kind(kWordsLine);
    if (header < 0)
        return words_section_place(c);
    if (header == c.count() - 1)
        c.append("");
    for (int i = header + 1; i < c.count(); ++i) {
        const LineInfo& info = c.info(i);
        if (is_boundary(info.kind))
            return {i, {""}, {""}};
        if (info.kind != kWordEntry)
            continue;
        const unsigned char other = char_at(info.short_form, 0);
        if (other > letter)
            return {std::max(i, 2), {}, {}};
        // Only the words of the same letter are read again for their long form.
        if (other == letter && compare_ascii_ci(Parse_Glossary_Line(c.text(i)).expansion, word) >= 0)
            return {std::max(i, 2), {}, {}};
    }
    return end_of_file_place(c);
}

bool same_phrase_group(std::string_view line_short, std::string_view short_form, PhraseGrouping grouping)
{
    if (char_at(line_short, 0) != char_at(short_form, 0) || char_at(line_short, 1) != char_at(short_form, 1))
        return false;
    if (grouping.by_length && line_short.size() != short_form.size())
        return false;
    if (grouping.alphabetize && line_short != short_form)
        return false;
    return true;
}

bool phrase_sorts_after(std::string_view line_short, std::string_view short_form, PhraseGrouping grouping)
{
    if (char_at(line_short, 0) != char_at(short_form, 0))
        return char_at(line_short, 0) > char_at(short_form, 0);
    if (char_at(line_short, 1) != char_at(short_form, 1))
        return char_at(line_short, 1) > char_at(short_form, 1);
    if (grouping.by_length) {
        if (line_short.size() != short_form.size())
            return line_short.size() > short_form.size();
        return grouping.alphabetize && line_short > short_form;
    }
    return grouping.alphabetize && line_short > short_form;
}

bool entry_matches(std::string_view line, std::string_view short_form, std::string_view long_form)
{
    // Most lines cannot hold the entry at all; the parse is only paid for those that might.
    if (line.find(long_form) == std::string_view::npos)
        return false;
    const ParsedLine parsed = Parse_Glossary_Line(line);
    return is_entry_kind(parsed.kind) && parsed.short_form == short_form && parsed.expansion == long_form;
}

}  // namespace

PhraseGrouping Phrase_Grouping()
{
    const Preferences& prefs = preferences();
    return {prefs.phrase_sorting, prefs.phrase_alphabetization};
}

int Find_Entry_Line(const lineEditorT& lines, std::string_view short_form, std::string_view long_form)
{
    for (int i = 0; i < lines.count(); ++i)
        if (entry_matches(lines.Line_Text(i), short_form, long_form))
            return i;
    return -1;
}

void Delete_Entry_Lines(lineEditorT& lines, std::string_view short_form, std::string_view long_form)
{
    std::vector<std::string> all = lines.take_lines();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const std::string& line) { return entry_matches(line, short_form, long_form); }),
              all.end());
    lines.set_lines(std::move(all));
}

void Replace_Entry_Lines(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                         const std::string& new_line)
{
    const int first = Find_Entry_Line(lines, short_form, long_form);
    if (first < 0)
        return;
    Delete_Entry_Lines(lines, short_form, long_form);
    lines.Insert_Text(first, new_line);
    lines.Set_Insert_Line(first);
}

void Insert_Word_Line(lineEditorT& lines, std::string_view short_form, std::string_view,
                      const std::string& entry_line)
{
    ClassifiedLines c(lines);
    const unsigned char letter = char_at(short_form, 0);
    int top = -1;
    std::vector<std::string> kept = c.gather(
        [&](const LineInfo& info) { return info.kind == kWordEntry && char_at(info.short_form, 0) == letter; }, top);
    const Placement place =
        top >= 0 ? Placement{top, {}, {}}
                 : new_group_place(c, kWordsLine, words_section_place, [&](const LineInfo& info) {
                       return info.kind == kWordEntry && char_at(info.short_form, 0) > letter;
                   });
    c.put(place, std::move(kept), entry_line);
}

void Insert_Sorted_Word_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                             const std::string& entry_line)
{
    ClassifiedLines c(lines);
    c.put(sorted_word_place(c, char_at(short_form, 0), long_form), {}, entry_line);
}

void Insert_Phrase_Line(lineEditorT& lines, std::string_view short_form, std::string_view long_form,
                        const std::string& entry_line)
{
    Insert_Phrase_Line(lines, short_form, long_form, entry_line, Phrase_Grouping());
}

void Insert_Phrase_Line(lineEditorT& lines, std::string_view short_form, std::string_view,
                        const std::string& entry_line, PhraseGrouping grouping)
{
    ClassifiedLines c(lines);
    int top = -1;
    std::vector<std::string> kept = c.gather(
        [&](const LineInfo& info) {
            return is_phrase_line(info.kind) && same_phrase_group(info.short_form, short_form, grouping);
        },
        top);
    const Placement place =
        top >= 0 ? Placement{top, {}, {}}
                 : new_group_place(c, kPhrasesLine, phrases_section_place, [&](const LineInfo& info) {
                       return is_phrase_line(info.kind) && phrase_sorts_after(info.short_form, short_form, grouping);
                   });
    c.put(place, std::move(kept), entry_line);
}

}  // namespace qx
