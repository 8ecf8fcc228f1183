// Flash Forward (and QuickScript) and PRD+ files written by the tests from their layouts.
#include "importer/converters/flash_forward_converter.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/foreign_formats.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"

#include <filesystem>
#include <random>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;
using formats::FlashForward;
using formats::PRD;

using Converter = ConversionResult (*)(const std::string&, const std::string&);

class FlashForwardConverterTest : public ImporterTest {
protected:
    ConversionResult convert(Converter converter, const std::string& bytes, bool keep)
    {
        state().Keep_Abbreviations = keep;
        return converter(dir.write("source.ff1", bytes), target());
    }
    std::string source() const { return dir.file("source.ff1"); }
    std::string target() const { return dir.file("Target.glo"); }
    std::string done() const
    {
        return "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" +
               target();
    }
};

TEST_F(FlashForwardConverterTest, RecordsAndTheirCodes)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool keep;
        std::set<Entry> words, phrases;
        // Bytes that hold no record are damaged places, named; a file with more of them than records is refused.
        std::vector<std::string> damaged = {};
        ConversionStatus status = ConversionStatus::Written;
    };
    const Case cases[] = {
        {"codes", FlashForward()
                      .add("sa", "select\x1F\x01" "all")
                      .add("ln", "one\r\ntwo")
                      .add("ff", "skip\xFF\x07" "ped")
                      .add("lr", "a long run, then a code\x1F\x01 and a long run, then a break\r\nand a pair\xFF\x07.")
                      .bytes,
         true, {},
         {{"sa", "{Command}select{Ctrl a}all"},
          {"ln", "one\xB6two"},
          {"ff", "skipped"},
          {"lr", "{Command}a long run, then a code{Ctrl a} and a long run, then a break\xB6" "and a pair."}}},
        {"0x1F 0x02 is Ctrl b", FlashForward().add("cb", "\x1F\x02").bytes, true, {}, {{"cb", "{Command}{Ctrl b}"}}},
        // A lone LF is dropped, and so is a pair's first byte that ends the expansion.
        {"ends", FlashForward().add("lf", "one\ntwo").add("tr", "trail\x1F").add("tf", "trail\xFF").bytes, true, {},
         {{"lf", "onetwo"}, {"tr", "trail"}, {"tf", "trail"}}},
        // Characters outside the short-form set are dropped, and the next record is still found.
        {"short forms filtered", FlashForward().add("A.b!", "alpha beta").add("cd", "charlie delta").bytes, true, {},
         {{"ab", "alpha beta"}, {"cd", "charlie delta"}}},
        {"new short forms", FlashForward().add("pw", "patient was seen").add("b", "bilateral").bytes, false,
         {{"b", "bilateral"}}, {{"pws", "patient was seen"}}},
        // Bytes between records that break the header pattern are passed over, and named as damaged.
        {"junk between records", FlashForward().add("ab", "alpha beta").bytes + std::string("\x03\x00\x05junk", 7) +
                                     FlashForward::header(13, 2) + "charlie deltacd",
         true, {}, {{"ab", "alpha beta"}, {"cd", "charlie delta"}}, {"byte 533"},
         ConversionStatus::Written_With_Losses},
        // A record whose texts hold a NUL byte is damaged and left out; a NUL after a pair's first byte is no text.
        {"NUL in a text", FlashForward().add("ab", std::string("alpha\0beta", 10)).add("cd", std::string("x\x1F\0y", 4))
                              .add("ef", "echo foxtrot").bytes,
         true, {}, {{"cd", "{Command}x{Ctrl `}y"}, {"ef", "echo foxtrot"}}, {"byte 512"},
         ConversionStatus::Written_With_Losses},
        // Its header has no mark: a header without records is no file of this format.
        {"only its header", FlashForward().bytes, true, {}, {}, {}, ConversionStatus::Not_Written},
        // The byte that breaks the pattern is not tested again as the start of a header: nothing but damage
        // after the header, which is no file of this format.
        {"no step back", FlashForward().bytes + "\x03" + FlashForward::header(10, 2) + "alpha betaab", true, {}, {},
         {"byte 512"}, ConversionStatus::Not_Written},
        {"an expansion length above 31,917 does not fit", FlashForward().bytes + FlashForward::header(31918, 2) + "ab",
         true, {}, {}, {"byte 512"}, ConversionStatus::Not_Written},
        {"no records", std::string(600, '\x20'), true, {}, {}, {"byte 512"}, ConversionStatus::Not_Written},
        {"shorter than its header", "tiny", true, {}, {}, {}, ConversionStatus::Not_Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        fs::remove(target());
        const ConversionResult result = convert(&Convert_Flash_Forward_File, c.bytes, c.keep);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.damaged, c.damaged);
        if (c.status == ConversionStatus::Not_Written) {
            EXPECT_EQ(result.reason, NotWrittenReason::Bad_Header);
            EXPECT_FALSE(fs::exists(target()));
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes()[0].starts_with("Converting Flash Forward File: " + source() +
                                               "|Incorrect file format. Conversion failed."))
                << boxes()[0];
            continue;
        }
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
        const std::string note = c.damaged.empty() ? "" : "\r\n\r\nThe source is damaged at: " + c.damaged[0];
        EXPECT_EQ(boxes(), std::vector<std::string>{done() + note});
    }
}

