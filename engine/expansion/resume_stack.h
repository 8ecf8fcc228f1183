#pragma once
// Continuations of command expansions: the rest of a long form after a {Stop} or a pick-list tag waits here until
// a {Resume} or the choice of a pick list takes it up again.
//
// An entry points into the long form of a loaded glossary entry, so it must go before that text does. While the
// stack has been used, the glossary store tells it when a long form is freed and when a collection is destroyed
// (a glossary closed or reloaded), and the entries concerned are dropped: the whole stack empties, as the
// continuations of one dictation belong together.
#include <array>
#include <optional>
#include <string_view>

namespace qx {

class glossaryT;
class pairCollectionT;

struct ResumeEntry {
    std::string_view text;  // the rest of a long form, up to its end
    glossaryT* glossary = nullptr;
    bool resume = false;
    // The glossary's collections when the entry was stored. A reload or a close destroys them, and by then the
    // glossary itself may already hold others (or be half gone), so the entry remembers them itself.
    const pairCollectionT* words = nullptr;
    const pairCollectionT* phrases = nullptr;
};

class ResumeStack {
public:
    static constexpr int kCapacity = 64;

    // Stores a non-empty text of a known glossary (anything else is ignored: false). A full stack first drops
    // its oldest entry.
    bool push(std::string_view text, glossaryT* glossary, bool resume);
    std::optional<ResumeEntry> pop();
    void clear() { count_ = 0; }

    bool empty() const { return count_ == 0; }
    int size() const { return count_; }
    // 0 is the oldest entry.
    const ResumeEntry& operator[](int index) const { return entries_[static_cast<size_t>(index)]; }

    // Empty the stack when an entry belongs to the collection, or lies within the text (from its first character
    // up to its terminator).
    void forget_collection(const pairCollectionT* collection);
    void forget_text(std::string_view text);

private:
    std::array<ResumeEntry, kCapacity> entries_{};
    int count_ = 0;
};

// The program's resume stack, and a fresh one for tests (which also takes its routines off the store).
ResumeStack& resume_stack();
void reset_resume_stack();

// Push_Resume registers the two routines below with the glossary store; Pop_Resume takes them off when it takes
// the last entry. Emptying the stack otherwise leaves them registered, harmless on an empty stack.
bool Push_Resume(std::string_view text, glossaryT* glossary, bool resume);
std::optional<ResumeEntry> Pop_Resume();
void Clear_Resume();
void Resume_Forget_Glossary(const pairCollectionT* collection);
void Resume_Forget_Text(std::string_view text);

}  // namespace qx
