// AutoCorrect lists and QuickCorrect files, written by the tests from their layouts: what the main program
// loads from the glossary each converts to, and where each reading ends.
#include "importer/converters/autocorrect_list.h"
#include "importer/converters/correction_converters.h"
#include "importer/foreign_formats.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;
using formats::Acl16;
using formats::Acl8;
using formats::QuickCorrect;

using Converter = ConversionResult (*)(const std::string&, const std::string&);

// Every call uses the same source, list.acl, and the same target, Target.glo, so each check reads
// what the latest conversion wrote.
class CorrectionConvertersTest : public ImporterTest {
protected:
    ConversionResult convert(Converter converter, const std::string& bytes, bool keep = true,
                             bool ignore_spelling = false)
    {
        // Both flags are set on every call, keeping entries and not ignoring spelling by default,
        // so no case inherits the previous case's options.
        state().Keep_Abbreviations = keep;
        state().Ignore_Spelling_Entries = ignore_spelling;
        // The converter takes the source path and the target path and returns a ConversionResult
        // whose status, reason and damaged list the tests inspect.
        return converter(dir.write("list.acl", bytes), target());
    }
    std::string target() const { return dir.file("Target.glo"); }
};

TEST_F(CorrectionConvertersTest, SpellingTestSkipsWhatLooksLikeACorrection)
{
    struct Case {
        std::size_t short_length, expansion_length;
        bool passes;
    };
    // Below 7 characters the expansion must be at least two characters longer: 3/5 passes and 3/4
    // fails, which rules out teh/the.
    const Case cases[] = {
        {3, 3, false},   // teh, the
        {4, 16, true},   // asap, as soon as possible
        {3, 5, true},    // the shortest expansion that passes a short form under 7
        {3, 4, false},
        {7, 11, true},   // from 7 characters on, four more are needed
        {7, 10, false},
        {8, 11, false},
        {8, 12, true},
    };
    for (const Case& c : cases) {
        state().Ignore_Spelling_Entries = true;
        EXPECT_EQ(Passes_Spelling_Test(c.short_length, c.expansion_length), c.passes)
            << c.short_length << "/" << c.expansion_length;
        // With the flag off every pair passes, whatever the lengths, so the test filters only when
        // it is asked to.
        state().Ignore_Spelling_Entries = false;
        EXPECT_TRUE(Passes_Spelling_Test(c.short_length, c.expansion_length));
    }
}

