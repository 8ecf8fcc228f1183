// Enrich over a test installation: the selection a client copied is compiled in enrich mode, only the entries
// the current glossary lacks are offered, and the ones the user keeps are appended to the glossary.
#include "glossary_tools/wizard/enrich.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_pool.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/window/clock.h"
#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Builds the clipboard selection from two sentences repeated three times. The text contains
// "patient" and "blood pressure", which the test glossary already holds, alongside words the
// glossary lacks.
std::string selection()
{
    std::string text;
    for (int i = 0; i < 3; ++i)
        text += "The patient was seen in the cardiology clinic today. Blood pressure remained stable overnight. ";
    return text;
}

// Flattens a pair collection into "short=long" strings, the same form the form runner records, so
// entries can be counted in either list. A null collection yields an empty vector because the loop
// tests the pointer before calling Count().
std::vector<std::string> loaded(const qx::pairCollectionT* collection)
{
    std::vector<std::string> out;
    for (int32_t i = 0; collection && i < collection->Count(); ++i)
        out.push_back((*collection)[i].short_form + "=" + (*collection)[i].long_form);
    return out;
}

class EnrichTest : public ::testing::Test {
protected:
    // Resets every global the enrich path reads, including the clipboard and the scripted message
    // boxes, so no state carries over from an earlier test.
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_open_glossary_pool();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_compile_state();
        qx::reset_meter();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
    }
    void TearDown() override
    {
        // The form runner is cleared first because a runner installed by a test captures that
        // test's locals by reference and would dangle once the test returns.
        qx::Set_Enrich_Form_Runner(nullptr);
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_meter();
        qx::reset_compile_state();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
    }
    // Writes an ini whose Program Directory points at the temporary data root, followed by
    // whatever sections the test passes. It then checks the installation and loads preferences and
    // the active glossaries from it, in that order.
    void start(const std::string& settings)
    {
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n" + settings);
        ASSERT_TRUE(qx::Check_Installation());
        qx::Load_Preferences();
        qx::Load_Active_Glossaries();
    }
    // Lists the file names in the data root's Temp folder, so a test can check which working files
    // an enrich left behind.
    std::vector<std::string> temp_files() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(installation_.data_root() + "/Temp"))
            names.push_back(e.path().filename().string());
        return names;
    }

    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
};

TEST_F(EnrichTest, OnlyMissingEntriesAreOfferedAndTheKeptOnesJoinTheBackedUpGlossary)
{
    // Main holds one word, p for patient, and one phrase, bp for blood pressure. Both occur in
    // selection(), so neither may be offered.
    const std::string original = "[Glossary Main]\r\n[Words]\r\np\tpatient\r\n[Phrases]\r\n"
                                 "bp\tblood pressure\r\n[end]\r\n";
    const std::string main = installation_.dir().write("data/Glossary/Main.glo", original);
    start("[Active Glossaries]\r\nActiveGlossary0=" + main + "\r\nCurrent=Main\r\n");
    plat::set_clipboard_snapshot({{plat::CF_TEXT, selection()}});
    int viewer_refreshes = 0;
    Strings offered;
    std::string deleted;
    // The runner plays the user. It records every offered row as "short=expansion", filters to
    // words to check their length, and undoes the filter. It then deletes the first row with a
    // short form longer than one character and returns true to keep the rest.
    qx::Set_Enrich_Form_Runner([&](qx::EnrichList& list) {
        for (const auto& row : list.rows())
            offered.push_back(row.short_form + "=" + row.expansion);
        list.Words();
        // After Words() the rows hold only words, so the length rule is checked on words alone.
        for (const auto& row : list.rows())
            EXPECT_GE(row.expansion.size(), 7u) << "enrich mode lists no word under 7 characters: " << row.expansion;
        // Undo brings back the unfiltered list, so the deletion below can pick among all rows.
        list.Undo();
        // The user deletes the first phrase.
        for (std::size_t i = 0; i < list.rows().size(); ++i)
            if (list.rows()[i].short_form.size() > 1) {
                deleted = list.rows()[i].short_form + "=" + list.rows()[i].expansion;
                list.Delete_Rows({static_cast<int>(i)});
                break;
            }
        return true;
    });

    // Another program's merge file in the Temp folder meanwhile: the enrich neither writes nor removes it.
    const std::string other_merge = installation_.dir().write("data/Temp/$merge$.glo", "another merge's bytes");
    // The callback counts viewer refreshes; exactly one is expected after the kept entries are
    // appended.
    qx::Enrich_Glossary([&] { ++viewer_refreshes; });

    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
    EXPECT_FALSE(offered.empty());
    for (const char* known : {"p=patient", "bp=blood pressure"})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), known), 0) << known << " is in the glossary already";
    ASSERT_FALSE(deleted.empty());
    // The backup must hold the glossary's bytes from before the append, which shows it was taken
    // first.
    EXPECT_EQ(qxtest::read_file(installation_.data_root() + "/Glossary/Main.bak"), original) << "backed up first";
    const Strings words = loaded(qx::Current_Glossary()->words.get());
    const Strings phrases = loaded(qx::Current_Glossary()->phrases.get());
    for (const std::string& entry : offered) {
        // An '=' at index 1 means a one-letter short form, which the test looks up among words;
        // anything longer is looked up among phrases. For example, "c=cardiology" goes to words
        // and "bps=blood pressure stable" goes to phrases.
        const Strings& in = entry.find('=') == 1 ? words : phrases;
        // Each kept entry must appear exactly once, and the deleted one not at all.
        EXPECT_EQ(std::count(in.begin(), in.end(), entry), entry == deleted ? 0 : 1) << entry;
    }
    // The existing word stays single, so appending does not duplicate what the glossary already
    // had.
    EXPECT_EQ(std::count(words.begin(), words.end(), "p=patient"), 1);
    EXPECT_EQ(viewer_refreshes, 1);
    EXPECT_EQ(qxtest::read_file(other_merge), "another merge's bytes");
    for (const std::string& name : temp_files())
        EXPECT_TRUE(name.rfind("Enrich-", 0) != 0 && name.rfind(qx::kEnrichMergePrefix, 0) != 0)
            << name << " is left in Temp";
}

