// The compiler's shared pieces: collections and their error codes, word codes, the pools, the error routines,
// the word table's order, phrase significance and the log's entry forms.
#include "glossary_tools/compile/compile_fixture.h"

#include "glossary_tools/compile/collections.h"
#include "glossary_tools/compile/compile_errors.h"
#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/compile_pools.h"
#include "glossary_tools/compile/phrase_descriptor.h"
#include "glossary_tools/compile/word_codes.h"
#include "glossary_tools/compile/word_table.h"

#include <algorithm>

using namespace qx;
using Lines = std::vector<std::string>;

namespace {

using CompileSupportTest = qxtest::CompileTest;

// Integers sorted by value, recording the errors it reports.
struct Numbers : Sorted_Collection_Object<int, int> {
    // Sorted_Collection_Object takes an initial limit and a growth delta; the base class drives
    // Key_Of, Compare and Error during Insert, Search and At.
    Numbers(std::int32_t limit, std::int32_t delta) : Sorted_Collection_Object(limit, delta) {}
    int Key_Of(const int* item) const override { return *item; }
    int Compare(const int& a, const int& b) const override { return a < b ? -1 : (a > b ? 1 : 0); }
    // Codes seen in these tests: -1 for an index out of range (with that index) and -2 for a
    // collection that cannot grow (with the count at that moment).
    void Error(int code, std::int32_t index) override { errors.push_back({code, index}); }
    std::vector<std::pair<int, std::int32_t>> errors;
};

}  // namespace

TEST_F(CompileSupportTest, CollectionsGrowByTheirDeltaAndReportIndexAndGrowthErrors)
{
    // Limit 2 and delta 3: inserting 5 and 1 fills the limit, so inserting 3 grows it to 5.
    // Sorting then gives 1, 3, 5.
    Numbers grows(2, 3);
    for (int v : {5, 1, 3})
        ASSERT_TRUE(grows.Insert(new int(v)));
    EXPECT_EQ(grows.Limit(), 5) << "the third item grows the limit of 2 by the delta of 3";
    EXPECT_EQ(*grows.At(0), 1);
    EXPECT_EQ(*grows.At(2), 5);
    EXPECT_EQ(grows.At(3), nullptr);
    EXPECT_EQ(grows.At(-1), nullptr);
    // The two errors come from At(3) and At(-1), and both of those calls answer nullptr rather
    // than failing.
    EXPECT_EQ(grows.errors, (std::vector<std::pair<int, std::int32_t>>{{-1, 3}, {-1, -1}}));

    // A delta of 0 means the collection never grows. A refused Insert leaves the item with the
    // caller, which is why the third item is deleted here.
    Numbers fixed(2, 0);
    ASSERT_TRUE(fixed.Insert(new int(1)));
    ASSERT_TRUE(fixed.Insert(new int(2)));
    int* third = new int(3);
    EXPECT_FALSE(fixed.Insert(third));
    delete third;
    EXPECT_EQ(fixed.Count(), 2);
    EXPECT_EQ(fixed.errors, (std::vector<std::pair<int, std::int32_t>>{{-2, 2}}));

    // A requested limit above kCollectionCap is cut down to the cap.
    Numbers huge(0x7FFFFFFF, 1);
    EXPECT_EQ(huge.Limit(), kCollectionCap);
}

TEST_F(CompileSupportTest, SortedSearchFindsTheFirstEqualOnlyWhenDuplicatesAreAllowed)
{
    Numbers unique(10, 10);
    Numbers dups(10, 10);
    dups.Duplicates = true;
    // Without Duplicates, the second and third 4 are refused and deleted here, leaving 2, 4, 6.
    // The dups collection keeps all five values.
    for (int v : {2, 4, 4, 4, 6}) {
        int* item = new int(v);
        if (!unique.Insert(item))
            delete item;
        dups.Insert(new int(v));
    }
    EXPECT_EQ(unique.Count(), 3) << "an equal item is refused without duplicates";
    EXPECT_EQ(dups.Count(), 5);
    std::int32_t at = -1;
    // With duplicates, Search answers the first of the equal items: the 4s sit at 1 to 3, so the
    // answer is 1. A miss answers the insertion point, so 5 goes to 4, after the last 4.
    EXPECT_TRUE(dups.Search(4, at));
    EXPECT_EQ(at, 1);
    EXPECT_FALSE(dups.Search(5, at));
    EXPECT_EQ(at, 4);
    // In 2, 4, 6, the value 6 is found at 2 and the missing 7 points at the end, 3.
    EXPECT_TRUE(unique.Search(6, at));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(unique.Search(7, at));
    EXPECT_EQ(at, 3);
}

