// The whole road of a typed key with the real engine: keys typed as a user types them into a linked simulated
// client, real glossary files on disk, and the client's text read back.
#include "expansion_road_fixture.h"

#include "engine/trace.h"

namespace {

namespace hw = plat::hardware;

class Expansion : public ExpansionRoad {
protected:
    // The dead acute accent of the international layout, then a comma it does not compose with: the engine
    // gets the pair.
    void accent_and_comma()
    {
        plat::set_keyboard_layout(plat::LayoutId::us_international);
        hw::press(plat::kVkOemQuote);
        pump();
        hw::press(plat::kVkOemComma);
        pump();
    }
    // Backspaces that reached the client.
    int client_backspaces() const
    {
        int n = 0;
        for (const auto& m : client_->messages())
            if (m.message == plat::WM_KEYDOWN && m.wparam == plat::kVkBackspace)
                ++n;
        return n;
    }
};

TEST_F(Expansion, TheWordMarkerCompletesAWordWithoutRetypingItsBeginning)
{
    start_with({{"t", "thank you"}}, {});
    type("tha");
    ASSERT_EQ(qx::Word_List_Choice().entry->long_form, "thank you");
    type("[");
    EXPECT_EQ(client_text(), "thank you ");
    EXPECT_EQ(client_backspaces(), 0) << "the typed beginning is neither erased nor typed again";
    EXPECT_EQ(qx::Typed_Text(), "thank you ");
}

TEST_F(Expansion, CaseOfTheShortFormCarriesOver)
{
    start_with({{"t", "thanks"}}, {{"ty", "thank you"}});
    expect_shows({{"Tha[", "Thanks "}, {"THA[", "THANKS "}, {"TY;", "THANK YOU "}});
}

TEST_F(Expansion, APhraseByItsPhraseKey)
{
    start_with({}, {{"ty", "thank you"}, {"tyf", "thank you for"}}, "[Markers]\r\nSpace for Phrases=Y\r\n");
    type("ty ");
    EXPECT_EQ(client_text(), "thank you ");
    // A word no phrase fits goes out as typed, its space too.
    type("ok ");
    EXPECT_EQ(client_text(), "thank you ok ");
}

// Phrase keys with singles expanding: a single letter expands to its single, except the letters that are
// words of their own and a letter after an apostrophe; Enter as a phrase key is typed after the phrase; a
// phrase key after a word that only begins phrases types itself.
TEST_F(Expansion, PhraseKeysAndSingles)
{
    const std::string singles = glossary("Singles.glo", {{"b", "because"}, {"a", "about"}, {"s", "so"}}, {});
    const std::string general = glossary("General.glo", {}, {{"ty", "thank you"}, {"thx", "thanks"}});
    start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nCurrent=General\r\nSingles=" + singles +
          "\r\n[Markers]\r\nSpace for Phrases=Y\r\nEnter for Phrases=Y\r\n"
          "[Preferences]\r\nExpanders for Singles=Y\r\n");
    expect_shows({{"b ", "because "},
                  {"a ", "a "},
                  {"it's ", "it's "},
                  {"ty\rok", "thank you\r\nOk"},
                  {"no ", "no "},
                  {"th ", "th "},  // the word as typed stays highlighted above the phrases it begins
                  {"thx ", "thanks "}});
}

// A plain Tab is typed through the engine: it may be a phrase key, and a capital may follow it.
TEST_F(Expansion, ATabIsTypedAndMayExpandAPhrase)
{
    start_with({}, {{"ty", "thank you"}}, "[Markers]\r\nTab for Phrases=Y\r\n[Spacing]\r\nCaps after tab=Y\r\n");
    expect_shows({{"ty\t", "thank you\t"}, {"so\tthen", "so\tThen"}});
}

TEST_F(Expansion, AWordByADigit)
{
    start_with({{"t", "the"}, {"t", "they"}, {"t", "this"}}, {});
    type("th2[");
    EXPECT_EQ(client_text(), "they ");
}

TEST_F(Expansion, ATypoIsCorrectedAtTheWordEnd)
{
    dir_.write("Glossary/TypoCorrect.glo", "[Glossary TypoCorrect]\r\n[Phrases]\r\nteh\tthe\r\n[end]\r\n");
    start_with({}, {});
    type("teh,");
    EXPECT_EQ(client_text(), "the, ");
    type("teh ");
    EXPECT_EQ(client_text(), "the, the ");
}

