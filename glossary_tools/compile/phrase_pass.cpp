/*
 * Counts the phrases of the word-code file and writes the significant ones as the glossary's
 * [Phrases] section. Generate_Phrases cuts the file into segments and hands each to
 * Phrase_Counter::Expand_Segment, which finds or inserts every window of words in the Phrase_Group
 * and merges the case forms it meets. Fold_Shouted_Twins then moves the counts of all-capital
 * phrases onto their ordinary twins. Compile_Phrases counts the significant phrases, sort_phrases
 * orders pointers to them into a Sorted_Phrases list, and produce writes them through
 * Output_Groups, so the group must outlive the list.
 */
#include "glossary_tools/compile/phrase_pass.h"

#include "core/text/letters.h"
#include "glossary_tools/compile/compile_errors.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/compile_meter.h"
#include "glossary_tools/compile/compile_pools.h"
#include "glossary_tools/compile/output_groups.h"
#include "glossary_tools/documents/line_reader.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/cursor.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qx {

namespace {

enum : unsigned {
    kStrGenerating = 481,
    kStrGeneratingPhase = 482,
    kStrPrimary = 483,
    kStrGenerated = 484,
    kStrQualifying = 485,
    kStrSignificantPhrases = 486,
    kStrSortOverflow = 487,
    kStrSorting = 489,
    kStrProducing = 490,
    kStrProducingPhase = 491,
    kStrAborted = 320,
};

constexpr std::int32_t kGenerateMeterEvery = 50;
constexpr std::int32_t kProduceMeterEvery = 20;

class Sorted_Phrases : public Sorted_Collection_Object<Phrase_descriptor, const Phrase_descriptor*> {
public:
    Sorted_Phrases() : Sorted_Collection_Object(1000, 1000) { Duplicates = true; }
    ~Sorted_Phrases() override { Delete_All(); }
    const Phrase_descriptor* Key_Of(const Phrase_descriptor* item) const override { return item; }
    int Compare(const Phrase_descriptor* const& a, const Phrase_descriptor* const& b) const override
    {
        return Compare_Phrases(*a, *b);
    }

protected:
    // The list only points at the buckets' phrases.
    void Free_Item(Phrase_descriptor*) override {}
    void Error(int code, std::int32_t index) override { Compile_Collection_Error(code, index, kStrSortedByInitials); }
};

// Two bytes, low byte first, the order in which the word pass writes each code; false when the
// stream yields no further pair.
bool read_code(Buffered_Stream_Object& in, Word_Code& code)
{
    unsigned char bytes[2];
    if (!in.read(bytes, 2))
        return false;
    code = static_cast<Word_Code>(bytes[0] | (bytes[1] << 8));
    return true;
}

// Whether every word of `a` is one of `b`.
bool within(Capitals a, Capitals b) { return (a & ~b) == 0; }

// A phrase is written as the text first had it, until the text has it in a more ordinary form, one whose words in
// capitals are some of those it had (an MRI scan after AN MRI SCAN; the phrase in ordinary case): a shouted word
// joins its ordinary form where the text has one, and so does a shouted phrase, but a phrase only ever shouted
// keeps its capitals (ACTION OF CONTRACT, never ACTION of contract); a word of a name keeps its capital inside a
// phrase (the Acme Widget, to The Hague) unless the text also has the phrase in ordinary case. The form kept is
// always one the text has, never a mix of two.
void seen_again(Phrase_descriptor& phrase, const Phrase_descriptor& form)
{
    // Example: the phrase has capitals 0b011 and the form seen now has 0b001; the form's capitals
    // lie within the phrase's and differ from them, so the phrase takes the form's masks. A form
    // with 0b100 is not within 0b011 and changes nothing.
    const bool fewer_capitals = within(form.capitals, phrase.capitals) && form.capitals != phrase.capitals;
    // With equal capitals, only a subset of the capital first letters wins, so equal masks leave
    // the form first seen.
    const bool fewer_initials = form.capitals == phrase.capitals && within(form.initials, phrase.initials);
    if (fewer_capitals || fewer_initials) {
        phrase.capitals = form.capitals;
        phrase.initials = form.initials;
    }
}

}  // namespace

