/*
 * Rebuilds a glossary file line by line from a cleaned copy of its bytes. Repair_Glossary strips
 * byte 26 from the loaded stream, writes the result back into it and hands it to a Repair object.
 * Repair's walk sorts each line into title, section header, include, end or other. Its section
 * loop repairs every entry line through frequency_prefix, short_form_and_expansion and
 * dotted_short_form before writing a canonical word or phrase line. Every output line passes
 * through write_line, which first emits the pending default title and any blank line owed before
 * an include. finish adds the missing "[end]" and the closing empty line, and the result is saved
 * whatever the walk reported.
 */
#include "importer/workshop/repair.h"

#include "core/glossary/glossary_line.h"
#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "importer/kernel/phrase_writer.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <vector>

namespace qx::imp {

namespace {

constexpr std::size_t kShortFormChars = 63;
constexpr std::size_t kWordExpansionChars = 255;
// Upper bound on a phrase's second number, whether read or derived.
constexpr std::int64_t kMaxSecond = 999999;
constexpr std::int32_t kDefaultFirst = 5;
constexpr const char* kTitleNumbers = "  40  6 ]";

// A character counts as a letter when the letter table classes it as a plain or accented letter.
// closing_brace_place uses this to find where a prefix ends.
bool is_letter(char c)
{
    const std::uint8_t cl = class_of(static_cast<unsigned char>(c));
    return cl == kLetterClass || cl == kAccentedClass;
}

class Repair {
public:
    // pending_ starts as the default title. It goes out before the first written line unless a
    // title line from the file clears it first.
    Repair(TTextStream& input, std::string title) : input_(input), pending_(std::move(title)) {}

    // False when the walk failed.
    bool walk()
    {
        // An empty source fails the walk at once.
        if (!read())
            return false;
        for (;;) {
            // The loop stops only when the stream is at its end and no line is left in hand.
            if (input_.At_End() && line_.empty())
                return true;
            if (Starts_Without_Case(line_, "[Glossary")) {
                pending_.clear();
                // A title from the file replaces the default one. It is rewritten by
                // Read_Title_Line and must be followed by another line, or the walk ends with a
                // glossary error.
                line_ = Read_Title_Line(line_);
                write_line();
                if (!read())
                    throw Glossary_Error(kErrorAfterTitle);
            } else if (Starts_Without_Case(line_, "[Words]") || Starts_Without_Case(line_, "[fullwords]")) {
                // section leaves in line_ the bracket line that ended it, and this loop then
                // classifies that line without reading again.
                section(false);
            } else if (Starts_Without_Case(line_, "[Phrases]") || Starts_Without_Case(line_, "[tuples]")) {
                section(true);
            } else if (Starts_Without_Case(line_, "[include ")) {
                write_line();
                // A blank line is owed before whatever is written next, so two include lines come
                // out with an empty line between them.
                blank_before_next_ = true;
                read();
            } else if (Starts_Without_Case(line_, "[end]")) {
                // Seeing "[end]" stops finish from adding a second one.
                append_end_ = false;
                write_line();
                read();
            } else {
                // Lines outside any section become empty lines. When such a line is the last one,
                // the failed read makes the walk fail.
                write_empty_line();
                if (!read())
                    return false;
            }
        }
    }

    std::vector<std::string> finish()
    {
        if (append_end_) {
            line_ = "[end]";
            write_line();
        }
        // The single empty line that closes every output file.
        output_.emplace_back();
        return std::move(output_);
    }

private:
    bool read()
    {
        line_.clear();
        pos_ = 0;
        return Read_Stream_Line(input_, line_, kPassLineChars);
    }

    void write_line()
    {
        // The pending title goes out ahead of the first line written, whatever that line is.
        if (!pending_.empty()) {
            output_.push_back(std::move(pending_));
            pending_.clear();
        }
        if (blank_before_next_) {
            output_.emplace_back();
            blank_before_next_ = false;
        }
        output_.push_back(line_);
    }

    void write_empty_line()
    {
        line_.clear();
        // An empty line cancels an owed blank instead of adding a second one.
        blank_before_next_ = false;
        write_line();
    }

    void section(bool phrases)
    {
        // The header is written in its canonical spelling, so "[fullwords]" becomes "[Words]" and
        // "[tuples]" becomes "[Phrases]".
        line_ = phrases ? "[Phrases]" : "[Words]";
        write_line();
        while (read()) {
            // A line beginning with "[" ends the section and stays in line_ for walk.
            if (!line_.empty() && line_[0] == '[')
                return;
            try {
                repair_entry(phrases);
            } catch (...) {
                // Any exception thrown while repairing an entry, whatever its type, becomes this
                // section's glossary error, which ends the walk.
                throw Glossary_Error(phrases ? kErrorInPhraseSection : kErrorInWordSection);
            }
        }
    }

    void skip_blanks()
    {
        while (pos_ < line_.size() && Is_Blank(line_[pos_]))
            ++pos_;
        if (pos_ >= line_.size())
            line_ended_ = true;
    }

