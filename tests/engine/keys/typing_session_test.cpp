// Whole typing sessions on the real road: a person writes letters into a linked simulated client with the
// default spacing and capitals, expanding by marker and phrase key, correcting with Backspace, taking back with
// Ctrl+Space, and the client and the advisory lists are checked as the session goes.
#include "engine/expansion/expansion_road_fixture.h"

namespace {

namespace hw = plat::hardware;

class TypingSession : public ExpansionRoad {
protected:
    void key(int vk)
    {
        hw::press(vk);
        pump();
    }
    void backspace(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            key(plat::kVkBackspace);
    }
    // Keys pressed one after the other without waiting for the program, as a fast typist does.
    static void press_ahead(const std::string& text)
    {
        for (unsigned char c : text)
            hw::press(plat::vk_key_scan(c) & 0xFF);
    }
    // Types the short form and its marker and lets the output begin: its first block has reached the client.
    void begin_long_output(const std::string& keys, size_t whole)
    {
        type(keys.substr(0, keys.size() - 1));
        press_ahead(keys.substr(keys.size() - 1));
        for (int i = 0; i < 50 && client_text().empty(); ++i)
            plat::process_pending();
        ASSERT_FALSE(client_text().empty());
        ASSERT_LT(client_text().size(), whole);
    }
    std::string word_choice() const
    {
        const qx::Candidate c = qx::Word_List_Choice();
        return c.entry ? c.entry->long_form : std::string();
    }
    std::string phrase_choice() const
    {
        const qx::Candidate c = qx::Phrase_List_Choice();
        return c.entry ? c.entry->long_form : std::string();
    }
};

using Entries = std::vector<std::pair<std::string, std::string>>;
const Entries kLetterWords = {{"a", "appointment"}, {"c", "confirm"}, {"r", "regarding"}, {"y", "yesterday"},
                              {"t", "they"},        {"t", "this"},    {"t", "then"}};
const Entries kLetterPhrases = {{"ty", "Thank you"},
                                {"yl", "your letter"},
                                {"lf", "I look forward to hearing from you."},
                                {"ys", "Yours sincerely,"},
                                {"eg", "e.g."}};

TEST_F(TypingSession, ALetterParagraph)
{
    start_with(kLetterWords, kLetterPhrases);
    type("ty;for yl;of 12 may reg[.\r");
    EXPECT_EQ(client_text(), "Thank you for your letter of 12 may regarding.\r\n");
    type("i will conf[the app[!lf;ys;");
    EXPECT_EQ(client_text(), "Thank you for your letter of 12 may regarding.\r\n"
                             "I will confirm the appointment!  I look forward to hearing from you.  Yours sincerely, ");
    EXPECT_EQ(qx::Typed_Text(),
              "\rI will confirm the appointment!  I look forward to hearing from you.  Yours sincerely, ");
}

TEST_F(TypingSession, BackspaceCorrections)
{
    start_with(kLetterWords, kLetterPhrases);
    type("regx");
    backspace();
    type("[");
    EXPECT_EQ(client_text(), "regarding ");
    backspace();
    type(".");
    EXPECT_EQ(client_text(), "regarding.  ");
    backspace();
    type("th3");
    EXPECT_EQ(word_choice(), "this");
    backspace();
    EXPECT_EQ(word_choice(), "then");
    type("2[");
    EXPECT_EQ(client_text(), "regarding. They ");
    EXPECT_EQ(qx::Typed_Text(), "regarding. They ");
}

TEST_F(TypingSession, ExpansionsAfterPunctuationAndInBrackets)
{
    start_with(kLetterWords, kLetterPhrases);
    expect_shows({{"yes,reg[", "yes, regarding "},
                  {"re:reg[", "re: Regarding "},
                  {"end.reg[", "end.  Regarding "},
                  {"(see reg[).", "(see regarding).  "},
                  {"ok?ty;", "ok?  Thank you "},
                  {"eg;reg[", "e.g. regarding "}});
}

TEST_F(TypingSession, CapsLock)
{
    start_with(kLetterWords, kLetterPhrases);
    key(plat::kVkCapsLock);
    type("reg[ty;end.then ");
    EXPECT_EQ(client_text(), "REGARDING THANK YOU END.  THEN ");
    // Shift gives small letters while CapsLock is on: the expansion is all capitals still, and a small letter
    // after a full stop still gets its capital.
    hw::key_down(plat::kVkShift);
    pump();
    type("reg");
    hw::key_up(plat::kVkShift);
    pump();
    type("[.");
    hw::key_down(plat::kVkShift);
    pump();
    type("t");
    hw::key_up(plat::kVkShift);
    pump();
    EXPECT_EQ(client_text(), "REGARDING THANK YOU END.  THEN REGARDING.  T");
}

TEST_F(TypingSession, CtrlSpaceAfterDifferentExpansions)
{
    start_with(kLetterWords, kLetterPhrases);
    type("ty;");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "Thank ");
    type("lf;");
    EXPECT_EQ(client_text(), "Thank I look forward to hearing from you.  ");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "Thank I look forward to hearing from you");
    type(", reg[");
    EXPECT_EQ(client_text(), "Thank I look forward to hearing from you, regarding ");
}

