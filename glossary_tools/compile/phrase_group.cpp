/*
 * Keeps the phrase pass's set of distinct phrases. Descriptors are stored in chunks and found
 * through an open-addressed slot table whose slots hold a hash tag and an entry number; a count of
 * phrases is kept for each bucket of first and second initials. Callers Search for a code string
 * and, on a miss, Insert the new phrase right after, because Insert reuses the free slot and tag
 * that the miss recorded. Running out of bucket room or memory marks the group overflowed, logs
 * once and records the too-large error, after which every Insert refuses.
 */
#include "glossary_tools/compile/phrase_group.h"

#include "core/text/letters.h"
#include "glossary_tools/compile/compile_log.h"

#include <new>

namespace qx {

namespace {

constexpr int kLetters = 26;
constexpr int kBucketsPerLetter = kLetters + 1;  // a to z, then the digits
constexpr unsigned kStrTooManyPhrases = 480;
constexpr unsigned kStrAborted = 320;

bool is_letter(char c) { return c >= 'a' && c <= 'z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Phrase_Group::Phrase_Group(const Word_Table& words, bool hyphens_separate)
    : bucket_counts_(static_cast<std::size_t>(kLetters * kBucketsPerLetter), 0)
{
    const std::size_t n = static_cast<std::size_t>(words.Count());
    lengths_.resize(n);
    initials_.resize(n);
    skipped_.resize(n);
    // The length, folded initial and skip flag of each word are copied once, so that Bucket_Of
    // reads arrays indexed by word position.
    for (std::size_t i = 0; i < n; ++i) {
        const Word_data* word = words.Item(static_cast<std::int32_t>(i));
        lengths_[i] = word->length;
        initials_[i] = word->text.empty() ? '*' : static_cast<char>(fold_char(static_cast<unsigned char>(word->text[0])));
        skipped_[i] = word->text == "," || (hyphens_separate && word->text == "-");
    }
    // A slot whose entry is zero is free, so the zeroed block starts with every slot free.
    slot_count_ = std::size_t{1} << bits_;
    slot_block_ = Zeroed_Block(slot_count_ * sizeof(Slot));
    slots_ = static_cast<Slot*>(slot_block_.data());
}

int Phrase_Group::Bucket_Of(const Word_Code* codes, std::int32_t n) const
{
    if (n < 1)
        return kNoBucket;
    // Codes are used as positions without a range check, so every code must belong to the word
    // table given to the constructor.
    const char first = initials_[static_cast<std::size_t>(Decode_Word_Code(codes[0]))];
    char second = '*';
    for (std::int32_t i = 1; i < n; ++i) {
        const auto position = static_cast<std::size_t>(Decode_Word_Code(codes[i]));
        if (!skipped_[position]) {
            second = initials_[position];
            break;
        }
    }
    // There are 27 buckets per first letter: 26 for second letters a to z, then one for a digit.
    // First 'c' with second 'a' gives 2 * 27 + 0 = 54, and with second '7' gives 2 * 27 + 26 = 80;
    // any other initial gets no bucket.
    if (!is_letter(first))
        return kNoBucket;
    if (is_letter(second))
        return (first - 'a') * kBucketsPerLetter + (second - 'a');
    if (is_digit(second))
        return (first - 'a') * kBucketsPerLetter + kLetters;
    return kNoBucket;
}

std::uint32_t Phrase_Group::hash(const Word_Code* codes, std::int32_t n)
{
    // The length and each code are mixed into 64 bits, and the top 32 bits are kept as the tag.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(n);
    for (std::int32_t i = 0; i < n; ++i) {
        h = (h ^ codes[i]) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    h *= 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::uint32_t>(h >> 32);
}

Phrase_descriptor* Phrase_Group::Search(const Word_Code* codes, std::int32_t n) const
{
    const std::uint32_t tag = hash(codes, n);
    const std::size_t mask = slot_count_ - 1;
    // Linear probing starts from the tag's home slot; the table is kept at most half full, so
    // every miss ends at a free slot.
    for (std::size_t slot = home(tag);; slot = (slot + 1) & mask) {
        const Slot& s = slots_[slot];
        if (s.entry == 0) {
            // A miss records its tag and the free slot it reached, for the Insert that follows it.
            searched_tag_ = tag;
            searched_slot_ = slot;
            return nullptr;
        }
        if (s.tag != tag)
            continue;
        // Entry numbers are one above the descriptor index, leaving 0 to mean free.
        Phrase_descriptor* phrase = descriptor(static_cast<std::int32_t>(s.entry - 1));
        // Equal tags can still belong to different phrases, so the stored codes must match for n
        // words and end exactly there.
        if (Compare_Word_Prefix(phrase->codes, codes, n) == 0 && phrase->codes[n] == 0)
            return phrase;
    }
}

bool Phrase_Group::grow()
{
    try {
        const std::size_t count = slot_count_ * 2;
        // The doubled table is built before anything is replaced, so a failed allocation leaves
        // the old table in use.
        Zeroed_Block block(count * sizeof(Slot));
        auto* bigger = static_cast<Slot*>(block.data());
        ++bits_;
        const std::size_t mask = count - 1;
        for (std::size_t i = 0; i < slot_count_; ++i) {
            const Slot& s = slots_[i];
            if (s.entry == 0)
                continue;
            // Each used slot is placed again from its tag's home slot; entry numbers move
            // unchanged, so descriptor indexes stay the same.
            std::size_t slot = home(s.tag);
            while (bigger[slot].entry != 0)
                slot = (slot + 1) & mask;
            bigger[slot] = s;
        }
        slot_block_ = std::move(block);
        slots_ = bigger;
        slot_count_ = count;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Phrase_Group::overflow()
{
    // The log lines are written only for the first overflow, but the error is recorded each time.
    if (!overflow_) {
        Log_Res_Line(kStrTooManyPhrases);
        Log_Res_Item(kStrAborted);
    }
    overflow_ = true;
    Set_Compile_Error(kCompileTooLarge);
}

Phrase_descriptor* Phrase_Group::Insert(const Phrase_descriptor& phrase, int bucket)
{
    // Phrases without a bucket, and every insert after an overflow, are refused with null.
    if (bucket == kNoBucket || overflow_)
        return nullptr;
    std::int32_t& in_bucket = bucket_counts_[static_cast<std::size_t>(bucket)];
    if (in_bucket >= compile_limits().table_cap) {
        overflow();
        return nullptr;
    }
    bool grown = false;
    try {
        // Half-full at most, so that a search meets an empty slot soon.
        if (static_cast<std::size_t>(count_ + 1) * 2 > slot_count_) {
            if (!grow())
                throw std::bad_alloc();
            grown = true;
        }
        // A new chunk is added whenever count_ reaches a multiple of kChunk, before the next
        // descriptor is placed in it.
        if (count_ % kChunk == 0)
            chunks_.emplace_back(static_cast<std::size_t>(kChunk) * sizeof(Phrase_descriptor));
    } catch (const std::bad_alloc&) {
        overflow();
        return nullptr;
    }
    // The descriptor is copied into chunk storage; its codes and key still point into the compile
    // pools.
    Phrase_descriptor* stored = new (descriptor(count_)) Phrase_descriptor(phrase);
    // The search before this insertion found the free slot; a growth since then moved everything.
    std::size_t slot = searched_slot_;
    if (grown) {
        const std::size_t mask = slot_count_ - 1;
        for (slot = home(searched_tag_); slots_[slot].entry != 0; slot = (slot + 1) & mask) {
        }
    }
    // The slot stores count_ + 1, so the first phrase is entry 1.
    slots_[slot] = Slot{searched_tag_, static_cast<std::uint32_t>(count_ + 1)};
    ++count_;
    // The bucket count rises only after the phrase is stored, so a refused phrase is never
    // counted.
    ++in_bucket;
    return stored;
}

}  // namespace qx
