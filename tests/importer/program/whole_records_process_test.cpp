// Every code of the Importer's command line weighs its source by one rule: a source that yields no whole record
// and is no empty list of its format is refused, whatever its size (exit 1, every file the run would write keeps
// its bytes, one line names the source and why); a list of the format is written. The same set of sources goes
// through every code: cuts at each boundary of its header and inside its first record, exactly its header, its
// header followed by a letter, sources damaged from their first record, random bytes, a program and a sound file.
#include "importer/foreign_formats.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace formats;

// The bytes that each file a run may write holds before the run. A refused run must leave them
// unchanged, and expect_refused compares every written file against them byte for byte.
const std::string kUsersBytes = "old bytes, not a glossary\r\n";
// A plain letter that is no record of any format. It goes behind a format's header, and five
// copies cut to 512 bytes stand in a Flash Forward source as a header of the right size.
const std::string kLetter =
    "Dear Dr Smith,\r\n\r\nThank you for referring your patient to the clinic. She was seen today.\r\n\r\n"
    "Yours sincerely\r\n";

// A fixed seed gives the same bytes on every run, so a failure repeats. Each byte is the low 8
// bits of one 32-bit draw.
std::string random_bytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A second of 8-bit mono sound in a RIFF file, as a recorder writes it.
std::string sound_file()
{
    // 8000 samples at 8000 a second is one second. Samples alternate 20 at 188 (128+60) and 20 at
    // 68 (128-60), so each cycle is 40 samples, 200 cycles a second.
    std::string samples(8000, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<char>(128 + (i % 40 < 20 ? 60 : -60));
    // The RIFF size counts the 36 bytes after it up to the samples, plus the samples: 36+8000 =
    // 8036. The fmt chunk is 16 bytes: PCM 1, one channel, 8000 samples and 8000 bytes a second,
    // block align 1, 8 bits.
    return "RIFF" + le(static_cast<std::uint32_t>(36 + samples.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
           le(1, 2) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(8, 2) + "data" +
           le(static_cast<std::uint32_t>(samples.size()), 4) + samples;
}

// One row for each format; every row goes through the same checks in
// RefusesASourceThatYieldsNoWholeRecord.
struct Format {
    const char* name;
    std::vector<std::string> args;  // the code and its flags
    std::string sample;             // a list of the format with its records
    // Each part yields cuts at its end and one byte before, but a cut equal to the whole header is
    // skipped. For DocQscribe {1, 2, 3} the cuts are 0, 1, 1, 2 and 2; 3 is judged apart as
    // exactly the header.
    std::vector<std::size_t> header_parts;  // where each part of its header ends, the whole header last
    bool header_alone_is_empty_list;        // its header alone (and blanks, in a text format) is a list of none
    // Lengths of the sample at which the first record is cut; every one must be refused.
    std::vector<std::size_t> cuts_in_first_record;
    std::vector<std::pair<std::string, std::string>> damaged;  // sources damaged from their first record
    std::string empty_list;  // another list of none of the format that is written ("": none)
    // Text formats also get the blanks, control characters and one-megabyte-line checks.
    bool text_list = false;  // a list of text lines
};

// The formats in the order of the table, named without building it (a test program lists its tests often).
const std::vector<const char*> kFormatNames = {
    "Abbreviate",  "SoftMed",          "DocQscribe",           "AutoCorrect", "AutoCorrect, 16 bits",
    "QuickCorrect", "Dictaphone",      "Flash Forward",        "QuickScript", "PRD+",
    "ShortCut, indexed", "ShortCut, sequential", "ShortHand", "words",       "formulas",
    "Smartype for Windows", "Smartype for DOS", "Smartype text"};

// Each sample holds the entries "ad" and "pt", except Smartype for DOS, which holds only "ad". The
// rows must keep the order of kFormatNames, which the test asserts by index.
std::vector<Format> make_formats_table()
{
    const std::string abbreviate = "Abbreviate Data File\r\n\"ad\" \"as directed\"\r\n\"pt\" \"patient\"\r\n";
    const std::string softmed = "ad as directed\r\npt patient\r\n";
    const std::string docqscribe = "0 \"ad\",\"as directed\"\r\n0 \"pt\",\"patient\"\r\n";
    const std::string acl8 = Acl8().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string acl16 = Acl16().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string quickcorrect = QuickCorrect().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string dictaphone = Dictaphone().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string flash = FlashForward().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string prd = PRD().add("ad", "as directed").add("pt", "patient").end().bytes;
    const std::string indexed = ShortCutIndexed().add("ad", "as directed").add("pt", "patient").bytes();
    const std::string sequential = ShortCutSequential().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string shorthand = ShortHand().add("ad", "as directed").add("pt", "patient").bytes;
    // A 512-byte header, 12 more zero bytes, then entries from byte 524, each ended by a NUL and
    // the last by two.
    const std::string windows = std::string("\0STEWin323", 10) + zeros(502) + zeros(12) + "ad=as directed" +
                                zeros(1) + "pt=patient" + zeros(2);
    const std::string dos = std::string("\0STEWPD51", 9) + zeros(503) + zeros(12) + "ad=as directed" + zeros(2);
    // 10 MiB drawn once and shared by three damaged sources, rather than drawn for each.
    const std::string ten_mb = random_bytes(10 << 20, 78);
    // Taken from the test machine, so its bytes vary by system. The test asserts that it holds
    // more than 1000 bytes.
    const std::string program = read_file("/bin/true");
    // A Dictaphone header, then one record that declares the given length and holds a short form
    // and an expansion, each ended by a NUL, then three stray bytes. With lengths of 0, 0x7FFFFFFF
    // and 0xFFFFFFFF, each source must be refused.
    auto dictaphone_record = [](std::uint32_t length) {
        return Dictaphone().bytes + le(length, 4) + "ad" + zeros(1) + "as directed" + zeros(1) + "xyz";
    };
    // An indexed ShortCut header whose count is 3 little-endian bytes: 8+6+3+1 = 18 bytes, the
    // last of that row's header_parts.
    auto indexed_header = [](std::uint32_t count) {
        return std::string("HTIATr\x05\x01", 8) + std::string(6, '\x44') + le(count, 3) + '\x44';
    };
    return {
        {"Abbreviate", {"ab"}, abbreviate, {20}, true, {24, 39}, {}, "Abbreviate Data File\x1A", true},
        {"SoftMed", {"sm", "1"}, softmed, {}, true, {1}, {{"lines without an expansion", "patient\r\nclinic\r\n"}},
         "\r\n   \r\n", true},
        {"DocQscribe", {"dq", "1"}, docqscribe, {1, 2, 3}, false, {4, 7, 19}, {}, "", true},
        {"AutoCorrect", {"ac"}, acl8, {3, 19}, true, {20, 21, 25, 28},
         {{"a NUL byte in the first value", Acl8().add("ad", std::string("as\0directed", 11)).bytes},
          {"a wrong byte", Acl8().bytes + "\x01\x02" "ad"}},
         ""},
        {"AutoCorrect, 16 bits", {"ac"}, acl16, {3, 16}, true, {17, 18, 24},
         {{"no name", Acl16().string("hello").string("world").bytes},
          {"a program behind the header", Acl16().bytes + program}},
         ""},
        {"QuickCorrect", {"qc"}, quickcorrect, {1, 4}, true, {5, 6, 12},
         {{"a program behind the header", QuickCorrect().bytes + program}}, ""},
        {"Dictaphone", {"dic", "1"}, dictaphone, {4, 112}, true, {113, 116, 120, 126},
         {{"a record of length 0", dictaphone_record(0)},
          {"a record of length 0x7FFFFFFF", dictaphone_record(0x7FFFFFFF)},
          {"a record of length 0xFFFFFFFF", dictaphone_record(0xFFFFFFFF)},
          {"10 MB of random bytes", Dictaphone().bytes + ten_mb}},
         ""},
        {"Flash Forward", {"ff", "1"}, flash, {512}, false, {513, 520, 521, 525},
         {{"512 zero bytes", zeros(512)},
          {"a letter of 512 bytes", (kLetter + kLetter + kLetter + kLetter + kLetter).substr(0, 512)},
          {"zeros behind the header", FlashForward().bytes + zeros(64)},
          {"one record of an empty expansion", FlashForward().bytes + std::string("\x01\0\0\0\0\x02\0\0\0ad", 11)}},
         ""},
        {"QuickScript", {"qs", "1"}, flash, {512}, false, {513, 521},
         {{"512 zero bytes", zeros(512)}, {"zeros behind the header", FlashForward().bytes + zeros(64)}}, ""},
        {"PRD+", {"prd", "1"}, prd, {3, 6}, true, {7, 8, 10, 12},
         {{"text behind the end", PRD().end().bytes + std::string(700, 'g')},
          {"zeros behind the header", PRD().bytes + zeros(1000)},
          {"a program behind the header", PRD().bytes + program},
          {"NUL bytes in the only expansion", PRD().add("ad", std::string("a\0b\0c", 5)).end().bytes}},
         PRD().end().bytes},
        {"ShortCut, indexed", {"sc"}, indexed, {6, 7, 8, 14, 17, 18}, false, {19, 28, 31, 40},
         {{"a count past the end", indexed_header(5) + "ad" + zeros(8) + le(0, 3) + zeros(1) + le(2, 2) + "ab"},
          {"an offset past the end", indexed_header(1) + "ad" + zeros(8) + le(0xFFFFFF, 3) + zeros(1)},
          {"10 MB of random bytes", indexed_header(1) + ten_mb},
          {"an index of zeros", indexed_header(3) + zeros(39) + indexed.substr(18 + 2 * 13)},
          {"zeros behind the header", indexed_header(3) + zeros(100)},
          {"a list of none and random bytes behind it", indexed_header(0) + random_bytes(100000, 5)}},
         indexed_header(0)},
        {"ShortCut, sequential", {"sc"}, sequential, {6, 7, 8, 43}, true, {44, 46, 50},
         {{"zeros behind the header", ShortCutSequential().bytes + zeros(64)},
          {"10 MB of random bytes", ShortCutSequential().bytes + ten_mb}},
         ""},
        {"ShortHand", {"sh"}, shorthand, {212}, false, {213, 216, 218, 224},
         {{"212 zero bytes", zeros(212)}, {"zeros behind the header", ShortHand().bytes + zeros(64)}}, ""},
        {"words", {"txt"}, "patient\r\nas directed\r\n", {}, true, {}, {}, "\r\n\r\n", true},
        {"formulas", {"fs"}, "ad=as directed\r\npt=patient\r\n", {}, true, {1, 2},
         {{"a letter", kLetter}}, "  \r\n", true},
        {"Smartype for Windows", {"st", "11"}, windows, {1, 10, 512, 521}, false, {524, 530},
         {{"zeros behind the header", windows.substr(0, 512) + zeros(600)},
          {"a program behind the header", windows.substr(0, 512) + program}},
         ""},
        {"Smartype for DOS", {"st"}, dos, {1, 9, 512, 521}, false, {522}, {}, ""},
        {"Smartype text", {"st"}, "+ ad=as directed\r\n+ pt=patient\r\n", {1}, false, {}, {}, "", true},
    };
}

// The static local builds the table on the first call only. Listing the tests needs only
// kFormatNames, so it never reads the program file or draws 10 MiB.
const std::vector<Format>& formats_table()
{
    static const std::vector<Format> table = make_formats_table();
    return table;
}

class WholeRecordsTest : public ImporterProcessTest {
protected:
    WholeRecordsTest()
    {
        // The target and the other written files live in out/, which expect_refused counts.
        fs::create_directories(files_.file("out"));
        // This gives a source under in/ a blocks folder beside it, since a missing one is said as
        // a loss for a Smartype vocabulary that names blocks.
        fs::create_directories(files_.file("in/BLOCKS"));
    }

    // The files a run may write, each holding the user's bytes before it.
    std::vector<std::string> written_files() const
    {
        // All three exist before every convert. After a refusal, out/ must hold exactly these
        // three.
        return {target(), files_.file("out/Target macros.glo"), files_.file("out/Blocks.glo")};
    }

    Outcome convert(const Format& format, const std::string& bytes, const std::string& source_path)
    {
        // files_.write takes a path below the test folder; substr drops the root and its
        // separator, so "<root>/out/Blocks.glo" becomes "out/Blocks.glo".
        for (const std::string& file : written_files())
            files_.write(file.substr(files_.str().size() + 1), kUsersBytes);
        // The code goes before the source and target, and its flags after them: SoftMed runs as
        // "/i sm <source> <target> 1".
        std::vector<std::string> args = {"/i", format.args[0], source_path, target()};
        args.insert(args.end(), format.args.begin() + 1, format.args.end());
        // Written under the same name on each call, so each case replaces the bytes of the last.
        files_.write(source_path.substr(files_.str().size() + 1), bytes);
        return run(args);
    }

    // The run refused the source: one line names it and why, and every file it would write kept its bytes.
    void expect_refused(const Format& format, const std::string& bytes)
    {
        const std::string path = files_.file("in/source.bin");
        const Outcome outcome = convert(format, bytes, path);
        EXPECT_EQ(outcome.code, 1) << outcome.said;
        // The first place the source is named. The reason is the text after "<path>: ".
        const std::size_t named = outcome.said.find(path + ": ");
        ASSERT_NE(named, std::string::npos) << outcome.said;
        const std::string reason = outcome.said.substr(named + path.size() + 2);
        // rfind(prefix, 0) == 0 is a starts-with test: the reason must begin with one of these
        // messages, whichever converter refused.
        const bool says_why = reason.rfind("Incorrect file format.", 0) == 0 ||
                              reason.rfind("Improper file format", 0) == 0 ||
                              reason.rfind("Not a PRD file.", 0) == 0 || reason.rfind("Not a Smartype file", 0) == 0 ||
                              reason.rfind("This is not a text file", 0) == 0 ||
                              reason.rfind("The file holds no whole record", 0) == 0 ||
                              reason.rfind("The file is damaged at", 0) == 0;
        EXPECT_TRUE(says_why) << outcome.said;
        // A refused run must never also report success.
        EXPECT_EQ(outcome.said.find("completed"), std::string::npos) << outcome.said;
        for (const std::string& file : written_files())
            EXPECT_EQ(read_file(file), kUsersBytes) << file;
        // Only the three pre-written files remain: a refusal leaves no other file behind in out/.
        EXPECT_EQ(std::distance(fs::directory_iterator(files_.file("out")), fs::directory_iterator()), 3);
    }

    // with_entries false expects a glossary that loads whole but holds no words and no phrases.
    void expect_written(const Format& format, const std::string& bytes, bool with_entries)
    {
        const Outcome outcome = convert(format, bytes, files_.file("in/source.bin"));
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words.empty() && loaded.phrases.empty(), !with_entries);
    }
};

// The parameter is an index into formats_table and kFormatNames.
class EveryCodeTest : public WholeRecordsTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryCodeTest, RefusesASourceThatYieldsNoWholeRecord)
{
    const Format& format = formats_table()[GetParam()];
    // Test names come from kFormatNames, so this catches the table and the names drifting apart.
    ASSERT_EQ(std::string(format.name), kFormatNames[GetParam()]);
    const std::string program = read_file("/bin/true");
    ASSERT_GT(program.size(), 1000u);
    {
        SCOPED_TRACE("the whole list");
        expect_written(format, format.sample, true);
    }
    {
        // A hidden file's name is all extension: the list converts as under any other name.
        SCOPED_TRACE("a source and a target whose names are all extension");
        // The source and target are named only with a leading dot, e.g. ".src" and ".med.glo".
        const std::string source = files_.file("in/.src");
        files_.write("in/.src", format.sample);
        std::vector<std::string> args = {"/i", format.args[0], source, files_.file("out/.med.glo")};
        args.insert(args.end(), format.args.begin() + 1, format.args.end());
        const Outcome outcome = run(args);
        EXPECT_EQ(outcome.code, 0) << outcome.said;
        EXPECT_TRUE(Load_In_Core(files_.file("out/.med.glo")).whole) << outcome.said;
        fs::remove(files_.file("out/.med.glo"));
        // A macro glossary is removed too, since a run with macros writes " macros" before the
        // target's extension.
        fs::remove(files_.file("out/.med macros.glo"));
    }
    // The header is the end of the last header part, and 0 for SoftMed, words and formulas, which
    // list none.
    const std::size_t header = format.header_parts.empty() ? 0 : format.header_parts.back();
    for (const std::size_t part : format.header_parts) {
        // AutoCorrect {3, 19} gives cuts 2, 3 and 18; 19, the whole header, is skipped.
        for (const std::size_t cut : {part - 1, part}) {
            if (cut == header)
                continue;
            SCOPED_TRACE("cut at " + std::to_string(cut));
            expect_refused(format, format.sample.substr(0, cut));
        }
    }
    if (header > 0) {
        SCOPED_TRACE("exactly the header");
        // Formats whose header alone is a list of none write an empty glossary; the others refuse
        // it.
        if (format.header_alone_is_empty_list)
            expect_written(format, format.sample.substr(0, header), false);
        else
            expect_refused(format, format.sample.substr(0, header));
    }
    for (const std::size_t cut : format.cuts_in_first_record) {
        SCOPED_TRACE("cut inside the first record at " + std::to_string(cut));
        expect_refused(format, format.sample.substr(0, cut));
    }
    if (header > 0) {
        SCOPED_TRACE("the header and a letter");
        // A header followed by text of no format must still be refused, not taken for a list of
        // none.
        expect_refused(format, format.sample.substr(0, header) + kLetter);
    }
    for (const auto& [name, bytes] : format.damaged) {
        SCOPED_TRACE(name);
        expect_refused(format, bytes);
    }
    // These foreign sources go through every format's code, so each must be refused whatever its
    // header check sees.
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"random bytes", random_bytes(4096, 11)}, {"a program", program}, {"a sound file", sound_file()}}) {
        SCOPED_TRACE(name);
        expect_refused(format, bytes);
    }
    // The row's other list of none, such as Abbreviate's header ended by 0x1A.
    if (!format.empty_list.empty()) {
        SCOPED_TRACE("a list of none");
        expect_written(format, format.empty_list, false);
    }
    if (format.text_list) {
        // Behind the header of a format that has one with a mark of its own; the others have no empty list.
        const std::string header_line =
            format.header_alone_is_empty_list && header > 0 ? format.sample.substr(0, header) + "\r\n" : "";
        {
            SCOPED_TRACE("lines of spaces and tabs");
            const std::string blanks = header_line + "   \t  \r\n  \r\n\t\r\n\r\n";
            if (format.header_alone_is_empty_list)
                expect_written(format, blanks, false);
            else
                expect_refused(format, blanks);
        }
        // Ten lines, each of form feed, vertical tab, an escape sequence and a bell.
        std::string control_lines = header_line;
        for (int line = 0; line < 10; ++line)
            control_lines += "\x0C\x0B\x1B[0m\x07\r\n";
        std::string one_long_line = header_line;
        // 200000 times "word " is 1,000,000 bytes, on one line with no line end.
        for (int word = 0; word < 200000; ++word)
            one_long_line += "word ";
        for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
                 {"lines of control characters", control_lines}, {"one line of a megabyte", one_long_line}}) {
            SCOPED_TRACE(name);
            expect_refused(format, bytes);
        }
    }
}