void Generate_Phrases(const std::string& code_path, Phrase_Counter& counter)
{
    CompileCounters& n = compile_counters();
    Log_Res_Line(kStrGenerating);
    Buffered_Stream_Object in(code_path, kStreamOpenRead, 4096);
    if (in.status() != kStreamOk)
        return;
    Compile_Meter_Phase(in.size(), kStrGeneratingPhase, kEnrichPhrasesMessage);
    Meter_Arm_Watchdog();
    Word_Code segment[kSegmentCodes];
    unsigned char forms[kSegmentCodes];
    std::int64_t position = 0;
    while (in.status() == kStreamOk && !Compile_Aborted()) {
        // The step runs whenever the count of counted segments is a multiple of 50, so it also
        // runs on every loop until the first segment is counted.
        if (n.primary_phrases % kGenerateMeterEvery == 0 && !Compile_Meter_Step(position))
            break;
        std::int32_t w = 0;
        Word_Code code = 0;
        unsigned char form = kFormAsTable;
        // A segment ends at a run end, the file end or after 99 codes; in the last case the next
        // outer loop goes on with the same run as a new segment, so no phrase crosses the cut.
        while (w < kSegmentCodes && read_code(in, code)) {
            position += 2;
            if (code == kRunEnd || code == kCodeFileEnd)
                break;
            // A mark takes no position; it only sets the form of the next word, and the form is
            // reset after each word.
            if (code == kShoutedMark || code == kCapitalFirstMark) {
                form = code == kShoutedMark ? kFormShouted : kFormCapitalFirst;
                continue;
            }
            forms[w] = form;
            form = kFormAsTable;
            segment[w++] = code;
        }
        // A segment of fewer than two words holds no phrase and is not counted.
        if (w >= 2) {
            ++n.primary_phrases;
            counter.Expand_Segment(segment, forms, w);
        }
    }
    in.close();
    Meter_Complete();
    // Only stored phrases are counted here; a phrase without a bucket never reaches the group.
    n.generated_phrases = counter.Group().Phrase_Count();
    Log_Res_Number(n.primary_phrases, kStrPrimary);
    Log_Res_Number(n.generated_phrases, kStrGenerated);
}

namespace {

void sort_phrases(const Phrase_Group& group, Sorted_Phrases& sorted)
{
    Log_Res_Line(kStrSorting);
    const CompileOptions& o = compile_options();
    std::vector<const Phrase_descriptor*> significant;
    try {
        group.For_Each_Phrase([&](const Phrase_descriptor& p) {
            if (Phrase_Is_Significant(p, o))
                significant.push_back(&p);
        });
        // One sort, then each insertion lands at the end: the list's order at a fraction of the cost of
        // inserting every phrase at its place.
        std::sort(significant.begin(), significant.end(),
                  [](const Phrase_descriptor* a, const Phrase_descriptor* b) { return Compare_Phrases(*a, *b) < 0; });
    } catch (const std::bad_alloc&) {
        Set_Compile_Error(kCompileTooLarge);
        return;
    }
    const auto cap = static_cast<std::size_t>(compile_limits().table_cap);
    for (const Phrase_descriptor* p : significant) {
        // When the list holds table_cap phrases, the rest are dropped and the compilation is
        // marked too large.
        if (static_cast<std::size_t>(sorted.Count()) >= cap) {
            Log_Res_Line(kStrSortOverflow);
            Log_Res_Item(kStrAborted);
            Set_Compile_Error(kCompileTooLarge);
            return;
        }
        // A failed insertion stops the sort; the list reports it through its Error override.
        if (!sorted.Insert(const_cast<Phrase_descriptor*>(p)))
            return;
    }
}

void produce(Sorted_Phrases& sorted, const Word_Table& words, const std::string& output_path)
{
    CompileCounters& n = compile_counters();
    Log_Res_Line(kStrProducing);
    Text_Writer out(output_path, 4096, true);
    Compile_Meter_Phase(sorted.Count(), kStrProducingPhase, kEnrichPhrasesMessage);
    out.Write_Text("\r\n[Phrases]\r\n\r\n");
    n.phrases_written = 0;
    n.groups_written = 0;
    Output_Groups groups;
    groups.Start(&out, words, compile_options());
    for (std::int32_t i = 0; i < sorted.Count() && !Compile_Aborted(); ++i) {
        groups.Add(*sorted.Item(i));
        // Steps every 20 phrases, with the number of phrases added so far as the position.
        if ((i + 1) % kProduceMeterEvery == 0 && !Compile_Meter_Step(i + 1))
            break;
    }
    // Only a complete pass closes the last group and writes the closing line; an aborted output is
    // deleted by Compile_Phrases.
    if (!Compile_Aborted()) {
        groups.End();
        out.Write_Text("\r\n[end]\r\n\r\n");
    }
    out.close();
    Meter_Complete();
}

}  // namespace