// A runner that returns false acts as Cancel: the glossary file keeps its bytes and no backup is
// made. After Main is closed there is no current glossary, and enrich then shows a single failure
// box.
TEST_F(EnrichTest, CancelChangesNothingAndNoCurrentGlossaryStopsWithItsBox)
{
    const std::string original = "[Glossary Main]\r\n[Phrases]\r\nbp\tblood pressure\r\n[end]\r\n";
    const std::string main = installation_.dir().write("data/Glossary/Main.glo", original);
    start("[Active Glossaries]\r\nActiveGlossary0=" + main + "\r\nCurrent=Main\r\n");
    plat::set_clipboard_snapshot({{plat::CF_TEXT, selection()}});
    qx::Set_Enrich_Form_Runner([](qx::EnrichList&) { return false; });
    qx::Enrich_Glossary();
    EXPECT_EQ(qxtest::read_file(main), original);
    EXPECT_FALSE(fs::exists(installation_.data_root() + "/Glossary/Main.bak"));

    qx::Close_Glossary_By_Path(main);
    ASSERT_EQ(qx::Current_Glossary(), nullptr);
    qx::Enrich_Glossary();
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Glossary Enrich Fails");
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text.rfind("Please report error", 0), 0u);
}

TEST_F(EnrichTest, TheResultKeepsOnlyListedEntriesAndNoDoubleBlankLines)
{
    const std::string compiled = installation_.dir().write(
        "data/Temp/$gloss$.glo", "[Glossary x]\r\n\r\n[Words]\r\n\r\nc\tcardiology\r\no\tovernight\r\n\r\n\r\n"
                                 "[Phrases]\r\n\r\nbps\tblood pressure stable\r\n\r\n[end]\r\n");
    qx::glossaryT glossary(installation_.data_root() + "/Glossary/Main.glo", 0);
    qx::EnrichList list;
    ASSERT_TRUE(list.Load(compiled, &glossary));
    ASSERT_EQ(list.rows().size(), 3u);
    list.Phrases();
    // Phrases() narrows the rows to the one phrase, whose short form and expansion come straight
    // from the compiled file.
    EXPECT_EQ(list.rows(), (std::vector<qx::EnrichList::Row>{{10, "bps", "blood pressure stable"}}));
    list.Undo();
    // After Undo all three rows are back, and row 0 is c for cardiology, the first word.
    list.Delete_Rows({0});
    // The result drops the deleted line and collapses the two blank lines that followed the words
    // into one, while single blank lines elsewhere stay.
    EXPECT_EQ(list.Result(), "[Glossary x]\r\n\r\n[Words]\r\n\r\no\tovernight\r\n\r\n[Phrases]\r\n\r\n"
                             "bps\tblood pressure stable\r\n\r\n[end]\r\n");
}

}  // namespace
