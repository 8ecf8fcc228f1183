// The phrase pass: which windows of a run are counted, and how a group of sorted phrases is worked out and
// written.
#include "glossary_tools/compile/compile_fixture.h"

#include "glossary_tools/compile/compile_log.h"
#include "glossary_tools/compile/compile_pools.h"
#include "glossary_tools/compile/output_groups.h"
#include "glossary_tools/compile/phrase_pass.h"
#include "glossary_tools/documents/line_reader.h"

#include <memory>
#include <sstream>
#include <deque>
#include <algorithm>

using namespace qx;
using Lines = std::vector<std::string>;

namespace {

class PhrasePassTest : public qxtest::CompileTest {
protected:
    PhrasePassTest() { Start_Pools(); }
    ~PhrasePassTest() override
    {
        Free_Code_Pool();
        Free_Key_Pool();
        End_Pools();
    }

    // A word table of these words (in table order whatever the order given).
    void words(const Lines& list)
    {
        table = std::make_unique<Word_Table>(8000, 2000);
        for (const std::string& w : list)
            table->Insert_In_Order(w, 10);
    }
    Word_Code code(const std::string& word) const
    {
        const std::int32_t position = table->Find(word);
        EXPECT_GE(position, 0) << word;
        return Encode_Word_Code(position);
    }
    std::vector<Word_Code> codes(const std::string& phrase) const
    {
        std::vector<Word_Code> out;
        std::istringstream in(phrase);
        for (std::string w; in >> w;)
            out.push_back(code(w));
        return out;
    }
    // A phrase made as the pass makes it, with its count.
    Phrase_descriptor& phrase(const std::string& text, std::int32_t count)
    {
        const auto c = codes(text);
        made.emplace_back();
        EXPECT_TRUE(Make_Phrase(made.back(), c.data(), static_cast<std::int32_t>(c.size()), *table));
        made.back().count = count;
        return made.back();
    }
    std::int32_t counted(const Phrase_Counter& counter, const std::string& text) const
    {
        const auto c = codes(text);
        const Phrase_descriptor* p = counter.Group().Search(c.data(), static_cast<std::int32_t>(c.size()));
        return p ? p->count : 0;
    }
    // Writes one group of the given phrases (in the order given) and answers the lines written.
    Lines write_group(const std::vector<Phrase_descriptor*>& phrases, Output_Groups& groups)
    {
        const std::string path = temp("group.txt");
        {
            Text_Writer out(path, 4096, false);
            groups.Start(&out, *table, compile_options());
            for (const Phrase_descriptor* p : phrases)
                groups.Add(*p);
            groups.End();
        }
        return lines_of(path);
    }

    std::unique_ptr<Word_Table> table;
    std::deque<Phrase_descriptor> made;
};

}  // namespace

TEST_F(PhrasePassTest, ARunOf150WordsIsCountedAsSegmentsOf99And51)
{
    Lines list;
    for (int i = 0; i < 150; ++i)
        list.push_back(std::string{static_cast<char>('a' + i / 26 % 26), static_cast<char>('a' + i % 26)} + "xx");
    words(list);
    std::string bytes;
    auto put = [&bytes](Word_Code c) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    };
    for (int i = 0; i < 150; ++i)
        put(Encode_Word_Code(i));
    put(kRunEnd);
    put(kCodeFileEnd);
    const std::string path = dir.write("codes.bin", bytes);

    compile_options().max_phrase = 10;
    Meter_Open(0, "t", 20);
    Phrase_Counter counter(*table, compile_options());
    Generate_Phrases(path, counter);
    EXPECT_EQ(compile_counters().primary_phrases, 2);
    // Every window of 2 to 10 words ending at each word: 846 in 99 words, 414 in 51 words.
    EXPECT_EQ(counter.Group().Phrase_Count(), 846 + 414);
    EXPECT_EQ(counted(counter, list[97] + " " + list[98]), 1);
    EXPECT_EQ(counted(counter, list[98] + " " + list[99]), 0) << "no phrase spans the cut after 99 words";
    EXPECT_EQ(counted(counter, list[99] + " " + list[100]), 1);
    EXPECT_EQ(counted(counter, list[89] + " " + list[90] + " " + list[91] + " " + list[92] + " " + list[93] + " " +
                                   list[94] + " " + list[95] + " " + list[96] + " " + list[97] + " " + list[98]),
              1);
}

