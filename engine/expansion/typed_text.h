#pragma once
// The expansion engine's bookkeeping of what the client holds before the caret: the typed text and the current
// word after each keystroke, after the undo, and the joined output of a dead-key pair.
#include "engine/expansion/expansion_state.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Appends, keeping the newest kTypedTextLimit characters.
void Append_Typed_Text(std::string_view text);
// Drops n characters from the end (never below empty).
void Drop_Typed_Text(size_t n);
// Empties the typed text and with it the current word.
void Empty_Typed_Text();
// What an output operation does to the typed text: the operation id of the output engine (a command code or
// one of its own), the characters it erases first and its text.
void Typed_Text_Update(int operation, int erase, std::string_view text);
// After a keystroke has been processed: the typed text and the current word by the keystroke's result.
void Update_Typed_Text_After_Keystroke(unsigned char c);

// Ctrl+Space: the characters to erase to take back the last word of the typed text (with the blanks after it),
// or 0 when that word may reach further back than the typed text knows.
int Last_Word_Undo_Length(std::string_view typed);

// The outputs of the characters of a dead-key pair joined into one: each character's erase count first takes
// back what the previous one added, then its text follows. Plain texts go out as one plain text; when a
// character expanded into command text or rich text, the whole goes out as command text, so neither is ever
// typed into the client as its raw tags.
class DeadKeyOutput {
public:
    void add(int erase, const std::string& text, ExpansionKind kind);
    void send() const;
    // The characters the pair leaves in the client.
    int characters() const;
    // What `send` hands to the output engine: the erase count, the text and whether it is command text.
    int erase() const { return total_erase_; }
    bool is_command() const;
    std::string text() const;

private:
    struct Piece {
        ExpansionKind kind;
        std::string text;
    };
    std::vector<Piece> pieces_;
    int total_erase_ = 0;
};

}  // namespace qx
