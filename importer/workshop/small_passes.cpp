/*
 * Implements small glossary passes as variations of the default sweep. Each pass copies the
 * default handler table, replaces the slots or flags it needs and runs Sweep_Glossary from source
 * to target. Handlers reach the line being swept and the output through sweep_line and
 * sweep_output. Phrases_To_Words also holds phrases it cannot turn into words, writes them through
 * Write_Held_Before_Ends, and counts them in a process-wide counter that
 * Phrases_To_Words_Not_Converted reads after the pass.
 */
#include "importer/workshop/small_passes.h"

#include "core/text/letters.h"
#include "importer/kernel/import_kit.h"
#include "importer/workshop/held_lines.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_kit.h"
#include "platform/text/codepage.h"

#include <memory>
#include <utility>
#include <new>

namespace qx::imp {

namespace {

constexpr std::size_t kMaxName = 260;
constexpr std::string_view kTitleStart = "[Glossary ";

int& not_converted()
{
    // One counter serves the whole process. Phrases_To_Words resets it on each call, so only the
    // latest pass's count is kept.
    static int n = 0;
    return n;
}

bool named(const std::string& source, const std::string& target)
{
    return !source.empty() && !target.empty();
}

bool is_ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool Remove_Small_Words(const std::string& source, const std::string& target, int minimum_length)
{
    if (!named(source, target))
        return false;
    SweepHandlers handlers = Default_Sweep_Handlers();
    // Word entries whose expansion is shorter than minimum_length are not written. For example,
    // minimum 3 keeps "cat" and drops "ox". The comparison in long long lets a minimum of zero or
    // less keep every word.
    handlers[kSlotWordEntry] = [minimum_length] {
        if (static_cast<long long>(sweep_line().expansion.size()) >= minimum_length)
            Write_Word_Entry();
    };
    return Sweep_Glossary(source, target, handlers);
}

bool Remove_Digits_In_Shorts(const std::string& source, const std::string& target)
{
    if (!named(source, target))
        return false;
    SweepHandlers handlers = Default_Sweep_Handlers();
    handlers[kSlotPhraseEntry] = [] {
        std::string& short_form = sweep_line().short_form;
        // The first two characters stay as they are, and digits after them are squeezed out in
        // place. For example, "a1b2c3" becomes "a1bc".
        std::size_t kept = std::min<std::size_t>(2, short_form.size());
        for (std::size_t i = kept; i < short_form.size(); ++i)
            if (!is_ascii_digit(short_form[i]))
                short_form[kept++] = short_form[i];
        short_form.resize(kept);
        Write_Phrase_Entry();
    };
    return Sweep_Glossary(source, target, handlers);
}

bool Remove_Frequencies(const std::string& source, const std::string& target)
{
    if (!named(source, target))
        return false;
    SweepHandlers handlers = Default_Sweep_Handlers();
    // Only the two frequency flags change; every handler stays the default.
    handlers.word_frequencies = handlers.phrase_frequencies = false;
    return Sweep_Glossary(source, target, handlers);
}

// The new name replaces everything between the keyword and the old title's tail. The tail starts
// at the first "]", at the character before byte 0xA9, or at the blank before a digit that follows
// a blank. For example, "[Glossary old 12]" with name "new" gives "[Glossary new 12]".
std::string Retitled_Line(const std::string& title_line, const std::string& name)
{
    std::string title = std::string(kTitleStart) + name;
    // The sweep only hands over lines that begin with the title's keyword (in any case).
    const std::size_t start = std::min(kTitleStart.size(), title_line.size());
    bool blank_seen = false;
    for (std::size_t i = start; i < title_line.size(); ++i) {
        const auto c = static_cast<unsigned char>(title_line[i]);
        std::size_t rest = std::string::npos;
        if (c == ']')
            rest = i;
        else if (c == 0xA9 || (blank_seen && is_ascii_digit(static_cast<char>(c))))
            rest = i - 1;
        else if (c == ' ')
            blank_seen = true;
        if (rest != std::string::npos)
            return title + title_line.substr(rest);
    }
    // A title without numbers or end keeps at least its keyword and new name, so the file still has a title.
    return title;
}

bool Retitle_Glossary(const std::string& source, const std::string& target, bool keep_frequencies)
{
    if (!named(source, target))
        return false;
    std::string folder, file_name, extension;
    Split_At_Last_Dot(target, folder, file_name, extension);
    // The title is Windows-1252 text of the glossary; the file's name is the system's bytes.
    std::string name = plat::path_for_display(file_name);
    // Names longer than 260 bytes are cut to 260.
    if (name.size() > kMaxName)
        name.resize(kMaxName);
    SweepHandlers handlers = Default_Sweep_Handlers();
    handlers.word_frequencies = handlers.phrase_frequencies = keep_frequencies;
    // The title slot writes the retitled line in place of the file's own. The name is captured by
    // value, so the handler does not depend on this frame.
    handlers[kSlotTitle] = [name] { sweep_output().push_back(Retitled_Line(sweep_line().line, name)); };
    return Sweep_Glossary(source, target, handlers);
}

bool Phrases_To_Words(const std::string& source, const std::string& target)
{
    // The count is reset before the name check, so a call with an empty name still reports 0
    // afterwards.
    not_converted() = 0;
    if (!named(source, target))
        return false;
    std::unique_ptr<HeldPhrases> held;
    // The holding lists are allocated up front. When memory runs out, the lists box is shown and
    // nothing is written.
    try {
        held = std::make_unique<HeldPhrases>();
    } catch (const std::bad_alloc&) {
        Lists_Failed_Box();
        return false;
    }
    SweepHandlers handlers = Default_Sweep_Handlers();
    // The phrases join the glossary's word section: one "[Words]" header opens it, whichever section came first.
    bool words_open = false;
    handlers[kSlotWordsHeader] = [&words_open] {
        // The file's own "[Words]" line is copied only when it opens the section; a second one in
        // the same glossary part is dropped.
        if (!std::exchange(words_open, true))
            Copy_Line();
    };
    handlers[kSlotPhrasesHeader] = [&words_open] {
        // A "[Phrases]" header becomes "[Words]" when no word section is open yet, and is
        // otherwise dropped, so the phrases that follow land in the open word section.
        if (!std::exchange(words_open, true))
            sweep_output().emplace_back("[Words]");
    };
    handlers[kSlotPhraseEntry] = [&held] {
        SweepLine& l = sweep_line();
        unsigned char key = 0;
        // The key is the first character of the expansion that folds to a short-form character.
        // Commands and RTF expansions get no key.
        if (!Is_Command_Or_Rtf(l.expansion)) {
            for (char c : l.expansion) {
                const unsigned char folded = fold_char(static_cast<unsigned char>(c));
                if (Is_Short_Form_Char(folded)) {
                    key = folded;
                    break;
                }
            }
        }
        if (key == 0) {
            // Left as it was: a command cannot be a word, and a phrase without a letter has no key.
            held->Hold(l.line);
            ++not_converted();
            return;
        }
        // The phrase becomes a word whose one-character short form is that key. A display form
        // that does not begin with the expansion, ignoring case, is cleared.
        l.short_form.assign(1, static_cast<char>(key));
        if (!Starts_Without_Case(l.display_form, l.expansion))
            l.display_form.clear();
        Write_Word_Entry();
    };
    Write_Held_Before_Ends(handlers, [&held] { held->Write(); });
    // A title, an "[end]" or an include closes the glossary part whose word section was open.
    for (const SweepSlot slot : {kSlotTitle, kSlotEnd, kSlotInclude}) {
        // The slot's existing handler is captured by value and still runs after words_open is
        // reset, so the next glossary part opens its own "[Words]".
        handlers[slot] = [closing = handlers[slot], &words_open] {
            words_open = false;
            closing();
        };
    }
    return Sweep_Glossary(source, target, handlers);
}

int Phrases_To_Words_Not_Converted()
{
    // Meaningful after Phrases_To_Words returns; the next call overwrites it.
    return not_converted();
}

}  // namespace qx::imp
