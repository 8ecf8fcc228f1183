/*
 * Tests the tokenizing and clause routines of text_tests. Scan_Token steps forward or backward
 * through a position it advances itself. Find_Clause_End returns one word per call and whether it
 * ends a clause. ForwardClauseWalk must take exactly the same steps as Find_Clause_End over fixed
 * and random texts. Other tests cover abbreviations, dotted abbreviations, the last token of a
 * text, Text_Ends_With, all-caps words, URL or path detection and No_Caps_After_Dot. Positions are
 * int indexes, and runs are given as first/last or start/length.
 */
#include "core/text/text_tests.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace qx;

namespace {

TEST(TextTests, ScanTokenForwardAndBackward)
{
    const std::string text = "  ab--cd \t?! x\xB6y ";
    int pos = 0;
    // Scan_Token skips blanks and returns one run of non-blank characters, moving pos past it. '-'
    // stays inside a word token.
    Token t = Scan_Token(text, true, pos);
    ASSERT_TRUE(t.found);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "ab--cd");
    EXPECT_FALSE(t.no_word_chars);
    t = Scan_Token(text, true, pos);
    ASSERT_TRUE(t.found);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "?!");
    // A run holding only non-word characters, like "?!" or "--__", sets no_word_chars.
    EXPECT_TRUE(t.no_word_chars);
    t = Scan_Token(text, true, pos);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "x");
    t = Scan_Token(text, true, pos);  // the pilcrow ends the scan
    EXPECT_FALSE(t.found);
    // After the not-found step at the pilcrow, scanning resumes past it, so pos moves even when
    // nothing is found. The last call finds nothing and leaves pos at the text size.
    t = Scan_Token(text, true, pos);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "y");
    t = Scan_Token(text, true, pos);
    EXPECT_FALSE(t.found);
    EXPECT_EQ(pos, static_cast<int>(text.size()));

    // Backward scanning from the last index meets the same tokens in reverse, again with a
    // not-found step at the pilcrow.
    pos = static_cast<int>(text.size()) - 1;
    t = Scan_Token(text, false, pos);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "y");
    t = Scan_Token(text, false, pos);
    EXPECT_FALSE(t.found);
    t = Scan_Token(text, false, pos);
    EXPECT_EQ(text.substr(t.first, t.last - t.first + 1), "x");

    pos = 0;
    EXPECT_TRUE(Scan_Token("--__", true, pos).no_word_chars);
}

TEST(TextTests, Abbreviations)
{
    for (const char* w : {"Dr", "Jr", "Mr", "Ms", "al", "cf", "vs", "Mrs", "etc"})
        EXPECT_TRUE(Is_Abbreviation_Word(w)) << w;
    // Matching is case-exact: "Mrs" is an abbreviation, but "MRS", "Etc" and "dr" are not. The
    // empty word is not one either.
    for (const char* w : {"dr", "MRS", "Etc", "Mrss", ""})
        EXPECT_FALSE(Is_Abbreviation_Word(w)) << w;
    EXPECT_TRUE(Is_Single_Letter_Word("a"));
    EXPECT_TRUE(Is_Single_Letter_Word("Z"));
    // A single-letter word must be a letter, so a digit fails.
    EXPECT_FALSE(Is_Single_Letter_Word("1"));
    EXPECT_FALSE(Is_Single_Letter_Word("ab"));

    // The check looks back from the last index for a full stop, a letter and another full stop.
    // skip lets it first pass trailing blanks, so "e.g.  " counts with skip but not without.
    struct Case { std::string text; bool skip; bool dotted; } cases[] = {
        {"see e.g.", false, true},
        {"see e.g.  ", true, true},
        {"see e.g.  ", false, false},
        {"the U.S.", false, true},
        {"a.", false, false},       // reaches the start
        {"x a.", false, false},     // no second full stop
        {"x .1.", false, false},    // no letter between them
        {"x .-.", false, true},     // '-' counts as a letter
        {"end", false, false},
    };
    for (const auto& c : cases) {
        const int last = static_cast<int>(c.text.size()) - 1;
        EXPECT_EQ(Is_Dotted_Abbreviation(c.text, last, c.skip), c.dotted) << c.text;
    }
}