TEST_F(TypingSession, CommandAndRichTextThenMoreTyping)
{
    start_with(kLetterWords, {{"sig", "{command}Regards,{Enter}John"}, {"bt", "{\\rtf1\\ansi {\\b Bold} text}"}});
    type("sig;.then");
    EXPECT_EQ(client_text(), "Regards,\r\nJohn.  Then");
    EXPECT_EQ(qx::Typed_Text(), "\rJohn.  Then");
    chord(plat::kVkControl, plat::kVkSpace);
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "Regards,\r\nJohn");
    type("sig;");
    EXPECT_EQ(client_text(), "Regards,\r\nJohnRegards,\r\nJohn ");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "Regards,\r\nJohnRegards,\r\n");
    client_->set_text("");
    qx::Reset_Typing_State();
    type("bt; and more.then");
    EXPECT_EQ(client_text(), "Bold text and more.  Then");
}

TEST_F(TypingSession, DeadKeysAroundExpansions)
{
    start_with({{"c", "caf\xE9"}, {"r", "regarding"}}, {});
    plat::set_keyboard_layout(plat::LayoutId::us_international);
    type("caf");
    key(plat::kVkOemQuote);
    type("e");
    EXPECT_EQ(word_choice(), "caf\xE9");
    type("[");
    EXPECT_EQ(client_text(), "caf\xE9 ");
    type("reg[");
    key(plat::kVkOemQuote);
    type("e");
    EXPECT_EQ(client_text(), "caf\xE9 regarding \xE9");
    // A composed letter takes the automatic capital; an accent that composes nothing begins a quoted word.
    type(".");
    key(plat::kVkOemQuote);
    type("e");
    key(plat::kVkOemQuote);
    type("reg[");
    EXPECT_EQ(client_text(), "caf\xE9 regarding \xE9.  \xC9\xB4regarding ");
    // An accent struck by mistake and taken back with Backspace leaves the word as it was.
    type("reg");
    key(plat::kVkOemQuote);
    backspace();
    type("[");
    EXPECT_EQ(client_text(), "caf\xE9 regarding \xE9.  \xC9\xB4regarding regarding ");
}

TEST_F(TypingSession, KeysTypedDuringAWaitFollowTheExpansion)
{
    start_with(kLetterWords, {{"sig", "{command}Regards{Wait}100{/Wait}{Enter}John"}});
    type("sig;");
    type("ok reg[");
    EXPECT_EQ(client_text(), "Regards");
    clock_.advance(100);
    pump();
    EXPECT_EQ(client_text(), "Regards\r\nJohn ok regarding ");
}

TEST_F(TypingSession, ALongSessionPastTheTypedTextLimit)
{
    start_with(kLetterWords, kLetterPhrases);
    std::string sentence = "we write this and that, ";
    std::string all;
    while (all.size() < 16100)
        all += sentence;
    type(all);
    ASSERT_EQ(client_text(), all);
    EXPECT_EQ(qx::Typed_Text().size(), qx::kTypedTextLimit);
    type("reg[");
    EXPECT_EQ(client_text(), all + "regarding ");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), all);
}

