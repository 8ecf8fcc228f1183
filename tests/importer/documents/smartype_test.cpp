// The Smartype import: vocabularies of the three kinds, their entries and their blocks, as the command line and
// the main window run it.
#include "core/glossary/glossary_line.h"
#include "glossary_tools/documents/document_fixtures.h"
#include "importer/program/command_line.h"
#include "importer/documents/smartype_converter.h"
#include "importer/importer_fixture.h"
#include "core/install/environment.h"
#include "importer/loaded_glossary.h"
#include "platform/files/files.h"
#include "platform/richtext/rtf_reader.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace qx::imp;
using namespace std::string_literals;

// A binary vocabulary: the mark, zeros up to 512, then each group after a run of zeros, its strings each ended by
// a zero byte and the group by an empty string.
std::string binary_vocabulary(bool windows, const std::vector<std::vector<std::string>>& groups)
{
    // The leading zero byte is part of the mark; without it, Smartype_Kind rejects the file.
    std::string bytes = windows ? "\0STEWin323"s : "\0STEWPD51"s;
    // Groups are read only from kSmartypeStart onward, so the mark is padded up to that offset.
    bytes = pad_to(bytes, kSmartypeStart);
    for (const auto& group : groups) {
        // Sixteen zeros before each group are more than the nine a group needs in order to start.
        bytes += std::string(16, '\0');
        for (const auto& text : group)
            bytes += text + '\0';
        // An empty string, that is one extra zero byte, ends the group.
        bytes += '\0';
    }
    return bytes + std::string(16, '\0');
}

// Every line, the last included, ends with CRLF.
std::string text_vocabulary(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The kind is told from the bytes themselves, and Next is called until it returns false. Cut_Short
// is read after the loop, only when a place for it was passed.
std::vector<std::string> entries_of(const std::string& bytes, bool* cut = nullptr)
{
    SmartypeEntries entries(bytes, Smartype_Kind(bytes));
    std::vector<std::string> texts;
    std::string text;
    while (entries.Next(text))
        texts.push_back(text);
    if (cut)
        *cut = entries.Cut_Short();
    return texts;
}

// The lines of a written glossary that hold entries, parsed.
std::vector<qx::ParsedLine> entry_lines(const std::string& path)
{
    std::vector<qx::ParsedLine> lines;
    const std::string bytes = plat::read_whole_file(path).value_or("");
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        qx::ParsedLine parsed = qx::Parse_Glossary_Line(bytes.substr(at, end - at));
        if (qx::is_entry_kind(parsed.kind))
            lines.push_back(parsed);
        // Skipping two bytes past the end moves beyond size when the last line had no CRLF, which
        // ends the loop.
        at = end + 2;
    }
    return lines;
}

class SmartypeTest : public ImporterTest {
protected:
    SmartypeTest()
    {
        qx::reset_installation();
        // The Temp folder lies inside the test folder so that working_file_left can look for files
        // the converter left behind.
        qx::installation().Temp_Folder = dir.file("Temp");
        fs::create_directories(qx::installation().Temp_Folder);
        fs::create_directories(dir.file("vocab/Blocks"));
    }
    ~SmartypeTest() override { qx::reset_installation(); }

    std::string block(const std::string& name, const std::string& bytes) { return dir.write("vocab/Blocks/" + name, bytes); }
    std::string blocks_folder() const { return dir.file("vocab/Blocks") + "/"; }
    std::string target() const { return dir.file("out/Med.glo"); }
    std::string blocks_glossary() const { return dir.file("out/Blocks.glo"); }

    // The vocabulary is written as vocab/name on each call, replacing any earlier one, so a test
    // can convert several times in a row.
    ConversionResult convert(const std::string& vocabulary, bool keep, bool include = false, bool formatted = false,
                             const std::string& name = "Med.vcb")
    {
        fs::create_directories(dir.file("out"));
        state().Keep_Abbreviations = keep;
        return Convert_Smartype_File(dir.write("vocab/" + name, vocabulary), target(), blocks_folder(),
                                     blocks_glossary(), include, formatted);
    }

    // Reports whether any file whose name begins with "extenso" is still in the Temp folder.
    bool working_file_left() const
    {
        for (const auto& entry : fs::directory_iterator(dir.file("Temp")))
            if (entry.path().filename().string().rfind("extenso", 0) == 0)
                return true;
        return false;
    }
};

