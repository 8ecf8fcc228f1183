/*
 * Gives two-word phrases new short forms built from letters of both words, in sweeps over a
 * glossary. A Short_Manager serves one pass: a counting sweep feeds its Count, and the writing
 * sweep calls its Converted_Short. Split must run before New_Short, because the two words are kept
 * in members between the calls. The pass and both previews reset the shared counts record first
 * and fill its before and after fields from the manager's lists; the previews do so only when
 * their sweep succeeds, the pass even when it fails. The Before and After previews then regroup
 * the view file by shared short forms.
 */
#include "importer/workshop/two_word_phrases.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/settings/profile.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace qx::imp {

namespace {

TwoWordCounts& counts()
{
    // Every pass and preview here shares this one record, and each resets it when it starts, so it
    // holds only the last run's counts.
    static TwoWordCounts c;
    return c;
}

bool is_word_char_of(unsigned char c, bool hyphens_separate)
{
    // When hyphens separate words, "-" ends a word whatever is_word_char says of it.
    if (c == '-' && hyphens_separate)
        return false;
    return is_word_char(c);
}

// The counting handler; the Before view also writes what it counted.
SweepHandler counting_handler(Short_Manager& manager, bool write)
{
    // The manager is captured by reference, so the handler must not be called after its pass's
    // manager is gone.
    return [&manager, write] {
        const SweepLine& l = sweep_line();
        manager.Count(l.short_form, l.expansion);
        if (write)
            Write_Phrase_Entry();
    };
}

// A sweep that only counts: nothing else is done with the lines.
SweepHandlers counting_only(Short_Manager& manager)
{
    // Because it starts from empty handlers, the counting sweep does nothing with any other kind
    // of line.
    SweepHandlers handlers = Empty_Sweep_Handlers();
    handlers[kSlotPhraseEntry] = counting_handler(manager, false);
    return handlers;
}

SweepHandler converting_handler(Short_Manager& manager)
{
    return [&manager] {
        SweepLine& l = sweep_line();
        // Command and rich-text phrases keep their short form but are still written below.
        if (Is_Command_Or_Rtf(l.expansion))
            ++counts().not_converted;
        else
            l.short_form = manager.Converted_Short(l.short_form, l.expansion);
        Write_Phrase_Entry();
    };
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::vector<std::string> lines;
    // A file that cannot be loaded gives no lines, which group_view_file reads as a file without
    // "[Phrases]".
    TTextStream stream;
    if (!stream.Load_From_File(path))
        return lines;
    std::string line;
    while (!stream.At_End()) {
        line.clear();
        Read_Stream_Line(stream, line, kPassLineChars);
        lines.push_back(line);
    }
    return lines;
}

// The view file grouped by the short forms of `list` that more than one phrase shares.
bool group_view_file(const std::string& view_file, const Short_Manager::Short_List& list)
{
    std::vector<std::string> old_lines = read_lines(view_file);
    bool has_phrases = false;
    for (const std::string& line : old_lines)
        has_phrases = has_phrases || line == "[Phrases]";
    // Without a "[Phrases]" line, or when the view file could not be read, the file stays as the
    // sweep wrote it and still counts as written.
    if (!has_phrases)
        return true;
    // Lines by the text before their first TAB, in file order: each group takes the first ones left.
    std::unordered_map<std::string, std::deque<std::size_t>> by_short;
    for (std::size_t i = 1; i < old_lines.size(); ++i) {
        const std::size_t tab = old_lines[i].find('\t');
        if (tab != std::string::npos)
            by_short[old_lines[i].substr(0, tab)].push_back(i);
    }
    // front() is reached only when a line equals "[Phrases]", so the file has at least one line.
    std::vector<std::string> grouped{old_lines.front(), "[Phrases]", ""};
    // The list is a std::map, so groups come in sorted short-form order; any line that falls in no
    // group is left out of the rewritten file.
    for (const auto& [short_form, count] : list) {
        if (count == 1)
            continue;
        const auto found = by_short.find(short_form);
        if (found == by_short.end() || found->second.empty())
            continue;
        // A group takes at most count lines, in file order; e.g. if "ab" is counted 3 but only two
        // lines begin "ab<TAB>", both are written and the group still ends with its empty line.
        for (int k = 0; k < count && !found->second.empty(); ++k) {
            grouped.push_back(old_lines[found->second.front()]);
            found->second.pop_front();
        }
        grouped.emplace_back();
    }
    grouped.emplace_back("[end]");
    return Save_Strings_To_File(grouped, view_file);
}

void take_counts(const Short_Manager& manager, bool duplicates_only)
{
    counts().before = Short_Manager::Shared(manager.Existing());
    // With duplicates only, after is read from the Third list, not from New.
    counts().after = Short_Manager::Shared(duplicates_only ? manager.Third() : manager.New());
}

}  // namespace