TEST_F(Expansion, SpacingAndCapitalsAsTyped)
{
    start_with({}, {}, "[Spacing]\r\nSpaces after dot=2\r\n");
    expect_shows({{"end.then", "end.  Then"}, {"3.5", "3.5"}, {"yes? no", "yes? No"}, {"Dr. who", "Dr. Who"}});
}

TEST_F(Expansion, CtrlSpaceTakesBackTheLastWord)
{
    start_with({{"t", "thanks"}}, {});
    type("we say tha[");
    ASSERT_EQ(client_text(), "we say thanks ");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "we say ");
    EXPECT_EQ(qx::Typed_Text(), "we say ");
    // Ctrl still held after the undo is still down for the client.
    type("tha[");
    hw::key_down(plat::kVkControl);
    pump();
    hw::press(plat::kVkSpace);
    pump();
    EXPECT_EQ(client_text(), "we say ");
    EXPECT_NE(plat::thread_key_state(client_->thread())[plat::kVkControl] & 0x80, 0);
    hw::key_up(plat::kVkControl);
    pump();
    // A word from the start of what the engine knows: the client's previous word goes by Ctrl+Shift+Left.
    client_->set_text("");
    qx::Reset_Typing_State();
    type("tha[");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "");
    EXPECT_EQ(qx::Typed_Text(), "");
}

TEST_F(Expansion, ACommandExpansionArrivesAsItsKeys)
{
    start_with({}, {{"dr", "{command}Dear{Enter}Sir"}});
    type("dr;");
    EXPECT_EQ(client_text(), "Dear\r\nSir ");
    EXPECT_EQ(qx::Typed_Text(), "\rSir ");
}

TEST_F(Expansion, ARichTextExpansionIsPasted)
{
    const std::string rtf = "{\\rtf1\\ansi {\\b Bold} text}";
    start_with({}, {{"bt", rtf}});
    type("bt;");
    ASSERT_TRUE(plat::open_clipboard(0));
    const auto rich = plat::get_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName));
    plat::close_clipboard();
    ASSERT_TRUE(rich.has_value());
    EXPECT_NE(rich->find("Bold"), std::string::npos);
    EXPECT_EQ(client_text(), "Bold text") << "a marker adds no space after rich text";
    EXPECT_EQ(qx::Typed_Text(), "");
}

// A dead key that composes nothing with the comma gives the accent and the comma; the accent ends a misspelt
// word whose correction is command text or rich text: the correction arrives by its kind (as keys, pasted),
// never typed as its tags or its RTF, with the accent and the comma after it.
TEST_F(Expansion, ADeadKeyPairDeliversACorrectionByItsKind)
{
    dir_.write("Glossary/TypoCorrect.glo", "[Glossary TypoCorrect]\r\n[Phrases]\r\n"
                                           "teh\t{command}the{Tab}\r\n"
                                           "hte\t{\\rtf1\\ansi {\\b the}}\r\n[end]\r\n");
    start_with({}, {});
    type("teh");
    accent_and_comma();
    EXPECT_EQ(client_text(), "the\t\xB4, ");
    type("hte");
    accent_and_comma();
    EXPECT_EQ(client_text(), "the\t\xB4, the\xB4, ");
}

// An expansion as long as a glossary allows, with the trigger and the spaces after it, is longer than the
// typed text the engine keeps, and a dead-key pair joins it with more: everything reaches the client.
TEST_F(Expansion, ExpansionsLongerThanTheTypedTextGoOutWhole)
{
    const std::string correction = "t" + std::string(15999, 'e');
    dir_.write("Glossary/TypoCorrect.glo",
               "[Glossary TypoCorrect]\r\n[Phrases]\r\nteh\t" + correction + "\r\n[end]\r\n");
    start_with({}, {});
    type("teh,");
    ASSERT_EQ(client_text(), correction + ", ");
    EXPECT_EQ(qx::Typed_Text().size(), qx::kTypedTextLimit);
    EXPECT_TRUE(qx::Typed_Text().ends_with("e, "));

    type("teh");
    accent_and_comma();
    EXPECT_EQ(client_text(), correction + ", " + correction + "\xB4, ");
    EXPECT_TRUE(qx::Typed_Text().ends_with("e\xB4, "));
}