// Each code's high byte is position div 255 plus 1 and its low byte is position mod 255 plus 1, so
// neither byte is ever zero. For example, 255 gives high 2 and low 1, which is 513, and 512 never
// occurs. For 65000: 254 rem 230 gives 0xFF and 0xE7.
TEST_F(CompileSupportTest, WordCodesHaveNoZeroByteAndSkip512)
{
    struct Case {
        std::int32_t position;
        int code;
        unsigned char low, high;
    } cases[] = {
        {0, 257, 0x01, 0x01},   {1, 258, 0x02, 0x01},     {254, 511, 0xFF, 0x01},
        {255, 513, 0x01, 0x02}, {509, 767, 0xFF, 0x02},   {510, 769, 0x01, 0x03},
        {65000, 65511, 0xE7, 0xFF},
    };
    for (const Case& c : cases) {
        const Word_Code code = Encode_Word_Code(c.position);
        EXPECT_EQ(code, c.code) << c.position;
        EXPECT_EQ(code & 0xFF, c.low) << c.position;
        EXPECT_EQ(code >> 8, c.high) << c.position;
        EXPECT_EQ(Decode_Word_Code(code), c.position);
    }
    // The loop checks every position up to kMaxCodedPosition for a round trip and for the absence
    // of zero bytes.
    for (std::int32_t p = 0; p <= kMaxCodedPosition; ++p) {
        const Word_Code code = Encode_Word_Code(p);
        ASSERT_TRUE((code & 0xFF) != 0 && (code >> 8) != 0 && Decode_Word_Code(code) == p) << p;
    }
}

TEST_F(CompileSupportTest, CodeStringsCompareCodeByCodeWithPrefixesFirst)
{
    const Word_Code ab[] = {300, 400, 0};
    const Word_Code abc[] = {300, 400, 500, 0};
    const Word_Code b[] = {301, 0};
    struct Case {
        const Word_Code* a;
        const Word_Code* b;
        int expected;
    } cases[] = {
        {ab, abc, -1}, {abc, ab, 1}, {ab, ab, 0}, {abc, b, -1}, {nullptr, ab, -1}, {ab, nullptr, 1}, {nullptr, nullptr, 0},
    };
    // A code string that is a prefix of another sorts first, and nullptr compares like an empty
    // string. For abc against b, 300 < 301 decides the order.
    for (const Case& c : cases)
        EXPECT_EQ(Compare_Word_Strings(c.a, c.b), c.expected);
    // Compare_Word_Prefix compares at most n codes. Over 2 codes they are equal; over 3, ab's
    // terminating 0 sorts before 500.
    EXPECT_EQ(Compare_Word_Prefix(ab, abc, 2), 0);
    EXPECT_EQ(Compare_Word_Prefix(ab, abc, 3), -1);
    EXPECT_EQ(Code_String_Length(abc), 3);
    EXPECT_EQ(Code_String_Length(nullptr), 0);
}

TEST_F(CompileSupportTest, PoolsFillTheirBlocksAndRunningOutEndsTheCompilation)
{
    TPool_Manager manager;
    // A request larger than one block is refused outright, without opening a block.
    EXPECT_EQ(manager.Allocate(kPoolSize + 1), nullptr);
    auto* first = static_cast<char*>(manager.Allocate(4000));
    auto* second = static_cast<char*>(manager.Allocate(96));
    // 4000 plus 96 bytes exactly fill the first block, so the next allocation of even one byte
    // opens a second block.
    EXPECT_EQ(second, first + 4000) << "expected the rest of the same block";
    EXPECT_EQ(manager.Pool_Count(), 1);
    EXPECT_NE(manager.Allocate(1), nullptr);
    EXPECT_EQ(manager.Pool_Count(), 2);

    // The cap of 2 pools sets the total space that the 1024 copies counted below use up.
    compile_limits().max_pools = 2;
    Start_Pools();
    const Word_Code codes[] = {300, 301, 302};
    const Word_Code* copy = Pool_Codes(codes, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Code_String_Length(copy), 3);
    // A copy of zero codes answers nullptr without aborting the compilation, as the next line
    // checks.
    EXPECT_EQ(Pool_Codes(codes, 0), nullptr);
    EXPECT_FALSE(Compile_Aborted());
    // Two blocks of 4096 bytes hold 1024 copies of 3 codes (8 bytes each); the next one fails.
    int made = 1;
    while (Pool_Codes(codes, 3))
        ++made;
    EXPECT_EQ(made, 1024);
    EXPECT_TRUE(Pools_Out_Of_Memory());
    // Running out of pool space sets the too-large error, and after that the key pool refuses text
    // too.
    EXPECT_TRUE(Compile_Error_Set(kCompileTooLarge)) << "expected \"Glossary too large.\" rather than keyless phrases";
    EXPECT_EQ(Pool_Text("key"), nullptr);
    Free_Code_Pool();
    Free_Key_Pool();
    End_Pools();
}