TEST_F(SmartypeTest, KindsAreToldByTheFirstBytes)
{
    EXPECT_EQ(Smartype_Kind("\0STEWin323..."s), SmartypeKind::Windows);
    EXPECT_EQ(Smartype_Kind("\0STEWPD51..."s), SmartypeKind::Dos);
    EXPECT_EQ(Smartype_Kind("+ entry"), SmartypeKind::Text);
    // Without the leading zero byte the mark is not recognised, and empty input is not a Smartype
    // file either.
    EXPECT_EQ(Smartype_Kind("STEWin323"), SmartypeKind::Not_Smartype);
    EXPECT_EQ(Smartype_Kind(""), SmartypeKind::Not_Smartype);
    // A Windows vocabulary's blocks are .doc files, while DOS and text vocabularies use .bwp.
    EXPECT_STREQ(Smartype_Block_Extension(SmartypeKind::Windows), ".doc");
    EXPECT_STREQ(Smartype_Block_Extension(SmartypeKind::Dos), ".bwp");
    EXPECT_STREQ(Smartype_Block_Extension(SmartypeKind::Text), ".bwp");
}

TEST_F(SmartypeTest, BinaryGroupsFollowRunsOfZeros)
{
    const std::string start = pad_to("\0STEWPD51"s, kSmartypeStart);
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> texts;
        bool cut;
    } cases[] = {
        {"groups of strings", binary_vocabulary(false, {{"abc", "def ghi"}, {"xyz=text"}}),
         {"abc", "def ghi", "xyz=text"}, false},
        {"nine zeros start a group", start + std::string(9, '\0') + "abc\0\0"s, {"abc"}, false},
        {"eight do not", start + std::string(8, '\0') + "abc\0\0"s, {}, false},
        {"a group starts at a letter", start + std::string(12, '\0') + "1abc\0\0"s, {}, false},
        {"the ten bytes from it pass the test", start + std::string(12, '\0') + "abcdefghi\x01\0\0"s, {}, false},
        {"the test looks at ten bytes only", start + std::string(12, '\0') + "abcdefghij\x01\0\0"s,
         {"abcdefghij\x01"}, false},
        {"symbols, digits, punctuation and blanks pass", start + std::string(12, '\0') + "a<=> 1.x\0\0"s,
         {"a<=> 1.x"}, false},
        {"reading starts at offset 512", pad_to("\0STEWPD51"s + std::string(20, '\0') + "abc\0\0"s, 512), {}, false},
        {"a group's end is followed by the next", start + std::string(9, '\0') + "ab\0\0"s + std::string(9, '\0') + "cd\0\0"s,
         {"ab", "cd"}, false},
        {"input that ends inside a string", start + std::string(12, '\0') + "abc\0de"s, {"abc"}, true},
        {"input that ends after a string", start + std::string(12, '\0') + "abc\0"s, {"abc"}, false},
        {"no group at all", start + "no zeros here", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool cut = false;
        EXPECT_EQ(entries_of(c.bytes, &cut), c.texts);
        EXPECT_EQ(cut, c.cut);
    }
    // A string longer than the buffer keeps its first 31,926 characters.
    const auto texts = entries_of(start + std::string(12, '\0') + std::string(40000, 'a') + "\0\0"s);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].size(), kMaxSmartypeString);
}

TEST_F(SmartypeTest, TextVocabularyLines)
{
    // Only lines starting with "+ " count; "+" alone and "+x" are skipped. Trailing blanks are
    // kept, and the last line needs no CRLF.
    EXPECT_EQ(entries_of("+ one\r\n+ two words  \r\nother line\r\n+\r\n+x\r\n+ last"),
              (std::vector<std::string>{"one", "two words  ", "last"}));
}