TEST_F(FlashForwardConverterTest, RecordCutShortOrTooLongIsALoss)
{
    const std::string cut = FlashForward().add("ab", "alpha beta").add("cd", "charlie delta").bytes;
    ConversionResult result = convert(&Convert_Flash_Forward_File, cut.substr(0, cut.size() - 5), true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ab", "alpha beta"}}));
    // The end inside a short form.
    result = convert(&Convert_Flash_Forward_File, cut.substr(0, cut.size() - 1), true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ab", "alpha beta"}}));

    // 15,000 key codes make 120,000 characters: the entry is left out and named, however far it would grow.
    std::string keys;
    for (int i = 0; i < 15000; ++i)
        keys += "\x1F\x03";
    result = convert(&Convert_Flash_Forward_File, FlashForward().add("ky", keys).add("ab", "alpha beta").bytes, true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(result.left_out, 1u);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ab", "alpha beta"}}));
}

TEST_F(FlashForwardConverterTest, PrdEntries)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool keep;
        std::set<Entry> words, phrases;
    };
    const Case cases[] = {
        // OEM text: 0x82 is é; 0xFF (a no-break space) is a line break; trailing spaces go.
        {"text", PRD().add("cafe", "caf\x82 au lait   ").add("ln", "one\xFFtwo")
                     // Plain ASCII for eight bytes and more before the OEM ones, and after them.
                     .add("lg", "a longer text, then caf\x82 and na\x8Bve, then plain again\xFF" "end")
                     .end().add("xx", "after the end").bytes,
         true, {},
         {{"cafe", "caf\xE9 au lait"},
          {"ln", "one\xB6two"},
          {"lg", "a longer text, then caf\xE9 and na\xEFve, then plain again\xB6" "end"}}},
        {"codes skipped", PRD().add("{x", "skipped").add("%y", "skipped").add("ab", "%skipped").add("cd", "{skipped")
                              .add("ok", "kept here").bytes,
         true, {}, {{"ok", "kept here"}}},
        // The short form as kept: trailing spaces go, a control character after the first ends it, a first one
        // is "0", then it is folded and filtered.
        {"short forms", PRD().add("AB  ", "alpha beta").add("cd\x05xyz", "charlie delta").add("\x07" "ef", "echo foxtrot")
                            .add("gh\x88ij", "golf hotel").bytes,
         true, {}, {{"ab", "alpha beta"}, {"cd", "charlie delta"}, {"0ef", "echo foxtrot"}, {"gh", "golf hotel"}}},
        {"new short forms", PRD().add("zz", "patient was seen").add("y", "bilateral").bytes, false,
         {{"b", "bilateral"}}, {{"pws", "patient was seen"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(&Convert_PRD_File, c.bytes, c.keep);
        EXPECT_EQ(result.status, ConversionStatus::Written);
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
        EXPECT_EQ(boxes(), std::vector<std::string>{done()});
    }
}

// Kept short forms are written as the glossary builder writes the same phrases condensed: repeats merged, groups
// by short-form length, a one-character short form's group empty, the widths of large counts, the tags of an
// expansion that begins with a blank, an expansion too long left out.
TEST_F(FlashForwardConverterTest, PrdKeptShortFormsAreWrittenAsTheBuilderWritesThem)
{
    const std::string heavy(120, 'h');
    std::vector<std::pair<std::string, std::string>> entries = {
        {"bb", "second"},        {"ab", "zulu"},          {"abc", "alpha beta"}, {"ab", "alpha"},
        {"ab", "zulu"},          {"a", "one character"},  {"abcdefghij", "ten"}, {"abcdefghia", "ten too"},
        {"abcdefghij", "ten"},   {"sp", "  two blanks"},  {"lg", std::string(16001, 'l')},
        {"b-", "hyphen"},        {"ws", "a b c d e f g"},
    };
    // 2,000 of the same: a count of 10,000 takes six columns, and a weight over 999,999 is written as that.
    for (int i = 0; i < 2000; ++i)
        entries.push_back({"hv", heavy});
    PRD prd;
    for (const auto& [short_form, expansion] : entries)
        prd.add(short_form, expansion);
    const ConversionResult result = convert(&Convert_PRD_File, prd.end().bytes, true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(result.left_out, 1u);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].ends_with("Short forms: lg")) << boxes()[0];
    EXPECT_EQ(state().written_entries, 11u);

    state().Phrases_By_Short = true;
    TGlossary builder;
    builder.Init(dir.file("Builder.glo"));
    Add_Title_Section(&builder, source());
    for (const auto& [short_form, expansion] : entries)
        builder.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
    ASSERT_TRUE(builder.SaveCondensed());
    const std::string written = read_file(target());
    EXPECT_EQ(written, read_file(dir.file("Builder.glo")));
    EXPECT_NE(written.find("\r\n{ 10000 999999} hv\t" + heavy + "\r\n"), std::string::npos);
    EXPECT_NE(written.find("[Phrases]\r\n\r\n\r\n{   5    25} ab\talpha\r\n"), std::string::npos);
}

// Many short forms that share their first bytes and lengths, many repeats: the same bytes as the builder's.
TEST_F(FlashForwardConverterTest, PrdKeptShortFormsOfManyAlikeAreWrittenAsTheBuilderWritesThem)
{
    std::mt19937 random(57);
    auto pick = [&random](std::string_view from, std::size_t most) {
        std::string text(1 + random() % most, ' ');
        for (char& c : text)
            c = from[random() % from.size()];
        return text;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 3000; ++i) {
        // Short forms of 1 to 12 characters, mostly "a" and "b": long runs of the same first seven bytes.
        std::string short_form = pick("aab", 12);
        // Expansions of few letters, some beginning with a blank or a chevron.
        entries.push_back({std::move(short_form), pick("xy <", 4)});
    }
    PRD prd;
    for (const auto& [short_form, expansion] : entries)
        prd.add(short_form, expansion);
    ASSERT_TRUE(convert(&Convert_PRD_File, prd.end().bytes, true).written());

    state().Phrases_By_Short = true;
    TGlossary builder;
    builder.Init(dir.file("Builder.glo"));
    Add_Title_Section(&builder, source());
    for (auto& [short_form, expansion] : entries) {
        // As the conversion makes them: without trailing blanks.
        expansion.erase(expansion.find_last_not_of(' ') + 1);
        builder.AddPhrase(kKitWeight, kKitCount, expansion, short_form);
    }
    ASSERT_TRUE(builder.SaveCondensed());
    EXPECT_EQ(read_file(target()), read_file(dir.file("Builder.glo")));
}

TEST_F(FlashForwardConverterTest, PrdFailuresWriteNothing)
{
    const std::string good = PRD().add("ab", "alpha beta").bytes;
    struct Case {
        const char* name;
        std::string bytes;
        std::string box;
        NotWrittenReason reason;
    };
    const Case cases[] = {
        {"short header", "PSI", "Improper file format", NotWrittenReason::Bad_Header},
        {"other header", "PSX\x01\x02\x03", "Not a PRD file.", NotWrittenReason::Bad_Header},
        {"cut inside an entry", good.substr(0, good.size() - 2), "Improper file format", NotWrittenReason::Read_Error},
        {"cut inside a length", good + "\x02" "cd\x05", "Improper file format", NotWrittenReason::Read_Error},
        {"an expansion too long for a block", PRD().add("ab", "alpha beta").add("lg", std::string(32001, 'l')).bytes,
         "Improper file format", NotWrittenReason::Read_Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(&Convert_PRD_File, c.bytes, true);
        EXPECT_FALSE(result.written());
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_FALSE(fs::exists(target()));
        EXPECT_EQ(boxes(), std::vector<std::string>{source() + "|" + c.box});
    }

    plat::scripted_message_boxes().reset();
    const std::string missing = dir.file("missing.pp2");
    EXPECT_EQ(Convert_PRD_File(missing, target()).reason, NotWrittenReason::Source_Unreadable);
    EXPECT_EQ(boxes(), std::vector<std::string>{missing + "|Error opening file: there is no such file"});
}

}  // namespace
}  // namespace qxtest
