// Whole compilations on real files: the glossary and the log byte for byte, the outcome of bad input, a cancel
// in every phase and a stream error, each ending the compilation but never the program.
#include "glossary_tools/compile/compile_fixture.h"

#include "core/glossary/glossary.h"
#include "core/program_services.h"
#include "glossary_tools/compile/compile_driver.h"
#include "glossary_tools/documents/buffered_stream.h"
#include "glossary_tools/wizard/qt/glossary_meter.h"
#include "platform/text/codepage.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <filesystem>

using namespace qx;
using Lines = std::vector<std::string>;

namespace {

// Three sentences whose words and phrases are worked out by hand in the first test.
constexpr const char* kFoxText =
    "The quick brown fox jumps over the lazy dog. The quick brown fox sleeps.\r\n"
    "A quick brown fox, the lazy dog and the quick brown fox.\r\n";

// Each test starts from fresh program services and a reset window system holding one main window,
// whose procedure answers 0 to every message; that window is passed to every compilation as its
// owner.
class CompileDriverTest : public qxtest::CompileTest {
protected:
    CompileDriverTest()
    {
        // Services are reset before the window is made and stored, so no earlier test's main
        // window stays in them.
        reset_program_services();
        plat::reset_window_system();
        plat::WindowSpec spec;
        spec.class_name = "TQXMainForm";
        main_window = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
            return plat::LResult{0};
        });
        program_services().main_window = main_window;
    }
    // Resetting again on teardown keeps this test's window handle out of the next test's services.
    ~CompileDriverTest() override { reset_program_services(); }

    // Inputs are written under "Text/" in the fixture's folder; the call answers the full path
    // that is handed to Compile_Glossary.
    std::string input(const std::string& name, const std::string& text) const
    {
        return dir.write("Text/" + name, text);
    }
    // f is the minimum word frequency and m the longest phrase in words; both appear in the
    // glossary's title line, e.g. limits(2, 4) gives "[Glossary Notes   2   4]", and in the log.
    static void limits(int f, int m)
    {
        preferences().min_word_frequency = f;
        preferences().max_glossary_phrase = m;
    }
    // The compile log is read back as lines, so a test can compare it with expected lines.
    Lines log() const { return lines_of(Compile_Log_Path()); }

    plat::Hwnd main_window = 0;
};

}  // namespace