// One word from clause_words with its clause-end flag. "|" records a call that found nothing.
struct Found {
    std::string word;
    bool ends;
};

// The loop ends only because every Find_Clause_End call advances pos, whether or not it finds a
// word.
std::vector<Found> clause_words(const std::string& text)
{
    std::vector<Found> out;
    int pos = 0;
    while (pos < static_cast<int>(text.size())) {
        const ClauseWord w = Find_Clause_End(text, true, pos);
        if (w.found)
            out.push_back({text.substr(w.start, w.end - w.start + 1), w.ends_clause});
        else
            out.push_back({"|", false});
    }
    return out;
}

TEST(TextTests, ClauseEnds)
{
    // Commas stay on words, and a closing parenthesis joins the word before it. '.', '!', '?', ';'
    // and ':' are dropped and end the clause, except after an abbreviation or a single letter. A
    // lone comma or a pilcrow gives a not-found step, while a lone "--" gives no step at all.
    struct Case { std::string text; std::vector<Found> words; } cases[] = {
        {"Hi there. Bye", {{"Hi", false}, {"there", true}, {"Bye", false}}},
        {"Ask Mr. Smith!?", {{"Ask", false}, {"Mr.", false}, {"Smith", true}}},
        {"e.g. this", {{"e.g.", false}, {"this", false}}},
        {"item a. next", {{"item", false}, {"a.", false}, {"next", false}}},
        {"(quoted) yes; no: maybe, so", {{"quoted)", false}, {"yes", true}, {"no", true}, {"maybe,", false}, {"so", false}}},
        {"one , two", {{"one", false}, {"|", false}, {"two", false}}},
        {"one -- two", {{"one", false}, {"two", false}}},
        {"line\xB6next", {{"line", false}, {"|", false}, {"next", false}}},
    };
    for (const auto& c : cases) {
        const auto got = clause_words(c.text);
        ASSERT_EQ(got.size(), c.words.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].word, c.words[i].word) << c.text;
            EXPECT_EQ(got[i].ends, c.words[i].ends) << c.text << " word " << i;
        }
    }
}

// The clause index walks long forms with its own byte table; every step must be Find_Clause_End's: the word
// found, where it starts and ends, whether it ends the clause and where the walk goes on.
TEST(TextTests, TheForwardClauseWalkStepsAsFindClauseEnd)
{
    // The text with NULs is built with an explicit length, so its zero bytes stay in the string.
    std::vector<std::string> texts = {
        "Hi there. Bye",
        "Ask Mr. Smith!?",
        "e.g. this, U.S. spelling and i.e. that.",
        "item a. next; then: more? yes! no.",
        "(quoted) yes; no: maybe, so",
        "one , two -- three _ four . five",
        "line\xB6next\xB6\xB6 end",
        std::string("nul\0inside\0 and \0", 19),
        "\ttabs\t\tand  spaces  ",
        "caf\xE9 \xC9t\xE9. na\xEFve!",
        "\"Quoted.\" 'single.' ...",
        "trailing.",
        ".",
        "",
        "   ",
        "a",
        "etc. Dr. Jr. vs. cf. al.",
    };
    // Random texts over the characters where the walk decides something.
    const std::string alphabet = std::string("aZ9\xE9 \t\xB6.!:;?,-_'\"()") + std::string(1, '\0');
    // The fixed seed makes the 3000 random texts, each under 40 characters, the same on every run,
    // so a failure can be replayed.
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        std::string t;
        const int length = static_cast<int>(random() % 40);
        for (int k = 0; k < length; ++k)
            t += alphabet[random() % alphabet.size()];
        texts.push_back(t);
    }
    // One ClauseBytes table serves every walk. The walk's own position must match
    // Find_Clause_End's after each step, found or not.
    const ClauseBytes bytes;
    for (const std::string& text : texts) {
        const ForwardClauseWalk walk(text, bytes);
        int expected_position = 0;
        int position = 0;
        // The loop follows the expected position. ASSERT stops a text at the first step that
        // differs, since later steps would start from different positions.
        for (int step = 0; expected_position < static_cast<int>(text.size()); ++step) {
            const ClauseWord expected = Find_Clause_End(text, true, expected_position);
            const ClauseWord got = walk.Next(position);
            ASSERT_EQ(got.found, expected.found) << '"' << text << "\" step " << step;
            ASSERT_EQ(position, expected_position) << '"' << text << "\" step " << step;
            if (expected.found) {
                EXPECT_EQ(got.start, expected.start) << '"' << text << "\" step " << step;
                EXPECT_EQ(got.end, expected.end) << '"' << text << "\" step " << step;
                EXPECT_EQ(got.ends_clause, expected.ends_clause) << '"' << text << "\" step " << step;
            }
        }
    }
}

}  // namespace

