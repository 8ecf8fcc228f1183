/*
 * Turns a glossary's word entries into phrase entries whose short form is built from the word. The
 * front letters come after an optional listed prefix, with the prefix's short text put in its
 * place. The end letters come before an optional listed ending, with the ending's short letter put
 * in its place. A Word_Converter carries the pattern and tables through a sweep and counts
 * repeated short forms, which the residual mode may mark with a digit or letter. The pass either
 * keeps the word entries and holds the phrase lines to write before the ends, or replaces each
 * word entry with a phrase entry under "[Phrases]"; Convert_To_Abcz chains the two-word phrase
 * pass with a words pass over its own target.
 */
#include "importer/workshop/words_to_phrases.h"

#include "core/text/letters.h"
#include "importer/kernel/phrase_writer.h"
#include "importer/workshop/held_lines.h"
#include "importer/workshop/residuals.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/two_word_phrases.h"
#include "importer/workshop/workshop_kit.h"

#include <algorithm>
#include <memory>
#include <new>

namespace qx::imp {

namespace {

int& abcz_not_converted()
{
    // Only Convert_To_Abcz sets this, so it reports that function's last run.
    static int n = 0;
    return n;
}

// Up to `count` letters of `text`, taken from the back and kept in their order, folded.
std::string last_letters(std::string_view text, int count)
{
    std::string letters;
    for (std::size_t i = text.size(); i > 0 && static_cast<int>(letters.size()) < count; --i) {
        const auto c = static_cast<unsigned char>(text[i - 1]);
        if (Is_Short_Letter(c))
            letters += static_cast<char>(fold_char(c));
    }
    // Letters are gathered from back to front, so they are reversed to restore their order; e.g.
    // "cat!s" with count 2 gives "ts".
    std::reverse(letters.begin(), letters.end());
    return letters;
}

// The longest of the parts that `matches`, the first of equal length.
template <class Matches>
int longest_part(const WordParts& parts, Matches matches)
{
    int best = -1;
    for (std::size_t i = 0; i < parts.patterns.size(); ++i) {
        const std::string& pattern = parts.patterns[i];
        // Empty patterns never match, and -1 is returned when no pattern matches.
        if (pattern.empty() || !matches(pattern))
            continue;
        // The strict comparison keeps the earliest of equally long patterns.
        if (best < 0 || pattern.size() > parts.patterns[static_cast<std::size_t>(best)].size())
            best = static_cast<int>(i);
    }
    return best;
}

const std::string& short_text(const WordParts& parts, int index)
{
    static const std::string none;
    const auto i = static_cast<std::size_t>(index);
    // A pattern without a short text gets an empty one; the static keeps the returned reference
    // valid.
    return i < parts.shorts.size() ? parts.shorts[i] : none;
}

// The word's phrase line as keep-words mode holds it: both numbers of the word line, a blank, short form, TAB,
// word.
std::string held_phrase_line(const SweepLine& l, const std::string& short_form)
{
    std::string line = Phrase_Prefix(l.first_frequency, l.second_frequency);
    line += ' ';
    Append_Entry_Tail(line, short_form, l.expansion);
    return line;
}

}  // namespace

bool Is_Short_Letter(unsigned char c)
{
    // Only ASCII letters and digits count; accented bytes are passed over.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int Find_Prefix(std::string_view word, const WordParts& prefixes)
{
    // Matching is case-sensitive on the raw word.
    return longest_part(prefixes, [word](const std::string& pattern) { return word.starts_with(pattern); });
}

int Find_Ending(std::string_view text, const WordParts& endings)
{
    // The pattern's first occurrence must end the text: a part met earlier in the word is not its ending.
    return longest_part(endings, [text](const std::string& pattern) {
        const std::size_t at = text.find(pattern);
        return at != std::string_view::npos && at + pattern.size() == text.size();
    });
}

std::string Make_Front(std::string_view word, int front, const WordParts& prefixes, int& letters_taken)
{
    std::string part;
    std::size_t i = 0;
    // A matched prefix goes in as its short text, unfolded, and the letters are then taken after
    // it.
    if (const int prefix = Find_Prefix(word, prefixes); prefix >= 0) {
        part = short_text(prefixes, prefix);
        i = prefixes.patterns[static_cast<std::size_t>(prefix)].size();
    }
    // letters_taken counts the letters taken, not the characters scanned; e.g. with prefix "anti"
    // (short "a"), "antibody" and front 2 give "abo" with 2 taken.
    letters_taken = 0;
    for (; i < word.size() && letters_taken < front; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        if (Is_Short_Letter(c)) {
            part += static_cast<char>(fold_char(c));
            ++letters_taken;
        }
    }
    return part;
}

std::string Make_End(std::string_view text, int end, const WordParts& endings)
{
    if (end <= 0)
        return std::string();
    const int ending = Find_Ending(text, endings);
    // Without an ending, the last end letters are used.
    if (ending < 0)
        return last_letters(text, end);
    const std::string_view before =
        text.substr(0, text.size() - endings.patterns[static_cast<std::size_t>(ending)].size());
    // A found ending takes the place of one end letter; e.g. with ending "ness" (short "n"),
    // "dness" and end 2 give "d" plus "n". An ending whose short text is empty leaves only end - 1
    // letters.
    std::string part = last_letters(before, end - 1);
    const std::string& letter = short_text(endings, ending);
    if (!letter.empty())
        part += static_cast<char>(fold_char(static_cast<unsigned char>(letter[0])));
    return part;
}

// --- Word_Converter -----------------------------------------------------------------------------------------

Word_Converter::Word_Converter(int front, int end, const WordParts& prefixes, const WordParts& endings,
                               int residual_mode)
    : front_(front), end_(end), prefixes_(prefixes), endings_(endings), residual_mode_(residual_mode)
{
}

std::string Word_Converter::Convert_Word(std::string_view word)
{
    int taken = 0;
    const std::string front = Make_Front(word, front_, prefixes_, taken);
    // rest starts taken characters into the word.
    const std::string_view rest = word.substr(std::min<std::size_t>(static_cast<std::size_t>(taken), word.size()));
    std::string end = Make_End(rest, end_, endings_);
    const int ending = end_ > 0 ? Find_Ending(rest, endings_) : -1;
    // n is the ending's length minus one: the letters it covers beyond the one that stands for it.
    const int n = ending >= 0 ? static_cast<int>(endings_.patterns[static_cast<std::size_t>(ending)].size()) - 1 : 0;
    // r is the number of characters left for the end part. E.g. "sadness" with front 3, end 2 and
    // ending "ness": front "sad", end "n", n 3, r 1. One character is then dropped from the end
    // part, giving "sad".
    const long long r = static_cast<long long>(word.size()) - taken - n;
    if (r < 0)
        end.clear();
    else if (ending >= 0 && n >= 1 && r < end_)
        end.erase(0, std::min<std::size_t>(static_cast<std::size_t>(end_ - r), end.size()));
    std::string short_form = front + end;
    // A short form that is not shorter than the word saves nothing, so the empty result tells the
    // caller to drop the word.
    if (short_form.size() >= word.size())
        return std::string();
    // Counters are keyed on the short form before any mark, so the first word keeps it plain and
    // the second gets repeat 1.
    const auto [it, first_time] = counters_.try_emplace(short_form, 0);
    if (!first_time) {
        const int repeat = ++it->second;
        // Mode 1 adds only the first digit of the repeat (repeat 10 adds "1"). Mode 2 adds "a" to
        // "z" for repeats 1 to 26 and nothing beyond. Any other mode adds no mark.
        if (residual_mode_ == 1)
            short_form += std::to_string(repeat).front();
        else if (residual_mode_ == 2 && repeat <= 26)
            short_form += static_cast<char>('a' + repeat - 1);
    }
    return short_form;
}

// --- the passes ----------------------------------------------------------------------------------------------

bool Convert_Words_To_Phrases(const std::string& source, const std::string& target,
                              const WordsToPhrasesOptions& options)
{
    if (source.empty() || target.empty())
        return false;
    int residual_mode = 0;
    // If the residuals question fails or is refused, the mode falls back to 0, which adds no
    // marks.
    if (options.ask_residuals && !Ask_Residuals_Mode(residual_mode))
        residual_mode = 0;
    std::unique_ptr<Word_Converter> converter;
    std::unique_ptr<HeldPhrases> held;
    try {
        converter = std::make_unique<Word_Converter>(options.front, options.end, options.prefixes, options.endings,
                                                     residual_mode);
        held = std::make_unique<HeldPhrases>();
    } catch (const std::bad_alloc&) {
        // If memory runs out for the converter or the held lines, the lists-failed box is shown
        // and the sweep never runs.
        Lists_Failed_Box();
        return false;
    }
    SweepHandlers handlers = Default_Sweep_Handlers();
    if (options.keep_words) {
        // The handlers capture the unique_ptrs by reference; this holds because the sweep finishes
        // inside this function.
        handlers[kSlotWordEntry] = [&converter, &held] {
            // Keep-words mode copies the word line unchanged and holds its phrase line, carrying
            // both frequencies, to write before the ends.
            Copy_Line();
            const SweepLine& l = sweep_line();
            const std::string short_form = converter->Convert_Word(l.expansion);
            if (!short_form.empty())
                held->Hold(held_phrase_line(l, short_form));
        };
        Write_Held_Before_Ends(handlers, [&held] { held->Write(); });
    } else {
        // Word entries become phrase entries, so the words header is replaced by "[Phrases]".
        handlers[kSlotWordsHeader] = [] { sweep_output().emplace_back("[Phrases]"); };
        handlers[kSlotWordEntry] = [&converter] {
            SweepLine& l = sweep_line();
            std::string short_form = converter->Convert_Word(l.expansion);
            // A word without a usable short form is left out of the target.
            if (short_form.empty())
                return;
            l.short_form = std::move(short_form);
            Write_Phrase_Entry();
        };
    }
    return Sweep_Glossary(source, target, handlers);
}

bool Preview_Words_To_Phrases(const std::string& source, const std::string& view_file, int front, int end)
{
    if (source.empty() || view_file.empty())
        return false;
    SweepHandlers handlers = Default_Sweep_Handlers();
    // The preview writes no frequencies, clears the include slot and uses no prefix or ending
    // tables.
    handlers.word_frequencies = handlers.phrase_frequencies = false;
    handlers[kSlotWordsHeader] = [] { sweep_output().emplace_back("[Phrases]"); };
    handlers[kSlotInclude] = nullptr;
    handlers[kSlotWordEntry] = [front, end] {
        static const WordParts none;
        SweepLine& l = sweep_line();
        const std::string_view word = l.expansion;
        int taken = 0;
        std::string short_form = Make_Front(word, front, none, taken);
        const long long length = static_cast<long long>(word.size());
        std::string end_part =
            Make_End(word.substr(std::min<std::size_t>(static_cast<std::size_t>(front), word.size())), end, none);
        // The trimming uses front, not the letters taken; e.g. "cat" with front 2 and end 2 gives
        // "ca" and "t", length minus front is 1, so "t" is dropped and the short form is "ca".
        if (length - front < end)
            end_part.erase(0, std::min<std::size_t>(static_cast<std::size_t>(end - (length - front)), end_part.size()));
        short_form += end_part;
        if (short_form.size() >= word.size())
            return;
        l.short_form = std::move(short_form);
        Write_Phrase_Entry();
    };
    return Sweep_Glossary(source, view_file, handlers);
}

bool Convert_To_Abcz(const std::string& source, const std::string& target)
{
    abcz_not_converted() = 0;
    const Hourglass hourglass;
    // Two-word phrases take the first two letters of each word.
    const TwoWordPattern two_letters{2, 0, 2, 0};
    const bool phrases = Convert_Two_Word_Phrases(source, target, two_letters);
    // This is copied before the result is checked, so it is set even when the phrase pass failed.
    abcz_not_converted() = Two_Word_Counts().not_converted;
    if (!phrases)
        return false;
    WordsToPhrasesOptions words;
    words.front = 3;
    words.end = 1;
    // The words pass reads and rewrites the same file: the target that the phrase pass just wrote.
    return Convert_Words_To_Phrases(target, target, words);
}

int Abcz_Not_Converted()
{
    return abcz_not_converted();
}

}  // namespace qx::imp
