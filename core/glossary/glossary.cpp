/*
 * Builds one glossary's word and phrase collections and fills them from its file. The constructor
 * checks the kind and loads once, timed; Reload clears every loaded list and loads again, untimed.
 * `load` creates the collections the kind needs and wraps `Load_File` in each collection's load
 * index. It then returns spare blocks and sorts the clauses. `Load_File` reads the merged shorts
 * first, when the markers allow them, and then the own file as number 0.
 */
#include "core/glossary/glossary.h"

#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_reader.h"
#include "core/text/letters.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "platform/files/files.h"

namespace qx {

namespace {

// The timing-trace slot of one load of a new glossary (the pool times the whole creation in slot 1).
constexpr int kGlossaryLoadTimingSlot = 2;

}  // namespace

glossaryT::glossaryT(const std::string& path, int kind)
    : path_(plat::to_native_path(path)), canonical_(canonical_path(path)), kind_(kind)
{
    // The kind is checked before `load`, so no collections are ever built for an unknown kind.
    if (kind < kGeneralGlossary || kind > kTypoGlossary)
        throw InvalidGlossaryType();
    load(true);
}

glossaryT::~glossaryT() = default;

void glossaryT::create_collections()
{
    const auto& prefs = preferences();
    // Words exist only for general and singles glossaries, and phrases for every kind but singles.
    // A shorts glossary, for example, gets phrases only.
    if (kind_ == kGeneralGlossary || kind_ == kSinglesGlossary)
        words = std::make_unique<wordCollectionT>(Word_Options_For_Kind(kind_));
    if (kind_ != kSinglesGlossary)
        phrases = std::make_unique<phraseCollectionT>(
            Phrase_Options_For_Kind(kind_, prefs.phrase_order(), prefs.continue_phrases, prefs.clause_rules()));
}

void glossaryT::load(bool timed)
{
    create_collections();
    const ProgramServices& services = program_services();
    if (timed && services.mark_time)
        services.mark_time(kGlossaryLoadTimingSlot);
    // The duplicate test of every entry read answers from an index kept for this load alone.
    for (pairCollectionT* collection : {static_cast<pairCollectionT*>(words.get()),
                                        static_cast<pairCollectionT*>(phrases.get())})
        if (collection)
            collection->Keep_Load_Index();
    Load_File();
    for (pairCollectionT* collection : {static_cast<pairCollectionT*>(words.get()),
                                        static_cast<pairCollectionT*>(phrases.get())})
        if (collection)
            collection->Drop_Load_Index();
    // Blocks of dropped glossaries that this load did not take go back to the system now.
    Release_Spare_Blocks();
    if (timed && services.log_elapsed_time)
        services.log_elapsed_time(kGlossaryLoadTimingSlot);
    if (phrases && phrases->Clauses())
        phrases->Clauses()->Sort();
}

void glossaryT::Reload()
{
    // Everything the last load filled is emptied first. Without clearing `set_aside_keys_`, words
    // set aside again would be taken for duplicates and lost.
    files.clear();
    unread_includes.clear();
    set_aside_words.clear();
    set_aside_keys_.clear();
    words.reset();
    phrases.reset();
    // A fresh load may read the whole file again, so the incomplete mark from the last load must
    // not carry over.
    loaded_whole_ = true;
    load(false);
}

void glossaryT::Load_File()
{
    GlossaryLoad load;
    if (kind_ == kGeneralGlossary && Phrases_Accepted_By_Key(preferences().markers))
        Read_Shorts_Into(load, *this);
    Read_Glossary_File_Into(load, kOwnFileNumber, path_, *this);
}

void glossaryT::set_aside_word(const std::string& short_form, const std::string& long_form,
                               const std::string& display_form, std::int32_t number)
{
    // NUL separators keep "ab"+"c" and "a"+"bc" apart. The display form is not part of the key, so
    // entries differing only there are kept once.
    std::string key = std::to_string(number) + '\0' + short_form + '\0' + long_form;
    if (!set_aside_keys_.insert(std::move(key)).second)
        return;
    set_aside_words.push_back({short_form, long_form, display_form, number});
}

int glossaryT::file_index(const std::string& path) const
{
    const std::string canonical = canonical_path(path);
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].canonical == canonical)
            return static_cast<int>(i);
    return -1;
}

int glossaryT::own_file_index() const
{
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].canonical == canonical_)
            return static_cast<int>(i);
    return -1;
}

int glossaryT::add_file(const std::string& path, std::int32_t number)
{
    files.push_back({path, number, canonical_path(path)});
    return static_cast<int>(files.size()) - 1;
}

}  // namespace qx