    // Where a lost "}" goes: after the last digit before the line's first letter (after the last digit of a line
    // without letters), or right after the "{" when no digit comes first.
    std::size_t closing_brace_place() const
    {
        std::size_t limit = line_.size();
        for (std::size_t i = 1; i < line_.size(); ++i) {
            if (is_letter(line_[i])) {
                limit = i;
                break;
            }
        }
        // Example: for "{12 ab", the first letter is at index 4 and the last digit before it is at
        // index 2, so the result is 3 and the line becomes "{12} ab".
        std::size_t at = 1;
        for (std::size_t i = 1; i < limit; ++i)
            if (Is_Digit_Char(line_[i]))
                at = i + 1;
        return at;
    }

    // Collects a number from `start` up to "}" (and, for phrases, a space). A word line that meets a space or the
    // end, and a phrase line that meets the end, before its "}" gets one put back, once, and is read again.
    std::string collect(std::size_t start, bool phrase)
    {
        bool brace_put_back = false;
        for (;;) {
            std::string digits;
            std::size_t p = start;
            for (; p < line_.size(); ++p) {
                const char c = line_[p];
                if (c == '}')
                    break;
                // Once a brace has been put back, a word line's scan no longer stops at spaces and
                // runs on to the "}".
                if (c == ' ' && (phrase || !brace_put_back))
                    break;
                if (Is_Digit_Char(c))
                    digits += c;
            }
            const bool at_brace = p < line_.size() && line_[p] == '}';
            // Example: the word line "{12 a" stops at the space with no "}", so a brace is
            // inserted to give "{12} a". The rescan then stops at the brace and leaves pos_ after
            // it. A phrase line "{12 34} ab" instead stops at the space with no repair and returns
            // "12".
            const bool lost_brace = !at_brace && !brace_put_back && (p >= line_.size() || !phrase);
            if (lost_brace) {
                line_.insert(closing_brace_place(), 1, '}');
                brace_put_back = true;
                continue;
            }
            pos_ = at_brace ? p + 1 : p;
            return digits;
        }
    }

    void frequency_prefix(bool phrase)
    {
        // Defaults for a line without numbers: first is 5, and second is 0, which lets
        // write_phrase derive it.
        first_ = kDefaultFirst;
        second_ = 0;
        skip_blanks();
        if (pos_ >= line_.size() || line_[pos_] != '{') {
            // A prefix that lost its "{" is recognised only when a digit comes first and a "}"
            // appears later on the line. For example, "12} a x" becomes "{12} a x".
            if (pos_ < line_.size() && Is_Digit_Char(line_[pos_]) && line_.find('}') != std::string::npos) {
                line_.insert(0, 1, '{');
                pos_ = 0;
            } else {
                // Without a prefix the defaults stand, and reading of the short form starts at the
                // first non-blank character.
                no_prefix_ = true;
                return;
            }
        }
        // Anything before the "{" is dropped so that the brace sits at index 0.
        // closing_brace_place relies on this, since it scans from index 1.
        line_.erase(0, pos_);
        pos_ = 1;
        skip_blanks();
        std::int32_t value = 0;
        // A first number that Digits_Value does not accept leaves the default 5.
        if (Digits_Value(collect(pos_, phrase), value))
            first_ = value;
        skip_blanks();
        no_prefix_ = false;
        // Word lines carry one number. Phrase lines may carry a second one, which is read only
        // when a digit follows.
        if (!phrase || line_ended_)
            return;
        // line_ended_ is false here, so skip_blanks stopped on a character and pos_ lies inside
        // the line.
        if (Is_Digit_Char(line_[pos_])) {
            if (!Digits_Value(collect(pos_, true), second_))
                second_ = 0;
            skip_blanks();
        }
    }

    void short_form_and_expansion()
    {
        short_form_.clear();
        expansion_.clear();
        if (line_ended_)
            return;
        // A tab or the line's end right after the prefix means there is no short form, and the
        // entry counts as ended.
        if (pos_ >= line_.size() || line_[pos_] == '\t') {
            line_ended_ = true;
            return;
        }
        short_start_ = pos_;
        while (pos_ < line_.size() && line_[pos_] != '\t' && line_[pos_] != ' ')
            ++pos_;
        const std::string raw = line_.substr(short_start_, pos_ - short_start_);
        if (pos_ >= line_.size())
            line_ended_ = true;
        skip_blanks();
        // The short form keeps only characters that are short-form characters after folding, at
        // most 63. For example, a 70-character first field of such characters keeps its first 63.
        for (char c : raw) {
            const unsigned char f = fold_char(static_cast<unsigned char>(c));
            if (Is_Short_Form_Char(f) && short_form_.size() < kShortFormChars)
                short_form_ += static_cast<char>(f);
        }
        if (!line_ended_)
            expansion_ = line_.substr(pos_);
    }

    // "pt. patient": the dots after the short form are not part of what it stands for.
    void dotted_short_form()
    {
        if (short_form_.empty())
            return;
        // Searches the folded text from the first field onward for the short form. Only when dots
        // follow it directly does the expansion restart after those dots and any blanks.
        const std::string folded = fold_text(std::string_view(line_).substr(short_start_));
        const std::size_t at = folded.find(short_form_);
        if (at == std::string::npos)
            return;
        std::size_t p = short_start_ + at + short_form_.size();
        if (p >= line_.size() || line_[p] != '.')
            return;
        while (p < line_.size() && line_[p] == '.')
            ++p;
        while (p < line_.size() && Is_Blank(line_[p]))
            ++p;
        expansion_ = line_.substr(p);
    }

