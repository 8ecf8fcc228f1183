// "Importer /i st" as a user runs it: vocabularies beside a blocks folder (named in lower case here) of WordPerfect,
// Word and RTF blocks, converted by the program in a process of its own.
#include "glossary_tools/documents/document_fixtures.h"
#include "importer/importer_process.h"
#include "importer/loaded_glossary.h"
#include "platform/files/files.h"

#include <filesystem>

namespace qxtest {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The blocks folder is named in lower case, and the names of the block files differ in case from
// the references in the vocabularies. Note.doc holds RTF text under a .doc name.
class SmartypeProcessTest : public ImporterProcessTest {
protected:
    SmartypeProcessTest()
    {
        source("vocab/blocks/SIG.BWP", wordperfect_document(5, "Yours truly\x0A" "Dr. Smith\x0A"));
        source("vocab/blocks/dear.doc", winword_document(2, "Dear Sir,\rKind regards\r"));
        source("vocab/blocks/Note.doc", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 See {\\b chart}\\par}");
        fs::create_directories(files_.file("out"));
    }
    // The blocks glossary sits next to the target in out. It is written only by a run that
    // includes blocks.
    std::string blocks_glossary() const { return files_.file("out/Blocks.glo"); }
};

// Writes the Windows mark, zeros up to 512 bytes and 16 more zeros, then one group of zero-ended
// strings. Of the 17 closing zeros, the first ends the group as an empty string.
std::string windows_vocabulary(const std::vector<std::string>& texts)
{
    std::string bytes = pad_to("\0STEWin323"s, 512) + std::string(16, '\0');
    for (const auto& text : texts)
        bytes += text + '\0';
    return bytes + std::string(17, '\0');
}

TEST_F(SmartypeProcessTest, VocabulariesWithTheirBlocks)
{
    const std::string text = source("vocab/Med.txt", "+ sig<=>Signature\r\n+ hx<=>History\r\n+ pt=patient\r\n");
    // "gone" names a block that does not exist, and its text "Lost" becomes the fallback.
    // "pt=patient" is a plain entry that needs no block.
    const std::string binary = source("vocab/Med.vcb", windows_vocabulary({"dear<=>", "note<=>", "gone<=>Lost", "pt=patient"}));
    const struct {
        const char* name;
        std::string source;
        // The digit string goes unchanged as the last command-line argument.
        const char* digits;
        std::set<Entry> phrases;
        std::string missing;
    } cases[] = {
        // A text vocabulary's blocks are WordPerfect documents; a missing one is marked, and named as a loss.
        {"text, plain blocks", text, "1",
         {{"sig", "Yours truly\xB6" "Dr. Smith"}, {"hx", "History ***"}, {"pt", "patient"}},
         files_.file("vocab/blocks/hx.bwp")},
        // A Windows vocabulary's blocks are Word documents, or RTF saved under the same name.
        {"binary, plain blocks", binary, "101",
         {{"dear", "Dear Sir,.\xB6" "Kind regards."}, {"note", "See chart"}, {"gone", "Lost ***"}, {"pt", "patient"}},
         files_.file("vocab/blocks/gone.doc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run({"/i", "st", c.source, target(), c.digits});
        // Exit code 3 stands for a glossary written with losses, as each case loses exactly one
        // block.
        EXPECT_EQ(outcome.code, 3) << outcome.said;
        // Only the missing block is named. Its extension follows the vocabulary's kind: .bwp for
        // text and .doc for Windows.
        EXPECT_NE(outcome.said.find(target() + " was written with losses: 1 block was not found: " + c.missing + "\n"),
                  std::string::npos)
            << outcome.said;
        const LoadedGlossary loaded = Load_In_Core(target());
        EXPECT_TRUE(loaded.whole);
        EXPECT_EQ(loaded.phrases, c.phrases);
        // These runs do not include blocks, so every block is written into the target and no
        // Blocks.glo appears.
        EXPECT_FALSE(fs::exists(files_.file("out/Blocks.glo")));
    }
}

TEST_F(SmartypeProcessTest, FormattedBlocksAreRichEntriesWithTheirDisplayForms)
{
    const std::string binary = source("vocab/Med.vcb", windows_vocabulary({"note<=>", "dear<=>"}));
    const Outcome outcome = run({"/i", "st", binary, target(), "100"});
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    const LoadedGlossary loaded = Load_In_Core(target());
    ASSERT_TRUE(loaded.whole);
    // A display form wraps the plain text in « » and marks paragraph breaks with ¶.
    EXPECT_EQ(loaded.display_forms, (std::map<std::string, std::string>{
                                        {"note", "\xAB" "See chart\xBB"},
                                        {"dear", "\xAB" "Dear Sir,\xB6" "Kind regards\xBB"}}));
    for (const Entry& entry : loaded.phrases)
        EXPECT_EQ(entry.second.rfind("{\\rtf", 0), 0u) << entry.first;
}

TEST_F(SmartypeProcessTest, IncludeRunWritesTheBlocksGlossaryBesideTheTarget)
{
    const std::string text = source("vocab/Med.txt", "+ sig<=>Signature\r\n+ pt=patient\r\n");
    const Outcome outcome = run({"/i", "st", text, target(), "11"});
    EXPECT_EQ(outcome.code, 0) << outcome.said;
    // Only the referenced block is in Blocks.glo; pt stays in the target.
    EXPECT_EQ(Load_In_Core(blocks_glossary()).phrases, (std::set<Entry>{{"sig", "Yours truly\xB6" "Dr. Smith"}}));
    const std::string written = plat::read_whole_file(target()).value_or("");
    // The target refers to the blocks glossary by its full path.
    EXPECT_NE(written.find("[include " + blocks_glossary() + "]"), std::string::npos);
    // Through the include the main program has both.
    EXPECT_EQ(Load_In_Core(target()).phrases,
              (std::set<Entry>{{"pt", "patient"}, {"sig", "Yours truly\xB6" "Dr. Smith"}}));
}

}  // namespace
}  // namespace qxtest
