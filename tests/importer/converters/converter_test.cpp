/*
 * Runs the shared conversion path with a test converter and compares the glossary text it writes
 * byte for byte: its headings, its ordering by short form, the blank lines between groups of short
 * forms, the normalising of entries, and the message boxes shown. The fixture's converted() helper
 * writes a source with TestConverter::source, runs Run_Foreign_Converter into a .glo file and
 * returns that file's text. The failure cases check that no target appears and that an existing
 * target keeps its old content. The last two tests call the glossary helpers and the line
 * classifier directly, with no conversion.
 */
#include "importer/converters/foreign_converter.h"
#include "importer/kernel/importer_glossary.h"
#include "importer/kernel/line_classifier.h"
#include "importer/importer_fixture.h"
#include "test_converter.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

// Adds one helper to ImporterTest that runs a whole conversion and returns what it wrote; dir,
// read_file and boxes come from the fixture.
class ConverterTest : public ImporterTest {
protected:
    // The glossary the converter base writes (as `name`.glo) from a source holding these entries.
    std::string converted(const std::string& name, const std::vector<std::array<std::string, 3>>& entries)
    {
        // The source and the target share the base name, so the caller's name also becomes the
        // name in the [Glossary ...] heading, as the Order, Many and None calls below show.
        const std::string source = dir.write(name + ".tst", TestConverter::source(entries));
        const std::string target = dir.file(name + ".glo");
        TestConverter converter;
        // EXPECT rather than ASSERT, so the helper still reads the target and the caller's
        // comparison also runs and reports.
        EXPECT_TRUE(Run_Foreign_Converter(converter, source, target));
        return read_file(target);
    }
};

TEST_F(ConverterTest, ConversionNormalisesAndWritesPlainEntries)
{
    // One record for each rule. Ctrl+A is lowered and its '+' becomes '-'. The one-character short
    // form and the empty expansion are left out. CR LF becomes the single byte 0xB6. The middle
    // field goes into a <displayform> tag. The 16001-character expansion is dropped for being over
    // 16000. The first byte of the \xC9p short form is mapped, so that entry is written as ep.
    const std::string source = dir.write("list.tst", TestConverter::source({
        {"Ctrl+A", "", "select all"},
        {"x", "", "one character short form: not imported"},
        {"br", "", "line one\r\nline two"},
        {"\xC9p", "<Epi>", "epigastric"},
        {"long", "", std::string(16001, 'l')},
        {"nothing", "", ""},
    }));
    const std::string target = dir.file("List.glo");
    TestConverter converter;
    ASSERT_TRUE(Run_Foreign_Converter(converter, source, target));
    // The three kept entries come out sorted (br, ctrl-a, ep), each with an empty line before it
    // because no two share their first two characters, and the file ends with one more empty line.
    EXPECT_EQ(read_file(target),
              "[Glossary List]\r\n"
              "\r\n"
              "[Words]\r\n"
              "\r\n"
              "[Phrases]\r\n"
              "\r\n"
              "br\tline one\xB6line two\r\n"
              "\r\n"
              "ctrl-a\tselect all\r\n"
              "\r\n"
              "ep\t<displayform><Epi></displayform>epigastric\r\n"
              "\r\n");
    // The 2 records left out by rule get one line per reason. The over-long expansion is not among
    // them: it has its own sentence, which names its short form.
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the "
                           "file:\r\n\r\n" + target +
                           "\r\n\r\n3 entries were written, 2 records were left out:\r\n"
                           "1 record: the short form is one character long\r\n1 record: the expansion is empty"
                           "\r\n\r\n1 entry was left out: expansions longer than 16000 characters cannot be "
                           "loaded. Short forms: long"});
}

