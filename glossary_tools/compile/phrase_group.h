#pragma once
// The phrase buckets of the phrase pass: every phrase seen in the text, found again by its word codes. A
// phrase belongs to the bucket of its first two initials (letters a to z; a digit as the second initial puts it
// in the first letter's digit bucket); a phrase with no such bucket is neither found nor stored.
//
// Contract:
// - The buckets are one hash index over the code strings, with a count per bucket; a bucket that would hold
//   more than compile_limits().table_cap phrases, or memory that runs out, sets the overflow flag, logs the
//   overflow and sets error 4.
// - Descriptors live as long as the group; pointers to them stay valid.
// - `For_Each_Phrase` visits the phrases in the order they were first seen (every order the callers use is
//   total, so the order of the visit does not show in the result).
#include "glossary_tools/compile/big_block.h"
#include "glossary_tools/compile/phrase_descriptor.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qx {

constexpr int kNoBucket = -1;

class Phrase_Group {
public:
    Phrase_Group(const Word_Table& words, bool hyphens_separate);

    // The bucket of a phrase of these codes (kNoBucket when it has none).
    int Bucket_Of(const Word_Code* codes, std::int32_t n) const;
    // The stored phrase of exactly these codes, or null; a failed search remembers where the phrase would go.
    Phrase_descriptor* Search(const Word_Code* codes, std::int32_t n) const;
    // Starts loading the slot where a search for these codes begins (a search soon after then finds it in the
    // cache; searches are random reads of a table far larger than the cache).
    void Prefetch(const Word_Code* codes, std::int32_t n) const
    {
        __builtin_prefetch(&slots_[home(hash(codes, n))]);
    }
    // Stores a copy of the phrase last searched for and not found, in its bucket; null on overflow.
    Phrase_descriptor* Insert(const Phrase_descriptor& phrase, int bucket);

    std::int32_t Phrase_Count() const { return count_; }
    bool Overflow() const { return overflow_; }
    std::int32_t Bucket_Count(int bucket) const { return bucket_counts_[static_cast<std::size_t>(bucket)]; }

    template <typename Action>
    void For_Each_Phrase(Action action) const
    {
        for (std::int32_t i = 0; i < count_; ++i)
            action(*descriptor(i));
    }
    template <typename Action>
    void For_Each_Phrase(Action action)
    {
        for (std::int32_t i = 0; i < count_; ++i)
            action(*descriptor(i));
    }

    // What the word table says about each position, read once for the passes' inner loops.
    std::int32_t Length_At(Word_Code code) const { return lengths_[static_cast<std::size_t>(Decode_Word_Code(code))]; }

private:
    // Descriptors come in blocks of 2 MB.
    static constexpr std::int32_t kChunk = static_cast<std::int32_t>((2u << 20) / sizeof(Phrase_descriptor));

    Phrase_descriptor* descriptor(std::int32_t i) const
    {
        return static_cast<Phrase_descriptor*>(chunks_[static_cast<std::size_t>(i / kChunk)].data()) + i % kChunk;
    }
    // A slot holds the top 32 bits of its phrase's hash, which also give its home position, so that neither a
    // probe nor a rehash has to read the phrase itself until the bits match.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = 0;  // descriptor index + 1; 0 is empty
    };
    static std::uint32_t hash(const Word_Code* codes, std::int32_t n);
    std::size_t home(std::uint32_t tag) const { return tag >> (32 - bits_); }
    bool grow();
    void overflow();

    std::vector<std::uint8_t> lengths_;
    std::vector<char> initials_;   // folded first character per position
    std::vector<bool> skipped_;    // "," (and "-" when hyphens separate words): not an initial of a bucket
    std::vector<Zeroed_Block> chunks_;
    Zeroed_Block slot_block_;
    Slot* slots_ = nullptr;
    std::size_t slot_count_ = 0;
    int bits_ = 10;
    mutable std::uint32_t searched_tag_ = 0;
    mutable std::size_t searched_slot_ = 0;
    std::int32_t count_ = 0;
    std::vector<std::int32_t> bucket_counts_;
    bool overflow_ = false;
};

}  // namespace qx