TEST_F(CompileDriverTest, TextBecomesAGlossaryThatLoadsWithTheWordsAndPhrasesWorkedOutByHand)
{
    // The meter on the screen, floating over an owner that has no widget of its own.
    Set_Meter_View_Factory(&Make_Glossary_Meter);
    // F = 2 keeps the six words seen at least twice; M = 4 caps phrases at four words, so "the
    // quick brown fox" is the longest phrase.
    limits(2, 4);
    const std::string path = input("notes.txt", kFoxText);
    CompileResult result;
    ASSERT_TRUE(Compile_Glossary(path, main_window, false, &result));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(Meter_Is_Open());
    // The glossary goes to "$gloss$.glo" in the temporary folder, and the intermediate
    // "$gloss$.$p1" file is gone after a successful run.
    EXPECT_EQ(Compiled_Glossary_Path(), temp("$gloss$.glo"));
    EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.$p1")));
    EXPECT_EQ(result.words, 6);
    EXPECT_EQ(result.phrases, 6);
    // The five groups are the five blank-line-separated blocks of the Phrases section below; tqb
    // and tqbf share one group.
    EXPECT_EQ(result.groups, 5);

    // "The" begins sentences only (a starter word); "A" is not a starter and stays a capitalised word of its
    // own, seen once. Counts: the 5, quick, brown and fox 4, lazy and dog 2. Phrases (M = 4, F = 2): the quick
    // brown fox and its beginnings and tails, 3 or 4 times; the lazy dog twice; the ones through the comma once.
    // Within a group a phrase's count is what its longer continuations leave of it.
    const Lines expected = {
        "[Glossary Notes   2   4]", "", "[Words]", "",
        "b\t brown", "d\t dog", "f\t fox", "l\t lazy", "q\t quick", "t\t the",
        "", "", "", "[Phrases]", "",
        "bf\tbrown fox", "",
        "ld\tlazy dog", "",
        "qbf\tquick brown fox", "",
        "tld\tthe lazy dog", "",
        "tqb\tthe quick brown", "tqbf\tthe quick brown fox", "",
        "", "[end]", ""};
    // After the last phrase group the file closes with two empty lines, "[end]" and a final empty
    // line.
    EXPECT_EQ(lines_of(Compiled_Glossary_Path()), expected);

    // Loading the file back as a general glossary checks that the main program's reader takes
    // every line the compiler wrote.
    glossaryT glossary(Compiled_Glossary_Path(), kGeneralGlossary);
    EXPECT_TRUE(glossary.loaded_whole());
    Lines phrases;
    for (std::int32_t i = 0; i < glossary.phrases->Count(); ++i)
        phrases.push_back((*glossary.phrases)[i].short_form + "=" + (*glossary.phrases)[i].long_form);
    EXPECT_EQ(phrases, (Lines{"bf=brown fox", "ld=lazy dog", "qbf=quick brown fox", "tld=the lazy dog",
                              "tqb=the quick brown", "tqbf=the quick brown fox"}));
    // Words shorter than the "Glossary Word Letters" preference are set aside by the reader, the rest listed.
    Lines loaded_words;
    for (std::int32_t i = 0; i < glossary.words->Count(); ++i)
        loaded_words.push_back((*glossary.words)[i].short_form + "=" + (*glossary.words)[i].long_form);
    // Words that the reader set aside are added to the loaded ones, so all six written words must
    // come back, whichever list holds them.
    for (const SetAsideWord& w : glossary.set_aside_words)
        loaded_words.push_back(w.short_form + "=" + w.long_form);
    std::sort(loaded_words.begin(), loaded_words.end());
    EXPECT_EQ(loaded_words, (Lines{"b=brown", "d=dog", "f=fox", "l=lazy", "q=quick", "t=the"}));

    const std::string out = temp("$gloss$.glo");
    const Lines expected_log = {
        "", "   0: Glossary Compilation",
        "\tInput file to compile:        \t" + path,
        "\tCompiled output glossary:     \t" + out,
        "\t  ",
        "\tMinimum word frequency: \t2",
        "\tMaximum phrase length:  \t4",
        "", "   0: Build Word Glossary from source. ",
        "\tPrint word glossary to file:  \t" + out,
        "", "   0: (1:)  Scanning Input.",
        "\tGenerate Word Glossary.",
        "\tNumber of words:    \t26",
        "\tNumber of phrases:  \t4",
        "\tNumber of Lower Case words: \t11",
        "\tNumber of Upper Case words: \t1",
        "\tNumber of unique words: \t12",
        "", "   0: (1b:)  Writing word glossary.",
        "\t  ",
        "\t7  Significant Words.",
        "\t  ",
        "\t    5 words with frequency =   1 and     7 words (81%) with greater frequency",
        "\t    2 words with frequency =   2 and     5 words (66%) with greater frequency",
        "\t    0 words with frequency =   3 and     5 words (66%) with greater frequency",
        "\t    3 words with frequency =   4 and     2 words (20%) with greater frequency",
        "\t    1 words with frequency =   5 and     1 words ( 0%) with greater frequency",
    };
    const Lines written = log();
    // The size check comes first, so building the sub-range never steps past the end of the log;
    // only the head and the tail of the log are pinned, and the lines between them are not
    // compared.
    ASSERT_GE(written.size(), expected_log.size());
    EXPECT_EQ(Lines(written.begin(), written.begin() + static_cast<long>(expected_log.size())), expected_log);
    const Lines expected_tail = {
        "", "   0: (2:)  Rewriting input.",
        "\tSignificant words in text:  \t15",
        "", "   0: (3:)  Generating Phrases.",
        "\tPrimary phrases:   \t5",
        "\tGenerated phrases: \t12",
        "", "   0: (3b:)  Qualifying Phrases.",
        "\t9 Significant phrases.",
        "", "   0: (3c:)  Sort phrases by initials.",
        "", "   0: (4:)  Producing Final Glossary.",
        "", "   0: Normal Ending.",
    };
    ASSERT_GE(written.size(), expected_tail.size());
    EXPECT_EQ(Lines(written.end() - static_cast<long>(expected_tail.size()), written.end()), expected_tail);
}

