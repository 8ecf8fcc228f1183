/*
 * Tests of the counting engine's rules: the class of each byte, words as runs of alphanumerics,
 * lines rounded up only above half a line, which features add to the counted characters, a gross
 * line count standing in for the text, costs kept exactly in ten-thousandths, and the counts read
 * from RTF control words, pages and header and footer groups. The pure functions are fed hand-set
 * CountTotals and CountOptions. The RTF tests go through Calculate_Counts, which fills the shared
 * count_totals() that the fixture resets before each test. The last test swaps in its own meter
 * view to watch the meter and to press Cancel.
 */
#include "glossary_tools/counting/count_engine.h"

#include "glossary_tools/counting/count_fixture.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

using namespace qx;
using qxtest::CountFixture;

namespace {

using CountEngineTest = CountFixture;

// These are default options with the AAMT method off; the line tests show that this divides by 55
// and leaves spaces out.
CountOptions simplified()
{
    CountOptions o;
    o.flags[kCountAamt] = false;
    return o;
}

// These are default options, AAMT on, with the given line length as the divisor.
CountOptions aamt(int line_length)
{
    CountOptions o;
    o.line_length = line_length;
    return o;
}

TEST_F(CountEngineTest, CharactersCountByClassAndWordsAreRunsOfAlphanumerics)
{
    // Each row gives a text and its expected counts: "Hello, world" is 10 alphanumerics, a comma,
    // a space and two words. The underscore and the hyphen join words, while returns, tabs and
    // spaces part them, so "one\r\ntwo\tthree" makes three words.
    const struct {
        std::string text;
        std::int64_t alnum, symbols, spaces, returns, tabs, ignored, words;
    } cases[] = {
        {"Hello, world", 10, 1, 1, 0, 0, 0, 2},
        {"year-old", 8, 0, 0, 0, 0, 0, 1},
        {"A_B", 3, 0, 0, 0, 0, 0, 1},
        {"a\xA0" "b", 2, 0, 1, 0, 0, 0, 2},        // the no-break space parts words
        {"\x95 item", 4, 0, 1, 0, 0, 1, 1},         // the bullet character is ignored
        {"co\xADop", 4, 1, 0, 0, 0, 0, 2},          // the soft hyphen is a symbol
        {"one\r\ntwo\tthree", 11, 0, 0, 1, 1, 1, 3},  // LF ignored, CR a return
        {"\xC9t\xE9 \x8A\x9F", 5, 0, 1, 0, 0, 0, 2},
        {"\xD7\xF7\x80", 0, 2, 0, 0, 0, 1, 0},
        {"", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const TextClassCounts n = Count_Text_Classes(c.text);
        EXPECT_EQ(n.alnum, c.alnum) << c.text;
        EXPECT_EQ(n.symbols, c.symbols) << c.text;
        EXPECT_EQ(n.spaces, c.spaces) << c.text;
        EXPECT_EQ(n.returns, c.returns) << c.text;
        EXPECT_EQ(n.tabs, c.tabs) << c.text;
        EXPECT_EQ(n.ignored, c.ignored) << c.text;
        EXPECT_EQ(n.words, c.words) << c.text;
    }
}

TEST_F(CountEngineTest, EveryByteHasTheClassOfItsRange)
{
    const std::array<std::uint8_t, 256>& classes = Count_Char_Classes();
    int per_class[6] = {};
    // cls indexes a six-element array, so every entry of the table must be below 6.
    for (std::uint8_t cls : classes)
        ++per_class[cls];
    // The six expected totals add to 256 (131 + 81 + 2 + 1 + 1 + 40), so every byte falls in
    // exactly one class.
    EXPECT_EQ(per_class[kCountAlnum], 10 + 26 + 26 + 2 + 5 + 23 + 31 + 8);
    EXPECT_EQ(per_class[kCountSymbol], 12 + 2 + 7 + 4 + 1 + 4 + 8 + 1 + 4 + 4 + 1 + 31 + 2);
    EXPECT_EQ(per_class[kCountSpace], 2);
    EXPECT_EQ(per_class[kCountReturn], 1);
    EXPECT_EQ(per_class[kCountTab], 1);
    EXPECT_EQ(per_class[kCountIgnored], 9 + 3 + 18 + 1 + 2 + 4 + 1 + 2);
}

// A remainder above half the divisor adds a line, but exactly half does not. With AAMT 60, 90
// characters are one line and 30 more, an exact half, so 1 line; 91 gives 2. With simplified, 110
// / 55 = 2 exactly, which only holds because the 40 spaces are left out.
TEST_F(CountEngineTest, LinesRoundUpOnlyAboveHalfALine)
{
    const struct {
        const char* what;
        CountOptions options;
        std::int64_t alnum, symbols, spaces;
        std::int64_t lines;
    } cases[] = {
        {"simplified 110", simplified(), 100, 10, 40, 2},
        {"simplified 82 = 55 + 27", simplified(), 80, 2, 0, 1},
        {"simplified 83", simplified(), 80, 3, 0, 2},
        {"AAMT 60, 90 is an exact half", aamt(60), 80, 5, 5, 1},
        {"AAMT 60, 91", aamt(60), 80, 5, 6, 2},
        {"AAMT 65, 32 is below half", aamt(65), 32, 0, 0, 0},
        {"AAMT 65, 33 is above half", aamt(65), 33, 0, 0, 1},
    };
    for (const auto& c : cases) {
        CountTotals t;
        t.text.alnum = c.alnum;
        t.text.symbols = c.symbols;
        t.text.spaces = c.spaces;
        // Pages are set to zero so that only the three classes reach the divisor.
        t.pages = 0;
        EXPECT_EQ(Count_Lines(t, c.options), c.lines) << c.what;
    }
}

TEST_F(CountEngineTest, CountedCharactersTakeOnlyTheSelectedFeatures)
{
    CountTotals t;
    t.text.alnum = 1000;
    t.text.symbols = 100;
    t.text.spaces = 200;
    t.hard_returns = 30;
    t.pages = 4;
    t.tabs = 5;
    t.bullets = 6;
    t.bold_total = 7;
    t.indents = 8;
    t.font_changes = 9;
    const struct {
        CountFlag off;
        std::int64_t without;
    } cases[] = {{kCountSymbols, 100}, {kCountSpaces, 200}, {kCountReturns, 30}, {kCountPages, 4},
                 {kCountTabs, 5},      {kCountBullets, 6},  {kCountBold, 14},    {kCountIndents, 8},
                 {kCountFont, 9}};
    // With every feature on the total is 1376, and turning one flag off takes away just that
    // feature. Bold takes away 14, twice the 7 of bold_total, because each emphasis counts once
    // for its start and once for its end.
    const std::int64_t all = 1000 + 100 + 200 + 30 + 4 + 5 + 6 + 14 + 8 + 9;
    EXPECT_EQ(Counted_Characters(t, CountOptions{}), all);
    for (const auto& c : cases) {
        CountOptions o;
        o.flags[c.off] = false;
        EXPECT_EQ(Counted_Characters(t, o), all - c.without) << kCountFlagKeys[c.off];
    }
}

// The gross count replaces the text. Characters are lines times the divisor: 10 x 55 = 550
// simplified, 10 x 60 = 600 AAMT. Words and spaces are a fifth of that, 110 and 120, and the
// alphanumerics and pages are cleared.
TEST_F(CountEngineTest, AGrossCountSetsCharactersWordsAndSpacesFromTheLineDivisor)
{
    const struct {
        CountOptions options;
        std::int64_t characters, words;
    } cases[] = {{simplified(), 550, 110}, {aamt(60), 600, 120}, {aamt(66), 660, 132}};
    for (const auto& c : cases) {
        CountTotals t;
        t.text.alnum = 99;
        t.pages = 3;
        Set_Gross_Lines(t, 10, c.options);
        EXPECT_EQ(t.gross_lines, 10);
        EXPECT_EQ(t.characters, c.characters);
        EXPECT_EQ(t.words(), c.words);
        EXPECT_EQ(t.spaces(), c.words);
        EXPECT_EQ(t.alphanumerics(), 0);
        EXPECT_EQ(t.pages, 0);
        EXPECT_EQ(Count_Lines(t, c.options), 10);
        EXPECT_EQ(Count_Lines(t, simplified()), 10) << "the gross count holds whatever the method";
    }
    count_totals().gross_lines = 4;
    // -1 marks that there is no gross count in the shared totals; the cost test uses the same
    // value.
    Clear_Gross_Lines();
    EXPECT_EQ(count_totals().gross_lines, -1);
}

// The cases show the rule: cost = count x unit for lines, / 100 for words and / 1000 for
// characters, with an exact half rounded to even. So 37 x 1000 = 37000, 250 x 10000 / 100 = 25000
// and 1500 x 20000 / 1000 = 30000. At a unit of 10, 15 words give 1.5, which rounds to 2, and 5
// words give 0.5, which rounds to 0.
TEST_F(CountEngineTest, CostsAreExactAndRoundToTheEvenTenThousandth)
{
    const UnitPrices prices{1000, 1000, 2000};  // 0.10 a line, 1.00 per 100 words, 2.00 per 1000 characters
    const UnitPrices thousandth{0, 1, 1};
    // The largest price times two thousand million lines is about 2 x 10^23, more than a 64-bit
    // integer holds, which is why the expected cost is an __int128.
    const UnitPrices largest{99999999990000, 0, 0};
    const struct {
        const char* what;
        CostMethod method;
        UnitPrices prices;
        std::int64_t lines, words, characters;
        __int128 cost;  // ten-thousandths
        std::int64_t unit;
    } cases[] = {
        {"37 lines at 0.10", CostMethod::PerLine, prices, 37, 0, 0, 37000, 1000},
        {"250 words at 1.00", CostMethod::PerWord, prices, 0, 250, 0, 25000, 10000},
        {"1500 characters at 2.00", CostMethod::PerChar, prices, 0, 0, 1500, 30000, 20000},
        {"no method counts characters", CostMethod::None, prices, 37, 250, 1500, 30000, 20000},
        {"5 words at 0.001: a half rounds to even 0", CostMethod::PerWord, thousandth, 0, 5, 0, 0, 10},
        {"15 words at 0.001: a half rounds to even 2", CostMethod::PerWord, thousandth, 0, 15, 0, 2, 10},
        {"16 words at 0.001", CostMethod::PerWord, thousandth, 0, 16, 0, 2, 10},
        {"150 characters at 0.001", CostMethod::PerChar, thousandth, 0, 0, 150, 2, 10},
        {"250 characters at 0.001", CostMethod::PerChar, thousandth, 0, 0, 250, 2, 10},
        {"a huge gross count at the largest price", CostMethod::PerLine, largest, 2000000000, 0, 0,
         static_cast<__int128>(2000000000) * 99999999990000, 99999999990000},
    };
    for (const auto& c : cases) {
        CountTotals t;
        // A line count of zero is given as -1, meaning no gross count, so only the line-priced
        // cases take their lines from the gross count.
        t.gross_lines = c.lines > 0 ? c.lines : -1;
        t.text.words = c.words;
        t.characters = c.characters;
        const CountCost cost = Compute_Count_Cost(t, simplified(), c.method, c.prices);
        EXPECT_TRUE(cost.cost == c.cost) << c.what << ": got " << static_cast<long long>(cost.cost);
        EXPECT_EQ(cost.unit, c.unit) << c.what;
    }
}

// The rich edit's RTF of a count is the platform writer's; these hand-written texts hold just the words counted.
TEST_F(CountEngineTest, ControlWordsGiveReturnsTabsBulletsIndentsEmphasisAndFontChanges)
{
    const struct {
        const char* what;
        const char* rtf;
        std::int64_t returns, tabs, bullets, indents, bold_total, font_changes;
    } cases[] = {
        {"one \\pard and one \\plain", "{\\rtf1\\pard\\plain a\\par}", 0, 0, 0, 0, 0, 0},
        {"no \\pard at all", "{\\rtf1 a}", 0, 0, 0, 0, 0, 0},
        {"three paragraphs", "{\\rtf1\\pard\\plain a\\par b\\par c\\par}", 2, 0, 0, 0, 0, 0},
        {"\\pard does not count as \\par", "{\\rtf1\\pard\\plain a\\par\\pard\\plain b\\par}", 1, 0, 0, 1, 0, 0},
        {"bold starts and ends", "{\\rtf1\\pard\\plain a \\plain\\b b\\b0 c\\par}", 0, 0, 0, 0, 1, 0},
        {"\\b, \\i, \\ul each once", "{\\rtf1\\pard\\plain\\b\\i\\ul a\\par}", 0, 0, 0, 0, 3, 0},
        {"a font change", "{\\rtf1\\pard\\plain a\\plain\\f1 b\\par}", 0, 0, 0, 0, 0, 1},
        {"a bullet and a tab", "{\\rtf1\\pard\\plain{\\pntext\\f1\\'b7\\tab}a\\tab b\\par}", 0, 2, 1, 0, 0, 0},
        {"\\bullet and \\b0 are other words", "{\\rtf1\\pard\\plain\\bullet\\b0 a\\par}", 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CountTexts texts;
        // Any non-empty plain text will do; the counts checked here come from rich_rtf alone.
        texts.plain = "a";
        texts.rich_rtf = c.rtf;
        ASSERT_TRUE(Calculate_Counts(texts)) << c.what;
        const CountTotals& t = count_totals();
        EXPECT_EQ(t.hard_returns, c.returns) << c.what;
        EXPECT_EQ(t.tabs, c.tabs) << c.what;
        EXPECT_EQ(t.bullets, c.bullets) << c.what;
        EXPECT_EQ(t.indents, c.indents) << c.what;
        EXPECT_EQ(t.bold_total, c.bold_total) << c.what;
        EXPECT_EQ(t.font_changes, c.font_changes) << c.what;
    }
}

TEST_F(CountEngineTest, PagesAndFootersComeFromTheClientRtf)
{
    CountTexts texts;
    texts.plain = "Body text";
    texts.rich_rtf = "{\\rtf1\\pard\\plain Body text\\par}";
    ASSERT_TRUE(Calculate_Counts(texts));
    EXPECT_EQ(count_totals().pages, 1) << "without the client RTF there is one page";
    EXPECT_EQ(count_totals().footer_characters, 0);

    // The three \page words make four pages, and the header and footer text are counted together.
    texts.client_rtf = "{\\rtf1{\\header\\pard Top \\{1\\}\\par}{\\footer\\pard Page\\tab 2\\par}"
                       "Body\\page two\\page three\\page four}";
    ASSERT_TRUE(Calculate_Counts(texts));
    const CountTotals& t = count_totals();
    EXPECT_EQ(t.pages, 4);
    // "Top {1}" and "Page<TAB>2", one paragraph each: 9 alphanumerics, 2 symbols, 1 space, 1 return, 1 tab.
    EXPECT_EQ(t.footer.alnum, 9);
    EXPECT_EQ(t.footer.symbols, 2);
    EXPECT_EQ(t.footer.spaces, 1);
    EXPECT_EQ(t.footer.returns, 1);
    EXPECT_EQ(t.footer.tabs, 1);
    // The four footer words are Top, 1, Page and 2.
    EXPECT_EQ(t.footer_words(), 4);
    EXPECT_EQ(t.footer_characters, 14);

    // Once per page multiplies the 14 by the 4 pages, and once per document keeps 14. With footers
    // off the result is nothing, and letters only keeps the 9 alphanumerics.
    CountOptions once_per_page;
    EXPECT_EQ(Footer_Characters(t, once_per_page), 14 * 4);
    CountOptions once_per_document;
    once_per_document.flags[kCountOncePerPage] = false;
    EXPECT_EQ(Footer_Characters(t, once_per_document), 14);
    CountOptions no_footers;
    no_footers.flags[kCountFooters] = false;
    EXPECT_EQ(Footer_Characters(t, no_footers), 0);
    CountOptions letters_only;
    for (CountFlag f : {kCountSymbols, kCountSpaces, kCountReturns, kCountTabs, kCountOncePerPage})
        letters_only.flags[f] = false;
    EXPECT_EQ(Footer_Characters(t, letters_only), 9);
}

TEST_F(CountEngineTest, HeaderAndFooterGroupsBecomeOneRtfTextOfTheirOwn)
{
    // The text of each \header or \footer group, without its control word, goes inside an RTF
    // header with a CR LF after it. Nested groups and escaped braces stay, and the r and f
    // variants count as well; with no such group the result is nullopt.
    EXPECT_EQ(Extract_Header_Footer_Rtf("{\\rtf1 no groups}"), std::nullopt);
    EXPECT_EQ(Extract_Header_Footer_Rtf("{\\rtf1{\\footer\\pard {\\b F} \\}x}body}"),
              std::optional<std::string>("{\\rtf1\\ansi \r\n\\pard {\\b F} \\}x\r\n}\r\n"));
    EXPECT_EQ(Extract_Header_Footer_Rtf("{\\rtf1{\\header H}{\\footer F}}"),
              std::optional<std::string>("{\\rtf1\\ansi \r\nH\r\nF\r\n}\r\n"));
    EXPECT_EQ(Extract_Header_Footer_Rtf("{\\rtf1{\\headerr Right}{\\footerf First}}"),
              std::optional<std::string>("{\\rtf1\\ansi \r\nRight\r\nFirst\r\n}\r\n"));
    // An unclosed group is cut at 4000 characters of body.
    const std::string unclosed = "{\\rtf1{\\header " + std::string(5000, '.');
    const std::optional<std::string> cut = Extract_Header_Footer_Rtf(unclosed);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), std::string("{\\rtf1\\ansi \r\n").size() + 4000 + std::string("\r\n}\r\n").size())
        << "at most 4000 characters";
}

TEST_F(CountEngineTest, CharactersAreThePlainTextLessTheHardReturns)
{
    CountTexts texts;
    texts.plain = "ab\r\ncd\r\nef";  // 10 bytes, 2 returns
    texts.rich_rtf = "{\\rtf1\\pard\\plain ab\\par cd\\par ef\\par}";
    ASSERT_TRUE(Calculate_Counts(texts));
    EXPECT_EQ(count_totals().hard_returns, 2);
    // The 10 bytes less the 2 hard returns give 8, so each CR LF counts once.
    EXPECT_EQ(count_totals().characters, 8);
}

TEST_F(CountEngineTest, TheMeterShowsLineCountsAndCancelStopsWithItsBox)
{
    // The view records the title, caption, message and close in order and drops every other call.
    struct View : MeterView {
        explicit View(std::vector<std::string>& log) : log(log) {}
        void set_title(const plat::ScreenText& t) override { log.push_back("title " + t.utf8()); }
        void set_enrich_look(const std::string& c) override { log.push_back("caption " + c); }
        void show() override {}
        void set_message(const std::string& m) override { log.push_back("message " + m); }
        void set_percent_text(const std::string&) override {}
        void set_bar(int) override {}
        void close() override { log.push_back("close"); }
        std::vector<std::string>& log;
    };
    std::vector<std::string> log;
    // The factory ignores its window and callback arguments.
    Set_Meter_View_Factory([&log](plat::Hwnd, std::function<void()>) { return std::make_unique<View>(log); });

    CountTexts texts;
    texts.plain = "Hello, world";
    texts.rich_rtf = "{\\rtf1\\pard\\plain Hello, world\\par}";
    ASSERT_TRUE(Calculate_Counts(texts));
    EXPECT_EQ(log, (std::vector<std::string>{"title  Line Counts", "caption Line Count",
                                             "message Calculating counts:", "close"}));
    EXPECT_FALSE(Meter_Is_Open());
    EXPECT_TRUE(boxes().empty());

    // A click on Cancel reaches the meter while a step handles the pending messages.
    plat::reset_window_system();
    plat::WindowSpec spec;
    spec.class_name = "Clicker";
    const plat::Hwnd clicker = plat::create_window(spec, [](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) {
        if (m == plat::WM_USER)
            Meter_Cancel_Pressed();
        return plat::LResult{0};
    });
    reset_count_totals();
    // The posted message waits in the queue until the count's first step handles pending messages,
    // and its handler then presses Cancel.
    plat::post_message(clicker, plat::WM_USER, 0, 0);
    EXPECT_FALSE(Calculate_Counts(texts));
    EXPECT_EQ(count_totals().text.alnum, 0) << "cancelled before the first step";
    EXPECT_FALSE(Meter_Is_Open());
    // The box is owned by the main window and has the meter's title as its caption.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Operations Cancelled by User");
    EXPECT_EQ(boxes()[0].caption, " Line Counts");
    EXPECT_EQ(boxes()[0].flags, plat::MB_OK | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
    EXPECT_EQ(boxes()[0].owner, kMainWindow);
    // The window system is reset again so that the clicker window does not outlive this test.
    plat::reset_window_system();
}

}  // namespace
