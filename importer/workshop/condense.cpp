/*
 * Reads a glossary text file line by line and hands each title, include, word and phrase entry to
 * a glossary builder, then saves the builder back over the same file. Condense_Glossary picks the
 * builder (the order-keeping one or the plain one) and holds the shared Phrases_By_Short flag for
 * the whole run. It then calls read_glossary, which owns the conversion buffers and turns parse
 * errors into message boxes. The Condense walker keeps one current line with a cursor and an end
 * flag. Its field readers advance these in a fixed order: first frequency, then second frequency,
 * then short form and expansion.
 */
#include "importer/workshop/condense.h"

#include "core/glossary/glossary_line.h"
#include "core/text/letters.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/conservative_glossary.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <memory>

namespace qx::imp {

namespace {

constexpr std::size_t kTitleNumberDigits = 92;
constexpr std::int32_t kDefaultFirst = 5;
constexpr std::uint32_t kDefaultTitleSecond = 7;
constexpr std::int64_t kMaxWeight = 999999;

// Characters whose class is kFirstSeparatorClass or higher count as separators; a short form ends
// at the first one.
bool is_separator(char c)
{
    return class_of(static_cast<unsigned char>(c)) >= kFirstSeparatorClass;
}

// Linear scan that returns the first position where word matches without case, or npos when
// nothing matches or the line is shorter than word; title uses it to find "Glossary" after the
// bracket.
std::size_t find_without_case(std::string_view line, std::string_view word)
{
    for (std::size_t i = 0; i + word.size() <= line.size(); ++i)
        if (Starts_Without_Case(line.substr(i), word))
            return i;
    return std::string_view::npos;
}

class Condense {
public:
    Condense(TTextStream& input, TGlossary& glossary) : input_(input), glossary_(glossary) {}

    // Title and section handlers read their own following lines and return with the next unhandled
    // line already in line_, so the loop must not read again after them; any other untagged line
    // is dropped by reading past it, and a failed read there ends the walk as false.
    bool walk()
    {
        // The first read must succeed, otherwise nothing is walked and the caller reports the file
        // as no glossary.
        if (!read())
            return false;
        for (;;) {
            if (input_.At_End() && line_.empty())
                return true;
            if (Starts_Without_Case(line_, "[Glossary")) {
                line_ = Read_Title_Line(line_);
                title();
            } else if (Starts_Without_Case(line_, "[Words]") || Starts_Without_Case(line_, "[fullwords]")) {
                section(false);
            } else if (Starts_Without_Case(line_, "[Phrases]") || Starts_Without_Case(line_, "[tuples]")) {
                section(true);
            } else if (Starts_Without_Case(line_, "[include ")) {
                // The name is whatever follows the 9 characters of "[include " up to the closing
                // bracket; without a bracket the rest of the line is taken.
                std::string name = line_.substr(9);
                const std::size_t close = name.find(']');
                if (close != std::string::npos)
                    name.resize(close);
                glossary_.AddInclude(name);
                read();
            } else if (Starts_Without_Case(line_, "[end]")) {
                read();
            } else if (!read()) {
                return false;
            }
        }
    }

private:
    // Cursor and end flag are reset with every new line, so state from one line never carries into
    // the next; line_ is cleared before the read.
    bool read()
    {
        line_.clear();
        pos_ = 0;
        line_ended_ = false;
        return Read_Stream_Line(input_, line_, kPassLineChars);
    }

    // Sets line_ended_ when only blanks remain, and the later field readers take that as a line
    // with nothing more to parse.
    void skip_blanks()
    {
        while (pos_ < line_.size() && Is_Blank(line_[pos_]))
            ++pos_;
        if (pos_ >= line_.size())
            line_ended_ = true;
    }

    // Up to 92 digits from the position; 0 for none or a number too large.
    std::uint32_t title_number()
    {
        std::string digits;
        while (pos_ < line_.size() && Is_Digit_Char(line_[pos_]) && digits.size() < kTitleNumberDigits)
            digits += line_[pos_++];
        std::int32_t value = 0;
        return Digits_Value(digits, value) ? static_cast<std::uint32_t>(value) : 0;
    }

