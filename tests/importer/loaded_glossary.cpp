/*
 * Loads a glossary file through core's open-glossary pool and copies its words, phrases and
 * display forms into plain sets that tests can compare. The pool and the preferences are reset
 * before the load and again after it, so one load leaves no state behind for the next.
 */
#include "loaded_glossary.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/glossary/glossary_reader.h"
#include "core/preferences.h"

namespace qxtest {

namespace {

// A null collection yields an empty set. Duplicate pairs collapse into one entry. A display form
// met again for the same short form replaces the earlier one.
std::set<Entry> entries(const qx::pairCollectionT* collection, std::map<std::string, std::string>& display_forms)
{
    std::set<Entry> out;
    for (std::int32_t i = 0; collection && i < collection->Count(); ++i) {
        const qx::pairT& pair = (*collection)[i];
        out.insert({pair.short_form, pair.long_form});
        if (!pair.display_form.empty())
            display_forms[pair.short_form] = pair.display_form;
    }
    return out;
}

}  // namespace

LoadedGlossary Load_In_Core(const std::string& path)
{
    qx::reset_open_glossary_pool();
    qx::reset_glossary_store_settings();
    qx::reset_preferences();
    qx::preferences().glossary_word_letters = 1;
    // The order the Importer writes phrases in: alphabetized, not by length.
    qx::preferences().phrase_alphabetization = true;
    qx::preferences().phrase_length_order = false;
    LoadedGlossary out;
    qx::glossaryT* glossary = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    if (glossary) {
        out.loaded = true;
        out.whole = glossary->loaded_whole();
        out.words = entries(glossary->words.get(), out.display_forms);
        out.phrases = entries(glossary->phrases.get(), out.display_forms);
        qx::Release_Glossary(glossary);
    }
    qx::reset_open_glossary_pool();
    qx::reset_preferences();
    return out;
}

}  // namespace qxtest