// A record lost is named, whatever lost it: garbage behind sound records, a record cut or broken before its
// texts begin, two texts run together over a broken terminator. The list is written with its sound entries,
// exit 3, never silently (exit 0) and never refused for the records that are sound.
TEST_F(WholeRecordsTest, EveryRecordLostIsNamed)
{
    // Seed 23 keeps the garbage the same on each run.
    const std::string garbage = random_bytes(10000, 23);
    // Takes its own copy and sets one byte to 0x01, leaving the source it came from whole.
    auto flipped = [](std::string bytes, std::size_t at) {
        bytes[at] = '\x01';
        return bytes;
    };
    // The size of the two-record list is where the third record starts in the three-record one, so
    // a cut at that size plus 2 lies two bytes into it.
    const std::string quickcorrect2 = QuickCorrect().add("ad", "as directed").add("pt", "patient").bytes;
    const std::string quickcorrect3 = QuickCorrect().add("ad", "as directed").add("pt", "patient").add("bid", "twice a day").bytes;
    const Dictaphone dictaphone =
        Dictaphone().add("ad", "as directed").add("cva", "cerebrovascular accident").add("bid", "twice a day");
    // Laid out like the table's Windows sample: entries begin at 524 and "ad=as directed" is 14
    // bytes, so byte 538 is its NUL, which flipped turns to 0x01.
    const std::string windows3 = std::string("\0STEWin323", 10) + zeros(502) + zeros(12) + "ad=as directed" + zeros(1) +
                                 "cva=cerebrovascular accident" + zeros(1) + "bid=twice a day" + zeros(2);
    struct Case {
        const char* name;
        const char* format;
        std::string bytes;
        // Checked as a substring of the written target, not as a loaded entry.
        const char* kept;  // an entry's text the list still gives
    };
    const std::vector<Case> cases = {
        {"random bytes behind a record", "QuickCorrect", QuickCorrect().add("ad", "as directed").bytes + garbage,
         "as directed"},
        {"random bytes behind a record", "AutoCorrect, 16 bits",
         Acl16().add("ad", "as directed").bytes + garbage.substr(0, 1000), "as directed"},
        {"random bytes behind the entries", "Smartype for Windows", formats_table()[15].sample + garbage, "as directed"},
        {"text behind the end", "PRD+", PRD().add("ad", "as directed").end().bytes + std::string(700, 'g'),
         "as directed"},
        {"random bytes behind a record", "Dictaphone", Dictaphone().add("ad", "as directed").bytes + garbage,
         "as directed"},
        {"a cut two bytes into the third record", "QuickCorrect", quickcorrect3.substr(0, quickcorrect2.size() + 2),
         "patient"},
        {"a short form length of 255 in the first record", "QuickCorrect",
         [&] {
             std::string bytes = quickcorrect3;
             // The case's name says byte 6 holds the first short form's length; 0xFF is set there,
             // and the third record must still come through.
             bytes[6] = '\xFF';
             return bytes;
         }(),
         "twice a day"},
        // As a recorder pads its records, with zeros: the texts run together stay within the record.
        {"the first short form's terminator broken", "Dictaphone",
         Dictaphone().bytes + le(17, 4) + "ad\x01" "as directed" + zeros(3) +
             dictaphone.bytes.substr(Dictaphone().add("ad", "as directed").bytes.size()),
         "twice a day"},
        {"the first entry's terminator broken", "Smartype for Windows", flipped(windows3, 524 + 14), "twice a day"},
        {"one byte into the third record", "AutoCorrect, 16 bits",
         Acl16().add("ad", "as directed").add("pt", "patient").bytes + '\x01', "patient"},
        {"one byte into the third record's header", "ShortHand",
         ShortHand().add("ad", "as directed").add("pt", "patient").bytes + zeros(1), "patient"},
        {"the third record's header and nothing after it", "ShortHand",
         ShortHand().add("ad", "as directed").add("pt", "patient").bytes + zeros(4), "patient"},
        {"a line of control characters behind a word", "words", "patient\r\n\x1B[0m\x07\r\n", "patient"},
        {"a line of a megabyte behind a word", "words", "patient\r\n" + std::string(1 << 20, 'w') + "\r\n",
         "patient"},
        {"a line of a megabyte behind a formula", "formulas",
         "pt=patient\r\nad=" + std::string(1 << 20, 'w') + "\r\n", "patient"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.name);
        // Finds the row by name, so the case runs with that format's code and flags.
        const auto format = std::find_if(formats_table().begin(), formats_table().end(),
                                         [&c](const Format& f) { return std::string(f.name) == c.format; });
        ASSERT_NE(format, formats_table().end());
        const Outcome outcome = convert(*format, c.bytes, files_.file("in/source.bin"));
        // Exit 3: written with losses, neither silent (0) nor refused (1).
        EXPECT_EQ(outcome.code, 3) << outcome.said;
        EXPECT_NE(outcome.said.find("written with losses"), std::string::npos) << outcome.said;
        EXPECT_NE(read_file(target()).find(c.kept), std::string::npos) << outcome.said;
    }
}

// One test a format, named after it, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Formats, EveryCodeTest, ::testing::Range<std::size_t>(0, kFormatNames.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             // Keeps letters and digits only, so "AutoCorrect, 16 bits" becomes
                             // "AutoCorrect16bits", a name gtest accepts.
                             std::string name;
                             for (const char c : std::string(kFormatNames[info.param]))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

}  // namespace
}  // namespace qxtest