    // Example: "[Glossary Med 3 9]" gives name "Med", first 3 and second 9; "[Glossary Med]" stops
    // the name at "]", finds no digits and gives first 0 and second 0.
    void title()
    {
        std::string name;
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        const std::size_t word = find_without_case(line_, "Glossary");
        const std::size_t space = line_.find(' ', word);
        // Without a space after the word the title has no name and no numbers.
        if (space != std::string::npos) {
            pos_ = space;
            skip_blanks();
            const std::size_t start = pos_;
            while (pos_ < line_.size() && line_[pos_] != ' ' && line_[pos_] != ']')
                ++pos_;
            name = line_.substr(start, pos_ - start);
            skip_blanks();
            first = title_number();
            skip_blanks();
            second = title_number();
        }
        // The default count holds for every entry until the next title; a first of 0 makes entries
        // default to 5 while the section itself records 0, and a second of 0 becomes 7.
        default_first_ = first != 0 ? static_cast<std::int32_t>(first) : kDefaultFirst;
        glossary_.AddSection(second != 0 ? second : kDefaultTitleSecond, first, name);
        // A title must be followed by another line; that line stays in line_ for walk to dispatch.
        if (!read())
            throw Glossary_Error(kErrorAfterTitle);
    }

    // Consumes entry lines until one begins with "[", leaving it in line_ for walk; a read that
    // fails inside a section throws the section's error, which read_glossary reports.
    void section(bool phrases)
    {
        const char* error = phrases ? kErrorInPhraseSection : kErrorInWordSection;
        for (;;) {
            if (!read())
                throw Glossary_Error(error);
            if (!line_.empty() && line_[0] == '[')
                return;
            if (!(phrases ? phrase_line() : word_line()))
                throw Glossary_Error(error);
        }
    }

    // The digits from the position up to "}" or a space (other characters passed over); the end of the line
    // ends the line.
    std::string prefix_digits()
    {
        std::string digits;
        for (; pos_ < line_.size() && line_[pos_] != '}' && line_[pos_] != ' '; ++pos_)
            if (Is_Digit_Char(line_[pos_]))
                digits += line_[pos_];
        if (pos_ >= line_.size())
            line_ended_ = true;
        return digits;
    }

    // Word prefix "{n}": after the digits the cursor jumps past the closing brace. Phrase prefix
    // "{n m}": the cursor stops at m for second_frequency. Example: "{12 40} ab text" sets first
    // 12 and leaves the cursor at "40". Without "{" the title's default count stays.
    void first_frequency(bool phrase)
    {
        first_ = default_first_;
        if (pos_ >= line_.size() || line_[pos_] != '{')
            return;
        ++pos_;
        skip_blanks();
        std::int32_t value = 0;
        if (Digits_Value(prefix_digits(), value))
            first_ = value;
        if (line_ended_)
            return;
        if (!phrase) {
            // A word prefix without a closing brace makes the line carry no entry.
            const std::size_t close = line_.find('}', pos_);
            if (close == std::string::npos) {
                line_ended_ = true;
                return;
            }
            pos_ = close + 1;
        }
        skip_blanks();
        // "{5} pt" in a phrase section: a prefix with one number still ends at its brace.
        if (phrase && !line_ended_ && line_[pos_] == '}') {
            ++pos_;
            skip_blanks();
        }
    }

    // A weight is taken only when its digits run directly into "}"; "{12 40x}" leaves second 0, so
    // phrase_line derives the weight from the length instead.
    void second_frequency()
    {
        second_ = 0;
        if (line_ended_ || !Is_Digit_Char(line_[pos_]))
            return;
        std::string digits;
        for (; pos_ < line_.size() && Is_Digit_Char(line_[pos_]); ++pos_)
            digits += line_[pos_];
        std::int32_t value = 0;
        if (pos_ < line_.size() && line_[pos_] == '}') {
            ++pos_;
            if (Digits_Value(digits, value))
                second_ = value;
        }
        skip_blanks();
    }

    // The short form runs to the first separator, and the rest of the line after blanks is the
    // expansion; a line that starts with a separator, or ends right after the short form, holds no
    // entry.
    void short_form_and_expansion()
    {
        if (line_ended_)
            return;
        if (pos_ >= line_.size() || is_separator(line_[pos_])) {
            line_ended_ = true;
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < line_.size() && !is_separator(line_[pos_]))
            ++pos_;
        short_form_.assign(line_, start, pos_ - start);
        skip_blanks();
        if (!line_ended_)
            expansion_.assign(line_, pos_, std::string::npos);
    }

