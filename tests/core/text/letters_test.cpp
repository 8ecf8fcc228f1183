/*
 * Tests the per-byte tables built by Build_Letter_Tables and read through letters(): each byte's
 * class and fold, the typing classes that Apply_Marker_Classes rewrites from marker letters, the
 * padding of marker letters, and single-byte case mapping. letters() hands out one shared table
 * that Apply_Marker_Classes changes in place, and later reads still see those changes. The fixture
 * therefore rebuilds the tables around every test, so one test's markers cannot leak into the
 * next. The case tests at the end use no fixture and only call the case helpers.
 */
#include "core/text/letters.h"

#include <gtest/gtest.h>

using namespace qx;

namespace {

class LettersTest : public ::testing::Test {
protected:
    // Rebuilding in SetUp gives each test the built defaults even after an earlier test applied
    // markers. TearDown rebuilds again, so tests that run later also start from the defaults.
    void SetUp() override { Build_Letter_Tables(); }
    void TearDown() override { Build_Letter_Tables(); }
};

TEST_F(LettersTest, ClassesAndFoldsOfSpecialCharacters)
{
    // Fold lowers ASCII capitals and maps accented letters to one plain small letter, while every
    // non-letter folds to itself. '-' and '_' sit in the letter class.
    struct Case { int code; uint8_t cls; unsigned char fold; } cases[] = {
        {201, kAccentedClass, 'e'},  // E acute
        {198, kAccentedClass, 'a'},  // AE ligature
        {223, kAccentedClass, 's'},  // sharp s
        {215, kOtherSignClass, 215}, // multiplication sign folds to itself
        {247, kOtherSignClass, 247},
        {142, kControlClass, 142},   // Z with caron: neither letter nor folded
        {158, kControlClass, 158},
        {138, kAccentedClass, 's'},  {140, kAccentedClass, 'o'}, {159, kAccentedClass, 'y'},
        {222, kAccentedClass, 'p'},  {240, kAccentedClass, 'd'}, {255, kAccentedClass, 'y'},
        {'-', kLetterClass, '-'},    {'_', kLetterClass, '_'},   {'Q', kLetterClass, 'q'},
        {'7', kDigitClass, '7'},     {'?', kPunctuationClass, '?'}, {',', kPunctuationClass, ','},
        {'\'', kQuoteClass, '\''},   {'~', kQuoteClass, '~'},    {'@', kSymbolClass, '@'},
        {'\\', kSymbolClass, '\\'},  {0x80, kOtherSignClass, 0x80}, {0xB6, kOtherSignClass, 0xB6},
        {'\t', kBlankClass, '\t'},   {'\r', kBlankClass, '\r'},  {0, kControlClass, 0},
        {127, kControlClass, 127},   {129, kControlClass, 129},
    };
    for (const auto& c : cases) {
        // Codes run from 0 to 255 and index the tables directly. The streamed text names the
        // failing code.
        EXPECT_EQ(letters().char_class[c.code], c.cls) << "class of " << c.code;
        EXPECT_EQ(letters().fold[c.code], c.fold) << "fold of " << c.code;
    }
}

TEST_F(LettersTest, NoCharacterHasClassThreeAndEveryAccentedLetterFoldsToALetter)
{
    // Every byte is checked. No byte may carry the raw class value 3, and each accented letter
    // must fold into 'a'..'z'.
    for (int c = 0; c < 256; ++c) {
        EXPECT_NE(letters().char_class[c], 3) << c;
        if (letters().char_class[c] == kAccentedClass) {
            const unsigned char f = letters().fold[c];
            EXPECT_TRUE(f >= 'a' && f <= 'z') << c;
        }
    }
}

TEST_F(LettersTest, TypingClassesStartAsClassesWithEnterApart)
{
    // Right after building, typing_class matches char_class except for CR, which has kBlankClass
    // in char_class but kEnterClass here.
    EXPECT_EQ(letters().typing_class['\r'], kEnterClass);
    EXPECT_EQ(letters().typing_class['['], kSymbolClass);
    EXPECT_EQ(letters().typing_class[' '], kBlankClass);
}

TEST_F(LettersTest, DefaultMarkersMakeBracketsWordMarkersAndSemicolonThePhraseMarker)
{
    Letters& t = letters();
    // Default settings mark brackets and ';', leave '<' and '?' in their plain classes, and return
    // false, as in the first row of the length-switch test.
    EXPECT_FALSE(Apply_Marker_Classes(t, MarkerSettings{}, false));
    EXPECT_EQ(t.typing_class['['], kWordMarkerClass);
    EXPECT_EQ(t.typing_class[']'], kWordMarkerClass);
    EXPECT_EQ(t.typing_class[';'], kPhraseMarkerClass);
    EXPECT_EQ(t.typing_class['<'], kSymbolClass);
    EXPECT_EQ(t.typing_class['?'], kPunctuationClass);
    EXPECT_EQ(t.word_marker, '[');
    EXPECT_EQ(t.phrase_marker, ';');
}

TEST_F(LettersTest, MarkerLetterPAloneMakesLeftBracketThePhraseMarker)
{
    Letters& t = letters();
    // The single P sits at position 0, whose character is '['. The other positions are padded, so
    // the loop from index 1 expects each of their characters back in its char_class.
    Apply_Marker_Classes(t, MarkerSettings{"P"}, false);
    EXPECT_EQ(t.typing_class['['], kPhraseMarkerClass);
    EXPECT_EQ(t.phrase_marker, '[');
    for (int i = 1; i < kMarkerCount; ++i)
        EXPECT_EQ(t.typing_class[kMarkerChars[i]], t.char_class[kMarkerChars[i]]) << kMarkerChars[i];
    // No "W": the word marker character stays what it was.
    EXPECT_EQ(t.word_marker, '[');
}

TEST_F(LettersTest, LettersWithoutWKeepThePreviousWordMarker)
{
    Letters& t = letters();
    // The W at position 4 makes that position's character, '/', the word marker.
    Apply_Marker_Classes(t, MarkerSettings{"UUUUW"}, false);
    EXPECT_EQ(t.word_marker, '/');
    // A later call without W leaves word_marker at '/', while the P moves phrase_marker to '['.
    Apply_Marker_Classes(t, MarkerSettings{"PP"}, false);
    EXPECT_EQ(t.word_marker, '/');
    EXPECT_EQ(t.phrase_marker, '[');
    EXPECT_EQ(t.typing_class['/'], kSymbolClass);  // the class itself returns to normal
}

TEST_F(LettersTest, PhraseKeysAndTheLengthSwitch)
{
    // The second MarkerSettings flag turns CR into a phrase key, and the fourth row's flags turn
    // space and tab into phrase keys. Each of these, like sorting or an X among the letters, makes
    // the call return true.
    struct Case { MarkerSettings m; bool sorting; bool length_order; uint8_t space, cr, tab; } cases[] = {
        {{"WW", false, false, false}, false, false, kBlankClass, kEnterClass, kBlankClass},
        {{"WW", false, false, false}, true, true, kBlankClass, kEnterClass, kBlankClass},
        {{"WW", false, true, false}, false, true, kBlankClass, kPhraseKeyClass, kBlankClass},
        {{"WW", true, false, true}, false, true, kPhraseKeyClass, kEnterClass, kPhraseKeyClass},
        {{"UUX", false, false, false}, false, true, kBlankClass, kEnterClass, kBlankClass},
    };
    for (const auto& c : cases) {
        // Tables are rebuilt per case because each call changes them in place.
        Build_Letter_Tables();
        Letters& t = letters();
        EXPECT_EQ(Apply_Marker_Classes(t, c.m, c.sorting), c.length_order) << c.m.letters;
        EXPECT_EQ(t.typing_class[' '], c.space);
        EXPECT_EQ(t.typing_class['\r'], c.cr);
        EXPECT_EQ(t.typing_class['\t'], c.tab);
    }
    // This is read after the loop: the last case, UUX, leaves '<' as a phrase key, and no rebuild
    // has cleared it.
    EXPECT_EQ(letters().typing_class['<'], kPhraseKeyClass);
}

TEST_F(LettersTest, MarkerLettersArePaddedAndCut)
{
    // Marker letters are padded with U up to 26 and cut to 26 when longer. For example, "WP" gains
    // 24 U's, and 30 W's keep only 26.
    EXPECT_EQ(Pad_Marker_Letters("WP"), "WP" + std::string(24, 'U'));
    EXPECT_EQ(Pad_Marker_Letters(std::string(30, 'W')), std::string(26, 'W'));
}

}  // namespace