TEST_F(CompileSupportTest, CollectionAndStreamErrorsAreLoggedAndEndOnlyTheCompilation)
{
    Open_Compile_Log(temp("$gloss$.log"));
    // A growth error (-2) only sets the too-large error: no box appears and, as the log below
    // shows, nothing is logged.
    Compile_Collection_Error(-2, 7, kStrSortedByWords);
    EXPECT_TRUE(Compile_Error_Set(kCompileTooLarge));
    EXPECT_TRUE(boxes().empty());

    Clear_Compile_Errors();
    // An index error (-1) shows the internal-error box with no owner window, logs the collection's
    // name and index, and sets the cancelled error.
    Compile_Collection_Error(-1, 42, kStrSortedByInitials);
    EXPECT_TRUE(Compile_Error_Set(kCompileCancelled));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Internal Error in glossary compilation");
    EXPECT_EQ(boxes()[0].text, "Please report error to Customer Support\nwith the following information:\n\n\n");
    EXPECT_EQ(boxes()[0].owner, 0u);

    Clear_Compile_Errors();
    // The hook routes every stream failure through Compile_Stream_Error while this block runs.
    set_stream_error_hook([](Buffered_Stream_Object& s) { Compile_Stream_Error(s); });
    {
        Buffered_Stream_Object past_end(dir.write("short.bin", "x"), kStreamOpenRead, 16);
        char two[2];
        EXPECT_FALSE(past_end.read(two, 2));
        EXPECT_FALSE(Compile_Aborted()) << "reading past the end is the normal end of a read";
        Buffered_Stream_Object missing(dir.file("absent.bin"), kStreamOpenRead, 16);
        // Opening a missing file for reading is what logs the stInitError entry and sets the fatal
        // error.
        EXPECT_TRUE(Compile_Error_Set(kCompileFatal));
    }
    set_stream_error_hook(nullptr);

    // A collection without an error operation of its own (the starter list) ends the compilation, not the
    // program.
    Clear_Compile_Errors();
    // Collections without an Error of their own fall back to this routine. The empty starters list
    // reports At(3) with an empty collection name.
    Set_Base_Collection_Error(&Compile_Base_Collection_Error);
    String_Collection_Object starters(50, 10);
    EXPECT_EQ(starters.At(3), nullptr);
    EXPECT_TRUE(Compile_Error_Set(kCompileFatal));
    Set_Base_Collection_Error(nullptr);
    Close_Compile_Log();
    EXPECT_EQ(lines_of(temp("$gloss$.log")),
              (Lines{"", "   0: Glossary Compilation", "", "   0: Quillex Internal Error:",
                     "\tIn Collection:\tSorted by Initials", "\tIndex value out of range:\t42",
                     "\tGlossary Compilation Aborted", "", "\tStream Error, Status = -2 (stInitError)",
                     "\t ErrorInfo = 2", "\tGlossary Compilation Aborted", "", "   0: Quillex Internal Error:",
                     "\tIn Collection:", "\tIndex value out of range:\t3", "\tGlossary Compilation Aborted"}));
}

