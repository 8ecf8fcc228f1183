/*
 * Builds and keeps the shared byte tables for single-byte text: a class for each byte, a typing
 * class that starts as a copy of it and is later changed by marker settings, and a fold table that
 * maps capitals and accented letters to plain lowercase. `letters()` builds the tables on first
 * use, and `Build_Letter_Tables` rebuilds all of them. The case helpers compare text byte by byte
 * through `lower_char`, while `fold_text` goes through the fold table.
 */
#include "core/text/letters.h"

#include <algorithm>

namespace qx {

// Position i here matches letter i of the marker settings, so `Apply_Marker_Classes` reads both in
// step.
const std::array<unsigned char, kMarkerCount> kMarkerChars = {
    '[', ']', '<', '>', '/', '\\', ';', ':', ',', '.', '*', '+', '=',
    '`', '!', '#', '$', '&', '|', '{', '}', '(', ')', '\'', '"', '?'};

namespace {

// Char classes must be built first, because the typing classes start as a copy of them.
Letters build_all()
{
    Letters t;
    Build_Char_Classes(t);
    Build_Typing_Classes(t);
    Build_Fold_Table(t);
    return t;
}

void set_range(std::array<uint8_t, 256>& table, int from, int to, uint8_t value)
{
    for (int c = from; c <= to; ++c)
        table[c] = value;
}

void set_each(std::array<uint8_t, 256>& table, std::initializer_list<int> codes, uint8_t value)
{
    for (int c : codes)
        table[c] = value;
}

void fold_range(std::array<unsigned char, 256>& fold, int from, int to, char base)
{
    for (int c = from; c <= to; ++c)
        fold[c] = static_cast<unsigned char>(base);
}

}  // namespace

Letters& letters()
{
    // Built once, on the first call from any caller.
    static Letters tables = build_all();
    return tables;
}

void Build_Letter_Tables()
{
    // This replaces the whole set of tables, so any typing-class changes made by
    // `Apply_Marker_Classes` or `Apply_Marker_Keys` are lost until those calls run again.
    letters() = build_all();
}

void Build_Char_Classes(Letters& t)
{
    auto& cl = t.char_class;
    // Later assignments override earlier ones, and any byte not listed stays in the control class.
    // For example, '-' and '_' count as letters here.
    cl.fill(kControlClass);
    set_each(cl, {138, 140, 154, 156, 159}, kAccentedClass);
    set_range(cl, 192, 214, kAccentedClass);
    set_range(cl, 216, 246, kAccentedClass);
    set_range(cl, 248, 255, kAccentedClass);
    set_range(cl, 'A', 'Z', kLetterClass);
    set_range(cl, 'a', 'z', kLetterClass);
    set_each(cl, {'-', '_'}, kLetterClass);
    set_range(cl, '0', '9', kDigitClass);
    set_each(cl, {'!', ',', '.', ':', ';', '?'}, kPunctuationClass);
    set_each(cl, {'"', '\'', '^', '`', '~'}, kQuoteClass);
    set_range(cl, 35, 38, kSymbolClass);
    set_range(cl, 40, 43, kSymbolClass);
    set_each(cl, {47, 60, 61, 62, 64, 91, 92, 93, 123, 124, 125}, kSymbolClass);
    set_each(cl, {128, 139, 155, 215, 247}, kOtherSignClass);
    set_range(cl, 130, 137, kOtherSignClass);
    set_range(cl, 145, 153, kOtherSignClass);
    set_range(cl, 160, 191, kOtherSignClass);
    set_each(cl, {9, 10, 13, 32}, kBlankClass);
}

void Build_Typing_Classes(Letters& t)
{
    t.typing_class = t.char_class;
    // Carriage return gets its own class here; in the char classes it is a blank, like tab and
    // space.
    t.typing_class['\r'] = kEnterClass;
}

void Build_Fold_Table(Letters& t)
{
    auto& f = t.fold;
    for (int c = 0; c < 256; ++c)
        f[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        f[c] = static_cast<unsigned char>(c - 'A' + 'a');
    fold_range(f, 192, 198, 'a');
    fold_range(f, 224, 230, 'a');
    fold_range(f, 199, 199, 'c');
    fold_range(f, 231, 231, 'c');
    fold_range(f, 208, 208, 'd');
    fold_range(f, 240, 240, 'd');
    fold_range(f, 200, 203, 'e');
    fold_range(f, 232, 235, 'e');
    fold_range(f, 204, 207, 'i');
    fold_range(f, 236, 239, 'i');
    fold_range(f, 209, 209, 'n');
    fold_range(f, 241, 241, 'n');
    for (int c : {140, 156, 216, 248})
        f[c] = 'o';
    fold_range(f, 210, 214, 'o');
    fold_range(f, 242, 246, 'o');
    fold_range(f, 222, 222, 'p');
    fold_range(f, 254, 254, 'p');
    for (int c : {138, 154, 223})
        f[c] = 's';
    fold_range(f, 217, 220, 'u');
    fold_range(f, 249, 252, 'u');
    for (int c : {159, 221, 253, 255})
        f[c] = 'y';
}

unsigned char upper_char(unsigned char c)
{
    // Covered lowercase bytes map down by 32 ('a' 97 gives 'A' 65). The switch handles the pairs
    // that are not 32 apart.
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247))
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 154: return 138;
    case 156: return 140;
    case 158: return 142;
    case 255: return 159;
    default: return c;
    }
}