namespace {

TEST(LettersCase, UpperAndLowerPairsOfWindows1252)
{
    // Some pairs lie beyond ASCII, such as 154/138 and 255/159, where the capital's code is below
    // the small letter's. Each map must invert the other, and both sides must count as letters.
    struct Case { int lower; int upper; } pairs[] = {
        {'a', 'A'}, {'z', 'Z'}, {224, 192}, {254, 222}, {154, 138}, {156, 140}, {158, 142}, {255, 159},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(upper_char(static_cast<unsigned char>(p.lower)), p.upper) << p.lower;
        EXPECT_EQ(lower_char(static_cast<unsigned char>(p.upper)), p.lower) << p.upper;
        EXPECT_TRUE(is_lower_letter(static_cast<unsigned char>(p.lower))) << p.lower;
        EXPECT_TRUE(is_upper_letter(static_cast<unsigned char>(p.upper))) << p.upper;
    }
    // Digits, '-', the two signs, the pilcrow and 0xAA have no case and map to themselves both
    // ways.
    for (int c : {int{'1'}, int{'-'}, 215, 247, 0xB6, 0xAA}) {
        EXPECT_EQ(upper_char(static_cast<unsigned char>(c)), c) << c;
        EXPECT_EQ(lower_char(static_cast<unsigned char>(c)), c) << c;
    }
    EXPECT_EQ(upper_char(223), 223);  // the sharp s has no capital but is still a small letter
    EXPECT_TRUE(is_lower_letter(223));
}

}  // namespace