TEST_F(PhrasePassTest, PhrasesNeverBeginWithAOneLetterWordOrAComma)
{
    words({"a", "an", "big", "dog", ",", "cat", "7up"});
    compile_options().max_phrase = 10;
    Phrase_Counter counter(*table, compile_options());
    for (const char* run : {"a big dog", "an big dog", "big dog , cat", "big 7up", "7up cat"}) {
        const auto c = codes(run);
        counter.Expand_Segment(c.data(), nullptr, static_cast<std::int32_t>(c.size()));
    }
    Lines stored;
    counter.Group().For_Each_Phrase([&](const Phrase_descriptor& p) {
        std::string text;
        for (const Word_Code* c = p.codes; *c; ++c)
            text += (text.empty() ? "" : " ") + Code_Word_Text(*c, *table);
        stored.push_back(text + "=" + std::to_string(p.count));
    });
    std::sort(stored.begin(), stored.end());
    // "a big" and "an big" are refused (a first word of 1, or of 2 in a pair); "dog ," has no second initial and
    // "7up cat" no first letter, so neither has a bucket; "big 7up" goes to the digit bucket of b.
    EXPECT_EQ(stored, (Lines{"an big dog=1", "big 7up=1", "big dog , cat=1", "big dog=3", "dog , cat=1"}));
}

TEST_F(PhrasePassTest, HandWorkedGroupParentsScoresCreditAndSelection)
{
    words({"the", "high", "hill", "hotel", "room", "keys", "house", "is", "on", "fire", "very", "big", "to", "him",
           "quickly"});
    compile_options().include_frequencies = true;
    Output_Groups groups;
    const std::vector<Phrase_descriptor*> group = {
        &phrase("the high", 10),          &phrase("the high hill", 8),     &phrase("the hotel", 20),
        &phrase("the hotel room", 12),    &phrase("the hotel room keys", 9), &phrase("the house", 30),
        &phrase("the house is", 25),      &phrase("the house is on", 15),  &phrase("the house is on fire", 14),
        &phrase("the house is very", 6),  &phrase("the house is very big", 6), &phrase("to him", 9),
        &phrase("to him quickly", 4)};
    const Lines lines = write_group(group, groups);

    // entry: parent, children, own count (count less its children's), score (own x (characters - 5), then the
    // long phrases' credit), selected.
    struct Expected {
        int parent, children;
        std::int64_t own, score;
        bool selected;
    } expected[] = {
        {0, 1, 2, 4, false},      //  1 the high
        {1, 0, 8, 48, true},      //  2 the high hill
        {0, 1, 8, 24, true},      //  3 the hotel
        {3, 1, 3, 21 + 99, false},//  4 the hotel room: credited by 5, then unselected for it
        {4, 0, 9, 99, true},      //  5 the hotel room keys
        {0, 1, 5, 15, true},      //  6 the house
        {6, 2, 4, 20 + 7 + 154, true}, // 7 the house is: credited by 8 and, past 8, by 9
        {7, 1, 1, 7 + 154, true}, //  8 the house is on: credited by 9
        {8, 0, 14, 154, false},   //  9 the house is on fire (5 words: never selected)
        {7, 1, 0, 72, true},      // 10 the house is very: credited by 11
        {10, 0, 6, 72, false},    // 11 the house is very big
        {0, 1, 5, 0, false},      // 12 to him (5 characters)
        {12, 0, 4, 28, true},     // 13 to him quickly
    };
    const auto& entries = groups.Last_Group();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(entries[i].parent, expected[i].parent);
        EXPECT_EQ(entries[i].children, expected[i].children);
        EXPECT_EQ(entries[i].own_count, expected[i].own);
        EXPECT_EQ(entries[i].score, expected[i].score);
        EXPECT_EQ(entries[i].selected, expected[i].selected);
    }
    EXPECT_EQ(lines, (Lines{"{   8    48} thh\tthe high hill",
                            "{   8    24} th\tthe hotel",
                            "{   9    99} thrk\tthe hotel room keys",
                            "{   5    15} th\tthe house",
                            "{   4   181} thi\tthe house is",
                            "{   1   161} thio\tthe house is on",
                            "{   0    72} thiv\tthe house is very",
                            "{   4    28} thq\tto him quickly",
                            "",
                            "{  14   154} thiof\tthe house is on fire",
                            "{   6    72} thivb\tthe house is very big",
                            ""}));
}

