// The compiler's tokeniser: what stays one word, what is punctuation, and the failures of opening its input.
#include "glossary_tools/compile/compile_fixture.h"

#include "glossary_tools/compile/word_stream.h"

#include <filesystem>

using namespace qx;
using Tokens = std::vector<std::string>;

namespace {

class WordStreamTest : public qxtest::CompileTest {
protected:
    // Words as read with their place in the run ("word@1"); punctuation as "[c]".
    Tokens tokens(const std::string& text, bool hyphens = false)
    {
        Buffered_words words(dir.write("in.txt", text), hyphens);
        Tokens out;
        while (words.Next_Word()) {
            if (words.not_a_word) {
                out.push_back("[" + words.Word_Text() + "]" + (words.comma ? "c" : "") + (words.hyphen ? "h" : ""));
                EXPECT_EQ(words.word_position, 0);
            } else {
                out.push_back(words.Word_Text() + "@" + std::to_string(words.word_position));
            }
        }
        return out;
    }
};

}  // namespace

TEST_F(WordStreamTest, TokenRules)
{
    struct Case {
        const char* text;
        bool hyphens;
        Tokens expected;
    } cases[] = {
        {"don't stop", false, {"don't@1", "stop@2"}},
        {"don\x92t stop", false, {"don\x92t@1", "stop@2"}},
        {"say 'quoted' now", false, {"say@1", "[']", "quoted@1", "[']", "now@1"}},
        {"well-known fact", false, {"well-known@1", "fact@2"}},
        {"well-known fact", true, {"well@1", "[-]h", "known@1", "fact@2"}},
        {"snake_case word", false, {"snake_case@1", "word@2"}},
        {"one, two", false, {"one@1", "[,]c", "two@1"}},
        // Titles keep their period, and so does any word that begins like one.
        {"Mr. Smith met Dr. Who", false, {"Mr.@1", "Smith@2", "met@3", "Dr.@4", "Who@5"}},
        {"Mrs. Jones", false, {"Mrs.@1", "Jones@2"}},
        {"the Drive. Then", false, {"the@1", "Drive.@2", "Then@3"}},
        {"this Mode. Then", false, {"this@1", "Mode@2", "[.]", "Then@1"}},
        // Single letters keep their periods and gather the letters and periods that follow.
        {"the U.S.A. and e.g. this", false, {"the@1", "U.S.A.@2", "and@3", "e.g.@4", "this@5"}},
        {"J. Smith", false, {"J.@1", "Smith@2"}},
        {"a.. bc", false, {"a.@1", "[.]", "bc@1"}},
        // One punctuation token for a run of punctuation, quotes, symbols and blanks; its text is its first
        // character.
        {"Hi?! (there) you", false, {"Hi@1", "[?]", "there@1", "[)]", "you@1"}},
        // The end of the text inside a word ends the word; trailing blanks end the stream.
        {"ends in a wor", false, {"ends@1", "in@2", "a@3", "wor@4"}},
        {"ends in blanks  \r\n\t ", false, {"ends@1", "in@2", "blanks@3"}},
        {"  \r\n", false, {}},
        // The scan never reads a token that begins on the text's last character.
        {"last.", false, {"last@1"}},
        {"x, y", false, {"x@1", "[,]c"}},
        {"'tis", false, {"[']", "tis@1"}},
        // An e-mail or web address is a punctuation token, up to a blank, bracket or quote, with the punctuation
        // that follows it.
        {"Marti <marti.maria@littlecms.com> wrote", false, {"Marti@1", "[<]", "[m]", "wrote@1"}},
        {"Source: http://www.littlecms.com/ today", false, {"Source@1", "[:]", "[h]", "today@1"}},
        {"see www.gnu.org, then", false, {"see@1", "[w]", "then@1"}},
        {"mail bob@example.org. Next", false, {"mail@1", "[b]", "Next@1"}},
        // Not addresses: an "@" without a dotted host after it, a plain word with a dot.
        {"bob@home now", false, {"bob@1", "[@]", "home@1", "now@2"}},
        {"www rules", false, {"www@1", "rules@2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.text, c.hyphens), c.expected) << "text: " << c.text << (c.hyphens ? " (hyphens)" : "");
}

TEST_F(WordStreamTest, AWordIsCutAt249CharactersEndingInAPeriod)
{
    const std::string long_word(300, 'w');
    const Tokens got = tokens(long_word + " end");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::string(248, 'w') + ".@1");
    // The character under the period is dropped; the rest is the next word of the run.
    EXPECT_EQ(got[1], std::string(300 - 249, 'w') + "@2");
    EXPECT_EQ(got[2], "end@3");

    const Tokens initials = tokens("A" + std::string(300, '.') + " x");
    EXPECT_EQ(initials[0], "A.@1");
    const Tokens gathered = tokens("A." + std::string(300, 'b') + " x");
    EXPECT_EQ(gathered[0], "A." + std::string(246, 'b') + ".@1");
}

TEST_F(WordStreamTest, InputThatCannotBeReadShowsItsBoxAndSetsItsError)
{
    struct Case {
        std::string path;
        const char* caption;  // null: no box
        int error;
    } cases[] = {
        {dir.file("nowhere.txt"), "Technical error: CreateFile failed", kCompileCannotOpen},
        {dir.str(), "Technical error: CreateFileMapping failed", kCompileCannotOpen},
        {dir.write("empty.txt", ""), nullptr, kCompileNoWords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Clear_Compile_Errors();
        plat::scripted_message_boxes().reset();
        Buffered_words words(c.path, false);
        EXPECT_FALSE(words.Ready());
        EXPECT_FALSE(words.Next_Word());
        EXPECT_TRUE(Compile_Error_Set(c.error));
        EXPECT_TRUE(Compile_Aborted());
        if (!c.caption) {
            EXPECT_TRUE(boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].caption, c.caption);
        EXPECT_EQ(boxes()[0].text, "Cannot open file " + c.path);
        EXPECT_EQ(boxes()[0].owner, 0u);
        EXPECT_EQ(boxes()[0].flags, plat::MB_OK);
    }
}