// Most sentence marks and the space expand phrases; the mark is typed after the phrase with its own spaces.
TEST_F(TypingSession, ClassicPhraseKeys)
{
    start_with(kLetterWords, kLetterPhrases,
               "[Markers]\r\nMarkers=XXXXWXXXXXUUUPXUUUXXXXXXXX\r\nSpace for Phrases=Y\r\n");
    type("ty, yl. it's ok");
    EXPECT_EQ(client_text(), "Thank you, your letter. It's ok");
    type("?reg/then ys!");
    EXPECT_EQ(client_text(), "Thank you, your letter. It's ok?  Regarding then Yours sincerely,!  ");
}

// The grave accent is a dead key of the international layout and the phrase marker of these markers: struck
// with a key it does not compose with, it expands the phrase and the key follows.
TEST_F(TypingSession, ADeadKeyThatIsAMarker)
{
    start_with(kLetterWords, kLetterPhrases,
               "[Markers]\r\nMarkers=XXXXWXXXXXUUUPXUUUXXXXXXXX\r\nSpace for Phrases=Y\r\n");
    plat::set_keyboard_layout(plat::LayoutId::us_international);
    type("ty");
    key(plat::kVkOemTilde);
    key(plat::kVkSpace);
    EXPECT_EQ(client_text(), "Thank you ");
    type("yl");
    key(plat::kVkOemTilde);
    type("t");
    EXPECT_EQ(client_text(), "Thank you your letter t");
}

TEST_F(TypingSession, DigitsPickAQuickPickLine)
{
    start_with({}, {{"pt", "{command}Patient {QuickPick}Jones\xB6Smith\xB6" "Brown{/QuickPick} seen"}});
    type("pt;3");
    EXPECT_EQ(phrase_choice(), "Brown");
    backspace();
    type("2;");
    EXPECT_EQ(client_text(), "Patient Smith seen ");
}

TEST_F(TypingSession, ContinuationsWhileWriting)
{
    start_with({}, {{"tyl", "Thank you very much for your kind letter."}},
               "[Usage]\r\nRefine Continuations Upon Initial=Y\r\n");
    type("Thank you 2;");
    EXPECT_EQ(client_text(), "Thank you very much for ");
    type("y");
    EXPECT_EQ(phrase_choice(), "your kind");
    type(";");
    EXPECT_EQ(client_text(), "Thank you very much for your kind ");
    // Taking a word back offers the clause from there again.
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "Thank you very much for your ");
    EXPECT_EQ(phrase_choice(), "kind letter");
}

TEST_F(TypingSession, APhraseKeyAfterADigit)
{
    start_with({}, {{"tyf", "thank you for"}, {"tyv", "thank you very much"}}, "[Markers]\r\nSpace for Phrases=Y\r\n");
    type("ty2 ");
    EXPECT_EQ(client_text(), "thank you for ");
    type("ty3");
    backspace();
    type(" ok ");
    EXPECT_EQ(client_text(), "thank you for ty ok ");
}

TEST_F(TypingSession, CtrlSpaceAfterRichTextAndAfterAPick)
{
    start_with(kLetterWords, {{"bt", "{\\rtf1\\ansi {\\b Bold} text}"},
                              {"pt", "{command}Patient {QuickPick}Jones\xB6Smith{/QuickPick} seen"}});
    type("we bt;");
    ASSERT_EQ(client_text(), "we Bold text");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "we Bold ");
    type("pt;;");
    EXPECT_EQ(client_text(), "we Bold Patient Jones seen ");
    chord(plat::kVkControl, plat::kVkSpace);
    EXPECT_EQ(client_text(), "we Bold Patient Jones ");
}

TEST_F(TypingSession, NumbersAddressesAndTimes)
{
    start_with(kLetterWords, kLetterPhrases);
    expect_shows({{"at 10:30 or 1,000.then", "at 10:30 or 1,000.  Then"},
                  {"see www.example.com.then", "see www.example.com.then"},
                  {"mail jo@site.org.then", "mail jo@site.org.then"},
                  {"at http://x.org:80/a.then", "at http://x.org:80/a.then"},
                  {"see cf. reg[", "see cf. regarding "},
                  {"ask Mr.jones", "ask Mr. Jones"}});
}