Phrase_Counter::Phrase_Counter(const Word_Table& words, const CompileOptions& options)
    : words_(words), options_(options), group_(words, options.hyphens_separate)
{
}

// True when the phrase is not counted, judged by the word table's Length_At values: a first word
// of length 1 always excludes it; a two-word phrase is also excluded when its first word has
// length 2; a longer phrase is excluded when its last word has length 1.
bool Phrase_Counter::excluded(std::int32_t s, std::int32_t length) const
{
    const std::int32_t first = group_.Length_At(segment_[s]);
    if (first == 1)
        return true;
    if (length == 2)
        return first == 2;
    return group_.Length_At(segment_[s + length - 1]) == 1;
}

void Phrase_Counter::form_at(Phrase_descriptor& phrase, std::int32_t s, std::int32_t length) const
{
    // Both masks stay 0 when no word of the segment had a mark, and then forms_ is not read, since
    // Expand_Segment leaves it unrefreshed in that case. The lowest bit of the initials mask is
    // always cleared.
    phrase.capitals = any_form_ ? Capitals_Of(forms_ + s, length, kFormShouted) : 0;
    phrase.initials = any_form_ ? Capitals_Of(forms_ + s, length, kFormCapitalFirst) & ~Capitals{1} : 0;
}

const Phrase_descriptor* Phrase_Counter::add_phrase(std::int32_t s, std::int32_t length)
{
    // A null result tells Expand_Segment to try the next shorter window.
    if (Compile_Aborted() || length > options_.max_phrase || excluded(s, length))
        return nullptr;
    const Word_Code* codes = segment_ + s;
    // A failed Search remembers the slot that Insert fills, so no other Search may come between
    // this one and the Insert below.
    if (Phrase_descriptor* found = group_.Search(codes, length)) {
        ++found->count;
        Phrase_descriptor form;
        form_at(form, s, length);
        seen_again(*found, form);
        return found;
    }
    Phrase_descriptor fresh;
    if (!Make_Phrase(fresh, codes, length, words_))
        return nullptr;
    form_at(fresh, s, length);
    const int bucket = group_.Bucket_Of(codes, length);
    // A phrase without a bucket goes to probe_, which the next one overwrites: it is counted
    // nowhere, but Expand_Segment still derives its tails from it.
    if (bucket == kNoBucket) {
        probe_ = fresh;
        return &probe_;
    }
    return group_.Insert(fresh, bucket);
}

