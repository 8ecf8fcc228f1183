/*
 * Matches typed text against glossary texts in two ways: a folded prefix match, and a scattered
 * match whose score favours early letters. It keeps candidates in a fixed list of 64 slots, sorted
 * by descending score, and builds the advisory list on top with refining, line selection and a
 * saved state. Refine and Keep_Short_Prefix filter into scratch_ and then copy it back, so the
 * candidates are never changed while being read. Select_Line backs the list up once before cutting
 * off its head.
 */
#include "engine/advisories/advisory_list.h"

#include "core/text/letters.h"

namespace qx {

bool Prefix_Match(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (fold_char(static_cast<unsigned char>(text[i])) != fold_char(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool Scattered_Match(std::string_view text, std::string_view pattern, int64_t* score)
{
    int64_t sum = 0;
    size_t place = 0;
    for (const char p : pattern) {
        const unsigned char want = fold_char(static_cast<unsigned char>(p));
        // Each pattern character is looked for from just past the previous match, so "hl" in
        // "hello" matches places 0 and 2 and scores 2^62 + 2^60.
        while (place < text.size() && fold_char(static_cast<unsigned char>(text[place])) != want)
            ++place;
        if (place >= text.size())
            return false;
        // Places beyond 62 must still match but add nothing to the score, since the shift would
        // fall below bit 0.
        if (place <= 62)
            sum += int64_t{1} << (62 - place);
        ++place;
    }
    if (score)
        *score = sum;
    return true;
}

std::string_view Word_Match_Text(const pairT& entry)
{
    const std::string_view text = entry.long_form;
    const size_t at = entry.Letter_Position();
    return at == std::string::npos ? text : text.substr(at);
}

namespace {

bool same_candidate(const Candidate& a, const Candidate& b)
{
    if (a.score != b.score || !a.entry || !b.entry || a.entry->long_form != b.entry->long_form)
        return false;
    const std::string& sa = a.entry->short_form;
    const std::string& sb = b.entry->short_form;
    return sa.empty() || sb.empty() || sa == sb;
}

}  // namespace

bool CandidateList::Add(const Candidate& candidate)
{
    int at = 0;
    for (int i = 0; i < count_; ++i) {
        const Candidate& held = items_[static_cast<size_t>(i)];
        if (same_candidate(held, candidate))
            return false;
        // When the loop ends, at is just past the last held candidate scoring at least as much.
        // With scores 10, 5, 5, a new 5 lands at 3 and a new 7 at 1.
        if (held.score >= candidate.score)
            at = i + 1;
    }
    // An at of 64 means a full list in which every held candidate scores at least as much, so the
    // newcomer would fall off the end.
    if (at >= kMaxCandidates)
        return false;
    // In a full list the shift starts at slot 63, so the last candidate is overwritten and lost.
    const int last = count_ < kMaxCandidates ? count_ : kMaxCandidates - 1;
    for (int i = last; i > at; --i)
        items_[static_cast<size_t>(i)] = items_[static_cast<size_t>(i - 1)];
    items_[static_cast<size_t>(at)] = candidate;
    if (count_ < kMaxCandidates)
        ++count_;
    return true;
}

void CandidateList::Insert_First(const Candidate& candidate)
{
    const int last = count_ < kMaxCandidates ? count_ : kMaxCandidates - 1;
    for (int i = last; i > 0; --i)
        items_[static_cast<size_t>(i)] = items_[static_cast<size_t>(i - 1)];
    items_[0] = candidate;
    if (count_ < kMaxCandidates)
        ++count_;
}

void CandidateList::Drop_First(int n)
{
    if (n <= 0)
        return;
    if (n >= count_) {
        count_ = 0;
        return;
    }
    for (int i = n; i < count_; ++i)
        items_[static_cast<size_t>(i - n)] = items_[static_cast<size_t>(i)];
    count_ -= n;
}

void advisoryListT::Empty()
{
    candidates.Clear();
    prefix.clear();
    backed_up = false;
}

void advisoryListT::Refine(std::string_view pattern, MatchOn on)
{
    scratch_.Clear();
    for (int i = 0; i < candidates.Count(); ++i) {
        // A copy, so Scattered_Match can replace its score and Add can re-sort by the new one. An
        // empty pattern matches every text with score 0.
        Candidate c = candidates[i];
        if (!c.entry)
            continue;
        const std::string_view text = on == MatchOn::kWordText ? Word_Match_Text(*c.entry)
                                                               : std::string_view(c.entry->short_form);
        if (Scattered_Match(text, pattern, &c.score))
            scratch_.Add(c);
    }
    candidates = scratch_;
}

void advisoryListT::Keep_Short_Prefix(std::string_view pattern)
{
    scratch_.Clear();
    for (int i = 0; i < candidates.Count(); ++i) {
        const Candidate& c = candidates[i];
        if (c.entry && starts_with_nocase(c.entry->short_form, pattern))
            scratch_.Add(c);
    }
    candidates = scratch_;
}

void advisoryListT::Select_Line(int index)
{
    // Only the first selection after Empty (or after a restored state with backed_up false) copies
    // the list, so Restore_Backup returns the list as it was before any selection.
    if (!backed_up) {
        backup = candidates;
        backed_up = true;
    }
    candidates.Drop_First(index);
}

void advisoryListT::Save_State()
{
    saved_.prefix = prefix;
    saved_.candidates = candidates;
    saved_.backed_up = backed_up;
    saved_.backup = backup;
}

void advisoryListT::Restore_State()
{
    prefix = saved_.prefix;
    candidates = saved_.candidates;
    backed_up = saved_.backed_up;
    backup = saved_.backup;
}

int Digit_Line(unsigned char c)
{
    if (c < '0' || c > '9')
        return -1;
    return c == '0' ? 9 : c - '1';
}

}  // namespace qx