// A fast typist: keys pressed before the phrase has gone out, and while a long one still goes out in blocks,
// follow it with their own spacing, capitals and expansions; a dead key and its letter still compose.
TEST_F(TypingSession, KeysPressedWhileAPhraseGoesOut)
{
    std::string longer;
    while (longer.size() < 3000)
        longer += "the terms of the lease ";
    longer += "end.";
    start_with(kLetterWords, {{"lf", "I look forward to hearing from you."}, {"lg", longer}});
    type("lf");
    press_ahead(";ok,th[");
    pump();
    EXPECT_EQ(client_text(), "I look forward to hearing from you.  Ok, then ");

    client_->set_text("");
    qx::Reset_Typing_State();
    begin_long_output("lg;", longer.size());
    press_ahead("and th[.");
    hw::key_down(plat::kVkShift);
    hw::press('M');
    hw::key_up(plat::kVkShift);
    press_ahead("r ");
    hw::press(plat::kVkCapsLock);
    press_ahead("reg[");
    pump();
    EXPECT_EQ(client_text(), longer + "  And then.  Mr REGARDING ");
    key(plat::kVkCapsLock);

    plat::set_keyboard_layout(plat::LayoutId::us_international);
    client_->set_text("");
    qx::Reset_Typing_State();
    begin_long_output("lg;", longer.size());
    hw::press(plat::kVkOemQuote);
    hw::press('E');
    pump();
    EXPECT_EQ(client_text(), longer + "  \xC9");

    // Ctrl+Space pressed meanwhile takes back the end of the phrase once it is out.
    client_->set_text("");
    qx::Reset_Typing_State();
    begin_long_output("lg;", longer.size());
    hw::key_down(plat::kVkControl);
    hw::press(plat::kVkSpace);
    hw::key_up(plat::kVkControl);
    pump();
    EXPECT_EQ(client_text(), longer.substr(0, longer.size() - 1));
}

// Singles shown among the phrases: one letter and Space gives the first, a digit after the letter another.
TEST_F(TypingSession, SinglesByLetterAndDigit)
{
    const std::string singles = glossary("Singles.glo", {{"b", "because"}, {"b", "before"}, {"b", "between"}}, {});
    const std::string general = glossary("General.glo", {{"b", "budget"}}, {{"bt", "by the way"}});
    start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nCurrent=General\r\nSingles=" + singles +
          "\r\n[Markers]\r\nSpace for Phrases=Y\r\n"
          "[Preferences]\r\nExpanders for Singles=Y\r\nDisplay Singles in Phrase Advisory=Y\r\n");
    type("b b3 b2");
    backspace();
    type("1 bt b. B ");
    EXPECT_EQ(client_text(), "because between because by the way b. Because ");
}

// Ctrl and a digit in the middle of a word: the word goes on and the lists show the other glossary.
TEST_F(TypingSession, SwitchingGlossariesInTheMiddleOfAWord)
{
    const std::string general = glossary("General.glo", {{"t", "thanks"}}, {});
    const std::string second = glossary("Second.glo", {{"t", "thankful"}}, {{"tw", "the witness"}});
    start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nActiveGlossary1=" + second +
          "\r\nCurrent=General\r\n[Advisory]\r\nGlossary Word Letters=3\r\n");
    qx::engine_services().activate_glossary = nullptr;
    type("tha");
    chord(plat::kVkControl, '2');
    EXPECT_EQ(word_choice(), "thankful");
    type("[tw;");
    chord(plat::kVkControl, '1');
    type("tha[");
    EXPECT_EQ(client_text(), "thankful the witness thanks ");
}

// Stopped expansions wait on a stack: the last one stopped is the first resumed.
TEST_F(TypingSession, TwoStoppedExpansionsResumeInTurn)
{
    start_with(kLetterWords, {{"hd", "{command}Name:{Stop}{Tab}Born:"},
                              {"ad", "{command}Street:{Stop}{Tab}Town:"},
                              {"rs", "{command}{Resume}"}});
    type("hd;Jones ad;Main rs;");
    EXPECT_EQ(client_text(), "Name: Jones Street: Main \tTown: ");
    type("Leeds rs;");
    EXPECT_EQ(client_text(), "Name: Jones Street: Main \tTown: Leeds \tBorn: ");
}