TEST_F(SmartypeTest, EntryTextsFollowTheirRules)
{
    // "a/b" makes no entry in either case and is not counted as left out.
    const std::vector<std::string> lines = {
        "+ hello",           "+ good morning",  "+ pt=patient   ", "+ ap=  as per plan",
        "+ total=",          "+ a/b",           "+ x=y",           "+ two\nlines here",
    };
    const struct {
        bool keep;
        std::set<Entry> words, phrases;
    } cases[] = {
        {false,
         {{"h", "hello"}, {"p", "patient"}, {"t", "total="}, {"y", "y"}},
         {{"gm", "good morning"}, {"app", "as per plan"}, {"tlh", "two\xB6lines here"}}},
        // The file's own short forms for "=" entries; texts without "=" are made as before.
        {true,
         {{"h", "hello"}, {"t", "total="}},
         {{"gm", "good morning"}, {"pt", "patient"}, {"ap", "as per plan"}, {"tlh", "two\xB6lines here"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep);
        const ConversionResult result = convert(text_vocabulary(lines), c.keep);
        // Its own one-character short form leaves "y=y" out: a loss.
        EXPECT_EQ(result.status, c.keep ? ConversionStatus::Written_With_Losses : ConversionStatus::Written);
        const LoadedGlossary loaded = Load_In_Core(target());
        ASSERT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.words, c.words);
        EXPECT_EQ(loaded.phrases, c.phrases);
    }
    // The title section names the vocabulary; the completion message follows.
    EXPECT_EQ(plat::read_whole_file(target()).value_or("").rfind("[Glossary Med", 0), 0u);
    // The closing box counts the 6 written entries and gives the one record left out together with
    // its reason.
    EXPECT_EQ(boxes().back(), "Importer|Conversion of the glossary is completed.\r\nThe converted glossary is the "
                              "file:\r\n\r\n" + target() + "\r\n\r\n6 entries were written, 1 record was left out:"
                              "\r\n1 record: the short form is one character long");
}

TEST_F(SmartypeTest, PlainBlocksMissingBlocksAndTheirShortForms)
{
    // SIG.BWP is matched to the reference "sig" even though the case differs.
    block("SIG.BWP", wordperfect_document(5, "Yours truly\x0A" "Dr. Smith\x0A"));
    block("cc.bwp", wordperfect_document(6, "Copy\x80to\x80" "file"));
    // The blanks in "CC <=>" are trimmed from the short form, which becomes "cc". No hx block
    // exists, so its text is kept and marked "***".
    const auto vocabulary = text_vocabulary({"+ sig<=>Signature", "+ CC <=> copy", "+ hx<=>History"});
    ASSERT_TRUE(convert(vocabulary, true).written());
    const LoadedGlossary loaded = Load_In_Core(target());
    EXPECT_EQ(loaded.phrases, (std::set<Entry>{{"sig", "Yours truly\xB6" "Dr. Smith"},
                                               // a block without a final line break keeps its last character
                                               {"cc", "Copy to file"},
                                               {"hx", "History ***"}}));
    // The block files are converted through a working file in Temp, which must be gone afterwards.
    EXPECT_FALSE(working_file_left());
    // Without the file's short forms, the block's text gives the initials.
    ASSERT_TRUE(convert(vocabulary, false).written());
    // "Yours truly¶Dr. Smith" gives the initials ytds.
    EXPECT_EQ(Load_In_Core(target()).phrases.count({"ytds", "Yours truly\xB6" "Dr. Smith"}), 1u);
}

TEST_F(SmartypeTest, WordAndRtfBlocksOfTheWindowsVocabulary)
{
    block("Sig.doc", winword_document(2, "Yours truly\rDr. Smith\r"));
    block("NOTE.DOC", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 See {\\b chart}\\par}");
    // A Windows vocabulary looks only for .doc blocks, so pt.bwp is ignored and "pt" falls back to
    // "patient ***".
    block("pt.bwp", wordperfect_document(5, "not a block of this kind"));
    const auto vocabulary = binary_vocabulary(true, {{"sig<=>", "note<=>", "pt<=>patient"}});
    ASSERT_TRUE(convert(vocabulary, true).written());
    // Plain reading of a Word document ends each paragraph with a full stop, as in "Yours truly.".
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"sig", "Yours truly.\xB6" "Dr. Smith."},
                                                               {"note", "See chart"},
                                                               {"pt", "patient ***"}}));
}

