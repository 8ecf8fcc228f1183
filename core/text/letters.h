#pragma once
// Character tables over Windows-1252: the class of every byte, the typing class the engine acts on (shaped by
// the marker preferences) and the fold that removes case and accents. Every comparison of short forms, initials
// and typed words goes through the fold; every word/separator test goes through the class table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

// Character classes. Class 3 is never assigned; classes below kFirstSeparatorClass are word characters.
constexpr uint8_t kAccentedClass = 0;
constexpr uint8_t kLetterClass = 1;
constexpr uint8_t kDigitClass = 2;
constexpr uint8_t kFirstSeparatorClass = 4;
constexpr uint8_t kControlClass = 4;
constexpr uint8_t kPunctuationClass = 5;
constexpr uint8_t kQuoteClass = 6;
constexpr uint8_t kSymbolClass = 7;
constexpr uint8_t kOtherSignClass = 8;
constexpr uint8_t kBlankClass = 12;

// Typing classes that exist only in the typing table.
constexpr uint8_t kWordMarkerClass = 9;     // accepts the highlighted word candidate
constexpr uint8_t kPhraseMarkerClass = 10;  // accepts the highlighted phrase candidate
constexpr uint8_t kPhraseKeyClass = 11;     // expands the typed phrase
constexpr uint8_t kEnterClass = 13;         // CR when it is not a phrase key

constexpr int kMarkerCount = 26;
// The marker characters in the order the marker letters refer to them.
extern const std::array<unsigned char, kMarkerCount> kMarkerChars;
// Marker letters used when the settings hold none; shorter texts are padded with "U".
constexpr std::string_view kDefaultMarkerLetters = "WWUUUUPUUUUUUUUUUUUUU";

// The marker settings as the preferences hold them.
struct MarkerSettings {
    std::string letters{kDefaultMarkerLetters};  // padded to 26 letters when applied
    bool space_for_phrases = false;
    bool enter_for_phrases = false;
    bool tab_for_phrases = false;
};

struct Letters {
    std::array<uint8_t, 256> char_class{};
    std::array<uint8_t, 256> typing_class{};
    std::array<unsigned char, 256> fold{};
    // The characters that the advisory tables type to accept a candidate; they keep their last value when the
    // marker letters name none.
    unsigned char word_marker = '[';
    unsigned char phrase_marker = ';';
};

// The program's tables. They are built on first use, so the class and fold tables are ready before anything
// reads text even if start-up has not reached Build_Letter_Tables yet.
Letters& letters();

void Build_Char_Classes(Letters& t);
void Build_Typing_Classes(Letters& t);
void Build_Fold_Table(Letters& t);
// Builds all three tables afresh (also what tests call to start from clean tables).
void Build_Letter_Tables();

// Sets the typing classes of space, CR and TAB from the three phrase-key options.
void Apply_Marker_Keys(Letters& t, const MarkerSettings& markers);
// Applies the marker letters and keys to the typing classes and picks the word and phrase marker characters.
// Returns the phrase-length switch: forced on when any letter is "X" or any phrase key is on, otherwise
// `phrase_sorting` (the "Phrase Sorting" preference).
bool Apply_Marker_Classes(Letters& t, const MarkerSettings& markers, bool phrase_sorting);

// The 26 marker letters: the given text cut to 26 and padded with "U".
std::string Pad_Marker_Letters(std::string_view letters);
// True when the marker settings let a key expand phrases (any "X" letter or any phrase key on).
bool Phrases_Accepted_By_Key(const MarkerSettings& markers);

inline unsigned char fold_char(unsigned char c) { return letters().fold[c]; }
inline uint8_t class_of(unsigned char c) { return letters().char_class[c]; }
inline bool is_word_char(unsigned char c) { return class_of(c) < kFirstSeparatorClass; }
// Folds a whole text (case and accents removed).
std::string fold_text(std::string_view text);

// Case in Windows-1252: A-Z and a-z, the accented pairs 192-222 and 224-254 (not the signs 215 and 247), and
// S, OE and Z with caron (138/154, 140/156, 142/158) and Y with diaeresis (159/255). Bytes without a partner,
// the sharp s among them, stay as they are.
unsigned char upper_char(unsigned char c);
unsigned char lower_char(unsigned char c);
inline bool is_upper_letter(unsigned char c) { return lower_char(c) != c; }
// A lower-case letter: one with an upper-case partner, or the sharp s (223), which has none.
inline bool is_lower_letter(unsigned char c) { return upper_char(c) != c || c == 223; }

// Texts compared letter by letter through lower_char: equal, and in order (as names in a sorted list).
bool same_text_no_case(std::string_view a, std::string_view b);
bool less_text_no_case(std::string_view a, std::string_view b);

}  // namespace qx