unsigned char lower_char(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 192 && c <= 222 && c != 215))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 138: return 154;
    case 140: return 156;
    case 142: return 158;
    case 159: return 255;
    default: return c;
    }
}

bool same_text_no_case(std::string_view a, std::string_view b)
{
    // Lengths must match. Bytes are compared through `lower_char`, not the fold table, so "ABC"
    // equals "abc" but an accented letter never equals its plain one.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower_char(static_cast<unsigned char>(a[i])) != lower_char(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool less_text_no_case(std::string_view a, std::string_view b)
{
    // Bytes are ordered by their lowered values, and a proper prefix sorts first, so "ab" comes
    // before "ABC".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return lower_char(static_cast<unsigned char>(x)) < lower_char(static_cast<unsigned char>(y));
    });
}

std::string Pad_Marker_Letters(std::string_view letters)
{
    // The letters are cut to `kMarkerCount` and padded with 'U', so "WP" gives 'W', 'P' and then
    // all 'U'. A 'U' falls to the default case below.
    std::string padded(letters.substr(0, kMarkerCount));
    padded.resize(kMarkerCount, 'U');
    return padded;
}

bool Phrases_Accepted_By_Key(const MarkerSettings& markers)
{
    return markers.space_for_phrases || markers.enter_for_phrases || markers.tab_for_phrases ||
           Pad_Marker_Letters(markers.letters).find('X') != std::string::npos;
}

void Apply_Marker_Keys(Letters& t, const MarkerSettings& markers)
{
    t.typing_class[' '] = markers.space_for_phrases ? kPhraseKeyClass : kBlankClass;
    t.typing_class['\r'] = markers.enter_for_phrases ? kPhraseKeyClass : kEnterClass;
    t.typing_class['\t'] = markers.tab_for_phrases ? kPhraseKeyClass : kBlankClass;
}

bool Apply_Marker_Classes(Letters& t, const MarkerSettings& markers, bool phrase_sorting)
{
    const std::string letters = Pad_Marker_Letters(markers.letters);
    bool word_marker_set = false;
    bool phrase_marker_set = false;
    for (int i = 0; i < kMarkerCount; ++i) {
        const unsigned char c = kMarkerChars[i];
        // Only the first 'W' or 'P' character becomes the word or phrase marker; later ones get
        // the class only. Any other letter restores the plain char class, which undoes earlier
        // marker settings.
        switch (letters[i]) {
        case 'W':
            t.typing_class[c] = kWordMarkerClass;
            if (!word_marker_set)
                t.word_marker = c;
            word_marker_set = true;
            break;
        case 'P':
            t.typing_class[c] = kPhraseMarkerClass;
            if (!phrase_marker_set)
                t.phrase_marker = c;
            phrase_marker_set = true;
            break;
        case 'X':
            t.typing_class[c] = kPhraseKeyClass;
            break;
        default:
            t.typing_class[c] = t.char_class[c];
        }
    }
    // Space, Enter and Tab are not in `kMarkerChars`, so these key settings never clash with the
    // marker loop.
    Apply_Marker_Keys(t, markers);
    // True when some key accepts phrases or phrase sorting is on.
    return Phrases_Accepted_By_Key(markers) || phrase_sorting;
}

std::string fold_text(std::string_view text)
{
    // The shared tables are read on each call.
    const auto& f = letters().fold;
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(f[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace qx
