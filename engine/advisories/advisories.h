#pragma once
// Filling the word and phrase lists after each keystroke: prefix and scattered matches from the current
// glossary, the singles of a one-character word, the typed word kept first when a phrase key is configured,
// the line a trailing digit selects, the continuations of the typed sentence and the choices of a pick list.
#include "engine/advisories/advisory_list.h"
#include "engine/advisories/continuations.h"
#include "engine/expansion/expansion_state.h"
#include "engine/advisories/pick_lists.h"

#include <string>
#include <string_view>

namespace qx {

class wordCollectionT;
class phraseCollectionT;
struct Preferences;

// A glossary as the lists read it; any part may be absent.
struct GlossarySource {
    const glossaryT* glossary = nullptr;
    const wordCollectionT* words = nullptr;
    const phraseCollectionT* phrases = nullptr;
};
// The current glossary's (or singles glossary's) collections, or an empty source for null.
GlossarySource Source_Of(const glossaryT* glossary);

struct AdvisorySettings {
    int advisory_word_letters = 2;           // [Advisory] "Advisory Word Letters"
    int singles_lines = 6;                   // [Advisory] "Singles Lines"
    bool singles_in_phrase_list = false;     // "Display Singles in Phrase Advisory"
    bool words_visible = true;               // the word list is shown
    bool phrases_visible = true;             // the phrase list is shown
    bool phrase_keys = false;                // a key expands the typed phrase
    bool refine_continuations_upon_initial = false;
    ContinuationSettings continuations;
};
AdvisorySettings Advisory_Settings_From(const Preferences& prefs);

class AdvisoryLists {
public:
    advisoryListT words;
    advisoryListT phrases;
    GlossarySource current;
    GlossarySource singles;
    GlossarySource pick_list;
    AdvisorySettings settings;
    continuationExpertT continuations;

    // Brings both lists up to date for the current word as typed; `typed_text` is what the client holds before
    // the caret and ends with that word (continuations are looked for after it).
    void Update(const AdvisoryUpdate& update, std::string_view current_word, std::string_view typed_text = {});
    void Clear();

private:
    void update_words(const AdvisoryUpdate& update, const std::string& w);
    void update_phrases(const AdvisoryUpdate& update, const std::string& w);
    void fill_or_refine_words(const AdvisoryUpdate& update, const std::string& w);
    void fill_words(const AdvisoryUpdate& update, const std::string& w);
    void fill_or_refine_phrases(const AdvisoryUpdate& update, const std::string& w, bool always_fill);
    void fill_phrases(const std::string& w);
    void add_singles(advisoryListT& list, unsigned char c);
    void put_typed_word_first(const std::string& w);
    void add_continuations(ContinuationMode mode);

    std::string_view current_word_;
    std::string_view typed_text_;
    pairT typed_word_;
    QuickPickLines quick_pick_;
};

}  // namespace qx
