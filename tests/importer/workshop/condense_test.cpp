/*
 * Tests Condense_Glossary, which rewrites a glossary file in place, and the phrase list of
 * Conservative_Glossary. Each call gets two flags derived from a mode 0-2 as (mode != 2, mode ==
 * 1). The output is compared byte for byte against fixture files or literal strings. The message
 * boxes it raises are read back through boxes() and matched to the expected lines. A failed
 * condense must leave the file untouched, and a missing file must not be created.
 */
#include "importer/kernel/import_state.h"
#include "importer/workshop/condense.h"
#include "importer/workshop/conservative_glossary.h"
#include "importer/workshop/workshop_fixture.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class CondenseTest : public WorkshopTest {};

TEST_F(CondenseTest, TheThreeModes)
{
    struct Case {
        int mode;
        const char* expected;
    };
    // The flag pairs are: mode 0 gives (true, false), mode 1 gives (true, true), mode 2 gives
    // (false, false).
    for (const Case& c : {Case{0, "condense_mode0.glo"}, Case{1, "condense_mode1.glo"},
                          Case{2, "condense_mode2.glo"}}) {
        const std::string file = copy_of("condense.glo", "Cardio.glo");
        // Each mode runs once with Phrases_By_Short off and once with it on. Both runs must give
        // the same file, and the setting must come back unchanged.
        for (const bool before : {false, true}) {
            state().Phrases_By_Short = before;
            // Condensing overwrites the file, so the source bytes are written again before every
            // pass.
            dir.write("Cardio.glo", data("condense.glo"));
            ASSERT_TRUE(Condense_Glossary(file, c.mode != 2, c.mode == 1)) << c.expected;
            EXPECT_EQ(read_file(file), data(c.expected)) << c.expected;
            EXPECT_EQ(state().Phrases_By_Short, before);
        }
    }
    // Checked once, after all six runs, so none of them may raise a box.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CondenseTest, UnreadableFilesAreLeftAsTheyWere)
{
    struct Case {
        const char* bytes;
        std::vector<std::string> boxes;  // "%" stands for the file's path
    };
    const std::string not_a_glossary = "Attempt to open Glossary fails|% is not a glossary file or is empty.";
    // Five kinds of bad input: an empty file, text after [end], phrases with no [end], words with
    // no title, and a title alone. Only the last three add a "Condensing Glossary" box before the
    // generic one.
    const Case cases[] = {
        {"", {not_a_glossary}},
        {"[Glossary Cardio  40  6]\r\n[Words]\r\na\tapple\r\n[end]\r\nsome text\r\n", {not_a_glossary}},
        {"[Glossary Cardio  40  6]\r\n[Phrases]\r\npt\tpatient\r\n",
         {"Condensing Glossary %|Error in Phrase Section", not_a_glossary}},
        {"[Words]\r\na\tapple\r\n", {"Condensing Glossary %|Error in Word Section", not_a_glossary}},
        {"[Glossary Cardio  40  6]", {"Condensing Glossary %|Error after Glossary Title", not_a_glossary}},
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        const std::string file = dir.write("bad.glo", c.bytes);
        for (const int mode : {0, 1, 2}) {
            // Reset per mode, so each run's boxes are compared alone rather than piled up over
            // three runs.
            plat::scripted_message_boxes().reset();
            EXPECT_FALSE(Condense_Glossary(file, mode != 2, mode == 1)) << c.bytes;
            EXPECT_EQ(read_file(file), c.bytes);
            std::vector<std::string> expected;
            for (std::string box : c.boxes)
                expected.push_back(box.replace(box.find('%'), 1, file));
            EXPECT_EQ(boxes(), expected) << c.bytes;
        }
    }

    plat::scripted_message_boxes().reset();
    const std::string missing = dir.file("gone.glo");
    EXPECT_FALSE(Condense_Glossary(missing, true, false));
    // A missing file gives false and is not created by the attempt.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + missing});
}

TEST_F(CondenseTest, TitlesAndPrefixes)
{
    struct Case {
        const char* title;
        const char* section_line;
        const char* word_line;
    };
    // The expected title line reprints its numbers in fixed widths. A bare "[Glossary]" or
    // "[GLOSSARY Cardio]" gets 0 and 7, and the number too large for the fourth title is read as 0
    // while its 3 is kept. Only the first case's word comes out with weight 40; the others get 5.
    const Case cases[] = {
        {"[Glossary Cardio  40  6]", "[Glossary Cardio  40   6]", "{    40} a\tapple"},
        {"[GLOSSARY Cardio]", "[Glossary Cardio   0   7]", "{     5} a\tapple"},
        {"[Glossary]", "[Glossary    0   7]", "{     5} a\tapple"},  // no space: no name, no numbers
        {"[Glossary Big 99999999999 3]", "[Glossary Big   0   3]", "{     5} a\tapple"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.write("t.glo", std::string(c.title) + "\r\n[Words]\r\na\tapple\r\n[end]\r\n");
        ASSERT_TRUE(Condense_Glossary(file, true, false)) << c.title;
        const std::string out = read_file(file);
        // Only the first line of the output is the title; the word line is searched for anywhere,
        // framed by CRLF on both sides.
        EXPECT_EQ(out.substr(0, out.find("\r\n")), c.section_line) << c.title;
        EXPECT_NE(out.find(std::string("\r\n") + c.word_line + "\r\n"), std::string::npos) << c.title;
    }

    // A phrase prefix with one number still ends at its brace; includes are kept.
    const std::string file = dir.write("p.glo", "[include Other.glo]\r\n[Phrases]\r\n{12} pt\tpatient\r\n"
                                                "{2147483647 1} pt\tpatient\r\n[end]\r\n");
    ASSERT_TRUE(Condense_Glossary(file, true, true));
    // With no title in the input, the output starts with blank lines. The two pt/patient lines
    // become one entry, and the include line is written after [end].
    EXPECT_EQ(read_file(file), "\r\n\r\n[Words]\r\n\r\n\r\n[Phrases]\r\n{2147483647    25} pt\tpatient\r\n\r\n[end]\r\n\r\n"
                               "\r\n[include Other.glo]\r\n\r\n");
}

TEST_F(CondenseTest, AnEntryTooLongForTheMainProgramIsLeftOutAndTheRestKept)
{
    // The 16001-character expansion makes that one entry too long, and it is dropped without any
    // box while the pt line after it survives.
    const std::string file = dir.write("long.glo", "[Glossary Long  5  6]\r\n[Phrases]\r\nlo\t" +
                                                       std::string(16001, 'x') + "\r\npt\tpatient\r\n[end]\r\n");
    ASSERT_TRUE(Condense_Glossary(file, true, true));
    const std::string out = read_file(file);
    EXPECT_EQ(out.find("xxxx"), std::string::npos);
    EXPECT_NE(out.find("pt\tpatient\r\n"), std::string::npos);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CondenseTest, AMissingWeightIsWorkedOutIn64Bits)
{
    const std::string file = dir.write("big.glo", "[Phrases]\r\n{2000000000} xx\tabcdefghijklmnop\r\n[end]\r\n");
    ASSERT_TRUE(Condense_Glossary(file, true, true));
    // The weight computed from a count of 2000000000 does not fit in 32 bits, and the expected
    // result is 999999.
    EXPECT_NE(read_file(file).find("\r\n{2000000000 999999} xx\tabcdefghijklmnop\r\n"), std::string::npos);
}

TEST(ConservativePhrasesList, ARepeatedPhraseMergesIntoItsFirstOccurrence)
{
    Conservative_Glossary glossary;
    // The path is only handed to Init; this test never reads or writes it.
    glossary.Init("/tmp/unused.glo");
    ASSERT_TRUE(glossary.AddPhrase(1, 3, "second", "sc"));
    ASSERT_TRUE(glossary.AddPhrase(2, 4, "first", "fi"));
    // The repeat of "second" folds into slot 0. Its count becomes 3 + 5 = 8 and its weight 1 + 3 =
    // 4, and it stays ahead of "first".
    ASSERT_TRUE(glossary.AddPhrase(3, 5, "second", "sc"));
    const auto& list = dynamic_cast<const Conservative_Phrases_List&>(glossary.Phrases());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0].expansion, "second");
    EXPECT_EQ(list[0].count, 8);
    EXPECT_EQ(list[0].weight, 4);
    EXPECT_EQ(list[1].expansion, "first");
    EXPECT_EQ(list.Limit(), 10000);
    EXPECT_EQ(list.Delta(), 5000);

    TPhrase_Line key;
    key.short_form = "fi";
    key.expansion = "first";
    std::int32_t position = -1;
    // The key carries both short form and expansion. A match reports its slot (1 here), and
    // changing only the expansion makes the search miss.
    EXPECT_TRUE(list.Search(key, position));
    EXPECT_EQ(position, 1);
    key.expansion = "other";
    EXPECT_FALSE(list.Search(key, position));
}

}  // namespace
}  // namespace qxtest