TEST_F(SmartypeTest, FormattedBlockIsARichEntryWithItsDisplayForm)
{
    block("sig.doc", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Yours truly}\\par Dr. Smith\\par}");
    block("dear.doc", winword_document(2, "Dear Sir,\rKind regards\r"));
    // The last flag asks for formatted blocks, which become rich entries.
    ASSERT_TRUE(convert(binary_vocabulary(true, {{"sig<=>", "dear<=>"}}), true, false, true).written());
    const auto lines = entry_lines(target());
    ASSERT_EQ(lines.size(), 2u);
    // The entries are picked by short form, not by their order in the file.
    const auto& dear = lines[0].short_form == "dear" ? lines[0] : lines[1];
    const auto& sig = lines[0].short_form == "sig" ? lines[0] : lines[1];
    EXPECT_EQ(sig.kind, qx::kRichEntry);
    EXPECT_EQ(sig.display_form, "\xAB" "Yours truly\xB6" "Dr. Smith\xBB");
    const plat::RichText rich = plat::read_rtf(sig.expansion);
    ASSERT_EQ(rich.paragraphs.size(), 2u);
    EXPECT_TRUE(rich.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(plat::plain_text_of(rich), "Yours truly\r\nDr. Smith");
    // A Word document keeps its paragraphs, without the full stops of the compiler's reading.
    EXPECT_EQ(dear.kind, qx::kRichEntry);
    EXPECT_EQ(dear.display_form, "\xAB" "Dear Sir,\xB6" "Kind regards\xBB");
    EXPECT_EQ(plat::rtf_to_plain_text(dear.expansion), "Dear Sir,\r\nKind regards");
    // The main program loads both as rich-text entries.
    const LoadedGlossary loaded = Load_In_Core(target());
    ASSERT_TRUE(loaded.whole);
    EXPECT_EQ(loaded.display_forms.at("sig"), sig.display_form);
    EXPECT_EQ(loaded.phrases.count({"sig", sig.expansion}), 1u);
}

TEST_F(SmartypeTest, FormattedEntriesWithoutTheFilesShortFormsTakeTheInitialsOfTheirText)
{
    block("sig.doc", "{\\rtf1\\ansi Yours truly\\par}");
    block("ok.doc", "{\\rtf1\\ansi Approved\\par}");
    ASSERT_TRUE(convert(binary_vocabulary(true, {{"sig<=>", "ok<=>"}}), false, false, true).written());
    const auto lines = entry_lines(target());
    ASSERT_EQ(lines.size(), 2u);
    // A one-word text is a word entry under its letter, with its display form.
    EXPECT_EQ(lines[0].short_form, "a");
    EXPECT_EQ(lines[0].display_form, "\xAB" "Approved\xBB");
    EXPECT_EQ(lines[1].short_form, "yt");
    EXPECT_EQ(lines[1].kind, qx::kRichEntry);
}

