/*
 * Builds phrase descriptors and answers the tests the phrase pass asks of them, finding words by
 * decoding a code into a position in the word table. Make_Phrase copies the codes into the code
 * pool, then Make_Phrase_Key builds the key in the key pool, so a failure of either pool leaves
 * the phrase unusable. Tail phrases borrow the storage of a longer phrase instead of copying it. A
 * code outside the table counts as length 0, empty text and key letter '*'.
 */
#include "glossary_tools/compile/phrase_descriptor.h"

#include "core/text/letters.h"
#include "glossary_tools/compile/compile_pools.h"

#include <string>

namespace qx {

namespace {

const Word_data* word_at(Word_Code code, const Word_Table& words)
{
    const std::int32_t position = Decode_Word_Code(code);
    // Positions outside the table give null, which the callers turn into length 0, empty text or
    // '*'.
    return position >= 0 && position < words.Count() ? words.Item(position) : nullptr;
}

char first_folded(const Word_data* word)
{
    if (!word || word->text.empty())
        return '*';
    return static_cast<char>(fold_char(static_cast<unsigned char>(word->text[0])));
}

// Lowers ASCII letters only, for comparing keys; all other bytes compare as they are.
unsigned char lower_ascii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

std::int32_t characters_of(const Word_Code* codes, const Word_Table& words)
{
    std::int32_t total = 0;
    for (const Word_Code* c = codes; c && *c; ++c)
        total += Code_Word_Length(*c, words);
    return total;
}

}  // namespace

Capitals Capitals_Of(const unsigned char* forms, std::int32_t n, Word_Form form)
{
    Capitals capitals = 0;
    // Bits 0 to 62 match words 0 to 62 one for one.
    for (std::int32_t i = 0; i < n && i < kCapitalsBits - 1; ++i)
        if (forms[i] == form)
            capitals |= Capitals{1} << i;
    // The last bit covers word 63 onward and is set only when all of those words have the given
    // form: for 70 words, words 63 to 69 must all match.
    if (n >= kCapitalsBits) {
        bool rest = true;
        for (std::int32_t i = kCapitalsBits - 1; i < n && rest; ++i)
            rest = forms[i] == form;
        if (rest)
            capitals |= Capitals{1} << (kCapitalsBits - 1);
    }
    return capitals;
}

std::int32_t Code_Word_Length(Word_Code code, const Word_Table& words)
{
    const Word_data* word = word_at(code, words);
    return word ? word->length : 0;
}

const std::string& Code_Word_Text(Word_Code code, const Word_Table& words)
{
    static const std::string none;
    const Word_data* word = word_at(code, words);
    return word ? word->text : none;
}

bool Make_Phrase_Key(Phrase_descriptor& phrase, const Word_Table& words)
{
    std::string key;
    for (const Word_Code* c = phrase.codes; c && *c; ++c)
        key += first_folded(word_at(*c, words));
    phrase.characters = characters_of(phrase.codes, words);
    phrase.key = Pool_Text(key);
    return phrase.key != nullptr;
}

bool Make_Phrase(Phrase_descriptor& phrase, const Word_Code* codes, std::int32_t n, const Word_Table& words)
{
    // The reset comes first, so the phrase has count 1 and no capitals even when a pool fails.
    phrase = Phrase_descriptor{};
    phrase.codes = Pool_Codes(codes, n);
    if (!phrase.codes)
        return false;
    return Make_Phrase_Key(phrase, words);
}

void Make_Tail_Phrase(Phrase_descriptor& phrase, const Word_Code* codes, const char* key, const Word_Table& words)
{
    phrase = Phrase_descriptor{};
    phrase.codes = codes;
    phrase.key = key;
    phrase.characters = characters_of(codes, words);
}

std::int32_t Phrase_Word_Count(const Phrase_descriptor& phrase)
{
    const std::int32_t n = Code_String_Length(phrase.codes);
    // Strings of 256 or more codes count as 0 words, which Phrase_Is_Significant then rejects.
    return n >= 256 ? 0 : n;
}

char Phrase_First_Letter(const Phrase_descriptor& phrase, const Word_Table& words)
{
    if (!phrase.codes || !phrase.codes[0])
        return '*';
    return first_folded(word_at(phrase.codes[0], words));
}

char Phrase_Second_Letter(const Phrase_descriptor& phrase, const Word_Table& words, bool hyphens_separate)
{
    if (!phrase.codes || !phrase.codes[0])
        return '*';
    // Commas, and separating hyphens, are skipped; when only such words follow the first, the
    // result is '*'.
    for (const Word_Code* c = phrase.codes + 1; *c; ++c) {
        const Word_data* word = word_at(*c, words);
        if (word && (word->text == "," || (hyphens_separate && word->text == "-")))
            continue;
        return first_folded(word);
    }
    return '*';
}

bool Phrase_Is_Significant(const Phrase_descriptor& phrase, const CompileOptions& options)
{
    const int f = options.min_word_frequency;
    // A phrase whose count went to its twin in ordinary case is counted nowhere.
    if (phrase.count <= 0)
        return false;
    if (phrase.count >= f)
        return true;
    const std::int32_t n = Phrase_Word_Count(phrase);
    if (n <= 0)
        return false;
    // A = ten times the average word length.
    const std::int64_t average = 10LL * phrase.characters / n;
    // Example: 3 words of 17 characters give 10 * 17 / 3 = 56. In enrich mode that beats 50;
    // otherwise, with F = 10 and a count of at least 6, it meets the 50 needed for three words.
    if (options.enrich)
        return average > 50;
    // A count short of F must still exceed half of it: with F = 10, at least 6.
    if (phrase.count < f / 2 + 1)
        return false;
    // Longer phrases need a lower average: 60 for two words, down to 43 for five or more.
    const int needed = n == 2 ? 60 : n == 3 ? 50 : n == 4 ? 45 : 43;
    return average >= needed;
}

int Compare_Phrases(const Phrase_descriptor& a, const Phrase_descriptor& b)
{
    // Only the first two key characters are compared, with ASCII case ignored; a null key compares
    // as empty, and a shorter key sorts first ("a" before "ab").
    for (int i = 0; i < 2; ++i) {
        const unsigned char ca = a.key ? lower_ascii(static_cast<unsigned char>(a.key[i])) : 0;
        const unsigned char cb = b.key ? lower_ascii(static_cast<unsigned char>(b.key[i])) : 0;
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            break;
    }
    // Phrases with equal initials are ordered by their code strings.
    return Compare_Word_Strings(a.codes, b.codes);
}

}  // namespace qx