// The compiled glossary and the log are Windows-1252 texts: an input named beyond ASCII gives the title and the
// log its name converted, "?" for what the code page lacks; the meter's title names it as it is written.
TEST_F(CompileDriverTest, AnInputNamedBeyondAsciiIsNamedInWindows1252InTheGlossaryAndTheLog)
{
    // The view records every title the meter is given, so the test can see the name as the meter
    // shows it.
    std::vector<std::string> titles;
    struct Titles : MeterView {
        explicit Titles(std::vector<std::string>& seen) : seen(seen) {}
        void set_title(const plat::ScreenText& t) override { seen.push_back(t.utf8()); }
        void set_enrich_look(const std::string&) override {}
        void show() override {}
        void set_message(const std::string&) override {}
        void set_percent_text(const std::string&) override {}
        void set_bar(int) override {}
        void close() override {}
        std::vector<std::string>& seen;
    };
    Set_Meter_View_Factory([&](plat::Hwnd, std::function<void()>) { return std::make_unique<Titles>(titles); });
    limits(2, 4);
    // The file name holds "ü" and two CJK characters, all in UTF-8.
    const std::string path = input("befund \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.txt", kFoxText);
    ASSERT_TRUE(Compile_Glossary(path, main_window, false));
    // In the title, "ü" becomes the single Windows-1252 byte 0xFC, each CJK character becomes "?",
    // and the first letter is capitalised.
    EXPECT_EQ(lines_of(Compiled_Glossary_Path()).front(), "[Glossary Befund \xFC ??   2   4]");
    const Lines written = log();
    ASSERT_GE(written.size(), 3u);
    // The log names the input through path_for_display, and the converted bytes must appear in
    // that line.
    EXPECT_EQ(written[2], "\tInput file to compile:        \t" + plat::path_for_display(path));
    EXPECT_NE(written[2].find("\xFC ??.txt"), std::string::npos) << written[2];
    // Unlike the glossary and the log, the meter's title keeps the name in UTF-8 as it stands on
    // disk.
    EXPECT_EQ(titles, std::vector<std::string>{"Compiling Glossary for Befund \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC.txt"});
}

TEST_F(CompileDriverTest, IncludeFrequenciesPutsCountsAndScoresBeforeEachEntry)
{
    limits(2, 4);
    preferences().include_frequencies = true;
    ASSERT_TRUE(Compile_Glossary(input("notes.txt", kFoxText), main_window, false));
    const Lines lines = lines_of(Compiled_Glossary_Path());
    const Lines words(lines.begin() + 4, lines.begin() + 10);
    EXPECT_EQ(words, (Lines{"{   4}\tb\t brown", "{   2}\td\t dog", "{   4}\tf\t fox", "{   2}\tl\t lazy",
                            "{   4}\tq\t quick", "{   5}\tt\t the"}));
    // tqb has no count of its own left (tqbf takes all three) but gets the long phrase's score as credit.
    const Lines phrases(lines.begin() + 15, lines.end() - 3);
    EXPECT_EQ(phrases, (Lines{"{   4    12} bf\tbrown fox", "", "{   2     4} ld\tlazy dog", "",
                              "{   4    32} qbf\tquick brown fox", "", "{   2    10} tld\tthe lazy dog", "",
                              "{   0    33} tqb\tthe quick brown", "{   3    33} tqbf\tthe quick brown fox", ""}));
}

TEST_F(CompileDriverTest, CountsFrom10000TakeWiderFields)
{
    limits(10000, 4);
    preferences().include_frequencies = true;
    std::string text;
    // With 10000 repeats, "sunny" and "weather" each reach the five-digit count 10000, which just
    // meets F; "stormy" occurs once and is dropped.
    for (int i = 0; i < 10000; ++i)
        text += "sunny weather. ";
    text += "stormy";
    ASSERT_TRUE(Compile_Glossary(input("weather.txt", text), main_window, false));
    const Lines lines = lines_of(Compiled_Glossary_Path());
    // A five-digit count widens the brace field, so the entry reads "{ 10000}" instead of fitting
    // four columns.
    EXPECT_EQ(lines[4], "{ 10000}\ts\t sunny");
    EXPECT_EQ(lines[5], "{ 10000}\tw\t weather");
    EXPECT_EQ(lines[11], "{ 10000 70000} sw\tsunny weather");
}

