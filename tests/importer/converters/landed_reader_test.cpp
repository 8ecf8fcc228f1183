// What the Importer writes, the main program's reader loads: every entry with its bytes intact.
#include "core/glossary/glossary_pool.h"
#include "core/glossary/glossary_reader.h"
#include "core/glossary/glossary_writer.h"
#include "core/preferences.h"
#include "importer/converters/foreign_converter.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/importer_fixture.h"
#include "test_converter.h"

#include <array>
#include <set>

namespace qxtest {
namespace {

using namespace qx::imp;
using Entry = std::pair<std::string, std::string>;  // short form, expansion

// The core keeps an open-glossary pool and preferences that outlive a single test, so the
// constructor clears both before setting them, and the destructor clears them again so one test's
// acquired glossaries and settings do not leak into the next.
class LandedReaderTest : public ImporterTest {
protected:
    LandedReaderTest()
    {
        qx::reset_open_glossary_pool();
        qx::reset_glossary_store_settings();
        qx::reset_preferences();
        qx::preferences().glossary_word_letters = 1;
        // The order the Importer writes phrases in: alphabetized, not by length.
        qx::preferences().phrase_alphabetization = true;
        qx::preferences().phrase_length_order = false;
    }
    ~LandedReaderTest() override
    {
        qx::reset_open_glossary_pool();
        qx::reset_preferences();
    }

    // Flattens a loaded collection into a set of (short form, expansion) pairs, so comparisons
    // ignore order and merge exact repeats; the loop tests the pointer before Count(), so a null
    // collection yields an empty set.
    static std::set<Entry> entries(const qx::pairCollectionT* collection)
    {
        std::set<Entry> out;
        for (std::int32_t i = 0; collection && i < collection->Count(); ++i)
            out.insert({(*collection)[i].short_form, (*collection)[i].long_form});
        return out;
    }
};

// Expansions that test the line format: blanks, chevrons, tags, braces, tabs, pilcrows, accents.
const std::vector<Entry> kPhrases = {
    {"pws", "patient was seen"},
    {"in", " indented with a blank"},
    {"nc", " no chevron first\xBB{\\rtf1 plain}"},  // stays plain: only a leading chevron opens a display form
    {"ta", "\ttab first"},
    {"ch", "\xAB" "chevron\xBB{\\rtf1 rich}"},
    {"tg", "<displayform>looks like a tag</displayform>"},
    {"cm", "{Command}{Ctrl Alt Del}"},
    {"pl", "first line\xB6second line"},
    {"ac", "caf\xE9 cr\xE8me"},
    {"tr", "trailing blanks   "},
    {"qu", "\"quoted\" words"},
};
// The two "a" entries differ only in case, so both must come back as separate words; the others
// begin with a blank, carry accented bytes or look like a command.
const std::vector<Entry> kWords = {
    {"a", "apple"}, {"a", "Apple"}, {"b", " blank"}, {"e", "\xE9t\xE9"}, {"c", "{command}x"},
};

// Writes the same entries once with Save and once with SaveCondensed, loads each file through the
// core pool, and expects every phrase and word back byte for byte, with no message box shown for
// either file.
TEST_F(LandedReaderTest, BuilderFilesLoadWithEveryEntryIntact)
{
    for (bool condensed : {false, true}) {
        const std::string path = dir.file(condensed ? "Condensed.glo" : "Selected.glo");
        {
            TGlossary g;
            g.Init(path);
            g.AddSection(6, 5, "Test");
            for (const auto& [short_form, expansion] : kPhrases)
                g.AddPhrase(0, 5, expansion, short_form);
            for (const auto& [short_form, expansion] : kWords)
                g.AddWord(5, short_form, expansion);
            ASSERT_TRUE(condensed ? g.SaveCondensed() : g.Save());
        }
        // Each Acquire_Glossary here is matched by the Release_Glossary at the end of the loop
        // body.
        qx::glossaryT* loaded = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
        ASSERT_NE(loaded, nullptr);
        // A text in chevrons right before rich text is that entry's display form (a formatted entry's form).
        std::set<Entry> phrases(kPhrases.begin(), kPhrases.end());
        // The core splits the chevron entry into a display form and rich text, so the expected set
        // swaps in the rich text alone.
        phrases.erase({"ch", "\xAB" "chevron\xBB{\\rtf1 rich}"});
        phrases.insert({"ch", "{\\rtf1 rich}"});
        EXPECT_EQ(entries(loaded->phrases.get()), phrases);
        // Only "ch" carries a display form; every other phrase must load with an empty one.
        for (std::int32_t i = 0; i < loaded->phrases->Count(); ++i)
            EXPECT_EQ((*loaded->phrases)[i].display_form,
                      (*loaded->phrases)[i].short_form == "ch" ? "\xAB" "chevron\xBB" : "");
        EXPECT_EQ(entries(loaded->words.get()), std::set<Entry>(kWords.begin(), kWords.end()));
        EXPECT_TRUE(loaded->loaded_whole());
        qx::Release_Glossary(loaded);
    }
    EXPECT_TRUE(boxes().empty());
}

// Runs a converter over a test source, checks what the core loads, then has the core write the
// loaded glossary over the converted file; the two must match except for the "[end]" line the core
// appends.
TEST_F(LandedReaderTest, ConvertedFileLoadsAndCoreRewritesItAlike)
{
    // Each row is short form, display form, expansion; only "ep" has a display form, so it alone
    // can prove the converter keeps one.
    std::vector<std::array<std::string, 3>> source_entries;
    for (const auto& [short_form, expansion] : kPhrases)
        source_entries.push_back({short_form, "", expansion});
    source_entries.push_back({"ep", "Epi", "epigastric"});
    const std::string source = dir.write("source.tst", TestConverter::source(source_entries));
    const std::string target = dir.file("Converted.glo");
    TestConverter converter;
    ASSERT_TRUE(Run_Foreign_Converter(converter, source, target));
    const std::string converted = read_file(target);

    qx::glossaryT* loaded = qx::Acquire_Glossary(target, qx::kGeneralGlossary);
    ASSERT_NE(loaded, nullptr);
    std::set<Entry> expected(kPhrases.begin(), kPhrases.end());
    expected.insert({"ep", "epigastric"});
    EXPECT_EQ(entries(loaded->phrases.get()), expected);
    const auto& phrases = *loaded->phrases;
    bool display_kept = false;
    // If "ep" is missing from the loaded phrases, display_kept stays false and the test fails.
    for (std::int32_t i = 0; i < phrases.Count(); ++i)
        if (phrases[i].short_form == "ep")
            display_kept = phrases[i].display_form == "Epi";
    EXPECT_TRUE(display_kept);

    ASSERT_TRUE(qx::Write_Glossary_Text(*loaded, false));
    // Byte equality shows the converter wrote the lines, their order and their escapes exactly as
    // the core writes them.
    EXPECT_EQ(read_file(target), converted + "[end]\r\n");
    qx::Release_Glossary(loaded);
}

}  // namespace
}  // namespace qxtest
