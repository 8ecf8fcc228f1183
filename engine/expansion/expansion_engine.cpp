/*
 * Turns each typed character into the output that takes its place in the client: automatic
 * capitals, automatic spaces added after punctuation and taken back before it, glossary expansions
 * chosen from the advisory lists by marker and phrase keys, and typo corrections. All state sits
 * in one static ExpansionEngine. Process_Typed_Char resets the per-keystroke ExpansionState and
 * KeystrokeResult, the class actions and expand fill them, and build_output turns them into an
 * erase count and a text. Typed_Char then sends that output, counts it and passes the update to
 * the advisories. previous_auto_spaces carries the spaces one keystroke added into the next, so a
 * following mark can take them back.
 */
#include "engine/expansion/expansion_engine.h"

#include "core/glossary/active_glossaries.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "core/text/text_routines.h"
#include "core/text/text_tests.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_prefs.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_preparation.h"
#include "engine/keys/input_queue.h"
#include "engine/keys/keyboard_snapshot.h"
#include "engine/output/output_engine.h"
#include "engine/trace.h"
#include "engine/expansion/typed_text.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/message_queue.h"

#include <algorithm>

namespace qx {

namespace {

ExpansionEngine& engine_record()
{
    static ExpansionEngine engine;
    return engine;
}

constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kReturn = 13;
constexpr unsigned char kNoBreakSpace = 0xA0;

bool spacing_on()
{
    // Automatic spacing needs both the user's preference and the client's own setting. Either one
    // turned off stops every added and removed space.
    return preferences().auto_spaces && Output_Client_Value(ClientPref::EnableSpacing) != 0;
}

bool capitals_on()
{
    return preferences().auto_capitals && Output_Client_Value(ClientPref::EnableCaps) != 0;
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool is_blank_end(unsigned char c) { return c == kTab || c == kReturn || c == ' ' || c == kNoBreakSpace; }

// The character of the typed text `back` places before the previous keystroke's automatic spaces (0 when the
// text does not reach that far).
unsigned char before_spaces(int spaces, int back)
{
    const std::string& typed = engine_record().typed_text;
    // Example: typed text "3. " with spaces 1 and back 1 gives index 3 - 1 - 1 = 1, the '.'; back
    // 2 gives the '3'. A negative index gives 0, which is neither a digit nor punctuation.
    const long index = static_cast<long>(typed.size()) - spaces - back;
    return index >= 0 ? static_cast<unsigned char>(typed[static_cast<size_t>(index)]) : 0;
}

// The automatic capital for a letter, by the last character of the typed text that is not a space.
bool capital_wanted(unsigned char c)
{
    if (!capitals_on() || upper_char(c) == c)  // already a capital, or a letter without one
        return false;
    const std::string& typed = engine_record().typed_text;
    // Spaces are skipped, so a '?' followed by its automatic space still capitalizes. An empty
    // typed text, or one of spaces only, gets no capital.
    const size_t last = typed.find_last_not_of(' ');
    if (last == std::string::npos)
        return false;
    const Preferences& p = preferences();
    switch (static_cast<unsigned char>(typed[last])) {
    case '?':
    case '!':
        return true;
    case '.':
        return !No_Caps_After_Dot(typed);
    case ':':
        return p.caps_after_colon;
    case kTab:
        return p.caps_after_tab;
    case kReturn:
        return p.caps_after_enter;
    default:
        return false;
    }
}

// Quote, symbol and other-sign characters in this set keep the previous automatic spaces before
// them. The rest of those classes take the spaces back.
bool is_opening_character(unsigned char c)
{
    switch (c) {
    case '[':
    case '"':
    case '#':
    case '$':
    case '(':
    case '<':
    case '{':
    case 0x8B:
    case 0xAB:
        return true;
    default:
        return false;
    }
}

// The actions of the class table's classes (and of CR's own typing class). P is the previous keystroke's
// automatic spaces, as far as automatic spacing is on.
void act_by_class(unsigned char c, uint8_t cls, int P)
{
    KeystrokeResult& r = engine_record().result;
    switch (cls) {
    case kAccentedClass:
    case kLetterClass:
        // A hyphen right after ':' or ';' and its automatic spaces takes those spaces back. The
        // letter branch skips '_' so that an underscore is never made a capital.
        if (c == '-') {
            const unsigned char before = before_spaces(P, 1);
            if (before == ':' || before == ';')
                r.spaces_removed = P;
        } else if (c != '_' && capital_wanted(c)) {
            r.capital = true;
            r.character = upper_char(c);
        }
        break;
    case kDigitClass: {
        // 3, a full stop and 5 read 3.5: the spaces after the stop go again.
        const unsigned char before = before_spaces(P, 1);
        // Two back must be a digit, so typed "a, " followed by 5 keeps its space, while "3, "
        // followed by 5 loses it.
        if ((before == ',' || before == '.' || before == ':') && is_digit(before_spaces(P, 2)))
            r.spaces_removed = P;
        break;
    }
    case kControlClass:
        // Backspace only marks the advisory update here. Its erase of one character comes from
        // build_output.
        if (c == kBackspace)
            engine_record().keystroke.update.kind = kUpdateBackspace;
        break;
    case kPunctuationClass: {
        // The mark takes back P spaces. The spaces it wants are judged on the typed text without
        // them, so a comma after "word " is read as following "word".
        r.spaces_removed = P;
        const std::string& typed = engine_record().typed_text;
        r.spaces_added =
            Spaces_After(std::string_view(typed).substr(0, typed.size() - static_cast<size_t>(P)), c, 0);
        break;
    }
    case kQuoteClass:
    case kSymbolClass:
    case kOtherSignClass:
        if (!is_opening_character(c))
            r.spaces_removed = P;
        break;
    case kBlankClass:
        // A space takes back the previous automatic spaces only with optimize_autospace, so spaces
        // do not pile up. Tab and CR always take them back.
        if (c == kTab || c == kReturn || (c == ' ' && preferences().optimize_autospace))
            r.spaces_removed = P;
        break;
    case kEnterClass:
        r.spaces_removed = P;
        break;
    default:
        break;
    }
}

// Expands a candidate; the trigger is typed after the expansion when `keep` is set and it is not a space.
void expand(const pairT& entry, const glossaryT* glossary, bool resume, unsigned char trigger, bool keep)
{
    ExpansionEngine& e = engine_record();
    ExpansionState& st = e.keystroke;
    KeystrokeResult& r = e.result;
    // The preparation may push continuations that point into the glossary, which it does not change.
    Prepare_Expansion(entry, const_cast<glossaryT*>(glossary), resume, Current_Word_Length(), st);
    r.expansion_found = true;
    // A kept space is dropped here; the spaces decided below stand in for it.
    r.keep_trigger = keep && trigger != ' ';
    r.capital = false;

    const std::string& text = st.text;
    // The first case that applies wins. no_spacing adds nothing, and a kept trigger asks
    // Spaces_After about the trigger. Rich text gets one space only for a space trigger. An empty
    // expansion gets none. With spacing off, a space trigger gives one space unless the expansion
    // already ends in a blank. Otherwise the expansion's last character decides: a dotted
    // abbreviation gets 1, and a character Spaces_After does not list falls back to 1.
    int spaces = 0;
    if (st.no_spacing)
        spaces = 0;
    else if (r.keep_trigger)
        spaces = Spaces_After(text, trigger, 0);
    else if (st.kind == kRichExpansion)
        spaces = trigger == ' ' ? 1 : 0;
    else if (text.empty())
        spaces = 0;
    else if (!spacing_on())
        spaces = (trigger == ' ' && !is_blank_end(static_cast<unsigned char>(text.back()))) ? 1 : 0;
    else if (text.back() == '.' && Is_Dotted_Abbreviation(text, static_cast<int>(text.size()) - 1, false))
        spaces = 1;
    else
        spaces = Spaces_After(std::string_view(text).substr(0, text.size() - 1),
                              static_cast<unsigned char>(text.back()), 1);
    r.spaces_added = spaces;

    // With no_spacing, an expansion that ends in a letter sends the advisories a word-stem update.
    // A pick-list update is left as it is.
    if (st.no_spacing && st.kind != kRichExpansion && !text.empty()) {
        const uint8_t last = class_of(static_cast<unsigned char>(text.back()));
        if ((last == kAccentedClass || last == kLetterClass) && st.update.kind != kUpdatePickList)
            st.update.kind = kUpdateWordStem;
    }
}

bool expand_candidate(const Candidate& candidate, unsigned char trigger, bool keep)
{
    if (candidate.kind == kNoCandidate || candidate.entry == nullptr)
        return false;
    expand(*candidate.entry, candidate.glossary, candidate.resume, trigger, keep);
    return true;
}

Candidate phrase_key_candidate()
{
    const ExpansionEngine& e = engine_record();
    const std::string& word = e.current_word;
    Candidate none;
    if (word.empty())
        return none;
    Candidate taken;
    // A word of two or more characters takes the phrase list's choice. A continuation counts only
    // when the word ends in a digit.
    if (word.size() >= 2) {
        taken = Phrase_List_Choice();
        if (taken.kind == kContinuationCandidate && !is_digit(static_cast<unsigned char>(word.back())))
            return none;
    } else {
        const unsigned char ch = static_cast<unsigned char>(word[0]);
        if (is_digit(ch)) {
            taken = Phrase_List_Choice();
        } else {
            const Preferences& p = preferences();
            const std::string& typed = e.typed_text;
            const bool after_apostrophe = typed.size() >= 2 && typed[typed.size() - 2] == '\'';
            if (!p.expanders_for_singles || ch == 'A' || ch == 'I' || ch == 'a' || ch == 'i' || after_apostrophe)
                return none;
            taken = p.display_singles_in_phrase_advisory ? Phrase_List_Choice() : Word_List_Choice();
            if (taken.kind != kSingleCandidate)
                return none;
        }
    }
    // A line that would give back the word as typed expands nothing.
    if (taken.entry != nullptr && taken.entry->long_form == word)
        return none;
    return taken;
}

// The marker and phrase-key classes; false when the character falls back to its ordinary class.
bool act_as_marker(unsigned char c, uint8_t typing_class)
{
    // A word marker tries the word list first and falls back to the phrase list; a phrase marker
    // does the reverse. Neither keeps its trigger, while a phrase key keeps it unless it is a
    // space.
    switch (typing_class) {
    case kWordMarkerClass: {
        const Candidate word = Word_List_Choice();
        return expand_candidate(word.kind != kNoCandidate ? word : Phrase_List_Choice(), c, false);
    }
    case kPhraseMarkerClass: {
        const Candidate phrase = Phrase_List_Choice();
        return expand_candidate(phrase.kind != kNoCandidate ? phrase : Word_List_Choice(), c, false);
    }
    case kPhraseKeyClass:
        return expand_candidate(phrase_key_candidate(), c, true);
    default:
        return false;
    }
}

void typo_check(unsigned char c)
{
    // The check runs only on a character that ends a word (not Backspace or line feed), when typo
    // correction is on, nothing was expanded this keystroke and a folded word exists. A correction
    // found is expanded from Typo_Glossary and keeps its trigger.
    ExpansionEngine& e = engine_record();
    if (c == kBackspace || c == kLineFeed || !preferences().correct_typos || is_word_char(c) ||
        e.result.expansion_found || e.folded_word.empty())
        return;
    const pairT* correction = Find_Typo_Correction(e.folded_word);
    if (correction != nullptr)
        expand(*correction, Typo_Glossary(), false, c, true);
}

// The text and erase count of the keystroke.
void build_output(unsigned char c)
{
    ExpansionEngine& e = engine_record();
    KeystrokeResult& r = e.result;
    const ExpansionState& st = e.keystroke;
    // The erase starts with the automatic spaces taken back. A line feed types nothing beyond that
    // erase.
    r.erase = r.spaces_removed;
    r.text.clear();
    r.typed_final_paragraph = false;
    if (c == kLineFeed)
        return;
    const std::string spaces(static_cast<size_t>(r.spaces_added), ' ');
    if (r.expansion_found) {
        // The short form is the tail of the current word that the expansion replaces, clipped to
        // the word's length. Example: word "tha" with short_form_length 3 gives "tha", and the
        // erase grows by 3.
        const size_t short_length = std::min(static_cast<size_t>(st.short_form_length), e.current_word.size());
        const std::string_view short_form = std::string_view(e.current_word).substr(e.current_word.size() - short_length);
        r.erase += static_cast<int>(short_length);
        r.text = st.text;
        if (st.kind == kRichExpansion) {
            std::string insert;
            // For rich text, the kept trigger and the spaces go inside the RTF, not after it.
            // Typed case and prefix trimming are not applied.
            if (r.keep_trigger)
                insert += static_cast<char>(c);
            insert += spaces;
            if (!insert.empty()) {
                // A rich edit hides the RTF's closing \par as the end of the document. When the typed CR becomes
                // that \par, the plain text beside the RTF must still end the line, as every other expansion does.
                const bool closed_before = plat::rtf_ends_with_paragraph_mark(r.text);
                if (Insert_Text_Into_Rtf(r.text, insert) && insert.back() == '\r' && !closed_before)
                    r.typed_final_paragraph = plat::rtf_ends_with_paragraph_mark(r.text);
            }
            return;
        }
        if (r.keep_trigger)
            r.text += static_cast<char>(c);
        // Case is applied after the trigger is appended, from the short form as typed and the Caps
        // Lock state.
        Apply_Typed_Case(r.text, short_form, Caps_Lock_On());
        // What the client already shows of the expansion stays: "tha" of "thank you" sends only "nk you".
        if (r.spaces_removed == 0) {
            size_t common = 0;
            while (common < short_form.size() && common < r.text.size() && short_form[common] == r.text[common])
                ++common;
            r.erase -= static_cast<int>(common);
            r.text.erase(0, common);
        }
        r.text += spaces;
    } else if (r.capital) {
        r.text = static_cast<char>(r.character);
        r.text += spaces;
    } else if (c == kBackspace) {
        // A plain Backspace types nothing and adds itself to the erase.
        r.erase += 1;
    } else {
        r.text = static_cast<char>(c);
        r.text += spaces;
    }
}

void send_output()
{
    const ExpansionEngine& e = engine_record();
    const KeystrokeResult& r = e.result;
    if (!r.expansion_found) {
        // A keystroke that is only capitalized or spaced goes out as plain text.
        Output_Plain_Text(r.erase, r.text);
        Output_Stands_For_Key();
        return;
    }
    // The expansion's kind chooses the path: command text is split into tags, and rich text
    // carries the flag for the paragraph mark the typed CR became.
    switch (e.keystroke.kind) {
    case kCommandExpansion:
        Output_Command_Text(r.erase, r.text);
        break;
    case kRichExpansion:
        Output_Rich_Text(r.erase, r.text, r.typed_final_paragraph);
        break;
    default:
        Output_Plain_Text(r.erase, r.text);
        break;
    }
}

// The characters the keystroke leaves in the client, for the productivity count.
int characters_obtained()
{
    const ExpansionEngine& e = engine_record();
    const KeystrokeResult& r = e.result;
    // A key passed to the client unchanged leaves exactly one character.
    if (!r.output_needed)
        return 1;
    if (r.expansion_found && e.keystroke.kind == kRichExpansion) {
        // The main window's hidden rich edit gives the plain text that the count sees.
        std::string plain;
        const auto main = engine_services().main_window;
        // With a main window, the plain text comes from its hidden rich edit through a sent
        // message that carries pointers to both strings. Without one, it comes from the RTF
        // reader.
        if (main != 0)
            plat::send_message(main, kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&r.text),
                               reinterpret_cast<plat::LParam>(&plain));
        else
            plain = plat::rtf_to_plain_text(r.text);
        if (r.typed_final_paragraph)
            plain += "\r\n";
        // Example: RTF whose plain text is "Dear Sir", with 3 characters erased, counts 8 - 3 = 5.
        return static_cast<int>(plain.size()) - r.erase;
    }
    return static_cast<int>(r.text.size()) - r.erase;
}

// The key trace's account of the keystroke just processed: `word` and `typed` are the current word and the
// typed text before it (the lists were filled for that word).
std::string describe_keystroke(unsigned char c, const std::string& word, std::size_t typed)
{
    const ExpansionEngine& e = engine_record();
    const KeystrokeResult& r = e.result;
    std::string d;
    const uint8_t typing_class = letters().typing_class[c];
    // The marker classes are the range from kWordMarkerClass to kPhraseKeyClass, the same range
    // Process_Typed_Char tests.
    const bool marker = typing_class >= kWordMarkerClass && typing_class <= kPhraseKeyClass;
    if (r.expansion_found) {
        const int short_length = std::min(e.keystroke.short_form_length, static_cast<int>(word.size()));
        d = "expanded '" + word.substr(word.size() - static_cast<std::size_t>(short_length)) + "' (" +
            std::to_string(e.keystroke.text.size()) + " characters)";
    } else if (marker) {
        d = "a marker, no expansion: ";
        const AdvisoryLists* lists = advisory_lists();
        std::string folded = word;
        for (char& ch : folded)
            ch = static_cast<char>(fold_char(static_cast<unsigned char>(ch)));
        if (word.empty())
            d += typed == 0 ? "no word typed since the typing state was reset" : "no word before it";
        else if (lists && !lists->words.prefix.empty() && lists->words.prefix != folded &&
                 lists->phrases.prefix != folded)
            d += "the lists were filled for '" + lists->words.prefix + "', not for '" + word + "'";
        else
            d += "no match for '" + word + "'";
        d += ", it acts as its own character";
    } else {
        d = r.capital ? std::string("a capital") : std::string("typed");
    }
    if (r.spaces_removed > 0)
        d += ", " + std::to_string(r.spaces_removed) + " automatic space(s) taken back";
    if (r.spaces_added > 0)
        d += ", " + std::to_string(r.spaces_added) + " automatic space(s) added";
    if (r.output_needed)
        d += "; swallowed, the program types " + std::to_string(r.text.size()) + " character(s) after " +
             std::to_string(r.erase) + " BackSpace(s)";
    return d;
}

void count(int keystrokes, int characters)
{
    // call_service skips the count when no count_typing routine is installed.
    call_service(engine_services().count_typing, keystrokes, characters);
}

}  // namespace

ExpansionEngine& expansion_engine()
{
    return engine_record();
}

void reset_expansion_engine()
{
    engine_record() = ExpansionEngine{};
}

int Spaces_After(std::string_view text, unsigned char c, int fallback)
{
    // With spacing off, every character gets 0, the fallback included.
    if (!spacing_on())
        return 0;
    const Preferences& p = preferences();
    switch (c) {
    case ':':
        // A colon or dot that ends a URL or path gets no space, so typed "http:" stays joined to
        // what follows.
        return Is_Url_Or_Path(text) ? 0 : p.spaces_after_colon;
    case ';':
        return p.spaces_after_semi;
    case '?':
        return p.spaces_after_question;
    case '!':
        return p.spaces_after_exclam;
    case ',':
        return p.spaces_after_comma;
    case '.': {
        if (Is_Url_Or_Path(text))
            return 0;
        const TextRun run = Last_Token(text, TokenMode::kWordChars);
        const std::string_view word = text.substr(static_cast<size_t>(run.start), static_cast<size_t>(run.length));
        // A dot after a single-letter word or an abbreviation gets exactly 1, whatever
        // spaces_after_dot says.
        if (Is_Single_Letter_Word(word) || Is_Abbreviation_Word(word))
            return 1;
        return p.spaces_after_dot;
    }
    case ' ':
    case kTab:
    case kReturn:
    case kNoBreakSpace:
        return 0;
    default:
        return fallback;
    }
}

void Process_Typed_Char(unsigned char c)
{
    ExpansionEngine& e = engine_record();
    e.keystroke.reset();
    e.result = KeystrokeResult{};
    e.result.character = c;

    // With spacing off, P is 0, so no class action ever takes spaces back.
    const int P = spacing_on() ? e.previous_auto_spaces : 0;
    const uint8_t typing_class = letters().typing_class[c];
    // A marker that found nothing acts with its ordinary class from class_of, so it is still
    // capitalized or spaced like any character.
    if (!act_as_marker(c, typing_class))
        act_by_class(c, typing_class >= kWordMarkerClass && typing_class <= kPhraseKeyClass ? class_of(c) : typing_class,
                     P);
    // The typo check runs after the class actions, so a correction's erase also covers the spaces
    // those actions took back.
    typo_check(c);
    // Stored before the output is built, so the next keystroke sees the spaces this one added, an
    // expansion's spaces included.
    e.previous_auto_spaces = e.result.spaces_added;

    KeystrokeResult& r = e.result;
    // Output is needed only when something differs from the key as typed. Otherwise the client
    // receives the key itself.
    r.output_needed = r.spaces_removed > 0 || r.spaces_added > 0 || r.capital || r.expansion_found;
    build_output(c);
    // The typed text changes last, because the class actions and build_output read it as it stood
    // before this key.
    Update_Typed_Text_After_Keystroke(c);
}

bool Typed_Char(unsigned char c, int keystrokes)
{
    const ExpansionEngine& e = engine_record();
    const bool traced = Key_Trace_On();
    // Captured before processing, which changes the word and the typed text, so the trace
    // describes the state the lists were filled for.
    const std::string word = traced ? e.current_word : std::string();
    const std::size_t typed = e.typed_text.size();
    Process_Typed_Char(c);
    if (traced)
        Note_Key_Decision(describe_keystroke(c, word, typed));
    if (e.result.output_needed)
        send_output();
    // The keystroke is counted whether or not output was sent; a key passed through counts one
    // character.
    count(keystrokes, characters_obtained());
    Update_Advisories(e.keystroke.update);
    // True tells the caller that the engine's output replaced the key.
    return e.result.output_needed;
}

void Typed_Char_Pair(unsigned char first, unsigned char second)
{
    const unsigned char pair[2] = {first, second};
    const ExpansionEngine& e = engine_record();
    DeadKeyOutput out;
    for (unsigned char c : pair) {
        // A zero ends the pair, so a zero first character processes nothing, though the empty
        // output is still sent and counted as two keystrokes.
        if (c == 0)
            break;
        Process_Typed_Char(c);
        Update_Advisories(e.keystroke.update);
        const ExpansionKind kind = e.result.expansion_found ? e.keystroke.kind : kPlainExpansion;
        // Each character's erase and text are gathered and sent together. A line feed's part
        // always goes as plain text.
        out.add(e.result.erase, e.result.text, c == kLineFeed ? kPlainExpansion : kind);
    }
    out.send();
    count(2, out.characters());
}

void Undo_Last_Expansion()
{
    // The playback lets go of the Ctrl the user is still holding; unless it goes down again at the end, the
    // client takes the user's next key with Ctrl held as a plain key.
    Set_Restore_Ctrl();
    ExpansionEngine& e = engine_record();
    const int n = Last_Word_Undo_Length(e.typed_text);
    // Cleared so that the next key does not take back spaces this undo has already erased.
    e.previous_auto_spaces = 0;
    if (n > 0) {
        Drop_Typed_Text(static_cast<size_t>(n));
        e.current_word.clear();
        e.folded_word.clear();
        Output_Backspaces(n);
        count(2, n);
    } else {
        Empty_Typed_Text();
        // With no known length to erase, the typed text is forgotten and the client is sent keys
        // that select the word left of the cursor and delete it.
        Output_Command_Text(0, "{Ctrl Shift Left}{Backspace}");
    }
    Refresh_Advisories();
}

void Reset_Typing_State()
{
    if (Key_Trace_On())
        Trace_Key("typing state reset");
    // Only the typed text, the automatic-space carry and the advisories are cleared. The
    // per-keystroke records stay until the next key.
    Empty_Typed_Text();
    engine_record().previous_auto_spaces = 0;
    Clear_Advisories();
}

void Connect_Expansion_Engine()
{
    EngineServices& s = engine_services();
    s.typed_char = [](unsigned char c) { return Typed_Char(c); };
    // A composed character counts two keystrokes, for the dead key and the key after it.
    s.typed_composed_char = [](unsigned char c) { return Typed_Char(c, 2); };
    s.typed_char_pair = [](unsigned char a, unsigned char b) { Typed_Char_Pair(a, b); };
    s.reset_typing_state = [] { Reset_Typing_State(); };
    s.undo_last_expansion = [] { Undo_Last_Expansion(); };
    s.move_highlight = [](int step) {
        if (step > 0)
            Advisory_Highlight_Down();
        else
            Advisory_Highlight_Up();
    };
    // The output engine's host gets the same reset, so the output engine can clear the typing
    // state itself.
    output_engine().host.reset_typing_state = [] { Reset_Typing_State(); };
}

}  // namespace qx
