// ShortCut and ShortHand files written by the tests from their layouts: entries, ShortHand's codes, and damaged
// entries that are left out, counted and named.
#include "importer/converters/shortcut_shorthand.h"
#include "importer/foreign_formats.h"
#include "importer/importer_fixture.h"
#include "importer/loaded_glossary.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;
using formats::ShortCutIndexed;
using formats::ShortCutSequential;
using formats::ShortHand;

using Converter = ConversionResult (*)(const std::string&, const std::string&);

// Each conversion writes its bytes to source.sc and converts into Target.glo; done() builds the
// completion box expected on success, with any note on losses appended after the target path.
class ShortCutShortHandTest : public ImporterTest {
protected:
    ConversionResult convert(Converter converter, const std::string& bytes)
    {
        return converter(dir.write("source.sc", bytes), target());
    }
    std::string source() const { return dir.file("source.sc"); }
    std::string target() const { return dir.file("Target.glo"); }
    std::string done(const std::string& note = "") const
    {
        return "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the file:\r\n\r\n" +
               target() + note;
    }
};

// Translates raw ShortHand expansions directly. Among the cases, "{@PAUSE 2.5}" becomes 2500 ms,
// 30 seconds is capped at 10000, text that is not a number gives 1000, and a repeat count of 0
// leaves only the command marker.
TEST_F(ShortCutShortHandTest, ShortHandCodes)
{
    struct Case {
        std::string raw, out;
    };
    const Case cases[] = {
        {"{@KEY ctrl+alt+del}", "{command}{Ctrl Alt Delete}"},
        {"{@KEY tab 3}", "{command}{tab}{tab}{tab}"},
        {"{@KEY CTRL+Del 2}", "{command}{Ctrl Delete}{Ctrl Delete}"},
        {"{@KEY tab 0}", "{command}"},
        {"{@key shift+pgdn x}", "{command}{Shift PageDown}"},
        {"{@KEY(numpad+)}", "{command}{NumPlus}"},
        {"{@KEY numpad/}{@KEY numpad5}{@KEY esc}{@KEY bksp}", "{command}{NumDivide}{Num5}{Escape}{Backspace}"},
        {"{@PAUSE 2.5}", "{command}{Wait}2500{/Wait}"},
        {"{@PAUSE 30}", "{command}{Wait}10000{/Wait}"},
        {"{@PAUSE x}", "{command}{Wait}1000{/Wait}"},
        {"{@PAUSE .25}", "{command}{Wait}250{/Wait}"},
        {"{@LEFTBRACE}x{@RIGHTBRACE}", "{x}"},
        {"a {hello} b", "a {hello} b"},
        // Names count only before their terminator.
        {"{@KEYX}{@INPUTS}", "{@KEYX}{@INPUTS}"},
        {"{@keydown}{@KeyUp}{@INPUT name}{@INPUTDATE}{@DELETELINE}{@REM a remark}", ""},
        {"{@KEY tab without its brace", "{@KEY tab without its brace"},
        {"Dear {@NOSPACE}", "{command}Dear {NoSpacing}"},
        // The marker comes once, and not when the text already is a command text.
        {"{Command}x{@NOSPACE}{@KEY a}", "{Command}x{NoSpacing}{a}"},
        {"{@LONGDATE} {@SHORTDATE} {@LONGTIME} {@SHORTTIME}",
         "<Long_Date>0</Long_Date> <Short_Date>0</Short_Date> <LongTime> <ShortTime>"},
        {"{@REM\r\nspans a line}after", "after"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate_ShortHand_Expansion(c.raw), c.out) << c.raw;

    // A repeat count cannot grow an expansion without bound: it stops once far past the longest one.
    const std::string many = Translate_ShortHand_Expansion("{@KEY tab 4000000000}");
    EXPECT_GT(many.size(), 2u * 16000u);
    EXPECT_LT(many.size(), 2u * 16000u + 100u);
}

// Each case is converted by its own converter and loaded back whole; a case with a note expects
// Written_With_Losses and that note in the completion box, and one without expects plain Written.
// For example, "Ctrl+A" is kept as "ctrl-a", and the one-character short form "q" is counted as
// left out.
TEST_F(ShortCutShortHandTest, EntriesOfEachLayout)
{
    struct Case {
        const char* name;
        Converter convert;
        std::string bytes;
        std::set<Entry> phrases;
        std::string left_out = "";  // the completion message's note on records left out
    };
    const Case cases[] = {
        {"ShortCut indexed", &Convert_ShortCut_File,
         ShortCutIndexed()
             .add("asap", "as soon as possible", {"x", "yz"})
             .add("Ctrl+A", "select all")
             .add("q", "a one-character short form is not imported")
             .add("br", "one\r\ntwo")
             .bytes(),
         {{"asap", "as soon as possible"}, {"ctrl-a", "select all"}, {"br", "one\xB6two"}},
         "\r\n\r\n3 entries were written, 1 record was left out:\r\n1 record: the short form is one character long"},
        {"ShortCut indexed without entries", &Convert_ShortCut_File, ShortCutIndexed().bytes() + "\x01\x00\x00xyz", {}},
        {"ShortCut sequential", &Convert_ShortCut_File,
         ShortCutSequential()
             .add("ab", "alpha beta")
             .add("lg", std::string(300, 'l'))
             .add("cd", "charlie")
             .add("lf", "a lone LF is\ndropped, a lone CR\r\ror CR LF\r\n\nis a pilcrow")
             .bytes,
         {{"ab", "alpha beta"},
          {"lg", std::string(300, 'l')},
          {"cd", "charlie"},
          {"lf", "a lone LF isdropped, a lone CR\xB6\xB6or CR LF\xB6is a pilcrow"}}},
        {"ShortHand", &Convert_ShortHand_File,
         ShortHand()
             .add("ab", "alpha {@KEY tab 2}", "Alpha")
             .add("ln", "one\r\ntwo", "Two\r\nlines")
             .add("em", "")
             .add("pl", "plain, without a code")
             // The marker goes in front before the key, though the key then reads as one.
             .add("cm", "{@KEY command}")
             // Line breaks before, between and after codes, and in a key's name, still become pilcrows.
             .add("lb", "one\r\n{@KEY tab}two")
             .add("lc", "{@NOSPACE}one\r\ntwo\nthree\r\n")
             .add("lk", "x {@KEY a\rb}")
             .bytes,
         {{"ab", "{command}alpha {tab}{tab}"},
          {"ln", "one\xB6two"},
          {"pl", "plain, without a code"},
          {"cm", "{command}{command}"},
          {"lb", "{command}one\xB6{tab}two"},
          {"lc", "{command}{NoSpacing}one\xB6twothree\xB6"},
          {"lk", "{command}x {a\xB6" "b}"}},
         "\r\n\r\n7 entries were written, 1 record was left out:\r\n1 record: the expansion is empty"},
    };
    // Target.glo is overwritten by every case, so after the loop it holds only the ShortHand
    // output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(c.convert, c.bytes);
        EXPECT_EQ(result.status, c.left_out.empty() ? ConversionStatus::Written : ConversionStatus::Written_With_Losses);
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.phrases, c.phrases);
        EXPECT_EQ(boxes(), std::vector<std::string>{done() + c.left_out});
    }
    // These checks therefore read the ShortHand case's file: display forms are written in tags,
    // and the CR LF inside one also becomes a pilcrow.
    EXPECT_NE(read_file(target()).find("<displayform>Alpha</displayform>"), std::string::npos);
    EXPECT_NE(read_file(target()).find("<displayform>Two\xB6lines</displayform>"), std::string::npos);
}