    // False when the builder refused the word (other than leaving out a text that is too long).
    bool word_line()
    {
        // A line that holds no complete entry, such as a blank line, is passed over as success
        // instead of failing the section.
        first_frequency(false);
        short_form_and_expansion();
        if (line_ended_)
            return true;
        return glossary_.AddWord(first_, short_form_, expansion_) || left_out();
    }

    bool phrase_line()
    {
        first_frequency(true);
        second_frequency();
        short_form_and_expansion();
        if (line_ended_)
            return true;
        // Without a weight it is (length - 5) x count, computed in 64 bits and capped: a
        // 10-character expansion with count 5 gives 25, and 5 characters give 0.
        std::int64_t weight = second_;
        if (weight == 0) {
            const auto length = static_cast<std::int64_t>(expansion_.size());
            weight = length < 6 ? 0 : std::min((length - 5) * first_, kMaxWeight);
        }
        // AddPhrase takes weight and count before expansion and short form, the reverse of
        // AddWord's field order.
        return glossary_.AddPhrase(static_cast<std::int32_t>(weight), first_, expansion_, short_form_) ||
               left_out();
    }

    // A refused entry is accepted only when the builder's left-out list grew since the last check,
    // meaning the builder dropped it itself; left_out_seen_ keeps the size so each growth counts
    // once.
    bool left_out()
    {
        const std::size_t now = glossary_.Left_Out().size();
        const bool grew = now > left_out_seen_;
        left_out_seen_ = now;
        return grew;
    }

    TTextStream& input_;
    TGlossary& glossary_;
    std::string line_;
    std::size_t pos_ = 0;
    bool line_ended_ = false;
    std::int32_t default_first_ = kDefaultFirst;
    std::int32_t first_ = kDefaultFirst;
    std::int32_t second_ = 0;
    std::string short_form_;
    std::string expansion_;
    std::size_t left_out_seen_ = 0;
};

// False when the file could not be read or walked (its boxes shown).
bool read_glossary(const std::string& file, TGlossary& glossary)
{
    // The conversion buffers must be allocated before the stream is loaded and parsed; the guard's
    // destructor frees them on every return path below.
    if (!Alloc_Conversion_Buffers())
        return false;
    struct FreeBuffers {
        ~FreeBuffers() { Free_Conversion_Buffers(); }
    } free_buffers;
    TTextStream input;
    if (!input.Load_From_File(file)) {
        Cannot_Find_File_Box(file);
        return false;
    }
    bool walked = false;
    try {
        // Only Glossary_Error is caught here; its box comes first, then walked stays false and the
        // not-a-glossary box follows.
        walked = Condense(input, glossary).walk();
    } catch (const Glossary_Error& error) {
        Glossary_Error_Box(error, kCondensingCaption + plat::shown_name(file));
    }
    if (!walked)
        Not_A_Glossary_Box(file);
    return walked;
}

// Scoped override of the shared import-state flag: the constructor sets it and the destructor puts
// back the former value, so early returns restore it too.
class PhrasesByShort {
public:
    explicit PhrasesByShort(bool value) : before_(import_state().Phrases_By_Short)
    {
        import_state().Phrases_By_Short = value;
    }
    ~PhrasesByShort() { import_state().Phrases_By_Short = before_; }
    PhrasesByShort(const PhrasesByShort&) = delete;
    PhrasesByShort& operator=(const PhrasesByShort&) = delete;

private:
    bool before_;
};

}  // namespace

// The flag and hourglass are set before the builder is made and outlive the save. Init reports a
// failure with Silent_Abort after showing its own box, as Conservative_Glossary::Init does. A
// failed read returns before any save, so the file stays as it was.
bool Condense_Glossary(const std::string& file, bool sort_by_short, bool keep_order)
{
    if (file.empty())
        return false;
    const PhrasesByShort by_short(sort_by_short);
    const Hourglass hourglass;
    std::unique_ptr<TGlossary> glossary;
    try {
        if (keep_order) {
            auto conservative = std::make_unique<Conservative_Glossary>();
            conservative->Init(file);
            glossary = std::move(conservative);
        } else {
            glossary = std::make_unique<TGlossary>();
            glossary->Init(file);
        }
    } catch (const Silent_Abort&) {
        return false;
    }
    if (!read_glossary(file, *glossary))
        return false;
    return sort_by_short ? glossary->SaveCondensed() : glossary->Save();
}

}  // namespace qx::imp