// What the productivity count gets: keystrokes and the characters they left in the client.
TEST_F(Expansion, EachKeystrokeIsCountedWithTheCharactersItLeft)
{
    dir_.write("Glossary/TypoCorrect.glo", "[Glossary TypoCorrect]\r\n[Phrases]\r\nteh\tthe\r\n[end]\r\n");
    start_with({{"t", "thank you"}}, {{"bt", "{\\rtf1\\ansi {\\b Bold} text}"}});
    std::vector<std::pair<int, int>> counts;
    qx::engine_services().count_typing = [&](int keys, int chars) { counts.emplace_back(keys, chars); };
    using Count = std::pair<int, int>;
    type("x");
    EXPECT_EQ(counts.back(), Count(1, 1));
    type(" tha[");
    EXPECT_EQ(counts.back(), Count(1, 7)) << "\"nk you \"";
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(counts.back(), Count(2, 4)) << "\"you \" taken back";
    type("bt;");
    EXPECT_EQ(counts.back(), Count(1, 7)) << "the plain text of the RTF less the short form";
    type(" teh");
    accent_and_comma();
    EXPECT_EQ(counts.back(), Count(2, 3)) << "\"he\xB4, \" less the two characters it replaced";
    EXPECT_EQ(client_text(), "x thank Bold text the\xB4, ");
}

TEST_F(Expansion, TheListsForATypedPrefixInScoreOrder)
{
    start_with({{"t", "taken"}, {"t", "thanks"}, {"t", "tricks"}, {"t", "tasks"}}, {});
    type("tks");
    const qx::AdvisoryLists* lists = qx::advisory_lists();
    ASSERT_NE(lists, nullptr);
    std::vector<std::string> shown;
    for (int i = 0; i < lists->words.candidates.Count(); ++i)
        shown.push_back(lists->words.candidates[i].entry->long_form);
    // t, k, s scattered: letters found early weigh most ("taken" lacks the s; equal scores keep the glossary's order).
    EXPECT_EQ(shown, (std::vector<std::string>{"tasks", "thanks", "tricks"}));
    EXPECT_EQ(qx::Word_List_Choice().entry->long_form, "tasks");
}

}  // namespace

namespace {

// A quick pick stops the expansion and shows its lines; the phrase marker takes the highlighted line and the
// rest of the expansion follows it.
TEST_F(Expansion, AQuickPickChoiceResumesTheExpansion)
{
    start_with({}, {{"pt", "{command}Patient {QuickPick}Jones\xB6Smith{/QuickPick} seen"}});
    type("pt;");
    EXPECT_EQ(client_text(), "Patient ");
    ASSERT_EQ(qx::Phrase_List_Choice().kind, qx::kPickCandidate);
    hw::press(plat::kVkShift);  // a lone Shift moves the highlight to Smith
    pump();
    type(";");
    EXPECT_EQ(client_text(), "Patient Smith seen ");
}

// An expansion ending in '_' is the start of a longer word: no space follows and the word goes on.
TEST_F(Expansion, AWordStemKeepsTheWordGoing)
{
    start_with({}, {{"ps", "psycho_"}});
    type("ps;");
    EXPECT_EQ(client_text(), "psycho");
    EXPECT_EQ(qx::Current_Word(), "psycho");
    type("logy.");
    EXPECT_EQ(client_text(), "psychology.  ");
}

// The key trace says for each key what the engine made of it, so that a person who sees a short form left as
// typed can tell why: expanded, no match, no word since the typing state was reset, a key held back meanwhile.
TEST_F(Expansion, TheKeyTraceSaysWhatBecameOfEachKey)
{
    std::vector<std::string> lines;
    qx::Set_Key_Trace_Sink([&lines](const std::string& line) { lines.push_back(line); });
    start_with({}, {{"sy", "see you"}});
    type("sy;xq;");
    hw::press(plat::kVkLeft);
    pump();
    type(";");
    qx::Set_Key_Trace_Sink(nullptr);
    auto has = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
    };
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    EXPECT_TRUE(has("key 's': typed")) << all;
    EXPECT_TRUE(has("key ';': expanded 'sy' (7 characters), 1 automatic space(s) added; swallowed, the program "
                    "types 7 character(s) after 1 BackSpace(s)"))
        << all;
    EXPECT_TRUE(has("key ';': a marker, no expansion: no match for 'xq', it acts as its own character, 1 automatic "
                    "space(s) added; swallowed, the program types 2 character(s) after 0 BackSpace(s)"))
        << all;
    EXPECT_TRUE(has("typing state reset")) << all;
    EXPECT_TRUE(has("key vk 0x25: passed: a moving key, typing state reset")) << all;
    EXPECT_TRUE(has("key ';': a marker, no expansion: no word typed since the typing state was reset, it acts as "
                    "its own character, 1 automatic space(s) added; swallowed, the program types 2 character(s) "
                    "after 0 BackSpace(s)"))
        << all;
}

}  // namespace