namespace {

TEST(TextTests, LastTokenAndEndings)
{
    // kToBlank takes everything after the last blank, while kWordChars takes only trailing word
    // characters. A text ending in anything else gives an empty run.
    struct Case { std::string text; TokenMode mode; std::string run; } cases[] = {
        {"see http://x.org/a", TokenMode::kToBlank, "http://x.org/a"},
        {"tab\tend.", TokenMode::kToBlank, "end."},
        {"ends in blank ", TokenMode::kToBlank, ""},
        {"one-word_2", TokenMode::kToBlank, "one-word_2"},
        {"Mr. caf\xE9", TokenMode::kWordChars, "caf\xE9"},
        {"done.", TokenMode::kWordChars, ""},
        {"", TokenMode::kWordChars, ""},
    };
    for (const auto& c : cases) {
        const TextRun run = Last_Token(c.text, c.mode);
        EXPECT_EQ(c.text.substr(run.start, run.length), c.run) << c.text;
        // Even an empty run must end exactly at the text size.
        EXPECT_EQ(run.start + run.length, static_cast<int>(c.text.size())) << c.text;
    }
    // The pattern must end at the given index and match with case. Index 7 is the blank after
    // "cf.", so " cf. " covers indexes 3..7.
    EXPECT_TRUE(Text_Ends_With("see cf. and", 7, " cf. "));
    EXPECT_FALSE(Text_Ends_With("see CF. and", 7, " cf. "));
    EXPECT_FALSE(Text_Ends_With("cf. ", 2, " cf. "));  // the pattern would begin before the text
    EXPECT_FALSE(Text_Ends_With("abc", 3, "c"));       // an index past the end is no text
}

TEST(TextTests, CapitalsWordsPathsAndCapsAfterDot)
{
    // Digits and '-' may join capitals, as in AB-12, but "A", "A1" and "12-34" fail. A word
    // holding the sharp s also fails, since it counts as a small letter.
    struct Caps { std::string word; bool all_caps; } caps[] = {
        {"USA", true}, {"AB-12", true}, {"\xC9T\xC9", true}, {"A1", false}, {"A", false},
        {"12-34", false}, {"USa", false}, {"STRA\xDF" "E", false}, {"\xC9t\xE9", false}, {"", false},
    };
    for (const auto& c : caps)
        EXPECT_EQ(Is_All_Caps_Word(c.word), c.all_caps) << c.word;

    struct Dot { std::string text; bool url; bool no_caps; } dots[] = {
        {"open c:\\temp.", true, true},
        {"see www.example.", true, true},
        {"mail joe@home.", true, true},
        {"go ftp.", true, true},
        {"as in cf. ", false, true},
        {"one vs. ", false, true},
        {"the U.S.  ", false, true},
        {"WWW.", false, false},  // the marks compare with case
        {"The end.", false, false},
        {"", false, false},
    };
    for (const auto& d : dots) {
        EXPECT_EQ(Is_Url_Or_Path(d.text), d.url) << d.text;
        EXPECT_EQ(No_Caps_After_Dot(d.text), d.no_caps) << d.text;
    }
}

}  // namespace
