// The Abbreviate, SoftMed and DocQscribe converters on small hand-made files: what the main program loads from
// the glossary each writes, and what each says when a file is wrong.
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/converters/text_converters.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"
#include "platform/dialogs/cursor.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

const std::string kAbbreviateHeader = "Abbreviate Data File";

using Converter = ConversionResult (*)(const std::string&, const std::string&);

struct Case {
    const char* name;
    Converter convert;
    std::string bytes;
    bool keep;
    std::set<Entry> words;
    std::set<Entry> phrases;
    ConversionStatus status;
};

class TextConvertersTest : public ImporterTest {
protected:
    ConversionResult convert(Converter converter, const std::string& bytes, bool keep)
    {
        state().Keep_Abbreviations = keep;
        return converter(dir.write("source.txt", bytes), target());
    }
    std::string target() const { return dir.file("Target.glo"); }
};

// The entry rules of every converter (keep on / off), its codes, line breaks and ends.
TEST_F(TextConvertersTest, EachFormatGivesTheEntriesTheMainProgramLoads)
{
    const std::string pairs = kAbbreviateHeader + "\r\n\"ad\" \"as directed\"\r\n\"b\" \"bilateral\"\r\n" +
                              "\"xy\" \"patient was seen\"\r\n\"ao\" \"and/or\"\r\n";
    const std::string long_short(70, 'k');
    // 65 words joined by commas, its only blank past the 63 initials a short form holds.
    std::string late_blank;
    for (int i = 0; i < 64; ++i)
        late_blank += "a,";
    late_blank += "b c";
    const Case cases[] = {
        // Initials for phrases, the first letter for single words; text joined by other separators is dropped,
        // a record left out.
        {"abbreviate, new short forms", &Convert_Abbreviate_File, pairs, false, {{"b", "bilateral"}},
         {{"ad", "as directed"}, {"pws", "patient was seen"}}, ConversionStatus::Written_With_Losses},
        // The file's own short forms for every entry of two characters or more: "b" is left out.
        {"abbreviate, kept short forms", &Convert_Abbreviate_File, pairs, true, {},
         {{"ad", "as directed"}, {"xy", "patient was seen"}, {"ao", "and/or"}}, ConversionStatus::Written_With_Losses},
        {"abbreviate, CR LF is one line break", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"ln\" \"first\r\nsecond\"", true, {}, {{"ln", "first\xB6second"}},
         ConversionStatus::Written},
        // A line break the format's reading lets through is still the pilcrow: raw, it would cut the glossary line.
        {"abbreviate, a lone LF is a line break", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"lf\" \"first\nsecond\"", true, {}, {{"lf", "first\xB6second"}},
         ConversionStatus::Written},
        {"docqscribe, a lone LF is a line break", &Convert_DocQscribe_File, "0 \"lf\",\"first\nsecond\"\r\n", true,
         {}, {{"lf", "first\xB6second"}}, ConversionStatus::Written},
        // Folded, filtered, at most 63 characters; junk between and after the pairs is passed over.
        {"abbreviate, short forms folded and cut", &Convert_Abbreviate_File,
         kAbbreviateHeader + "junk \"A.B-\xC9_9!\" \"accented\" more junk \"" + long_short + "\" \"long\"\r\n\x1A",
         true, {}, {{"ab-e_9", "accented"}, {std::string(63, 'k'), "long"}}, ConversionStatus::Written},
        {"abbreviate, the input ends inside an expansion", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"ad\" \"as directed\"\r\n\"pw\" \"patient w", true, {}, {{"ad", "as directed"}},
         ConversionStatus::Written_With_Losses},
        // The byte after a CR is dropped whatever it is, a quote too; runs of text lie between the CRs.
        {"abbreviate, the byte after a CR goes with it", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"cq\" \"one\r\"two three\rXfour\r\n\"", true, {},
         {{"cq", "one\xB6two three\xB6" "four\xB6"}}, ConversionStatus::Written},
        {"abbreviate, the input ends after a CR", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"ad\" \"as directed\"\"pw\" \"patient\r", true, {}, {{"ad", "as directed"}},
         ConversionStatus::Written_With_Losses},
        {"abbreviate, the input ends inside a short form", &Convert_Abbreviate_File,
         kAbbreviateHeader + "\"ad\" \"as directed\"\r\n\"pw", true, {}, {{"ad", "as directed"}},
         ConversionStatus::Written_With_Losses},

        {"softmed, kept short forms", &Convert_SoftMed_File,
         "pt patient\r\nwn within normal limits\r\n", true, {},
         {{"pt", "patient"}, {"wn", "within normal limits"}}, ConversionStatus::Written},
        {"softmed, new short forms", &Convert_SoftMed_File, "pt patient\r\nwn within normal limits\r\n", false,
         {{"p", "patient"}}, {{"wnl", "within normal limits"}}, ConversionStatus::Written},
        // A line without a space holds nothing; the last line needs no line end; leading spaces go.
        {"softmed, lines", &Convert_SoftMed_File, "heading\r\nab    as before\r\nbp blood pressure", true, {},
         {{"ab", "as before"}, {"bp", "blood pressure"}}, ConversionStatus::Written},
        {"softmed, LF line ends", &Convert_SoftMed_File, "pt patient\nwn within normal limits\n", true, {},
         {{"pt", "patient"}, {"wn", "within normal limits"}}, ConversionStatus::Written},
        // A short form that keeps no character ends the entry without reading further, also where short forms
        // are made: the rest of its line is read as the next entry.
        {"softmed, a short form of nothing", &Convert_SoftMed_File, "?? as before\r\npt patient\r\n", false,
         {{"b", "before"}, {"p", "patient"}}, {}, ConversionStatus::Written},
        // A line break of the other kind inside a line is the pilcrow; initials pass over brace groups.
        {"softmed, a lone LF inside a line is a line break", &Convert_SoftMed_File,
         "lf first\nsecond half\r\nab as before\r\n", false, {},
         {{"fsh", "first\xB6second half"}, {"ab", "as before"}}, ConversionStatus::Written},
        {"softmed, new short forms without brace groups", &Convert_SoftMed_File, "bt {x}as before\r\n", false, {},
         {{"ab", "{x}as before"}}, ConversionStatus::Written},
        {"softmed, a phrase whose blank comes late", &Convert_SoftMed_File, "lb " + late_blank + "\r\n", false, {},
         {{std::string(63, 'a'), late_blank}}, ConversionStatus::Written},
        {"softmed, codes", &Convert_SoftMed_File, "cp ^p print\r\nts one\\ttwo\\rthree\r\n", true, {},
         {{"cp", "{Command}{Ctrl p} print"}, {"ts", "one\ttwo\xB6three"}}, ConversionStatus::Written},

        {"docqscribe, kept short forms", &Convert_DocQscribe_File,
         "0 \"ad\",\"as directed\"\r\n1 \"pt\",\"patient\"\r\n", true, {},
         {{"ad", "as directed"}, {"pt", "patient"}}, ConversionStatus::Written},
        {"docqscribe, CR LF is one line break", &Convert_DocQscribe_File,
         "0 \"ln\",\"first\r\nsecond\"\r\n", true, {}, {{"ln", "first\xB6second"}}, ConversionStatus::Written},
        {"docqscribe, the last line without its end", &Convert_DocQscribe_File,
         "0 \"ad\",\"as directed\"\r\n0 \"pt\",\"patient\"", true, {},
         {{"ad", "as directed"}, {"pt", "patient"}}, ConversionStatus::Written},
        {"docqscribe, the input ends inside an expansion", &Convert_DocQscribe_File,
         "0 \"ad\",\"as directed\"\r\n0 \"pt\",\"pati", true, {}, {{"ad", "as directed"}},
         ConversionStatus::Written_With_Losses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(target());
        const ConversionResult result = convert(c.convert, c.bytes, c.keep);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.stopped_early || result.records.Total() == 1, c.status == ConversionStatus::Written_With_Losses);
        const LoadedGlossary loaded = Load_In_Core(target());
        ASSERT_TRUE(loaded.loaded);
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
}

TEST_F(TextConvertersTest, SoftMedCodes)
{
    const struct {
        std::string raw;
        std::string expansion;
        bool command;
    } cases[] = {
        {"^p", "{Command}{Ctrl p}", true},
        {"a\\tb", "a\tb", false},
        {"one\\rtwo", "one\xB6two", false},
        // A Ctrl code keeps backslash b as text.
        {"^b then \\b", "{Command}{Ctrl b} then \\b", true},
        {"x\\by", "{Command}x{BACKSPACE}y", true},
        {"x\x7Fy", "{Command}x{BACKSPACE}y", true},
        // DEL is a backspace only where there is no backslash b.
        {"x\\b\x7F", "{Command}x{BACKSPACE}\x7F", true},
        {"end^", "end^", false},
        {"\\\\t", "\\\t", false},
        {"^\\t", "{Command}{Ctrl \\}t", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        bool command = false;
        EXPECT_EQ(SoftMed_Expansion(c.raw, command), c.expansion);
        EXPECT_EQ(command, c.command);
    }
}

TEST_F(TextConvertersTest, WrongFilesWriteNothingAndSayWhy)
{
    const struct {
        const char* name;
        Converter convert;
        std::string bytes;
        NotWrittenReason reason;
        std::string box;
    } cases[] = {
        {"abbreviate header", &Convert_Abbreviate_File, "Abbreviate Data Fil", NotWrittenReason::Bad_Header,
         "Converting Abbreviate File: |Incorrect file format. Conversion failed."},
        {"docqscribe header", &Convert_DocQscribe_File, "1 \"ad\",\"as directed\"\r\n", NotWrittenReason::Bad_Header,
         "Converting DocQscribe File: |Incorrect file format. Conversion aborted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        const std::string source = dir.write("wrong.src", c.bytes);
        const ConversionResult result = c.convert(source, target());
        EXPECT_EQ(result.status, ConversionStatus::Not_Written);
        EXPECT_EQ(result.reason, c.reason);
        const std::string box = c.box.substr(0, c.box.find('|')) + source + c.box.substr(c.box.find('|'));
        EXPECT_EQ(boxes(), std::vector<std::string>{box});
        EXPECT_FALSE(fs::exists(target()));
    }

    plat::scripted_message_boxes().reset();
    const std::string missing = dir.file("missing.txt");
    const ConversionResult result = Convert_SoftMed_File(missing, target());
    EXPECT_EQ(result.reason, NotWrittenReason::Source_Unreadable);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Converting SoftMed File: " + missing +
                                                "|Error opening file: there is no such file"});
    EXPECT_FALSE(fs::exists(target()));
}

TEST_F(TextConvertersTest, RunRestoresWhatItChangesAndAnnouncesOnlyWrittenGlossaries)
{
    state().Phrases_By_Short = true;
    state().Keep_Abbreviations = false;
    const std::string source = dir.write("list.txt", "pt patient\r\n");
    ConversionResult result = Convert_SoftMed_File(source, target());
    EXPECT_EQ(result.status, ConversionStatus::Written);
    EXPECT_TRUE(state().Phrases_By_Short);
    EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Arrow);
    EXPECT_FALSE(state().input);
    EXPECT_FALSE(state().buffers_allocated);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|" + Conversion_Done_Text(target()).ansi()});

    // A target that cannot be written: its own box, and no completion message.
    plat::scripted_message_boxes().reset();
    const std::string unwritable = dir.file("no such folder/Target.glo");
    result = Convert_SoftMed_File(source, unwritable);
    EXPECT_EQ(result.status, ConversionStatus::Not_Written);
    EXPECT_EQ(result.reason, NotWrittenReason::Save_Failed);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Save the file|File " + unwritable + " could not be written: its folder does not exist."});
}

// An expansion the main program could not load is left out, and the glossary counts as written with losses.
TEST_F(TextConvertersTest, OverlongExpansionIsALoss)
{
    const std::string huge(16001, 'x');
    const ConversionResult result =
        convert(&Convert_DocQscribe_File, "0 \"hg\",\"" + huge + "\"\r\n0 \"pt\",\"patient\"\r\n", true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(result.left_out, 1u);
    EXPECT_FALSE(result.stopped_early);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"pt", "patient"}}));
}

}  // namespace
}  // namespace qxtest