// Builds damaged sources, converts each, and expects the entries read whole to be kept and every
// damaged place named in order in both the result and the completion box.
TEST_F(ShortCutShortHandTest, DamagedEntriesAreLeftOutCountedAndNamed)
{
    ShortHand resynchronised;
    resynchronised.add("ab", "alpha beta");
    // bad_header is the offset where the junk starts, which is the place the converter must name.
    const std::size_t bad_header = resynchronised.bytes.size();
    // A damaged header, then junk ending in a zero: with the next entry's four zeros, five in a row.
    resynchronised.bytes += std::string("\x01\x02\x03\x00", 4);
    resynchronised.add("cd", "charlie delta");
    // The name of the "ef" entry is reported at four bytes past the start of its entry.
    const std::size_t cut_entry = resynchronised.bytes.size() + 4;
    resynchronised.add("ef", "echo foxtrot");
    // Dropping the last three bytes cuts "ef" short, so it is named as damaged while "cd", found
    // again after the junk, is kept.
    const std::string shorthand = resynchronised.bytes.substr(0, resynchronised.bytes.size() - 3);

    // Two junk bytes come before the first entry, so the damage is found at the first header and
    // "gh" after it is still read.
    ShortHand first_bad;
    first_bad.bytes += std::string("\x09\x00", 2);
    first_bad.add("gh", "golf hotel");

    // Cutting two bytes from the end damages "cd"; "ab" before it was read whole and is kept.
    const std::string sequential = ShortCutSequential().add("ab", "alpha beta").add("cd", "charlie delta").bytes;

    struct Case {
        const char* name;
        Converter convert;
        std::string bytes;
        std::set<Entry> phrases;
        std::vector<std::string> damaged;
    };
    const Case cases[] = {
        // The entry before a damaged header was read whole and is kept.
        {"ShortHand", &Convert_ShortHand_File, shorthand, {{"ab", "alpha beta"}, {"cd", "charlie delta"}},
         {"byte " + std::to_string(bad_header), "ef (byte " + std::to_string(cut_entry) + ")"}},
        {"ShortHand, first header", &Convert_ShortHand_File, first_bad.bytes, {{"gh", "golf hotel"}}, {"byte 212"}},
        // An offset past the end: the index still leads to the next entry.
        {"ShortCut indexed", &Convert_ShortCut_File,
         ShortCutIndexed().add("ab", "alpha beta").add("cd", "charlie delta", {}, 5000).add("ef", "echo foxtrot").bytes(),
         {{"ab", "alpha beta"}, {"ef", "echo foxtrot"}}, {"cd (byte 31)"}},
        {"ShortCut sequential", &Convert_ShortCut_File, sequential.substr(0, sequential.size() - 2),
         {{"ab", "alpha beta"}}, {"byte 57"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(c.convert, c.bytes);
        EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
        EXPECT_EQ(result.damaged, c.damaged);
        EXPECT_EQ(Load_In_Core(target()).phrases, c.phrases);
        // Places are joined with ", ", and the count switches between "entry was" and "entries
        // were" at one.
        std::string places;
        for (const std::string& place : c.damaged)
            places += (places.empty() ? "" : ", ") + place;
        const std::string count = std::to_string(c.damaged.size());
        EXPECT_EQ(boxes(), std::vector<std::string>{done(
                               "\r\n\r\n" + count +
                               (c.damaged.size() == 1 ? " damaged entry was" : " damaged entries were") +
                               " left out, at: " + places)});
    }

    // Damaged from its first entry on: no file of the format, and nothing is written.
    fs::remove(target());
    plat::scripted_message_boxes().reset();
    // Twenty-five bytes cut the only entry short, so the file holds no whole record; instead of an
    // empty glossary nothing is written, and the box gives the byte and the counts of whole
    // records and damaged places.
    const ConversionResult cut_index =
        convert(&Convert_ShortCut_File, ShortCutIndexed().add("ab", "alpha beta").bytes().substr(0, 25));
    EXPECT_EQ(cut_index.reason, NotWrittenReason::Bad_Header);
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Converting ShortCut File: " + source() +
                                                "|Incorrect file format. Conversion failed. The file is damaged at "
                                                "byte 18: it holds 0 whole records and 1 damaged place. Nothing was "
                                                "written."});
}