TEST_F(SmartypeTest, IncludeRunPutsTheBlocksInTheirOwnGlossary)
{
    // Sig.bwp and cc.BWP differ in case from each other. Only sig is referenced, yet both end up
    // in Blocks.glo, while other.doc is not a block kind for a text vocabulary.
    block("Sig.bwp", wordperfect_document(5, "Yours truly\x0A"));
    block("cc.BWP", wordperfect_document(5, "Copy to\x0A"));
    block("other.doc", winword_document(2, "Not a block of a text vocabulary\r"));
    const auto vocabulary = text_vocabulary({"+ sig<=>Signature", "+ hx<=>History", "+ pt=patient"});
    ASSERT_TRUE(convert(vocabulary, true, true).written());
    EXPECT_EQ(Load_In_Core(blocks_glossary()).phrases,
              (std::set<Entry>{{"sig", "Yours truly"}, {"cc", "Copy to"}}));
    EXPECT_EQ(plat::read_whole_file(blocks_glossary()).value_or("").rfind("[Glossary Blocks", 0), 0u);
    // The target holds the plain entries and ends with the include; references add nothing to it.
    const std::string written = plat::read_whole_file(target()).value_or("");
    EXPECT_NE(written.find("[include " + blocks_glossary() + "]\r\n"), std::string::npos);
    // The missing hx block adds neither an entry nor its text to the target.
    EXPECT_EQ(written.find("History"), std::string::npos);
    // Only pt stays in the target as an entry line.
    EXPECT_EQ(entry_lines(target()).size(), 1u);
    // One completion message, for the target.
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(SmartypeTest, BadInputWritesNothingOrWhatItCouldRead)
{
    // Not a vocabulary.
    EXPECT_EQ(convert("STEWin323 without its zero byte", false).reason, NotWrittenReason::Bad_Header);
    EXPECT_EQ(boxes().back(), "Converting Smartype File: " + dir.file("vocab/Med.vcb") + "|Not a Smartype file");
    EXPECT_FALSE(fs::exists(target()));
    // A block too short to be read ends the conversion; the message names the block, not the vocabulary.
    const std::string bad = block("bad.bwp", "\xFFWPC short");
    plat::scripted_message_boxes().reset();
    const auto vocabulary = text_vocabulary({"+ pt=patient", "+ bad<=>Bad block"});
    EXPECT_EQ(convert(vocabulary, true).reason, NotWrittenReason::Read_Error);
    ASSERT_EQ(boxes().size(), 2u);
    // Two boxes appear: first the file error naming the block, then the conversion message.
    EXPECT_EQ(boxes()[0], "Error in files|" + bad + ": it holds 10 bytes, too few for a document");
    EXPECT_EQ(boxes()[1], "Converting Smartype File: " + dir.file("vocab/Med.vcb") + "|The text of the block " + bad +
                              " cannot be read.");
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_FALSE(working_file_left());
    // The same block in the blocks glossary: neither glossary is written.
    EXPECT_EQ(convert(vocabulary, true, true).reason, NotWrittenReason::Read_Error);
    EXPECT_FALSE(fs::exists(target()));
    EXPECT_FALSE(fs::exists(blocks_glossary()));
    EXPECT_FALSE(working_file_left());
    // A truncated binary vocabulary keeps what was read before the cut, with a loss.
    fs::remove(bad);
    std::string cut = binary_vocabulary(false, {{"pt=patient"}, {"ap=as per plan"}});
    // The cut falls two bytes into "as per", inside the second group. pt, read before the cut, is
    // kept, and the run reports stopping early.
    cut.resize(cut.find("as per") + 2);
    const ConversionResult result = convert(cut, true);
    EXPECT_EQ(result.status, ConversionStatus::Written_With_Losses);
    EXPECT_TRUE(result.stopped_early);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"pt", "patient"}}));
    // A binary vocabulary whose groups all fail the test yields no entry: it is none, and nothing is written.
    fs::remove(target());
    plat::scripted_message_boxes().reset();
    // Filling 600 bytes with \x01 leaves no run of zeros, so no group is found and the file is
    // treated as not Smartype.
    EXPECT_EQ(convert(pad_to("\0STEWPD51"s, 600, '\x01'), true).reason, NotWrittenReason::Bad_Header);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Converting Smartype File: " + dir.file("vocab/Med.vcb") +
                                                "|Not a Smartype file. The file holds no whole record of its "
                                                "format. Nothing was written."});
    EXPECT_FALSE(fs::exists(target()));
}

TEST_F(SmartypeTest, CommandLineConvertsEndToEnd)
{
    block("SIG.BWP", wordperfect_document(5, "Yours truly\x0A"));
    fs::create_directories(dir.file("out"));
    // The file name ends in ".___", so the kind must come from the bytes, not the extension.
    const std::string source = dir.write("vocab/Med.___", binary_vocabulary(false, {{"sig<=>Signature", "pt=patient"}}));
    // Keep, include: the blocks go to Blocks.glo beside the target.
    EXPECT_EQ(Start_Command_Line_Mode({"/i", "ST", source, target(), "11"}), 0);
    EXPECT_EQ(entry_lines(target()).size(), 1u);
    EXPECT_EQ(Load_In_Core(blocks_glossary()).phrases, (std::set<Entry>{{"sig", "Yours truly"}}));
    // The main program reads the blocks through the include.
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"pt", "patient"}, {"sig", "Yours truly"}}));
    // Without include the block goes into the target itself.
    EXPECT_EQ(Start_Command_Line_Mode({"/i", "st", source, target(), "1"}), 0);
    EXPECT_EQ(Load_In_Core(target()).phrases, (std::set<Entry>{{"pt", "patient"}, {"sig", "Yours truly"}}));
    // Command-line runs show no message boxes.
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace qxtest
