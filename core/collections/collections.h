#pragma once
// The sorted entry collections of a loaded glossary: words (one-letter short forms) and phrases (all others),
// with the searches of the engine and the advisory lists, and the edits of the glossary editors.
//
// A collection owns its entries. Each entry is allocated once and never moves (the array holds pointers), and
// its texts are never edited in place, so positions inside long forms stay valid until the entry is deleted or
// replaced; the store hooks below announce those moments.
//
// Entries live in blocks that the collection allocates many at a time, and the texts of the entries a load
// reads are kept in the collection's own text blocks, which the entries view (EntryText): a loaded glossary
// costs about twice its file rather than a heap block or two per entry. An entry given texts after the load
// (an edit, an insert, a replace) owns copies of them; the text blocks are freed with the collection.
#include "core/collections/clause_index.h"
#include "core/collections/glossary_entry.h"
#include "platform/system/large_arrays.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class pairCollectionT;
class ExactIndex;
class EntryStore;

// Announcements for whoever holds positions inside long forms (the engine's resume stack). Both are empty
// unless registered; they are called before the data goes.
struct StoreHooks {
    // An entry's long form is about to be freed (Delete or Replace). The view covers the whole text; positions
    // from its first character up to its terminator lie within it.
    std::function<void(std::string_view long_form)> long_form_freed;
    // A collection is about to be destroyed (the collection is passed for its identity only).
    std::function<void(const pairCollectionT* collection)> collection_destroyed;
};
void Register_Store_Hooks(StoreHooks hooks);
void Unregister_Store_Hooks();
const StoreHooks& store_hooks();

// Entry blocks and text blocks of dropped collections are kept, up to kSpareBlockLimit bytes, for the next load
// to write into (memory already present costs a load far less than fresh pages). Every load of a glossary ends
// by releasing what it did not take, so what a glossary closed for good held goes back to the system then.
constexpr size_t kTextBlockBytes = size_t{256} * 1024;
constexpr size_t kSpareBlockLimit = size_t{32} * 1024 * 1024;
void Release_Spare_Blocks();
size_t Spare_Block_Bytes();
// A text block's bytes for passing use (a load's read window): a spare block when one is kept, else a new one.
// Give_Text_Block hands it to the spare blocks, for a collection of the same load to take.
char* Take_Text_Block();
void Give_Text_Block(char* block);

// The Importer links an older build of the collections whose exact finds differ (see Find_Exact and
// First_Of_Letter); everything else is shared.
enum class LookupVariant { kQuillex, kImporter };

class pairCollectionT {
public:
    static constexpr int32_t kGrowth = 10000;
    static constexpr int32_t kFullCount = 0x10000000;

    virtual ~pairCollectionT();
    pairCollectionT(const pairCollectionT&) = delete;
    pairCollectionT& operator=(const pairCollectionT&) = delete;

    bool Is_Empty() const { return items_.empty(); }
    bool Is_Full() const { return Count() >= kFullCount; }
    // Set by Find_Exact (the entry found, -1 when a scan found nothing) and by Insert (where the entry went).
    int32_t Found_Index() const { return found_index_; }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    int32_t Capacity() const { return static_cast<int32_t>(items_.capacity()); }
    const pairT& operator[](int32_t index) const { return *items_[static_cast<size_t>(index)]; }

    // Binary search for the key (short form, long form, number; an empty long form is none). True when the
    // comparator calls an entry equal; `index` is that entry or else the insertion point. The plain and phrase
    // orders never say equal, so there it is always the insertion point: before the key's group for a key
    // without long form, after the entries equal on every criterion for a complete one.
    bool Search(std::string_view short_form, std::string_view long_form, int32_t number, int32_t* index) const;

    // Adds a copy of the entry at its sorted place (the short form is folded; empty texts are none). Answers the
    // index, or -1 when the collection is full.
    int32_t Insert(std::string_view short_form, std::string_view long_form, std::string_view display_form,
                   int32_t number);
    // The same for an entry made by the caller, whose texts are taken over rather than copied.
    int32_t Insert(pairT&& entry);
    // Adds entries given in reading order with one sort: the result equals inserting them one by one (ties in
    // reading order). Duplicate tests are the caller's, before the call. Found_Index is -1 afterwards.
    void Insert_All(std::vector<pairT> entries);
    // Act on the entry Find_Exact finds; false when there is none.
    bool Delete(std::string_view short_form, std::string_view long_form, int32_t number);
    // The entry keeps its place: a new short form is neither folded nor re-sorted (change a short form by
    // Delete and Insert).
    bool Replace(std::string_view short_form, std::string_view long_form, int32_t number,
                 std::string_view new_short_form, std::string_view new_long_form, std::string_view new_display_form);

    // The index of the entry equal to the (stored, folded) short form, the long form and the number, or -1.
    // Unlike Find_Exact, it never takes the copy of the entry that another file gave the glossary, so the
    // editors change the entry of exactly the file they edit. It scans the entries of the short form's first
    // character from the key's search position.
    int32_t Find_Numbered(std::string_view short_form, std::string_view long_form, int32_t number) const;
    // Act on the entry at an index that Find_Numbered gave; as Delete and Replace otherwise.
    void Delete_At(int32_t index);
    void Replace_At(int32_t index, std::string_view new_short_form, std::string_view new_long_form,
                    std::string_view new_display_form);