TEST_F(TypingSession, LineBreaksAndTabsInsidePhrases)
{
    start_with(kLetterWords, {{"ds", "Dear Sir,\xB6\xB6"}, {"nm", "Name:\t"}, {"ad", "Street\xB6Town"}});
    expect_shows({{"ds;thank", "Dear Sir,\r\n\r\nThank"},
                  {"nm;jones", "Name:\tjones"},
                  {"ad;.then", "Street\r\nTown.  Then"}});
}

// Rich text by a phrase key: the key that is typed after it, and the automatic space of Space, go inside it.
TEST_F(TypingSession, RichTextByPhraseKeys)
{
    start_with(kLetterWords, {{"bt", "{\\rtf1\\ansi {\\b Bold} text}"}},
               "[Markers]\r\nSpace for Phrases=Y\r\nEnter for Phrases=Y\r\n");
    type("bt ");
    EXPECT_EQ(client_text(), "Bold text ");
    type("bt\r");
    ASSERT_TRUE(plat::open_clipboard(0));
    const auto rich = plat::get_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName));
    plat::close_clipboard();
    EXPECT_EQ(rich, "{\\rtf1\\ansi {\\b Bold} text\\par}");
    EXPECT_EQ(client_text(), "Bold text Bold text\r\n") << "a plain-text client gets the Enter too";
}

// Enter after rich text gives one line break in a plain-text client, whether or not the RTF closes with its own
// \par (as a rich edit writes it): the typed \par shows, the RTF's own closing one does not.
TEST_F(TypingSession, EnterAfterRichTextEndsTheLineOnce)
{
    start_with(kLetterWords,
               {{"bt", "{\\rtf1\\ansi {\\b Bold} text}"}, {"pt", "{\\rtf1\\ansi Plain text\\par }"}},
               "[Markers]\r\nEnter for Phrases=Y\r\n");
    std::vector<int> obtained;
    qx::engine_services().count_typing = [&](int, int chars) { obtained.push_back(chars); };
    type("pt\r");
    EXPECT_EQ(client_text(), "Plain text\r\n");
    type("bt\r");
    EXPECT_EQ(client_text(), "Plain text\r\nBold text\r\n");
    ASSERT_TRUE(plat::open_clipboard(0));
    EXPECT_EQ(plat::get_clipboard_data(plat::CF_TEXT), "Bold text\r\n");
    plat::close_clipboard();
    EXPECT_EQ(obtained.back(), 9) << "\"Bold text\" and its line break less the short form";
}

// A client for which automatic spacing and capitals are off: nothing is added to what is typed, and only a
// phrase that Space expanded gets its one space.
TEST_F(TypingSession, AClientWithoutAutomaticSpacingAndCapitals)
{
    start_with(kLetterWords, kLetterPhrases, "[Markers]\r\nSpace for Phrases=Y\r\n");
    const qx::ClientNames names = qx::Client_Context_Names();
    ASSERT_TRUE(qx::Write_Client_Pref(qx::ClientPref::EnableSpacing, names, 0));
    ASSERT_TRUE(qx::Write_Client_Pref(qx::ClientPref::EnableCaps, names, 0));
    qx::Context_Changed(qx::kReasonLinkRequest, client_->top(), client_->edit());
    type("end.then ty lf ys;reg[");
    EXPECT_EQ(client_text(), "end.then Thank you I look forward to hearing from you. Yours sincerely,regarding");
}

TEST_F(TypingSession, ShortWordsAndSingles)
{
    const std::string singles = glossary("Singles.glo", {{"b", "because"}}, {});
    const std::string general = glossary("General.glo", {{"s", "self-employed"}}, {{"tyl", "Thank you very much."}});
    dir_.write("Glossary/TypoCorrect.glo", "[Glossary TypoCorrect]\r\n[Phrases]\r\nteh\tthe\r\n[end]\r\n");
    start("[Active Glossaries]\r\nActiveGlossary0=" + general + "\r\nCurrent=General\r\nSingles=" + singles +
          "\r\n[Markers]\r\nSpace for Phrases=Y\r\n[Preferences]\r\nExpanders for Singles=Y\r\n");
    expect_shows({{"self-[", "self-employed "},
                  {"b[", "because "},
                  {"b;", "because "},
                  {"end.b ", "end.  Because "},
                  {"end.teh,", "end.  The, "},
                  {"Thank you 1 ", "Thank you very much "}});
}

}  // namespace
