#pragma once
// Two-word phrase shorts: phrases of exactly two words often carry two-letter short forms that collide. The pass
// gives each of them a new short form made of letters of both words, by the pattern of the Phrases page: the
// first letters of the first word, optionally its last letter, the first letters of the second word, optionally
// its last letter.
//
// Contract:
// - Words: a run of characters of a class below 4 (letters, accented letters, digits, "-" and "_"); "-"
//   separates words when [Glossary Compile] "Hyphens Separate Words" of the main settings file begins with "Y"
//   (read once per pass; default "N"). `Split_Two_Words` is true when the expansion holds exactly two words.
// - `Part_Letters(word, front, end)`: the first `front` characters of the word whose folded form is "-", a digit,
//   "_" or "a"-"z" (folded; others passed over), then, when `end` is not 0, the last such character after them.
//   The new short form is the first word's part letters followed by the second word's.
// - `Convert_Two_Word_Phrases(source, target, pattern, duplicates only)`: a first sweep counts, a second writes the
//   target. Each phrase entry whose expansion is two words and whose short form has exactly 2 characters gets
//   the new short form, unless that has fewer than 2 characters (it then keeps its own). A "{command}" or
//   rich-text phrase keeps its short form and is counted as not converted. Every entry goes through the default
//   phrase writer. Empty names do nothing. The result tells whether the target was written.
// - `Two_Word_Counts()` after a pass or preview: not converted; before, the number of counted two-word phrases
//   whose 2-character short form is shared (sum of the counts above 1); after, the same among the new short
//   forms that have 2 characters or more and do not begin with a digit. With "duplicates only" a phrase whose
//   short form is not shared is not counted among the new ones, and "after" is read from a list nothing fills.
// - Previews (no frequency prefixes): Before writes the source's entries, After the converted entries, into the
//   view file; then, when that file has a "[Phrases]" line, it is rewritten as its first line, "[Phrases]", an
//   empty line, and for each short form of the list the view groups by (the existing short forms for Before,
//   the list nothing fills for After) counted more than once, the entries with that short form, then an empty
//   line; last "[end]". The result tells whether the view file was written.
#include <map>
#include <string>
#include <string_view>

namespace qx::imp {

struct TwoWordPattern {
    int front1 = 1;
    int end1 = 0;
    int front2 = 1;
    int end2 = 0;
};

struct TwoWordCounts {
    int not_converted = 0;
    int before = 0;
    int after = 0;
};

const TwoWordCounts& Two_Word_Counts();

bool Hyphens_Separate_Words();
bool Split_Two_Words(std::string_view expansion, bool hyphens_separate, std::string& first, std::string& second);
std::string Part_Letters(std::string_view word, int front, int end);

// The counts of one pass: short forms with the number of two-word phrases that have them.
class Short_Manager {
public:
    using Short_List = std::map<std::string, int>;

    Short_Manager(const TwoWordPattern& pattern, bool duplicates_only, bool hyphens_separate);

    // The expansion is two words (kept as first and second word).
    bool Split(std::string_view expansion);
    std::string New_Short() const;
    // The counting of a phrase entry (short form, expansion).
    void Count(std::string_view short_form, std::string_view expansion);
    // The short form the converted entry gets: the new one, or its own.
    std::string Converted_Short(const std::string& short_form, std::string_view expansion);

    const Short_List& Existing() const { return existing_; }
    const Short_List& New() const { return new_; }
    const Short_List& Third() const { return third_; }
    // The sum of the counts above 1.
    static int Shared(const Short_List& list);

private:
    static bool count_in(Short_List& list, const std::string& short_form);

    Short_List existing_;
    Short_List new_;
    Short_List third_;
    std::string first_;
    std::string second_;
    TwoWordPattern pattern_;
    bool duplicates_only_;
    bool hyphens_;
};

bool Convert_Two_Word_Phrases(const std::string& source, const std::string& target, const TwoWordPattern& pattern,
                              bool duplicates_only = false);
bool Preview_Phrases_Before(const std::string& source, const std::string& view_file, const TwoWordPattern& pattern,
                            bool duplicates_only = false);
bool Preview_Phrases_After(const std::string& source, const std::string& view_file, const TwoWordPattern& pattern,
                           bool duplicates_only = false);

}  // namespace qx::imp