TEST_F(CompileSupportTest, TheLogWritesEachEntryFormWithTheSecondsElapsed)
{
    Open_Compile_Log(temp("$gloss$.log"));
    // 61500 ms is shown as 61 seconds, truncated, on the entry that follows.
    clock.advance(61500);
    Log_Res_Line(331);
    Log_Res_Item(328);
    Log_Res_Text(326, "/texts/a.txt");
    Log_Number_Res(7, 408);
    Log_Res_Number(12, 404);
    // In the statistics line, the frequency is padded to 3 columns and the greater-frequency count
    // to 5.
    Log_Statistics(12345, 3, 7, 98);
    Close_Compile_Log();
    Log_Res_Item(331);  // after closing: dropped
    EXPECT_EQ(lines_of(temp("$gloss$.log")),
              (Lines{"", "   0: Glossary Compilation", "", "  61: Normal Ending.", "\t  ",
                     "\tInput file to compile:        \t/texts/a.txt", "\t7  Significant Words.",
                     "\tNumber of words:    \t12",
                     "\t12345 words with frequency =   3 and     7 words (98%) with greater frequency"}));
}

// Words compare case- and accent-folded first, with exact bytes breaking ties. "Smith" precedes
// "smith", the accented word follows "emile", and "zany" precedes "Zebra". Punctuation and digits
// come before letters.
TEST_F(CompileSupportTest, WordTableOrdersByFoldThenExactBytes)
{
    Word_Table table(8000, 2000);
    for (const char* w : {"smith", "Smith", "apples", "apple", "\xC9mile", "emile", "Zebra", "zany", ",", "3d"})
        table.Insert_In_Order(w, 1);
    Lines order;
    table.For_Each([&](const Word_data* w) { order.push_back(w->text); });
    EXPECT_EQ(order, (Lines{",", "3d", "apple", "apples", "emile", "\xC9mile", "Smith", "smith", "zany", "Zebra"}));
    EXPECT_EQ(table.Find("Smith"), 6);
    table.Build_Index();
    // Find matches exact bytes only, so "SMITH" is absent even though it folds like the stored
    // forms.
    EXPECT_EQ(table.Find("smith"), 7);
    EXPECT_EQ(table.Find("SMITH"), -1);
}

TEST_F(CompileSupportTest, PhraseSignificance)
{
    // A = 10 x characters / words. Below F a phrase needs F div 2 + 1 and long words: A of 60 for 2 words, 50 for
    // 3, 45 for 4, 43 for more; in enrich mode only A above 50, whatever its count.
    struct Case {
        std::int32_t words, characters, count, f;
        bool enrich, significant;
    } cases[] = {
        {2, 12, 6, 10, false, true},    // average 6.0
        {2, 11, 6, 10, false, false},   // 5.5
        {2, 12, 5, 10, false, false},   // one short of F div 2 + 1
        {2, 4, 10, 10, false, true},    // F itself
        {3, 15, 6, 10, false, true},    {3, 14, 6, 10, false, false},
        {4, 18, 6, 10, false, true},    {4, 17, 6, 10, false, false},
        {10, 59, 6, 10, false, true},   // 5.9 is enough for a long phrase
        {10, 42, 6, 10, false, false},
        {2, 11, 1, 10, true, true},     // enrich: 5.5
        {2, 10, 1, 10, true, false},    // enrich: 5.0 is not above 5.0
        {2, 4, 10, 10, true, true},
    };
    for (const Case& c : cases) {
        Phrase_descriptor p;
        // Every word gets the same code, because only the number of codes, the characters and the
        // count feed the test.
        std::vector<Word_Code> codes(static_cast<std::size_t>(c.words), 300);
        codes.push_back(0);
        p.codes = codes.data();
        p.characters = c.characters;
        p.count = c.count;
        CompileOptions o;
        o.min_word_frequency = c.f;
        o.enrich = c.enrich;
        EXPECT_EQ(Phrase_Is_Significant(p, o), c.significant)
            << c.words << " words, " << c.characters << " characters, count " << c.count << (c.enrich ? " enrich" : "");
    }
}

// The first two initials decide first. Within "th", the codes decide: 500 against 400 puts the
// shorter phrase after the longer one.
TEST_F(CompileSupportTest, PhrasesSortByTheirFirstTwoInitialsThenTheirCodes)
{
    const Word_Code a[] = {300, 500, 0};
    const Word_Code b[] = {300, 400, 600, 0};
    Phrase_descriptor shorter{a, "th", 1, 0};
    Phrase_descriptor longer{b, "thx", 1, 0};
    Phrase_descriptor other{a, "ta", 1, 0};
    EXPECT_GT(Compare_Phrases(shorter, longer), 0) << "same initials: the codes decide";
    EXPECT_LT(Compare_Phrases(other, longer), 0) << "the initials come first";
    EXPECT_EQ(Compare_Phrases(shorter, shorter), 0);
}
