// The engine's decisions per keystroke (spacing, capitals, the typed text), read from its record without
// sending anything; the joined output of dead-key pairs; what an output does to the typed text.
#include "engine/expansion/expansion_engine.h"

#include "core/text/letters.h"
#include "core/preferences.h"
#include "engine/client/client_prefs.h"
#include "engine/output/output_engine.h"
#include "engine/expansion/typed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qx;

namespace {

// Each test starts from freshly reset preferences, letter tables, output engine and expansion
// engine, and the destructor resets them again, so no test sees what an earlier one typed or set.
class EngineKeystrokes : public ::testing::Test {
protected:
    EngineKeystrokes()
    {
        reset_preferences();
        Build_Letter_Tables();
        reset_output_engine();
        reset_expansion_engine();
        // Client preference queries are answered from spacing_ and caps_ through the captured
        // this, so a case that changes spacing_ takes effect on the next keystroke; any other
        // preference reads as 0.
        output_engine().host.client_value = [this](ClientPref p) {
            if (p == ClientPref::EnableSpacing)
                return spacing_;
            if (p == ClientPref::EnableCaps)
                return caps_;
            return 0;
        };
    }
    ~EngineKeystrokes() override
    {
        // The resets run in the reverse order of the constructor's.
        reset_expansion_engine();
        reset_output_engine();
        reset_preferences();
    }

    // The outputs of the keystrokes that needed one, as "erase:text".
    std::vector<std::string> type(const std::string& keys)
    {
        // Each byte goes to Process_Typed_Char on its own, and the engine's result is read right
        // after it, so only keystrokes that set output_needed add an entry. For example, "end.t"
        // gives "0:.  " after the full stop and "0:T" after the t.
        std::vector<std::string> out;
        for (unsigned char c : keys) {
            Process_Typed_Char(c);
            const KeystrokeResult& r = expansion_engine().result;
            if (r.output_needed)
                out.push_back(std::to_string(r.erase) + ":" + r.text);
        }
        return out;
    }

    // Both start on; a case switches spacing_ off, while caps_ stays on for every case.
    int spacing_ = 1;
    int caps_ = 1;
};

TEST_F(EngineKeystrokes, SpacingAndCapitalsTable)
{
    struct Case {
        const char* name;
        const char* before;  // the typed text already known
        const char* keys;
        int spacing;
        std::vector<std::string> outputs;
        const char* typed;  // the typed text after the keys
        // The current word after the keys; its folded form is checked against fold_text of this
        // value.
        const char* word;
    };
    const std::vector<Case> cases = {
        {"a full stop gets two spaces, then a capital", "", "end.t", 1, {"0:.  ", "0:T"}, "end.  T", "T"},
        {"3, a full stop and 5 read 3.5", "", "3.5", 1, {"0:.  ", "2:5"}, "3.5", "5"},
        {"one space after Dr", "see ", "Dr.", 1, {"0:. "}, "see Dr. ", ""},
        {"one space after an initial", "", "J.", 1, {"0:. "}, "J. ", ""},
        {"no capital after e.g. and a space", "see e.g. ", "t", 1, {}, "see e.g. t", "t"},
        {"no spaces when the client has spacing off", "", "end.t", 0, {"0:T"}, "end.T", "T"},
        {"a comma takes one space", "", "a,b", 1, {"0:, "}, "a, b", "b"},
        {"no spaces after the colon of an address", "", "http:", 1, {}, "http:", ""},
        {"a closing bracket takes the spaces back", "", "end.)", 1, {"0:.  ", "2:)"}, "end.)", ""},
        {"an opening bracket keeps them", "", "end.(", 1, {"0:.  "}, "end.  (", ""},
        {"a space takes them back", "", "end. ", 1, {"0:.  ", "2: "}, "end. ", ""},
        {"a hyphen after a colon takes them back", "", "a:-", 1, {"0:: ", "1:-"}, "a:-", "-"},
        {"Enter starts a line that begins with a capital", "", "end\rt", 1, {"0:T"}, "\rT", "T"},
        {"Backspace takes a character from the text and the word", "", "abc\b", 1, {}, "ab", "ab"},
        {"Backspace after the word rebuilds it from the text", "", "ab \b\b", 1, {}, "a", "a"},
        {"a capital already typed stays", "", "end.T", 1, {"0:.  "}, "end.  T", "T"},
    };
    // Each case resets the engine and seeds typed_text directly, so cases never leak into each
    // other. In "3.5", the full stop outputs ".  " with erase 0, then the 5 erases those 2 spaces
    // and writes "5", leaving "3.5".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_expansion_engine();
        expansion_engine().typed_text = c.before;
        spacing_ = c.spacing;
        EXPECT_EQ(type(c.keys), c.outputs);
        EXPECT_EQ(Typed_Text(), c.typed);
        EXPECT_EQ(Current_Word(), c.word);
        EXPECT_EQ(Folded_Word(), fold_text(c.word));
    }
}

