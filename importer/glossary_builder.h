#pragma once
// The glossary builder: every glossary the Importer makes from a foreign source, a table or a workshop pass is
// collected in a TGlossary and written as a glossary file in one go. Repeated entries merge (their counts add
// up); words and phrases keep their own ordered lists; the phrases are written through the phrase writer
// (phrase_writer.h), which groups them by the first two characters of their short forms.
//
// Contract:
// - `Init(name)` names the file to write (also the prefix of the builder's boxes); an empty name throws
//   Silent_Abort. Every other operation needs it first.
// - `AddWord(count, short form, expansion)`: the key is the folded first character of the short form. An entry
//   with the same key and the very same expansion takes the count into its own; otherwise the word is added.
//   `AddPhrase(weight, count, expansion, short form)`: an entry with the same short form and expansion takes
//   both numbers into its own. Empty texts add nothing (false).
// - An expansion longer than kMaxExpansion (16,000) characters is left out: the main program would refuse the
//   line, and a line over its line limit would stop a whole load. Such entries are remembered (`Left_Out()`),
//   and `Save` hands their short forms to the completion message of the file (importer_boxes.h).
// - Each list takes at most kMaxListRecords records; an add beyond that shows " ... too many words." (string
//   967) after the name, captioned "Attempt to open Glossary fails", and gives false.
// - Adding is O(log n) amortised: records are appended and the list is sorted (and merged) once when it is
//   read, in the order described at Compare_Word_Lines and Compare_Phrase_Lines.
// - `Save` writes the file (creating it anew, atomically, through Buffered_Text and Save_Stream_To_File with
//   its read-only question) and gives true when it was written. A glossary without sections, words and phrases
//   is not written: string 251 after the name. `SaveCondensed` is Save with the phrases written condensed.
// - `WriteTo` lays out the file (CR LF line ends): the section lines, two empty lines, "[Words]" and an empty
//   line, the word lines, an empty line and "[Phrases]", the phrase groups, an empty line, "[end]" and two empty
//   lines, then each include line followed by an empty line. The workshop derives from TGlossary and replaces it.
#include "importer/streams.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

constexpr std::int32_t kMaxListRecords = 2000000;

// The silent end of an action: whoever runs the action swallows it without a box.
class Silent_Abort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

struct TGlossary_Section {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct TInclude_Section {
    std::string name;
};

struct TWord_Line {
    std::string expansion;
    char short_form = 0;
    std::int32_t count = 0;
};

struct TPhrase_Line {
    std::string expansion;
    std::string short_form;
    std::int32_t count = 0;
    std::int32_t weight = 0;
    // The first two characters of the short form: the phrase writer's group.
    std::string_view key() const { return std::string_view(short_form).substr(0, 2); }
};

// "[Glossary Name   5   6]": the name, then each number right-aligned in 4 columns.
std::string Section_Line_Text(const TGlossary_Section& section);
// "[include Name]".
std::string Include_Line_Text(const TInclude_Section& include);
// "{" count in 6 columns "} ", the short character, TAB, the expansion.
std::string Word_Line_Text(const TWord_Line& line);
// The workshop's form of a phrase line: "{" count in 6 columns, weight in 6 columns, "} ", short form, TAB,
// expansion.
std::string Phrase_Line_Text(const TPhrase_Line& line);

// Words: by short character; then the expansions compared without case (ASCII letters as capitals), where
// expansions that differ so are ordered by their folded first 260 characters when those differ; expansions equal
// without case are ordered by their bytes. Zero only for identical entries.
int Compare_Word_Lines(const TWord_Line& a, const TWord_Line& b);
// Phrases, all in byte order: with `by_short`, short forms then expansions; otherwise keys, expansions, then short
// forms. Zero only for the same short form and expansion.
int Compare_Phrase_Lines(const TPhrase_Line& a, const TPhrase_Line& b, bool by_short);

// Merged counts and weights stop at the limits of their 32 bits instead of wrapping round.
inline std::int32_t Saturated_Sum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// An ordered list of records, filled by appending and put in order (equal records merged) when read. A record's
// address holds until the list is next changed.
template <class Line>
class TLine_List {
public:
    // The records in order (sorting and merging what was appended since the last read).
    std::int32_t Count() const;
    const Line& operator[](std::int32_t index) const;
    template <class F>
    void For_Each(F&& f) const
    {
        normalise();
        for (const auto& line : items_)
            f(line);
    }
    // Records held, counting appended ones not yet merged.
    std::size_t Raw_Count() const { return items_.size(); }

protected:
    void append(Line line) { items_.push_back(std::move(line)); }
    virtual int compare(const Line& a, const Line& b) const = 0;
    virtual void merge_into(Line& kept, const Line& equal) const = 0;
    // True when the order itself changed since the last sort (the list is then sorted whole).
    virtual bool order_changed() const { return false; }
    // Puts items[ordered, end) into the list: by default sorted into place, equal records merged into one.
    // A list that keeps its own order (the workshop's condense) replaces this.
    virtual void put_in_order(std::vector<Line>& items, std::size_t ordered) const;
    void normalise() const;

public:
    virtual ~TLine_List() = default;

private:
    mutable std::vector<Line> items_;
    mutable std::size_t ordered_ = 0;  // items_[0, ordered_) are in order and merged
};

class TWords_List : public TLine_List<TWord_Line> {
public:
    void Add(std::int32_t count, char short_form, std::string_view expansion);

protected:
    int compare(const TWord_Line& a, const TWord_Line& b) const override { return Compare_Word_Lines(a, b); }
    void merge_into(TWord_Line& kept, const TWord_Line& equal) const override
    {
        kept.count = Saturated_Sum(kept.count, equal.count);
    }
};

// Ordered by Compare_Phrase_Lines with the program-wide Phrases_By_Short as it is when the list is read.
class TPhrases_List : public TLine_List<TPhrase_Line> {
public:
    void Add(std::int32_t weight, std::int32_t count, std::string_view expansion, std::string_view short_form);

protected:
    int compare(const TPhrase_Line& a, const TPhrase_Line& b) const override;
    void merge_into(TPhrase_Line& kept, const TPhrase_Line& equal) const override;
    bool order_changed() const override;

private:
    mutable bool by_short_ = false;
};

class TGlossary {
public:
    TGlossary();
    virtual ~TGlossary();
    TGlossary(const TGlossary&) = delete;
    TGlossary& operator=(const TGlossary&) = delete;