    // The entry at the search position of the short form has exactly this short form. Exact for word, plain and
    // alphabetized phrase collections; otherwise only the first entry of the key's group is examined.
    bool Contains_Short(std::string_view short_form) const;
    virtual bool Find_Exact(std::string_view short_form, std::string_view long_form, int32_t number) = 0;
    // Whether Find_Exact would find an entry for the key, without telling where (Found_Index is left as it
    // was). While the collection keeps a load index it answers in constant time whatever the size of the key's
    // group; otherwise it is Find_Exact.
    bool Holds_Exact(std::string_view short_form, std::string_view long_form, int32_t number);
    // A load adds many entries and tests each for a duplicate first. The index that makes the test constant is
    // kept from here until Drop_Load_Index; it follows every insert and delete, and a replace (which may leave
    // an entry out of order, where only the scans of Find_Exact give today's answer) drops it.
    void Keep_Load_Index();
    void Drop_Load_Index();
    bool Keeps_Load_Index() const { return loading_; }
    virtual int Compare(const PairKey& a, const PairKey& b) const = 0;

    // The first entry whose long form spans the position (from its first character to its terminator), and the
    // offset of the position as an edit control counts it (a pilcrow counts 2, for CR LF).
    bool Find_Pair_Containing(const char* position, const pairT** entry, int32_t* offset) const;

protected:
    explicit pairCollectionT(LookupVariant variant);

    // What a load index must compare to answer as this collection's Find_Exact does.
    enum class ExactKey {
        kNone,                   // Find_Exact is already a binary search (or another build's finds)
        kShortLongNumber,        // the group scan of phrases: short form, long form and number
        kLetterLongAnyNumber,    // the letter scan of words: first character and word, any number
    };
    virtual ExactKey exact_key() const { return ExactKey::kNone; }
    // For kLetterLongAnyNumber: whether this key takes the scan (else Find_Exact's search answers).
    virtual bool scans_letter(std::string_view, std::string_view) const { return false; }

    virtual void entry_added(const pairT&) {}
    // Called before an entry's texts are freed.
    virtual void entry_removing(const pairT& entry);
    bool strictly_before(const PairKey& a, const PairKey& b) const;

    // A large collection's pointers lie in 2 MB pages (see large_arrays.h).
    using EntryPointers = std::vector<pairT*, plat::ArrayAllocator<pairT*>>;
    EntryPointers items_;  // owned by store_
    int32_t found_index_ = -1;
    LookupVariant variant_;

private:
    int32_t insert_entry(pairT* entry);
    void grow_items();

    std::unique_ptr<EntryStore> store_;

    bool loading_ = false;
    std::unique_ptr<ExactIndex> load_index_;
};

struct WordCollectionOptions {
    bool plain_order = false;  // singles glossary: plain order; general glossary: word order
    LookupVariant variant = LookupVariant::kQuillex;
};

class wordCollectionT : public pairCollectionT {
public:
    explicit wordCollectionT(WordCollectionOptions options = {});
    ~wordCollectionT() override;

    // (letter, word, number). In word order, when the word holds the letter itself (a capitalised initial does
    // not count), a search for the equal entry; otherwise a scan of the letter's entries for a byte-equal word,
    // whatever its number.
    bool Find_Exact(std::string_view letter, std::string_view word, int32_t number) override;
    int Compare(const PairKey& a, const PairKey& b) const override;
    // Index of the first word of the (folded) letter, or -1.
    int32_t First_Of_Letter(unsigned char letter) const;

    bool Plain_Order() const { return options_.plain_order; }

protected:
    ExactKey exact_key() const override;
    bool scans_letter(std::string_view letter, std::string_view word) const override;

private:
    WordCollectionOptions options_;
};

struct PhraseCollectionOptions {
    bool plain_order = false;    // pick lists, shorts and typo glossaries
    bool exact_by_scan = true;   // Find_Exact scans the key's group (general glossaries and pick lists)
    bool clause_index = false;   // keep a clause index (general glossaries while "Continue Phrases" is on)
    PhraseOrder order;           // phrase order of a general glossary
    ClauseRules clause_rules;
    LookupVariant variant = LookupVariant::kQuillex;
};

class phraseCollectionT : public pairCollectionT {
public:
    explicit phraseCollectionT(PhraseCollectionOptions options = {});
    ~phraseCollectionT() override;

    bool Find_Exact(std::string_view short_form, std::string_view long_form, int32_t number) override;
    int Compare(const PairKey& a, const PairKey& b) const override;
    // Index of the first phrase whose short form begins with the two (folded) characters, or -1.
    int32_t First_Of_Prefix(unsigned char first, unsigned char second) const;
    // Adds or removes the clause keys of a stored long form (nothing without a clause index).
    void Index_Clauses(std::string_view long_form, bool add);

    clauseCollectionT* Clauses() { return clauses_.get(); }
    const clauseCollectionT* Clauses() const { return clauses_.get(); }
    const PhraseCollectionOptions& Options() const { return options_; }

protected:
    void entry_added(const pairT& entry) override;
    void entry_removing(const pairT& entry) override;
    ExactKey exact_key() const override;

private:
    PhraseCollectionOptions options_;
    std::unique_ptr<clauseCollectionT> clauses_;
};

// Collections of each glossary kind (0 general, 1 pick list, 2 singles, 3 shorts, 4 typo correction).
WordCollectionOptions Word_Options_For_Kind(int kind);
PhraseCollectionOptions Phrase_Options_For_Kind(int kind, PhraseOrder order, bool continue_phrases,
                                                ClauseRules rules);
// The Importer's phrase collections: alphabetized, not by length, no clause index, its own exact finds.
PhraseCollectionOptions Importer_Phrase_Options();

}  // namespace qx
