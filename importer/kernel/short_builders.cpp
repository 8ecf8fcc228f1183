/*
 * Builds glossary short forms from a name, given either as one line of text or as separate
 * first-name and last-name fields. Each builder clears the output (the line initials builder hands
 * off to Initials_Short_Form), then appends characters that are folded and filtered by
 * Is_Short_Form_Char, stopping at kShortLimit. Line_Builder_For and Field_Builder_For pick a
 * builder by ShortFormChoice. Remove_Titles can strip titles from the text before a builder runs.
 */
#include "importer/kernel/short_builders.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "importer/kernel/import_kit.h"

#include <array>

namespace qx::imp {

namespace {

constexpr auto kShortLimit = static_cast<std::size_t>(kMaxShortForm);

unsigned char folded(char c)
{
    // The char is cast to unsigned char first, so bytes above 127 reach fold_char as non-negative
    // values.
    return fold_char(static_cast<unsigned char>(c));
}

// The text up to its first blank.
std::string_view first_word(std::string_view text)
{
    // With no blank, find gives npos, so the whole text is returned.
    return text.substr(0, text.find(' '));
}

// The word the last name stands in: see the contract.
std::string_view last_name_word(std::string_view text)
{
    // Skips an abbreviated part before the last name. "J. Smith": the blank (2) is after the dot
    // (1), so d is 1 and the text restarts at the blank, giving "Smith". "John A. Smith": d is 4-6
    // = -2, so the text restarts at the dot, giving "Smith". "John Smith" has no dot, so only the
    // skip past the first blank applies.
    const std::size_t blank = text.find(' ');
    const std::size_t dot_found = text.find('.');
    const auto dot = static_cast<long>(dot_found == std::string_view::npos ? text.size() : dot_found);
    // With no blank, d is minus the dot position, so a dot among the first three characters still
    // counts.
    const long d = (blank == std::string_view::npos ? 0L : static_cast<long>(blank)) - dot;
    if (d >= 1)
        text = text.substr(blank);
    else if (dot_found != std::string_view::npos && d >= -3)
        text = text.substr(dot_found);
    const std::size_t after = text.find(' ');
    if (after != std::string_view::npos)
        text = text.substr(after + 1);
    return first_word(text);
}

void append_initial(std::string_view name, std::size_t at, std::string& short_form)
{
    // Nothing is appended when the position is past the end, the folded char is not allowed, or
    // the short form is full.
    if (at < name.size() && Is_Short_Form_Char(folded(name[at])) && short_form.size() < kShortLimit)
        short_form += static_cast<char>(folded(name[at]));
}

}  // namespace

bool Is_Short_Form_Char(unsigned char c)
{
    // The test is applied after folding, so only these ASCII characters ever enter a short form.
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

void Append_Short_Chars(std::string_view text, std::string& short_form)
{
    for (char c : text) {
        // The limit is checked before each character, so a long text is cut at exactly kShortLimit
        // characters.
        if (short_form.size() >= kShortLimit)
            return;
        if (Is_Short_Form_Char(folded(c)))
            short_form += static_cast<char>(folded(c));
    }
}

void Line_Short_By_Initials(const std::string& text, std::string& short_form)
{
    Initials_Short_Form(text, short_form);
}

void Line_Short_By_First_Name(const std::string& text, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(first_word(text), short_form);
}

void Line_Short_By_Last_Name(const std::string& text, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(last_name_word(text), short_form);
}

void Line_Short_By_First_Last(const std::string& text, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(first_word(text), short_form);
    Append_Short_Chars(last_name_word(text), short_form);
}

void Line_Short_By_Last_First(const std::string& text, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(last_name_word(text), short_form);
    Append_Short_Chars(first_word(text), short_form);
}

void Line_Short_As_Word_Entry(const std::string& text, std::string& short_form)
{
    Line_Short_By_First_Name(text, short_form);
    // Keeps at most one character, and can leave the result empty when the first word yields no
    // allowed character.
    short_form.resize(std::min<std::size_t>(short_form.size(), 1));
}

void Field_Short_By_Initials(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    const std::string& first = Name_Field(names, 0);
    // This takes up to three initials: field 0's first character, the character after its first
    // blank, and field 1's first character.
    append_initial(first, 0, short_form);
    const std::size_t blank = first.find(' ');
    if (blank != std::string::npos)
        append_initial(first, blank + 1, short_form);
    append_initial(Name_Field(names, 1), 0, short_form);
}

void Field_Short_By_First_Name(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(Name_Field(names, 0), short_form);
}

void Field_Short_By_Last_Name(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(Name_Field(names, 1), short_form);
}

void Field_Short_By_First_Last(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(Name_Field(names, 0), short_form);
    Append_Short_Chars(Name_Field(names, 1), short_form);
}

void Field_Short_By_Last_First(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    Append_Short_Chars(Name_Field(names, 1), short_form);
    Append_Short_Chars(Name_Field(names, 0), short_form);
}

void Field_Short_As_Word_Entry(const std::vector<std::string>& names, std::string& short_form)
{
    short_form.clear();
    append_initial(Name_Field(names, 0), 0, short_form);
    if (short_form.empty())
        append_initial(Name_Field(names, 1), 0, short_form);
    // When neither field gives an allowed initial, the fallback 'a' means this builder never
    // returns an empty short form.
    if (short_form.empty())
        short_form += 'a';
}

LineShortBuilder Line_Builder_For(ShortFormChoice choice)
{
    // The entries are indexed by the numeric value of ShortFormChoice, so their order must match
    // the enum's order.
    static constexpr std::array<LineShortBuilder, kShortFormChoices> builders = {
        &Line_Short_By_Initials,   &Line_Short_By_First_Name,  &Line_Short_By_Last_Name,
        &Line_Short_By_First_Last, &Line_Short_By_Last_First, &Line_Short_As_Word_Entry,
    };
    return builders[static_cast<std::size_t>(choice)];
}

FieldShortBuilder Field_Builder_For(ShortFormChoice choice)
{
    static constexpr std::array<FieldShortBuilder, kShortFormChoices> builders = {
        &Field_Short_By_Initials,   &Field_Short_By_First_Name,  &Field_Short_By_Last_Name,
        &Field_Short_By_First_Last, &Field_Short_By_Last_First, &Field_Short_As_Word_Entry,
    };
    return builders[static_cast<std::size_t>(choice)];
}

const std::string& Name_Field(const std::vector<std::string>& names, std::size_t index)
{
    // A missing field returns a static empty string, so the returned reference stays valid for
    // callers.
    static const std::string empty;
    return index < names.size() ? names[index] : empty;
}

void Remove_Titles(std::string& text, const std::vector<std::string>& titles)
{
    // Only the first occurrence of each title is looked at, and it can match inside a word. "Dr"
    // in "Andrew" is followed by 'e', so it is left alone.
    for (const std::string& title : titles) {
        if (title.empty())
            continue;
        const std::size_t at = text.find(title);
        if (at == std::string::npos)
            continue;
        const std::size_t end = at + title.size();
        // A title at the very end is cut off together with everything after it, but a blank before
        // it stays.
        if (end == text.size())
            text.resize(at);
        else if (text[end] == ' ' || text[end] == '.')
            text.erase(at, title.size() + 1);
    }
}

}  // namespace qx::imp