TEST_F(PhrasePassTest, FewerThanSixScoredEntriesAreWrittenInOrderWithoutSelection)
{
    words({"go", "got", "grand", "green", "ready", "red", "right", "rooms", "round", "river"});
    Output_Groups groups;
    const Lines lines = write_group({&phrase("go red", 5), &phrase("go right", 1), &phrase("go round", 3),
                                     &phrase("got ready", 2), &phrase("grand river", 1), &phrase("green rooms", 1)},
                                    groups);
    EXPECT_EQ(lines, (Lines{"gr\tgo right", "gr\tgo round", "gr\tgot ready", "gr\tgrand river", "gr\tgreen rooms", ""}));
    for (const Output_Entry& e : groups.Last_Group())
        EXPECT_FALSE(e.selected);
    EXPECT_EQ(compile_counters().groups_written, 1);
}

TEST_F(PhrasePassTest, AGroupHoldsAtMost200Phrases)
{
    Lines list = {"alpha", "bravo", "charlie"};
    for (int i = 0; i < 300; ++i)
        list.push_back("d" + std::to_string(1000 + i));
    words(list);
    std::vector<Phrase_descriptor*> group;
    for (int i = 0; i < 300; ++i)
        group.push_back(&phrase("alpha bravo charlie d" + std::to_string(1000 + i), 1));
    Output_Groups groups;
    const Lines lines = write_group(group, groups);
    EXPECT_EQ(groups.Last_Group().size(), 200u);
    // The first eight selected, then the other 192 long ones; the last 100 never joined the group.
    ASSERT_EQ(lines.size(), 202u);
    EXPECT_EQ(lines[0], "abcd\talpha bravo charlie d1000");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[200], "abcd\talpha bravo charlie d1199");
    EXPECT_EQ(compile_counters().phrases_written, 200);
}

TEST_F(PhrasePassTest, HugeCountsKeepTheirScore)
{
    // Two billion times 20 characters over 5 is far past 32 bits; the score stays positive and shows as 999999.
    words({"alphabetical", "bravissimo"});
    compile_options().include_frequencies = true;
    Output_Groups groups;
    const Lines lines = write_group({&phrase("alphabetical bravissimo", 2000000000)}, groups);
    EXPECT_EQ(groups.Last_Group().at(0).score, 2000000000LL * 17);
    EXPECT_EQ(lines, (Lines{"{2000000000 999999} ab\talphabetical bravissimo", ""}));
}

TEST_F(PhrasePassTest, PhraseLineFieldsWidenWithTheCountAndTheScoreStopsAt999999)
{
    words({"alpha", "bravo", "yes", ",", "indeed", "state", "-", "of", "art"});
    compile_options().include_frequencies = true;
    Output_Groups groups;
    groups.Start(nullptr, *table, compile_options());
    const Phrase_descriptor& ab = phrase("alpha bravo", 1);
    struct Case {
        std::int64_t own, score;
        const char* line;
    } cases[] = {
        {9999, 5, "{9999     5} ab\talpha bravo"},
        {10000, 5, "{ 10000     5} ab\talpha bravo"},
        {99999, 1234567, "{ 99999999999} ab\talpha bravo"},
        {100000, 1234567, "{100000 999999} ab\talpha bravo"},
        {100000, 42, "{100000     42} ab\talpha bravo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(groups.Phrase_Line(ab, c.own, c.score), c.line);

    compile_options().include_frequencies = false;
    compile_options().hyphens_separate = true;
    groups.Start(nullptr, *table, compile_options());
    EXPECT_EQ(groups.Phrase_Line(phrase("yes , indeed", 1), 1, 1), "yi\tyes, indeed");
    EXPECT_EQ(groups.Phrase_Line(phrase("state - of - art", 1), 1, 1), "soa\tstate-of-art");

    std::string seventy;
    for (int i = 0; i < 70; ++i)
        seventy += " alpha";
    EXPECT_EQ(groups.Phrase_Line(phrase(seventy, 1), 1, 1).substr(0, 64), std::string(63, 'a') + "\t");
}