// Entries go by their short forms' bytes, also past their first eight; entries with the same short form keep
// the order they were read in; a group of the same first two characters has one empty line before it.
TEST_F(ConverterTest, EntriesAreOrderedByShortFormAndGroupedByTheirFirstTwoCharacters)
{
    // Traced order: ab comes before ab1 and abc because a prefix sorts first and '1' is below 'c'.
    // The two abc entries keep their read order. abcdefghi comes before abcdefghia, which comes
    // before abcdefghij, so bytes past the eighth are compared. Only zz9 starts a new
    // two-character group.
    EXPECT_EQ(converted("Order", {{"abc", "", "first abc"},
                                  {"zz9", "", "last group"},
                                  {"abcdefghij", "", "ten"},
                                  {"ab", "", "two"},
                                  {"abc", "", "second abc"},
                                  {"abcdefghi", "", "nine"},
                                  {"abcdefghia", "", "ten, a"},
                                  {"ab1", "", "digit"}}),
              "[Glossary Order]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n"
              "\r\n"
              "ab\ttwo\r\n"
              "ab1\tdigit\r\n"
              "abc\tfirst abc\r\n"
              "abc\tsecond abc\r\n"
              "abcdefghi\tnine\r\n"
              "abcdefghia\tten, a\r\n"
              "abcdefghij\tten\r\n"
              "\r\n"
              "zz9\tlast group\r\n"
              "\r\n");

    // A list of thousands, read backwards and twice over: short forms that agree in their first eight bytes and
    // more, in many groups.
    std::vector<std::array<std::string, 3>> many;
    // Each short form is two letters taken from i, then "-same-start-", the digit i % 7, i % 3
    // underscores and i itself. For example, i = 27 gives bb-same-start-627. Short forms that
    // share their two letters agree in their first 14 bytes.
    std::vector<std::string> shorts;
    for (int i = 0; i < 3000; ++i)
        shorts.push_back(std::string{static_cast<char>('a' + i % 26), static_cast<char>('a' + i / 26 % 26)} +
                         "-same-start-" + std::to_string(i % 7) + std::string(i % 3, '_') + std::to_string(i));
    // Both rounds are added in reverse order of generation, so the converter must do all the
    // sorting, and under each short form the first round is read before the second.
    for (const char* round : {"first ", "second "})
        for (auto it = shorts.rbegin(); it != shorts.rend(); ++it)
            many.push_back({*it, "", round + *it});
    // The expectation is built independently: std::sort on std::string compares bytes, which
    // matches the converter's order for these lower-case ASCII short forms.
    std::sort(shorts.begin(), shorts.end());
    std::string expected = "[Glossary Many]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n";
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        // An empty line goes before the first entry and wherever the first two bytes differ from
        // the previous short form's.
        if (i == 0 || shorts[i].compare(0, 2, shorts[i - 1], 0, 2) != 0)
            expected += "\r\n";
        // Both rounds are listed under each short form, first before second, because equal short
        // forms keep the order they were read in.
        for (const char* round : {"first ", "second "})
            expected += shorts[i] + "\t" + round + shorts[i] + "\r\n";
    }
    EXPECT_EQ(converted("Many", many), expected + "\r\n");

    // Nothing to keep still makes a glossary, with its headings only.
    EXPECT_EQ(converted("None", {{"x", "", "one character"}}),
              "[Glossary None]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n\r\n");
}

TEST_F(ConverterTest, FailuresWriteNothing)
{
    const std::string target = dir.file("Out.glo");
    // Four bytes that are not in TestConverter::source's layout, which gives the format error
    // rather than the open error.
    const std::string bad = dir.write("bad.tst", "XXXX");
    // A path that is never created, for the open error.
    const std::string missing = dir.file("missing.tst");
    struct Case {
        std::string source;
        std::string box;
    };
    // boxes() gives each message as its caption and its text joined by '|'. The caption names the
    // source, and a missing file and a bad format get different texts.
    const Case cases[] = {
        {missing, "Converting Test File: " + missing + "|Error opening file: there is no such file"},
        {bad, "Converting Test File: " + bad + "|Incorrect file format. Conversion failed."},
    };
    for (const Case& c : cases) {
        // The scripted boxes are reset in each case, so boxes() holds only that case's message.
        plat::scripted_message_boxes().reset();
        TestConverter converter;
        EXPECT_FALSE(Run_Foreign_Converter(converter, c.source, target));
        EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
        // Neither failure creates a target, not even an empty one.
        EXPECT_FALSE(fs::exists(target));
    }

    // A target that cannot be written: no completion message follows.
    plat::scripted_message_boxes().reset();
    const std::string source = dir.write("ok.tst", TestConverter::source({{"ab", "", "a b"}}));
    const std::string read_only = dir.write("RO.glo", "old");
    // With owner-read only, writing the existing file fails. Its old content must survive, so the
    // failed run leaves the file as it was.
    fs::permissions(read_only, fs::perms::owner_read);
    TestConverter converter;
    EXPECT_FALSE(Run_Foreign_Converter(converter, source, read_only));
    // The one box comes from the save step, with its own caption, rather than from the converter.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Save the file|File " + read_only + " could not be written: there is no permission to write it."});
    EXPECT_EQ(read_file(read_only), "old");
}

// A reader that stops consuming its source ends the conversion instead of hanging it; having read no whole
// entry, it writes nothing.
TEST_F(ConverterTest, ReaderThatConsumesNothingEndsTheRun)
{
    const std::string source = dir.write("stall.tst", TestConverter::source({{"ab", "", "a b"}}));
    TestConverter converter;
    converter.stall = true;
    // The run must return false instead of looping; a hang would show as this test never
    // finishing.
    EXPECT_FALSE(Run_Foreign_Converter(converter, source, dir.file("Stall.glo")));
    EXPECT_FALSE(fs::exists(dir.file("Stall.glo")));
}

