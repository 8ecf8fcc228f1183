#include "glossary_tools/compile/phrase_group.h"

#include "core/letters.h"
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
    for (std::size_t i = 0; i < n; ++i) {
        const Word_data* word = words.Item(static_cast<std::int32_t>(i));
        lengths_[i] = word->length;
        initials_[i] = word->text.empty() ? '*' : static_cast<char>(fold_char(static_cast<unsigned char>(word->text[0])));
        skipped_[i] = word->text == "," || (hyphens_separate && word->text == "-");
    }
    slots_.assign(1 << 16, 0);
}

int Phrase_Group::Bucket_Of(const Word_Code* codes, std::int32_t n) const
{
    if (n < 1)
        return kNoBucket;
    const char first = initials_[static_cast<std::size_t>(Decode_Word_Code(codes[0]))];
    char second = '*';
    for (std::int32_t i = 1; i < n; ++i) {
        const auto position = static_cast<std::size_t>(Decode_Word_Code(codes[i]));
        if (!skipped_[position]) {
            second = initials_[position];
            break;
        }
    }
    if (!is_letter(first))
        return kNoBucket;
    if (is_letter(second))
        return (first - 'a') * kBucketsPerLetter + (second - 'a');
    if (is_digit(second))
        return (first - 'a') * kBucketsPerLetter + kLetters;
    return kNoBucket;
}

std::uint64_t Phrase_Group::hash(const Word_Code* codes, std::int32_t n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(n);
    for (std::int32_t i = 0; i < n; ++i) {
        h = (h ^ codes[i]) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 32;
    }
    return h;
}

Phrase_descriptor* Phrase_Group::Search(const Word_Code* codes, std::int32_t n) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash(codes, n) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = slots_[slot];
        if (entry == 0)
            return nullptr;
        Phrase_descriptor* phrase = descriptor(static_cast<std::int32_t>(entry - 1));
        if (Compare_Word_Prefix(phrase->codes, codes, n) == 0 && phrase->codes[n] == 0)
            return phrase;
    }
}

bool Phrase_Group::grow()
{
    try {
        std::vector<std::uint32_t> bigger(slots_.size() * 2, 0);
        const std::size_t mask = bigger.size() - 1;
        for (std::int32_t i = 0; i < count_; ++i) {
            const Phrase_descriptor* phrase = descriptor(i);
            std::size_t slot = hash(phrase->codes, Code_String_Length(phrase->codes)) & mask;
            while (bigger[slot] != 0)
                slot = (slot + 1) & mask;
            bigger[slot] = static_cast<std::uint32_t>(i + 1);
        }
        slots_ = std::move(bigger);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void Phrase_Group::overflow()
{
    if (!overflow_) {
        Log_Res_Line(kStrTooManyPhrases);
        Log_Res_Item(kStrAborted);
    }
    overflow_ = true;
    Set_Compile_Error(kCompileTooLarge);
}

Phrase_descriptor* Phrase_Group::Insert(const Phrase_descriptor& phrase, int bucket)
{
    if (bucket == kNoBucket || overflow_)
        return nullptr;
    std::int32_t& in_bucket = bucket_counts_[static_cast<std::size_t>(bucket)];
    if (in_bucket >= compile_limits().table_cap) {
        overflow();
        return nullptr;
    }
    try {
        // Half-full at most, so that a search meets an empty slot soon.
        if (static_cast<std::size_t>(count_ + 1) * 2 > slots_.size() && !grow())
            throw std::bad_alloc();
        if (count_ % kChunk == 0)
            chunks_.push_back(std::make_unique<Phrase_descriptor[]>(kChunk));
    } catch (const std::bad_alloc&) {
        overflow();
        return nullptr;
    }
    Phrase_descriptor* stored = descriptor(count_);
    *stored = phrase;
    const std::int32_t n = Code_String_Length(phrase.codes);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash(phrase.codes, n) & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(count_ + 1);
    ++count_;
    ++in_bucket;
    return stored;
}

}  // namespace qx
