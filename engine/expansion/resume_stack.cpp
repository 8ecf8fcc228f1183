/*
 * Keeps a bounded stack of pending expansion continuations. Each entry is a view into a glossary's
 * long-form text, stored with that glossary and the two collections it held at push time. One
 * process-wide stack lives in a function-local static. Push_Resume stores an entry and registers
 * store hooks that route freed texts and destroyed collections to the forget routines, which empty
 * the whole stack when any entry is affected. Pop_Resume takes the hooks off once it removes the
 * last entry.
 */
#include "engine/expansion/resume_stack.h"

#include "core/collections/collections.h"
#include "core/glossary/glossary.h"

#include <algorithm>
#include <cstdint>

namespace qx {

bool ResumeStack::push(std::string_view text, glossaryT* glossary, bool resume)
{
    if (text.empty() || glossary == nullptr)
        return false;
    // When all 64 slots are used, every entry shifts down one slot, so index 0 (the oldest) is
    // lost and the new entry takes the last slot: count goes 64, then 63, then back to 64.
    if (count_ == kCapacity) {
        std::move(entries_.begin() + 1, entries_.end(), entries_.begin());
        --count_;
    }
    // The collection pointers are captured now, so forget_collection can still match them after
    // the glossary has swapped in others.
    entries_[static_cast<size_t>(count_++)] = {text, glossary, resume, glossary->words.get(),
                                               glossary->phrases.get()};
    return true;
}

std::optional<ResumeEntry> ResumeStack::pop()
{
    if (count_ == 0)
        return std::nullopt;
    // Returns a copy of the newest entry; its slot keeps the old value but lies beyond count_.
    return entries_[static_cast<size_t>(--count_)];
}

void ResumeStack::forget_collection(const pairCollectionT* collection)
{
    if (collection == nullptr)
        return;
    for (int i = 0; i < count_; ++i) {
        const ResumeEntry& e = entries_[static_cast<size_t>(i)];
        // A single match clears every entry, not only the matching one.
        if (e.words == collection || e.phrases == collection) {
            clear();
            return;
        }
    }
}

void ResumeStack::forget_text(std::string_view text)
{
    // Compare addresses as integers: the views belong to different texts, which raw pointers may not order.
    const auto first = reinterpret_cast<std::uintptr_t>(text.data());
    const auto terminator = first + text.size();
    for (int i = 0; i < count_; ++i) {
        const auto at = reinterpret_cast<std::uintptr_t>(entries_[static_cast<size_t>(i)].text.data());
        // The range includes first + size, so a view that starts exactly at the freed text's
        // terminator also matches: freed text at 1000 with size 10 catches entries starting
        // anywhere from 1000 to 1010.
        if (at >= first && at <= terminator) {
            clear();
            return;
        }
    }
}

namespace {

struct ResumeState {
    ResumeStack stack;
};

ResumeState& state()
{
    static ResumeState s;
    return s;
}

}  // namespace

ResumeStack& resume_stack()
{
    return state().stack;
}

void reset_resume_stack()
{
    // Assigning a fresh state empties the stack; the hooks are taken off as well.
    state() = ResumeState{};
    Unregister_Store_Hooks();
}

bool Push_Resume(std::string_view text, glossaryT* glossary, bool resume)
{
    if (!resume_stack().push(text, glossary, resume))
        return false;
    // The hooks are registered on each successful push and call the forget routines below, which
    // act on this same global stack.
    Register_Store_Hooks({[](std::string_view freed) { Resume_Forget_Text(freed); },
                          [](const pairCollectionT* destroyed) { Resume_Forget_Glossary(destroyed); }});
    return true;
}

std::optional<ResumeEntry> Pop_Resume()
{
    std::optional<ResumeEntry> entry = resume_stack().pop();
    // The hooks come off only when this pop leaves the stack empty; popping an already empty stack
    // returns nullopt and leaves them in place.
    if (entry && resume_stack().empty())
        Unregister_Store_Hooks();
    return entry;
}

void Clear_Resume()
{
    resume_stack().clear();
}

void Resume_Forget_Glossary(const pairCollectionT* collection)
{
    resume_stack().forget_collection(collection);
}

void Resume_Forget_Text(std::string_view text)
{
    resume_stack().forget_text(text);
}

}  // namespace qx