// No max_phrase check is made here: a tail is always shorter than the phrase it comes from, which
// already passed that check.
void Phrase_Counter::add_tail(const Phrase_descriptor& phrase, std::int32_t k, std::int32_t s, std::int32_t length)
{
    if (Compile_Aborted() || excluded(s, length))
        return;
    const Word_Code* codes = phrase.codes + k;
    if (Phrase_descriptor* found = group_.Search(codes, length)) {
        ++found->count;
        Phrase_descriptor form;
        form_at(form, s, length);
        seen_again(*found, form);
        return;
    }
    const int bucket = group_.Bucket_Of(codes, length);
    if (bucket == kNoBucket)
        return;
    Phrase_descriptor tail;
    // The key is offset by k like the codes, so the tail's key starts at its own first word.
    Make_Tail_Phrase(tail, codes, phrase.key + k, words_);
    form_at(tail, s, length);
    group_.Insert(tail, bucket);
}

namespace {

// The phrase's words in capitals, one line each: the same text for every form of it that differs only in case.
std::string capitals_text(const Phrase_descriptor& phrase, const Word_Table& words)
{
    std::string text;
    // The newline after each word keeps word boundaries, so splitting the same letters into other
    // words gives another text.
    for (const Word_Code* c = phrase.codes; c && *c; ++c) {
        for (char ch : Code_Word_Text(*c, words))
            text += static_cast<char>(upper_char(static_cast<unsigned char>(ch)));
        text += '\n';
    }
    return text;
}

// Whether a word as the phrase writes it has a lower-case letter.
bool written_with_lower_case(const Phrase_descriptor& phrase, std::int32_t i, const std::string& word)
{
    if (Written_In_Capitals(phrase.capitals, i))
        return false;
    // A word written with a capital first letter is judged from its second character on.
    const std::size_t from = Written_In_Capitals(phrase.initials, i) ? 1 : 0;
    return std::any_of(word.begin() + static_cast<std::ptrdiff_t>(std::min(from, word.size())), word.end(),
                       [](char ch) { return is_lower_letter(static_cast<unsigned char>(ch)); });
}

// Whether the phrase writes every word that has a case in capitals ("," and "2024" have none).
bool wholly_in_capitals(const Phrase_descriptor& phrase, const Word_Table& words)
{
    std::int32_t i = 0;
    for (const Word_Code* c = phrase.codes; c && *c; ++c, ++i)
        if (written_with_lower_case(phrase, i, Code_Word_Text(*c, words)))
            return false;
    return true;
}

}  // namespace

void Phrase_Counter::Fold_Shouted_Twins()
{
    // A shouted text seen twice keeps the phrase met first, since emplace leaves an existing entry
    // alone.
    std::unordered_map<std::string, Phrase_descriptor*> shouted;
    std::unordered_set<std::string_view> keys;
    group_.For_Each_Phrase([&](Phrase_descriptor& p) {
        if (p.capitals != 0 && p.key && wholly_in_capitals(p, words_)) {
            shouted.emplace(capitals_text(p, words_), &p);
            keys.insert(p.key);
        }
    });
    if (shouted.empty())
        return;
    // The key (the words' folded initials) is the same for every form of a phrase: only those are spelt out.
    std::unordered_map<Phrase_descriptor*, Phrase_descriptor*> twins;
    group_.For_Each_Phrase([&](Phrase_descriptor& q) {
        // The key set cheaply skips phrases whose key matches no shouted phrase, before any
        // capitals text is built.
        if (!q.key || q.count <= 0 || keys.count(q.key) == 0 || wholly_in_capitals(q, words_))
            return;
        const auto it = shouted.find(capitals_text(q, words_));
        if (it == shouted.end())
            return;
        Phrase_descriptor*& twin = twins[it->second];
        // On equal counts the phrase visited first stays the twin.
        if (!twin || q.count > twin->count)
            twin = &q;
    });
    // Each phrase has one capitals text and so is the twin of at most one shouted phrase; the
    // map's order therefore changes no sum.
    for (const auto& [p, q] : twins) {
        q->count += p->count;
        p->count = 0;
    }
}

