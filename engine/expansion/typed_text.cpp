/*
 * Mirrors what the client holds before the caret: the engine's typed_text, capped at
 * kTypedTextLimit, plus current_word and its folded copy. Output operations go through
 * Typed_Text_Update, which empties the text, appends to it or replays command units one by one to
 * match their effect. Update_Typed_Text_After_Keystroke applies a keystroke's result first and
 * only then adjusts the current word. Last_Word_Undo_Length measures the last word for the undo,
 * and DeadKeyOutput merges the outputs of a dead-key pair into one send.
 */
#include "engine/expansion/typed_text.h"

#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "core/text/text_tests.h"
#include "engine/expansion/command_table.h"
#include "engine/expansion/command_text.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/output/output_engine.h"

#include <algorithm>

namespace qx {

namespace {

void append_to_word(unsigned char c)
{
    ExpansionEngine& e = expansion_engine();
    // A word that reaches the limit starts again from empty; both strings are cleared together so
    // they keep the same length.
    if (e.current_word.size() >= kTypedTextLimit) {
        e.current_word.clear();
        e.folded_word.clear();
    }
    e.current_word += static_cast<char>(c);
    e.folded_word += static_cast<char>(fold_char(c));
}

// The current word becomes the trailing word characters of the typed text.
void rebuild_word()
{
    ExpansionEngine& e = expansion_engine();
    const TextRun run = Last_Token(e.typed_text, TokenMode::kWordChars);
    e.current_word = e.typed_text.substr(static_cast<size_t>(run.start), static_cast<size_t>(run.length));
    e.folded_word = fold_text(e.current_word);
}

// A text that the client receives: it starts a new line or field at its last CR and then at its last TAB.
void take_text(std::string_view text)
{
    // Only text after the last CR is on the current line. remove_prefix(cr) keeps the CR itself,
    // so "ab\rcd" leaves "\rcd"; a TAB later in the text then cuts again, so "\rx\ty" leaves
    // "\ty".
    const size_t cr = text.rfind('\r');
    if (cr != std::string_view::npos) {
        Empty_Typed_Text();
        text.remove_prefix(cr);
    }
    const size_t tab = text.rfind('\t');
    if (tab != std::string_view::npos) {
        Empty_Typed_Text();
        text.remove_prefix(tab);
    }
    Append_Typed_Text(text);
}

// These operations leave the text before the caret unknown, so the record starts over.
bool empties_typed_text(int operation)
{
    switch (operation) {
    case kCmdActivateWindow:
    case kCmdAddGlossaryEntry:
    case kCmdChangeCase:
    case kOpRequestEnrich:
    case kOpErase:
    case kCmdLaunch:
    case kOpClipboardStatistics:
    case kCmdNoAction:
    case kOpPaste:
    case kCmdPasteRichText:
    case kOpSelectAll:
    case kCmdTap:
    case kOpPressLeft:
    case kOpSendMessage:
        return true;
    default:
        return false;
    }
}

// One unit of a command text that went out.
void take_command_unit(const CommandRecord& unit)
{
    if (unit.count == 2 && unit.pairs[0].code == kCmdCtrl && unit.pairs[1].code == kCmdCharacterKey) {
        const int key = unit.pairs[1].parameter;
        if (key == 'b' || key == 'i' || key == 'u')
            return;  // bold, italic, underline leave the text as it is
    }
    const int code = unit.pairs[0].code;
    if (!Is_Key_Command(code)) {
        // An operation does to the text what it does as an output of its own; one that neither types nor
        // moves the caret (a wait, a window command) leaves it as it is.
        Typed_Text_Update(code, 0, unit.argument);
        return;
    }
    // A key combination of several pairs, such as Ctrl with an arrow, can move the caret anywhere.
    if (unit.count != 1) {
        Empty_Typed_Text();
        return;
    }
    switch (code) {
    case kCmdSpace:
        Append_Typed_Text(" ");
        return;
    case kCmdTab:
        Empty_Typed_Text();
        Append_Typed_Text("\t");
        return;
    case kCmdEnter:
        Empty_Typed_Text();
        Append_Typed_Text("\r");
        return;
    case kCmdBackspace:
        Drop_Typed_Text(1);
        return;
    case kCmdNumLock:
    case kCmdNumDigit:
    case kCmdPause:
    case kCmdCapsLock:
    case kCmdInsert:
        return;
    default:
        // Any other key moves the caret or changes the text in ways the engine cannot follow.
        Empty_Typed_Text();
        return;
    }
}

}  // namespace

void Append_Typed_Text(std::string_view text)
{
    std::string& typed = expansion_engine().typed_text;
    // A text at least as long as the limit replaces everything with its own last kTypedTextLimit
    // characters.
    if (text.size() >= kTypedTextLimit) {
        typed.assign(text.substr(text.size() - kTypedTextLimit));
        return;
    }
    // Otherwise the oldest characters are trimmed so the old and new text fit together: with a
    // limit of 100, 95 held and 10 new, the first 5 go.
    const size_t keep = kTypedTextLimit - text.size();
    if (typed.size() > keep)
        typed.erase(0, typed.size() - keep);
    typed.append(text);
}

void Drop_Typed_Text(size_t n)
{
    std::string& typed = expansion_engine().typed_text;
    // n is clamped to the current size, so the resize never goes below empty.
    typed.resize(typed.size() - std::min(n, typed.size()));
}

void Empty_Typed_Text()
{
    ExpansionEngine& e = expansion_engine();
    e.typed_text.clear();
    e.current_word.clear();
    e.folded_word.clear();
}

void Typed_Text_Update(int operation, int erase, std::string_view text)
{
    if (empties_typed_text(operation)) {
        Empty_Typed_Text();
        return;
    }
    switch (operation) {
    case kCmdParagraph:
        Append_Typed_Text(std::string_view(&kPilcrow, 1));
        return;
    case kCmdPasteText:
    case kCmdPlayText:
    case kCmdPostText:
    case kCmdText:
        // A negative erase count acts as 0.
        Drop_Typed_Text(static_cast<size_t>(std::max(erase, 0)));
        take_text(text);
        return;
    case kOpRunCommandText: {
        Drop_Typed_Text(static_cast<size_t>(std::max(erase, 0)));
        std::size_t position = 0;
        CommandRecord unit;
        // Next_Command advances position through the text and fills one unit per call until it
        // returns false.
        while (Next_Command(text, position, unit))
            take_command_unit(unit);
        return;
    }
    default:
        return;
    }
}

void Update_Typed_Text_After_Keystroke(unsigned char c)
{
    ExpansionEngine& e = expansion_engine();
    const KeystrokeResult& r = e.result;
    const ExpansionState& st = e.keystroke;
    // Without an expansion, the keystroke's own result is played as plain text. A rich-text or
    // no-capitalization expansion leaves the text unknown.
    if (!r.expansion_found)
        Typed_Text_Update(kCmdPlayText, r.erase, r.text);
    else if (st.no_capitalization || st.kind == kRichExpansion)
        Empty_Typed_Text();
    else
        Typed_Text_Update(st.kind == kCommandExpansion ? int{kOpRunCommandText} : int{kCmdPlayText}, r.erase, r.text);

    // After a word-stem expansion the word is read again from the typed text. A word character
    // without an expansion extends the word, using the capitalised character when r.capital is
    // set. A backspace (8) drops the last character, or re-reads the word when it is already
    // empty. Any other character ends the word.
    if (r.expansion_found && st.update.kind == kUpdateWordStem) {
        rebuild_word();
    } else if (is_word_char(c) && !r.expansion_found) {
        append_to_word(r.capital ? r.character : c);
    } else if (c == 8) {
        if (e.current_word.empty()) {
            rebuild_word();
        } else {
            e.current_word.pop_back();
            e.folded_word.pop_back();
        }
    } else {
        e.current_word.clear();
        e.folded_word.clear();
    }
}

int Last_Word_Undo_Length(std::string_view typed)
{
    size_t end = typed.size();
    // Trailing spaces and tabs are skipped here but still counted in the returned length.
    while (end > 0 && (typed[end - 1] == ' ' || typed[end - 1] == '\t'))
        --end;
    if (end == 0)
        return 0;
    const auto blank = [](char ch) { return class_of(static_cast<unsigned char>(ch)) == kBlankClass; };
    const bool word = is_word_char(static_cast<unsigned char>(typed[end - 1]));
    size_t start = end;
    // Backs up over characters of the same kind (word or non-word) until it reaches a blank.
    while (start > 0 && !blank(typed[start - 1]) && is_word_char(static_cast<unsigned char>(typed[start - 1])) == word)
        --start;
    // If start reaches 0, the word may continue before the known text, so 0 is returned. For
    // "hello world  " (13 characters), end is 11 and start is 6, so the result is 7.
    if (start == end || start == 0)
        return 0;
    return static_cast<int>(typed.size() - start);
}

void DeadKeyOutput::add(int erase, const std::string& text, ExpansionKind kind)
{
    // The erase count first removes plain text that earlier characters of the pair added, emptying
    // and dropping pieces as it goes.
    while (erase > 0 && !pieces_.empty() && pieces_.back().kind == kPlainExpansion) {
        std::string& last = pieces_.back().text;
        const size_t take = std::min(static_cast<size_t>(erase), last.size());
        last.resize(last.size() - take);
        erase -= static_cast<int>(take);
        if (last.empty())
            pieces_.pop_back();
    }
    // Any erase still left either counts against the client's existing text, when no pieces
    // remain, or must undo a command or rich piece, which is done with Backspace commands.
    if (erase > 0) {
        if (pieces_.empty()) {
            total_erase_ += erase;
        } else {
            // What an expansion of command or rich text put out is taken back key by key.
            std::string keys;
            for (int i = 0; i < erase; ++i)
                keys += Format_Brace_Command("Backspace");
            pieces_.push_back({kCommandExpansion, keys});
        }
    }
    if (text.empty())
        return;
    // Consecutive plain pieces merge into one.
    if (kind == kPlainExpansion && !pieces_.empty() && pieces_.back().kind == kPlainExpansion)
        pieces_.back().text += text;
    else
        pieces_.push_back({kind, text});
}

bool DeadKeyOutput::is_command() const
{
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.kind != kPlainExpansion; });
}

std::string DeadKeyOutput::text() const
{
    const bool command = is_command();
    std::string out;
    for (const Piece& p : pieces_) {
        // In command mode, plain pieces are wrapped in PlayText and rich pieces in PasteRichText;
        // command pieces pass through unchanged.
        if (!command || p.kind == kCommandExpansion)
            out += p.text;
        else if (p.kind == kRichExpansion)
            out += Format_Brace_Command("PasteRichText", p.text);
        else
            out += Format_Brace_Command("PlayText", p.text);
    }
    return out;
}

void DeadKeyOutput::send() const
{
    if (is_command())
        Output_Command_Text(total_erase_, text());
    else
        Output_Plain_Text(total_erase_, text());
}

int DeadKeyOutput::characters() const
{
    int n = 0;
    for (const Piece& p : pieces_)
        n += static_cast<int>(p.text.size());
    // Piece lengths minus the erase that precedes them: a single one-character piece after an
    // erase of 1 leaves 0.
    return n - total_erase_;
}

}  // namespace qx
