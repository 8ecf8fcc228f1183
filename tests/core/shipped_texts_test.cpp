// The tips and help pages that an installation ships name the markers that a fresh installation has: a tip
// that calls "[" the phrase marker sends a new user typing keys that expand nothing.
#include "core/text/letters.h"
#include "core/preferences.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// What a fresh installation's marker settings make of `c`: 'W' word marker, 'P' phrase marker, 'U' nothing.
char default_marker_letter(unsigned char c)
{
    const std::string& letters = qx::preferences().markers.letters;
    for (size_t i = 0; i < qx::kMarkerChars.size(); ++i)
        if (qx::kMarkerChars[i] == c)
            return i < letters.size() ? letters[i] : 'U';
    return 'U';
}

// Every "word marker X" and "phrase marker X" in `text` (X set in bold as `open` X `close`, "or" naming a
// second one), checked against the typing classes of the default markers.
void expect_default_markers(const std::string& text, const std::string& open, const std::string& close,
                            const std::string& where)
{
    auto quote = [](const std::string& s) { return std::regex_replace(s, std::regex(R"([\\{}()\[\].*+?^$|])"), R"(\$&)"); };
    const std::regex named("(word|phrase) markers?,? " + quote(open) + "(.)" + quote(close) + "(?: or " + quote(open) +
                           "(.)" + quote(close) + ")?");
    int seen = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
        const bool word = (*it)[1] == "word";
        for (int group : {2, 3}) {
            if (!(*it)[group].matched)
                continue;
            const auto c = static_cast<unsigned char>((*it)[group].str()[0]);
            EXPECT_EQ(default_marker_letter(c), word ? 'W' : 'P') << where << ": " << it->str();
            ++seen;
        }
    }
    EXPECT_GT(seen, 0) << where << " names no marker";
}

TEST(ShippedTexts, TipsAndFirstStepsNameTheDefaultMarkers)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    qx::reset_preferences();
    ASSERT_EQ(qx::preferences().markers.letters, qx::kDefaultMarkerLetters);
    const std::string program = std::string(source) + "/data/program/";
    expect_default_markers(qxtest::read_file(program + "tdj.ini"), "{\\b ", "}", "tdj.ini");
    expect_default_markers(qxtest::read_file(program + "help/first-steps.html"), "<b>", "</b>", "first-steps.html");
    // The contents page leads with the first steps.
    const std::string contents = qxtest::read_file(program + "help/index.html");
    const size_t first_steps = contents.find("<a href=\"first-steps.html\"");
    ASSERT_NE(first_steps, std::string::npos);
    EXPECT_EQ(first_steps, contents.find("<a href=")) << "the first link of the contents";
}

// Ctrl+Space erases the last word before the cursor, which takes a whole expansion back only when it is one word:
// a text that promised the whole expansion back left a person with half of a phrase they thought gone.
TEST(ShippedTexts, EveryTextThatNamesCtrlSpaceSaysItErasesTheLastWord)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    if (!source)
        GTEST_SKIP() << "QX_SOURCE_DIR not set (run through ctest)";
    const std::string program = std::string(source) + "/data/program/";
    for (const char* name : {"tdj.ini", "help/first-steps.html", "help/index.html"}) {
        SCOPED_TRACE(name);
        std::string text = qxtest::read_file(program + name);
        text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
        // From the name of the key to the end of what is said of it (the sentence, or the table's cell).
        const std::regex said(R"(Ctrl\+Space(?:</td><td>)?([^.<]*))");
        int seen = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), said), end; it != end; ++it, ++seen) {
            const std::string what = (*it)[1];
            EXPECT_NE(what.find("last word"), std::string::npos) << it->str();
            EXPECT_EQ(what.find("last expansion"), std::string::npos) << it->str();
        }
        EXPECT_GT(seen, 0) << "names Ctrl+Space nowhere";
    }
}

}  // namespace
