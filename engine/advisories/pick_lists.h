#pragma once
// The choices of a pick list shown in the phrase list: the phrases of the pick-list glossary filed under one
// name, or the lines written in the tag itself.
#include "engine/advisories/advisory_list.h"

#include <array>
#include <string_view>

namespace qx {

constexpr int kQuickPickLines = 64;

class phraseCollectionT;

// Every phrase of the pick-list glossary whose short form is exactly the name (case counts), in collection
// order, as pick choices (score 0); nothing without the glossary or its phrases.
void Add_Pick_List_Choices(advisoryListT& list, const glossaryT* glossary, const phraseCollectionT* phrases,
                           std::string_view name, bool resume);

// Holds the texts of the quick-pick lines while the phrase list shows them.
class QuickPickLines {
public:
    // The lines of the text between pilcrows (at most 64, empty ones skipped) as pick choices of `glossary`.
    // Each choice's position is where its line is found in `long_form`, searching from `from` on and after
    // the previous line found; null when a line is not found there.
    void Add_Choices(advisoryListT& list, std::string_view lines, const glossaryT* glossary,
                     std::string_view long_form, size_t from, bool resume);

private:
    std::array<pairT, kQuickPickLines> entries_;
};

}  // namespace qx