    void repair_entry(bool phrase)
    {
        line_ended_ = false;
        no_prefix_ = false;
        frequency_prefix(phrase);
        short_form_and_expansion();
        // An entry that ends before its expansion is written as an empty line rather than dropped.
        if (line_ended_) {
            write_empty_line();
            return;
        }
        dotted_short_form();
        if (phrase)
            write_phrase();
        else
            write_word();
    }

    void write_word()
    {
        // A word needs exactly one short-form character and a non-empty expansion. Anything else
        // is dropped without output.
        if (short_form_.size() != 1 || expansion_.empty())
            return;
        if (expansion_.size() > kWordExpansionChars)
            expansion_.resize(kWordExpansionChars);
        std::string tail;
        Append_Entry_Tail(tail, short_form_, expansion_);
        // The canonical word line has a space before its expansion, unless the expansion needed its tags.
        if (tail.size() == short_form_.size() + 1 + expansion_.size())
            tail.insert(short_form_.size() + 1, 1, ' ');
        // Example: first 12, short form "a" and expansion "apple" give a tail of 1 + 1 + 5
        // characters, which gets the space. The line is then the word prefix of 12, a TAB, "a",
        // the separator, a space and "apple".
        line_ = Word_Frequency_Prefix(first_) + "\t" + tail;
        write_line();
    }

    void write_phrase()
    {
        // Empty expansions and those longer than kMaxExpansion are dropped.
        if (expansion_.empty() || expansion_.size() > static_cast<std::size_t>(kMaxExpansion))
            return;
        // Short forms under 2 characters are padded. An empty one first takes the first short-form
        // character of the folded expansion, and then "zzz" is added. For example, a short form
        // "q" becomes "qzzz".
        if (short_form_.size() < 2) {
            if (short_form_.empty()) {
                for (char c : expansion_) {
                    const unsigned char f = fold_char(static_cast<unsigned char>(c));
                    if (Is_Short_Form_Char(f)) {
                        short_form_ += static_cast<char>(f);
                        break;
                    }
                }
            }
            short_form_ += "zzz";
        }
        std::int64_t second = second_;
        // A missing or non-positive second number is derived in 64 bits from the expansion length.
        // Length 20 with first 5 gives (20 - 5) x 5 = 75; lengths up to 5 give 0. The result is
        // then capped at 999999.
        if (second < 1) {
            const auto length = static_cast<std::int64_t>(expansion_.size());
            second = length > 5 ? (length - 5) * first_ : 0;
        }
        line_ = Phrase_Prefix(first_, std::min(second, kMaxSecond)) + " ";
        Append_Entry_Tail(line_, short_form_, expansion_);
        write_line();
    }

    TTextStream& input_;
    std::vector<std::string> output_;
    std::string pending_;
    std::string line_;
    std::size_t pos_ = 0;
    std::size_t short_start_ = 0;
    bool line_ended_ = false;
    bool no_prefix_ = false;
    bool blank_before_next_ = false;
    bool append_end_ = true;
    std::int32_t first_ = kDefaultFirst;
    std::int32_t second_ = 0;
    std::string short_form_;
    std::string expansion_;
};

}  // namespace

bool Repair_Glossary(const std::string& glossary_path, const std::string& source, const std::string& target)
{
    // Empty names return false before anything is shown or written.
    if (source.empty() || target.empty())
        return false;
    const Hourglass hourglass;
    TTextStream input;
    if (!input.Load_From_File(source)) {
        Cannot_Find_File_Box(source);
        return false;
    }
    // Old text files end with Ctrl-Z, and editors leave it anywhere: it is no part of any line.
    std::string bytes(input.Bytes());
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\x1A'), bytes.end());
    // The cleaned bytes replace the stream's content. Its size is cut to what was written, and
    // reading restarts from the beginning.
    input.Clear();
    // initial_size is a 32-bit field, so very large files are clamped to INT32_MAX.
    input.initial_size = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    input.Write(bytes);
    input.Set_Size(input.Get_Pos());
    input.Seek_To(0);

    std::string folder, name, extension;
    // Only the name part of the glossary path, converted for display and followed by
    // kTitleNumbers, goes into the default title.
    Split_At_Last_Dot(glossary_path, folder, name, extension);
    Repair repair(input, "[Glossary " + plat::path_for_display(name) + kTitleNumbers);
    bool walked = false;
    // A glossary error is shown and leaves walked false, so the not-a-glossary box follows it. The
    // output is saved in every case, including the lines written before the error.
    try {
        walked = repair.walk();
    } catch (const Glossary_Error& error) {
        Glossary_Error_Box(error, kCondensingCaption + plat::shown_name(target));
    }
    if (!walked)
        Not_A_Glossary_Box(target);
    return Save_Strings_To_File(repair.finish(), target);
}

}  // namespace qx::imp
