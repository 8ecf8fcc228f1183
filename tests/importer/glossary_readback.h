/*
 * Resets the shared glossary pool and preferences, sets the reader's preferences to fixed values,
 * and loads the file through the core glossary reader. It copies the word and phrase lists into
 * sorted sets of (short form, expansion) pairs, then releases the glossary and resets the pool and
 * preferences again, so the next test starts from the defaults. Because sets are used, comparisons
 * ignore the order the reader gave and collapse repeated pairs.
 */
#pragma once
// A glossary the Importer wrote, read back through quillex's own reader: its words and phrases as (short form,
// expansion) pairs.
#include "core/glossary.h"
#include "core/glossary_pool.h"
#include "core/preferences.h"

#include <set>
#include <string>
#include <utility>

namespace qxtest {

using GlossaryEntry = std::pair<std::string, std::string>;  // short form, expansion

// Both flags stay false and both sets stay empty when Acquire_Glossary returns null.
struct ReadBack {
    bool loaded = false;
    bool whole = false;
    std::set<GlossaryEntry> words;
    std::set<GlossaryEntry> phrases;
};

inline ReadBack read_back(const std::string& path)
{
    qx::reset_open_glossary_pool();
    qx::reset_preferences();
    qx::preferences().glossary_word_letters = 1;
    qx::preferences().phrase_alphabetization = true;
    qx::preferences().phrase_length_order = false;
    ReadBack out;
    qx::glossaryT* loaded = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    if (!loaded)
        return out;
    out.loaded = true;
    // whole is the glossary's own loaded_whole() answer, read before the glossary is released.
    out.whole = loaded->loaded_whole();
    auto take = [](const qx::pairCollectionT* c, std::set<GlossaryEntry>& into) {
        // A null collection adds nothing, because the loop test checks c before calling Count().
        for (std::int32_t i = 0; c && i < c->Count(); ++i)
            into.insert({(*c)[i].short_form, (*c)[i].long_form});
    };
    take(loaded->words.get(), out.words);
    take(loaded->phrases.get(), out.phrases);
    qx::Release_Glossary(loaded);
    qx::reset_open_glossary_pool();
    qx::reset_preferences();
    return out;
}

}  // namespace qxtest