TEST_F(EngineKeystrokes, TheTypedTextKeepsItsNewestCharacters)
{
    // Ten characters past the limit, so appending must drop the oldest ten.
    const std::string long_text(kTypedTextLimit + 10, 'x');
    Append_Typed_Text(long_text);
    EXPECT_EQ(Typed_Text().size(), kTypedTextLimit);
    // A keystroke at the limit drops the oldest character instead of growing the text.
    type("y");
    EXPECT_EQ(Typed_Text().size(), kTypedTextLimit);
    EXPECT_EQ(Typed_Text().back(), 'y');
    // A word as long as the limit starts over rather than growing.
    EXPECT_EQ(Current_Word().size(), 1u);
    // Dropping more characters than the text holds empties it.
    Drop_Typed_Text(kTypedTextLimit + 5);
    EXPECT_EQ(Typed_Text(), "");
}

TEST(UndoLength, TheLastWordAndTheBlanksAfterIt)
{
    Build_Letter_Tables();
    struct Case {
        const char* typed;
        int n;
    };
    // "hello world \t " gives 8: the 5 letters of "world" plus the 3 blanks after it.
    const Case cases[] = {
        {"hello world", 5},
        {"hello world \t ", 8},
        {"say (hello)", 1},
        {"hello", 0},       // the word may go on before what the engine saw
        {"   ", 0},
        {"", 0},
        {"a line\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Last_Word_Undo_Length(c.typed), c.n);
    }
}

TEST(TypedTextUpdate, CommandTextTable)
{
    Build_Letter_Tables();
    struct Case {
        const char* before;
        int erase;
        const char* command_text;
        const char* typed;
    };
    // The erase count comes off the typed text before the command text is replayed. With "x " and
    // erase 1, "ab{Backspace}c" leaves "x", adds "ab", takes off the b and adds c, giving "xac".
    // Enter and Tab keep the text only from themselves on, and {Left} empties it.
    const Case cases[] = {
        {"x ", 0, "Dear{Enter}Sir", "\rSir"},
        {"x ", 1, "ab{Backspace}c", "xac"},
        {"x ", 0, "a{Space}b", "x a b"},
        {"x ", 0, "a{Tab}b", "\tb"},
        {"x ", 0, "a{Left}", ""},
        {"x ", 0, "{PlayText}ok{/PlayText}", "x ok"},
        {"x ", 0, "{NumLock}a", "x a"},
        {"x ", 0, "{Ctrl b}a", "x a"},
        // Operations that neither type nor move the caret leave the text as it is.
        {"x ", 0, "a{Wait}100{/Wait}b", "x ab"},
        {"x ", 0, "a{MinimizeClient}{RestoreClient}b", "x ab"},
        {"x ", 0, "a{Launch}notepad{/Launch}b", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_text);
        reset_expansion_engine();
        expansion_engine().typed_text = c.before;
        // kOpRunCommandText makes the update read c.command_text as command text rather than as
        // plain typed characters.
        Typed_Text_Update(kOpRunCommandText, c.erase, c.command_text);
        EXPECT_EQ(Typed_Text(), c.typed);
    }
}

TEST(DeadKeyPair, JoinedOutputTable)
{
    struct Add {
        int erase;
        std::string text;
        ExpansionKind kind;
    };
    struct Case {
        const char* name;
        std::vector<Add> adds;
        int erase;
        bool command;
        std::string text;
    };
    // In "an erase takes back what the first added", the second add erases 2 of the three
    // characters ".  ", so the joined text is ".5" with nothing erased in the client. In the rich
    // case, the erase of 2 removes the one "^" and leaves 1 to erase in the client.
    const std::vector<Case> cases = {
        {"two characters join", {{0, "^", kPlainExpansion}, {0, "x", kPlainExpansion}}, 0, false, "^x"},
        {"an erase beyond the joined text erases in the client",
         {{0, "", kPlainExpansion}, {3, "thank you ", kPlainExpansion}}, 3, false, "thank you "},
        {"an erase takes back what the first added", {{0, ".  ", kPlainExpansion}, {2, "5", kPlainExpansion}}, 0,
         false, ".5"},
        {"a command expansion goes out as command text",
         {{3, "Dear{Enter}", kCommandExpansion}, {0, "x", kPlainExpansion}}, 3, true,
         "Dear{Enter}{PlayText}x{/PlayText}"},
        {"a rich expansion is pasted, never typed",
         {{0, "^", kPlainExpansion}, {2, "{\\rtf1 hi}", kRichExpansion}}, 1, true,
         "{PasteRichText}{\\rtf1 hi}{/PasteRichText}"},
        {"an erase after a command expansion presses Backspace",
         {{2, "Dear{Enter}", kCommandExpansion}, {1, ",", kPlainExpansion}}, 2, true,
         "Dear{Enter}{Backspace}{PlayText},{/PlayText}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new DeadKeyOutput for each case, so one case's adds never join another's.
        DeadKeyOutput out;
        for (const Add& a : c.adds)
            out.add(a.erase, a.text, a.kind);
        EXPECT_EQ(out.erase(), c.erase);
        EXPECT_EQ(out.is_command(), c.command);
        EXPECT_EQ(out.text(), c.text);
    }
}

}  // namespace