TEST_F(CorrectionConvertersTest, ListsGiveTheirOwnShortFormsAsPhrases)
{
    struct Case {
        const char* name;
        Converter convert;
        std::string bytes;
        bool keep;
        bool ignore_spelling;
        std::set<Entry> phrases;
        std::string left_out = "";  // the completion message's note on records left out
    };
    // In the QuickCorrect list, zz and lf are the two records whose expansions are emptied.
    const std::string emptied = " were left out:\r\n2 records: the expansion is empty";
    // Traced: ASAP! comes back as asap, and x is left out for its one character. The CR LF in ln
    // becomes 0xB6. teh and abcdefgh (8/11) fail the spelling test, so they are dropped only in
    // the second case.
    const std::string eight = Acl8()
                                  .add("teh", "the")
                                  .add("ASAP!", "as soon as possible")
                                  .add("dx", "diagnosis")
                                  .add("abcdefgh", "abcdefghijk")
                                  .add("x", "one-character short form")
                                  .add("ln", "line\r\nbreak")
                                  .bytes;
    // The strings that do not form an entry are passed over. The 0x19 byte in dont's value comes
    // out as an apostrophe, and Pt is lowered to pt.
    const std::string sixteen = Acl16()
                                    .string("passed over")
                                    .add("dont", std::string("don") + '\x19' + "t")
                                    .string("")
                                    .string("Skipped: opens with a letter")
                                    .add("Pt", "patient", '\x1F')
                                    .bytes;
    // Each Chars pair is a code and its character set. In the short form, the set-1 code 40 comes
    // out as a plain e, giving cae. In the expansion it stays the byte \xC9.
    const std::string quick = QuickCorrect()
                                  .add("teh", "the")
                                  .add("asap", "as soon as possible")
                                  .add(QuickCorrect::Chars{{'c', 0}, {'a', 0}, {40, 1}}, QuickCorrect::Chars{{40, 1}, {'t', 0}, {'a', 0}, {74, 1}, {79, 1}})
                                  .add(QuickCorrect::text("zz"), QuickCorrect::Chars{{'n', 0}, {95, 1}, {'o', 0}})
                                  .add("lf", "a\nb")
                                  .bytes;
    const Case cases[] = {
        {"8-bit, every entry", &Convert_AutoCorrect_File, eight, true, false,
         {{"teh", "the"}, {"asap", "as soon as possible"}, {"dx", "diagnosis"}, {"abcdefgh", "abcdefghijk"},
          {"ln", "line\xB6" "break"}},
         "\r\n\r\n5 entries were written, 1 record was left out:\r\n1 record: the short form is one character long"},
        // The flag only chooses how the phrases are written: the short forms are the list's either way.
        {"8-bit, spelling corrections skipped", &Convert_AutoCorrect_File, eight, false, true,
         {{"asap", "as soon as possible"}, {"dx", "diagnosis"}, {"ln", "line\xB6" "break"}},
         "\r\n\r\n3 entries were written, 1 record was left out:\r\n1 record: the short form is one character long"},
        {"16-bit: low bytes, apostrophes, strings passed over", &Convert_AutoCorrect_File, sixteen, true, false,
         {{"dont", "don't"}, {"pt", "patient"}}},
        // Set 1: code 40 is É, 74 is Y and 79 is d; code 95 is 0, which empties its expansion. A character
        // below 20 (the LF) empties it too.
        {"QuickCorrect", &Convert_QuickCorrect_File, quick, true, false,
         {{"teh", "the"}, {"asap", "as soon as possible"}, {"cae", "\xC9taYd"}},
         "\r\n\r\n3 entries were written, 2 records" + emptied},
        {"QuickCorrect, spelling corrections skipped", &Convert_QuickCorrect_File, quick, false, true,
         {{"asap", "as soon as possible"}, {"cae", "\xC9taYd"}},
         "\r\n\r\n2 entries were written, 2 records" + emptied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        // The case's options go through the shared state, the same as in a real run.
        const ConversionResult result = convert(c.convert, c.bytes, c.keep, c.ignore_spelling);
        // An entry too short for the rules is a loss; a spelling correction left out on request is not.
        EXPECT_EQ(result.status, c.left_out.empty() ? ConversionStatus::Written : ConversionStatus::Written_With_Losses);
        // Load_In_Core reads the written target back as the main program would, so each case
        // checks what is loaded, not the file's text.
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        // Every entry is written as a phrase, none as a word, even the two-letter ones.
        EXPECT_EQ(loaded.words, std::set<Entry>());
        EXPECT_EQ(loaded.phrases, c.phrases);
        // When left_out is empty, as in the 16-bit case, the completion message ends right after
        // the target's path.
        EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|Conversion of the glossary is completed.\r\nThe "
                                                    "converted glossary is the file:\r\n\r\n" + target() +
                                                    c.left_out});
    }
}

// Each CR LF, lone CR and lone LF in a value becomes one pilcrow wherever it stands in the value.
TEST_F(CorrectionConvertersTest, LineBreaksAnywhereInAValueBecomePilcrows)
{
    // The breaks fall after 1, 7, 8, 15 and 16 characters, at a value's end and twice in a row,
    // and ag has none. In af, CR LF CR LF gives two pilcrows, not four.
    const std::string list = Acl8()
                                 .add("aa", "a\r\nb")
                                 .add("ab", "1234567\r\nx")
                                 .add("ac", "12345678\rx")
                                 .add("ad", "123456789012345\nx")
                                 .add("ae", "1234567890123456\r\n")
                                 .add("af", "x\r\n\r\nab")
                                 .add("ag", "no break at all, longer than sixteen")
                                 .bytes;
    // convert's defaults keep every entry, so all seven come back.
    ASSERT_TRUE(convert(&Convert_AutoCorrect_File, list).written());
    const LoadedGlossary loaded = Load_In_Core(target());
    EXPECT_TRUE(loaded.whole);
    EXPECT_EQ(loaded.phrases, (std::set<Entry>{{"aa", "a\xB6" "b"},
                                               {"ab", "1234567\xB6" "x"},
                                               {"ac", "12345678\xB6" "x"},
                                               {"ad", "123456789012345\xB6" "x"},
                                               {"ae", "1234567890123456\xB6"},
                                               {"af", "x\xB6\xB6" "ab"},
                                               {"ag", "no break at all, longer than sixteen"}}));
}

