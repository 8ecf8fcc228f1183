/*
 * Builds the word and phrase advisory lists shown while typing. Update dispatches on the kind of
 * update. A pick list replaces both lists. A word stem fills the words and continuations and backs
 * up the phrase list. Backspace first tries to bring back a backed-up list. Other typing updates
 * words, then phrases. The current word is folded before any matching, so candidates compare
 * without case or accents. Each list is either filled afresh from the current glossary's
 * collections or refined from what it already holds, and a trailing digit either stays part of the
 * word or selects a line of the list.
 */
#include "engine/advisories/advisories.h"

#include "core/collections/collections.h"
#include "core/glossary/glossary.h"
#include "core/text/letters.h"
#include "core/preferences.h"

namespace qx {

GlossarySource Source_Of(const glossaryT* glossary)
{
    // A null glossary gives a default source with no collections.
    if (!glossary)
        return {};
    return {glossary, glossary->words.get(), glossary->phrases.get()};
}

AdvisorySettings Advisory_Settings_From(const Preferences& prefs)
{
    AdvisorySettings s;
    s.advisory_word_letters = prefs.advisory_word_letters;
    s.singles_lines = prefs.singles_lines;
    s.singles_in_phrase_list = prefs.display_singles_in_phrase_advisory;
    s.words_visible = prefs.active_words_visible;
    s.phrases_visible = prefs.active_phrases_visible;
    s.phrase_keys = Phrases_Accepted_By_Key(prefs.markers);
    s.refine_continuations_upon_initial = prefs.refine_continuations_upon_initial;
    s.continuations.continue_phrases = prefs.continue_phrases;
    s.continuations.min_words = prefs.min_words_before_continue;
    s.continuations.min_length = prefs.min_continue_length;
    // Left or right alignment shows the lists vertically and takes phrase_lines; every other
    // alignment takes horizontal_lines.
    const bool vertical = prefs.current_alignment == kAlignLeft || prefs.current_alignment == kAlignRight;
    s.continuations.active_lines = vertical ? prefs.phrase_lines : prefs.horizontal_lines;
    return s;
}

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text)
{
    for (const char c : text)
        if (!is_digit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

unsigned char first_byte(const std::string& text)
{
    // Answers 0 for an empty text, so callers need no bounds check before reading the first byte.
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

// After Backspace: a list whose line was chosen by digits gets its candidates back when the word is again its
// prefix followed only by digits, with the line of the digits still there selected.
bool restore_after_backspace(advisoryListT& list, const std::string& w)
{
    // The word must still begin with the prefix the list held when it was backed up, and
    // everything after that prefix must be digits.
    if (!list.backed_up || !Prefix_Match(w, list.prefix))
        return false;
    const std::string_view rest = std::string_view(w).substr(list.prefix.size());
    if (!all_digits(rest))
        return false;
    list.Restore_Backup();
    // With no digits left, the restored list is shown as it was, and backed_up is cleared so later
    // typing fills or refines it normally.
    if (rest.empty()) {
        list.backed_up = false;
        return true;
    }
    int line = 0;
    // Each remaining digit adds its Digit_Line value, so the selected line is the sum over the
    // digits.
    for (const char d : rest)
        line += Digit_Line(static_cast<unsigned char>(d));
    list.Select_Line(line);
    return true;
}

}  // namespace

void AdvisoryLists::Clear()
{
    words.Empty();
    phrases.Empty();
}

void AdvisoryLists::Update(const AdvisoryUpdate& update, std::string_view current_word, std::string_view typed_text)
{
    // Both texts are stored first so that add_continuations and put_typed_word_first see the texts
    // of this update.
    current_word_ = current_word;
    typed_text_ = typed_text;
    if (update.kind == kUpdatePickList) {
        const PickRecord& pick = update.pick;
        // Both lists are cleared. Only kPickList and kQuickPick add choices; any other parameter
        // leaves the lists empty.
        Clear();
        if (pick.parameter == kPickList)
            Add_Pick_List_Choices(phrases, pick_list.glossary, pick_list.phrases, pick.text, pick.resume);
        else if (pick.parameter == kQuickPick)
            quick_pick_.Add_Choices(phrases, pick.text, pick.glossary, pick.source, pick.position, pick.resume);
        return;
    }
    const std::string w = fold_text(current_word);
    if (update.kind == kUpdateWordStem) {
        words.Empty();
        fill_words(update, w);
        phrases.Empty();
        add_continuations(ContinuationMode::kWordStem);
        // The continuations are kept as the phrase list's backup and marked backed up, so a later
        // digit or Backspace can work on them without refilling.
        phrases.backup = phrases.candidates;
        phrases.backed_up = true;
        return;
    }
    AdvisoryUpdate typed = update;
    if (update.kind == kUpdateBackspace) {
        // Backspace is handled as fresh typing, so each list that cannot be restored is emptied
        // and rebuilt from the whole word.
        typed.kind = kUpdateTyped;
        typed.fresh = true;
        if (!restore_after_backspace(words, w))
            update_words(typed, w);
        if (!restore_after_backspace(phrases, w))
            update_phrases(typed, w);
        return;
    }
    update_words(typed, w);
    update_phrases(typed, w);
}

void AdvisoryLists::update_words(const AdvisoryUpdate& update, const std::string& w)
{
    if (update.fresh)
        words.Empty();
    if (w.empty()) {
        words.Empty();
        return;
    }
    const unsigned char c = first_byte(w);
    // A one-character word shows singles in the word list unless they go to the phrase list. A
    // digit always shows them here, because the phrase list takes a lone digit as a line choice.
    if (w.size() == 1) {
        words.Empty();
        if (is_digit(c) || !settings.singles_in_phrase_list)
            add_singles(words, c);
        return;
    }
    const int line = Digit_Line(static_cast<unsigned char>(w.back()));
    // A last character that names no line is plain text. A backed-up list is emptied before
    // matching.
    if (line < 0) {
        if (words.backed_up)
            words.Empty();
        fill_or_refine_words(update, w);
        return;
    }
    // A backed-up list is not refilled; the digit selects one of its lines.
    if (words.backed_up) {
        words.Select_Line(line);
        return;
    }
    // The digit may belong to the word; only when nothing fits the whole word does it pick a line.
    words.Save_State();
    // Save_State keeps the list from before matching, so Restore_State can bring it back when the
    // whole word, digit included, matches nothing. For example, "ab2" with no word fitting it
    // selects the line of '2' in the "ab" list.
    fill_or_refine_words(update, w);
    if (words.Count() == 0) {
        words.Restore_State();
        words.Select_Line(line);
    }
}

void AdvisoryLists::fill_or_refine_words(const AdvisoryUpdate& update, const std::string& w)
{
    // Refining narrows the current candidates only when the list was not cut off at full. A word
    // no longer than advisory_word_letters, or a fresh update, fills from the glossary instead.
    const bool refine = !words.candidates.Is_Full() && static_cast<int>(w.size()) > settings.advisory_word_letters &&
                        !update.fresh;
    if (!refine) {
        fill_words(update, w);
        return;
    }
    if (!settings.words_visible) {
        words.Empty();
        return;
    }
    words.Set_Prefix(w);
    words.Refine(w, MatchOn::kWordText);
}

void AdvisoryLists::fill_words(const AdvisoryUpdate& update, const std::string& w)
{
    words.Empty();
    // Nothing is listed until the word has advisory_word_letters characters: with a setting of 3,
    // "ab" shows none and "abc" searches.
    if (w.empty() || static_cast<int>(w.size()) < settings.advisory_word_letters || !settings.words_visible)
        return;
    words.Set_Prefix(w);
    const wordCollectionT* collection = current.words;
    if (!collection)
        return;
    const unsigned char letter = first_byte(w);
    const int32_t first = collection->First_Of_Letter(letter);
    if (first < 0)
        return;
    // of_letter bounds both loops to the entries whose short form starts with w's first byte.
    auto of_letter = [&](int32_t i) {
        return i < collection->Count() && first_byte((*collection)[i].short_form) == letter;
    };

    // The words that begin with w stand together in word order: they come first, in that order.
    int32_t run_begin = 0;
    // Search sets run_begin. The loop below counts from there only while entries still match w as
    // a prefix.
    collection->Search(std::string(1, static_cast<char>(letter)), w, -1, &run_begin);
    int32_t run_end = run_begin;
    for (; of_letter(run_end); ++run_end) {
        const pairT& entry = (*collection)[run_end];
        if (!Prefix_Match(Word_Match_Text(entry), w))
            break;
        words.Add({&entry, kWordCandidate, current.glossary, nullptr, false, kTopScore});
        if (words.candidates.Is_Full())
            return;
    }
    // A word stem lists only the prefix run; scattered matches are left out.
    if (update.kind == kUpdateWordStem)
        return;
    // The second pass covers the whole letter, skips the prefix run already added, and gives each
    // scattered match its own score.
    for (int32_t i = first; of_letter(i); ++i) {
        if (i >= run_begin && i < run_end)
            continue;
        const pairT& entry = (*collection)[i];
        int64_t score = 0;
        if (Scattered_Match(Word_Match_Text(entry), w, &score))
            words.Add({&entry, kWordCandidate, current.glossary, nullptr, false, score});
    }
}

void AdvisoryLists::add_singles(advisoryListT& list, unsigned char c)
{
    list.Empty();
    list.Set_Prefix(std::string(1, static_cast<char>(c)));
    const wordCollectionT* collection = singles.words;
    if (settings.singles_lines <= 0 || !collection || collection->Is_Empty())
        return;
    // Singles are looked up by folded first letter, so a capital or accented initial reaches the
    // same entries.
    const unsigned char letter = fold_char(c);
    int taken = 0;
    for (int32_t i = collection->First_Of_Letter(letter); i >= 0 && i < collection->Count(); ++i) {
        const pairT& entry = (*collection)[i];
        // The walk stops after singles_lines entries, or at the first entry whose folded initial
        // differs.
        if (taken >= settings.singles_lines || fold_char(first_byte(entry.short_form)) != letter)
            break;
        list.Add({&entry, kSingleCandidate, singles.glossary, nullptr, false, 0});
        ++taken;
    }
}

void AdvisoryLists::add_continuations(ContinuationMode mode)
{
    continuations.Add_Continuations(phrases, current.glossary, current.phrases, typed_text_, current_word_, mode,
                                    settings.continuations);
}

void AdvisoryLists::update_phrases(const AdvisoryUpdate& update, const std::string& w)
{
    if (update.fresh)
        phrases.Empty();
    if (w.empty()) {
        phrases.Empty();
        add_continuations(ContinuationMode::kStandard);
        return;
    }
    const unsigned char c = first_byte(w);
    if (w.size() == 1) {
        // A lone digit never starts a phrase; it selects a line of the list shown.
        if (is_digit(c)) {
            phrases.Select_Line(Digit_Line(c));
            return;
        }
        phrases.Empty();
        if (settings.singles_in_phrase_list)
            add_singles(phrases, c);
        if (settings.refine_continuations_upon_initial)
            add_continuations(ContinuationMode::kInitial);
        return;
    }
    // With phrases hidden but words shown, the phrase list stays empty from two characters on.
    // With both hidden, phrases are still matched.
    if (!settings.phrases_visible && settings.words_visible) {
        phrases.Empty();
        return;
    }
    const int line = Digit_Line(static_cast<unsigned char>(w.back()));
    if (line < 0) {
        if (phrases.backed_up)
            phrases.Empty();
        fill_or_refine_phrases(update, w, false);
    } else if (phrases.backed_up && w.size() > 2) {
        phrases.Select_Line(line);
    } else {
        // After one character the list shows its singles or continuations: a digit picks among those, so the
        // whole word is always matched afresh first.
        phrases.Save_State();
        // At two characters the list is always filled afresh and never refines the singles or
        // continuations shown after one character.
        fill_or_refine_phrases(update, w, w.size() == 2);
        // With phrase keys on, an all-digit word keeps its empty result instead of selecting a
        // line.
        if (phrases.Count() == 0 && !(settings.phrase_keys && all_digits(w))) {
            phrases.Restore_State();
            phrases.Select_Line(line);
        }
    }
    put_typed_word_first(w);
}

void AdvisoryLists::fill_or_refine_phrases(const AdvisoryUpdate& update, const std::string& w, bool always_fill)
{
    // Refining needs more than two characters, a list not cut off at full and a non-fresh update;
    // otherwise the list is rebuilt from the collection.
    const bool refine = !always_fill && !phrases.candidates.Is_Full() && w.size() > 2 && !update.fresh;
    if (!refine) {
        fill_phrases(w);
        return;
    }
    phrases.Set_Prefix(w);
    // With phrase keys on, the list is narrowed by Keep_Short_Prefix. This agrees with
    // fill_phrases, which adds no scattered matches in that case.
    if (settings.phrase_keys)
        phrases.Keep_Short_Prefix(w);
    else
        phrases.Refine(w, MatchOn::kShortForm);
}

void AdvisoryLists::fill_phrases(const std::string& w)
{
    phrases.Empty();
    phrases.Set_Prefix(w);
    const phraseCollectionT* collection = current.phrases;
    if (!collection || w.size() < 2)
        return;
    const unsigned char a = static_cast<unsigned char>(w[0]);
    const unsigned char b = static_cast<unsigned char>(w[1]);
    // First_Of_Prefix gives the first entry whose short form starts with the pair. The walk below
    // finds end, one past the last such entry, and stops at any short form shorter than two
    // characters.
    const int32_t first = collection->First_Of_Prefix(a, b);
    if (first < 0)
        return;
    int32_t end = first;
    for (; end < collection->Count(); ++end) {
        const std::string& s = (*collection)[end].short_form;
        if (s.size() < 2 || static_cast<unsigned char>(s[0]) != a || static_cast<unsigned char>(s[1]) != b)
            break;
    }
    for (int32_t i = first; i < end && !phrases.candidates.Is_Full(); ++i) {
        const pairT& entry = (*collection)[i];
        if (Prefix_Match(entry.short_form, w))
            phrases.Add({&entry, kPhraseCandidate, current.glossary, nullptr, false, kTopScore});
    }
    // Scattered matches are left out when phrase keys are on, when phrases are hidden, or at
    // exactly two characters.
    if (settings.phrase_keys || !settings.phrases_visible || w.size() == 2)
        return;
    for (int32_t i = first; i < end; ++i) {
        const pairT& entry = (*collection)[i];
        int64_t score = 0;
        // Prefix matches were added in the first pass, so they are skipped here; each scattered
        // match carries its score.
        if (!Prefix_Match(entry.short_form, w) && Scattered_Match(entry.short_form, w, &score))
            phrases.Add({&entry, kPhraseCandidate, current.glossary, nullptr, false, score});
    }
}

// With a phrase key, Space after a word would expand the highlighted phrase; the typed word itself on the first
// line keeps the default highlight on something that expands nothing. Its text is the word as typed: the engine
// drops a candidate only when it gives back exactly what was typed, capitals included.
void AdvisoryLists::put_typed_word_first(const std::string& w)
{
    // A backed-up list is showing a chosen line and is left as it is.
    if (!settings.phrase_keys || phrases.Count() == 0 || phrases.backed_up)
        return;
    for (int i = 0; i < phrases.Count(); ++i) {
        const Candidate& c = phrases.candidates[i];
        // Nothing is inserted when a candidate's short form already equals the folded word.
        if (c.entry && c.entry->short_form == w)
            return;
    }
    // typed_word_ is a member, so the pointer given to the list stays valid after this call
    // returns.
    typed_word_ = pairT(w, std::string(current_word_), "", -1);
    phrases.candidates.Insert_First({&typed_word_, kTypedWordCandidate, current.glossary, nullptr, false, kTopScore});
}

}  // namespace qx