TEST_F(CompileDriverTest, WordsBelowTheFrequencyLeaveBothSectionsEmpty)
{
    // The most frequent word, "the", occurs 5 times, below F = 6, so no word qualifies and both
    // sections hold only blank lines; that is still a success with no box.
    limits(6, 4);
    ASSERT_TRUE(Compile_Glossary(input("notes.txt", kFoxText), main_window, false));
    EXPECT_EQ(lines_of(Compiled_Glossary_Path()), (Lines{"[Glossary Notes   6   4]", "", "[Words]", "", "", "", "",
                                                         "[Phrases]", "", "", "[end]", ""}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CompileDriverTest, BadInputEndsWithItsOwnBoxAndNoGlossary)
{
    struct Case {
        const char* name;
        // A null bytes pointer means the input is never written, so the compiler meets a missing
        // file.
        const char* bytes;  // null: no such file
        Lines boxes;        // caption|text
        // The code passed to Compile_Error_Set: 1 for an input with no word, 6 for a file that
        // cannot be opened.
        int error;
    } cases[] = {
        {"empty.txt", "", {"Glossary Compilation Aborted|Input file is empty or it\ndoes not contain any word."}, 1},
        {"blank.txt", " \r\n\t , ; \r\n", {"Glossary Compilation Aborted|Input file is empty or it\ndoes not contain any word."}, 1},
        {"missing.txt", nullptr, {"Technical error: CreateFile failed|Cannot open file @"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        // A missing file only gets a path from dir.file; nothing is written there.
        const std::string path = c.bytes ? input(c.name, c.bytes) : dir.file(std::string("Text/") + c.name);
        EXPECT_FALSE(Compile_Glossary(path, main_window, false));
        EXPECT_TRUE(Compiled_Glossary_Path().empty());
        EXPECT_TRUE(Compile_Error_Set(c.error));
        EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.glo")));
        Lines shown;
        for (const auto& box : boxes())
            shown.push_back(box.caption + "|" + box.text);
        Lines expected = c.boxes;
        for (std::string& e : expected)
            if (const auto at = e.find('@'); at != std::string::npos)
                e.replace(at, 1, path);
        EXPECT_EQ(shown, expected);
        // The owner window and the stop icon are checked only for the no-word cases.
        if (!boxes().empty() && c.error == 1) {
            EXPECT_EQ(boxes()[0].owner, main_window);
            EXPECT_EQ(boxes()[0].flags & plat::MB_ICONMASK, plat::MB_ICONSTOP);
        }
        // Even when a box reports the failure, the log ends with the abnormal termination line.
        EXPECT_EQ(log().back(), "   0: ABNORMAL TERMINATION.");
        EXPECT_FALSE(Meter_Is_Open());
    }
}

TEST_F(CompileDriverTest, CancelInEveryPhaseLeavesNoGlossaryAndOnlyTheLogSaysSo)
{
    // Enough text for a meter step in every phase: a word as the 200th token, and over 20 phrases to write.
    const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet"};
    // Two rounds of 30 five-word sentences give 300 tokens, so the 200th token exists, and the
    // scrambled index formulas give more than 20 distinct phrases to write.
    std::string text;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 30; ++i)
            text += std::string(words[i % 10]) + " " + words[(i * 3 + 1) % 10] + " " + words[(i * 7 + 2) % 10] +
                    " " + words[(i + 5) % 10] + " " + words[(i * 9 + 4) % 10] + ". ";
    const std::string path = input("phonetic.txt", text);
    limits(2, 4);

    // The user's click on Cancel arrives as a message that the meter's next step handles.
    plat::WindowSpec spec;
    spec.class_name = "Cancel";
    // This window stands in for the Cancel button: a WM_USER message reaching it calls
    // Meter_Cancel_Pressed.
    const plat::Hwnd canceller = plat::create_window(spec, [](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
        if (m == plat::WM_USER)
            Meter_Cancel_Pressed();
        return plat::LResult{0};
    });
    // When the meter shows the chosen phase's message, the view posts WM_USER instead of
    // cancelling at once, so the cancel arrives through the queue at the meter's next step, as a
    // click would.
    struct CancelOn : MeterView {
        CancelOn(std::string phase, plat::Hwnd target) : phase(std::move(phase)), target(target) {}
        void set_title(const plat::ScreenText&) override {}
        void set_enrich_look(const std::string&) override {}
        void show() override {}
        void set_message(const std::string& m) override
        {
            if (m == phase)
                plat::post_message(target, plat::WM_USER, 0, 0);
        }
        void set_percent_text(const std::string&) override {}
        void set_bar(int) override {}
        void close() override {}
        std::string phase;
        plat::Hwnd target;
    };
    // A first run with no cancel proves the text compiles whole, so a later failure can only come
    // from the cancel.
    ASSERT_TRUE(Compile_Glossary(path, main_window, false));  // runs whole without a cancel
    // The phase strings must match the meter's messages byte for byte, including the trailing
    // space of phase 3 and the missing space in phase 4.
    for (const char* phase : {"1: Scanning Input ...", "2: Rewriting input ...", "3: Generating Phrases ... ",
                              "4:Producing Final Glossary ..."}) {
        SCOPED_TRACE(phase);
        Set_Meter_View_Factory([&](plat::Hwnd, std::function<void()>) {
            return std::make_unique<CancelOn>(phase, canceller);
        });
        EXPECT_FALSE(Compile_Glossary(path, main_window, false));
        EXPECT_TRUE(Compile_Error_Set(kCompileCancelled));
        EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.glo")));
        EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.$p1")));
        EXPECT_TRUE(Compiled_Glossary_Path().empty());
        // The streamed text is built only when the expectation fails, that is when a box exists,
        // so front() then has an element.
        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        const Lines written = log();
        ASSERT_GE(written.size(), 3u);
        // The cancel line stands third from the end, two lines before the termination line.
        EXPECT_EQ(written[written.size() - 3], "\tGlossary compilation cancelled by user");
        EXPECT_EQ(written.back(), "   0: ABNORMAL TERMINATION.");
    }
}

TEST_F(CompileDriverTest, StreamErrorEndsTheCompilationWithABoxNamingTheLogAndTheProgramGoesOn)
{
    limits(2, 4);
    // The word-code file cannot be created where a folder of its name stands.
    std::filesystem::create_directories(temp("$gloss$.$p1"));
    EXPECT_FALSE(Compile_Glossary(input("notes.txt", kFoxText), main_window, false));
    EXPECT_TRUE(Compile_Error_Set(kCompileFatal));
    EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.glo")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Glossary Compilation Aborted");
    EXPECT_EQ(boxes()[0].text, "Glossary compilation stopped on a file or internal error.\n"
                               "The compile log tells what happened:\n" + Compile_Log_Path());
    const Lines written = log();
    // The stream error is logged after an empty line, and the second line after it says the
    // compilation was aborted.
    const auto entry = std::find(written.begin(), written.end(), "\tStream Error, Status = -2 (stInitError)");
    ASSERT_NE(entry, written.end());
    EXPECT_EQ(*(entry - 1), "");
    EXPECT_EQ(*(entry + 2), "\tGlossary Compilation Aborted");
    EXPECT_EQ(written.back(), "   0: ABNORMAL TERMINATION.");

    // The compiler's stream error hook is gone with the compilation: a reader's error later is none of its
    // business.
    Clear_Compile_Errors();
    Buffered_Stream_Object elsewhere(dir.file("absent.doc"), kStreamOpenRead, 16);
    EXPECT_NE(elsewhere.status(), kStreamOk);
    EXPECT_FALSE(Compile_Aborted());

    // The next compilation runs as usual.
    std::filesystem::remove(temp("$gloss$.$p1"));
    plat::scripted_message_boxes().reset();
    EXPECT_TRUE(Compile_Glossary(input("notes.txt", kFoxText), main_window, false));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CompileDriverTest, PoolsThatRunOutGiveGlossaryTooLarge)
{
    // 600 different words in runs of 10: more phrase codes than one 4096-byte pool holds.
    std::string text;
    // Words w1000 to w1599 are all different, with a period after every tenth, giving 60 runs of
    // ten words.
    for (int i = 0; i < 600; ++i)
        text += "w" + std::to_string(1000 + i) + (i % 10 == 9 ? ". " : " ");
    // F = 1 makes every word significant, so every run yields phrase codes.
    limits(1, 4);
    // With a single pool the phrase codes cannot fit, which must end in the "Glossary too large"
    // box rather than a crash.
    compile_limits().max_pools = 1;
    EXPECT_FALSE(Compile_Glossary(input("many.txt", text), main_window, false));
    EXPECT_TRUE(Compile_Error_Set(kCompileTooLarge));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Glossary too large.\nRetry a glossary compilation\nwith a greater value for the\n"
                               "Mimimum word frequency.");
    EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.glo")));
    EXPECT_FALSE(std::filesystem::exists(temp("$gloss$.$p1")));

    // With room enough the same text compiles.
    compile_limits().max_pools = 1000;
    plat::scripted_message_boxes().reset();
    EXPECT_TRUE(Compile_Glossary(input("many.txt", text), main_window, false));
}

TEST_F(CompileDriverTest, EnrichModeKeepsLongWordsAndPutsTheLimitsBack)
{
    preferences().min_word_frequency = 12;
    preferences().max_glossary_phrase = 9;
    preferences().enrich_word_frequency = 2;
    preferences().enrich_phrase = 3;
    std::vector<std::string> titles;
    std::vector<std::string> captions;
    struct Looks : MeterView {
        Looks(std::vector<std::string>& t, std::vector<std::string>& c) : titles(t), captions(c) {}
        void set_title(const plat::ScreenText& t) override { titles.push_back(t.utf8()); }
        void set_enrich_look(const std::string& c) override { captions.push_back(c); }
        void show() override {}
        void set_message(const std::string&) override {}
        void set_percent_text(const std::string&) override {}
        void set_bar(int) override {}
        void close() override {}
        std::vector<std::string>& titles;
        std::vector<std::string>& captions;
    };
    Set_Meter_View_Factory([&](plat::Hwnd, std::function<void()>) { return std::make_unique<Looks>(titles, captions); });

    // Turning enrich mode on puts the enrich values 2 and 3 in place of the word frequency and the
    // phrase length; turning it off brings back 12 and 9.
    Set_Enrich_Mode(true);
    EXPECT_EQ(preferences().min_word_frequency, 2);
    EXPECT_EQ(preferences().max_glossary_phrase, 3);
    const std::string text = "extraordinary circumstances require extraordinary measures. Short words stay out. "
                             "extraordinary circumstances";
    // The last argument true runs the compilation for enrich, which the meter shows with the
    // enrich title and caption.
    ASSERT_TRUE(Compile_Glossary(input("enrich.txt", text), main_window, true));
    Set_Enrich_Mode(false);
    EXPECT_EQ(preferences().min_word_frequency, 12);
    EXPECT_EQ(preferences().max_glossary_phrase, 9);

    EXPECT_EQ(titles, std::vector<std::string>{"Enriching Glossary"});
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], "Compiling for Enrich");
    // Every word counts in enrich mode, but only words of 7 characters or more are written; phrases qualify by
    // their long words alone.
    const Lines lines = lines_of(Compiled_Glossary_Path());
    // The title line carries the enrich limits 2 and 3, not the 12 and 9 that were set before.
    EXPECT_EQ(lines[0], "[Glossary Enrich   2   3]");
    // "measures" and "require" occur once, below 2, yet are written; "Short", "words", "stay" and
    // "out" are under 7 characters and are left out.
    EXPECT_EQ(Lines(lines.begin() + 4, lines.begin() + 8),
              (Lines{"c\t circumstances", "e\t extraordinary", "m\t measures", "r\t require"}));
    // The phrase qualifies because both of its words are long, and it repeats twice in the text.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ec\textraordinary circumstances"), lines.end());
}