// Repeat counts make long texts of short entries: past the longest expansion quillex takes, the entry is left
// out and named, and the growth stops.
TEST_F(ShortCutShortHandTest, ShortHandEntryGrownTooLongIsLeftOut)
{
    // 99,999 tabs would grow "tb" far past 16,000 characters, so it alone is left out and named in
    // the note while "ab" is still written.
    const ConversionResult result = convert(
        &Convert_ShortHand_File, ShortHand().add("tb", "{@KEY tab 99999}").add("ab", "alpha beta").bytes);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_EQ(result.left_out, 1u);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"ab", "alpha beta"}}));
    EXPECT_EQ(boxes(), std::vector<std::string>{done("\r\n\r\n1 entry was left out: expansions longer than 16000 "
                                                     "characters cannot be loaded. Short forms: tb")});
}

// A header-like prefix of eight bytes, a five-byte prefix and an empty file must each be refused
// as Bad_Header, with nothing written and the same box shown.
TEST_F(ShortCutShortHandTest, ShortCutHeader)
{
    for (const std::string& bytes : {std::string("HTIATr\x06\x01", 8), std::string("HTIAT"), std::string()}) {
        plat::scripted_message_boxes().reset();
        const ConversionResult result = convert(&Convert_ShortCut_File, bytes);
        EXPECT_EQ(result.reason, NotWrittenReason::Bad_Header);
        EXPECT_FALSE(fs::exists(target()));
        EXPECT_EQ(boxes(), std::vector<std::string>{"Converting ShortCut File: " + source() +
                                                    "|Incorrect file format. Conversion failed."});
    }
}

}  // namespace
}  // namespace qxtest