void Phrase_Counter::Expand_Segment(const Word_Code* codes, const unsigned char* forms, std::int32_t n)
{
    // segment_ holds 99 positions plus the terminator; codes sit at positions 1 to n.
    n = std::min(n, kSegmentCodes);
    Copy_Codes(segment_ + 1, codes, n);
    segment_[n + 1] = 0;
    // forms_ is copied only when some word has a mark; otherwise every form is kFormAsTable and
    // form_at skips the masks.
    any_form_ = forms && std::any_of(forms, forms + n, [](unsigned char f) { return f != kFormAsTable; });
    if (any_form_)
        std::copy(forms, forms + n, forms_ + 1);
    // Example with n = 5 and max_phrase 4: at e = 5 the window is positions 2 to 5; if it is
    // rejected, 3 to 5 is tried, then 4 to 5. Every window ending at e that is no longer than the
    // accepted one is counted exactly once.
    for (std::int32_t e = 2; e <= n; ++e) {
        std::int32_t length = std::min(e, options_.max_phrase);
        // A max_phrase below 2 gives no phrase at all, so the whole segment is left.
        if (length < 2)
            return;
        // All the windows ending at e are prefetched first, so their slot reads overlap before the
        // searches start.
        for (std::int32_t l = length; l >= 2; --l)
            group_.Prefetch(segment_ + e - l + 1, l);
        std::int32_t s = e - length + 1;
        const Phrase_descriptor* accepted = nullptr;
        for (;;) {
            accepted = add_phrase(s, length);
            if (accepted || length == 2)
                break;
            ++s;
            --length;
        }
        if (!accepted)
            continue;
        // The shorter windows ending here share the accepted phrase's codes and key.
        const Phrase_descriptor phrase = *accepted;
        // For an accepted window of length 4 at s, the tails are s + 1 with length 3 and s + 2
        // with length 2.
        for (std::int32_t k = 1; length - k >= 2; ++k)
            add_tail(phrase, k, s + k, length - k);
    }
}

void Compile_Phrases(const std::string& code_path, const Word_Table& words, const std::string& output_path)
{
    CompileCounters& n = compile_counters();
    // The counters are reset so that a compilation's figures never include an earlier run.
    n.primary_phrases = n.generated_phrases = n.significant_phrases = 0;
    n.phrases_written = n.groups_written = 0;
    Start_Pools();
    {
        try {
            auto counter = std::make_unique<Phrase_Counter>(words, compile_options());
            Generate_Phrases(code_path, *counter);
            if (!Compile_Aborted())
                counter->Fold_Shouted_Twins();
            if (!Compile_Aborted()) {
                plat::set_cursor(plat::CursorShape::Wait);
                Log_Res_Line(kStrQualifying);
                // The count comes after the fold, which sets the counts of folded shouted phrases
                // to 0.
                counter->Group().For_Each_Phrase([&](const Phrase_descriptor& p) {
                    if (Phrase_Is_Significant(p, compile_options()))
                        ++n.significant_phrases;
                });
                Log_Number_Res(n.significant_phrases, kStrSignificantPhrases);
                Sorted_Phrases sorted;
                sort_phrases(counter->Group(), sorted);
                plat::set_cursor(plat::CursorShape::Arrow);
                if (!Compile_Aborted())
                    produce(sorted, words, output_path);
            }
        } catch (const std::bad_alloc&) {
            plat::set_cursor(plat::CursorShape::Arrow);
            Set_Compile_Error(kCompileTooLarge);
        }
    }
    // The word-code file is removed whatever the outcome, and the output too when the pass was
    // aborted.
    std::remove(code_path.c_str());
    if (Compile_Aborted())
        std::remove(output_path.c_str());
    Free_Code_Pool();
    Free_Key_Pool();
    End_Pools();
}

}  // namespace qx