const TwoWordCounts& Two_Word_Counts()
{
    return counts();
}

bool Hyphens_Separate_Words()
{
    const std::string value =
        plat::get_profile_string(installation().Main_Ini, "Glossary Compile", "Hyphens Separate Words", "N");
    // An empty value, or one whose first character is anything but an upper-case 'Y' (such as
    // "y"), means hyphens join words.
    return !value.empty() && value[0] == 'Y';
}

bool Split_Two_Words(std::string_view expansion, bool hyphens_separate, std::string& first, std::string& second)
{
    first.clear();
    second.clear();
    // Example: "ice-cream cone" gives "ice-cream" and "cone" when hyphens join words; when they
    // separate, "cone" is a third word and the result is false. The outputs are cleared first, but
    // on false they may still hold partial words.
    std::size_t i = 0;
    auto skip_separators = [&] {
        while (i < expansion.size() && !is_word_char_of(static_cast<unsigned char>(expansion[i]), hyphens_separate))
            ++i;
    };
    auto collect = [&](std::string& word) {
        while (i < expansion.size() && is_word_char_of(static_cast<unsigned char>(expansion[i]), hyphens_separate))
            word += expansion[i++];
    };
    skip_separators();
    collect(first);
    skip_separators();
    collect(second);
    skip_separators();
    // Leading and trailing separators are allowed; i reaches the end only when nothing but
    // separators follows the second word.
    return !first.empty() && !second.empty() && i == expansion.size();
}

std::string Part_Letters(std::string_view word, int front, int end)
{
    std::string letters;
    std::size_t i = 0;
    // i advances over every character scanned, not only the ones taken, so the end search below
    // never goes back over what the front part looked at.
    for (int taken = 0; i < word.size() && taken < front; ++i) {
        const unsigned char c = fold_char(static_cast<unsigned char>(word[i]));
        if (Is_Short_Form_Char(c)) {
            letters += static_cast<char>(c);
            ++taken;
        }
    }
    // Only whether end is zero matters, and at most one letter is added. E.g. "Table" with front 2
    // and end 1 gives folded "ta" plus folded "e"; "ab" with front 2 gives no end letter, because
    // both characters were already scanned.
    if (end != 0) {
        for (std::size_t j = word.size(); j > i; --j) {
            const unsigned char c = fold_char(static_cast<unsigned char>(word[j - 1]));
            if (Is_Short_Form_Char(c)) {
                letters += static_cast<char>(c);
                break;
            }
        }
    }
    return letters;
}

// --- Short_Manager -------------------------------------------------------------------------------------------

Short_Manager::Short_Manager(const TwoWordPattern& pattern, bool duplicates_only, bool hyphens_separate)
    : pattern_(pattern), duplicates_only_(duplicates_only), hyphens_(hyphens_separate)
{
}

bool Short_Manager::Split(std::string_view expansion)
{
    // first_ and second_ keep the words for the next New_Short call, even after a false result.
    return Split_Two_Words(expansion, hyphens_, first_, second_);
}

std::string Short_Manager::New_Short() const
{
    return Part_Letters(first_, pattern_.front1, pattern_.end1) + Part_Letters(second_, pattern_.front2, pattern_.end2);
}

bool Short_Manager::count_in(Short_List& list, const std::string& short_form)
{
    // A new short form enters with 0 and is then incremented, so its count starts at 1; the result
    // tells whether the entry was new.
    const auto [it, added] = list.try_emplace(short_form, 0);
    ++it->second;
    return added;
}