    void Init(const std::string& name);

    // The Importer passes 6 and 5: its title lines end with 5 and 6.
    bool AddSection(std::uint32_t second, std::uint32_t first, const std::string& name);
    bool AddInclude(const std::string& file_name);
    bool AddWord(std::int32_t count, std::string_view short_form, std::string_view expansion);
    bool AddPhrase(std::int32_t weight, std::int32_t count, std::string_view expansion,
                   std::string_view short_form);

    // The list holds kMaxListRecords records (after merging); the kit's builders then add nothing, silently.
    bool Word_List_Full() const;
    bool Phrase_List_Full() const;

    bool Save();
    bool SaveCondensed();
    virtual bool WriteTo(QX_MemoryStream& stream);

    const std::string& Name() const { return name_; }
    bool Condense() const { return condense_; }
    const TWords_List& Words() const { return *words_; }
    const TPhrases_List& Phrases() const { return *phrases_; }
    const std::vector<TGlossary_Section>& Sections() const { return sections_; }
    const std::vector<TInclude_Section>& Includes() const { return includes_; }
    // Short forms of the entries left out for their length, in the order they came.
    const std::vector<std::string>& Left_Out() const { return left_out_; }

protected:
    // A glossary class of its own may keep its phrases in a list of its own kind (made empty, before any add).
    void Replace_Phrase_List(std::unique_ptr<TPhrases_List> list) { phrases_ = std::move(list); }

private:
    bool refuse_full(std::size_t records);
    bool left_out(std::string_view short_form, std::string_view expansion);

    std::unique_ptr<TWords_List> words_;
    std::unique_ptr<TPhrases_List> phrases_;
    std::vector<TGlossary_Section> sections_;
    std::vector<TInclude_Section> includes_;
    std::string name_;
    bool condense_ = false;
    std::vector<std::string> left_out_;
};

// --- template members ---

template <class Line>
void TLine_List<Line>::normalise() const
{
    if (order_changed())
        ordered_ = 0;
    if (ordered_ == items_.size())
        return;
    put_in_order(items_, ordered_);
    // Writing reads the records in this order: copies give their texts fresh storage in the same order, so the
    // writer walks memory forwards instead of jumping to wherever each text was first allocated.
    std::vector<Line> laid_out(items_.begin(), items_.end());
    items_.swap(laid_out);
    ordered_ = items_.size();
}

template <class Line>
void TLine_List<Line>::put_in_order(std::vector<Line>& items, std::size_t ordered) const
{
    auto before = [this](const Line& a, const Line& b) { return compare(a, b) < 0; };
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(ordered);
    std::sort(middle, items.end(), before);
    std::inplace_merge(items.begin(), middle, items.end(), before);
    // Equal records are neighbours now: the first takes the others' numbers.
    std::size_t kept = 0;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (compare(items[kept], items[i]) == 0)
            merge_into(items[kept], items[i]);
        else if (++kept != i)
            items[kept] = std::move(items[i]);
    }
    items.resize(items.empty() ? 0 : kept + 1);
}

template <class Line>
std::int32_t TLine_List<Line>::Count() const
{
    normalise();
    return static_cast<std::int32_t>(items_.size());
}

template <class Line>
const Line& TLine_List<Line>::operator[](std::int32_t index) const
{
    normalise();
    return items_[static_cast<std::size_t>(index)];
}

}  // namespace qx::imp