TEST_F(ConverterTest, ConvertedGlossaryPlacesIncludesAroundItsOwnFile)
{
    // The name drops the directory, the extension and everything from the first dot, and it is
    // capitalised: med.notes.glo gives Med. With 0 as the second argument, words and phrases
    // exist; with 7, below, neither does.
    glossaryT g("/g/med.notes.glo", 0);
    EXPECT_EQ(g.name, "Med");
    // File_Index finds the glossary's own path in files, here at index 1. Before.glo, above it, is
    // written before the heading, and After.glo after the entries. Shorts.glo, whose second field
    // is 2, is not written at all.
    g.files = {{"/g/Before.glo", 0}, {"/g/med.notes.glo", 0}, {"/g/After.glo", 1}, {"/g/Shorts.glo", 2}};
    ASSERT_EQ(File_Index(g), 1);
    // Entries inserted with 0 as the last argument, like c, are left out of the lines; those
    // inserted with 1 are written.
    g.words->Insert("a", "apple", "", 1);
    g.words->Insert("b", "banana", "", 1);
    g.words->Insert("c", "from an include", "", 0);
    g.phrases->Insert("abc", "a b c", "", 1);
    g.phrases->Insert("abd", "a b d", "", 1);
    g.phrases->Insert("xy", "x y", "", 1);
    // Traced: a and b differ in their first two characters, so each gets an empty line before it.
    // abc and abd share "ab" and stand together, and xy starts a new group. Two empty lines then
    // separate the phrases from the trailing include, and no [end] line appears.
    EXPECT_EQ(Converted_Glossary_Lines(g, std::string("Title")),
              (std::vector<std::string>{"[Include /g/Before.glo]", "", "[Glossary Title]", "", "[Words]", "",
                                        "a\tapple", "", "b\tbanana", "", "[Phrases]", "", "abc\ta b c",
                                        "abd\ta b d", "", "xy\tx y", "", "", "[Include /g/After.glo]"}));
    // With false the name keeps its case. The directory is also cut at a backslash, and everything
    // from the first dot is dropped.
    EXPECT_EQ(Glossary_Name("C:\\Glo\\list.ab.glo", false), "list");
    glossaryT odd("/g/x.glo", 7);
    // For the second argument 7, words and phrases test false: neither is made.
    EXPECT_FALSE(odd.words);
    EXPECT_FALSE(odd.phrases);
}

TEST_F(ConverterTest, ClassifierKinds)
{
    // The string fields default to empty, so each case lists only the fields its kind fills.
    struct Case {
        const char* line;
        int kind;
        const char* include = "";
        const char* short_form = "";
        const char* expansion = "";
        const char* prefix = "";
        const char* display = "";
    };
    // Traced rules: section names ignore case, and [FullWords] and [Tuples] count as Words and
    // Phrases. An include name is trimmed, its closing bracket is optional and brackets inside it
    // are kept. Text after [end] is ignored. In these cases a one-character short form gives a
    // word entry and longer ones phrase entries; short forms are lowered (PWS gives pws), a
    // leading {...} group becomes the prefix and a <displayform> tag is split out of the
    // expansion. A line with no tab, or with an unclosed brace, is invalid.
    const Case cases[] = {
        {"[Glossary Med   5   6]", kClassHeader},
        {"[INCLUDE  Other.glo]", kClassInclude, "Other.glo"},
        {"[Include Other.glo ]", kClassInclude, "Other.glo"},
        {"[Include Other.glo", kClassInclude, "Other.glo"},
        {"[Include Other.glo]  ", kClassInclude, "Other.glo"},
        {"[Include Other[1].glo]", kClassInclude, "Other[1].glo"},
        {"[end] of it", kClassEnd},
        {"[words]", kClassWords},
        {"[FullWords]", kClassWords},
        {"[Phrases]", kClassPhrases},
        {"[Tuples]", kClassPhrases},
        {"[Notes]", kClassOther},
        {" \t ", kClassBlank},
        {"", kClassBlank},
        {"a\tapple", kClassWordEntry, "", "a", "apple"},
        {"{   5    45} PWS\tpatient was seen", kClassPhraseEntry, "", "pws", "patient was seen", "{   5    45}"},
        {"ep\t<displayform>Epi</displayform>epigastric", kClassPhraseEntry, "", "ep", "epigastric", "", "Epi"},
        {"abc", kClassInvalid},
        {"{5 unclosed", kClassInvalid},
    };
    for (const Case& c : cases) {
        // All six fields are checked in each case, so any field a kind does not use must come back
        // empty.
        const ClassifiedLine got = ClassifyGlossaryLine(c.line);
        EXPECT_EQ(got.kind, c.kind) << c.line;
        EXPECT_EQ(got.include_name, c.include) << c.line;
        EXPECT_EQ(got.short_form, c.short_form) << c.line;
        EXPECT_EQ(got.expansion, c.expansion) << c.line;
        EXPECT_EQ(got.prefix, c.prefix) << c.line;
        EXPECT_EQ(got.display_form, c.display) << c.line;
    }
}

}  // namespace
}  // namespace qxtest