void Short_Manager::Count(std::string_view short_form, std::string_view expansion)
{
    // Only entries with a short form of exactly two characters and a two-word expansion are
    // counted.
    if (Is_Command_Or_Rtf(expansion) || short_form.size() != 2 || !Split(expansion))
        return;
    const bool was_new = count_in(existing_, std::string(short_form));
    // With duplicates only, the first phrase of each existing short form adds nothing to new_;
    // only its second and later phrases do.
    if (duplicates_only_ && was_new)
        return;
    const std::string made = New_Short();
    // Made forms shorter than 2 characters or beginning with a digit are not counted here, though
    // Converted_Short still hands out those with 2 characters or more.
    if (made.size() >= 2 && !(made[0] >= '0' && made[0] <= '9'))
        count_in(new_, made);
}

std::string Short_Manager::Converted_Short(const std::string& short_form, std::string_view expansion)
{
    // There is no command check here; converting_handler filters those entries before it calls
    // this.
    if (short_form.size() != 2 || !Split(expansion))
        return short_form;
    std::string made = New_Short();
    // A short form of one character would read as a word, and none would drop the phrase: it keeps its own.
    return made.size() < 2 ? short_form : made;
}

int Short_Manager::Shared(const Short_List& list)
{
    // Example: counts ab 3, cd 1 and ef 2 give 5.
    int sum = 0;
    for (const auto& [short_form, count] : list)
        if (count > 1)
            sum += count;
    return sum;
}

// --- the pass and its previews -------------------------------------------------------------------------------

namespace {

// The pass's two sweeps: count, then write `output` with the new short forms (a preview without prefixes).
bool count_and_convert(Short_Manager& manager, const std::string& source, const std::string& output, bool preview)
{
    counts() = TwoWordCounts();
    // The counting sweep gets no output name and runs over the whole source first, so the manager
    // holds every short form before any entry is converted.
    if (!Sweep_Glossary(source, std::string(), counting_only(manager)))
        return false;
    SweepHandlers converting = Default_Sweep_Handlers();
    // A preview writes entries without frequency prefixes.
    converting.word_frequencies = converting.phrase_frequencies = !preview;
    converting[kSlotPhraseEntry] = converting_handler(manager);
    // The second sweep reads the source again and converts each phrase entry from its own
    // expansion.
    return Sweep_Glossary(source, output, converting);
}

}  // namespace

bool Convert_Two_Word_Phrases(const std::string& source, const std::string& target, const TwoWordPattern& pattern,
                              bool duplicates_only)
{
    if (source.empty() || target.empty())
        return false;
    Short_Manager manager(pattern, duplicates_only, Hyphens_Separate_Words());
    const Hourglass hourglass;
    const bool written = count_and_convert(manager, source, target, false);
    // The counts are taken even when writing the target failed.
    take_counts(manager, duplicates_only);
    return written;
}

bool Preview_Phrases_Before(const std::string& source, const std::string& view_file, const TwoWordPattern& pattern,
                            bool duplicates_only)
{
    if (source.empty() || view_file.empty())
        return false;
    Short_Manager manager(pattern, duplicates_only, Hyphens_Separate_Words());
    const Hourglass hourglass;
    counts() = TwoWordCounts();
    // This single sweep both counts each entry and writes it, unconverted, to the view file.
    SweepHandlers counting = Default_Sweep_Handlers();
    counting.word_frequencies = counting.phrase_frequencies = false;
    counting[kSlotPhraseEntry] = counting_handler(manager, true);
    if (!Sweep_Glossary(source, view_file, counting))
        return false;
    take_counts(manager, duplicates_only);
    return group_view_file(view_file, manager.Existing());
}

bool Preview_Phrases_After(const std::string& source, const std::string& view_file, const TwoWordPattern& pattern,
                           bool duplicates_only)
{
    if (source.empty() || view_file.empty())
        return false;
    Short_Manager manager(pattern, duplicates_only, Hyphens_Separate_Words());
    const Hourglass hourglass;
    if (!count_and_convert(manager, source, view_file, true))
        return false;
    take_counts(manager, duplicates_only);
    // The After view groups by the list that the pass never fills: it lists no phrases.
    return group_view_file(view_file, manager.Third());
}

}  // namespace qx::imp