// A list that breaks its rules ends there, as its input would: the entries before it are the whole conversion.
TEST_F(CorrectionConvertersTest, AutoCorrectListEndsWhereItBreaksItsRules)
{
    struct Case {
        const char* name;
        std::string bytes;
        AutoCorrectEnd end;
        std::set<Entry> phrases;
    };
    // good holds one entry that each case copies and extends with Acl8(good), so every case starts
    // from the same list.
    const Acl8 good = Acl8().add("ab", "alpha beta");
    const Acl16 good16 = Acl16().add("ab", "alpha beta");
    // Traced limits: an 8-bit short form may be 32 bytes but not 33. In the hand-made 8-bit
    // records each text is a zero byte, a length byte and the bytes, so a nonzero first byte, a
    // zero-length expansion, or a length of 9 with only 4 bytes given ends the list. A 16-bit
    // expansion may be 1001 characters but not 1002. The byte strings pass their lengths because
    // they contain zero bytes.
    const Case cases[] = {
        {"8-bit short form of 33 bytes", Acl8(good).add(std::string(33, 'a'), "long").add("cd", "charlie delta").bytes,
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"8-bit short form of 32 bytes", Acl8(good).add(std::string(32, 'a'), "long").bytes,
         AutoCorrectEnd::End_Of_Input, {{"ab", "alpha beta"}, {std::string(32, 'a'), "long"}}},
        {"8-bit byte before a length not zero", good.bytes + std::string("\x01\x02" "cd\x00\x02" "cd", 8),
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"8-bit empty expansion", good.bytes + std::string("\x00\x02" "cd\x00\x00", 6),
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"8-bit cut inside an entry", good.bytes + std::string("\x00\x02" "cd\x00\x09" "char", 10),
         AutoCorrectEnd::Cut_Inside_Entry, {{"ab", "alpha beta"}}},
        {"16-bit empty name", good16.bytes + Acl16::chars("\x01") + formats::zeros(2),
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"16-bit name of 34 characters", Acl16(good16).add(std::string(34, 'n'), "long").bytes,
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"16-bit expansion of 1,002 characters", Acl16(good16).add("cd", std::string(1002, 'e')).bytes,
         AutoCorrectEnd::Rule_Broken, {{"ab", "alpha beta"}}},
        {"16-bit expansion of 1,001 characters", Acl16(good16).add("cd", std::string(1001, 'e')).bytes,
         AutoCorrectEnd::End_Of_Input, {{"ab", "alpha beta"}, {"cd", std::string(1001, 'e')}}},
        {"16-bit cut inside an entry", good16.bytes + Acl16::chars("\x01" "cd"), AutoCorrectEnd::Cut_Inside_Entry,
         {{"ab", "alpha beta"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader is first run to the end on its own, so End() reports why it stopped.
        AutoCorrectReader reader(c.bytes);
        AutoCorrectEntry entry;
        while (reader.Next(entry)) {
        }
        EXPECT_EQ(reader.End(), c.end);

        plat::scripted_message_boxes().reset();
        // The same bytes then go through the converter, which must write exactly the entries read
        // before the stop.
        const ConversionResult result = convert(&Convert_AutoCorrect_File, c.bytes);
        // A broken rule ends the reading at a damaged place, named: what follows it is lost.
        EXPECT_EQ(result.status, c.end == AutoCorrectEnd::End_Of_Input ? ConversionStatus::Written
                                                                        : ConversionStatus::Written_With_Losses);
        // Only a broken rule gives a damaged place; a cut inside an entry is a loss without one.
        EXPECT_EQ(result.damaged.size(), c.end == AutoCorrectEnd::Rule_Broken ? 1u : 0u);
        EXPECT_EQ(Load_In_Core(target()).phrases, c.phrases);
        // Exactly one message box in each case, whatever the end.
        EXPECT_EQ(boxes().size(), 1u);
    }
}

// Where the 16-bit strings begin: after the header's zero character, at the first character below 33.
TEST_F(CorrectionConvertersTest, SixteenBitListReaderGivesNamesAndValuesAsStored)
{
    // An Acl16 with no entries gives only its header; the strings are appended by hand.
    std::string bytes = Acl16().bytes;
    // A text after the header that opens with a character of 33 or more is not where the strings begin.
    bytes += Acl16::chars("Normal") + formats::zeros(2);
    // The 0x05 and 0x01 characters, both below 33, open the name and the value. The reader gives
    // the strings back without that character and unlowered: Teh and The.
    bytes += Acl16::chars("\x05" "Teh") + formats::zeros(2) + Acl16::chars("\x01" "The") + formats::zeros(2);
    AutoCorrectReader reader(bytes);
    EXPECT_EQ(reader.Layout(), AutoCorrectLayout::Sixteen_Bit);
    AutoCorrectEntry entry;
    ASSERT_TRUE(reader.Next(entry));
    EXPECT_EQ(entry.name, "Teh");
    EXPECT_EQ(entry.value, "The");
    // After the one entry the input is used up, and End() reports a clean end.
    EXPECT_FALSE(reader.Next(entry));
    EXPECT_EQ(reader.End(), AutoCorrectEnd::End_Of_Input);
}

TEST_F(CorrectionConvertersTest, QuickCorrectLengthRules)
{
    // Builds one raw entry: the bytes 0x01 0x00, then for each text a length byte, a byte that
    // should be zero, and the encoded characters.
    const auto entry = [](unsigned char short_length, unsigned char short_zero, const std::string& short_chars,
                          unsigned char expansion_length, unsigned char expansion_zero, const std::string& chars) {
        // The two-argument std::string keeps the zero byte in the string.
        return std::string("\x01\x00", 2) + static_cast<char>(short_length) + static_cast<char>(short_zero) +
               QuickCorrect::encode(QuickCorrect::text(short_chars)) + static_cast<char>(expansion_length) +
               static_cast<char>(expansion_zero) + QuickCorrect::encode(QuickCorrect::text(chars));
    };
    struct Case {
        const char* name;
        std::string entry;
        std::set<Entry> phrases;
    };
    const std::string ok = QuickCorrect().add("ok", "okay then").bytes;
    // Traced: 54 short-form characters are kept and 55 are not, and the odd length 9 reads the
    // same as 8. A nonzero byte after either length drops the entry.
    const Case cases[] = {
        {"plain", entry(8, 0, "ab", 8, 0, "abcd"), {{"ab", "abcd"}}},
        {"an odd length is halved", entry(9, 0, "ab", 9, 0, "abcd"), {{"ab", "abcd"}}},
        {"short form without its zero byte", entry(8, 7, "ab", 8, 0, "abcd"), {}},
        {"expansion without its zero byte", entry(8, 0, "ab", 8, 7, "abcd"), {}},
        {"short form of 54 characters", entry(112, 0, std::string(54, 's'), 4, 0, "xy"), {{std::string(54, 's'), "xy"}}},
        {"short form of 55 characters", entry(114, 0, std::string(55, 's'), 4, 0, "xy"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ok is expected in every case: a dropped hand-made entry does not take the entry after it
        // down too.
        std::set<Entry> expected = c.phrases;
        expected.insert({"ok", "okay then"});
        // The entry after it is still found by its byte 1.
        const ConversionResult result =
            convert(&Convert_QuickCorrect_File, QuickCorrect().bytes + c.entry + ok.substr(4));
        // written() holds even in the cases where the hand-made entry is dropped.
        EXPECT_TRUE(result.written());
        EXPECT_EQ(Load_In_Core(target()).phrases, expected);
    }
}

TEST_F(CorrectionConvertersTest, QuickCorrectEntryCutShortIsALoss)
{
    const std::string bytes = QuickCorrect().add("pt", "patient").add("ab", "alpha beta").bytes;
    // Dropping the last 3 bytes cuts the ab entry short; stopped_early is set, and the status
    // counts it as a loss.
    const ConversionResult result = convert(&Convert_QuickCorrect_File, bytes.substr(0, bytes.size() - 3));
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_TRUE(result.stopped_early);
}

TEST_F(CorrectionConvertersTest, WrongHeadersWriteNothing)
{
    struct Case {
        Converter convert;
        std::string bytes;
        std::string caption;
    };
    // Every header here is rejected, including an empty file, before any target is made. The
    // caption names the converter and the source path.
    const Case cases[] = {
        {&Convert_AutoCorrect_File, "\x03\x01\x95 no list", "Converting AutoCorrect File: "},
        {&Convert_AutoCorrect_File, "\x04\x02\x96", "Converting AutoCorrect File: "},
        {&Convert_AutoCorrect_File, "", "Converting AutoCorrect File: "},
        {&Convert_QuickCorrect_File, "WPC and more", "Converting QuickCorrect File: "},
        {&Convert_QuickCorrect_File, "xWP", "Converting QuickCorrect File: "},
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(c.convert, c.bytes);
        EXPECT_EQ(result.reason, NotWrittenReason::Bad_Header);
        EXPECT_FALSE(fs::exists(target()));
        EXPECT_EQ(boxes(), std::vector<std::string>{c.caption + dir.file("list.acl") +
                                                    "|Incorrect file format. Conversion failed."});
    }
}

}  // namespace
}  // namespace qxtest
